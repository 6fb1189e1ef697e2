#pragma once

#include <QString>

// Where words were found in a text.
struct TextMatch {
    qsizetype start = -1;
    qsizetype length = 0;
    // The search went past the end (or the start) and on from the other side.
    bool wrapped = false;
    [[nodiscard]] bool found() const { return start >= 0; }
};

// Finds words in a text as a reader expects: ignoring case and accents
// ("citta" finds "Città"), onwards from a place, round to the beginning
// when nothing follows it. Places count the text's UTF-16 units, as a text
// field's cursor does.
class TextFinder {
public:
    explicit TextFinder(const QString &text);

    // The first match that starts at from or after it, else the first of
    // the text (wrapped). Empty words match nothing.
    TextMatch next(const QString &words, qsizetype from) const;
    // The last match that starts before before, else the last of the text
    // (wrapped).
    TextMatch previous(const QString &words, qsizetype before) const;

    // The text with case and accents taken away, unit for unit: its places
    // are those of the text.
    static QString folded(const QString &text);

private:
    QString m_folded;
};
