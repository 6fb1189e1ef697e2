/*
 * Decides whether a CD image named by a game may be mounted. cdImageStaysInside first refuses
 * names with quotes, percent signs or control characters. It then resolves the path against the
 * folder's canonical form and reads the image. A file with the ISO 9660 signature at one of the
 * known offsets passes. Any other file is scanned as a cue sheet in 1 MiB pieces, and each name
 * that cueSheetFiles finds must be a plain file name.
 */
#include "launch/CdImageCheck.h"

#include "util/PlainFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Where an ISO 9660 image carries "CD001": its volume descriptor in sector
// 16 of a cooked (2048-byte), raw (2352) or mode-2 (2336) image.
constexpr qint64 descriptorOffsets[] = {16 * 2048 + 1, 16 * 2352 + 16 + 1, 16 * 2352 + 24 + 1,
                                        16 * 2336 + 8 + 1};

// A seek past the end of a short file fails, and the next offset is tried.
bool isIsoImage(QFile &file) {
    for (const qint64 offset : descriptorOffsets) {
        if (file.seek(offset) && file.read(5) == "CD001")
            return true;
    }
    return false;
}

// The name after FILE: quoted, or the next word.
QString fileLineName(const QByteArray &rest) {
    // An opening quote with no closing quote takes the rest of the line as the name.
    const QByteArray text = rest.trimmed();
    if (text.startsWith('"')) {
        const qsizetype close = text.indexOf('"', 1);
        return QFile::decodeName(close < 0 ? text.mid(1) : text.mid(1, close - 1));
    }
    const qsizetype blank = text.indexOf(' ');
    const qsizetype tab = text.indexOf('\t');
    // The name ends at the first blank or tab. "track.bin BINARY" gives "track.bin".
    qsizetype end = blank < 0 ? tab : (tab < 0 ? blank : qMin(blank, tab));
    return QFile::decodeName(end < 0 ? text : text.left(end));
}

bool isInsideFolder(const QString &path, const QString &folder) {
    // The appended '/' stops "/games/a" from accepting "/games/ab/x".
    return path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QStringList cueSheetFiles(const QByteArray &sheet) {
    QStringList files;
    for (const QByteArray &raw : sheet.split('\n')) {
        const QByteArray line = raw.trimmed();
        // "FILE" is matched in any case and must be followed by a blank or tab, so "FILES x" is
        // not a FILE line.
        if (line.size() > 4 && line.left(4).toUpper() == "FILE" &&
            (line.at(4) == ' ' || line.at(4) == '\t'))
            files << fileLineName(line.mid(5));
    }
    return files;
}

bool cdImageStaysInside(const QString &folder, const QString &imageFile) {
    if (imageFile.contains(QLatin1Char('"')) || imageFile.contains(QLatin1Char('%')))
        return false;
    for (const QChar c : imageFile) {
        if (c.unicode() < 0x20)
            return false;
    }
    const QString root = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist, which is refused.
    if (root.isEmpty())
        return false;
    const QString path = QDir::cleanPath(QDir(folder).filePath(imageFile));
    const QFileInfo image(path);
    // A missing image mounts nothing; its name must still stay inside.
    if (!image.exists())
        return isInsideFolder(path, QDir::cleanPath(folder));
    const QString resolved = image.canonicalFilePath();
    // The canonical path follows links. A link inside the folder that points outside it is
    // refused.
    if (!isInsideFolder(resolved, root))
        return false;
    // An existing entry that is not a file, such as a folder, passes without being read.
    if (!image.isFile())
        return true;

    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (isIsoImage(file))
        return true;
    // Anything else DOSBox reads as a sheet, line by line, however long.
    file.seek(0);
    QByteArray pending;
    while (true) {
        QByteArray chunk = file.read(1 << 20);
        const bool last = chunk.isEmpty();
        pending += chunk;
        // Only complete lines are parsed. The tail after the last newline waits for the next
        // chunk, so a FILE line split between reads is checked whole. The empty read at the end
        // flushes the remainder.
        const qsizetype end = last ? pending.size() : pending.lastIndexOf('\n') + 1;
        for (const QString &name : cueSheetFiles(pending.left(end))) {
            if (!isPlainFileName(name))
                return false;
        }
        pending.remove(0, end);
        if (last)
            return true;
    }
}
