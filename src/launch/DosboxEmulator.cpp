/*
 * Finds the folder that holds the DOSBox executable. setPath stores the configured folder in
 * normalised form, and getPath resolves it again on every call, falling back to a search.
 */
#include "launch/DosboxEmulator.h"

#include "util/FoldersUtils.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

bool isExecutableFile(const QString &path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString resolveEmulatorFolder(const QString &folder, const QString &fileName) {
    const QString normalised = normalizeFolderPath(folder);
    // An empty folder is never tested, so a file of that name in the current directory never
    // counts.
    if (!normalised.isEmpty() && isExecutableFile(normalised + fileName))
        return normalised;
    QString found = QStandardPaths::findExecutable(fileName);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(fileName, {QStringLiteral("/usr/games")});
    if (found.isEmpty())
        return normalised;
    // The found file's folder is normalised, so appending the file name gives the executable's
    // path again.
    return normalizeFolderPath(QFileInfo(found).absolutePath());
}

void DosboxEmulator::setPath(const QString &path) {
    m_path = normalizeFolderPath(path);
}

QString DosboxEmulator::getPath() const {
    return resolveEmulatorFolder(m_path, executableFileName());
}
