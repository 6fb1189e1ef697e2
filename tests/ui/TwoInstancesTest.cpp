// The real program, started twice at once on an X server of its own with a
// fresh home folder: the second start gives way, the first shows its window,
// answers a third start's --play, and, once closed, leaves a valid
// configuration and no marker behind.
#include "UiTestSupport.h"
#include "catalogue/MainConfigFile.h"
#include "platform/RegistryStore.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

QMap<QString, QString> readResult(const QString &path) {
    QMap<QString, QString> result;
    const QStringList lines =
        QString::fromUtf8(TestFolder::read(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        result.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    return result;
}

// The door the end-to-end test uses to close the window is only in the copy
// built for the tests.
TEST(PelmaroProgram, theProgramUsersRunHasNoTestHook) {
    const QByteArray hook = "PELMARO_CLOSE_WHEN_FILE";
    EXPECT_FALSE(TestFolder::read(QStringLiteral(PELMARO_BUILD_DIR "/pelmaro")).contains(hook));
    EXPECT_TRUE(
        TestFolder::read(QStringLiteral(PELMARO_BUILD_DIR "/pelmaro-test-hooks")).contains(hook));
}

TEST(PelmaroProgram, secondStartGivesWayAndTheFirstClosesCleanly) {
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "xvfb-run and xwininfo come with scripts/setup.sh";

    TestFolder root;
    // The program's folder is its main folder: a copy of it in a fresh folder.
    // It is the program built with the hook that closes its window when the
    // script asks (PELMARO_CLOSE_WHEN_FILE), under the program's own name.
    const QString program = root.file(QStringLiteral("app/pelmaro"));
    QDir().mkpath(root.file(QStringLiteral("app")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELMARO_BUILD_DIR "/pelmaro-test-hooks"), program));
    QDir().mkpath(root.file(QStringLiteral("out")));
    for (const char *folder : {"home/config", "home/runtime", "home/data", "home/cache"})
        QDir().mkpath(root.file(QLatin1String(folder)));
    QFile::setPermissions(root.file(QStringLiteral("home/runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment = xServerEnvironment();
    environment.insert(QStringLiteral("HOME"), root.file(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.file(QStringLiteral("home/config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       root.file(QStringLiteral("home/runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.file(QStringLiteral("home/data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.file(QStringLiteral("home/cache")));
    environment.insert(QStringLiteral("PELMARO_CLOSE_WHEN_FILE"),
                       root.file(QStringLiteral("out/close")));

    QProcess run;
    startOnXServer(run, environment, 99,
                   {QStringLiteral("sh"),
                    QStringLiteral(PELMARO_SOURCE_DIR "/tests/ui/twoInstances.sh"), program,
                    root.file(QStringLiteral("out/close")), root.file(QStringLiteral("out"))});
    ASSERT_TRUE(run.waitForFinished(180000));
    QByteArray output = run.readAll();
    output += "\n--- first ---\n" + TestFolder::read(root.file(QStringLiteral("out/a.log")));
    output += "\n--- second ---\n" + TestFolder::read(root.file(QStringLiteral("out/b.log")));
    const QByteArray handed = TestFolder::read(root.file(QStringLiteral("out/c.log")));
    output += "\n--- play ---\n" + handed;
    const std::string logs = output.toStdString();
    ASSERT_EQ(run.exitCode(), 0) << logs;

    const QMap<QString, QString> result = readResult(root.file(QStringLiteral("out/result")));
    EXPECT_EQ(result.value(QStringLiteral("second")), QStringLiteral("0")) << logs;
    EXPECT_EQ(result.value(QStringLiteral("window")), QStringLiteral("yes")) << logs;
    // The running program was reached: it is the one that knows no such game.
    EXPECT_EQ(result.value(QStringLiteral("play")), QStringLiteral("2")) << logs;
    EXPECT_TRUE(handed.contains("pelmaro: the running Pelmaro has no game with this identifier: "
                                "Nope\n"))
        << logs;
    EXPECT_EQ(result.value(QStringLiteral("first")), QStringLiteral("0")) << logs;

    // A valid configuration in the program's folder, the hard-disk folders
    // of a start from a hard disk, no marker and no lock left behind.
    const QString configPath = root.file(QStringLiteral("app/Config/Pelmaro.cfg"));
    Settings::instance().resetForTests();
    MainConfigFile config;
    config.setConfigFilePath(configPath);
    EXPECT_TRUE(config.exists());
    EXPECT_TRUE(config.readConfigFile()) << "the file reads back whole";
    EXPECT_EQ(Settings::instance().getLanguageString(), QStringLiteral("Italiano (Default)"));
    Settings::instance().resetForTests();
    for (const char *folder : {"app/Data/ZipGames", "app/Data/Emulators/Dosbox",
                               "app/Config/Emulators/ScummVM/ScummVM.ini"})
        EXPECT_TRUE(QFileInfo::exists(root.file(QLatin1String(folder)))) << folder;
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("app/Temp"))));
    QString marker;
    RegistryStore registry(root.file(QStringLiteral("home/config/Pelmaro/registry.ini")));
    ASSERT_TRUE(registry.readValue(QStringLiteral("Pelmaro"), QStringLiteral("PelmaroExecutable"),
                                   &marker));
    EXPECT_TRUE(marker.trimmed().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("home/runtime/Pelmaro.lock"))));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("home/runtime/Pelmaro.play"))));
}

} // namespace
