#pragma once

class QLineEdit;

// Makes a text box a path field: it selects its whole text when it gets the
// focus, and what the user types is cleaned at once (characters a path may
// not hold and leading spaces go, the caret stays where the user expects
// it).
void makePathField(QLineEdit *field);
