/*
 * Checks the windows1252 conversions between bytes and QString, the screenInfo values under the
 * offscreen platform, and ScriptedUserInterface, which answers questions from a queue. encodeText
 * chooses a byte form for each text and isUtf8Text tells which form a buffer holds. decodeText and
 * decodePart must then read either form back to the original text, and appendEncoded must agree
 * with the form chosen.
 */
#include "platform/Windows1252.h"
#include "platform/ScreenInfo.h"
#include "support/ScriptedUserInterface.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(Windows1252, everyByteRoundTrips) {
    QByteArray all;
    // All 256 byte values, including those Windows-1252 leaves undefined, must come back
    // unchanged, so each byte maps to a character of its own.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = windows1252::toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(windows1252::fromUnicode(text), all);
}

TEST(Windows1252, mapsTheHighRangeAndLatin1) {
    // 0x80 and 0x92 come from the range where Windows-1252 differs from Latin-1, while 0xE0 maps
    // to the same code point as in Latin-1.
    EXPECT_EQ(windows1252::toUnicode(QByteArray("\x80\xe0\x92")),
              QString(QChar(0x20AC)) + QChar(0xE0) + QChar(0x2019));
    EXPECT_EQ(windows1252::fromUnicode(QString(QChar(0x20AC)) + QStringLiteral("\u00e8")),
              QByteArray("\x80\xe8"));
    // A character with no Windows-1252 byte is written as '?'.
    EXPECT_EQ(windows1252::fromUnicode(QString(QChar(0x4E2D))), QByteArray("?"));
}

// A line decoded on its own gives the text decodeText gives the whole file.
TEST(Windows1252, linesDecodeAsTheWholeText) {
    const QString euro = QString(QChar(0x20AC)) + QStringLiteral(" caff\u00e8 ");
    const QString greek = QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1");
    // The texts cover empty, plain ASCII, text that fits Windows-1252, two C1 control characters,
    // Greek that does not fit, and a character outside the basic plane.
    const QStringList texts = {QString(),
                               QStringLiteral("plain"),
                               euro,
                               QString(QString(QChar(0x81)) + QChar(0x9D)),
                               QString(euro + greek),
                               QStringLiteral("a\U0001F3AE")};
    for (const QString &text : texts) {
        const QByteArray bytes = windows1252::encodeText(text);
        const bool utf8 = windows1252::isUtf8Text(bytes);
        // decodePart is given the whole buffer and the flag from isUtf8Text, and must agree with
        // decodeText.
        EXPECT_EQ(windows1252::decodePart(bytes.constData(), bytes.size(), utf8), text);
        EXPECT_EQ(windows1252::decodeText(bytes), text);
        QByteArray appended("x");
        // appendEncoded returns true and appends the Windows-1252 bytes exactly when the text is
        // not stored as UTF-8. Otherwise the buffer stays at "x".
        EXPECT_EQ(windows1252::appendEncoded(appended, text), !utf8);
        EXPECT_EQ(appended, utf8 ? QByteArray("x") : QByteArray("x") + bytes);
    }
    // Bytes that are not valid UTF-8, or hold no byte above 127, are read as
    // Windows-1252 whole.
    EXPECT_FALSE(windows1252::isUtf8Text(QByteArray("plain")));
    EXPECT_FALSE(windows1252::isUtf8Text(QByteArray("caff\xe8")));
    EXPECT_TRUE(windows1252::isUtf8Text(QByteArray("caff\xc3\xa8")));
    // A lone 0xC3 with nothing after it is not valid UTF-8, so the buffer is read as Windows-1252.
    EXPECT_FALSE(windows1252::isUtf8Text(QByteArray("caff\xc3")));
}

TEST(ScreenInfo, offscreenScreenIs1280x1024At96Dpi) {
    EXPECT_EQ(screenInfo::widthPixels(), 1280);
    EXPECT_EQ(screenInfo::heightPixels(), 1024);
    // A twip is 1/1440 inch, so 96 dpi gives 1440 / 96 = 15 twips per pixel, and the width is 1280
    // × 15 = 19200 twips.
    EXPECT_DOUBLE_EQ(screenInfo::twipsPerPixelX(), 15.0);
    EXPECT_EQ(screenInfo::widthTwips(), 19200);
}

TEST(ScriptedUserInterface, answersFromItsQueueAndRestoresThePrevious) {
    {
        // While alive, the helper is the current interface. When destroyed, it puts back the one
        // before it.
        ScriptedUserInterface user;
        user.answers.enqueue(UserReply(UserAnswer::Yes, true));
        EXPECT_EQ(currentUserInterface().askUser(QStringLiteral("q?"), QStringLiteral("t"), true,
                                                 {QStringLiteral("Si")}),
                  UserReply(UserAnswer::Yes, true));
        // With the queue empty, a question is answered Closed, and sawText finds the question that
        // was asked.
        EXPECT_EQ(currentUserInterface().askUser(QStringLiteral("again"), QStringLiteral("t"),
                                                 false, {QStringLiteral("Si")}),
                  UserReply(UserAnswer::Closed));
        EXPECT_TRUE(user.sawText(QStringLiteral("again")));
    }
    // Outside the scope, the interface from before answers, and choosing a folder gives empty
    // text.
    EXPECT_EQ(currentUserInterface().chooseFolder(QStringLiteral("t"), QStringLiteral("/")),
              QString());
}
