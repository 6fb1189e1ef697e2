// Which of the program's languages a desktop speaks, from its locale.
#include "language/SystemLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemLanguage, theLocalesLanguageByItsOwnOrItsEnglishNameOtherwiseEnglish) {
    const QStringList shipped = {QStringLiteral("Italiano (Default)"), QStringLiteral("English")};
    const QStringList many = {QStringLiteral("Italiano (Default)"), QStringLiteral("deutsch"),
                              QStringLiteral("English"), QStringLiteral("Francais"),
                              QStringLiteral("Spanish (mine)")};
    const struct {
        const char *locale;
        QStringList names;
        int expected;
    } cases[] = {
        {"en_US", shipped, 1},
        {"en_GB", shipped, 1},
        {"it_IT", shipped, 0},
        {"it_CH", shipped, 0},
        {"de_DE", shipped, 1}, // not there: English
        {"C", shipped, 1},
        {"de_AT", many, 1}, // its own name, another case
        {"fr_FR", many, 3}, // without the accent
        {"es_ES", many, 4}, // its English name, a note in brackets
        {"ja_JP", many, 2}, // not there: English
        {"de_DE", {QStringLiteral("Italiano (Default)")}, 0}, // nothing else: the first
        {"en_US", {}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(systemLanguageIndex(c.names, QLocale(QString::fromLatin1(c.locale))), c.expected)
            << c.locale << " among " << c.names.join(QStringLiteral(", ")).toStdString();
}

} // namespace
