// Which main folder the program works in, and what happens to the hard-disk
// copy of a CD/DVD start: moved back, removed, or - when it is not clearly
// the program's own copy - left alone.
#include "startup/MainFolder.h"

#include "StartupFixture.h"
#include "catalogue/RunFlags.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "platform/RunningInstance.h"
#include "support/TestSettings.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

using MainFolderTest = StartupFixture;

// The program folder is not a CD, and PelmaroPath names a hard-disk copy that holds the only
// configuration. decideMainFolder moves that copy's files into the program folder and deletes the
// emptied copy and the registry value. It also records the executable's file name.
TEST_F(MainFolderTest, hardDiskStartMovesALeftOverCopyBack) {
    writeConfig(hard(), QStringLiteral("FromHard"));
    root.write(QStringLiteral("hard/Snaps/doom.jpg"), "jpg");
    root.write(QStringLiteral("hard/Temp/work.tmp"), "tmp");
    writeValue(QStringLiteral("PelmaroPath"), hard());

    MainConfigFile config;
    // decideMainFolder both chooses the main folder and loads its configuration into Settings, as
    // the language read from the moved file shows.
    decideMainFolder(config);

    const Settings &settings = Settings::instance();
    EXPECT_FALSE(runFlags().getLaunchedFromCd());
    EXPECT_FALSE(config.isPathUndefined());
    EXPECT_EQ(markOf(configOf(app())), QStringLiteral("FromHard"));
    EXPECT_TRUE(exists(app() + QStringLiteral("Snaps/doom.jpg")));
    EXPECT_FALSE(exists(hard())) << "the emptied copy is removed";
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
    // A hard-disk start stores this executable's file name in PelmaroExecutable.
    EXPECT_EQ(readValue(QStringLiteral("PelmaroExecutable")), ownExecutableFileName());
    // The moved file is the one read, from the program folder.
    EXPECT_EQ(config.getPath(), configOf(app()));
    EXPECT_EQ(settings.getLanguageString(), QStringLiteral("FromHard"));
    EXPECT_EQ(settings.getHardDiskPelmaroPath(), app());
    // Once the program folder is the main folder, the Config/ and Temp/ paths and the default
    // install folder all follow it.
    EXPECT_EQ(settings.getHardDiskPelmaroConfigPath(), app() + QStringLiteral("Config/"));
    EXPECT_EQ(settings.getTempPath(), app() + QStringLiteral("Temp/"));
    EXPECT_EQ(settings.getLastInstallPath(),
              app() + QStringLiteral("Data/InstalledGames/newGame/"));
}

// When the program folder already has its own configuration, the copy's Config, Snaps and Temp
// folders are deleted instead of moved, and the program's own configuration is the one read.
TEST_F(MainFolderTest, hardDiskStartRemovesACopyNoLongerNeeded) {
    writeConfig(app(), QStringLiteral("App"));
    writeConfig(hard(), QStringLiteral("Hard"));
    root.write(QStringLiteral("hard/Snaps/doom.jpg"), "jpg");
    root.write(QStringLiteral("hard/Temp/work.tmp"), "tmp");
    root.write(QStringLiteral("hard/notes.txt"), "the user's own file");
    writeValue(QStringLiteral("PelmaroPath"), hard());

    MainConfigFile config;
    decideMainFolder(config);

    for (const char *gone : {"hard/Config", "hard/Snaps", "hard/Temp"})
        EXPECT_FALSE(exists(root.file(QLatin1String(gone)))) << gone;
    // Removal stops at a folder that still holds other files, so the user's file keeps the copy's
    // top folder in place.
    EXPECT_TRUE(exists(hard() + QStringLiteral("notes.txt"))) << "a folder not empty stays";
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("App"));
}

// Registered folders that must never lose anything on a hard-disk start.
struct UnsafeCopy {
    // name labels the case, both when printed and in the generated test names.
    const char *name;
    // Whether the program folder gets its own configuration before the start.
    bool configInProgramFolder;
    // Builds the folders and gives the registered path.
    QString (*prepare)(const TestFolder &root);
    QStringList survivors; // relative to the test folder
    // Set to false where the registered path turns out to be the program folder itself, whose
    // value is then kept.
    bool forgotten = true; // the registry value is deleted
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const UnsafeCopy &c, std::ostream *os) {
    *os << c.name;
}

// A user folder with Snaps and Temp but no Config: without a configuration it is not taken as the
// program's copy.
QString userFolderWithoutConfiguration(const TestFolder &root) {
    root.write(QStringLiteral("hard/Snaps/holiday.jpg"), "mine");
    root.write(QStringLiteral("hard/Temp/draft.txt"), "mine");
    return root.file(QStringLiteral("hard/"));
}

// A Config/Pelmaro.cfg whose content is not a configuration of the program, so the copy is not
// clearly the program's and nothing in it is moved or deleted.
QString damagedConfiguration(const TestFolder &root) {
    root.write(QStringLiteral("hard/Config/Pelmaro.cfg"), "not a configuration of the program");
    root.write(QStringLiteral("hard/Snaps/holiday.jpg"), "mine");
    return root.file(QStringLiteral("hard/"));
}

// Another spelling of the program folder; the guard must resolve '..' so the folder is never moved
// onto itself.
QString programFolderThroughDots(const TestFolder &root) {
    return root.file(QStringLiteral("hard/../app/"));
}

// A symbolic link to the program folder, which the guard must resolve as well.
QString programFolderThroughALink(const TestFolder &root) {
    QFile::link(root.file(QStringLiteral("app")), root.file(QStringLiteral("link")));
    return root.file(QStringLiteral("link/"));
}

// The test folder itself, which contains app/, so moving or deleting it would take the program
// folder with it.
QString ancestorOfTheProgramFolder(const TestFolder &root) {
    root.write(QStringLiteral("Snaps/holiday.jpg"), "mine");
    root.write(QStringLiteral("Temp/draft.txt"), "mine");
    writeMainConfig(root.path(), QStringLiteral("Ancestor"));
    return root.path();
}

class UnsafeCopyTest : public StartupFixture, public ::testing::WithParamInterface<UnsafeCopy> {};

// In every case the listed paths survive and the program folder stays the main folder; the only
// thing that varies is whether PelmaroPath is deleted.
TEST_P(UnsafeCopyTest, isLeftAloneAndOnlyForgotten) {
    const UnsafeCopy &c = GetParam();
    if (c.configInProgramFolder)
        writeConfig(app(), QStringLiteral("App"));
    const QString registered = c.prepare(root);
    writeValue(QStringLiteral("PelmaroPath"), registered);

    MainConfigFile config;
    decideMainFolder(config);

    for (const QString &survivor : c.survivors)
        EXPECT_TRUE(exists(root.file(survivor))) << survivor.toStdString();
    EXPECT_EQ(Settings::instance().getHardDiskPelmaroPath(), app());
    EXPECT_EQ(hasValue(QStringLiteral("PelmaroPath")), !c.forgotten);
}

// The generator returns name, so each instance is called, for example,
// startup/UnsafeCopyTest.isLeftAloneAndOnlyForgotten/noConfiguration.
INSTANTIATE_TEST_SUITE_P(
    startup, UnsafeCopyTest,
    ::testing::Values(
        UnsafeCopy{
            "noConfiguration",
            true,
            userFolderWithoutConfiguration,
            {QStringLiteral("hard/Snaps/holiday.jpg"), QStringLiteral("hard/Temp/draft.txt")}},
        UnsafeCopy{
            "noConfigurationNorOneHere",
            false,
            userFolderWithoutConfiguration,
            {QStringLiteral("hard/Snaps/holiday.jpg"), QStringLiteral("hard/Temp/draft.txt")}},
        UnsafeCopy{
            "damagedConfiguration",
            false,
            damagedConfiguration,
            {QStringLiteral("hard/Config/Pelmaro.cfg"), QStringLiteral("hard/Snaps/holiday.jpg")}},
        UnsafeCopy{"programFolderThroughDots",
                   true,
                   programFolderThroughDots,
                   {QStringLiteral("app/Config/Pelmaro.cfg")},
                   false},
        UnsafeCopy{"programFolderThroughALink",
                   true,
                   programFolderThroughALink,
                   {QStringLiteral("app/Config/Pelmaro.cfg")},
                   false},
        UnsafeCopy{"ancestorWithoutConfigurationHere",
                   false,
                   ancestorOfTheProgramFolder,
                   {QStringLiteral("Config/Pelmaro.cfg"), QStringLiteral("Snaps/holiday.jpg"),
                    QStringLiteral("Temp/draft.txt")}},
        UnsafeCopy{"ancestorWithConfigurationHere",
                   true,
                   ancestorOfTheProgramFolder,
                   {QStringLiteral("Config/Pelmaro.cfg"), QStringLiteral("Snaps/holiday.jpg"),
                    QStringLiteral("Temp/draft.txt"), QStringLiteral("app/Config/Pelmaro.cfg")}}),
    [](const ::testing::TestParamInfo<UnsafeCopy> &paramInfo) { return paramInfo.param.name; });

// On a CD start with a registered folder, the configuration there is used directly. Nothing is
// shown and the registry value is kept. Settings points at the hard-disk folder.
TEST_F(MainFolderTest, cdStartUsesTheRegisteredFolderWithoutAsking) {
    drives.setKind(app(), DriveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    writeConfig(hard(), QStringLiteral("Hard"));
    writeValue(QStringLiteral("PelmaroPath"), hard());

    MainConfigFile config;
    decideMainFolder(config);

    const Settings &settings = Settings::instance();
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
TEST_F(MainFolderTest, cdStartOpensADamagedRegisteredConfiguration) {
    drives.setKind(app(), DriveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    // A file whose content the reader rejects as damaged; it is still chosen over the disc's.
    root.write(QStringLiteral("hard/Config/Pelmaro.cfg"), "Pelmaro 1.1 Main Kaput\r\n");
    writeValue(QStringLiteral("PelmaroPath"), hard());

    MainConfigFile config;
    decideMainFolder(config);

    EXPECT_FALSE(config.isPathUndefined());
    EXPECT_TRUE(config.isCorrupt());
    EXPECT_EQ(config.getPath(), configOf(hard()));
    EXPECT_EQ(Settings::instance().getHardDiskPelmaroPath(), hard());
    // The language is not the disc's, so the disc's file was not read in its place.
    EXPECT_NE(Settings::instance().getLanguageString(), QStringLiteral("Disc"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// isLaunchedFromCd treats a folder that cannot be written as a CD start. A missing folder counts,
// and so does one whose drive is marked as a ram disk through drives.
TEST_F(MainFolderTest, readOnlyMediaCountAsACdStart) {
    EXPECT_TRUE(isLaunchedFromCd(root.file(QStringLiteral("missing/"))))
        << "a folder that is not there cannot be written";
    EXPECT_FALSE(isLaunchedFromCd(app()));
    drives.setKind(app(), DriveKind::ramDisk);
    EXPECT_TRUE(isLaunchedFromCd(app()));
}

TEST_F(MainFolderTest, programFolderThatCannotBeWrittenCountsAsACdStart) {
    // Root can write whatever the permissions say, so the check could not fail as expected.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    // Owner read and execute only, without write; write is restored afterwards, otherwise removing
    // the test folder could fail.
    QFile::setPermissions(app(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(isLaunchedFromCd(app()));
    QFile::setPermissions(app(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A first CD start with nothing registered loads the disc's configuration and leaves the path
// undefined. setRemotePath then takes a folder, copies the disc's folders into it and registers
// it.
TEST_F(MainFolderTest, firstCdStartCopiesTheDiscsFoldersToTheChosenFolder) {
    drives.setKind(app(), DriveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    root.write(QStringLiteral("app/Snaps/doom.jpg"), "jpg");
    // A file of the user where the write test looks: never touched.
    root.write(QStringLiteral("hard/tmp"), "the user's own");

    MainConfigFile config;
    decideMainFolder(config);
    EXPECT_TRUE(config.isPathUndefined());
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("Disc"));
    EXPECT_TRUE(Settings::instance().getHardDiskPelmaroPath().isEmpty());

    // hardDiskFolders holds the answers to the folder question, used in order.
    ui.hardDiskFolders.enqueue(hard());
    EXPECT_EQ(setRemotePath(config), RemotePathResult::defined);

    EXPECT_FALSE(config.isPathUndefined());
    EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
    EXPECT_EQ(markOf(configOf(hard())), QStringLiteral("Disc"));
    EXPECT_TRUE(exists(hard() + QStringLiteral("Snaps/doom.jpg")));
    EXPECT_TRUE(exists(app() + QStringLiteral("Snaps/doom.jpg"))) << "the disc keeps its files";
    // The user's tmp file keeps its content, so the write test neither overwrote nor deleted it.
    EXPECT_EQ(TestFolder::read(hard() + QStringLiteral("tmp")), QByteArray("the user's own"));
    EXPECT_EQ(ui.texts(), QStringList()) << "only the disc has a configuration: nothing asked";

    // Later saves go to the chosen folder.
    Settings::instance().setLanguageString(QStringLiteral("Changed"));
    // After setRemotePath, save writes to the chosen folder's configuration and leaves the disc's
    // file as it was.
    ASSERT_TRUE(config.save());
    EXPECT_EQ(markOf(configOf(hard())), QStringLiteral("Changed"));
    EXPECT_EQ(markOf(configOf(app())), QStringLiteral("Disc"));
}

// One answer to the question asked when both the disc and the chosen folder hold a configuration,
// with the expected result, the language afterwards and the mark left in the hard-disk file.
struct BothConfigurations {
    const char *name;
    UserAnswer answer;
    RemotePathResult result;
    const char *mark; // language setting afterwards
    const char *hardFileMark;
};

void PrintTo(const BothConfigurations &c, std::ostream *os) {
    *os << c.name;
}

class BothConfigurationsTest : public StartupFixture,
                               public ::testing::WithParamInterface<BothConfigurations> {};

TEST_P(BothConfigurationsTest, theUserChooses) {
    const BothConfigurations &c = GetParam();
    drives.setKind(app(), DriveKind::cdRom);
    writeConfig(app(), QStringLiteral("Disc"));
    writeConfig(hard(), QStringLiteral("Hard"));
    MainConfigFile config;
    decideMainFolder(config);

    ui.hardDiskFolders.enqueue(hard());
    ui.answers.enqueue(c.answer);
    EXPECT_EQ(setRemotePath(config), c.result);

    // The choice between configurations is the second message shown: two buttons, disc first, and
    // no remember box.
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].text, currentMessage(Message::ConfigOnDiscAndHardDisk) +
                                    QStringLiteral("\r\n") +
                                    currentMessage(Message::WhichConfigToUse));
    EXPECT_EQ(ui.shown[1].title, currentMessage(Message::ChooseConfigTitle));
    EXPECT_EQ(ui.shown[1].captions,
              (QStringList{QStringLiteral("CD/DVD"), QStringLiteral("Hard Disk")}));
    EXPECT_FALSE(ui.shown[1].withRememberBox);
    EXPECT_EQ(Settings::instance().getLanguageString(), QLatin1String(c.mark));
    EXPECT_EQ(markOf(configOf(hard())), QLatin1String(c.hardFileMark));
    if (c.result == RemotePathResult::endProgram) {
        EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
        EXPECT_TRUE(readValue(QStringLiteral("PelmaroExecutable")).trimmed().isEmpty());
    } else {
        EXPECT_EQ(readValue(QStringLiteral("PelmaroPath")), hard());
    }
}

// Yes keeps the disc's configuration and writes it over the hard-disk file. No keeps the hard-disk
// file. Closing the question ends the program and leaves the hard-disk file alone, deleting
// PelmaroPath and blanking PelmaroExecutable.
INSTANTIATE_TEST_SUITE_P(
    startup, BothConfigurationsTest,
    ::testing::Values(
        BothConfigurations{"disc", UserAnswer::Yes, RemotePathResult::defined, "Disc", "Disc"},
        BothConfigurations{"hardDisk", UserAnswer::No, RemotePathResult::defined, "Hard", "Hard"},
        BothConfigurations{"closed", UserAnswer::Closed, RemotePathResult::endProgram, "Disc",
                           "Hard"}),
    [](const ::testing::TestParamInfo<BothConfigurations> &paramInfo) {
        return paramInfo.param.name;
    });

// A CD start with nothing registered and no configuration anywhere; after each failed choice the
// path must still be undefined.
TEST_F(MainFolderTest, noUsableFolderLeavesThePathUndefined) {
    drives.setKind(app(), DriveKind::cdRom);
    MainConfigFile config;
    decideMainFolder(config);
    ASSERT_TRUE(config.isPathUndefined());

    // Closed without a folder.
    EXPECT_EQ(setRemotePath(config), RemotePathResult::undefined);
    EXPECT_TRUE(config.isPathUndefined());
    EXPECT_TRUE(ui.texts().isEmpty());

    // A folder that names no place on any drive.
    writeValue(QStringLiteral("PelmaroExecutable"), ownExecutableFileName());
    // A relative path names no drive, so it is refused with CannotWriteFolder, nothing is
    // registered and the result stays undefined.
    ui.hardDiskFolders.enqueue(QStringLiteral("relative/folder/"));
    EXPECT_EQ(setRemotePath(config), RemotePathResult::undefined);
    EXPECT_TRUE(config.isPathUndefined());
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotWriteFolder)});
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
}

TEST_F(MainFolderTest, folderThatCannotBeWrittenEndsTheProgram) {
    drives.setKind(app(), DriveKind::cdRom);
    root.write(QStringLiteral("plainFile"), "x");
    // Unlike the relative path, a folder under a plain file ends the program, and
    // PelmaroExecutable, set here beforehand, is blanked.
    writeValue(QStringLiteral("PelmaroExecutable"), ownExecutableFileName());
    MainConfigFile config;
    decideMainFolder(config);

    ui.hardDiskFolders.enqueue(root.file(QStringLiteral("plainFile/Pelmaro/")));
    EXPECT_EQ(setRemotePath(config), RemotePathResult::endProgram);
    EXPECT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotWriteFolder)});
    EXPECT_FALSE(hasValue(QStringLiteral("PelmaroPath")));
    EXPECT_TRUE(readValue(QStringLiteral("PelmaroExecutable")).trimmed().isEmpty());
}

TEST_F(MainFolderTest, registryThatCannotBeWrittenEndsTheProgramWithMessage119) {
    drives.setKind(app(), DriveKind::cdRom);
    MainConfigFile config;
    decideMainFolder(config);
    // The registry file is a folder: nothing can be written into it.
    TestFolder configHome;
    // XDG_CONFIG_HOME is switched only after decideMainFolder, so only the writes made by
    // setRemotePath meet the blocked store.
    QDir().mkpath(configHome.file(QStringLiteral("Pelmaro/registry.ini")));
    ScopedEnvironment home("XDG_CONFIG_HOME", configHome.path());

    ui.hardDiskFolders.enqueue(hard());
    EXPECT_EQ(setRemotePath(config), RemotePathResult::endProgram);
    ASSERT_EQ(ui.texts(), QStringList{currentMessage(Message::CannotWriteRegistryKey)});
    // The failure is shown with the critical icon, and the path stays undefined.
    EXPECT_EQ(ui.shown.last().icon, MessageIcon::critical);
    EXPECT_TRUE(config.isPathUndefined());
}

// isSameFolderOrAncestor(candidate, program) is true when the candidate, after '..' and links are
// resolved, is the program folder or one of its ancestors.
TEST(MainFolderGuards, sameFolderOrAncestorSeesThroughSpellings) {
    TestFolder root;
    QDir().mkpath(root.file(QStringLiteral("app/sub")));
    QFile::link(root.file(QStringLiteral("app")), root.file(QStringLiteral("link")));
    const QString app = root.file(QStringLiteral("app/"));
    EXPECT_TRUE(isSameFolderOrAncestor(app, app));
    EXPECT_TRUE(isSameFolderOrAncestor(root.path(), app));
    EXPECT_TRUE(isSameFolderOrAncestor(root.file(QStringLiteral("link/")), app));
    EXPECT_TRUE(isSameFolderOrAncestor(root.file(QStringLiteral("app/sub/..")), app));
    // The comparison ignores case, so an upper-cased ancestor still matches even where it could
    // name another folder.
    EXPECT_TRUE(isSameFolderOrAncestor(root.path().toUpper(), app)) << "errs towards refusing";
    // A sub-folder, a name that shares only a prefix, and an empty path do not match; the prefix
    // case shows that whole path components are compared.
    EXPECT_FALSE(isSameFolderOrAncestor(root.file(QStringLiteral("app/sub/")), app));
    EXPECT_FALSE(isSameFolderOrAncestor(root.file(QStringLiteral("ap/")), app));
    EXPECT_FALSE(isSameFolderOrAncestor(QString(), app));
}

} // namespace
