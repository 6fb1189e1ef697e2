// Pelmaro starts here: the application, the windows behind the user seam,
// the instance lock and the start-up, which opens the main window.
#include "platform/LogCategories.h"
#include "platform/RunningInstance.h"
#include "platform/TerminalUserInterface.h"
#include "startup/CommandLine.h"
#include "startup/PlayRequest.h"
#include "startup/Starter.h"
#include "startup/TerminalStartupWindows.h"
#include "ui/QtStartupWindows.h"
#include "ui/QtUserInterface.h"
#include "ui/main_window/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

#ifdef PELMARO_TEST_HOOKS
// Only in the copy of the program that the end-to-end tests build: when
// PELMARO_CLOSE_WHEN_FILE names a file, the main window closes as a user
// would close it once that file exists. The program users run has no such
// door.
void closeMainWindowWhenAsked(QtStartupWindows &windows, QObject *context) {
    const QString trigger = qEnvironmentVariable("PELMARO_CLOSE_WHEN_FILE");
    if (trigger.isEmpty())
        return;
    auto *poll = new QTimer(context);
    poll->setInterval(200);
    QObject::connect(poll, &QTimer::timeout, context, [&windows, trigger] {
        MainWindow *form = windows.mainWindow();
        if (form != nullptr && form->isVisible() && QFileInfo::exists(trigger))
            form->close();
    });
    poll->start();
}
#endif

const char *const helpText =
    "Usage: pelmaro [OPTION]\n"
    "A catalogue and launcher for old DOS and ScummVM games.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  -v, --version  show the version and exit\n"
    "      --play ID  play the game with this identifier (as in the catalogue)\n"
    "                 without opening the main window, and exit when it ends\n"
    "      --verbose  tell on standard error what is done with the games:\n"
    "                 imports, installs, archives, launches (with the settings\n"
    "                 and the sandbox a game gets) and the start-up check\n"
    "\n"
    "With --play the exit status is 0 when the game was played, 2 when no game\n"
    "has that identifier, 3 when the game is not installed (install it from the\n"
    "main window first), 5 when the launch failed (refused, emulator missing,\n"
    "no sandbox, or the emulator ended with an error at once), 1 when the start\n"
    "ended before the game. While Pelmaro is already running, the game is\n"
    "played there, as its Play button plays it, and the status says how that\n"
    "went; 4 when the running Pelmaro is busy (a dialog or a game is open) or\n"
    "cannot be reached. Its messages are also written on standard error;\n"
    "without a display they are only written there.\n"
    "\n"
    "Qt's own options (such as -platform NAME) are accepted too.\n";

void writeError(const QString &text) {
    const QByteArray bytes = QStringLiteral("pelmaro: %1\n").arg(text).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// What was asked and what is wrong with the command line is answered on
// the terminal before any window system is needed. Returns the exit status
// when the program is done, -1 when it goes on.
int answerCommandLine(const CommandLine &line) {
    switch (line.what) {
    case CommandLine::Request::help:
        std::fputs(helpText, stdout);
        return 0;
    case CommandLine::Request::version:
        std::fputs("Pelmaro 1.1\n", stdout);
        return 0;
    case CommandLine::Request::mistake:
        writeError(line.mistake);
        std::fputs("Try 'pelmaro --help'.\n", stderr);
        return 2;
    case CommandLine::Request::openWindow:
        break;
    }
    return -1;
}

// On the terminal too, for scripts: the endings of --play that no message
// has told.
void explainPlayStatus(int status, const QString &playId, bool handedOver) {
    if (!handedOver) {
        if (status == playRequest::otherInstanceStatus)
            writeError(QStringLiteral("Pelmaro is already running"));
        else if (status == 1)
            writeError(QStringLiteral("the start ended before the game"));
        return;
    }
    // The running program showed its own messages on its screen.
    switch (status) {
    case playRequest::playedStatus:
        writeError(QStringLiteral("played by the Pelmaro that was already running"));
        break;
    case playRequest::unknownGameStatus:
        writeError(QStringLiteral("the running Pelmaro has no game with this identifier: ") +
                   playId);
        break;
    case playRequest::notInstalledStatus:
        writeError(QStringLiteral("the running Pelmaro did not play the game: it is not "
                                  "installed"));
        break;
    case playRequest::otherInstanceStatus:
        writeError(QStringLiteral("the running Pelmaro is busy (a dialog or a game is open): "
                                  "try again later"));
        break;
    default:
        writeError(QStringLiteral("the running Pelmaro could not play the game"));
        break;
    }
}

// The start-up that plays the requested game, and its exit status.
int runStartUp(StartupWindows &windows, const QString &playId) {
    InstanceLock lock;
    Starter starter(windows, lock);
    starter.setPlayRequest(playId);
    QTimer::singleShot(0, QCoreApplication::instance(), [&starter] { starter.load(); });
    const int status = QCoreApplication::exec();
    if (!playId.isEmpty())
        explainPlayStatus(status, playId, starter.wasHandedOver());
    return status;
}

} // namespace

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = CommandLine::read(arguments);
    const int answered = answerCommandLine(line);
    if (answered >= 0)
        return answered;
    if (line.verbose)
        turnOnVerboseLogging();

    if (!line.windowSystemReachable()) {
        if (line.playId.isEmpty()) {
            writeError(QStringLiteral("no display to show the window on (DISPLAY is not set)"));
            return 1;
        }
        // A game can be played from a terminal without a display (the
        // emulator may need one of its own): messages go to standard error
        // and nothing waits for an answer.
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Pelmaro"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.1"));
        TerminalUserInterface user;
        TerminalStartupWindows windows;
        return runStartUp(windows, line.playId);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmaro"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    // Wayland matches the windows to the menu entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELMARO_APP_ID));
    // Dialogs come and go while no other window is open (the language
    // choice, the folder question): only the start-up or the main window
    // ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QtUserInterface user;
    // A game played from a shortcut or a script also says on the terminal
    // why it did not play.
    std::optional<TerminalUserInterface> echo;
    if (!line.playId.isEmpty())
        echo.emplace(&user);
    QtStartupWindows windows;
#ifdef PELMARO_TEST_HOOKS
    closeMainWindowWhenAsked(windows, &application);
#endif
    return runStartUp(windows, line.playId);
}
