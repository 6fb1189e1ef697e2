/*
 * Checks the Windows-1252 conversion both ways, the screen size reported under the offscreen
 * platform, and a scripted user interface that answers questions from a queue while it is in
 * scope.
 */
#include "platform/windows1252.h"
#include "platform/screenInfo.h"
#include "support/scriptedUserInterface.h"

#include <gtest/gtest.h>

TEST(windows1252, everyByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Each of the 256 bytes must decode to exactly one character, so the size check catches any
    // byte that is dropped or expanded.
    const QString text = windows1252::toUnicode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(windows1252::fromUnicode(text), all);
}

TEST(windows1252, mapsTheHighRangeAndLatin1) {
    EXPECT_EQ(windows1252::toUnicode(QByteArray("\x80\xe0\x92")),
              QString(QChar(0x20AC)) + QChar(0xE0) + QChar(0x2019));
    EXPECT_EQ(windows1252::fromUnicode(QString(QChar(0x20AC)) + QStringLiteral("\u00e8")),
              QByteArray("\x80\xe8"));
    // A character outside the code page becomes a single question mark instead of failing.
    EXPECT_EQ(windows1252::fromUnicode(QString(QChar(0x4E2D))), QByteArray("?"));
}

TEST(screenInfo, offscreenScreenIs1280x1024At96Dpi) {
    EXPECT_EQ(screenInfo::widthPixels(), 1280);
    EXPECT_EQ(screenInfo::heightPixels(), 1024);
    // At 96 dpi and 1440 twips per inch, one pixel is 15 twips, so 1280 pixels give 19200 twips.
    EXPECT_DOUBLE_EQ(screenInfo::twipsPerPixelX(), 15.0);
    EXPECT_EQ(screenInfo::widthTwips(), 19200);
}

TEST(scriptedUserInterface, answersFromItsQueueAndRestoresThePrevious) {
    {
        scriptedUserInterface user;
        user.answers.enqueue(101);
        EXPECT_EQ(currentUserInterface().askUser(QStringLiteral("q?"), QStringLiteral("t"), true,
                                                 {QStringLiteral("Si")}),
                  101);
        // Only one answer was queued, so this second question gets 5 back, and its text is still
        // recorded.
        EXPECT_EQ(currentUserInterface().askUser(QStringLiteral("again"), QStringLiteral("t"),
                                                 false, {QStringLiteral("Si")}),
                  5);
        EXPECT_TRUE(user.sawText(QStringLiteral("again")));
    }
    // Once the scripted interface is destroyed, the previous one answers again, and here it gives
    // an empty folder.
    EXPECT_EQ(currentUserInterface().chooseFolder(QStringLiteral("t"), QStringLiteral("/")),
              QString());
}
