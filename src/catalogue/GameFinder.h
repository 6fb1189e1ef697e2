#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <string>
#include <vector>

class Game;

// Finding games by the words a person types: a game matches when every word
// is in its name, or else in its name and description together. Words and
// texts are compared folded (accents taken off, case folded), so "eve"
// finds "Éve" and "EVE".
//
// A key press has to stay within a frame with tens of thousands of games, so
// the finder keeps, by list position:
// - the folded texts, one after the other in one block of UTF-8 (searched
//   with memmem, read in order), folded again only when a game's name or
//   description changed;
// - how each game matched the words. Words that only grow from the last
//   ones ("cas" to "cast") can only lose games, so a game that did not match
//   is not searched again; words typed before (a letter taken back) are
//   answered from the few last answers kept.
// A game whose texts changed is searched again whatever was kept.
class GameFinder {
public:
    enum Match : char { none = 0, byName = 1, byDescription = 2 };

    // The folded form of a text: accents and other combining marks taken
    // off, case folded.
    static QString fold(QStringView text);

    // The words to find, from what was typed; spaces separate them.
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    const QStringList &words() const { return m_words; }
    [[nodiscard]] bool isActive() const { return !m_words.isEmpty(); }

    // How the game at a 0-based list position matches the words.
    Match matchOf(const Game &game, qsizetype position);

    // Makes room for this many games' texts, so that folding them does not
    // move what is kept again and again.
    void reserve(qsizetype games);
    // Folds the texts of the game at a list position ahead of a search.
    void prepare(const Game &game, qsizetype position) { foldedAt(game, position); }

    // Forgets what is kept beyond this many games.
    void trim(qsizetype count);

private:
    // What a game's match is known as: not yet known, or a match.
    static constexpr signed char unknown = -1;

    struct FoldedTexts {
        // The texts folded, kept to tell when the game's change: they share
        // the game's own until it is given new ones.
        QString name;
        QString description;
        // Where the folded name and then the folded description lie in
        // m_folded (-1: never folded).
        qsizetype start = -1;
        int nameLength = 0;
        int descriptionLength = 0;
    };
    struct Answer {
        QStringList words;
        std::vector<signed char> matches;
    };

    FoldedTexts &foldedAt(const Game &game, qsizetype position);
    // Appends a text folded to m_foldedText, stored line breaks made spaces
    // when asked; gives its length there.
    int appendFolded(const QString &text, bool lineBreaks);
    void forget(qsizetype position);
    Match search(const FoldedTexts &texts) const;
    void compactFolded();
    [[nodiscard]] static bool refines(const QStringList &words, const QStringList &earlier);

    QString m_text;
    QStringList m_words;
    std::vector<QByteArray> m_wordBytes;
    std::vector<FoldedTexts> m_folded;
    std::string m_foldedText;
    qsizetype m_unusedText = 0;
    qsizetype m_expectedGames = 0;
    // How each game matches m_words (unknown until searched).
    std::vector<signed char> m_matches;
    // The answers to the last words typed, the latest first.
    std::deque<Answer> m_answers;
};
