#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The one way the program reads and appends its own text files: a file is a
// sequence of lines separated by CR LF, stored in Windows-1252. The program's
// data files pass through the file scrambler (fileScrambler.h); whether a
// call scrambles is the caller's choice (decrypt when reading, crypt when
// writing). No file stays open between calls.
//
// A path is set once per object. Operations that need it, called before
// setPath, show "Directory NON allocata, richiamare la init" and fail.
class TextFile {
public:
    TextFile() = default;
    explicit TextFile(const QString &path);

    // Stores the trimmed path. A second call shows "File già allocato" and
    // keeps the first path.
    void setPath(const QString &newPath);
    QString getPath() const { return m_path; }
    [[nodiscard]] bool isPathSet() const { return m_pathSet; }

    // The file's name with its extension (the last component of the path).
    QString getBaseName() const;

    // True when a file (not a folder) is at the path; false for an empty path.
    [[nodiscard]] bool exists() const;
    // True when the file exists and its owner may not write it.
    [[nodiscard]] bool isReadOnly() const;

    // Deletes the file when it exists; false when it exists and cannot be
    // deleted, or when no path is set.
    [[nodiscard]] bool deleteFile();

    // Makes every missing folder of the path and an empty file, then waits
    // (letting the user interface run) until the file is visible, for a
    // few seconds at most. An existing file is left alone. False when a
    // folder or the file cannot be made or the file never shows up.
    [[nodiscard]] bool create();

    // Reads the whole file into the list of lines: every line that ends with
    // CR LF, trimmed of spaces; text after the last CR LF is not a line.
    // Returns true when the list was replaced. A missing file, an unreadable
    // file or an unset path leave the previous list and return false.
    [[nodiscard]] bool readAll(bool decrypt);
    // The whole file's bytes, unscrambled when asked, for a reader that
    // decodes one line at a time (windows1252::isUtf8Text, decodePart): a
    // large file is then never held as bytes, text and lines at once. False,
    // bytes untouched, where readAll fails.
    [[nodiscard]] bool readPlainBytes(bool decrypt, QByteArray &bytes) const;
    // The same bytes in pieces of about blockBytes each, handed to take in
    // order (each piece unscrambled when asked): a large file is never held
    // whole. take returns false to stop. False where readAll fails, or when
    // a read failed part of the way.
    [[nodiscard]] bool readPlainBlocks(bool decrypt, qint64 blockBytes,
                                       const std::function<bool(QByteArray &)> &take) const;
    QStringList getContent() const { return m_content; }

    // The first line of the file, trimmed, taken from its first 257 bytes.
    // Empty for a missing or unreadable file.
    QString getHeader(bool decrypt) const;
    // The same from the bytes of the file as stored (its first 258 bytes or
    // more), for a caller that has read them already.
    static QString headerOf(const QByteArray &storedBytes, bool decrypt);

    // Line number index (from 1), trimmed, from the first index * 256 + 1
    // bytes of the file. A missing file, an unreadable one or one with fewer
    // lines gives empty text and sets *ok to false.
    QString getRecordAtPosition(int index, bool decrypt, bool *ok = nullptr) const;

    // Evens the text (an odd text of three characters or more gets one space
    // before its trailing CR LF pairs), hands the evened text back through
    // inputString and appends it. An empty text writes nothing and returns
    // true. Scrambled pieces stay aligned only when they have an even length:
    // never append a one-character text to a scrambled file.
    [[nodiscard]] bool dumpString(QString &inputString, bool crypt);

    // Appends the bytes (scrambled on their own when crypt is true) at the
    // end of the file, making the file first when it is missing. False on
    // any failure.
    [[nodiscard]] bool dumpBytes(const QByteArray &inputBytes, bool crypt);

    // Appends the pieces as one write, each evened like dumpString: the
    // choice between Windows-1252 and UTF-8 is made once for all of them,
    // so that a file never mixes the two.
    [[nodiscard]] bool dumpPieces(const QStringList &pieces, bool crypt);

    // Replaces the file with the pieces, evened and encoded like dumpPieces.
    // The new file takes the old one's place in one step, so that a crash
    // or a kill leaves either the old file or the new one, never a part.
    [[nodiscard]] bool replaceWithPieces(const QStringList &pieces, bool crypt);

    // Fills outputBytes, sized by the caller, with the first bytes of the
    // file (zeros past its end), unscrambled when decrypt is true. False for
    // a missing or unreadable file, or an unset path.
    [[nodiscard]] bool getBytes(QByteArray &outputBytes, bool decrypt) const;

    // The evening rule of dumpString on its own.
    static QString evenText(const QString &text);

private:
    [[nodiscard]] bool checkPathSet() const;

    QString m_path;
    bool m_pathSet = false;
    QStringList m_content;
};
