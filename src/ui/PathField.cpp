#include "ui/PathField.h"

#include "util/TextboxValidatorModule.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Selects the whole text once the focus has arrived (a click would undo a
// selection made while the focus event runs).
class SelectOnFocus : public QObject {
public:
    explicit SelectOnFocus(QLineEdit *field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_field && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_field, [field = m_field] { field->selectAll(); });
        return false;
    }

private:
    QLineEdit *m_field;
};

void cleanTypedText(QLineEdit *field) {
    PathTextBox box;
    box.text = field->text();
    box.selectionStart = field->cursorPosition();
    validatePathText(&box);
    if (box.text == field->text())
        return;
    field->setText(box.text);
    field->setCursorPosition(box.selectionStart);
}

} // namespace

void makePathField(QLineEdit *field) {
    if (field == nullptr)
        return;
    field->installEventFilter(new SelectOnFocus(field));
    QObject::connect(field, &QLineEdit::textEdited, field, [field] { cleanTypedText(field); });
}
