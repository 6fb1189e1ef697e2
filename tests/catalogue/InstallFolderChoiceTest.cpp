// The install folder: the proposal named after the game, and which typed
// folders are refused.
#include "catalogue/InstallFolderChoice.h"
#include "CatalogueFixture.h"
#include "language/Message.h"

using catalogueFixture::CatalogueTest;
using catalogueFixture::messageText;

namespace {

// Fixture for the install-folder tests. The three ScopedEnvironment members point WINDIR,
// USERPROFILE and ProgramFiles at folders below the fixture's main folder, so the system-folder
// cases in the table below name folders the test controls.
class InstallFolderChoiceTest : public CatalogueTest {
protected:
    // This is the folder where proposals go when there is no usable last install folder. It ends
    // in '/', so a game's folder name can be appended to it directly.
    QString installed() const { return m_main.file(QStringLiteral("Data/InstalledGames/")); }
    // The protected cases "~/Windows", "~/Profile/Documents" and "~/Programs" are refused because
    // these variables name those very folders.
    ScopedEnvironment windir{"WINDIR", m_main.file(QStringLiteral("Windows"))};
    ScopedEnvironment profile{"USERPROFILE", m_main.file(QStringLiteral("Profile"))};
    ScopedEnvironment programs{"ProgramFiles", m_main.file(QStringLiteral("Programs"))};
};

// Each character not allowed in a folder name is replaced by one '_', and a trailing '/' is added.
// For example, "Space: 1999" becomes "Space_ 1999/": only the colon changes, and the blank stays.
TEST_F(InstallFolderChoiceTest, TheProposalIsAFreeFolderNamedAfterTheGame) {
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Space: 1999")),
              installed() + QStringLiteral("Space_ 1999/"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom (1993)")),
              installed() + QStringLiteral("Doom _1993_/"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("a/b\\c*d?e\"f<g>h|i")),
              installed() + QStringLiteral("a_b_c_d_e_f_g_h_i/"));
    // DOSBox would expand a name between two '%' inside its own mount line.
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("%command_line%")),
              installed() + QStringLiteral("_command_line_/"));

    // When the plain name is taken, "_1" is tried, then "_2". With "Doom" present the proposal is
    // "Doom_1/"; once that folder exists too, it is "Doom_2/".
    QDir().mkpath(installed() + QStringLiteral("Doom"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")),
              installed() + QStringLiteral("Doom_1/"));
    QDir().mkpath(installed() + QStringLiteral("Doom_1"));
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")),
              installed() + QStringLiteral("Doom_2/"));
}

TEST_F(InstallFolderChoiceTest, TheProposalSitsBesideTheLastInstallFolderWhileItExists) {
    // The last folder's own name (Quake) is dropped, and the new game goes into its parent. The
    // expected path shows that the parent's parentheses come back as '_' as well: "My (old) games"
    // becomes "My _old_ games".
    const QString last = m_main.file(QStringLiteral("My (old) games/Quake/"));
    Settings::instance().setLastInstallPath(last);
    // A last folder that no longer exists: the main folder's.
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")), installed() + QStringLiteral("Doom/"));
    // Only once the last folder exists does the proposal move beside it.
    QDir().mkpath(last);
    EXPECT_EQ(proposeInstallFolder(QStringLiteral("Doom")),
              m_main.file(QStringLiteral("My _old_ games/Doom/")));
}

// One row of the verdict table. name becomes the suffix of the generated test name, and verdict is
// what checkInstallFolder must return for typed.
struct FolderCase {
    const char *name;
    const char *typed; // "~" stands for the main folder, "@" for the program folder
    InstallFolderVerdict verdict;
};

// GoogleTest prints a failing parameter through PrintTo. Printing only the name stops it from
// dumping the raw bytes of the struct.
void PrintTo(const FolderCase &c, std::ostream *os) {
    *os << c.name;
}

class InstallFolderVerdictTest : public InstallFolderChoiceTest,
                                 public ::testing::WithParamInterface<FolderCase> {};

TEST_P(InstallFolderVerdictTest, IsTheExpectedOne) {
    const FolderCase &c = GetParam();
    // Each placeholder is replaced by its folder with the trailing '/' cut off (chopped(1)). So
    // "~/Windows" gets a single slash, and a bare "~" names the main folder with no trailing
    // slash.
    QString typed = QString::fromUtf8(c.typed);
    typed.replace(QLatin1Char('~'), m_main.path().chopped(1));
    typed.replace(QLatin1Char('@'), m_program.path().chopped(1));
    // The substituted path is streamed on failure, since the table holds only its placeholder
    // form.
    EXPECT_EQ(checkInstallFolder(typed), c.verdict) << typed.toStdString();
}

// Blank and relative paths are invalid. Protected are: the root; the folders set in the
// environment, in any case and with or without a trailing '/'; profile folders named Documents,
// documenti, my Documents or Desktop; the program's own folders; "/etc" and "/USR". A folder below
// a protected one, or one that only shares its beginning ("~/Windows1"), is accepted.
INSTANTIATE_TEST_SUITE_P(
    catalogue, InstallFolderVerdictTest,
    ::testing::Values(
        FolderCase{"blank", "  ", InstallFolderVerdict::invalid},
        FolderCase{"relative", "games/Doom", InstallFolderVerdict::invalid},
        FolderCase{"driveRoot", "/", InstallFolderVerdict::protectedFolder},
        FolderCase{"windowsFolder", "~/Windows", InstallFolderVerdict::protectedFolder},
        FolderCase{"windowsFolderOtherCase", "~/WINDOWS/", InstallFolderVerdict::protectedFolder},
        FolderCase{"belowWindows", "~/Windows/Giochi", InstallFolderVerdict::accepted},
        FolderCase{"windowsAndMore", "~/Windows1", InstallFolderVerdict::accepted},
        FolderCase{"documents", "~/Profile/Documents", InstallFolderVerdict::protectedFolder},
        FolderCase{"documenti", "~/Profile/documenti/", InstallFolderVerdict::protectedFolder},
        FolderCase{"myDocuments", "~/Profile/my Documents", InstallFolderVerdict::protectedFolder},
        FolderCase{"desktop", "~/Profile/Desktop", InstallFolderVerdict::protectedFolder},
        FolderCase{"programs", "~/Programs", InstallFolderVerdict::protectedFolder},
        FolderCase{"mainFolder", "~", InstallFolderVerdict::protectedFolder},
        FolderCase{"configFolder", "~/Config/", InstallFolderVerdict::protectedFolder},
        FolderCase{"programFolder", "@", InstallFolderVerdict::protectedFolder},
        // Folders an uninstall would refuse: the program's own, system folders.
        FolderCase{"installedGames", "~/Data/InstalledGames",
                   InstallFolderVerdict::protectedFolder},
        FolderCase{"snaps", "~/Snaps/", InstallFolderVerdict::protectedFolder},
        FolderCase{"etc", "/etc", InstallFolderVerdict::protectedFolder},
        FolderCase{"usr", "/USR/", InstallFolderVerdict::protectedFolder},
        FolderCase{"aGameFolder", "~/Data/InstalledGames/Doom", InstallFolderVerdict::accepted},
        FolderCase{"elsewhere", "~/Games/Doom/", InstallFolderVerdict::accepted}),
    [](const ::testing::TestParamInfo<FolderCase> &paramInfo) { return paramInfo.param.name; });

// An uninstall deletes the whole folder: never one that holds the package.
TEST_F(InstallFolderChoiceTest, AFolderHoldingTheGamesPackageIsRefused) {
    // The package is Games/Doom/Doom.zip. Both its own folder and that folder's parent are
    // refused. A subfolder of the package's folder is accepted, because it does not contain the
    // package.
    const QString package = m_main.file(QStringLiteral("Games/Doom/Doom.zip"));
    EXPECT_EQ(checkInstallFolder(m_main.file(QStringLiteral("Games/Doom")), package),
              InstallFolderVerdict::protectedFolder);
    EXPECT_EQ(checkInstallFolder(m_main.file(QStringLiteral("Games")), package),
              InstallFolderVerdict::protectedFolder);
    EXPECT_EQ(checkInstallFolder(m_main.file(QStringLiteral("Games/Doom/Install")), package),
              InstallFolderVerdict::accepted);
}

// The protected text is the protected-folder message, then CR LF, then the same message the
// invalid verdict uses. An accepted folder gives an empty text.
TEST_F(InstallFolderChoiceTest, TheMessagesSayWhy) {
    EXPECT_EQ(installFolderVerdictText(InstallFolderVerdict::invalid),
              messageText(Message::ChooseValidPath));
    EXPECT_EQ(installFolderVerdictText(InstallFolderVerdict::protectedFolder),
              messageText(Message::FolderIsProtected) + QStringLiteral("\r\n") +
                  messageText(Message::ChooseValidPath));
    EXPECT_TRUE(installFolderVerdictText(InstallFolderVerdict::accepted).isEmpty());
}

} // namespace
