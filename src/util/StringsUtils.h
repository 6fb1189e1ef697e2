#pragma once

#include <QString>

// Booleans as the stored formats write them.

// "True" for true, "False" otherwise.
QString booleanToText(bool value);

// True exactly when the trimmed text equals "True" ignoring case.
[[nodiscard]] bool textToBoolean(const QString &text);

// True exactly when the text equals "default" ignoring case (the per-game
// choice that takes the settings' default).
[[nodiscard]] bool isDefaultText(const QString &text);

// The text without its leading and trailing spaces (tabs and other blanks
// stay, as the stored formats have always kept them).
QString trimSpaces(const QString &text);

// True when the header line holds the words of expected in their places, the
// second word (the version) excepted. Extra words after them are allowed.
[[nodiscard]] bool headerWordsMatch(const QString &line, const QString &expected);
