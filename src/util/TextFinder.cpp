/*
 * Searches a copy of the text with case and accents folded, made once at construction; each call
 * folds the words the same way, so match places and lengths hold for the original text. next and
 * previous each search one way from the given place, then search the whole text again and mark any
 * hit found there as wrapped.
 */
#include "util/TextFinder.h"

TextFinder::TextFinder(const QString &text) : m_folded(folded(text)) {}

QString TextFinder::folded(const QString &text) {
    QString result = text;
    for (QChar &unit : result) {
        if (unit.isSurrogate())
            continue;
        // A letter with an accent decomposes into its letter and the accent.
        if (unit.decompositionTag() == QChar::Canonical) {
            const QString parts = unit.decomposition();
            // Only the first unit of the decomposition is kept, and surrogates are left alone, so
            // "à" becomes "a" and the copy keeps exactly one unit for each unit of the text.
            if (!parts.isEmpty() && !parts.front().isSurrogate())
                unit = parts.front();
        }
        unit = unit.toCaseFolded();
    }
    return result;
}

TextMatch TextFinder::next(const QString &words, qsizetype from) const {
    TextMatch match;
    if (words.isEmpty())
        return match;
    const QString wanted = folded(words);
    from = qBound(qsizetype(0), from, m_folded.size());
    match.start = m_folded.indexOf(wanted, from);
    if (match.start < 0) {
        match.start = m_folded.indexOf(wanted);
        match.wrapped = match.start >= 0;
    }
    if (match.found())
        match.length = wanted.size();
    return match;
}

TextMatch TextFinder::previous(const QString &words, qsizetype before) const {
    TextMatch match;
    if (words.isEmpty())
        return match;
    const QString wanted = folded(words);
    before = qBound(qsizetype(0), before, m_folded.size());
    // Starting lastIndexOf at before - 1 finds matches that start before before, so "ab ab" with
    // before 3 finds 0; at 0 the search goes straight to the wrapped case.
    if (before > 0)
        match.start = m_folded.lastIndexOf(wanted, before - 1);
    if (match.start < 0) {
        match.start = m_folded.lastIndexOf(wanted);
        match.wrapped = match.start >= 0;
    }
    if (match.found())
        match.length = wanted.size();
    return match;
}
