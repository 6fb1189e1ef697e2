/*
 * A test helper that recovers argument words from an Exec value, so tests can compare the launcher
 * lines they write with the argv a desktop would run. Each pass builds a new string or list from
 * the previous one, and every failed check returns at once, so a caller never gets partial words.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The words a desktop reads from an Exec value, by the Desktop Entry rules:
// first the string escapes, then the quoting, then %% as one '%'. Nothing
// when the value breaks the rules.
inline std::optional<QStringList> execWords(const QString &value) {
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != QLatin1Char('\\')) {
            unescaped += value.at(i);
            continue;
        }
        // A backslash at the very end has nothing to escape, so for example "a\" fails.
        if (++i == value.size())
            return std::nullopt;
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            unescaped += QLatin1Char('\\');
        else if (c == QLatin1Char('s'))
            unescaped += QLatin1Char(' ');
        else
            return std::nullopt;
    }
    QStringList words;
    QString word;
    // A quote also sets inWord, so "" yields one empty word, which an unquoted run cannot produce.
    bool inWord = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        if (c == QLatin1Char(' ')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            inWord = true;
            for (++i; i < unescaped.size() && unescaped.at(i) != QLatin1Char('"'); ++i) {
                QChar q = unescaped.at(i);
                if (q == QLatin1Char('\\')) {
                    if (++i == unescaped.size())
                        return std::nullopt;
                    q = unescaped.at(i);
                    // Inside quotes, only ", `, $ and a backslash may follow a backslash.
                    if (!QStringLiteral("\"`$\\").contains(q))
                        return std::nullopt;
                } else if (q == QLatin1Char('`') || q == QLatin1Char('$')) {
                    return std::nullopt;
                }
                word += q;
            }
            // Reaching the end here means the quote was never closed.
            if (i == unescaped.size())
                return std::nullopt;
        } else {
            // These reserved characters are accepted only inside quotes.
            if (QStringLiteral("\t\n'\\><~|&;$*?#()`").contains(c))
                return std::nullopt;
            inWord = true;
            word += c;
        }
    }
    if (inWord)
        words.append(word);
    for (QString &w : words) {
        // Only %% is written: any other field code would be expanded.
        QString plain;
        for (qsizetype i = 0; i < w.size(); ++i) {
            // The ++i consumes the second '%' of a pair, so "100%%" becomes "100%". A lone '%', a
            // trailing '%' or any field code such as "%f" fails.
            if (w.at(i) == QLatin1Char('%') && (i + 1 == w.size() || w.at(++i) != QLatin1Char('%')))
                return std::nullopt;
            plain += w.at(i);
        }
        w = plain;
    }
    return words;
}
