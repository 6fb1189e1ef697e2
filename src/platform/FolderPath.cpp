/*
 * Turns folder path text into one form ('/' separators, no doubled ones, a single trailing '/')
 * and derives parents, last components and drive roots from it. Apart from storedPath and
 * hasDriveLetter, every helper goes through unifiedSeparators. Three of them go through
 * withoutTrailingSeparators, which strips the end so that normalizeFolderPath can add back exactly
 * one '/'. Only getDriveRoot consults the system, through the current folder and mountPointOf.
 */
#include "platform/FolderPath.h"

#include "platform/DriveInfo.h"

#include <QDir>

namespace {

// Separators unified to '/', doubled ones collapsed; the text is not trimmed.
QString unifiedSeparators(const QString &path) {
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A loop, because one pass turns "///" into "//": the replaced pairs do not overlap, so the
    // text is searched again until no pair is left.
    while (result.contains(QLatin1String("//")))
        result.replace(QLatin1String("//"), QLatin1String("/"));
    return result;
}

// The path without trailing blanks and separators (the root stays "/").
QString withoutTrailingSeparators(const QString &path) {
    QString result = unifiedSeparators(path.trimmed());
    // Blanks are chopped along with separators, so "/games/ /" loses the slash, the space and the
    // slash again and becomes "/games".
    while (!result.isEmpty() &&
           (result.endsWith(QLatin1Char('/')) || result.at(result.size() - 1).isSpace()))
        result.chop(1);
    // Only a path made of nothing but separators and blanks ends up empty here, and such a path
    // was a root, so "/" comes back. The backslash is tested separately because path is the raw
    // text, not the unified one.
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
    // Without this the root would come back as "//".
    if (stripped == QLatin1String("/"))
        return stripped;
    return stripped + QLatin1Char('/');
}

QString storedPath(const QString &path) {
    QString result = path;
    // Only backslashes change; doubled separators and blanks stay, unlike in normalizeFolderPath.
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

bool hasDriveLetter(const QString &path) {
    const QString trimmed = path.trimmed();
    // The code check keeps the letter to ASCII; isLetter alone would also accept letters of other
    // scripts, such as "é:".
    return trimmed.size() >= 2 && trimmed.at(1) == QLatin1Char(':') &&
           trimmed.at(0).unicode() < 0x80 && trimmed.at(0).isLetter();
}

QString getParentFolder(const QString &path) {
    // "/games/Doom/" is stripped to "/games/Doom", cut at its last '/' to "/games" and normalised
    // to "/games/".
    const QString stripped = withoutTrailingSeparators(path);
    if (stripped.isEmpty())
        return {};
    if (stripped == QLatin1String("/"))
        return stripped;
    const qsizetype last = stripped.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return {};
    // A separator only at the start, as in "/games", means the parent is the root.
    if (last == 0)
        return QStringLiteral("/");
    return normalizeFolderPath(stripped.left(last));
}

QString getLastPathComponent(const QString &path) {
    const QString stripped = withoutTrailingSeparators(path);
    if (stripped == QLatin1String("/"))
        return stripped;
    // An empty stripped path has no separator either, so blank input gives empty text here.
    const qsizetype last = stripped.lastIndexOf(QLatin1Char('/'));
    if (last < 0)
        return {};
    return stripped.mid(last + 1);
}

QString getDriveRoot(const QString &path) {
    if (path.trimmed().isEmpty())
        return {};
    QString unified = unifiedSeparators(path.trimmed());
    // A relative path is resolved against the process's current folder at the time of the call.
    if (QDir::isRelativePath(unified))
        unified = QDir::current().absoluteFilePath(unified);
    return normalizeFolderPath(mountPointOf(unified));
}
