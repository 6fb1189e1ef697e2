/*
 * Turns the stored bytes of zip entry names into text, and lists the byte forms a name may have
 * been stored as. decode tries one reading per name in a fixed order. storedCandidates runs the
 * same encodings back so that a decoded name can be looked up among raw names again. Both read
 * backslashes as slashes, which keeps the two in step.
 */
#include "archive/EntryNameCoding.h"

#include "platform/CodePage437.h"
#include "platform/Windows1252.h"

#include <QStringDecoder>

namespace {

// True on the first byte among the five listed. An empty name gives false and falls to
// Windows-1252.
bool holdsUndefinedWindows1252(const QByteArray &raw) {
    for (const char c : raw) {
        switch (static_cast<unsigned char>(c)) {
        case 0x81:
        case 0x8D:
        case 0x8F:
        case 0x90:
        case 0x9D:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

namespace entryNameCoding {

bool decode(const QByteArray &raw, bool utf8Flag, QString &name) {
    if (utf8Flag) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        name = decoder(raw);
        if (decoder.hasError())
            return false;
    } else if (windows1252::isUtf8Text(raw)) {
        // Unflagged UTF-8, as zip tools on Linux and macOS write it: the same
        // reading as the program's own text files.
        name = QString::fromUtf8(raw);
    } else if (holdsUndefinedWindows1252(raw)) {
        name = codePage437::toUnicode(raw);
    } else {
        name = windows1252::toUnicode(raw);
    }
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return true;
}

QList<QByteArray> storedCandidates(const QString &name) {
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QList<QByteArray> candidates;
    const QByteArray codePage = windows1252::fromUnicode(slashed);
    // Kept only when it reads back to the same text, so a character Windows-1252 cannot hold
    // yields no wrong bytes.
    if (windows1252::toUnicode(codePage) == slashed)
        candidates.append(codePage);
    QByteArray dos;
    // The code page 437 form counts only when decode would read it that way.
    if (codePage437::fromUnicode(slashed, dos) && holdsUndefinedWindows1252(dos))
        candidates.append(dos);
    const QByteArray utf8 = slashed.toUtf8();
    // For plain ASCII this equals the Windows-1252 form and is not added twice.
    if (!candidates.contains(utf8))
        candidates.append(utf8);
    return candidates;
}

} // namespace entryNameCoding
