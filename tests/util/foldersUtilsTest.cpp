/*
 * Tests the folder path helpers. normalizeFolderPath and the component getters treat backslashes
 * as separators and collapse repeated ones, so paths written with either separator come out alike.
 * folderExists, createFolderTree, findExistingAncestor and getDriveRoot are checked against a real
 * testFolder on disk. findExistingAncestor falls back to the executable drive reported by
 * globalConfig when nothing on the path exists.
 */
#include "util/foldersUtils.h"
#include "settings/globalConfig.h"
#include "support/testFolder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

struct pathCase {
    const char *input;
    const char *expected;
};

class normalizeFolderPathTest : public ::testing::TestWithParam<pathCase> {};

TEST_P(normalizeFolderPathTest, givesOneTrailingSeparator) {
    EXPECT_EQ(normalizeFolderPath(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

// Spaces are trimmed, backslashes become slashes, runs of separators collapse and the result ends
// in exactly one slash. Spaces before the final separator go too, so "/games///Doom / " gives
// "/games/Doom/". Text that is empty after trimming stays empty, and a root alone gives "/".
INSTANTIATE_TEST_SUITE_P(cases, normalizeFolderPathTest,
                         ::testing::Values(pathCase{"", ""}, pathCase{"   ", ""},
                                           pathCase{" /games//Doom// ", "/games/Doom/"},
                                           pathCase{"/games/Doom", "/games/Doom/"},
                                           pathCase{"/games///Doom / ", "/games/Doom/"},
                                           // Text stored by the Windows program.
                                           pathCase{" C:\\Games\\\\Doom\\\\ ", "C:/Games/Doom/"},
                                           pathCase{"\\games\\Doom", "/games/Doom/"},
                                           pathCase{"/", "/"}, pathCase{"//", "/"},
                                           pathCase{" \\ ", "/"},
                                           pathCase{"relative/dir", "relative/dir/"}));

struct componentCase {
    const char *input;
    const char *parent;
    const char *last;
};

class pathComponentsTest : public ::testing::TestWithParam<componentCase> {};

TEST_P(pathComponentsTest, parentAndLastComponent) {
    const QString input = QString::fromUtf8(GetParam().input);
    EXPECT_EQ(getParentFolder(input), QString::fromUtf8(GetParam().parent)) << GetParam().input;
    EXPECT_EQ(getLastPathComponent(input), QString::fromUtf8(GetParam().last)) << GetParam().input;
}

// The parent keeps its trailing slash and the last component loses any. A bare name with no
// separator gets neither, while the root "/" is its own parent and its own last component.
INSTANTIATE_TEST_SUITE_P(
    cases, pathComponentsTest,
    ::testing::Values(componentCase{"/games/Doom", "/games/", "Doom"},
                      componentCase{"/games/Doom/", "/games/", "Doom"},
                      componentCase{"/games//Doom//", "/games/", "Doom"},
                      componentCase{"/games/Doom/doom.exe", "/games/Doom/", "doom.exe"},
                      componentCase{"C:\\Games\\Doom\\", "C:/Games/", "Doom"},
                      componentCase{"/games", "/", "games"}, componentCase{"/", "/", "/"},
                      componentCase{"Doom", "", ""}, componentCase{"", "", ""}));

TEST(foldersUtils, folderExistsOnlyForFolders) {
    testFolder folder;
    const QString file = folder.write(QStringLiteral("a.txt"), "x");
    EXPECT_TRUE(folderExists(folder.path()));
    // Surrounding spaces and a trailing slash do not stop an existing folder from being found.
    EXPECT_TRUE(folderExists(QStringLiteral(" ") + folder.path() + QStringLiteral("/ ")));
    EXPECT_FALSE(folderExists(file));
    EXPECT_FALSE(folderExists(folder.file(QStringLiteral("missing"))));
    EXPECT_FALSE(folderExists(QString()));
    EXPECT_FALSE(folderExists(QStringLiteral("  ")));
}

TEST(foldersUtils, createFolderTreeMakesEveryParent) {
    testFolder folder;
    // Mixed and doubled separators are accepted, and every missing level is made, so a/b/c/d
    // appears with all its parents.
    const QString deep = folder.file(QStringLiteral("a\\b//c/d"));
    EXPECT_TRUE(createFolderTree(deep));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("a/b/c/d"))).isDir());
    EXPECT_TRUE(createFolderTree(deep)); // already there
    const QString file = folder.write(QStringLiteral("plain"), "x");
    // A regular file on the way, or at the target itself, makes creation fail, and so does an
    // empty path.
    EXPECT_FALSE(createFolderTree(file + QStringLiteral("/below")));
    EXPECT_FALSE(createFolderTree(file));
    EXPECT_FALSE(createFolderTree(QString()));
}

TEST(foldersUtils, findExistingAncestorWalksUp) {
    testFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("a/b")));
    // The nearest existing folder is returned with a trailing slash. Here a/b exists, so the
    // missing c, d and e.zip are skipped.
    EXPECT_EQ(findExistingAncestor(folder.file(QStringLiteral("a/b/c/d/e.zip"))),
              folder.file(QStringLiteral("a/b/")));
    EXPECT_EQ(findExistingAncestor(folder.file(QStringLiteral("a"))),
              folder.file(QStringLiteral("a/")));
    // A relative path with nothing existing ends at the program's drive.
    EXPECT_EQ(findExistingAncestor(QStringLiteral("no-such-folder-xyz/deeper")),
              globalConfig::instance().getPelmaroExecutableDrive());
    EXPECT_EQ(findExistingAncestor(QString()),
              globalConfig::instance().getPelmaroExecutableDrive());
}

TEST(foldersUtils, driveRootIsTheMountPoint) {
    testFolder folder;
    // The root must end in a slash and be a prefix of the folder's own path.
    const QString root = getDriveRoot(folder.path());
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(root.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(folder.path().startsWith(root));
    // A folder that does not exist yet lies on the drive of its parent.
    EXPECT_EQ(getDriveRoot(folder.file(QStringLiteral("not/yet"))), root);
    // The root is its own drive root; an empty path has none.
    EXPECT_EQ(getDriveRoot(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_TRUE(getDriveRoot(QString()).isEmpty());
}

} // namespace
