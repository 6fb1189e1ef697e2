/*
 * Checks freeFileName and freeFolderName, which return the given path when nothing by that name
 * exists and otherwise the first free '_n' variant, where a name counts as taken by any file or
 * folder. With the continue flag set, a trailing '_n' of the name itself is counted on instead of
 * a new suffix being added.
 */
#include "support/TestFolder.h"
#include "util/Utils.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(FreeFileName, countsUpPastTakenNames) {
    TestFolder folder;
    const QString base = folder.file(QStringLiteral("Doom"));
    EXPECT_EQ(freeFileName(base, QStringLiteral("jpg")), base + QStringLiteral(".jpg"));
    folder.write(QStringLiteral("Doom.jpg"), "x");
    // Doom.jpg is taken, so counting starts at _1; once Doom_1.jpg is taken, _2 comes next.
    EXPECT_EQ(freeFileName(base, QStringLiteral("jpg")), base + QStringLiteral("_1.jpg"));
    folder.write(QStringLiteral("Doom_1.jpg"), "x");
    EXPECT_EQ(freeFileName(base, QStringLiteral("jpg")), base + QStringLiteral("_2.jpg"));
    // Another extension is another name.
    EXPECT_EQ(freeFileName(base, QStringLiteral("pmr")), base + QStringLiteral(".pmr"));
    // A folder takes the name as well.
    QDir().mkpath(folder.file(QStringLiteral("Doom_2.jpg")));
    EXPECT_EQ(freeFileName(base, QStringLiteral("jpg")), base + QStringLiteral("_3.jpg"));
}

TEST(FreeFileName, continuingIncrementsTheGivenSuffix) {
    TestFolder folder;
    folder.write(QStringLiteral("Doom_4.jpg"), "x");
    // Continuing turns Doom_4 into Doom_5; without the flag, _1 is added after the existing _4.
    EXPECT_EQ(freeFileName(folder.file(QStringLiteral("Doom_4")), QStringLiteral("jpg"), true),
              folder.file(QStringLiteral("Doom_5.jpg")));
    EXPECT_EQ(freeFileName(folder.file(QStringLiteral("Doom_4")), QStringLiteral("jpg"), false),
              folder.file(QStringLiteral("Doom_4_1.jpg")));
}

TEST(FreeNames, anUnderscoreInAFolderAboveIsNoSuffix) {
    TestFolder folder;
    const QString games = folder.file(QStringLiteral("my_games"));
    QDir().mkpath(games + QStringLiteral("/Doom"));
    folder.write(QStringLiteral("my_games/Doom.jpg"), "x");
    // The underscore in my_games lies in a folder above, so the name Doom has no suffix and
    // counting starts at _1.
    EXPECT_EQ(freeFileName(games + QStringLiteral("/Doom"), QStringLiteral("jpg"), true),
              games + QStringLiteral("/Doom_1.jpg"));
    // Folder names come back with a trailing slash.
    EXPECT_EQ(freeFolderName(games + QStringLiteral("/Doom"), true),
              games + QStringLiteral("/Doom_1/"));
    // A suffix of the name itself still counts on.
    folder.write(QStringLiteral("my_games/Doom_7.jpg"), "x");
    EXPECT_EQ(freeFileName(games + QStringLiteral("/Doom_7"), QStringLiteral("jpg"), true),
              games + QStringLiteral("/Doom_8.jpg"));
}

TEST(FreeFileName, replacesForbiddenCharactersInTheLastComponentOnly) {
    TestFolder folder;
    const QString odd = folder.file(QStringLiteral("a?b<c>"));
    QDir().mkpath(odd);
    // Each forbidden character in the last component becomes an underscore, while the same
    // characters in the existing folder a?b<c> stay.
    EXPECT_EQ(
        freeFileName(odd + QStringLiteral("/Day*of \"the\" <Tentacle>|?"), QStringLiteral("jpg")),
        odd + QStringLiteral("/Day_of _the_ _Tentacle___.jpg"));
    // A backslash from stored text is a separator.
    EXPECT_EQ(freeFileName(folder.path() + QStringLiteral("sub\\x*"), QStringLiteral("pmr")),
              folder.path() + QStringLiteral("sub/x_.pmr"));
}

TEST(FreeFolderName, countsUpPastTakenFolders) {
    TestFolder folder;
    const QString games = folder.file(QStringLiteral("Doom"));
    EXPECT_EQ(freeFolderName(games + QStringLiteral("//")), games + QStringLiteral("/"));
    QDir().mkpath(games);
    EXPECT_EQ(freeFolderName(games), games + QStringLiteral("_1/"));
    QDir().mkpath(games + QStringLiteral("_1"));
    // A file blocks the name of a folder too.
    folder.write(QStringLiteral("Doom_2"), "x");
    // Doom and Doom_1 are folders and Doom_2 is a file, so _3 is the first free name.
    EXPECT_EQ(freeFolderName(games + QStringLiteral("/")), games + QStringLiteral("_3/"));
    // Continuing from Doom_1 tries _2, which the file takes, then gives _3.
    EXPECT_EQ(freeFolderName(games + QStringLiteral("_1"), true), games + QStringLiteral("_3/"));
    // Blank text gives an empty result.
    EXPECT_TRUE(freeFolderName(QStringLiteral("  ")).isEmpty());
}

} // namespace
