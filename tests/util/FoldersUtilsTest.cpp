/*
 * Checks the folder path helpers against text in either separator style: normalizeFolderPath, the
 * split into parent and last component, and the checks and walks that touch the disk. The folder
 * paths they return end in a single forward slash, except that empty input gives empty output.
 */
#include "util/FoldersUtils.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

struct PathCase {
    const char *input;
    const char *expected;
};

class NormalizeFolderPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormalizeFolderPathTest, givesOneTrailingSeparator) {
    EXPECT_EQ(normalizeFolderPath(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

// Spaces around the text are trimmed, backslashes become slashes, runs of separators collapse to
// one and a space before the last separator goes; blank text gives empty, a lone separator gives
// '/', and a relative path stays relative.
INSTANTIATE_TEST_SUITE_P(cases, NormalizeFolderPathTest,
                         ::testing::Values(PathCase{"", ""}, PathCase{"   ", ""},
                                           PathCase{" /games//Doom// ", "/games/Doom/"},
                                           PathCase{"/games/Doom", "/games/Doom/"},
                                           PathCase{"/games///Doom / ", "/games/Doom/"},
                                           // Text stored by the Windows program.
                                           PathCase{" C:\\Games\\\\Doom\\\\ ", "C:/Games/Doom/"},
                                           PathCase{"\\games\\Doom", "/games/Doom/"},
                                           PathCase{"/", "/"}, PathCase{"//", "/"},
                                           PathCase{" \\ ", "/"},
                                           PathCase{"relative/dir", "relative/dir/"}));

struct ComponentCase {
    const char *input;
    const char *parent;
    const char *last;
};

class PathComponentsTest : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(PathComponentsTest, parentAndLastComponent) {
    const QString input = QString::fromUtf8(GetParam().input);
    EXPECT_EQ(getParentFolder(input), QString::fromUtf8(GetParam().parent)) << GetParam().input;
    EXPECT_EQ(getLastPathComponent(input), QString::fromUtf8(GetParam().last)) << GetParam().input;
}

// Trailing and doubled separators are ignored before the split; a bare name with no separator
// gives empty for both parts, and '/' gives '/' for both.
INSTANTIATE_TEST_SUITE_P(
    cases, PathComponentsTest,
    ::testing::Values(ComponentCase{"/games/Doom", "/games/", "Doom"},
                      ComponentCase{"/games/Doom/", "/games/", "Doom"},
                      ComponentCase{"/games//Doom//", "/games/", "Doom"},
                      ComponentCase{"/games/Doom/doom.exe", "/games/Doom/", "doom.exe"},
                      ComponentCase{"C:\\Games\\Doom\\", "C:/Games/", "Doom"},
                      ComponentCase{"/games", "/", "games"}, ComponentCase{"/", "/", "/"},
                      ComponentCase{"Doom", "", ""}, ComponentCase{"", "", ""}));

TEST(FoldersUtils, folderExistsOnlyForFolders) {
    TestFolder folder;
    const QString file = folder.write(QStringLiteral("a.txt"), "x");
    EXPECT_TRUE(folderExists(folder.path()));
    // The path is normalised first, so surrounding spaces and a trailing slash do not matter.
    EXPECT_TRUE(folderExists(QStringLiteral(" ") + folder.path() + QStringLiteral("/ ")));
    EXPECT_FALSE(folderExists(file));
    EXPECT_FALSE(folderExists(folder.file(QStringLiteral("missing"))));
    EXPECT_FALSE(folderExists(QString()));
    EXPECT_FALSE(folderExists(QStringLiteral("  ")));
}

TEST(FoldersUtils, createFolderTreeMakesEveryParent) {
    TestFolder folder;
    const QString deep = folder.file(QStringLiteral("a\\b//c/d"));
    // Mixed and doubled separators are accepted, and a second call on an existing tree still
    // succeeds.
    EXPECT_TRUE(createFolderTree(deep));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("a/b/c/d"))).isDir());
    EXPECT_TRUE(createFolderTree(deep)); // already there
    const QString file = folder.write(QStringLiteral("plain"), "x");
    // A plain file anywhere on the path makes the call fail.
    EXPECT_FALSE(createFolderTree(file + QStringLiteral("/below")));
    EXPECT_FALSE(createFolderTree(file));
    EXPECT_FALSE(createFolderTree(QString()));
}

TEST(FoldersUtils, findExistingAncestorWalksUp) {
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("a/b")));
    // The deepest folder that exists is returned, with a trailing slash.
    EXPECT_EQ(findExistingAncestor(folder.file(QStringLiteral("a/b/c/d/e.zip"))),
              folder.file(QStringLiteral("a/b/")));
    EXPECT_EQ(findExistingAncestor(folder.file(QStringLiteral("a"))),
              folder.file(QStringLiteral("a/")));
    // A relative path with nothing existing ends at the program's drive.
    EXPECT_EQ(findExistingAncestor(QStringLiteral("no-such-folder-xyz/deeper")),
              Settings::instance().getPelmaroExecutableDrive());
    // Empty text falls back to the same drive of the program.
    EXPECT_EQ(findExistingAncestor(QString()), Settings::instance().getPelmaroExecutableDrive());
}

TEST(FoldersUtils, driveRootIsTheMountPoint) {
    TestFolder folder;
    const QString root = getDriveRoot(folder.path());
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(root.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(folder.path().startsWith(root));
    // A folder that does not exist yet lies on the drive of its parent.
    EXPECT_EQ(getDriveRoot(folder.file(QStringLiteral("not/yet"))), root);
    // The root is its own drive root, while empty text has none.
    EXPECT_EQ(getDriveRoot(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_TRUE(getDriveRoot(QString()).isEmpty());
}

} // namespace
