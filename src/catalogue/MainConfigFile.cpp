#include "catalogue/MainConfigFile.h"

#include "catalogue/Catalogue.h"
#include "catalogue/Game.h"
#include "catalogue/MainWindowGeometry.h"
#include "catalogue/RunFlags.h"
#include "language/Language.h"
#include "language/Message.h"
#include "platform/ScreenInfo.h"
#include "platform/UserInterface.h"
#include "platform/Windows1252.h"
#include "settings/Settings.h"
#include "storage/FileScrambler.h"
#include "storage/StoredTextWriter.h"
#include "storage/TextFile.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/StringsUtils.h"
#include "util/Utils.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

const QString headerText = QStringLiteral("Pelmaro 1.1 Main Config File");
const QString endText = QStringLiteral("End of config file");
const QString crLf = QStringLiteral("\r\n");
// The blocks the file is read in; even, so that every block starts a
// scrambler's pair.
constexpr qint64 readBlockBytes = 1 << 20;

void defaultProgramEnd() {
    std::exit(EXIT_FAILURE);
}

MainConfigFile::ProgramEndHandler programEnd = defaultProgramEnd;

// A keyed line as stored: key, " = ", value.
QString keyedLine(const char *key, const QString &value) {
    return QLatin1String(key) + QStringLiteral(" = ") + value + crLf;
}

QString keyedLine(const char *key, bool value) {
    return keyedLine(key, booleanToText(value));
}

QString keyedLine(const char *key, qint64 value) {
    return keyedLine(key, QString::number(value));
}

// The lines of the file, taken one after the other. Running out of lines
// where one is needed is an error like a bad line.
// Each line is cut from the file's bytes when it is read and trimmed of
// spaces; what follows the last CR LF is not a line. The file is read and
// unscrambled a block at a time: only the block being parsed is held.
class LineReader {
public:
    // The file's lines, decoded in the reading the whole file takes.
    LineReader(const QString &path, bool utf8) : m_file(path), m_utf8(utf8) {
        m_failed = !m_file.open(QIODevice::ReadOnly);
        m_atFileEnd = m_failed;
        findLineEnd();
    }

    // True when the file could not be read to its end.
    bool failed() const { return m_failed; }

    bool atEnd() const { return m_lineEnd < 0; }
    void skip() {
        if (atEnd())
            return;
        m_position = m_lineEnd + 2;
        findLineEnd();
    }

    bool next(QString &line) {
        if (atEnd())
            return false;
        const QByteArrayView bytes = trimmedLine();
        line = windows1252::decodePart(bytes.data(), bytes.size(), m_utf8);
        skip();
        return true;
    }

    // The next line must begin with the key (ignoring case). When the line
    // is at least three characters longer than the key, value receives the
    // text after the key and the three characters that follow it (" = ");
    // otherwise value stays empty and the setting keeps its current value.
    bool keyed(const char *key, std::optional<QString> &value) {
        value.reset();
        if (atEnd())
            return false;
        const QLatin1String keyText(key);
        const QByteArrayView bytes = trimmedLine();
        const qsizetype head = keyText.size() + 3;
        // The usual line: the key and the three characters after it are
        // ASCII, each one byte and one character in either reading, so the
        // line is compared and cut on its bytes and only the value decoded.
        if (bytes.size() >= head && isAscii(bytes.first(head))) {
            const bool matches =
                std::equal(keyText.begin(), keyText.end(), bytes.begin(),
                           [](char a, char b) { return asciiLower(a) == asciiLower(b); });
            if (matches)
                value = windows1252::decodePart(bytes.data() + head, bytes.size() - head, m_utf8);
            skip();
            return matches;
        }
        QString line;
        if (!next(line))
            return false;
        if (!line.startsWith(keyText, Qt::CaseInsensitive))
            return false;
        if (line.size() >= head)
            value = line.mid(head);
        return true;
    }

    // A keyed Boolean, handed to the setter only when the line has a value.
    template <typename Setter> bool keyedBoolean(const char *key, Setter set) {
        std::optional<QString> value;
        if (!keyed(key, value))
            return false;
        if (value)
            set(textToBoolean(*value));
        return true;
    }

    template <typename Setter> bool keyedText(const char *key, Setter set) {
        std::optional<QString> value;
        if (!keyed(key, value))
            return false;
        if (value)
            set(*value);
        return true;
    }

    // A keyed number; a value that is not a number is an error.
    bool keyedNumber(const char *key, std::optional<int> &number) {
        number.reset();
        std::optional<QString> value;
        if (!keyed(key, value))
            return false;
        if (value) {
            bool ok = false;
            const int parsed = value->trimmed().toInt(&ok);
            if (!ok)
                return false;
            number = parsed;
        }
        return true;
    }

    template <typename Setter> bool keyedNumber(const char *key, Setter set) {
        std::optional<int> number;
        if (!keyedNumber(key, number))
            return false;
        if (number)
            set(*number);
        return true;
    }

private:
    static char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    static bool isAscii(QByteArrayView bytes) {
        return std::all_of(bytes.begin(), bytes.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }

    // The current line's bytes without the spaces around it. A space is the
    // same byte in both readings, and never part of a longer UTF-8 sequence.
    QByteArrayView trimmedLine() const {
        qsizetype first = m_position;
        qsizetype last = m_lineEnd;
        const char *data = m_bytes.constData();
        while (first < last && data[first] == ' ')
            ++first;
        while (last > first && data[last - 1] == ' ')
            --last;
        return QByteArrayView(data + first, last - first);
    }

    void findLineEnd() {
        qsizetype from = m_position;
        while ((m_lineEnd = m_bytes.indexOf(QByteArrayView("\r\n"), from)) < 0) {
            // Searched already, but for a CR at the end that may meet its LF
            // in the next block; the kept bytes move to the front.
            const qsizetype searched = std::max<qsizetype>(m_bytes.size() - 1 - m_position, 0);
            if (!readBlock())
                return;
            from = searched;
        }
    }

    // Drops what was parsed and reads the next block behind what is left,
    // into the same buffer: no block is allocated or copied again.
    bool readBlock() {
        if (m_atFileEnd)
            return false;
        const qsizetype kept = m_bytes.size() - m_position;
        if (m_position > 0 && kept > 0)
            std::memmove(m_bytes.data(), m_bytes.constData() + m_position, size_t(kept));
        m_position = 0;
        m_bytes.resize(kept + readBlockBytes);
        const qint64 got = m_file.read(m_bytes.data() + kept, readBlockBytes);
        m_failed = got < 0 || m_file.error() != QFileDevice::NoError;
        m_atFileEnd = m_failed || got == 0;
        m_bytes.resize(kept + (got > 0 ? qsizetype(got) : 0));
        if (m_atFileEnd)
            return false;
        unscrambleBytes(m_bytes.data() + kept, qsizetype(got));
        return true;
    }

    QFile m_file;
    QByteArray m_bytes;
    bool m_atFileEnd = false;
    bool m_failed = false;
    bool m_utf8 = false;
    qsizetype m_position = 0;
    // Where the current line's CR LF begins; -1 when there is no line left.
    qsizetype m_lineEnd = -1;
};

bool readGlobalBlock(LineReader &reader) {
    Settings &config = Settings::instance();
    reader.skip();
    reader.skip();

    if (!reader.keyedBoolean("defaultFullScreen",
                             [&](bool v) { config.setDefaultFullScreen(v); }) ||
        !reader.keyedBoolean("defaultSound", [&](bool v) { config.setDefaultSound(v); }) ||
        !reader.keyedBoolean("defaultShowGameNotes",
                             [&](bool v) { config.setDefaultShowGameNotes(v); }) ||
        !reader.keyedText("language", [&](const QString &v) { config.setLanguageString(v); }) ||
        !reader.keyedBoolean("sortForDosbox", [&](bool v) { config.setDosboxFilterOn(v); }) ||
        !reader.keyedBoolean("sortForScummVM", [&](bool v) { config.setScummvmFilterOn(v); }) ||
        !reader.keyedBoolean("sortForWindows", [&](bool v) { config.setWindowsFilterOn(v); }) ||
        !reader.keyedBoolean("sortForFavourite", [&](bool v) { config.setFavouriteFilterOn(v); }) ||
        !reader.keyedBoolean("sortForCD", [&](bool v) { config.setCdFilterOn(v); }) ||
        !reader.keyedBoolean("sortForInstalled", [&](bool v) { config.setInstalledFilterOn(v); }) ||
        !reader.keyedBoolean("sortForAlpha", [&](bool v) { config.setAlphabeticalOrderOn(v); }) ||
        !reader.keyedText("lastImportedPath",
                          [&](const QString &v) { config.setLastImportedPath(storedPath(v)); }) ||
        !reader.keyedText("lastInstallPath",
                          [&](const QString &v) { config.setLastInstallPath(storedPath(v)); }) ||
        !reader.keyedText("lastGameSourcePath",
                          [&](const QString &v) { config.setLastGameSourcePath(storedPath(v)); }) ||
        !reader.keyedText("lastGameOutputPath",
                          [&](const QString &v) { config.setLastGameOutputPath(storedPath(v)); }) ||
        !reader.keyedNumber("lastSelectedListIndex",
                            [&](int v) { config.setLastSelectedListIndex(v); }))
        return false;

    // The window position and size are only meaningful on a screen of the
    // size they were saved on.
    std::optional<int> savedWidth;
    std::optional<int> savedHeight;
    if (!reader.keyedNumber("lastXResolution", savedWidth) ||
        !reader.keyedNumber("lastYResolution", savedHeight))
        return false;
    const bool sameScreen =
        savedWidth == screenInfo::widthPixels() && savedHeight == screenInfo::heightPixels();
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    if (!reader.keyedNumber("lastPelmaroFormLeft", left) ||
        !reader.keyedNumber("lastPelmaroFormTop", top) ||
        !reader.keyedNumber("lastPelmaroFormWidth", width) ||
        !reader.keyedNumber("lastPelmaroFormHeight", height))
        return false;
    if (sameScreen) {
        if (left)
            mainWindowGeometry().setPelmaroFormLeft(*left);
        if (top)
            mainWindowGeometry().setPelmaroFormTop(*top);
        if (width)
            mainWindowGeometry().setPelmaroFormWidth(*width);
        if (height)
            mainWindowGeometry().setPelmaroFormHeight(*height);
    }
    if (!reader.keyedNumber("lastPelmaroWindowState",
                            [&](int v) { mainWindowGeometry().setPelmaroFormWindowState(v); }))
        return false;

    // Stored for the record only: the profile is worked out below.
    std::optional<QString> ignored;
    if (!reader.keyed("cdromProfile", ignored))
        return false;

    if (!reader.keyedBoolean("dontAskAnyMore",
                             [&](bool v) { config.setDontAskAnyMoreStatus(v); }) ||
        !reader.keyedBoolean("checkForZipPresenceOnStart",
                             [&](bool v) { config.setCheckForZipPresenceOnStart(v); }))
        return false;
    if (!config.getCheckForZipPresenceOnStart())
        config.setLaunchedWithQuickModeCheck(true);
    if (!reader.keyedBoolean("dontAskAnyMoreAnswer",
                             [&](bool v) { config.setDontAskAnyMoreAnswer(v); }))
        return false;

    runFlags().setCdRomProfile(runFlags().getLaunchedFromCd() &&
                               config.getLaunchedWithQuickModeCheck());
    return true;
}

bool readEmulatorBlock(LineReader &reader) {
    Settings &config = Settings::instance();
    reader.skip();
    return reader.keyedText("dosboxPath", [&](const QString &v) {
        config.setDosboxPath(normalizeFolderPath(v));
    }) && reader.keyedText("dosboxVersion", [&](const QString &v) {
        config.setDosboxVersion(v);
    }) && reader.keyedText("scummVMPath", [&](const QString &v) {
        config.setScummVMPath(normalizeFolderPath(v));
    }) && reader.keyedText("scummVMVersion", [&](const QString &v) {
        config.setScummVMVersion(v);
    });
}

// The 11 keyed lines of one game.
bool readGameLines(LineReader &reader, Game &game) {
    return reader.keyedBoolean("isInstalled", [&](bool v) {
        game.setInstallStatus(v);
    }) && reader.keyedText("description", [&](const QString &v) {
        game.setDescription(v);
    }) && reader.keyedText("installFolder", [&](const QString &v) {
        game.setInstallFolder(game.isInstalled() ? normalizeFolderPath(v) : QString());
    }) && reader.keyedText("inputFile", [&](const QString &v) {
        game.setInputFile(storedPath(v));
    }) && reader.keyedText("fullScreen", [&](const QString &v) {
        game.setFullScreenStatus(choiceFromText(v));
    }) && reader.keyedText("sound", [&](const QString &v) {
        game.setSoundStatus(choiceFromText(v));
    }) && reader.keyedText("showGameNotes", [&](const QString &v) {
        game.setShowGameNotesStatus(choiceFromText(v));
    }) && reader.keyedBoolean("isFavourite", [&](bool v) {
        game.setFavouriteStatus(v);
    }) && reader.keyedText("configFileName", [&](const QString &v) {
        game.setConfigFileName(v);
    }) && reader.keyedText("snapFileName", [&](const QString &v) {
        game.setSnapFileName(v);
    }) && reader.keyedBoolean("setupWasExecuted", [&](bool v) { game.setSetupExecutedStatus(v); });
}

// Reads games until the end line; false at the first game that does not fit
// (the games read before it stay).
bool readGamesBlock(LineReader &reader, Catalogue &games) {
    reader.skip();
    if (reader.atEnd())
        return true;
    for (;;) {
        QString line;
        if (!reader.next(line))
            return false;
        const QString id = line.trimmed();
        if (id.isEmpty() || id == endText)
            return true;
        auto game = std::make_shared<Game>();
        game->setId(id);
        QString name;
        if (!reader.next(name) || name.trimmed().isEmpty())
            return false;
        game->setName(name.trimmed());
        if (!readGameLines(reader, *game))
            return false;
        games.addGame(game);
        reader.skip();
    }
}

QString globalPiece() {
    const Settings &config = Settings::instance();
    return crLf + keyedLine("defaultFullScreen", config.getDefaultFullScreen()) +
           keyedLine("defaultSound", config.getDefaultSound()) +
           keyedLine("defaultShowGameNotes", config.getDefaultShowGameNotes()) +
           keyedLine("language", config.getLanguageString()) +
           keyedLine("sortForDosbox", config.isDosboxFilterOn()) +
           keyedLine("sortForScummVM", config.isScummvmFilterOn()) +
           keyedLine("sortForWindows", config.isWindowsFilterOn()) +
           keyedLine("sortForFavourite", config.isFavouriteFilterOn()) +
           keyedLine("sortForCD", config.isCdFilterOn()) +
           keyedLine("sortForInstalled", config.isInstalledFilterOn()) +
           keyedLine("sortForAlpha", config.isAlphabeticalOrderOn()) +
           keyedLine("lastImportedPath", config.getLastImportedPath()) +
           keyedLine("lastInstallPath", config.getLastInstallPath()) +
           keyedLine("lastGameSourcePath", config.getLastGameSourcePath()) +
           keyedLine("lastGameOutputPath", config.getLastGameOutputPath()) +
           keyedLine("lastSelectedListIndex", qint64(config.getLastSelectedListIndex())) +
           keyedLine("lastXResolution", qint64(screenInfo::widthPixels())) +
           keyedLine("lastYResolution", qint64(screenInfo::heightPixels())) +
           keyedLine("lastPelmaroFormLeft", qint64(mainWindowGeometry().getPelmaroFormLeft())) +
           keyedLine("lastPelmaroFormTop", qint64(mainWindowGeometry().getPelmaroFormTop())) +
           keyedLine("lastPelmaroFormWidth", qint64(mainWindowGeometry().getPelmaroFormWidth())) +
           keyedLine("lastPelmaroFormHeight", qint64(mainWindowGeometry().getPelmaroFormHeight())) +
           keyedLine("lastPelmaroWindowState",
                     qint64(mainWindowGeometry().getPelmaroFormWindowState())) +
           keyedLine("cdromProfile", false) +
           keyedLine("dontAskAnyMore", config.getDontAskAnyMoreStatus()) +
           keyedLine("checkForZipPresenceOnStart", config.getCheckForZipPresenceOnStart()) +
           keyedLine("dontAskAnyMoreAnswer", config.getDontAskAnyMoreAnswer());
}

QString emulatorPiece() {
    const Settings &config = Settings::instance();
    return crLf + keyedLine("dosboxPath", config.getDosboxPath()) +
           keyedLine("dosboxVersion", config.getDosboxVersion()) +
           keyedLine("scummVMPath", config.getScummVMPath()) +
           keyedLine("scummVMVersion", config.getScummVMVersion());
}

// An identifier or name that is blank or the end line would end the games
// block when the file is read back and lose every later game: the record's
// setters mend such a text, so the file and the catalogue stay alike.
bool endsGamesBlock(const QString &text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == endText;
}

QString gamePiece(Game &game) {
    if (endsGamesBlock(game.getId()))
        game.setId(game.getId());
    if (endsGamesBlock(game.getName()))
        game.setName(game.getName());
    return crLf + game.getId() + crLf + game.getName() + crLf +
           keyedLine("isInstalled", game.isInstalled()) +
           keyedLine("description", storedDescription(game.getDescription())) +
           keyedLine("installFolder", game.getInstallFolder()) +
           keyedLine("inputFile", game.getInputFile()) +
           keyedLine("fullScreen", choiceText(game.getFullScreenStatus())) +
           keyedLine("sound", choiceText(game.getSoundStatus())) +
           keyedLine("showGameNotes", choiceText(game.getShowGameNotesStatus())) +
           keyedLine("isFavourite", game.isFavourite()) +
           keyedLine("configFileName", game.getConfigFileName()) +
           keyedLine("snapFileName", game.getSnapFileName()) +
           keyedLine("setupWasExecuted", game.wasSetupExecuted());
}

} // namespace

QString MainConfigFile::fileHeader() {
    return headerText;
}

MainConfigFile::MainConfigFile() : m_file(std::make_unique<TextFile>()) {}

MainConfigFile::MainConfigFile(const QString &path) : MainConfigFile() {
    setConfigFilePath(path);
    // The outcome stays in the loaded and corrupt flags.
    if (m_present)
        (void)readConfigFile();
}

MainConfigFile::~MainConfigFile() = default;

void MainConfigFile::setConfigFilePath(const QString &path) {
    m_file = std::make_unique<TextFile>();
    m_file->setPath(path);
    m_present = m_file->exists();
}

QString MainConfigFile::getPath() const {
    return m_file->getPath();
}

bool MainConfigFile::exists() {
    if (!m_present && m_file->isPathSet() && m_file->exists())
        m_present = true;
    return m_present;
}

Catalogue &MainConfigFile::getGames() {
    if (!m_games)
        m_games = std::make_unique<Catalogue>();
    return *m_games;
}

bool MainConfigFile::checkGamesFiles() {
    // The pictures have their new names on disk now: the file that names
    // them is saved at once, not at the close, so that a crash in between
    // leaves no game naming a picture that moved.
    return !getGames().checkGamesFiles() || save();
}

bool MainConfigFile::readConfigFile() {
    Catalogue &games = getGames();
    // Settings and games are replaced by what the file holds; a damaged file
    // keeps no games unless its settings blocks are whole.
    games.reset();

    // Parsed a line at a time: the file is never held as text, and the
    // lines are never all held at once. Read twice, a block at a time: the
    // reading (UTF-8 or Windows-1252) is the whole file's, and the file's
    // bytes are never held whole.
    windows1252::Utf8Reading reading;
    bool ok = m_file->readPlainBlocks(true, readBlockBytes, [&reading](QByteArray &block) {
        reading.add(block);
        return true;
    });
    LineReader reader(m_file->getPath(), reading.isUtf8());
    QString header;
    ok = ok && reader.next(header) && headerWordsMatch(header, headerText);
    ok = ok && readGlobalBlock(reader);
    ok = ok && readEmulatorBlock(reader);
    ok = ok && readGamesBlock(reader, games);
    ok = ok && !reader.failed();

    if (!ok)
        m_corrupt = true;
    m_loaded = true;
    return ok;
}

void MainConfigFile::writePieces(StoredTextWriter &writer) {
    // Each piece is evened on its own, so scrambling the whole equals
    // scrambling the pieces one by one as the Windows program does.
    writer.append(TextFile::evenText(headerText + crLf + crLf));
    writer.append(TextFile::evenText(globalPiece()));
    writer.append(TextFile::evenText(emulatorPiece()));
    for (const GameHandle &game : getGames().getList())
        writer.append(TextFile::evenText(gamePiece(*game)));
    writer.append(TextFile::evenText(crLf + endText + crLf));
}

QByteArray MainConfigFile::buildContent(bool scramble) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Writing into memory cannot fail.
    (void)StoredTextWriter::write(buffer, scramble,
                                  [this](StoredTextWriter &writer) { writePieces(writer); });
    return buffer.buffer();
}

QByteArray MainConfigFile::buildPlainContent() {
    return buildContent(false);
}

QByteArray MainConfigFile::buildStoredContent() {
    return buildContent(true);
}

bool MainConfigFile::save() {
    const QString path = getPath();
    if (path.isEmpty()) {
        failSave();
        return false;
    }
    // Written beside the old file as it is made, and renamed over it only
    // once complete.
    const bool written =
        createFolderTree(QFileInfo(path).absolutePath()) &&
        writeFileAtomically(path, [this](QIODevice &file) {
            return StoredTextWriter::write(
                file, true, [this](StoredTextWriter &writer) { writePieces(writer); });
        });
    if (!written) {
        m_present = m_file->exists();
        failSave();
        return false;
    }
    m_present = true;
    return true;
}

void MainConfigFile::failSave() {
    if (m_language)
        currentUserInterface().showMessage(m_language->getMsg(Message::CannotCreateFile), getPath(),
                                           MessageIcon::critical);
    clearRunningMarker();
    programEnd();
}

MainConfigFile::ProgramEndHandler MainConfigFile::setProgramEndHandler(ProgramEndHandler handler) {
    const ProgramEndHandler previous = programEnd;
    programEnd = handler ? handler : defaultProgramEnd;
    return previous;
}
