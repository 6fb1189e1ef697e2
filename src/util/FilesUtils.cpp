/*
 * Single-file helpers built on Qt's file classes: existence and read-only checks, deletion,
 * whole-file reading and all-or-nothing replacement. The byte-array writeFileAtomically wraps its
 * bytes in a callback and passes them to the callback form, so both go through one QSaveFile open,
 * write and commit.
 */
#include "util/FilesUtils.h"

#include "util/FoldersUtils.h"
#include "util/StringsUtils.h"

#include <QSaveFile>

#include <QFile>
#include <QFileInfo>

bool fileExists(const QString &path) {
    // A path that hasDriveLetter accepts is never reported as a file, even when one exists under
    // that text.
    if (hasDriveLetter(path))
        return false;
    const QFileInfo info(trimSpaces(path));
    return !path.isEmpty() && info.isFile();
}

bool isFileReadOnly(const QString &path) {
    const QFileInfo info(trimSpaces(path));
    return !path.isEmpty() && info.exists() && !info.permission(QFileDevice::WriteOwner);
}

void deleteFile(const QString &path) {
    // The current folder is left alone: the path is used as given.
    if (path.isEmpty() || !fileExists(path))
        return;
    QFile::remove(path.trimmed());
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes) {
    return writeFileAtomically(
        path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

bool writeFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!write(file)) {
        // Cancelling before returning keeps commit from renaming a half-written temporary file
        // over the old one.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool readWholeFile(const QString &path, QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}
