#pragma once

class QString;
class QWidget;

// Puts a top-level window in the middle of the screen it is on (the primary
// screen before it is shown).
void centreOnScreen(QWidget *window);

// A text for a button, check box or option caption that shows every "&" as
// it is instead of taking it as a keyboard mnemonic.
QString literalCaption(const QString &text);
