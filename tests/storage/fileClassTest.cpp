/*
 * Checks fileClass, which holds one path and reads or appends text and bytes there, optionally
 * passing them through the scrambler. Reads decode Windows-1252, split on CRLF and trim spaces,
 * and the header, single records and byte blocks can be taken without a full read. Writes pad
 * odd-length text with a space, append, and create missing folders. setPath works once, and calls
 * made before it fail and show a fixed message through the user interface double.
 */
#include "storage/fileClass.h"
#include "support/testText.h"

#include "platform/windows1252.h"
#include "storage/fileScrambler.h"
#include "support/scriptedUserInterface.h"
#include "support/testFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The tests compare shown messages with these exact texts, so the texts fileClass shows and these
// must change together.
const QString notAllocated = QStringLiteral("Directory NON allocata, richiamare la init");
const QString alreadyAllocated = QStringLiteral("File già allocato");

// Each test gets a fresh message recorder and temporary folder; what fileClass showed is read
// through ui.shown and ui.texts().
class fileClassTest : public ::testing::Test {
protected:
    scriptedUserInterface ui;
    testFolder folder;
};

// ---- reading -------------------------------------------------------------

struct splitCase {
    // name becomes the gtest case name, bytes is the file before scrambling, and lines is what
    // getContent must return after readAll.
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

// A parameterized suite cannot use fileClassTest, so it declares its own recorder and folder.
class readAllSplitTest : public ::testing::TestWithParam<splitCase> {
protected:
    scriptedUserInterface ui;
    testFolder folder;
};

TEST_P(readAllSplitTest, plainAndScrambledGiveTheSameLines) {
    const splitCase &c = GetParam();
    // The same bytes are stored plain in f0.txt and scrambled in f1.txt, and both must give the
    // same lines.
    for (const bool decrypt : {false, true}) {
        const QString path = folder.write(QStringLiteral("f%1.txt").arg(decrypt),
                                          decrypt ? scrambled(c.bytes) : c.bytes);
        // A new object each pass, since a second setPath on the same object would be ignored.
        fileClass file;
        file.setPath(path);
        EXPECT_TRUE(file.readAll(decrypt));
        EXPECT_EQ(file.getContent(), c.lines) << (decrypt ? "scrambled" : "plain");
    }
    // Even the empty file and the text without a line end read without any message.
    EXPECT_TRUE(ui.shown.isEmpty());
}

// Only CRLF ends a line, so "a\r\nb" keeps just "a" and "a\nb" stays one line; spaces are trimmed
// but tabs kept; 0xE8, 0x80 and 0xE9 decode as Windows-1252 to è, € and é.
INSTANTIATE_TEST_SUITE_P(
    lines, readAllSplitTest,
    ::testing::Values(
        splitCase{"emptyLineBetween", "a\r\n\r\nb\r\n", {qs("a"), QString(), qs("b")}},
        splitCase{"noFinalLineEnd", "a\r\nb", {qs("a")}},
        splitCase{"onlyTextWithoutLineEnd", "abc", {}}, splitCase{"emptyFile", "", {}},
        splitCase{"spacesTrimmed", "  x  \r\n", {qs("x")}},
        splitCase{"tabsAreNotSpaces", "\tx \r\n", {qs("\tx")}},
        splitCase{"loneLineEnd", "\r\n", {QString()}},
        splitCase{"bareLfIsNotALineEnd", "a\nb\r\n", {qs("a\nb")}},
        splitCase{"windows1252Text",
                  "caff\xe8 \x80 5\r\nperch\xe9\r\n",
                  {qs("caffè € 5"), qs("perché")}}),
    [](const ::testing::TestParamInfo<splitCase> &caseInfo) {
        // The case name from splitCase becomes the test name.
        return std::string(caseInfo.param.name);
    });

// After a failed readAll the content from the earlier read is still there, and no message was
// shown.
TEST_F(fileClassTest, readAllOfAMissingFileKeepsThePreviousList) {
    const QString path = folder.write(QStringLiteral("a.txt"), "one\r\ntwo\r\n");
    fileClass file;
    file.setPath(path);
    ASSERT_TRUE(file.readAll(false));
    QFile::remove(path);
    EXPECT_FALSE(file.readAll(false));
    EXPECT_EQ(file.getContent(), QStringList({qs("one"), qs("two")}));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The header is the trimmed first line, or the whole text when no CRLF comes, limited to 257
// bytes: the 300-byte line gives its first 257 characters.
TEST_F(fileClassTest, headerIsTheFirstLineWithinTheFirst257Bytes) {
    // Varied characters, so that a pair cut in two at byte 257 would show.
    const QByteArray longLine = QByteArray("0123456789").repeated(30);
    struct {
        QByteArray bytes;
        QString header;
    } cases[] = {
        {"  Pelmaro 1.1 language file \r\nsecond\r\n", qs("Pelmaro 1.1 language file")},
        {"only line without end", qs("only line without end")},
        {QByteArray(longLine).append("\r\n"), QString::fromLatin1(longLine.left(257))},
        {"caff\xe8\r\n", qs("caffè")},
    };
    // n is advanced before the trace is streamed, so a failure shows one past the number in the
    // file's name.
    int n = 0;
    for (const auto &c : cases) {
        for (const bool decrypt : {false, true}) {
            fileClass file;
            file.setPath(folder.write(QStringLiteral("h%1.txt").arg(n++),
                                      decrypt ? scrambled(c.bytes) : c.bytes));
            EXPECT_EQ(file.getHeader(decrypt), c.header) << n;
        }
    }
    fileClass missing;
    missing.setPath(folder.file(QStringLiteral("missing.txt")));
    // A missing file yields an empty header.
    EXPECT_EQ(missing.getHeader(true), QString());
}

// Records count from 1, and the final text without a CRLF is still record 3, although readAll
// would drop it; record 2 loses its surrounding spaces.
TEST_F(fileClassTest, recordAtPositionGivesOneTrimmedLineOrFails) {
    const QByteArray bytes = "first\r\n  second  \r\nthird";
    for (const bool decrypt : {false, true}) {
        fileClass file;
        file.setPath(folder.write(QStringLiteral("r%1.txt").arg(decrypt),
                                  decrypt ? scrambled(bytes) : bytes));
        bool ok = false;
        EXPECT_EQ(file.getRecordAtPosition(1, decrypt, &ok), qs("first"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(file.getRecordAtPosition(2, decrypt, &ok), qs("second"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(file.getRecordAtPosition(3, decrypt, &ok), qs("third"));
        EXPECT_TRUE(ok);
        // Both 4, past the last record, and 0, before the first, return an empty string and set ok
        // to false.
        EXPECT_EQ(file.getRecordAtPosition(4, decrypt, &ok), QString());
        EXPECT_FALSE(ok);
        EXPECT_EQ(file.getRecordAtPosition(0, decrypt, &ok), QString());
        EXPECT_FALSE(ok);
    }
    fileClass missing;
    missing.setPath(folder.file(QStringLiteral("missing.txt")));
    // ok starts true so the check shows the call itself set it to false for a missing file.
    bool ok = true;
    missing.getRecordAtPosition(1, false, &ok);
    EXPECT_FALSE(ok);
}

// getBytes fills exactly the length of the caller's array: 3 gives "abc", 10 gives the 7 stored
// bytes plus 3 zero bytes, and decrypt false returns bytes as stored.
TEST_F(fileClassTest, getBytesFillsTheCallersArrayAndZerosPastTheEnd) {
    const QByteArray content = "abcdefg";
    fileClass file;
    file.setPath(folder.write(QStringLiteral("b.bin"), scrambled(content)));

    // Pre-filled with 'x' so a byte left unwritten would show.
    QByteArray three(3, 'x');
    ASSERT_TRUE(file.getBytes(three, true));
    EXPECT_EQ(three, QByteArray("abc"));

    QByteArray ten(10, 'x');
    ASSERT_TRUE(file.getBytes(ten, true));
    EXPECT_EQ(ten, content + QByteArray(3, '\0'));

    QByteArray raw(2, 'x');
    ASSERT_TRUE(file.getBytes(raw, false));
    EXPECT_EQ(raw, scrambled(content).left(2));
}

// ---- writing -------------------------------------------------------------

struct evenCase {
    // text goes into dumpString; evened is what must be left in the caller's string and on disk.
    const char *name;
    const char *text;
    const char *evened;
};

class dumpStringEvenTest : public ::testing::TestWithParam<evenCase> {
protected:
    scriptedUserInterface ui;
    testFolder folder;
};

// dumpString edits the caller's string and writes it; an odd length of 3 or more gains a space
// before the trailing CRLF pairs, or at the end when there are none.
TEST_P(dumpStringEvenTest, oddTextsOfThreeOrMoreGetASpaceBeforeTheirLineEnds) {
    const evenCase &c = GetParam();
    fileClass file;
    file.setPath(folder.file(QStringLiteral("even.txt")));
    QString text = qs(c.text);
    ASSERT_TRUE(file.dumpString(text, false));
    EXPECT_EQ(text, qs(c.evened));
    EXPECT_EQ(testFolder::read(file.getPath()), QByteArray(c.evened));
}

// Worked lengths: "abc\r\n" has 5, so it becomes "abc \r\n" with 6; "ab\r\n\r\n" has 6 and is
// untouched; "ab\r\n\r" has 5 and ends in a lone CR, so the space is appended last; "a" has 1 and
// stays odd.
INSTANTIATE_TEST_SUITE_P(
    evening, dumpStringEvenTest,
    ::testing::Values(evenCase{"threeLetters", "abc", "abc "},
                      evenCase{"threeLettersAndLineEnd", "abc\r\n", "abc \r\n"},
                      evenCase{"twoLettersTwoLineEnds", "ab\r\n\r\n", "ab\r\n\r\n"},
                      evenCase{"fiveLettersTwoLineEnds", "abcde\r\n\r\n", "abcde \r\n\r\n"},
                      evenCase{"oneLetterAndLineEnd", "a\r\n", "a \r\n"},
                      evenCase{"evenText", "abcd", "abcd"}, evenCase{"oneLetterStaysOdd", "a", "a"},
                      evenCase{"onlyWholePairsCount", "ab\r\n\r", "ab\r\n\r "}),
    [](const ::testing::TestParamInfo<evenCase> &caseInfo) {
        // The case name from evenCase becomes the test name.
        return std::string(caseInfo.param.name);
    });

// Empty text reports success without creating the file.
TEST_F(fileClassTest, emptyTextWritesNothing) {
    fileClass file;
    file.setPath(folder.file(QStringLiteral("empty.txt")));
    QString text;
    EXPECT_TRUE(file.dumpString(text, true));
    EXPECT_FALSE(file.exists());
}

// Appending each line as its own scrambled piece must still read back as one sequence of lines;
// "x\r\n" is 3 characters and gets a space that the read trims.
TEST_F(fileClassTest, scrambledPiecesAppendedOneByOneReadBackAsWritten) {
    const QStringList lines = {qs("Pelmaro 1.1 language file"),
                               qs("Italiano"),
                               qs("abc"),
                               QString(),
                               qs("Sì, perché: 5 €"),
                               qs("x"),
                               qs("Ricordati la mia decisione")};
    fileClass writer;
    writer.setPath(folder.file(QStringLiteral("sub/dir/lang.lan")));
    for (const QString &line : lines) {
        QString piece = line + QStringLiteral("\r\n");
        ASSERT_TRUE(writer.dumpString(piece, true));
    }
    // Two pieces in one call, and raw bytes of even length.
    QString twoLines = QStringLiteral("four\r\nfive!\r\n");
    ASSERT_TRUE(writer.dumpString(twoLines, true));
    ASSERT_TRUE(writer.dumpBytes("six\r\n", true));

    fileClass reader;
    reader.setPath(writer.getPath());
    ASSERT_TRUE(reader.readAll(true));
    EXPECT_EQ(reader.getContent(), lines + QStringList({qs("four"), qs("five!"), qs("six")}));

    // On disk the text is Windows-1252, scrambled.
    const QByteArray plain = unscrambled(testFolder::read(writer.getPath()));
    EXPECT_TRUE(plain.contains(windows1252::fromUnicode(qs("Sì, perché: 5 €"))));
    EXPECT_FALSE(testFolder::read(writer.getPath()).contains("Ricordati"));
}

// dumpBytes appends after "head", and an empty array succeeds without writing anything.
TEST_F(fileClassTest, dumpBytesAppendsAtTheEnd) {
    const QString path = folder.write(QStringLiteral("a.bin"), "head");
    fileClass file;
    file.setPath(path);
    EXPECT_TRUE(file.dumpBytes("tail", false));
    EXPECT_TRUE(file.dumpBytes(QByteArray(), false));
    EXPECT_EQ(testFolder::read(path), QByteArray("headtail"));
}

// No file can be made under a regular file, so the byte and text appends both fail.
TEST_F(fileClassTest, dumpBytesFailsWhenTheFileCannotBeMade) {
    folder.write(QStringLiteral("plainfile"), "x");
    fileClass file;
    file.setPath(folder.file(QStringLiteral("plainfile/inner.txt")));
    EXPECT_FALSE(file.dumpBytes("data", false));
    QString text = QStringLiteral("data\r\n");
    EXPECT_FALSE(file.dumpString(text, true));
}

// ---- path, existence, create, delete --------------------------------------

TEST_F(fileClassTest, pathIsSetOnceAndTrimmed) {
    // The path is trimmed, and the second setPath keeps the first path and shows the
    // already-allocated message once.
    fileClass file;
    file.setPath(QStringLiteral("  /tmp/first.txt  "));
    EXPECT_EQ(file.getPath(), qs("/tmp/first.txt"));
    EXPECT_TRUE(ui.shown.isEmpty());
    file.setPath(QStringLiteral("/tmp/second.txt"));
    EXPECT_EQ(file.getPath(), qs("/tmp/first.txt"));
    EXPECT_EQ(ui.texts(), QStringList{alreadyAllocated});
}

// Six calls without a path each show the not-allocated message once; getHeader can only signal
// failure by returning an empty string.
TEST_F(fileClassTest, operationsBeforeSetPathShowTheFixedMessageAndFail) {
    fileClass file;
    EXPECT_FALSE(file.create());
    EXPECT_FALSE(file.readAll(false));
    EXPECT_FALSE(file.deleteFile());
    EXPECT_EQ(file.getHeader(false), QString());
    QString text = QStringLiteral("abcd");
    EXPECT_FALSE(file.dumpString(text, false));
    QByteArray bytes(4, 'x');
    EXPECT_FALSE(file.getBytes(bytes, false));
    EXPECT_EQ(ui.texts(), QStringList(6, notAllocated));
}

// exists and isReadOnly work without a path and show nothing; a path of blanks trims to empty and
// counts as unset.
TEST_F(fileClassTest, existsIsFalseForEmptyPathsFoldersAndMissingFiles) {
    fileClass unset;
    EXPECT_FALSE(unset.exists());
    EXPECT_FALSE(unset.isReadOnly());
    fileClass empty;
    empty.setPath(QStringLiteral("   "));
    EXPECT_FALSE(empty.exists());
    EXPECT_FALSE(empty.isReadOnly());
    EXPECT_TRUE(ui.shown.isEmpty());

    fileClass folderPath;
    folderPath.setPath(folder.path());
    // A folder is not a file, so exists is false.
    EXPECT_FALSE(folderPath.exists());

    fileClass missing;
    missing.setPath(folder.file(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing.exists());

    fileClass present;
    // A dot-named file is found like any other.
    present.setPath(folder.write(QStringLiteral(".hidden"), "x"));
    EXPECT_TRUE(present.exists());
}

// isReadOnly follows the owner's write right at call time, so a permission change after setPath is
// seen.
TEST_F(fileClassTest, readOnlyFollowsTheOwnersWriteRight) {
    const QString path = folder.write(QStringLiteral("ro.txt"), "x");
    fileClass file;
    file.setPath(path);
    EXPECT_FALSE(file.isReadOnly());
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_TRUE(file.isReadOnly());
}

// create builds all missing parent folders and an empty file; on an existing file it succeeds and
// keeps the contents.
TEST_F(fileClassTest, createMakesFoldersAndAnEmptyFileAndKeepsAnExistingOne) {
    fileClass file;
    file.setPath(folder.file(QStringLiteral("one/two/three/new.cfg")));
    ASSERT_TRUE(file.create());
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(QFileInfo(file.getPath()).size(), 0);

    const QString existing = folder.write(QStringLiteral("old.cfg"), "keep me");
    fileClass old;
    old.setPath(existing);
    EXPECT_TRUE(old.create());
    EXPECT_EQ(testFolder::read(existing), QByteArray("keep me"));
}

// With a regular file in the way or a folder at the path, no file can ever appear, and create must
// return false.
TEST_F(fileClassTest, createFailsInsteadOfWaitingWhenNoFileCanAppear) {
    folder.write(QStringLiteral("plainfile"), "x");
    fileClass underFile;
    underFile.setPath(folder.file(QStringLiteral("plainfile/sub/new.txt")));
    EXPECT_FALSE(underFile.create());

    fileClass onFolder;
    onFolder.setPath(folder.path());
    EXPECT_FALSE(onFolder.create());

    // A pipe is there but is not a file: exists() never turns true for it.
    const QString pipe = folder.file(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    fileClass onPipe;
    onPipe.setPath(pipe);
    EXPECT_FALSE(onPipe.create());
}

// A second delete of a file already gone still succeeds.
TEST_F(fileClassTest, deleteRemovesTheFileAndIgnoresAMissingOne) {
    const QString path = folder.write(QStringLiteral("gone.txt"), "x");
    fileClass file;
    file.setPath(path);
    EXPECT_TRUE(file.deleteFile());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(file.deleteFile());

    fileClass folderPath;
    folderPath.setPath(folder.path());
    // On a folder deleteFile reports true while the folder stays.
    EXPECT_TRUE(folderPath.deleteFile());
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

// Both slash and backslash separate components, and a trailing slash leaves an empty base name.
TEST_F(fileClassTest, baseNameIsTheLastComponent) {
    const struct {
        const char *path;
        const char *base;
    } cases[] = {{"/a/b/Inglese.lan", "Inglese.lan"},
                 {"relative.txt", "relative.txt"},
                 {"C:\\Pelmaro\\Config\\Languages\\Deutsch.lan", "Deutsch.lan"},
                 {"/a/b/", ""}};
    for (const auto &c : cases) {
        fileClass file;
        file.setPath(qs(c.path));
        EXPECT_EQ(file.getBaseName(), qs(c.base)) << c.path;
    }
}

} // namespace
