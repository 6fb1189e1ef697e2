/*
 * Folds search words and game texts to one form and tests each game against the typed words,
 * keeping the folded texts by list position. setText folds and splits the query. matchOf gets a
 * game's folded name and description through foldedAt, which folds them again only when the text
 * changed, and tells whether every word was in the name or some needed the description.
 */
#include "catalogue/gameFinder.h"

#include "catalogue/gameClass.h"

namespace {

bool isAscii(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// A false result may still mean equal text; it only costs one more fold.
bool sameText(const QString &kept, const QString &now) {
    // The kept copy shares the game's text until the game is given a new
    // one, so the same data means the same text without reading it.
    return kept.constData() == now.constData() && kept.size() == now.size();
}

} // namespace

QString gameFinder::fold(QStringView text) {
    // ASCII text needs no decomposition, since lowering alone folds it.
    if (isAscii(text))
        return text.toString().toLower();
    // "Éve" decomposes to E plus a combining acute; the mark is dropped, and upper then lower case
    // gives "eve".
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
            category != QChar::Mark_Enclosing)
            bare.append(c);
    }
    // Upper case first, for the letters that fold to two (\u00df to "ss").
    return bare.toUpper().toLower();
}

void gameFinder::setText(const QString &text) {
    m_text = text;
    m_words = fold(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : m_words)
        word = word.trimmed();
    m_words.removeAll(QString());
}

const gameFinder::folded &gameFinder::foldedAt(const gameClass &game, qsizetype position) {
    if (qsizetype(m_folded.size()) <= position)
        m_folded.resize(size_t(position) + 1);
    folded &entry = m_folded[size_t(position)];
    const QString name = game.getName();
    if (!sameText(entry.name, name) || entry.foldedName.isNull()) {
        entry.name = name;
        entry.foldedName = fold(name);
        // Folding an empty text may give a null string; storing "" stops the entry from being
        // folded again on every call.
        if (entry.foldedName.isNull())
            entry.foldedName = QLatin1String("");
    }
    const QString description = game.getDescription();
    if (!sameText(entry.description, description) || entry.foldedDescription.isNull()) {
        entry.description = description;
        // Stored line breaks are breaks between words.
        QString text = description;
        text.replace(QStringLiteral("_aCapo_"), QStringLiteral(" "));
        entry.foldedDescription = fold(text);
        if (entry.foldedDescription.isNull())
            entry.foldedDescription = QLatin1String("");
    }
    return entry;
}

gameFinder::match gameFinder::matchOf(const gameClass &game, qsizetype position) {
    // With no words every game matches, as by name.
    if (m_words.isEmpty())
        return byName;
    const folded &texts = foldedAt(game, position);
    bool inName = true;
    for (const QString &word : std::as_const(m_words)) {
        if (texts.foldedName.contains(word))
            continue;
        // A word outside the name must be in the description; a word found in neither rejects the
        // game.
        inName = false;
        if (!texts.foldedDescription.contains(word))
            return none;
    }
    return inName ? byName : byDescription;
}

void gameFinder::trim(qsizetype count) {
    if (qsizetype(m_folded.size()) > count)
        m_folded.resize(size_t(count));
}
