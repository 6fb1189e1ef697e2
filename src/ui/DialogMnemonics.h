#pragma once

#include <QObject>

class QWidget;

// Gives every button of a window (push buttons, check boxes, option
// buttons) an Alt letter, none twice in the window; a letter a caption or a
// label already carries stays its own. Alt and a letter never type into a
// text field, so the letters can be any.
void addButtonMnemonics(QWidget *window);

// Installed on the application: each dialog gets its letters as it shows,
// after its captions were set in the chosen language.
class DialogMnemonicsFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;
};
