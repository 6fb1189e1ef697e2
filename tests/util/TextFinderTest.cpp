/*
 * Exercises TextFinder, which searches one fixed text for words regardless of case and accents.
 * next searches forward and previous searches backward from an index, and both wrap round when
 * they run off an end. Each TextMatch gives a start, a length and whether the search wrapped; a
 * miss has start -1 and is not marked as wrapped. folded must keep every character in its place so
 * that match indices point into the unfolded text.
 */
#include "util/TextFinder.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFinder, findsWordsIgnoringCaseAndAccentsAndWrapsRound) {
    const QString text = QStringLiteral("La città è bella.\nCITTÀ di notte, Città di giorno");
    // In the text the three forms of the word start at 3, 18 and 34, "bella." at 11 and "giorno"
    // at 43. A forward search counts a match at from itself, so from 3 finds 3. A backward search
    // only takes matches starting before from, so from 34 finds 18 and from 3 wraps to 34.
    const struct {
        const char *words;
        bool forward;
        qsizetype from;
        qsizetype start;
        bool wrapped;
    } cases[] = {
        {"citta", true, 0, 3, false},
        {"CITTA", true, 4, 18, false},
        {"città", true, 19, 34, false},
        // Past the last one: round to the first.
        {"citta", true, 35, 3, true},
        {"BELLA.", true, 0, 11, false},
        {"e bella", true, 0, 9, false},
        {"citta", false, 34, 18, false},
        {"citta", false, 3, 34, true},
        {"citta", false, 0, 34, true},
        {"giorno", true, 1000, 43, true},
        {"nowhere", true, 0, -1, false},
        {"", true, 0, -1, false},
    };
    const TextFinder finder(text);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.words) + " from " + std::to_string(c.from));
        const QString words = QString::fromUtf8(c.words);
        const TextMatch match =
            c.forward ? finder.next(words, c.from) : finder.previous(words, c.from);
        EXPECT_EQ(match.start, c.start);
        EXPECT_EQ(match.wrapped, c.wrapped);
        if (match.found()) {
            EXPECT_EQ(match.length, words.size());
            // The match length equals the words' length, so comparing folded forms checks that the
            // match covers exactly the searched characters.
            EXPECT_EQ(TextFinder::folded(text.mid(match.start, match.length)),
                      TextFinder::folded(words));
        }
    }
}

TEST(TextFinder, foldingKeepsEveryPlace) {
    // Letters outside the basic plane stay two units: places still match.
    const QString text = QStringLiteral("\U0001F3AE Ünïcödé ß");
    // The character outside the basic plane takes indices 0 and 1 and the space takes 2, so the
    // folded word begins at 3. ß stays as it is.
    EXPECT_EQ(TextFinder::folded(text).size(), text.size());
    EXPECT_EQ(TextFinder::folded(text), QStringLiteral("\U0001F3AE unicode ß"));
    EXPECT_EQ(TextFinder(text).next(QStringLiteral("UNICODE"), 0).start, 3);
}

} // namespace
