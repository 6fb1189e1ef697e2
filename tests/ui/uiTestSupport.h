#pragma once

#include "support/qtPrinters.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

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
