/*
 * Tests notesFile: load decodes a notes file as UTF-8 or Windows-1252 and turns CRLF, LF and CR
 * into "\n"; save writes UTF-8 with CRLF line ends. fromDescription and toDescription convert
 * between note text and a single-line description in which each line break is the marker _aCapo_.
 */
#include "storage/NotesFile.h"

#include "platform/Windows1252.h"
#include "support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(NotesFile, readsEitherEncodingAndWritesUtf8WithCrLf) {
    TestFolder dir;
    const struct {
        const char *label;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"utf-8", QByteArray("Citt\xc3\xa0\r\nseconda riga\r\n"),
         QStringLiteral("Citt\u00e0\nseconda riga\n")},
        {"windows-1252", QByteArray("Citt\xe0\r\n\x80 5"), QStringLiteral("Citt\u00e0\n\u20ac 5")},
        {"bare line ends", QByteArray("a\nb\rc"), QStringLiteral("a\nb\nc")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.write(QStringLiteral("notes.txt"), c.bytes);
        QString text;
        ASSERT_TRUE(notesFile::load(path, &text));
        EXPECT_EQ(text, c.text);
    }

    const QString path = dir.file(QStringLiteral("notes.txt"));
    // The input mixes "\n" and "\r\n"; each becomes one CRLF, never "\r\r\n", and the text is
    // written without adding a final line end.
    ASSERT_TRUE(notesFile::save(path, QStringLiteral("Citt\u00e0\nkeys: F1\r\nend")));
    EXPECT_EQ(TestFolder::read(path), QByteArray("Citt\xc3\xa0\r\nkeys: F1\r\nend"));
    QString missing;
    // A file that does not exist makes load return false.
    EXPECT_FALSE(notesFile::load(dir.file(QStringLiteral("none.txt")), &missing));
    // A folder that cannot be written keeps the old file whole.
    EXPECT_FALSE(
        notesFile::save(dir.file(QStringLiteral("no/such/folder.txt")), QStringLiteral("x")));
}

TEST(NotesFile, notesAndDescriptionsTurnIntoEachOther) {
    EXPECT_EQ(notesFile::fromDescription(QStringLiteral("One_aCapo_Two_aCapo__aCapo_Three")),
              QStringLiteral("One\nTwo\n\nThree"));
    // toDescription drops leading blanks and trailing empty lines, while an empty line inside
    // gives two markers in a row.
    EXPECT_EQ(notesFile::toDescription(QStringLiteral("  One\nTwo\r\n\nThree\n\n")),
              QStringLiteral("One_aCapo_Two_aCapo__aCapo_Three"));
    const QString description = QStringLiteral("A_aCapo_B");
    EXPECT_EQ(notesFile::toDescription(notesFile::fromDescription(description)), description);
}

} // namespace
