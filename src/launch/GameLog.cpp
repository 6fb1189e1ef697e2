/*
 * Keeps a text log per game in the configured temp folder. startGameLog creates the folder and
 * empties the file; appendToGameLog adds a heading with indented lines; gameLogLines reads back
 * the last non-blank lines after a position. All three take the path from gameLogPath and do
 * nothing when it is empty.
 */
#include "launch/GameLog.h"

#include "settings/Settings.h"
#include "util/FoldersUtils.h"
#include "util/PlainFileName.h"
#include "util/Utils.h"

#include <QDir>
#include <QFile>

#include <algorithm>

QString gameLogPath(const QString &gameName) {
    const QString temp = Settings::instance().getTempPath();
    const QString name = safeFileName(gameName) + QStringLiteral(".log");
    // An empty temp setting, or a name that is not a plain file name after safeFileName, yields
    // empty text, which every caller treats as no log.
    if (temp.trimmed().isEmpty() || !isPlainFileName(name))
        return QString();
    return normalizeFolderPath(temp) + name;
}

bool startGameLog(const QString &gameName) {
    const QString path = gameLogPath(gameName);
    // Only this function creates the temp folder; appending into a missing folder fails to open
    // and writes nothing.
    if (path.isEmpty() || !QDir().mkpath(normalizeFolderPath(Settings::instance().getTempPath())))
        return false;
    QFile log(path);
    return log.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void appendToGameLog(const QString &gameName, const QString &heading, const QStringList &lines) {
    const QString path = gameLogPath(gameName);
    if (path.isEmpty())
        return;
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString text = heading + QLatin1Char('\n');
    for (const QString &line : lines) {
        QString shown;
        // The log stays text whatever a package holds.
        for (const QChar c : line)
            shown += c.unicode() < 0x20 || c.unicode() == 0x7f
                         ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                         : QString(c);
        text += QStringLiteral("  ") + shown + QLatin1Char('\n');
    }
    log.write(text.toUtf8());
}

QStringList gameLogLines(const QString &path, qint64 from, int count) {
    // Enough for the last lines of any emulator's output, without reading a
    // log that a chatty game made huge.
    constexpr qint64 tailBytes = 64 * 1024;
    constexpr qsizetype longestLine = 200;
    QFile log(path);
    if (path.isEmpty() || count <= 0 || !log.open(QIODevice::ReadOnly))
        return {};
    // The largest of from, zero and size minus 64 KiB. For a 100 KiB log read from 0, reading
    // starts at 36 KiB, so the first line read may be partial.
    const qint64 start = std::max({from, qint64(0), log.size() - tailBytes});
    if (!log.seek(start))
        return {};
    const QStringList read = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    QStringList lines;
    // Walks backwards until count non-blank lines are found; prepending keeps them in file order.
    for (qsizetype i = read.size() - 1; i >= 0 && lines.size() < count; --i) {
        QString line = read.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // A line longer than 200 characters keeps its first 200, followed by "...".
        if (line.size() > longestLine)
            line = line.left(longestLine) + QStringLiteral("...");
        lines.prepend(line);
    }
    return lines;
}
