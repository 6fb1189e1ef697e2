/*
 * Turns a stored Windows-style command line into the words of a process to start, but only when
 * its first word names a file inside the install folder. The first word becomes a path relative to
 * the folder and is looked up component by component, ignoring case. A name without a suffix is
 * tried again with .exe, .com and .bat. The result is then checked by canonical path against the
 * folder. Windows programs get wine put in front; other files must be executable. Each refusal
 * reason is set before the step that can fail, so an early return carries the right one.
 */
#include "launch/WindowsCommand.h"

#include "util/FoldersUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool isWindowsProgram(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("exe") || suffix == QLatin1String("com") ||
           suffix == QLatin1String("bat");
}

// The entry of the folder with this name: the name itself when it exists,
// else the one entry that matches it ignoring case; empty when none or
// several do.
QString entryIgnoringCase(const QString &folder, const QString &name) {
    // The exact name is tried first, so it wins even when other entries differ from it only in
    // case.
    if (QFileInfo::exists(folder + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                       QDir::Hidden | QDir::System);
    QString found;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Two entries that both match, such as GAME.EXE and game.exe, make the name ambiguous, and
        // none is chosen.
        if (!found.isEmpty())
            return QString();
        found = entry;
    }
    return found;
}

// The program's path inside the folder, each component as it is spelled on
// disk; empty when some component is missing.
QString findInFolder(const QString &folder, const QString &relative) {
    QString path;
    const QStringList components = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString &component = components.at(i);
        // "." and ".." are kept as written; isFileInside later refuses any result whose canonical
        // path leaves the folder.
        if (component == QLatin1String(".") || component == QLatin1String("..")) {
            path += component + QLatin1Char('/');
            continue;
        }
        const QString entry = entryIgnoringCase(folder + path, component);
        if (entry.isEmpty())
            return QString();
        path += entry;
        // Slashes go only between components, so the result is a relative path with no trailing
        // '/'.
        if (i + 1 < components.size())
            path += QLatin1Char('/');
    }
    return path;
}

// True when the path, links resolved, is a file below the folder.
bool isFileInside(const QString &path, const QString &folder) {
    const QFileInfo info(path);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonical = info.canonicalFilePath();
    if (!info.isFile() || canonicalFolder.isEmpty() || canonical.isEmpty())
        return false;
    // The trailing '/' keeps a folder /games/a from accepting a file under /games/ab.
    const QString prefix = canonicalFolder.endsWith(QLatin1Char('/'))
                               ? canonicalFolder
                               : canonicalFolder + QLatin1Char('/');
    return canonical.startsWith(prefix);
}

} // namespace

WindowsCommand resolveWindowsCommand(const QString &commandLine, const QString &installFolder) {
    WindowsCommand command;
    const QStringList words = QProcess::splitCommand(commandLine);
    // QProcess::splitCommand gives an empty first word for a command line such as "" followed by
    // arguments.
    if (words.isEmpty() || words.first().isEmpty()) {
        command.refused = WindowsCommand::Refusal::empty;
        return command;
    }
    command.program = words.first();
    const QString folder = normalizeFolderPath(installFolder);
    command.refused = WindowsCommand::Refusal::notInInstallFolder;
    if (folder.isEmpty())
        return command;

    QString relative = command.program;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: with install folder F, the path F followed by GAME/RUN.EXE is cut down to
    // GAME/RUN.EXE and then looked up like any relative name.
    if (relative.startsWith(QLatin1Char('/'))) {
        // An absolute path counts only where it lies inside the folder.
        if (!relative.startsWith(folder))
            return command;
        relative = relative.mid(folder.size());
    }
    QString found = findInFolder(folder, relative);
    // Example: "setup" finds SETUP.EXE when no entry named setup exists; a name that already has a
    // suffix is not retried with the extensions.
    if (found.isEmpty() && QFileInfo(relative).suffix().isEmpty()) {
        for (const char *extension : {".exe", ".com", ".bat"}) {
            found = findInFolder(folder, relative + QLatin1String(extension));
            if (!found.isEmpty())
                break;
        }
    }
    const QString path = folder + found;
    // isFileInside resolves links, so a link inside the folder that leads out of it is refused.
    if (found.isEmpty() || !isFileInside(path, folder))
        return command;

    if (isWindowsProgram(path)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) {
            command.refused = WindowsCommand::Refusal::noWine;
            return command;
        }
        // The command line's other words follow unchanged, still split as the command line gave
        // them.
        command.words = QStringList{wine, path} + words.mid(1);
    } else {
        if (!QFileInfo(path).isExecutable())
            return command;
        command.words = QStringList{path} + words.mid(1);
    }
    command.refused = WindowsCommand::Refusal::none;
    return command;
}
