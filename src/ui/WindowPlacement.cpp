/*
 * Helpers for window placement and captions: one centres a top-level window in its screen's
 * available area, the other makes a caption show each "&" as typed.
 */
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

void centreOnScreen(QWidget *window) {
    if (window == nullptr)
        return;
    QScreen *screen = window->screen();
    // A window not yet placed on a screen falls back to the primary screen; with no screen at all
    // the window stays where it is.
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size =
        window->frameSize().isValid() && window->isVisible() ? window->frameSize() : window->size();
    window->move(available.x() + (available.width() - size.width()) / 2,
                 available.y() + (available.height() - size.height()) / 2);
}

QString literalCaption(const QString &text) {
    QString caption = text;
    // Doubling each ampersand, e.g. "A&B" becomes "A&&B", makes Qt draw "A&B" with no underlined
    // mnemonic.
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}
