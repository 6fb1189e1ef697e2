/*
 * Checks the text helpers for booleans and the default word. booleanToText gives capitalised
 * words. textToBoolean accepts "true" in any case with surrounding spaces, but rejects partial
 * words, digits and extra text.
 */
#include "util/StringsUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(StringsUtils, booleanTexts) {
    EXPECT_EQ(booleanToText(true), QStringLiteral("True"));
    EXPECT_EQ(booleanToText(false), QStringLiteral("False"));
    for (const char *text : {"True", "TRUE", "true", "  tRuE  "})
        EXPECT_TRUE(textToBoolean(QString::fromUtf8(text))) << text;
    for (const char *text : {"False", "", "1", "yes", "Tru", "True x", "-1"})
        EXPECT_FALSE(textToBoolean(QString::fromUtf8(text))) << text;
}

TEST(StringsUtils, defaultText) {
    EXPECT_TRUE(isDefaultText(QStringLiteral("default")));
    EXPECT_TRUE(isDefaultText(QStringLiteral("DEFAULT")));
    // Unlike textToBoolean, isDefaultText does not ignore padding, so a leading space stops the
    // text from matching.
    EXPECT_FALSE(isDefaultText(QStringLiteral(" default")));
    EXPECT_FALSE(isDefaultText(QStringLiteral("True")));
    EXPECT_FALSE(isDefaultText(QString()));
}

} // namespace
