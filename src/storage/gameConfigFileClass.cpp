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

} // namespace

gameConfigFileClass::gameConfigFileClass() {
    reset();
}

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
    m_additionalInfo = getStandardDosboxSettings();
}

void gameConfigFileClass::setPath(const QString &path) {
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

bool gameConfigFileClass::isValid() {
    if (!m_path.endsWith(QLatin1String("pmr")) || !fileExists(m_path))
        return false;

    fileClass file(m_path);
    if (!headerWordsMatch(file.getHeader(true), headerText))
        return false;

    QByteArray bytes;
    readFileBytes(bytes, m_path, 0);
    if (bytes.isEmpty())
        return false;
    const QStringList lines = splitText(windows1252::decodeText(bytes), crLf);
    if (lines.size() < 1 + keyCount)
        return false;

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

    if (lines.size() > 1 + keyCount) {
        QStringList settings = dosboxSettingsPart(lines.mid(1 + keyCount));
        for (QString &line : settings)
            line = line.trimmed();
        m_additionalInfo = settings;
    }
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
    if (m_loader == loaderKind::dosbox) {
        const QStringList settings = dosboxSettingsPart(m_additionalInfo);
        for (const QString &line : settings)
            text += line.trimmed() + crLf;
    }
    return text;
}

bool gameConfigFileClass::dumpFile() {
    if (m_path.isEmpty())
        return false;
    fileClass file(m_path);
    return file.replaceWithPieces({buildFileText()}, true);
}
