// Pelmaro starts here: the application, the windows behind the user seam,
// the instance lock and the start-up, which opens the main window.
#include "platform/runningInstance.h"
#include "startup/Starter.h"
#include "ui/main_window/pelmaroForm.h"
#include "ui/qtStarterWindows.h"
#include "ui/qtUserInterface.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

// For automated runs only: when PELMARO_CLOSE_WHEN_FILE names a file, the
// main window closes as a user would close it once that file exists.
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

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmaro"));
    QApplication::setApplicationVersion(QStringLiteral("1.1"));
    // Dialogs come and go while no other window is open (the language
    // choice, the folder question): only the start-up or the main window
    // ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    qtUserInterface user;
    instanceLock lock;
    qtStarterWindows windows;
    Starter starter(windows, lock);
    closeMainWindowWhenAsked(windows, &application);

    QTimer::singleShot(0, &application, [&starter] { starter.load(); });
    return QApplication::exec();
}
