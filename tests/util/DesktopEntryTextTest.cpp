/*
 * Checks the quoting of text for desktop entry files. execWord turns a word into an Exec-line word
 * that the parser execWords from the test support reads back unchanged, or refuses it. nameValue
 * and stringValue make values that stay on one line. fileName builds a name of a fixed pattern
 * from any identifier.
 */
#include "util/DesktopEntryText.h"

#include "support/DesktopEntryWords.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Shell characters, quotes, percent signs and backslashes must all survive the round trip; control
// characters, a line break among them, and the empty word are refused.
TEST(DesktopEntryText, everyWordReadsBackAsItselfOrIsRefused) {
    const struct {
        QString word;
        bool refused;
    } cases[] = {
        {QStringLiteral("Biscia"), false},
        {QStringLiteral("Monkey Island 2"), false},
        {QStringLiteral("x\" --help \"y"), false},
        {QStringLiteral("$(touch /tmp/pwned)"), false},
        {QStringLiteral("`id`"), false},
        {QStringLiteral("back\\slash\\"), false},
        {QStringLiteral("100% %f %u %%"), false},
        {QStringLiteral("semi;colon & pipe | <in >out"), false},
        {QStringLiteral("it's ~ * ? # ( )"), false},
        {QStringLiteral("-n"), false},
        {QStringLiteral("Citt\u00e0 \U0001F3AE"), false},
        {QStringLiteral("/opt/My Games/bin/pelmaro"), false},
        {QStringLiteral("line\nExec=/bin/evil"), true},
        {QStringLiteral("cr\rlf"), true},
        {QStringLiteral("tab\tx"), true},
        {QStringLiteral("nul") + QChar(0), true},
        {QStringLiteral("del\x7f"), true},
        {QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        const std::optional<QString> written = desktopEntryText::execWord(c.word);
        ASSERT_EQ(!written.has_value(), c.refused);
        if (c.refused)
            continue;
        EXPECT_FALSE(written->contains(QLatin1Char('\n')));
        // The word is written twice around an option, so a quote left open by one copy would
        // swallow the following words and fail the comparison.
        const QString line = *written + QStringLiteral(" --play ") + *written;
        const std::optional<QStringList> words = execWords(line);
        ASSERT_TRUE(words.has_value()) << line.toStdString();
        EXPECT_EQ(*words, QStringList({c.word, QStringLiteral("--play"), c.word}));
    }
}

TEST(DesktopEntryText, aNameStaysOneLineAndAFileNameStaysPlain) {
    // A line break becomes a space and the trailing CR LF is trimmed, so the value cannot start a
    // new key.
    EXPECT_EQ(desktopEntryText::nameValue(QStringLiteral("Doom\nExec=/bin/evil\r\n")),
              QStringLiteral("Doom Exec=/bin/evil"));
    EXPECT_EQ(desktopEntryText::nameValue(QStringLiteral(" a\\nb ")), QStringLiteral("a\\\\nb"));
    EXPECT_EQ(desktopEntryText::stringValue(QStringLiteral("/x/y\\z.png")),
              QStringLiteral("/x/y\\\\z.png"));
    // A string value with a line break is refused rather than altered.
    EXPECT_FALSE(desktopEntryText::stringValue(QStringLiteral("/x\n/y.png")));

    EXPECT_EQ(desktopEntryText::fileName(QStringLiteral("Biscia")),
              QStringLiteral("pelmaro-game-Biscia.desktop"));
    const QRegularExpression plain(QStringLiteral("^pelmaro-game-[A-Za-z0-9_-]{1,60}\\.desktop$"));
    QStringList names;
    for (const QString &id :
         {QStringLiteral("../../.bashrc"), QStringLiteral("a/b"), QStringLiteral("a_b"),
          QStringLiteral("a b"), QStringLiteral("x\ny"), QString(QStringLiteral("L")).repeated(300),
          QString(QStringLiteral("L")).repeated(301), QStringLiteral("Citt\u00e0"), QString()}) {
        const QString name = desktopEntryText::fileName(id);
        EXPECT_TRUE(plain.match(name).hasMatch()) << name.toStdString();
        names.append(name);
    }
    // Identifiers that differ keep files that differ.
    names.removeDuplicates();
    // Nine identifiers give nine names: 300 and 301 letters, a/b and a_b, and the empty one all
    // stay distinct within the 60-character pattern.
    EXPECT_EQ(names.size(), 9);
}

} // namespace
