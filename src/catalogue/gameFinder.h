#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class gameClass;

// Finding games by the words a person types: a game matches when every word
// is in its name, or else in its name and description together. Words and
// texts are compared folded (accents taken off, case folded), so "eve"
// finds "Éve" and "EVE". The folded texts are kept by list position and
// folded again only when a game's name or description changed, so that a
// key press costs one pass of plain searches over the games.
class gameFinder {
public:
    enum match : char { none = 0, byName = 1, byDescription = 2 };

    // The folded form of a text: accents and other combining marks taken
    // off, case folded.
    static QString fold(QStringView text);

    // The words to find, from what was typed; spaces separate them.
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    const QStringList &words() const { return m_words; }
    bool isActive() const { return !m_words.isEmpty(); }

    // How the game at a 0-based list position matches the words.
    match matchOf(const gameClass &game, qsizetype position);

    // Forgets the folded texts beyond this many games.
    void trim(qsizetype count);

private:
    struct folded {
        QString name;
        QString description;
        QString foldedName;
        QString foldedDescription;
    };
    const folded &foldedAt(const gameClass &game, qsizetype position);

    QString m_text;
    QStringList m_words;
    std::vector<folded> m_folded;
};
