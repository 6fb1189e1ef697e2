/*
 * Checks TextFile, which holds one path and reads or appends text and bytes there, optionally
 * passing them through the scrambler. Reading splits the decoded Windows-1252 text into trimmed
 * lines ended by CRLF, and the header, single records and raw byte blocks can be read without
 * loading everything. Writing pads odd-length text with a space, appends and creates missing
 * folders. The path is set once with setPath, and calls made before it show a fixed message
 * through the user interface double and fail.
 */
#include "storage/TextFile.h"
#include "support/TestText.h"

#include "platform/Windows1252.h"
#include "storage/FileScrambler.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The tests compare the shown messages to these exact texts, so any change in the texts TextFile
// shows must be made here too.
const QString notAllocated = QStringLiteral("Directory NON allocata, richiamare la init");
const QString alreadyAllocated = QStringLiteral("File già allocato");

// Each test gets a fresh message recorder and temporary folder; the tests read what TextFile
// showed through ui.shown and ui.texts().
class TextFileTest : public ::testing::Test {
protected:
    ScriptedUserInterface ui;
    TestFolder folder;
};

// ---- reading -------------------------------------------------------------

struct SplitCase {
    // name becomes the gtest case name, bytes are the file as stored before any scrambling, and
    // lines is the getContent result expected after readAll.
    const char *name;
    QByteArray bytes;
    QStringList lines;
};

// A parameterized suite cannot use the TextFileTest fixture, so it repeats the recorder and folder
// members.
class ReadAllSplitTest : public ::testing::TestWithParam<SplitCase> {
protected:
    ScriptedUserInterface ui;
    TestFolder folder;
};

TEST_P(ReadAllSplitTest, plainAndScrambledGiveTheSameLines) {
    const SplitCase &c = GetParam();
    // Each case is stored twice, as given and scrambled, under f0.txt and f1.txt, and both must
    // read back as the same lines.
    for (const bool decrypt : {false, true}) {
        const QString path = folder.write(QStringLiteral("f%1.txt").arg(decrypt),
                                          decrypt ? scrambled(c.bytes) : c.bytes);
        // A new object for each pass, because setPath only takes effect once per object.
        TextFile file;
        file.setPath(path);
        EXPECT_TRUE(file.readAll(decrypt));
        EXPECT_EQ(file.getContent(), c.lines) << (decrypt ? "scrambled" : "plain");
    }
    // No case shows a message: an empty file or text without a line end is a normal read, not an
    // error.
    EXPECT_TRUE(ui.shown.isEmpty());
}

// Only CRLF ends a line, so "a\r\nb" gives just "a" and a bare LF stays inside a line; spaces are
// trimmed but a tab is kept; bytes 0xE8, 0x80 and 0xE9 decode as Windows-1252 to è, € and é.
INSTANTIATE_TEST_SUITE_P(
    lines, ReadAllSplitTest,
    ::testing::Values(
        SplitCase{"emptyLineBetween", "a\r\n\r\nb\r\n", {qs("a"), QString(), qs("b")}},
        SplitCase{"noFinalLineEnd", "a\r\nb", {qs("a")}},
        SplitCase{"onlyTextWithoutLineEnd", "abc", {}}, SplitCase{"emptyFile", "", {}},
        SplitCase{"spacesTrimmed", "  x  \r\n", {qs("x")}},
        SplitCase{"tabsAreNotSpaces", "\tx \r\n", {qs("\tx")}},
        SplitCase{"loneLineEnd", "\r\n", {QString()}},
        SplitCase{"bareLfIsNotALineEnd", "a\nb\r\n", {qs("a\nb")}},
        SplitCase{"windows1252Text",
                  "caff\xe8 \x80 5\r\nperch\xe9\r\n",
                  {qs("caffè € 5"), qs("perché")}}),
    [](const ::testing::TestParamInfo<SplitCase> &caseInfo) {
        // The case name from SplitCase becomes the test name.
        return std::string(caseInfo.param.name);
    });

// A failed readAll leaves the list from the previous successful read in place and shows nothing.
TEST_F(TextFileTest, readAllOfAMissingFileKeepsThePreviousList) {
    const QString path = folder.write(QStringLiteral("a.txt"), "one\r\ntwo\r\n");
    TextFile file;
    file.setPath(path);
    ASSERT_TRUE(file.readAll(false));
    QFile::remove(path);
    EXPECT_FALSE(file.readAll(false));
    EXPECT_EQ(file.getContent(), QStringList({qs("one"), qs("two")}));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// The header is the first line, trimmed, or the whole text when no CRLF follows it, cut at 257
// bytes: the 300-byte line yields its first 257 characters.
TEST_F(TextFileTest, headerIsTheFirstLineWithinTheFirst257Bytes) {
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
    // n advances before the trace is streamed, so a failure reports one past the number in the
    // file's name.
    int n = 0;
    for (const auto &c : cases) {
        for (const bool decrypt : {false, true}) {
            TextFile file;
            file.setPath(folder.write(QStringLiteral("h%1.txt").arg(n++),
                                      decrypt ? scrambled(c.bytes) : c.bytes));
            EXPECT_EQ(file.getHeader(decrypt), c.header) << n;
        }
    }
    TextFile missing;
    missing.setPath(folder.file(QStringLiteral("missing.txt")));
    // A missing file gives an empty header.
    EXPECT_EQ(missing.getHeader(true), QString());
}

// Records count from 1, and unlike readAll the last text without a CRLF still counts as record 3;
// the surrounding spaces of record 2 are trimmed.
TEST_F(TextFileTest, recordAtPositionGivesOneTrimmedLineOrFails) {
    const QByteArray bytes = "first\r\n  second  \r\nthird";
    for (const bool decrypt : {false, true}) {
        TextFile file;
        file.setPath(folder.write(QStringLiteral("r%1.txt").arg(decrypt),
                                  decrypt ? scrambled(bytes) : bytes));
        bool ok = false;
        EXPECT_EQ(file.getRecordAtPosition(1, decrypt, &ok), qs("first"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(file.getRecordAtPosition(2, decrypt, &ok), qs("second"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(file.getRecordAtPosition(3, decrypt, &ok), qs("third"));
        EXPECT_TRUE(ok);
        // 4 is past the three records and 0 is before the first, so both give an empty string and
        // set ok to false.
        EXPECT_EQ(file.getRecordAtPosition(4, decrypt, &ok), QString());
        EXPECT_FALSE(ok);
        EXPECT_EQ(file.getRecordAtPosition(0, decrypt, &ok), QString());
        EXPECT_FALSE(ok);
    }
    TextFile missing;
    missing.setPath(folder.file(QStringLiteral("missing.txt")));
    // ok starts true so the check proves the call wrote false into it for a missing file.
    bool ok = true;
    missing.getRecordAtPosition(1, false, &ok);
    EXPECT_FALSE(ok);
}

// getBytes fills exactly the caller's array length: 3 gives "abc", 10 gives the 7 stored bytes
// followed by 3 zero bytes; with decrypt false the bytes come back as stored.
TEST_F(TextFileTest, getBytesFillsTheCallersArrayAndZerosPastTheEnd) {
    const QByteArray content = "abcdefg";
    TextFile file;
    file.setPath(folder.write(QStringLiteral("b.bin"), scrambled(content)));

    // Filled with 'x' so any byte the call failed to overwrite would show.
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

struct EvenCase {
    // text is what dumpString receives and evened is both what it must leave in the caller's
    // string and what must be on disk.
    const char *name;
    const char *text;
    const char *evened;
};

class DumpStringEvenTest : public ::testing::TestWithParam<EvenCase> {
protected:
    ScriptedUserInterface ui;
    TestFolder folder;
};

// dumpString changes the caller's text in place and writes that changed text; an odd length of 3
// or more gets one space put before its trailing CRLF pairs, or at the very end when none trail.
TEST_P(DumpStringEvenTest, oddTextsOfThreeOrMoreGetASpaceBeforeTheirLineEnds) {
    const EvenCase &c = GetParam();
    TextFile file;
    file.setPath(folder.file(QStringLiteral("even.txt")));
    QString text = qs(c.text);
    ASSERT_TRUE(file.dumpString(text, false));
    EXPECT_EQ(text, qs(c.evened));
    EXPECT_EQ(TestFolder::read(file.getPath()), QByteArray(c.evened));
}

// Worked lengths: "abcde\r\n\r\n" has 9 characters, so the space goes before both line ends to
// make 10; "ab\r\n\r" has 5, and its lone final CR is no pair, so the space goes at the end; "a"
// has 1 and is left odd.
INSTANTIATE_TEST_SUITE_P(
    evening, DumpStringEvenTest,
    ::testing::Values(EvenCase{"threeLetters", "abc", "abc "},
                      EvenCase{"threeLettersAndLineEnd", "abc\r\n", "abc \r\n"},
                      EvenCase{"twoLettersTwoLineEnds", "ab\r\n\r\n", "ab\r\n\r\n"},
                      EvenCase{"fiveLettersTwoLineEnds", "abcde\r\n\r\n", "abcde \r\n\r\n"},
                      EvenCase{"oneLetterAndLineEnd", "a\r\n", "a \r\n"},
                      EvenCase{"evenText", "abcd", "abcd"}, EvenCase{"oneLetterStaysOdd", "a", "a"},
                      EvenCase{"onlyWholePairsCount", "ab\r\n\r", "ab\r\n\r "}),
    [](const ::testing::TestParamInfo<EvenCase> &caseInfo) {
        // The case name from EvenCase becomes the test name.
        return std::string(caseInfo.param.name);
    });

// Empty text counts as success but does not even create the file.
TEST_F(TextFileTest, emptyTextWritesNothing) {
    TextFile file;
    file.setPath(folder.file(QStringLiteral("empty.txt")));
    QString text;
    EXPECT_TRUE(file.dumpString(text, true));
    EXPECT_FALSE(file.exists());
}

// Each line is appended as its own scrambled piece, and one readAll of the whole file must give
// them back; "x\r\n" has 3 characters and gains a space, which the read trims away.
TEST_F(TextFileTest, scrambledPiecesAppendedOneByOneReadBackAsWritten) {
    const QStringList lines = {qs("Pelmaro 1.1 language file"),
                               qs("Italiano"),
                               qs("abc"),
                               QString(),
                               qs("Sì, perché: 5 €"),
                               qs("x"),
                               qs("Ricordati la mia decisione")};
    TextFile writer;
    writer.setPath(folder.file(QStringLiteral("sub/dir/lang.lan")));
    for (const QString &line : lines) {
        QString piece = line + QStringLiteral("\r\n");
        ASSERT_TRUE(writer.dumpString(piece, true));
    }
    // Two pieces in one call, and raw bytes of even length.
    QString twoLines = QStringLiteral("four\r\nfive!\r\n");
    ASSERT_TRUE(writer.dumpString(twoLines, true));
    ASSERT_TRUE(writer.dumpBytes("six\r\n", true));

    TextFile reader;
    reader.setPath(writer.getPath());
    ASSERT_TRUE(reader.readAll(true));
    EXPECT_EQ(reader.getContent(), lines + QStringList({qs("four"), qs("five!"), qs("six")}));

    // On disk the text is Windows-1252, scrambled.
    const QByteArray plain = unscrambled(TestFolder::read(writer.getPath()));
    EXPECT_TRUE(plain.contains(windows1252::fromUnicode(qs("Sì, perché: 5 €"))));
    EXPECT_FALSE(TestFolder::read(writer.getPath()).contains("Ricordati"));
}

// dumpBytes appends after the existing "head", and an empty array succeeds and adds nothing.
TEST_F(TextFileTest, dumpBytesAppendsAtTheEnd) {
    const QString path = folder.write(QStringLiteral("a.bin"), "head");
    TextFile file;
    file.setPath(path);
    EXPECT_TRUE(file.dumpBytes("tail", false));
    EXPECT_TRUE(file.dumpBytes(QByteArray(), false));
    EXPECT_EQ(TestFolder::read(path), QByteArray("headtail"));
}

// A path under a regular file cannot be created, so both the byte and the text append report
// failure.
TEST_F(TextFileTest, dumpBytesFailsWhenTheFileCannotBeMade) {
    folder.write(QStringLiteral("plainfile"), "x");
    TextFile file;
    file.setPath(folder.file(QStringLiteral("plainfile/inner.txt")));
    EXPECT_FALSE(file.dumpBytes("data", false));
    QString text = QStringLiteral("data\r\n");
    EXPECT_FALSE(file.dumpString(text, true));
}

// ---- path, existence, create, delete --------------------------------------

TEST_F(TextFileTest, pathIsSetOnceAndTrimmed) {
    // setPath trims spaces, and a second call keeps the first path and shows the already-allocated
    // message once; the first call shows nothing.
    TextFile file;
    file.setPath(QStringLiteral("  /tmp/first.txt  "));
    EXPECT_EQ(file.getPath(), qs("/tmp/first.txt"));
    EXPECT_TRUE(ui.shown.isEmpty());
    file.setPath(QStringLiteral("/tmp/second.txt"));
    EXPECT_EQ(file.getPath(), qs("/tmp/first.txt"));
    EXPECT_EQ(ui.texts(), QStringList{alreadyAllocated});
}

// Each of the six calls shows the not-allocated message once, so the list holds exactly six;
// getHeader reports failure only as an empty string.
TEST_F(TextFileTest, operationsBeforeSetPathShowTheFixedMessageAndFail) {
    TextFile file;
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

// exists and isReadOnly need no path and show no message; a path of only spaces trims to empty and
// counts as unset.
TEST_F(TextFileTest, existsIsFalseForEmptyPathsFoldersAndMissingFiles) {
    TextFile unset;
    EXPECT_FALSE(unset.exists());
    EXPECT_FALSE(unset.isReadOnly());
    TextFile empty;
    empty.setPath(QStringLiteral("   "));
    EXPECT_FALSE(empty.exists());
    EXPECT_FALSE(empty.isReadOnly());
    EXPECT_TRUE(ui.shown.isEmpty());

    TextFile folderPath;
    folderPath.setPath(folder.path());
    // A folder is not a file, so exists is false for it.
    EXPECT_FALSE(folderPath.exists());

    TextFile missing;
    missing.setPath(folder.file(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing.exists());

    TextFile present;
    // A name starting with a dot still counts as an existing file.
    present.setPath(folder.write(QStringLiteral(".hidden"), "x"));
    EXPECT_TRUE(present.exists());
}

// isReadOnly reflects the owner's write permission at the moment of the call, so removing that
// right after setPath changes the answer.
TEST_F(TextFileTest, readOnlyFollowsTheOwnersWriteRight) {
    const QString path = folder.write(QStringLiteral("ro.txt"), "x");
    TextFile file;
    file.setPath(path);
    EXPECT_FALSE(file.isReadOnly());
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EXPECT_TRUE(file.isReadOnly());
}

// create makes every missing parent folder and an empty file, and on an existing file it returns
// true without touching its contents.
TEST_F(TextFileTest, createMakesFoldersAndAnEmptyFileAndKeepsAnExistingOne) {
    TextFile file;
    file.setPath(folder.file(QStringLiteral("one/two/three/new.cfg")));
    ASSERT_TRUE(file.create());
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(QFileInfo(file.getPath()).size(), 0);

    const QString existing = folder.write(QStringLiteral("old.cfg"), "keep me");
    TextFile old;
    old.setPath(existing);
    EXPECT_TRUE(old.create());
    EXPECT_EQ(TestFolder::read(existing), QByteArray("keep me"));
}

// Folders cannot be made under a regular file, and a folder cannot become a file, so create must
// return false for both.
TEST_F(TextFileTest, createFailsInsteadOfWaitingWhenNoFileCanAppear) {
    folder.write(QStringLiteral("plainfile"), "x");
    TextFile underFile;
    underFile.setPath(folder.file(QStringLiteral("plainfile/sub/new.txt")));
    EXPECT_FALSE(underFile.create());

    TextFile onFolder;
    onFolder.setPath(folder.path());
    EXPECT_FALSE(onFolder.create());

    // A pipe is there but is not a file: exists() never turns true for it.
    const QString pipe = folder.file(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TextFile onPipe;
    onPipe.setPath(pipe);
    EXPECT_FALSE(onPipe.create());
}

// Deleting a file that is already gone still counts as success.
TEST_F(TextFileTest, deleteRemovesTheFileAndIgnoresAMissingOne) {
    const QString path = folder.write(QStringLiteral("gone.txt"), "x");
    TextFile file;
    file.setPath(path);
    EXPECT_TRUE(file.deleteFile());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(file.deleteFile());

    TextFile folderPath;
    folderPath.setPath(folder.path());
    // On a folder deleteFile reports true yet the folder must remain.
    EXPECT_TRUE(folderPath.deleteFile());
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

// The base name is the text after the last slash or backslash, so Windows and Unix paths both
// work, and a trailing slash gives an empty name.
TEST_F(TextFileTest, baseNameIsTheLastComponent) {
    const struct {
        const char *path;
        const char *base;
    } cases[] = {{"/a/b/Inglese.lan", "Inglese.lan"},
                 {"relative.txt", "relative.txt"},
                 {"C:\\Pelmaro\\Config\\Languages\\Deutsch.lan", "Deutsch.lan"},
                 {"/a/b/", ""}};
    for (const auto &c : cases) {
        TextFile file;
        file.setPath(qs(c.path));
        EXPECT_EQ(file.getBaseName(), qs(c.base)) << c.path;
    }
}

} // namespace
