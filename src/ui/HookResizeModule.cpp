/*
 * Sets a window's minimum to the fixed size and its maximum to its screen's size, keeping the
 * earlier limits in dynamic properties of the window so they can be put back.
 */
#include "ui/HookResizeModule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace {

const char *const previousMinimum = "pelmaroPreviousMinimumSize";
const char *const previousMaximum = "pelmaroPreviousMaximumSize";

} // namespace

namespace hookResizeModule {

void installMinimumSizeHook(QWidget *form) {
    if (form == nullptr)
        return;
    // Saved only on the first install, so installing twice still restores the original limits.
    if (!form->property(previousMinimum).isValid()) {
        form->setProperty(previousMinimum, form->minimumSize());
        form->setProperty(previousMaximum, form->maximumSize());
    }
    form->setMinimumSize(minimumWidth, minimumHeight);
    QScreen *screen = form->screen() != nullptr ? form->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        form->setMaximumSize(screen->size().expandedTo(form->minimumSize()));
}

void removeMinimumSizeHook(QWidget *form) {
    // Without saved limits, because the hook was never installed or was already removed, nothing
    // changes.
    if (form == nullptr || !form->property(previousMinimum).isValid())
        return;
    form->setMinimumSize(form->property(previousMinimum).toSize());
    form->setMaximumSize(form->property(previousMaximum).toSize());
    form->setProperty(previousMinimum, QVariant());
    form->setProperty(previousMaximum, QVariant());
}

} // namespace hookResizeModule
