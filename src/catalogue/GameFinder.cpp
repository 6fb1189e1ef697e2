/*
 * Answers, for each game at a list position, whether it holds every typed word, keeping a key
 * press cheap. setText folds and splits the typed text, then seeds m_matches from a kept answer
 * for the same words or for words the new ones refine. matchOf folds a game's texts through
 * foldedAt into the shared m_foldedText block and searches them with memmem only when the match is
 * unknown. A game whose name or description changed is folded again and marked unknown in every
 * kept answer. Dead bytes left by refolding and trim are reclaimed by compactFolded.
 */
#include "catalogue/GameFinder.h"

#include "catalogue/Game.h"

#include <algorithm>
#include <cstring>

namespace {

// Answers kept for words typed before: enough for a word taken back a letter
// at a time.
constexpr size_t keptAnswers = 16;

bool isAscii(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool sameText(const QString &kept, const QString &now) {
    // The kept copy shares the game's text until the game is given a new
    // one, so the same data means the same text without reading it.
    return kept.constData() == now.constData() && kept.size() == now.size();
}

bool holds(const char *text, int length, const QByteArray &word) {
    return memmem(text, size_t(length), word.constData(), size_t(word.size())) != nullptr;
}

} // namespace

// Example: "Éve" is not ASCII, so NFKD gives "E" plus a combining acute, the mark is dropped, and
// "Eve" folds to "eve". "EVE" takes the short way to the same "eve".
QString GameFinder::fold(QStringView text) {
    if (isAscii(text))
        return text.toString().toLower();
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

// Example: earlier ["cas"] and new ["cast", "x"] refine, since "cas" is in "cast". Earlier ["cas",
// "mon"] and new ["castle"] do not, since "mon" is in no new word.
bool GameFinder::refines(const QStringList &words, const QStringList &earlier) {
    // Every earlier word inside one of the new words: a game that holds the
    // new words holds the earlier ones, so one that did not cannot now.
    for (const QString &old : earlier) {
        bool inside = false;
        for (const QString &word : words)
            inside = inside || word.contains(old);
        if (!inside)
            return false;
    }
    return true;
}

void GameFinder::setText(const QString &text) {
    m_text = text;
    // Words are compared after folding, so "Éve" and "eve" give the same list, and the check below
    // returns without touching the matches.
    QStringList words = fold(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word = word.trimmed();
    words.removeAll(QString());
    if (words == m_words)
        return;

    // The words being left are kept with their matches before new ones are searched; no words
    // means no matches worth keeping. Past keptAnswers, the oldest is dropped.
    if (!m_words.isEmpty()) {
        m_answers.push_front({m_words, std::move(m_matches)});
        if (m_answers.size() > keptAnswers)
            m_answers.pop_back();
    }
    m_matches.clear();
    const auto same = std::find_if(m_answers.begin(), m_answers.end(),
                                   [&words](const Answer &kept) { return kept.words == words; });
    // The same words typed again, as when a letter is taken back: the kept matches are taken
    // whole, and the answer leaves the list because it is now the current one.
    if (same != m_answers.end()) {
        m_matches = std::move(same->matches);
        m_answers.erase(same);
    } else {
        // The first kept answer, latest first, that the new words refine gives the start: its
        // misses stay none and its matches become unknown. With none found, m_matches stays empty
        // and matchOf fills it with unknown as positions are asked.
        const auto wider =
            std::find_if(m_answers.begin(), m_answers.end(),
                         [&words](const Answer &kept) { return refines(words, kept.words); });
        if (wider != m_answers.end()) {
            // The games that matched are searched again, the others stay out.
            m_matches = wider->matches;
            for (signed char &earlier : m_matches)
                if (earlier != none)
                    earlier = unknown;
        }
    }
    m_words = words;
    m_wordBytes.clear();
    for (const QString &word : std::as_const(m_words))
        m_wordBytes.push_back(word.toUtf8());
}

int GameFinder::appendFolded(const QString &text, bool lineBreaks) {
    const size_t start = m_foldedText.size();
    // Stored line breaks are breaks between words.
    static const QString lineBreak = QStringLiteral("_aCapo_");
    // Most texts are ASCII: lower case, byte for byte, without a copy on
    // the way.
    const QChar *units = text.constData();
    const qsizetype length = text.size();
    const size_t needed = start + size_t(length);
    // Growth is planned only past 64 positions, when the mean is worth trusting. Example: 100
    // positions and 10000 bytes give a mean of 101; with 20000 games expected, 101 * 20000 * 9 / 8
    // = 2272500 bytes are reserved, unless twice the needed size is more.
    if (needed > m_foldedText.capacity() && m_folded.size() > 64) {
        // Room for every game expected at the mean length so far: the block
        // is moved (and its new pages faulted in) once, not at every doubling.
        const size_t mean = start / m_folded.size() + 1;
        m_foldedText.reserve(std::max(needed * 2, mean * size_t(m_expectedGames) * 9 / 8));
    }
    // One byte per unit is the most ASCII can take; a seven-unit line break becomes one space, so
    // the string is cut to what was written.
    m_foldedText.resize(needed);
    char *out = m_foldedText.data() + start;
    bool ascii = true;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = units[i].unicode();
        if (unit >= 0x80) {
            ascii = false;
            break;
        }
        if (unit == u'_' && lineBreaks &&
            QStringView(units + i, length - i).startsWith(lineBreak)) {
            *out++ = ' ';
            i += lineBreak.size() - 1;
            continue;
        }
        *out++ = char(unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit);
    }
    if (ascii) {
        m_foldedText.resize(size_t(out - m_foldedText.data()));
    } else {
        // A unit at or above 0x80 drops the bytes written so far, and the whole text is folded the
        // slow way, with line breaks made spaces first.
        m_foldedText.resize(start);
        QString spaced = text;
        if (lineBreaks)
            spaced.replace(lineBreak, QStringLiteral(" "));
        const QByteArray bytes = fold(spaced).toUtf8();
        m_foldedText.append(bytes.constData(), size_t(bytes.size()));
    }
    return int(m_foldedText.size() - start);
}

void GameFinder::reserve(qsizetype games) {
    m_expectedGames = games;
    m_folded.reserve(size_t(games));
}

// Positions past a vector's end need nothing, because matchOf grows m_matches with unknown.
void GameFinder::forget(qsizetype position) {
    if (qsizetype(m_matches.size()) > position)
        m_matches[size_t(position)] = unknown;
    for (Answer &kept : m_answers)
        if (qsizetype(kept.matches.size()) > position)
            kept.matches[size_t(position)] = unknown;
}

GameFinder::FoldedTexts &GameFinder::foldedAt(const Game &game, qsizetype position) {
    if (qsizetype(m_folded.size()) <= position)
        m_folded.resize(size_t(position) + 1);
    FoldedTexts &entry = m_folded[size_t(position)];
    const QString &name = game.nameRef();
    const QString &description = game.descriptionRef();
    if (entry.start >= 0 && sameText(entry.name, name) && sameText(entry.description, description))
        return entry;

    // The old bytes stay as dead space counted for compaction. The new ones go at the block's end,
    // name then description, and search relies on that order.
    if (entry.start >= 0)
        m_unusedText += entry.nameLength + entry.descriptionLength;
    entry.name = name;
    entry.description = description;
    entry.start = qsizetype(m_foldedText.size());
    entry.nameLength = appendFolded(name, false);
    entry.descriptionLength = appendFolded(description, true);
    forget(position);
    // Compaction runs only past 1 MiB of dead bytes that are also over half the block, so a few
    // edits never copy it all.
    if (m_unusedText > (1 << 20) && m_unusedText * 2 > qsizetype(m_foldedText.size()))
        compactFolded();
    return m_folded[size_t(position)];
}

void GameFinder::compactFolded() {
    std::string text;
    text.reserve(m_foldedText.size() - size_t(m_unusedText));
    for (FoldedTexts &entry : m_folded) {
        if (entry.start < 0)
            continue;
        const qsizetype start = qsizetype(text.size());
        text.append(m_foldedText, size_t(entry.start),
                    size_t(entry.nameLength + entry.descriptionLength));
        entry.start = start;
    }
    m_foldedText = std::move(text);
    m_unusedText = 0;
}

// Each word must lie whole in the name or whole in the description, since they are searched apart;
// a word spanning their join does not count.
GameFinder::Match GameFinder::search(const FoldedTexts &texts) const {
    const char *name = m_foldedText.data() + texts.start;
    const char *description = name + texts.nameLength;
    bool inName = true;
    for (const QByteArray &word : m_wordBytes) {
        if (holds(name, texts.nameLength, word))
            continue;
        inName = false;
        if (!holds(description, texts.descriptionLength, word))
            return none;
    }
    return inName ? byName : byDescription;
}

GameFinder::Match GameFinder::matchOf(const Game &game, qsizetype position) {
    // With no words, every game matches by name and nothing is folded.
    if (m_words.isEmpty())
        return byName;
    const FoldedTexts &texts = foldedAt(game, position);
    if (qsizetype(m_matches.size()) <= position)
        m_matches.resize(size_t(position) + 1, unknown);
    signed char &known = m_matches[size_t(position)];
    if (known == unknown)
        known = search(texts);
    return Match(known);
}

// The bytes of dropped entries stay dead until the next compaction in foldedAt. Kept answers are
// cut too, so a reused one never reaches past the list.
void GameFinder::trim(qsizetype count) {
    if (qsizetype(m_folded.size()) > count) {
        for (size_t i = size_t(count); i < m_folded.size(); ++i)
            if (m_folded[i].start >= 0)
                m_unusedText += m_folded[i].nameLength + m_folded[i].descriptionLength;
        m_folded.resize(size_t(count));
    }
    if (qsizetype(m_matches.size()) > count)
        m_matches.resize(size_t(count));
    for (Answer &kept : m_answers)
        if (qsizetype(kept.matches.size()) > count)
            kept.matches.resize(size_t(count));
}
