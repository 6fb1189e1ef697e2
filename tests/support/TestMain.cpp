// Every test program starts here: each run gets its own HOME and XDG folders
// so that no test touches the user's files, and a graphical application on
// a 1280 x 1024 offscreen screen unless another platform was asked for. The
// window tests (built with PELMARO_TEST_WIDGETS) get a widget application.
// Every test starts like a fresh run: no language chosen, no configuration
// file name taken, no run flag set, the main window at its first place.
#include "catalogue/MainWindowGeometry.h"
#include "catalogue/ProducedConfigFiles.h"
#include "catalogue/RunFlags.h"
#include "language/CurrentMessage.h"

#include <QDir>
#include <QTemporaryDir>

#ifdef PELMARO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class FreshRunState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override {
        setCurrentLanguage(nullptr);
        producedConfigFileNames().clear();
        runFlags() = RunFlags();
        mainWindowGeometry().reset();
    }
};

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pelmaro-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray root = QFile::encodeName(home.path());
    for (const char *sub : {"config", "runtime", "data", "cache"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + PELMARO_TEST_DATA + "/offscreen-screen.json");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunState);
    return RUN_ALL_TESTS();
}
