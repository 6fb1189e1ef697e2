// The install folder: the proposal named after the game, and which typed
// folders are refused.
#include "catalogue/installFolderChoice.h"
#include "catalogueFixture.h"
#include "language/Message.h"

using catalogueFixture::catalogueTest;
using catalogueFixture::messageText;

namespace {

// m_main and m_program come from catalogueTest. WINDIR, USERPROFILE and ProgramFiles are pointed
// into the main folder, so the protected-folder cases below test those folders and not the
// machine's own.
class installFolderChoiceTest : public catalogueTest {
protected:
    QString installed() const { return m_main.file(QStringLiteral("Data/InstalledGames/")); }
    scopedEnvironment windir{"WINDIR", m_main.file(QStringLiteral("Windows"))};
    scopedEnvironment profile{"USERPROFILE", m_main.file(QStringLiteral("Profile"))};
    scopedEnvironment programs{"ProgramFiles", m_main.file(QStringLiteral("Programs"))};
};

// ':', '/', '\\', '*', '?', '"', '<', '>', '|', parentheses and '%' each become '_', and the
// proposal ends with '/'.
TEST_F(installFolderChoiceTest, TheProposalIsAFreeFolderNamedAfterTheGame) {
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Space: 1999")),
              installed() + QStringLiteral("Space_ 1999/"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom (1993)")),
              installed() + QStringLiteral("Doom _1993_/"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("a/b\\c*d?e\"f<g>h|i")),
              installed() + QStringLiteral("a_b_c_d_e_f_g_h_i/"));
    // DOSBox would expand a name between two '%' inside its own mount line.
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("%command_line%")),
              installed() + QStringLiteral("_command_line_/"));

    // While Doom exists the proposal is Doom_1; once Doom_1 exists too, it is Doom_2.
    QDir().mkpath(installed() + QStringLiteral("Doom"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")),
              installed() + QStringLiteral("Doom_1/"));
    QDir().mkpath(installed() + QStringLiteral("Doom_1"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")),
              installed() + QStringLiteral("Doom_2/"));
}

// Once the last folder exists, the new folder goes beside it, in its parent. The parentheses in
// that parent's name are replaced in the proposal as well.
TEST_F(installFolderChoiceTest, TheProposalSitsBesideTheLastInstallFolderWhileItExists) {
    const QString last = m_main.file(QStringLiteral("My (old) games/Quake/"));
    globalConfig::instance().setLastInstallPath(last);
    // A last folder that no longer exists: the main folder's.
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")), installed() + QStringLiteral("Doom/"));
    QDir().mkpath(last);
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")),
              m_main.file(QStringLiteral("My _old_ games/Doom/")));
}

struct folderCase {
    const char *name;
    const char *typed; // "~" stands for the main folder, "@" for the program folder
    installFolderVerdict verdict;
};

// Makes gtest print a case by its name when it reports a failure.
void PrintTo(const folderCase &c, std::ostream *os) {
    *os << c.name;
}

class installFolderVerdictTest : public installFolderChoiceTest,
                                 public ::testing::WithParamInterface<folderCase> {};

// chopped(1) drops the trailing '/' of each root, so "~/Windows" gets a single slash and "~" alone
// gives the main folder without one.
TEST_P(installFolderVerdictTest, IsTheExpectedOne) {
    const folderCase &c = GetParam();
    QString typed = QString::fromUtf8(c.typed);
    typed.replace(QLatin1Char('~'), m_main.path().chopped(1));
    typed.replace(QLatin1Char('@'), m_program.path().chopped(1));
    EXPECT_EQ(checkInstallFolder(typed), c.verdict) << typed.toStdString();
}

// The Windows folder is refused in any letter case and with or without a final '/'. A folder below
// it, or one whose name only starts with it, is accepted. Document folders are refused under
// several spellings, "/USR/" matches like "/usr", and a game folder inside InstalledGames is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    catalogue, installFolderVerdictTest,
    ::testing::Values(
        folderCase{"blank", "  ", installFolderVerdict::invalid},
        folderCase{"relative", "games/Doom", installFolderVerdict::invalid},
        folderCase{"driveRoot", "/", installFolderVerdict::protectedFolder},
        folderCase{"windowsFolder", "~/Windows", installFolderVerdict::protectedFolder},
        folderCase{"windowsFolderOtherCase", "~/WINDOWS/", installFolderVerdict::protectedFolder},
        folderCase{"belowWindows", "~/Windows/Giochi", installFolderVerdict::accepted},
        folderCase{"windowsAndMore", "~/Windows1", installFolderVerdict::accepted},
        folderCase{"documents", "~/Profile/Documents", installFolderVerdict::protectedFolder},
        folderCase{"documenti", "~/Profile/documenti/", installFolderVerdict::protectedFolder},
        folderCase{"myDocuments", "~/Profile/my Documents", installFolderVerdict::protectedFolder},
        folderCase{"desktop", "~/Profile/Desktop", installFolderVerdict::protectedFolder},
        folderCase{"programs", "~/Programs", installFolderVerdict::protectedFolder},
        folderCase{"mainFolder", "~", installFolderVerdict::protectedFolder},
        folderCase{"configFolder", "~/Config/", installFolderVerdict::protectedFolder},
        folderCase{"programFolder", "@", installFolderVerdict::protectedFolder},
        // Folders an uninstall would refuse: the program's own, system folders.
        folderCase{"installedGames", "~/Data/InstalledGames",
                   installFolderVerdict::protectedFolder},
        folderCase{"snaps", "~/Snaps/", installFolderVerdict::protectedFolder},
        folderCase{"etc", "/etc", installFolderVerdict::protectedFolder},
        folderCase{"usr", "/USR/", installFolderVerdict::protectedFolder},
        folderCase{"aGameFolder", "~/Data/InstalledGames/Doom", installFolderVerdict::accepted},
        folderCase{"elsewhere", "~/Games/Doom/", installFolderVerdict::accepted}),
    [](const ::testing::TestParamInfo<folderCase> &paramInfo) { return paramInfo.param.name; });

// An uninstall deletes the whole folder: never one that holds the package.
TEST_F(installFolderChoiceTest, AFolderHoldingTheGamesPackageIsRefused) {
    // The package's own folder, and any folder above it, is refused. A folder below the package's
    // folder is accepted.
    const QString package = m_main.file(QStringLiteral("Games/Doom/Doom.zip"));
    EXPECT_EQ(checkInstallFolder(m_main.file(QStringLiteral("Games/Doom")), package),
              installFolderVerdict::protectedFolder);
    EXPECT_EQ(checkInstallFolder(m_main.file(QStringLiteral("Games")), package),
              installFolderVerdict::protectedFolder);
    EXPECT_EQ(checkInstallFolder(m_main.file(QStringLiteral("Games/Doom/Install")), package),
              installFolderVerdict::accepted);
}

// An invalid folder gives only ChooseValidPath. A protected one puts FolderIsProtected first, then
// ChooseValidPath, joined by CR LF. An accepted folder gives an empty text.
TEST_F(installFolderChoiceTest, TheMessagesSayWhy) {
    EXPECT_EQ(installFolderVerdictText(installFolderVerdict::invalid),
              messageText(Message::ChooseValidPath));
    EXPECT_EQ(installFolderVerdictText(installFolderVerdict::protectedFolder),
              messageText(Message::FolderIsProtected) + QStringLiteral("\r\n") +
                  messageText(Message::ChooseValidPath));
    EXPECT_TRUE(installFolderVerdictText(installFolderVerdict::accepted).isEmpty());
}

} // namespace
