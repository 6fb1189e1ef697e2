/*
 * Forwards wheel events over a window to a handler through an event-filter object. The object is a
 * named child of the window, so it is destroyed with the window and can be found again to remove
 * it.
 */
#include "ui/Mouse.h"

#include <QEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

const char *const hookName = "wheelHook";

class WheelHook : public QObject {
public:
    WheelHook(QWidget *form, mouse::WheelHandler handler)
        : QObject(form), m_handler(std::move(handler)) {
        setObjectName(QLatin1String(hookName));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Wheel && m_handler) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            // Example: the left button with Ctrl held gives keys 1 | 8 = 9.
            int keys = 0;
            if (wheel->buttons() & Qt::LeftButton)
                keys |= 1;
            if (wheel->buttons() & Qt::RightButton)
                keys |= 2;
            if (wheel->modifiers() & Qt::ShiftModifier)
                keys |= 4;
            if (wheel->modifiers() & Qt::ControlModifier)
                keys |= 8;
            if (wheel->buttons() & Qt::MiddleButton)
                keys |= 16;
            const QPoint position = wheel->globalPosition().toPoint();
            // Only the vertical part of the wheel turn is passed on.
            m_handler(keys, wheel->angleDelta().y(), position.x(), position.y());
        }
        return false;
    }

private:
    mouse::WheelHandler m_handler;
};

} // namespace

namespace mouse {

void installWheelHook(QWidget *form, WheelHandler handler) {
    if (form == nullptr)
        return;
    // Any earlier hook is removed first, so a window has at most one handler from this module.
    removeWheelHook(form);
    form->installEventFilter(new WheelHook(form, std::move(handler)));
}

void removeWheelHook(QWidget *form) {
    if (form == nullptr)
        return;
    const QList<QObject *> hooks =
        form->findChildren<QObject *>(QLatin1String(hookName), Qt::FindDirectChildrenOnly);
    // Deleting a filter object also ends its filtering, as Qt drops a destroyed object's
    // event-filter installations.
    for (QObject *hook : hooks)
        delete hook;
}

} // namespace mouse
