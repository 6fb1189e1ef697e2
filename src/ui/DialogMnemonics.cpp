/*
 * Gives a window's buttons Alt letters by passing label and button captions together to
 * withButtonMnemonics, and does this for each top-level dialog as it is shown.
 */
#include "ui/DialogMnemonics.h"

#include "ui/main_window/MenuMnemonics.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>

void addButtonMnemonics(QWidget *window) {
    if (window == nullptr)
        return;
    QList<QAbstractButton *> buttons;
    QStringList captions;
    // A label's letter moves the focus to its field: the buttons leave it.
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() != nullptr && label->window() == window &&
            !QKeySequence::mnemonic(label->text()).isEmpty())
            captions.append(label->text());
    // Label captions come first in the list, so their letters count as taken, and the buttons'
    // captions are read back from position labels onward.
    const qsizetype labels = captions.size();
    // Tool buttons, buttons of other windows, hidden ones and those with empty captions get no
    // letter.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (qobject_cast<QToolButton *>(button) != nullptr || button->window() != window ||
            !button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        buttons.append(button);
        captions.append(button->text());
    }
    const QStringList given = withButtonMnemonics(captions);
    // Only captions that changed are set again.
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (given.at(labels + i) != buttons.at(i)->text())
            buttons.at(i)->setText(given.at(labels + i));
}

bool DialogMnemonicsFilter::eventFilter(QObject *watched, QEvent *event) {
    // The event is always passed on, so the dialog shows as usual.
    if (event->type() == QEvent::Show)
        if (auto *dialog = qobject_cast<QDialog *>(watched);
            dialog != nullptr && dialog->isWindow())
            addButtonMnemonics(dialog);
    return QObject::eventFilter(watched, event);
}
