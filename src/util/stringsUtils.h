#pragma once

#include <QString>

// Booleans as the stored formats write them.

// "True" for true, "False" otherwise.
QString booleanToText(bool value);

// True exactly when the trimmed text equals "True" ignoring case.
bool textToBoolean(const QString &text);

// True exactly when the text equals "default" ignoring case (the per-game
// choice that takes the settings' default).
bool isDefaultText(const QString &text);
