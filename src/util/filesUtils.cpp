/*
 * Single-file helpers built on fileClass, QFile and QSaveFile: existence and read-only checks,
 * deletion, whole-file reading that unscrambles unless the plain mode is asked for, and
 * all-or-nothing replacement of a file.
 */
#include "util/filesUtils.h"

#include <QSaveFile>

#include "storage/fileClass.h"
#include "storage/fileScrambler.h"

#include <QFile>
#include <QFileInfo>

bool fileExists(const QString &path) {
    return fileClass(path).exists();
}

bool isFileReadOnly(const QString &path) {
    return fileClass(path).isReadOnly();
}

void deleteFile(const QString &path) {
    // The current folder is left alone: the path is used as given.
    if (path.isEmpty() || !fileExists(path))
        return;
    QFile::remove(path.trimmed());
}

void readFileBytes(QByteArray &bytes, const QString &path, int mode) {
    bytes.clear();
    QFile file(path.trimmed());
    if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    bytes = file.readAll();
    // Turning an empty read into one zero byte lets a caller tell an empty file (size 1) from a
    // missing or unreadable one (size 0).
    if (bytes.isEmpty()) {
        bytes = QByteArray(1, '\0');
        return;
    }
    if (mode != readFileBytesPlain)
        unscrambleBytes(bytes);
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // cancelWriting discards the temporary file, so a short write never replaces the old file.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
