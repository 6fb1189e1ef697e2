/*
 * Conversions between values and the texts of the stored formats, plus a header check that ignores
 * the version word.
 */
#include "util/StringsUtils.h"

#include <QStringList>

QString booleanToText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool textToBoolean(const QString &text) {
    return text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool isDefaultText(const QString &text) {
    return text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0;
}

QString trimSpaces(const QString &text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only ' ' is trimmed; a text of spaces alone ends with first equal to last and gives an empty
    // result.
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool headerWordsMatch(const QString &line, const QString &expected) {
    const QStringList wanted = expected.split(QLatin1Char(' '));
    const QStringList words = line.split(QLatin1Char(' '));
    // Words come from splitting on each single space, so two spaces in a row make an empty word.
    // Example: expected "Pelmaro 3 list" accepts "Pelmaro 5 list extra".
    if (words.size() < wanted.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (i != 1 && words.at(i) != wanted.at(i))
            return false;
    }
    return true;
}
