#pragma once

#include <QString>

// Text number n of the current language; the built-in Italian text until a
// language is chosen.
QString currentMessage(int number);
