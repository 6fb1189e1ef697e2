/*
 * Finds which of the program's language names matches the language of a locale. Each name is
 * reduced to a folded form without brackets, accents or case. The locale's language then
 * contributes its English name and every native name of its locales. The first list entry whose
 * folded form is among those wins, with English and then index 0 as fallbacks.
 */
#include "language/SystemLanguage.h"

#include <QSet>

namespace {

// "Français (mine)" and "francais" compare equal.
QString folded(const QString &name) {
    // Everything from the first '(' on is dropped, so "Italiano (Default)" folds as "italiano".
    QString base = name;
    const qsizetype bracket = base.indexOf(QLatin1Char('('));
    if (bracket >= 0)
        base.truncate(bracket);
    // Form D splits "ç" into "c" plus a combining mark. Dropping the non-spacing marks and
    // case-folding then turns "Français" into "francais".
    const QString decomposed = base.trimmed().normalized(QString::NormalizationForm_D);
    QString plain;
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c.toCaseFolded();
    return plain;
}

// Every name a language goes by: its English name and the names its
// speakers give it in each country ("English", "American English").
QSet<QString> namesOf(QLocale::Language language) {
    QSet<QString> names;
    names.insert(folded(QLocale::languageToString(language)));
    const QList<QLocale> locales =
        QLocale::matchingLocales(language, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales)
        names.insert(folded(locale.nativeLanguageName()));
    // An empty folded name is removed so that a blank list entry can never match.
    names.remove(QString());
    return names;
}

int indexOf(const QStringList &names, QLocale::Language language) {
    const QSet<QString> wanted = namesOf(language);
    // The first entry in list order wins when several names match.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (wanted.contains(folded(names.at(i))))
            return int(i);
    return -1;
}

} // namespace

int systemLanguageIndex(const QStringList &names, const QLocale &locale) {
    if (names.isEmpty())
        return -1;
    // C and AnyLanguage name no spoken language, so only the English fallback applies to them.
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage) {
        const int spoken = indexOf(names, locale.language());
        if (spoken >= 0)
            return spoken;
    }
    const int english = indexOf(names, QLocale::English);
    return english >= 0 ? english : 0;
}
