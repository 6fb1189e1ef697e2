/*
 * Text helpers and name searches. The free-name functions share one loop: test a candidate and,
 * when it is taken, derive the next one through nextFreeCandidate, which appends "_1" or calls
 * incrementSuffix; freeFileName and freeFolderName ask the disk, while freeFileNameAmong asks a
 * caller's test. replaceKeyLines reads a whole file, rewrites its lines in memory and hands them
 * to writeFileAtomically. The choosers build their filters and pass them to currentUserInterface.
 */
#include "util/Utils.h"

#include "platform/DriveInfo.h"
#include "platform/UserInterface.h"
#include "platform/Windows1252.h"
#include "settings/SettingsStore.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

QStringList splitText(const QString &text, const QString &separator) {
    if (text.isEmpty())
        return {};
    if (separator.isEmpty())
        return {text};
    // Example: "a,,b," split on "," gives "a", "", "b", "", and the final empty piece is dropped;
    // only one is dropped, so "a,," gives "a", "".
    QStringList pieces = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QString replaceText(const QString &text, const QString &search, const QString &replacement,
                    int first, int kept) {
    if (search.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    int occurrence = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A kept occurrence moves on by one unit only, so the next match may start inside it:
        // "aaa" with search "aa" and first 2 keeps the match at 0 and replaces the one at 1.
        if (QStringView(text).mid(i).startsWith(search)) {
            ++occurrence;
            // Example: "aXaXa" with search "a", first 2 and kept 3: the first "a" stays because it
            // is below first, the second is replaced, and the third stays because it is kept.
            if (occurrence < first || occurrence == kept) {
                result += text.at(i);
                ++i;
            } else {
                result += replacement;
                i += search.size();
            }
        } else {
            result += text.at(i);
            ++i;
        }
    }
    return result;
}

bool containsChar(const QString &text, QChar c) {
    return text.contains(c);
}

bool replaceKeyLines(const QString &filePath, const QString &key, const QString &value,
                     KeyLineEnding ending) {
    const QString path = filePath.trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = source.readAll();
    source.close();
    // An empty file has no lines to replace, so it is reported as a failure and not rewritten.
    if (content.isEmpty())
        return false;

    const bool dos = ending == KeyLineEnding::crLf;
    // Lines may end in CR LF or LF alone (DOSBox rewrites its files with LF).
    QList<QByteArray> lines = content.split('\n');
    // A file that ends with a line break leaves an empty last piece; dropping it keeps the rewrite
    // from adding an extra empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    const QByteArray newLine = dos ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const QByteArray replacement = dos ? windows1252::fromUnicode(key + QLatin1Char('=') + value)
                                       : QString(key + QLatin1Char('=') + value).toUtf8();

    QByteArray output;
    output.reserve(content.size() + replacement.size() + 2 * lines.size());
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Lines are decoded only to compare them with key; a kept line is written back as its
        // original bytes, without its CR.
        const QString text = dos ? windows1252::toUnicode(line) : QString::fromUtf8(line);
        // The key is matched as a prefix ignoring case, so "Cycles" matches a line "cycles=max";
        // an empty key matches nothing, and the file is then only rewritten with the new line
        // ends.
        if (!key.isEmpty() && text.startsWith(key, Qt::CaseInsensitive))
            output += replacement;
        else
            output += line;
        output += newLine;
    }

    // A unique temporary file beside the target, renamed over it only when
    // everything was written.
    return writeFileAtomically(path, output);
}

namespace {

QString replaceForbiddenCharacters(const QString &path) {
    // Only the text after the last '/' is made safe, so the folders keep their separators; with no
    // '/', slash is -1 and the whole text is the name. Example: "/games/A:B" becomes "/games/A_B".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + safeFileName(path.mid(slash + 1));
}

bool isWholeNumber(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The next candidate of the free-name rules. The counter belongs to the last
// component: an "_" in a folder above it ("/my_games/Doom") is no suffix,
// and counting it would point the name into another folder.
QString nextFreeCandidate(const QString &path, bool continuing) {
    // Example: "/g/Doom_1" continuing gives "/g/Doom_2"; not continuing, it gives "/g/Doom_1_1".
    if (!continuing || path.lastIndexOf(QLatin1Char('_')) < path.lastIndexOf(QLatin1Char('/')))
        return path + QStringLiteral("_1");
    return incrementSuffix(path);
}

} // namespace

QString safeFileName(const QString &text) {
    QString name = text;
    for (QChar &c : name) {
        switch (c.unicode()) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            c = QLatin1Char('_');
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                c = QLatin1Char('_');
        }
    }
    return name;
}

QString freeFileName(const QString &pathWithoutExtension, const QString &extension,
                     bool continuing) {
    return freeFileNameAmong(
        pathWithoutExtension, extension,
        [](const QString &candidate) {
            // QFileInfo::exists follows links, so a link whose target is missing would look free;
            // isSymLink makes it count as taken too.
            return QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
        },
        continuing);
}

QString freeFileNameAmong(const QString &pathWithoutExtension, const QString &extension,
                          const std::function<bool(const QString &)> &isTaken, bool continuing) {
    QString path = pathWithoutExtension;
    // Backslashes become '/' first, so replaceForbiddenCharacters treats the parts before them as
    // folders instead of turning them into '_'.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (true) {
        path = replaceForbiddenCharacters(path);
        const QString candidate = path + QLatin1Char('.') + extension;
        if (!isTaken(candidate))
            return candidate;
        path = nextFreeCandidate(path, continuing);
        // After the first taken candidate the suffix is always incremented: Doom, Doom_1, Doom_2,
        // and so on.
        continuing = true;
    }
}

QString freeFolderName(const QString &folderPath, bool continuing) {
    QString folder = normalizeFolderPath(folderPath);
    if (folder.isEmpty())
        return {};
    // The final '/' of the normalised form is dropped so that the suffix goes onto the folder's
    // name; the root "/" is left whole.
    if (folder != QLatin1String("/"))
        folder.chop(1);
    while (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()) {
        folder = nextFreeCandidate(folder, continuing);
        continuing = true;
    }
    return normalizeFolderPath(folder);
}

QString incrementSuffix(const QString &text) {
    if (isWholeNumber(text))
        return QString::number(text.toULongLong() + 1);
    const qsizetype underscore = text.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return text + QStringLiteral("_1");
    // The digits right after the last "_" count; anything after them is
    // dropped, as is a suffix without digits (it counts as 0).
    const QString after = text.mid(underscore + 1);
    qsizetype digits = 0;
    while (digits < after.size() && after.at(digits) >= QLatin1Char('0') &&
           after.at(digits) <= QLatin1Char('9'))
        ++digits;
    // Example: "x_7b" has the digit "7" and becomes "x_8"; "x_ab" has no digits and becomes "x_1".
    const qulonglong number = digits > 0 ? after.left(digits).toULongLong() : 0;
    return text.left(underscore + 1) + QString::number(number + 1);
}

namespace {

// A name filter as file dialogs show it: the description followed by its
// pattern in parentheses, unless the description already ends with them.
QString nameFilter(const QString &description, const QString &pattern) {
    const QString patternPart = QLatin1Char('(') + pattern + QLatin1Char(')');
    if (description.isEmpty())
        return pattern;
    if (description.endsWith(patternPart))
        return description;
    return description + QLatin1Char(' ') + patternPart;
}

} // namespace

QString chooseFile(const QString &initialFolder, const QString &filter, const QString &title) {
    QStringList filters;
    const QStringList pairs = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const qsizetype separator = pair.indexOf(QLatin1Char(';'));
        // A pair without ';' is taken as a pattern with no description, so "*.txt" reaches the
        // chooser as "*.txt"; pairs with an empty pattern are left out.
        const QString description = separator < 0 ? QString() : pair.left(separator).trimmed();
        const QString pattern = (separator < 0 ? pair : pair.mid(separator + 1)).trimmed();
        if (!pattern.isEmpty())
            filters.append(nameFilter(description, pattern));
    }
    // Every file, also those without a dot in their name.
    filters.append(nameFilter(QStringLiteral("All Files"), QStringLiteral("*")));
    return currentUserInterface().chooseFile(title, initialFolder, filters).trimmed();
}

QString chooseFolder(const QString &title, const QString &initialFolder) {
    return currentUserInterface().chooseFolder(title, initialFolder).trimmed();
}

QString binaryDigits(int n) {
    // Going through quint32 gives a negative n its two's-complement bits: -1 gives thirty-two
    // ones.
    return QString::number(static_cast<quint32>(n), 2);
}

int classifyDrive(const QString &path) {
    // An empty or non-existing folder is classed as a CD-ROM before driveKindOf is asked.
    if (path.trimmed().isEmpty() || !folderExists(path))
        return driveCdRom;
    return static_cast<int>(driveKindOf(normalizeFolderPath(path)));
}

void clearRunningMarker() {
    // A marker left behind costs the next start no more than a look at the
    // running processes and the lock, which decide anyway: nothing to tell.
    static_cast<void>(SettingsStore().setValue(QStringLiteral("Pelmaro"),
                                               QStringLiteral("PelmaroExecutable"), QString()));
}
