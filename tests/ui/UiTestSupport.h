#pragma once

#include "support/QtPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

// Writes a picture of the window into build/test/screenshots/, where a
// person can look at it after the run.
inline void saveScreenshot(QWidget *window, const QString &name) {
    const QString folder = QStringLiteral(PELMARO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    window->activateWindow();
    QApplication::processEvents();
    const QPixmap picture = window->grab();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Answers the next modal window that opens: the action receives it as soon
// as it is the active modal widget, and closes it. A window the action left
// open (a failed check returned early) is closed after it, and the wait gives
// up after ten seconds, so that a test never hangs on a window.
inline void whenModalOpens(std::function<void(QWidget *)> action) {
    auto *poll = new QTimer;
    auto *waited = new int(0);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*waited < 500)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (modal == nullptr)
            return;
        QPointer<QWidget> guard(modal);
        action(modal);
        if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

// The child of a window with this object name, which must exist.
template <typename T> T *child(QWidget *window, const QString &name) {
    T *found = window->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The environment of a program run on an X server of its own: the X
// platform, and the leak suppressions for the X libraries, which keep a
// little memory to the end.
inline QProcessEnvironment xServerEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!environment.contains(QStringLiteral("LSAN_OPTIONS")))
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" PELMARO_SOURCE_DIR
                                          "/tests/lsan.supp:print_suppressions=0"));
    return environment;
}

// Starts a program under xvfb-run on a screen of that size (1280 x 1024
// unless told). The search for a free display starts at firstDisplay, apart
// for each test, since several tests may start an X server at the same
// moment.
inline void startOnXServer(QProcess &process, const QProcessEnvironment &environment,
                           int firstDisplay, const QStringList &command,
                           const QString &screen = QStringLiteral("1280x1024")) {
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xvfb-run"),
                  QStringList{QStringLiteral("-a"), QStringLiteral("-n"),
                              QString::number(firstDisplay), QStringLiteral("-s"),
                              QStringLiteral("-screen 0 ") + screen + QStringLiteral("x24")} +
                      command);
}

// The environment of a program started where no window system can be
// reached: a terminal without a display.
inline QProcessEnvironment terminalEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Lets the program run until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()> &condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The same file under a second name: a hard link where it can be made
// (the samples are large), a copy otherwise.
inline bool sameFile(const QString &from, const QString &to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
           QFile::copy(from, to);
}
