/*
 * Brings folder paths into one text form and answers questions about them. Separators become '/',
 * doubled and trailing separators and blanks go, and a folder path ends in exactly one '/', with
 * the root kept as "/". The anonymous helpers feed normalizeFolderPath, which the other functions
 * call first. findExistingAncestor falls back to the executable drive from globalConfig, and
 * getDriveRoot asks mountPointOf.
 */
#include "util/foldersUtils.h"

#include "platform/driveInfo.h"
#include "startup/globalConfig.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Separators unified to '/', doubled ones collapsed; the text is not trimmed.
QString unifiedSeparators(const QString &path) {
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One replace pass turns "///" into "//", hence the loop. For example, "a\\\\\\b" becomes
    // "a///b", then "a//b", then "a/b".
    while (result.contains(QLatin1String("//")))
        result.replace(QLatin1String("//"), QLatin1String("/"));
    return result;
}

// The path without trailing blanks and separators (the root stays "/").
QString withoutTrailingSeparators(const QString &path) {
    QString result = unifiedSeparators(path.trimmed());
    // Example: " /a/b/ / " becomes "/a/b/ /", then "/a/b" after chopping '/', ' ' and '/'.
    while (!result.isEmpty() &&
           (result.endsWith(QLatin1Char('/')) || result.at(result.size() - 1).isSpace()))
        result.chop(1);
    // A text of separators only, such as "///" or "\\\\", strips to empty and means the root. Both
    // tests read the trimmed original text, so each kind of separator needs its own check.
    if (result.isEmpty() && path.trimmed().startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    if (result.isEmpty() && path.trimmed().startsWith(QLatin1Char('\\')))
        return QStringLiteral("/");
    return result;
}

} // namespace

QString normalizeFolderPath(const QString &path) {
    // A blank text names no folder; turning it into "/" would point every
    // caller at the root.
    if (path.trimmed().isEmpty())
        return {};
    const QString stripped = withoutTrailingSeparators(path);
    if (stripped == QLatin1String("/"))
        return stripped;
    return stripped + QLatin1Char('/');
}

QString storedPath(const QString &path) {
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

// Only an ASCII letter followed by ':' counts. "c:/x" does; "é:" and "1:" do not.
bool hasDriveLetter(const QString &path) {
    const QString trimmed = path.trimmed();
    return trimmed.size() >= 2 && trimmed.at(1) == QLatin1Char(':') &&
           trimmed.at(0).unicode() < 0x80 && trimmed.at(0).isLetter();
}

bool folderExists(const QString &path) {
    if (hasDriveLetter(path))
        return false;
    const QString normalized = normalizeFolderPath(path);
    if (normalized.isEmpty())
        return false;
    return QFileInfo(normalized).isDir();
}

bool createFolderTree(const QString &path) {
    const QString normalized = normalizeFolderPath(path);
    if (normalized.isEmpty())
        return false;
    if (folderExists(normalized))
        return true;
    // The result of mkpath is not used. Success is whether folderExists sees the folder
    // afterwards.
    QDir().mkpath(normalized);
    return folderExists(normalized);
}

QString getParentFolder(const QString &path) {
    const QString stripped = withoutTrailingSeparators(path);
    if (stripped.isEmpty())
        return {};
    if (stripped == QLatin1String("/"))
        return stripped;
    // Example: "/a/b/" gives "/a/". "/a" has its slash at 0 and gives "/". "a" has no slash and
    // gives empty.
    const qsizetype last = stripped.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return {};
    if (last == 0)
        return QStringLiteral("/");
    return normalizeFolderPath(stripped.left(last));
}

QString getLastPathComponent(const QString &path) {
    const QString stripped = withoutTrailingSeparators(path);
    if (stripped == QLatin1String("/"))
        return stripped;
    // Example: "/a/b/" gives "b". A text with no '/', such as "b" or an empty one, gives empty.
    const qsizetype last = stripped.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return {};
    return stripped.mid(last + 1);
}

QString findExistingAncestor(const QString &path) {
    QString current = normalizeFolderPath(path);
    while (!current.isEmpty()) {
        if (folderExists(current))
            return current;
        const QString parent = getParentFolder(current);
        // getParentFolder returns "/" for "/", so parent == current ends the climb at the root. A
        // relative path such as "a/" ends when its parent comes back empty.
        if (parent.isEmpty() || parent == current)
            break;
        current = parent;
    }
    return normalizeFolderPath(globalConfig::instance().getPelmaroExecutableDrive());
}

QString resolvedFolder(const QString &path) {
    QString current = QDir::cleanPath(QDir::current().absoluteFilePath(normalizeFolderPath(path)));
    QStringList missing;
    // Missing components are peeled from the end until an existing path or "/" is reached. For
    // example, with /home/u present, "/home/u/x/y" leaves current at "/home/u" and missing as
    // ["x", "y"].
    while (!QFileInfo::exists(current) && current != QLatin1String("/")) {
        const QFileInfo info(current);
        missing.prepend(info.fileName());
        current = info.path();
    }
    // canonicalFilePath resolves links but is empty for a path that does not exist, so current is
    // kept then. The missing names are appended after it in their original order.
    QString resolved = QFileInfo(current).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = current;
    for (const QString &name : std::as_const(missing))
        resolved += QLatin1Char('/') + name;
    return normalizeFolderPath(resolved);
}

QString getDriveRoot(const QString &path) {
    if (path.trimmed().isEmpty())
        return {};
    QString unified = unifiedSeparators(path.trimmed());
    // A relative path is made absolute against the current folder before the mount point is looked
    // up.
    if (QDir::isRelativePath(unified))
        unified = QDir::current().absoluteFilePath(unified);
    return normalizeFolderPath(mountPointOf(unified));
}
