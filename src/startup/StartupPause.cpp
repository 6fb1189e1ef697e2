#include "startup/StartupPause.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void pause(int milliseconds) {
    if (QCoreApplication::instance() == nullptr) {
        QThread::msleep(static_cast<unsigned long>(qMax(1, milliseconds)));
        return;
    }
    // A timer of its own per call: a pause started by an event handled
    // during another pause does not cut the outer one short.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(qMax(1, milliseconds));
    // Waiting for events (instead of polling) keeps the processor free
    // while the user interface stays responsive.
    while (timer.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
