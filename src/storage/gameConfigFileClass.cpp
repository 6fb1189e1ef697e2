/*
 * Holds one game's configuration and maps it to and from its stored file: a header line, nine "key
 * = value" lines in a fixed order, then, for DOSBox games, the settings lines. isValid reads and
 * decodes the file, fills the fields, and turns the settings into a delta against the standard
 * DOSBox settings. buildFileText and buildStoredBytes rebuild the text and the exact stored bytes
 * from the fields. m_storedAt holds m_path only while that file is known to hold exactly those
 * bytes: isValid and dumpFile set it, and reset and setAdditionalInfo clear it.
 */
#include "storage/gameConfigFileClass.h"

#include "platform/windows1252.h"
#include "startup/globalConfig.h"
#include "storage/dosboxTemplate.h"
#include "storage/fileClass.h"
#include "storage/fileScrambler.h"
#include "storage/storedFormat.h"
#include "util/filesUtils.h"
#include "util/foldersUtils.h"
#include "util/stringsUtils.h"
#include "util/utils.h"

#include <QFileInfo>

namespace {

const QString headerText = QStringLiteral("Pelmaro 1.1 game config file");
const QString crLf = QStringLiteral("\r\n");
const QString setupMessageMarker = QStringLiteral("__msgbox__");

// The keyed lines 2 to 10, in file order.
enum keyIndex {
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

// index must lie in 0..keyCount-1, and the names follow keyIndex order, which is also the line
// order of the file.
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

// The standard settings as the file holds them.
const QString &standardSettingsText() {
    // Built once per run and matches what buildFileText writes for a standard delta, so
    // isStandardSettingsText can recognise it on reading.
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
    // Example: if the standard text is "a\r\n", body is "a" and the accepted padded form is "a
    // \r\n", exactly one character longer.
    const QStringView body = QStringView(standard).chopped(crLf.size());
    return rest.size() == standard.size() + 1 && rest.startsWith(body) &&
           rest.sliced(body.size()) == QStringView(QStringLiteral(" \r\n"));
}

} // namespace

gameConfigFileClass::gameConfigFileClass() {
    reset();
}

// m_path and m_name are not touched, so a reset object still refers to the same file.
void gameConfigFileClass::reset() {
    m_loader = loaderKind::windows;
    m_gameCommandLine = QStringLiteral("gameCommandLine.exe");
    m_setupCommandLine = QStringLiteral("setupCommandLine.exe");
    m_scummVMGameId.clear();
    m_bootable = false;
    m_usesCdrom = false;
    m_cdromType = cdromKind::physicalDrive;
    m_cdromImageFile.clear();
    m_runSetupAtFirstLaunch = false;
    m_additionalInfo = dosboxSettingsDelta();
    m_storedAt.clear();
}

void gameConfigFileClass::setAdditionalInfo(const QStringList &lines) {
    m_additionalInfo = dosboxSettingsDelta(lines);
    m_storedAt.clear();
}

void gameConfigFileClass::setPath(const QString &path) {
    // Example: " C:/Games/doom.pmr " gives the path "C:/Games/doom.pmr" and the name "doom.pmr".
    m_path = path.trimmed();
    m_name = QFileInfo(m_path).fileName();
}

void gameConfigFileClass::findAndSetFreeFile(const QString &name) {
    findAndSetFreeFileIn(
        globalConfig::instance().getHardDiskPelmaroConfigPath() + QStringLiteral("Games/"), name);
}

void gameConfigFileClass::findAndSetFreeFileIn(const QString &folder, const QString &name) {
    setPath(freeFileName(normalizeFolderPath(folder) + safeFileName(name), QStringLiteral("pmr")));
}

bool gameConfigFileClass::isSetupMessage(const QString &setupCommandLine) {
    return setupCommandLine.startsWith(setupMessageMarker, Qt::CaseInsensitive);
}

// Removes every marker followed by one space, in any case and anywhere in the text, so "__MSGBOX__
// Insert disk 2" gives "Insert disk 2".
QString gameConfigFileClass::setupTextWithoutMarkers(QString setupCommandLine) {
    return setupCommandLine.replace(QString(setupMessageMarker + QLatin1Char(' ')), QString(),
                                    Qt::CaseInsensitive);
}

bool gameConfigFileClass::isValid() {
    // The extension check is case-sensitive, and a missing file is rejected before anything is
    // read.
    if (!m_path.endsWith(QLatin1String("pmr")) || !fileExists(m_path))
        return false;

    // One read for the header and the lines.
    QByteArray stored;
    readFileBytes(stored, m_path, readFileBytesPlain);
    if (stored.isEmpty())
        return false;
    if (!headerWordsMatch(fileClass::headerOf(stored, true), headerText))
        return false;
    // Cleared before parsing so a rejected file never keeps an earlier match. Fields assigned
    // before a rejecting line keep their new values.
    m_storedAt.clear();
    const QString text = windows1252::decodeText(unscrambled(stored));
    // The header and the keyed lines; the settings lines follow.
    qsizetype settingsStart = 0;
    // Finds the ends of the header and the nine keyed lines. A text with fewer than ten CR LF ends
    // is rejected, and otherwise settingsStart ends just past the tenth.
    for (int line = 0; line < 1 + keyCount; ++line) {
        const qsizetype end = text.indexOf(crLf, settingsStart);
        if (end < 0)
            return false;
        settingsStart = end + crLf.size();
    }
    const QStringList lines = splitText(text.left(settingsStart), crLf);

    for (int k = 0; k < keyCount; ++k) {
        const QString &key = keyName(k);
        const QString &line = lines.at(1 + k);
        if (!line.startsWith(key, Qt::CaseInsensitive))
            return false;
        // The value follows the key and the three characters " = ". For "loader = Dosbox" the key
        // has six letters, so the value starts at position 9 and is "Dosbox". A line of exactly
        // key plus three characters sets an empty value.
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
            // A CD-ROM type that is not an integer makes the whole file invalid.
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

    const QStringView rest = QStringView(text).mid(settingsStart);
    // Otherwise the rest is split into lines, and when that gives none, m_additionalInfo keeps the
    // value it had.
    if (isStandardSettingsText(rest)) {
        // Most games: the template as this program writes it.
        m_additionalInfo = dosboxSettingsDelta();
    } else if (const QStringList settingsLines = splitText(rest.toString(), crLf);
               !settingsLines.isEmpty()) {
        // Only the settings part of those lines is kept, each trimmed, as a delta against the
        // standard settings.
        QStringList settings = dosboxSettingsPart(settingsLines);
        for (QString &line : settings)
            line = line.trimmed();
        m_additionalInfo = dosboxSettingsDelta(settings);
    }
    // A file written as this program writes it needs no rewriting while
    // nothing changes.
    if (buildStoredBytes() == stored)
        m_storedAt = m_path;
    // A file that parses but differs from its rebuild, for example one holding "Loader = dosbox",
    // is still valid, and only m_storedAt stays empty.
    return true;
}

QString gameConfigFileClass::buildFileText() const {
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
    // Only the DOSBox loader gets settings lines, so files of other loaders end after the keyed
    // lines. A standard delta writes the cached template text.
    if (m_loader == loaderKind::dosbox && m_additionalInfo.isStandard()) {
        text += standardSettingsText();
    } else if (m_loader == loaderKind::dosbox) {
        const QStringList settings = dosboxSettingsPart(m_additionalInfo.lines());
        for (const QString &line : settings)
            text += line.trimmed() + crLf;
    }
    return text;
}

QByteArray gameConfigFileClass::buildStoredBytes() const {
    // As dumpFile writes it: evened, encoded, scrambled.
    return scrambled(windows1252::encodeText(fileClass::evenText(buildFileText())));
}

bool gameConfigFileClass::dumpFile() {
    // With no path nothing is written and m_storedAt is left as it was.
    if (m_path.isEmpty())
        return false;
    fileClass file(m_path);
    // A failed write clears m_storedAt, so no match is claimed afterwards.
    const bool written = file.replaceWithPieces({buildFileText()}, true);
    // The file now holds exactly these bytes, or is as it was.
    if (written)
        m_storedAt = m_path;
    else
        m_storedAt.clear();
    return written;
}
