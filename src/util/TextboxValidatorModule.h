#pragma once

#include <QString>

// The state of a text box in which the user types a path: its text, the
// caret (0-based) and the length of the selection. A dialog copies its box
// into this, calls validatePathText after the change notification has ended,
// and copies the result back.
struct PathTextBox {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
};

// Cleans a typed path in place: the characters * ? " < > | are removed,
// spaces at the start are removed, and the caret stays where the user
// expects it (it moves left by the characters removed before it). The
// selection length is kept. A null box does nothing.
void validatePathText(PathTextBox *box);
