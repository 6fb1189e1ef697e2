#pragma once

#include <QString>

// Text number n of the current language; the built-in Italian text until a
// language is chosen.
QString currentMessage(int number);

class Language;

// The language whose texts the program shows; not owned. Null means the
// built-in texts. Whoever owns the language list sets it and clears it
// before the list goes away.
Language *currentLanguage();
void setCurrentLanguage(Language *language);
