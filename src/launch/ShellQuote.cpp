/*
 * Builds quoted words for /bin/sh scripts and double-quoted values for batch and DOSBox files, and
 * checks values for line breaks before they go into line-based files.
 */
#include "launch/ShellQuote.h"

QString shellQuote(const QString &value) {
    QString quoted = value;
    // Example: it's becomes 'it'\''s', which closes the quote, adds an escaped quote and opens the
    // quote again.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString shellQuoteWords(const QStringList &words) {
    QStringList quoted;
    quoted.reserve(words.size());
    for (const QString &word : words)
        quoted.append(shellQuote(word));
    return quoted.join(QLatin1Char(' '));
}

QString doubleQuote(const QString &value) {
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool holdsLineBreak(const QString &value) {
    return value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
}
