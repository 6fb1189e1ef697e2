#include "storage/GameConfigFile.h"

#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/DosboxTemplate.h"
#include "storage/FileScrambler.h"
#include "storage/StoredFormat.h"
#include "storage/TextFile.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/StringsUtils.h"
#include "util/Utils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString headerText = QStringLiteral("Pelmaro 1.1 game config file");
const QString crLf = QStringLiteral("\r\n");
const QString setupMessageMarker = QStringLiteral("__msgbox__");

// The keyed lines 2 to 10, in file order.
enum KeyIndex {
    keyLoader,
    keyGameCommandLine,
    keySetupCommandLine,
    keyScummVMGameId,
    keyIsBootable,
    keyUsesCdrom,
    keyCdromType,
    keyCdromImageFile,
    keyRunSetupAtFirstLaunch,
    keyCount
};

const QString &keyName(int index) {
    static const QString keys[keyCount] = {
        QStringLiteral("loader"),
        QStringLiteral("gameCommandLine"),
        QStringLiteral("setupCommandLine"),
        QStringLiteral("scummVMGameId"),
        QStringLiteral("isBootable"),
        QStringLiteral("usesCdrom"),
        QStringLiteral("cdromType"),
        QStringLiteral("cdromImageFile"),
        QStringLiteral("runSetupAtFirstLaunch"),
    };
    return keys[index];
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

bool sameBytes(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

// Where the text after the first count lines begins.
qsizetype textLineStart(const QString &text, int count) {
    qsizetype start = 0;
    for (int line = 0; line < count; ++line)
        start = text.indexOf(crLf, start) + crLf.size();
    return start;
}

// The whole of a plain file (a link leading to one counts); false for a
// missing or unreadable path and for anything else than a file. An empty
// file gives one zero byte, as readFileBytes does.
bool readRegularFile(const QString &path, QByteArray &bytes) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    bool read = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (read) {
        bytes.resize(qsizetype(status.st_size) + 1);
        qsizetype filled = 0;
        for (;;) {
            if (filled == bytes.size())
                bytes.resize(bytes.size() * 2);
            const ssize_t got =
                ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                read = got == 0;
                break;
            }
            filled += got;
        }
        bytes.truncate(filled);
        if (read && bytes.isEmpty())
            bytes = QByteArray(1, '\0');
    }
    ::close(descriptor);
    return read;
}

// The standard settings as the file holds them.
const QString &standardSettingsText() {
    static const QString text = [] {
        QString lines;
        for (const QString &line : dosboxSettingsPart(getStandardDosboxSettings()))
            lines += line.trimmed() + crLf;
        return lines;
    }();
    return text;
}

// The settings part of a file is the standard one: as written, or with the
// space that evens an odd file before its last line end.
bool isStandardSettingsText(QStringView rest) {
    const QString &standard = standardSettingsText();
    if (rest == standard)
        return true;
    const QStringView body = QStringView(standard).chopped(crLf.size());
    return rest.size() == standard.size() + 1 && rest.startsWith(body) &&
           rest.sliced(body.size()) == QStringView(QStringLiteral(" \r\n"));
}

// The standard settings as bytes: as written, and as isStandardSettingsText
// also takes them. Only an ASCII template can be compared as bytes whatever
// the file's encoding.
struct StandardSettings {
    QByteArray written;
    QByteArray oddRead;
    bool ascii = false;
};

const StandardSettings &standardSettingsBytes() {
    static const StandardSettings bytes = [] {
        StandardSettings s;
        const QString &text = standardSettingsText();
        s.ascii =
            std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
        s.written = text.toLatin1();
        s.oddRead = text.chopped(crLf.size()).toLatin1() + " \r\n";
        return s;
    }();
    return bytes;
}

// isStandardSettingsText for settings lines that are ASCII bytes.
bool isStandardSettingsBytes(QByteArrayView rest) {
    const StandardSettings &standard = standardSettingsBytes();
    return standard.ascii &&
           (sameBytes(rest, standard.written) || sameBytes(rest, standard.oddRead));
}

// The settings lines of a file whose settings part is ASCII, as the text
// reading takes them (split at the line ends, cut at [autoexec], trimmed),
// and the bytes buildFileText writes for them. A line equal to a template
// line shares the template's text. False, with nothing read, for a part
// that the text reading must take (a lone line feed in a line).
bool readAsciiSettings(QByteArrayView rest, QStringList &settings, QByteArray &written) {
    static const QList<QByteArray> standardLines = [] {
        QList<QByteArray> lines;
        for (const QString &line : getStandardDosboxSettings())
            lines.append(line.toLatin1());
        return lines;
    }();
    const QStringList &standard = getStandardDosboxSettings();
    if (rest.isEmpty())
        return false;
    settings.clear();
    written.clear();
    written.reserve(rest.size());
    qsizetype start = 0;
    while (start < rest.size()) {
        qsizetype end = rest.indexOf("\r\n", start);
        const bool last = end < 0;
        if (last)
            end = rest.size();
        QByteArrayView line = rest.sliced(start, end - start);
        start = end + 2;
        if (line.contains('\n')) {
            settings.clear();
            written.clear();
            return false;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.startsWith('[') && isDosboxAutoexecHeader(QString::fromLatin1(trimmed)))
            break;
        const qsizetype index = settings.size();
        if (index < standardLines.size() && trimmed == QByteArrayView(standardLines.at(index)))
            settings.append(standard.at(index));
        else
            settings.append(QString::fromLatin1(trimmed));
        written.append(trimmed.data(), trimmed.size());
        written.append("\r\n", 2);
        if (last)
            break;
    }
    return true;
}

} // namespace

GameConfigFile::GameConfigFile() {
    reset();
}

void GameConfigFile::reset() {
    m_loader = LoaderKind::windows;
    m_gameCommandLine = QStringLiteral("gameCommandLine.exe");
    m_setupCommandLine = QStringLiteral("setupCommandLine.exe");
    m_scummVMGameId.clear();
    m_bootable = false;
    m_usesCdrom = false;
    m_cdromType = CdromKind::physicalDrive;
    m_cdromImageFile.clear();
    m_runSetupAtFirstLaunch = false;
    m_additionalInfo = DosboxSettingsDelta();
    m_storedAt.clear();
}

void GameConfigFile::setAdditionalInfo(const QStringList &lines) {
    m_additionalInfo = DosboxSettingsDelta(lines);
    m_storedAt.clear();
}

void GameConfigFile::setPath(const QString &path) {
    QString trimmed = path.trimmed();
    // The start-up check sets the same path again and again.
    if (trimmed == m_path)
        return;
    m_path = std::move(trimmed);
    m_name = QFileInfo(m_path).fileName();
}

void GameConfigFile::findAndSetFreeFile(const QString &name) {
    findAndSetFreeFileIn(
        Settings::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/"), name);
}

void GameConfigFile::findAndSetFreeFileIn(const QString &folder, const QString &name) {
    setPath(freeFileName(normalizeFolderPath(folder) + safeFileName(name), QStringLiteral("pmr")));
}

bool GameConfigFile::isSetupMessage(const QString &setupCommandLine) {
    return setupCommandLine.startsWith(setupMessageMarker, Qt::CaseInsensitive);
}

QString GameConfigFile::setupTextWithoutMarkers(QString setupCommandLine) {
    return setupCommandLine.replace(QString(setupMessageMarker + QLatin1Char(' ')), QString(),
                                    Qt::CaseInsensitive);
}

bool GameConfigFile::isValid() {
    if (!m_path.endsWith(QLatin1String("pmr")) || hasDriveLetter(m_path))
        return false;

    // One read for the header and the lines.
    QByteArray plain;
    if (!readRegularFile(m_path, plain))
        return false;
    // Still scrambled here.
    if (!headerWordsMatch(TextFile::headerOf(plain, true), headerText))
        return false;
    m_storedAt.clear();
    unscrambleBytes(plain);

    // The header and the keyed lines; the settings lines follow. A line end
    // is the same two bytes in either reading of the file, and no UTF-8
    // character holds them.
    qsizetype settingsStart = 0;
    for (int line = 0; line < 1 + keyCount; ++line) {
        const qsizetype end = plain.indexOf("\r\n", settingsStart);
        if (end < 0)
            return false;
        settingsStart = end + 2;
    }
    // Settings lines of plain ASCII (the template's, most of all) read the
    // same in either reading and do not change which one the file gets: only
    // the keyed lines need decoding.
    const QByteArrayView restBytes = QByteArrayView(plain).sliced(settingsStart);
    const bool asciiRest = isAscii(restBytes);
    const QString text = windows1252::decodeText(asciiRest ? plain.left(settingsStart) : plain);
    const qsizetype textSettingsStart = asciiRest ? text.size() : textLineStart(text, 1 + keyCount);
    const QStringList lines = splitText(text.left(textSettingsStart), crLf);

    for (int k = 0; k < keyCount; ++k) {
        const QString &key = keyName(k);
        const QString &line = lines.at(1 + k);
        if (!line.startsWith(key, Qt::CaseInsensitive))
            return false;
        if (line.size() < key.size() + 3)
            continue; // no value: the field keeps what it holds
        const QString value = line.mid(key.size() + 3);
        switch (k) {
        case keyLoader:
            m_loader = loaderFromText(value);
            break;
        case keyGameCommandLine:
            m_gameCommandLine = value;
            break;
        case keySetupCommandLine:
            m_setupCommandLine = value;
            break;
        case keyScummVMGameId:
            m_scummVMGameId = value;
            break;
        case keyIsBootable:
            m_bootable = textToBoolean(value);
            break;
        case keyUsesCdrom:
            m_usesCdrom = textToBoolean(value);
            break;
        case keyCdromType: {
            if (!cdromKindFromText(value, m_cdromType))
                return false;
            break;
        }
        case keyCdromImageFile:
            m_cdromImageFile = storedPath(value);
            break;
        case keyRunSetupAtFirstLaunch:
            m_runSetupAtFirstLaunch = textToBoolean(value);
            break;
        default:
            break;
        }
    }

    // The settings lines as buildFileText writes them back, when the read
    // tells them without building the text again.
    QByteArray written;
    bool writtenKnown = false;
    QStringList settings;
    if (asciiRest && isStandardSettingsBytes(restBytes)) {
        // Most games: the template as this program writes it.
        m_additionalInfo = DosboxSettingsDelta();
    } else if (asciiRest && readAsciiSettings(restBytes, settings, written)) {
        m_additionalInfo = DosboxSettingsDelta(settings);
        writtenKnown = true;
    } else {
        const QString restText =
            asciiRest ? QString::fromLatin1(restBytes) : text.mid(textSettingsStart);
        if (isStandardSettingsText(restText)) {
            m_additionalInfo = DosboxSettingsDelta();
        } else if (const QStringList settingsLines = splitText(restText, crLf);
                   !settingsLines.isEmpty()) {
            settings = dosboxSettingsPart(settingsLines);
            for (QString &line : settings)
                line = line.trimmed();
            m_additionalInfo = DosboxSettingsDelta(settings);
        }
    }
    // A file written as this program writes it needs no rewriting while
    // nothing changes.
    if (holdsStoredText(plain, writtenKnown ? &written : nullptr))
        m_storedAt = m_path;
    return true;
}

bool GameConfigFile::holdsStoredText(const QByteArray &plain,
                                     const QByteArray *writtenSettings) const {
    // Scrambling keeps the length and is undone by unscrambling: the stored
    // bytes match when the unscrambled ones match the encoded text.
    const StandardSettings &standard = standardSettingsBytes();
    const QString keyed = buildKeyedText();
    if (m_loader != LoaderKind::dosbox)
        return windows1252::encodeText(TextFile::evenText(keyed)) == plain;
    QByteArray settings;
    if (m_additionalInfo.isStandard() && standard.ascii)
        settings = standard.written;
    else if (writtenSettings != nullptr)
        settings = *writtenSettings;
    else
        return windows1252::encodeText(TextFile::evenText(buildFileText())) == plain;
    if (settings.isEmpty())
        return windows1252::encodeText(TextFile::evenText(keyed)) == plain;
    // The settings are ASCII: the file's encoding follows from the keyed
    // lines alone, and the settings' bytes are compared as they are, with
    // the space that evens an odd text before the line ends that close it.
    if ((keyed.size() + settings.size()) % 2 != 0) {
        qsizetype body = settings.size();
        while (body >= 2 && QByteArrayView(settings).first(body).endsWith("\r\n"))
            body -= 2;
        if (body == 0)
            return windows1252::encodeText(TextFile::evenText(buildFileText())) == plain;
        settings.insert(body, ' ');
    }
    const QByteArray encoded = windows1252::encodeText(keyed);
    return plain.size() == encoded.size() + settings.size() && plain.startsWith(encoded) &&
           plain.endsWith(settings);
}

QString GameConfigFile::buildKeyedText() const {
    const QString values[keyCount] = {
        loaderText(m_loader),
        m_gameCommandLine,
        m_setupCommandLine,
        m_scummVMGameId,
        booleanToText(m_bootable),
        booleanToText(m_usesCdrom),
        cdromKindText(m_cdromType),
        m_cdromImageFile,
        booleanToText(m_runSetupAtFirstLaunch),
    };
    QString text = headerText + crLf;
    for (int k = 0; k < keyCount; ++k)
        text += keyName(k) + QStringLiteral(" = ") + values[k] + crLf;
    return text;
}

QString GameConfigFile::buildFileText() const {
    QString text = buildKeyedText();
    if (m_loader == LoaderKind::dosbox && m_additionalInfo.isStandard()) {
        text += standardSettingsText();
    } else if (m_loader == LoaderKind::dosbox) {
        const QStringList settings = dosboxSettingsPart(m_additionalInfo.lines());
        for (const QString &line : settings)
            text += line.trimmed() + crLf;
    }
    return text;
}

QByteArray GameConfigFile::buildStoredBytes() const {
    // As dumpFile writes it: evened, encoded, scrambled.
    return scrambled(windows1252::encodeText(TextFile::evenText(buildFileText())));
}

bool GameConfigFile::dumpFile() {
    if (m_path.isEmpty())
        return false;
    TextFile file(m_path);
    const bool written = file.replaceWithPieces({buildFileText()}, true);
    // The file now holds exactly these bytes, or is as it was.
    if (written)
        m_storedAt = m_path;
    else
        m_storedAt.clear();
    return written;
}
