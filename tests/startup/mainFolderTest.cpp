// Which main folder the program works in, and what happens to the hard-disk
// copy of a CD/DVD start: moved back, removed, or - when it is not clearly
// the program's own copy - left alone.
#include "startup/mainFolder.h"

#include "catalogue/RunFlags.h"
#include "language/Message.h"
#include "language/currentMessage.h"
#include "platform/runningInstance.h"
#include "startupFixture.h"
#include "support/testSettings.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

using mainFolderTest = startupFixture;

// The program folder lies on a fixed drive, the default of the test drives, so this is a hard-disk
// start. The registry points at hard/, a copy holding a configuration, while app/ has none: the
// configuration and Snaps move into app/, the emptied copy with its Temp is removed, PelmaroPath
// is deleted and PelmaroExecutable names this executable. Every working folder then derives from
// app/.
TEST_F(mainFolderTest, hardDiskStartMovesALeftOverCopyBack) {
    writeConfig(hard(), QStringLiteral("FromHard"));
    root.write(QStringLiteral("hard/Snaps/doom.jpg"), "jpg");
    root.write(QStringLiteral("hard/Temp/work.tmp"), "tmp");
    writeValue(QStringLiteral("PelmaroPath"), hard());

    configFileClass config;
    decideMainFolder(config);

    const globalConfig &settings = globalConfig::instance();
    EXPECT_FALSE(runFlags().getLaunchedFromCd());
    EXPECT_FALSE(config.isPathUndefined());
    EXPECT_EQ(markOf(configOf(app())), QStringLiteral("FromHard"));
    EXPECT_TRUE(exists(app() + QStringLiteral("Snaps/doom.jpg")));
    EXPECT_FALSE(exists(hard())) << "the emptied copy is removed";
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
    EXPECT_EQ(readValue(QStringLiteral("PelmaroExecutable")), ownExecutableFileName());
    // The moved file is the one read, from the program folder.
    EXPECT_EQ(config.getPath(), configOf(app()));
    EXPECT_EQ(settings.getLanguageString(), QStringLiteral("FromHard"));
    EXPECT_EQ(settings.getHardDiskPelmaroPath(), app());
    EXPECT_EQ(settings.getHardDiskPelmaroConfigPath(), app() + QStringLiteral("Config/"));
    EXPECT_EQ(settings.getTempPath(), app() + QStringLiteral("Temp/"));
    EXPECT_EQ(settings.getLastInstallPath(),
              app() + QStringLiteral("Data/InstalledGames/newGame/"));
}

// When app/ already has its own configuration, the copy in hard/ is cleared instead of moved: its
// Config, Snaps and Temp go and app/'s configuration is the one read. hard/ itself stays because a
// file of the user is still in it.
TEST_F(mainFolderTest, hardDiskStartRemovesACopyNoLongerNeeded) {
    writeConfig(app(), QStringLiteral("App"));
    writeConfig(hard(), QStringLiteral("Hard"));
    root.write(QStringLiteral("hard/Snaps/doom.jpg"), "jpg");
    root.write(QStringLiteral("hard/Temp/work.tmp"), "tmp");
    root.write(QStringLiteral("hard/notes.txt"), "the user's own file");
    writeValue(QStringLiteral("PelmaroPath"), hard());

    configFileClass config;
    decideMainFolder(config);

    for (const char *gone : {"hard/Config", "hard/Snaps", "hard/Temp"})
        EXPECT_FALSE(exists(root.file(QLatin1String(gone)))) << gone;
    EXPECT_TRUE(exists(hard() + QStringLiteral("notes.txt"))) << "a folder not empty stays";
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
    EXPECT_EQ(globalConfig::instance().getLanguageString(), QStringLiteral("App"));
}

// Registered folders that must never lose anything on a hard-disk start.
struct unsafeCopy {
    // The case name, printed by PrintTo and used as the test's name suffix.
    const char *name;
    // Whether app/ gets a configuration of its own before the start.
    bool configInProgramFolder;
    // Builds the folders and gives the registered path.
    QString (*prepare)(const testFolder &root);
    QStringList survivors; // relative to the test folder
    bool forgotten = true; // the registry value is deleted
};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const unsafeCopy &c, std::ostream *os) {
    *os << c.name;
}

// A registered folder with user files but no configuration, so nothing marks it as the program's
// copy.
QString userFolderWithoutConfiguration(const testFolder &root) {
    root.write(QStringLiteral("hard/Snaps/holiday.jpg"), "mine");
    root.write(QStringLiteral("hard/Temp/draft.txt"), "mine");
    return root.file(QStringLiteral("hard/"));
}

// The configuration file there cannot be read as one, so this folder is not taken as the program's
// copy either.
QString damagedConfiguration(const testFolder &root) {
    root.write(QStringLiteral("hard/Config/Pelmaro.cfg"), "not a configuration of the program");
    root.write(QStringLiteral("hard/Snaps/holiday.jpg"), "mine");
    return root.file(QStringLiteral("hard/"));
}

// Spells the program folder itself through hard/.., so a plain string comparison would not match
// it with app/.
QString programFolderThroughDots(const testFolder &root) {
    return root.file(QStringLiteral("hard/../app/"));
}

// A symbolic link named link pointing at app/, so the registered path reaches the program folder
// under another name.
QString programFolderThroughALink(const testFolder &root) {
    QFile::link(root.file(QStringLiteral("app")), root.file(QStringLiteral("link")));
    return root.file(QStringLiteral("link/"));
}

// Registers the test folder itself, which contains app/, and gives it a valid configuration and
// user files of its own; clearing it would take app/ with it.
QString ancestorOfTheProgramFolder(const testFolder &root) {
    root.write(QStringLiteral("Snaps/holiday.jpg"), "mine");
    root.write(QStringLiteral("Temp/draft.txt"), "mine");
    writeMainConfig(root.path(), QStringLiteral("Ancestor"));
    return root.path();
}

class unsafeCopyTest : public startupFixture, public ::testing::WithParamInterface<unsafeCopy> {};

// Whatever the registered folder holds, the start runs in app/ and every listed survivor is still
// there. The registry value is deleted in most cases; the two that spell app/ itself keep it.
TEST_P(unsafeCopyTest, isLeftAloneAndOnlyForgotten) {
    const unsafeCopy &c = GetParam();
    if (c.configInProgramFolder)
        writeConfig(app(), QStringLiteral("App"));
    // prepare builds its files before the registry value is written, so the start finds them in
    // place.
    const QString registered = c.prepare(root);
    writeValue(QStringLiteral("PelmaroPath"), registered);

    configFileClass config;
    decideMainFolder(config);

    for (const QString &survivor : c.survivors)
        EXPECT_TRUE(exists(root.file(survivor))) << survivor.toStdString();
    EXPECT_EQ(globalConfig::instance().getHardDiskPelmaroPath(), app());
    EXPECT_EQ(hasValue(QStringLiteral("PelmaroPath")), !c.forgotten);
}

INSTANTIATE_TEST_SUITE_P(
    startup, unsafeCopyTest,
    ::testing::Values(
        unsafeCopy{
            "noConfiguration",
            true,
            userFolderWithoutConfiguration,
            {QStringLiteral("hard/Snaps/holiday.jpg"), QStringLiteral("hard/Temp/draft.txt")}},
        unsafeCopy{
            "noConfigurationNorOneHere",
            false,
            userFolderWithoutConfiguration,
            {QStringLiteral("hard/Snaps/holiday.jpg"), QStringLiteral("hard/Temp/draft.txt")}},
        unsafeCopy{
            "damagedConfiguration",
            false,
            damagedConfiguration,
            {QStringLiteral("hard/Config/Pelmaro.cfg"), QStringLiteral("hard/Snaps/holiday.jpg")}},
        unsafeCopy{"programFolderThroughDots",
                   true,
                   programFolderThroughDots,
                   {QStringLiteral("app/Config/Pelmaro.cfg")},
                   false},
        unsafeCopy{"programFolderThroughALink",
                   true,
                   programFolderThroughALink,
                   {QStringLiteral("app/Config/Pelmaro.cfg")},
                   false},
        unsafeCopy{"ancestorWithoutConfigurationHere",
                   false,
                   ancestorOfTheProgramFolder,
                   {QStringLiteral("Config/Pelmaro.cfg"), QStringLiteral("Snaps/holiday.jpg"),
                    QStringLiteral("Temp/draft.txt")}},
        unsafeCopy{"ancestorWithConfigurationHere",
                   true,
                   ancestorOfTheProgramFolder,
                   {QStringLiteral("Config/Pelmaro.cfg"), QStringLiteral("Snaps/holiday.jpg"),
                    QStringLiteral("Temp/draft.txt"), QStringLiteral("app/Config/Pelmaro.cfg")}}),
    [](const ::testing::TestParamInfo<unsafeCopy> &paramInfo) { return paramInfo.param.name; });

// A CD start, with app/ on a CD-ROM. Since hard/ is registered and holds a configuration, that
// folder is used directly: its configuration is read, no dialog is shown and the registry value
// stays.
TEST_F(mainFolderTest, cdStartUsesTheRegisteredFolderWithoutAsking) {
    drives.setKind(app(), driveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    writeConfig(hard(), QStringLiteral("Hard"));
    writeValue(QStringLiteral("PelmaroPath"), hard());

    configFileClass config;
    decideMainFolder(config);

    const globalConfig &settings = globalConfig::instance();
    EXPECT_TRUE(runFlags().getLaunchedFromCd());
    EXPECT_FALSE(config.isPathUndefined());
    EXPECT_EQ(config.getPath(), configOf(hard()));
    EXPECT_EQ(settings.getLanguageString(), QStringLiteral("Hard"));
    EXPECT_EQ(settings.getHardDiskPelmaroPath(), hard());
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
}

// A damaged file in the registered folder is still the user's: it is opened
// (and reported as damaged), never replaced by the disc's through the
// folder question.
TEST_F(mainFolderTest, cdStartOpensADamagedRegisteredConfiguration) {
    drives.setKind(app(), driveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    // This text is not a configuration the program can load, yet the path is set to this file and
    // it is marked corrupt instead of being swapped for the disc's.
    root.write(QStringLiteral("hard/Config/Pelmaro.cfg"), "Pelmaro 1.1 Main Kaput\r\n");
    writeValue(QStringLiteral("PelmaroPath"), hard());

    configFileClass config;
    decideMainFolder(config);

    EXPECT_FALSE(config.isPathUndefined());
    EXPECT_TRUE(config.isCorrupt());
    EXPECT_EQ(config.getPath(), configOf(hard()));
    EXPECT_EQ(globalConfig::instance().getHardDiskPelmaroPath(), hard());
    EXPECT_NE(globalConfig::instance().getLanguageString(), QStringLiteral("Disc"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// A missing folder and a folder on a RAM disk count as a CD start; a folder on a fixed drive does
// not.
TEST_F(mainFolderTest, readOnlyMediaCountAsACdStart) {
    EXPECT_TRUE(isLaunchedFromCd(root.file(QStringLiteral("missing/"))))
        << "a folder that is not there cannot be written";
    EXPECT_FALSE(isLaunchedFromCd(app()));
    drives.setKind(app(), driveKind::ramDisk);
    EXPECT_TRUE(isLaunchedFromCd(app()));
}

TEST_F(mainFolderTest, programFolderThatCannotBeWrittenCountsAsACdStart) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    QFile::setPermissions(app(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(isLaunchedFromCd(app()));
    // Gives the owner write access back so the folder can be written again after the check.
    QFile::setPermissions(app(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// First CD start: no folder is registered, so decideMainFolder leaves the path undefined after
// reading the disc's configuration. setRemotePath then takes the queued folder, registers it and
// copies the disc's configuration and Snaps there without asking, leaving the disc's files and the
// user's tmp file as they were.
TEST_F(mainFolderTest, firstCdStartCopiesTheDiscsFoldersToTheChosenFolder) {
    drives.setKind(app(), driveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    root.write(QStringLiteral("app/Snaps/doom.jpg"), "jpg");
    // A file of the user where the write test looks: never touched.
    root.write(QStringLiteral("hard/tmp"), "the user's own");

    configFileClass config;
    decideMainFolder(config);
    EXPECT_TRUE(config.isPathUndefined());
    EXPECT_EQ(globalConfig::instance().getLanguageString(), QStringLiteral("Disc"));
    EXPECT_TRUE(globalConfig::instance().getHardDiskPelmaroPath().isEmpty());

    // The queued folder is the scripted interface's reply when a hard-disk folder is asked for.
    ui.hardDiskFolders.enqueue(hard());
    EXPECT_EQ(setRemotePath(config), remotePathResult::defined);

    EXPECT_FALSE(config.isPathUndefined());
    EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
    EXPECT_EQ(markOf(configOf(hard())), QStringLiteral("Disc"));
    EXPECT_TRUE(exists(hard() + QStringLiteral("Snaps/doom.jpg")));
    EXPECT_TRUE(exists(app() + QStringLiteral("Snaps/doom.jpg"))) << "the disc keeps its files";
    EXPECT_EQ(testFolder::read(hard() + QStringLiteral("tmp")), QByteArray("the user's own"));
    EXPECT_EQ(ui.texts(), QStringList()) << "only the disc has a configuration: nothing asked";

    // Later saves go to the chosen folder.
    globalConfig::instance().setLanguageString(QStringLiteral("Changed"));
    // The save goes to the path now set, hard/'s configuration, so the disc's file keeps its mark.
    ASSERT_TRUE(config.save());
    EXPECT_EQ(markOf(configOf(hard())), QStringLiteral("Changed"));
    EXPECT_EQ(markOf(configOf(app())), QStringLiteral("Disc"));
}

struct bothConfigurations {
    const char *name;
    // The scripted reply to the question of which configuration to use.
    UserAnswer answer;
    remotePathResult result;
    const char *mark; // language setting afterwards
    // The mark expected in hard/'s configuration file afterwards.
    const char *hardFileMark;
};

void PrintTo(const bothConfigurations &c, std::ostream *os) {
    *os << c.name;
}

class bothConfigurationsTest : public startupFixture,
                               public ::testing::WithParamInterface<bothConfigurations> {};

// Both app/ on the disc and hard/ hold a configuration. Once the folder is given, the program asks
// which to use: Yes reads the disc's and overwrites hard/'s file with it, No reads hard/'s, and
// closing ends the program with hard/'s file untouched, PelmaroPath absent and PelmaroExecutable
// blank.
TEST_P(bothConfigurationsTest, theUserChooses) {
    const bothConfigurations &c = GetParam();
    drives.setKind(app(), driveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    writeConfig(hard(), QStringLiteral("Hard"));
    configFileClass config;
    decideMainFolder(config);

    ui.hardDiskFolders.enqueue(hard());
    ui.answers.enqueue(c.answer);
    EXPECT_EQ(setRemotePath(config), c.result);

    // Two dialogs are recorded; the second is the question, whose text joins two messages with
    // CRLF, whose buttons read CD/DVD and Hard Disk, and which has no remember box.
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].text, currentMessage(Message::ConfigOnDiscAndHardDisk) +
                                    QStringLiteral("\r\n") +
                                    currentMessage(Message::WhichConfigToUse));
    EXPECT_EQ(ui.shown[1].title, currentMessage(Message::ChooseConfigTitle));
    EXPECT_EQ(ui.shown[1].captions,
              (QStringList{QStringLiteral("CD/DVD"), QStringLiteral("Hard Disk")}));
    EXPECT_FALSE(ui.shown[1].withRememberBox);
    EXPECT_EQ(globalConfig::instance().getLanguageString(), QLatin1String(c.mark));
    EXPECT_EQ(markOf(configOf(hard())), QLatin1String(c.hardFileMark));
    if (c.result == remotePathResult::endProgram) {
        EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
        EXPECT_TRUE(readValue(QStringLiteral("PelmaroExecutable")).trimmed().isEmpty());
    } else {
        EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
    }
}

INSTANTIATE_TEST_SUITE_P(
    startup, bothConfigurationsTest,
    ::testing::Values(
        bothConfigurations{"disc", UserAnswer::Yes, remotePathResult::defined, "Disc", "Disc"},
        bothConfigurations{"hardDisk", UserAnswer::No, remotePathResult::defined, "Hard", "Hard"},
        bothConfigurations{"closed", UserAnswer::Closed, remotePathResult::endProgram, "Disc",
                           "Hard"}),
    [](const ::testing::TestParamInfo<bothConfigurations> &paramInfo) {
        // The case name becomes the test's name suffix.
        return paramInfo.param.name;
    });

// With no configuration on the disc and no folder registered, the start leaves the path undefined.
// With the queue empty, setRemotePath gets no folder, returns undefined and shows no message.
TEST_F(mainFolderTest, noUsableFolderLeavesThePathUndefined) {
    drives.setKind(app(), driveKind::cdRom);
    configFileClass config;
    decideMainFolder(config);
    ASSERT_TRUE(config.isPathUndefined());

    // Closed without a folder.
    EXPECT_EQ(setRemotePath(config), remotePathResult::undefined);
    EXPECT_TRUE(config.isPathUndefined());
    EXPECT_TRUE(ui.texts().isEmpty());

    // A folder that names no place on any drive.
    writeValue(QStringLiteral("PelmaroExecutable"), ownExecutableFileName());
    // A relative path names no drive, so it is refused with CannotWriteFolder; the result is
    // undefined, not endProgram, and nothing is registered.
    ui.hardDiskFolders.enqueue(QStringLiteral("relative/folder/"));
    EXPECT_EQ(setRemotePath(config), remotePathResult::undefined);
    EXPECT_TRUE(config.isPathUndefined());
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotWriteFolder)});
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
}

// The chosen folder lies under a plain file and so cannot be created; unlike the relative path
// this ends the program, and the PelmaroExecutable value written beforehand is blanked.
TEST_F(mainFolderTest, folderThatCannotBeWrittenEndsTheProgram) {
    drives.setKind(app(), driveKind::cdRom);
    root.write(QStringLiteral("plainFile"), "x");
    writeValue(QStringLiteral("PelmaroExecutable"), ownExecutableFileName());
    configFileClass config;
    decideMainFolder(config);

    ui.hardDiskFolders.enqueue(root.file(QStringLiteral("plainFile/Pelmaro/")));
    EXPECT_EQ(setRemotePath(config), remotePathResult::endProgram);
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotWriteFolder)});
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
    EXPECT_TRUE(readValue(QStringLiteral("PelmaroExecutable")).trimmed().isEmpty());
}

// XDG_CONFIG_HOME points at a folder where registry.ini is itself a folder, so the registry write
// fails; setRemotePath then shows CannotWriteRegistryKey with a critical icon, ends the program
// and leaves the path undefined.
TEST_F(mainFolderTest, registryThatCannotBeWrittenEndsTheProgramWithMessage119) {
    drives.setKind(app(), driveKind::cdRom);
    configFileClass config;
    decideMainFolder(config);
    // The registry file is a folder: nothing can be written into it.
    testFolder configHome;
    QDir().mkpath(configHome.file(QStringLiteral("Pelmaro/registry.ini")));
    scopedEnvironment home("XDG_CONFIG_HOME", configHome.path());

    ui.hardDiskFolders.enqueue(hard());
    EXPECT_EQ(setRemotePath(config), remotePathResult::endProgram);
    ASSERT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotWriteRegistryKey)});
    EXPECT_EQ(ui.shown.last().icon, messageIcon::critical);
    EXPECT_TRUE(config.isPathUndefined());
}

// isSameFolderOrAncestor(candidate, folder) is true when candidate is folder or contains it,
// whatever the spelling: a link and .. are resolved, and an upper-case spelling of the test folder
// still matches. A subfolder, a sibling sharing a prefix such as ap/, and an empty path are not
// ancestors.
TEST(mainFolderGuards, sameFolderOrAncestorSeesThroughSpellings) {
    testFolder root;
    QDir().mkpath(root.file(QStringLiteral("app/sub")));
    QFile::link(root.file(QStringLiteral("app")), root.file(QStringLiteral("link")));
    const QString app = root.file(QStringLiteral("app/"));
    EXPECT_TRUE(isSameFolderOrAncestor(app, app));
    EXPECT_TRUE(isSameFolderOrAncestor(root.path(), app));
    EXPECT_TRUE(isSameFolderOrAncestor(root.file(QStringLiteral("link/")), app));
    EXPECT_TRUE(isSameFolderOrAncestor(root.file(QStringLiteral("app/sub/..")), app));
    EXPECT_TRUE(isSameFolderOrAncestor(root.path().toUpper(), app)) << "errs towards refusing";
    EXPECT_FALSE(isSameFolderOrAncestor(root.file(QStringLiteral("app/sub/")), app));
    EXPECT_FALSE(isSameFolderOrAncestor(root.file(QStringLiteral("ap/")), app));
    EXPECT_FALSE(isSameFolderOrAncestor(QString(), app));
}

} // namespace
