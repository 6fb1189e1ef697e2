/*
 * Reads and writes the program's CR LF line files for one path, which may be set once. Every read
 * goes through readBytes, which rounds an odd count up by one byte so that the last scrambled pair
 * is unscrambled whole, then cuts it back. Every text write first goes through evenText, so that a
 * scrambled piece has an even length and the pairs of later appends stay aligned. readAll fills
 * the line list that getContent hands back, and every call that touches the file fails before
 * setPath.
 */
#include "storage/TextFile.h"

#include "platform/UserInterface.h"
#include "platform/Windows1252.h"
#include "storage/FileScrambler.h"
#include "util/FilesUtils.h"
#include "util/StringsUtils.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// How long create() waits for a new file to become visible. A local file is
// there at once; the wait only covers slow network folders.
constexpr int createWaitLimitMs = 3000;
// With a limit of 3000 ms and a 10 ms pause, create() checks for the file about 300 times at most.
constexpr int createPollMs = 10;
// The header line must fit in the first bytes of a file.
constexpr qint64 headerBytes = 257;

const QString &lineEnd() {
    static const QString crLf = QStringLiteral("\r\n");
    return crLf;
}

void showFixedMessage(const QString &text) {
    currentUserInterface().showMessage(text, QStringLiteral("Pelmaro"), MessageIcon::none);
}

// The first count bytes of the file, or all of them when count is negative.
// An odd count is read one byte further so that the last scrambled pair is
// whole, then cut back.
bool readBytes(const QString &path, qint64 count, bool decrypt, QByteArray &out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (count < 0) {
        out = file.readAll();
    } else {
        // For a count of 257 this reads 258 bytes, so the pair holding byte 257 is whole.
        out = file.read(count + (count % 2));
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    if (decrypt)
        unscrambleBytes(out);
    if (count >= 0 && out.size() > count)
        out.truncate(count);
    return true;
}

} // namespace

TextFile::TextFile(const QString &path) {
    setPath(path);
}

void TextFile::setPath(const QString &newPath) {
    if (m_pathSet) {
        showFixedMessage(QStringLiteral("File già allocato"));
        return;
    }
    // An empty path still counts as set: exists() then returns false, and create() cannot make a
    // file.
    m_path = trimSpaces(newPath);
    m_pathSet = true;
}

bool TextFile::checkPathSet() const {
    if (!m_pathSet)
        showFixedMessage(QStringLiteral("Directory NON allocata, richiamare la init"));
    return m_pathSet;
}

QString TextFile::getBaseName() const {
    QString path = m_path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes are turned into slashes, so Windows-style paths split too. With no separator,
    // lastIndexOf gives -1 and the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool TextFile::exists() const {
    // The empty check comes first, so an unset path (m_path is empty) gives false without the
    // message.
    if (m_path.isEmpty())
        return false;
    if (!checkPathSet())
        return false;
    const QFileInfo info(m_path);
    return info.exists() && info.isFile();
}

bool TextFile::isReadOnly() const {
    if (m_path.isEmpty())
        return false;
    if (!checkPathSet())
        return false;
    const QFileInfo info(m_path);
    return info.exists() && !info.permission(QFileDevice::WriteOwner);
}

bool TextFile::deleteFile() {
    if (!checkPathSet())
        return false;
    // A missing file counts as deleted.
    if (!exists())
        return true;
    return QFile::remove(m_path);
}

bool TextFile::create() {
    if (!checkPathSet())
        return false;
    if (exists())
        return true;
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    {
        QFile file(m_path);
        // NewOnly fails if a file appeared since the exists() check. The scope closes the empty
        // file before polling.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    const QDeadlineTimer deadline(createWaitLimitMs);
    // Only QThread::msleep runs between checks, so this blocks the calling thread for up to the
    // deadline.
    while (!exists()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(createPollMs);
    }
    return true;
}

bool TextFile::readPlainBytes(bool decrypt, QByteArray &bytes) const {
    if (!checkPathSet())
        return false;
    if (!exists())
        return false;
    return readBytes(m_path, -1, decrypt, bytes);
}

bool TextFile::readPlainBlocks(bool decrypt, qint64 blockBytes,
                               const std::function<bool(QByteArray &)> &take) const {
    if (!checkPathSet() || !exists())
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Pieces of an even length keep the scrambler's pairs whole.
    const qint64 size = std::max<qint64>(2, blockBytes + (blockBytes % 2));
    // One buffer for every piece, unless the taker keeps a piece.
    QByteArray piece;
    while (true) {
        // The previous piece may have been shrunk to a short read or taken by the taker, so it is
        // sized again each time.
        piece.resize(size);
        const qint64 got = file.read(piece.data(), size);
        if (got < 0 || file.error() != QFileDevice::NoError)
            return false;
        if (got == 0)
            return true;
        piece.resize(got);
        if (decrypt)
            unscrambleBytes(piece);
        // A stop asked by take is still a success.
        if (!take(piece))
            return true;
    }
}

bool TextFile::readAll(bool decrypt) {
    QByteArray bytes;
    if (!readPlainBytes(decrypt, bytes))
        return false;
    const QString text = windows1252::decodeText(bytes);
    // "a\r\nb\r\n" splits into "a", "b" and "", and the empty last piece is dropped.
    QStringList pieces = text.split(lineEnd());
    // What follows the last CR LF is not a line (an empty text gives one
    // empty piece, so no lines either).
    pieces.removeLast();
    for (QString &piece : pieces)
        piece = trimSpaces(piece);
    m_content = pieces;
    return true;
}

QString TextFile::getHeader(bool decrypt) const {
    if (!checkPathSet() || !exists())
        return QString();
    QByteArray bytes;
    // Raw bytes are read (258 of them) because headerOf does the unscrambling itself.
    if (!readBytes(m_path, headerBytes + 1, false, bytes))
        return QString();
    return headerOf(bytes, decrypt);
}

QString TextFile::headerOf(const QByteArray &storedBytes, bool decrypt) {
    // The pair that holds the last byte is unscrambled whole, then cut back.
    QByteArray bytes = storedBytes.left(headerBytes + 1);
    if (decrypt)
        unscrambleBytes(bytes);
    bytes.truncate(headerBytes);
    const QString text = windows1252::decodeText(bytes, true);
    const qsizetype end = text.indexOf(lineEnd());
    // When no CR LF lies within the 257 bytes, all of them make the header.
    return trimSpaces(end < 0 ? text : text.left(end));
}

QString TextFile::getRecordAtPosition(int index, bool decrypt, bool *ok) const {
    if (ok)
        *ok = false;
    if (!checkPathSet() || !exists() || index < 1)
        return QString();
    QByteArray bytes;
    // Index 2 reads 513 bytes (514 from the file, then cut back), enough for two lines when each
    // line and its CR LF fit in 256 bytes.
    if (!readBytes(m_path, qint64(index) * 256 + 1, decrypt, bytes))
        return QString();
    const QStringList pieces = windows1252::decodeText(bytes, true).split(lineEnd());
    // A line at index that was cut by the byte limit is still returned, in part, with ok set.
    if (pieces.size() < index)
        return QString();
    if (ok)
        *ok = true;
    return trimSpaces(pieces[index - 1]);
}

QString TextFile::evenText(const QString &text) {
    // "abc" becomes "abc ", and "abc\r\n" (5 characters) becomes "abc \r\n", because the space
    // goes before the trailing CR LF pairs. Even texts and texts of one or two characters pass
    // unchanged.
    if (text.size() < 3 || text.size() % 2 == 0)
        return text;
    QString body = text;
    int pairs = 0;
    while (body.endsWith(lineEnd())) {
        body.chop(lineEnd().size());
        ++pairs;
    }
    body += QLatin1Char(' ');
    for (int i = 0; i < pairs; ++i)
        body += lineEnd();
    return body;
}

bool TextFile::dumpString(QString &inputString, bool crypt) {
    if (inputString.isEmpty())
        return true;
    // The evened text goes back to the caller through the reference.
    inputString = evenText(inputString);
    return dumpBytes(windows1252::encodeText(inputString), crypt);
}

bool TextFile::dumpPieces(const QStringList &pieces, bool crypt) {
    QString text;
    for (const QString &piece : pieces)
        text += evenText(piece);
    if (text.isEmpty())
        return true;
    return dumpBytes(windows1252::encodeText(text), crypt);
}

bool TextFile::replaceWithPieces(const QStringList &pieces, bool crypt) {
    if (!checkPathSet())
        return false;
    QString text;
    for (const QString &piece : pieces)
        text += evenText(piece);
    const QByteArray bytes = windows1252::encodeText(text);
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    // The whole text is scrambled as one run from the start of the new file, so its pairs line up
    // with the file.
    return writeFileAtomically(m_path, crypt ? scrambled(bytes) : bytes);
}

bool TextFile::dumpBytes(const QByteArray &inputBytes, bool crypt) {
    if (!checkPathSet())
        return false;
    // A missing file is made first, with its folders.
    if (!exists() && !create())
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The bytes are scrambled on their own, as if they started the file, so they decode as pairs
    // only when the existing file has an even length.
    const QByteArray bytes = crypt ? scrambled(inputBytes) : inputBytes;
    const bool written = file.write(bytes) == bytes.size();
    // A failed flush counts as a failure even when write reported every byte.
    const bool flushed = file.flush();
    file.close();
    return written && flushed && file.error() == QFileDevice::NoError;
}

bool TextFile::getBytes(QByteArray &outputBytes, bool decrypt) const {
    if (!checkPathSet() || !exists())
        return false;
    QByteArray bytes;
    if (!readBytes(m_path, outputBytes.size(), decrypt, bytes))
        return false;
    // A 10-byte buffer and a 4-byte file give the 4 bytes followed by 6 zeros.
    bytes.append(QByteArray(outputBytes.size() - bytes.size(), '\0'));
    outputBytes = bytes;
    return true;
}
