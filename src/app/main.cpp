// Pelmaro starts here: the application, the windows behind the user seam,
// the instance lock and the start-up, which opens the main window.
#include "platform/runningInstance.h"
#include "startup/Starter.h"
#include "startup/playRequest.h"
#include "ui/main_window/pelmaroForm.h"
#include "ui/qtStarterWindows.h"
#include "ui/qtUserInterface.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

#ifdef PELMARO_TEST_HOOKS
// Only in the copy of the program that the end-to-end tests build: when
// PELMARO_CLOSE_WHEN_FILE names a file, the main window closes as a user
// would close it once that file exists. The program users run has no such
// door.
void closeMainWindowWhenAsked(qtStarterWindows &windows, QObject *context) {
    const QString trigger = qEnvironmentVariable("PELMARO_CLOSE_WHEN_FILE");
    if (trigger.isEmpty())
        return;
    auto *poll = new QTimer(context);
    poll->setInterval(200);
    QObject::connect(poll, &QTimer::timeout, context, [&windows, trigger] {
        pelmaroForm *form = windows.mainWindow();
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
    "\n"
    "With --play the exit status is 0 when the game was played, 2 when no game\n"
    "has that identifier, 3 when the game is not installed (install it from the\n"
    "main window first), 4 when Pelmaro is already running, 1 when the start\n"
    "ended before the game.\n"
    "\n"
    "Qt's own options (such as -platform NAME) are accepted too.\n";

const QString playOption = QStringLiteral("--play");

// --help and --version answer on the terminal before any window system is
// needed (a terminal without a display must be able to ask). Returns the exit
// status when the program is done, -1 when it goes on.
int answerCommandLine(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("help"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("version"));
    parser.addOptions({help, version});
    // Qt's own options are left for QApplication, which checks them.
    parser.parse(arguments);
    if (parser.isSet(help)) {
        std::fputs(helpText, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fputs("Pelmaro 1.1\n", stdout);
        return 0;
    }
    return -1;
}

// Takes "--play ID" (or "--play=ID") out of the arguments left after
// QApplication took its own; false (after saying why) when the identifier is
// missing or given twice.
bool takePlayRequest(QStringList &arguments, QString &gameId) {
    bool given = false;
    for (qsizetype i = 1; i < arguments.size();) {
        const QString &word = arguments.at(i);
        QString value;
        qsizetype taken = 0;
        if (word == playOption) {
            taken = 2;
            if (i + 1 < arguments.size())
                value = arguments.at(i + 1);
        } else if (word.startsWith(playOption + QLatin1Char('='))) {
            taken = 1;
            value = word.mid(playOption.size() + 1);
        } else {
            ++i;
            continue;
        }
        if (given || value.trimmed().isEmpty()) {
            std::fputs(given ? "pelmaro: --play is given twice\n"
                             : "pelmaro: --play needs the identifier of a game\n",
                       stderr);
            std::fputs("Try 'pelmaro --help'.\n", stderr);
            return false;
        }
        given = true;
        gameId = value;
        arguments.remove(i, std::min(taken, arguments.size() - i));
    }
    return true;
}

// What is left after QApplication took its own options must be empty.
bool rejectUnknownArguments(const QStringList &arguments) {
    if (arguments.size() <= 1)
        return false;
    const QByteArray word = arguments.at(1).toLocal8Bit();
    std::fprintf(stderr, "pelmaro: unknown argument '%s'\nTry 'pelmaro --help'.\n",
                 word.constData());
    return true;
}

// On the terminal too, for scripts: why the requested game was not played.
void explainPlayStatus(int status, const QString &gameId) {
    const QByteArray id = gameId.toLocal8Bit();
    if (status == playRequest::unknownGameStatus)
        std::fprintf(stderr, "pelmaro: no game has the identifier '%s'\n", id.constData());
    else if (status == playRequest::notInstalledStatus)
        std::fprintf(stderr, "pelmaro: the game '%s' is not installed\n", id.constData());
    else if (status == playRequest::otherInstanceStatus)
        std::fputs("pelmaro: Pelmaro is already running\n", stderr);
}

} // namespace

int main(int argc, char **argv) {
    const int answered = answerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmaro"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    QStringList arguments = QApplication::arguments();
    QString playId;
    if (!takePlayRequest(arguments, playId) || rejectUnknownArguments(arguments))
        return 2;
    // Dialogs come and go while no other window is open (the language
    // choice, the folder question): only the start-up or the main window
    // ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    qtUserInterface user;
    instanceLock lock;
    qtStarterWindows windows;
    Starter starter(windows, lock);
    starter.setPlayRequest(playId);
#ifdef PELMARO_TEST_HOOKS
    closeMainWindowWhenAsked(windows, &application);
#endif

    QTimer::singleShot(0, &application, [&starter] { starter.load(); });
    const int status = QApplication::exec();
    if (!playId.isEmpty())
        explainPlayStatus(status, playId);
    return status;
}
