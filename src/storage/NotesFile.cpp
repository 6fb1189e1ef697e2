/*
 * Reads and writes the notes file of a game and converts between notes and stored descriptions.
 * load and save normalise every line end first, so CR LF, lone LF and lone CR come out as the same
 * break: "\n" in memory and CR LF on disk. save writes UTF-8 through QSaveFile, so the old file
 * stays until commit succeeds.
 */
#include "storage/NotesFile.h"

#include "platform/Windows1252.h"
#include "storage/StoredFormat.h"

#include <QFile>
#include <QSaveFile>

namespace notesFile {

namespace {

// Notes are a page or two; a file far larger is not a game's notes.
constexpr qint64 largestNotes = 4 * 1024 * 1024;

} // namespace

bool load(const QString &path, QString *text) {
    QFile file(path);
    // The size is checked before readAll, so a file over 4 MiB is never read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestNotes)
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QString decoded = windows1252::decodeText(bytes);
    // CR LF must go first: "a\r\nb" becomes "a\nb", whereas replacing lone CR first would give
    // "a\n\nb".
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    *text = decoded;
    return true;
}

bool save(const QString &path, const QString &text) {
    QString lines = text;
    // Normalising to "\n" first keeps existing CR LF from turning into CR CR LF at the last step.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = lines.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // cancelWriting drops the partial file and leaves the previous one in place.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString fromDescription(const QString &description) {
    QString text = description;
    return text.replace(QLatin1String(descriptionLineBreak), QStringLiteral("\n"));
}

QString toDescription(const QString &text) {
    // Trimming drops leading and trailing blank lines before the breaks become markers.
    return storedDescription(text.trimmed());
}

} // namespace notesFile
