#pragma once

#include <QString>
#include <QStringList>

// Quoting of the values that the program writes into scripts.

// One word for /bin/sh: the value in single quotes, every ' written as '\''.
// Nothing inside is expanded, so quotes, $, back-quotes, ; and line breaks
// stay literal text of that one word.
QString shellQuote(const QString &value);

// The words, each quoted for /bin/sh, joined by single spaces.
QString shellQuoteWords(const QStringList &words);

// The value in double quotes, as batch scripts and DOSBox read it.
QString doubleQuote(const QString &value);

// True when the value holds a CR or an LF: such a value cannot be written
// into a line-based file (batch script, DOSBox configuration) without
// starting a new line of its own.
[[nodiscard]] bool holdsLineBreak(const QString &value);
