/*
 * Locates the ScummVM executable and writes its standard settings and game-list files into the
 * configuration folder. The two standard line lists are built once and shared by reference; the
 * create methods pass them to appendLines, which writes each line with a CR LF end. Every
 * identifier in the list has a matching section header in the settings lines, and each passes
 * isGameIdentifier.
 */
#include "launch/ScummvmEmulator.h"

#include "launch/DosboxEmulator.h"
#include "settings/Settings.h"
#include "storage/TextFile.h"
#include "util/FoldersUtils.h"

#include <QStringList>

namespace {

// The subfolder is joined without a separator, so the configured path must already end with one.
QString scummVMConfigFolder() {
    return Settings::instance().getHardDiskPelmaroConfigPath() +
           QStringLiteral("Emulators/ScummVM/");
}

// Every line goes through dumpString on its own, so an odd line gets the
// padding blank before its CR LF, as in every record file of the program.
bool appendLines(const QString &path, const QStringList &lines) {
    TextFile file;
    file.setPath(path);
    if (!file.create())
        return false;
    // Writing goes on after a failed line: the write comes before `&& written`, so every line is
    // tried and any failure makes the result false.
    bool written = true;
    for (const QString &line : lines) {
        QString text = line + QStringLiteral("\r\n");
        written = file.dumpString(text, false) && written;
    }
    return written;
}

} // namespace

QString ScummvmEmulator::settingsFilePath() {
    return scummVMConfigFolder() + QStringLiteral("ScummVM.ini");
}

QString ScummvmEmulator::addedGamesFilePath() {
    return scummVMConfigFolder() + QStringLiteral("AddedGames.txt");
}

void ScummvmEmulator::setPath(const QString &path) {
    // Stored normalized; getPath resolves this folder together with the executable name each time
    // it is asked.
    m_path = normalizeFolderPath(path);
}

QString ScummvmEmulator::getPath() const {
    return resolveEmulatorFolder(m_path, executableFileName());
}

bool ScummvmEmulator::isGameIdentifier(const QString &id) {
    // An empty text or a leading '-' fails before the loop, so "--logfile=x" is refused here.
    if (id.isEmpty() || id.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : id) {
        const char16_t code = c.unicode();
        // Only ASCII ranges are tested, so a non-ASCII letter, a blank or a dot makes the text
        // fail: "monkey2" and "comi:it" pass, "a b" does not.
        const bool allowed = (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') ||
                             (code >= u'0' && code <= u'9') || code == u'_' || code == u'-' ||
                             code == u':';
        if (!allowed)
            return false;
    }
    return true;
}

QStringList ScummvmEmulator::soundOffSwitches() {
    return {QStringLiteral("-m0"), QStringLiteral("-s0"), QStringLiteral("-r0")};
}

const QStringList &ScummvmEmulator::standardIniLines() {
    // Built once on first call and returned by reference; the empty entries become blank lines
    // between the sections, and each section's path= is left empty.
    static const QStringList lines = {
        QStringLiteral("[scummVM]"),
        QStringLiteral("midi_gain = 100"),
        QStringLiteral("music_volume = 192"),
        QStringLiteral("speech_volume = 192"),
        QStringLiteral("browser_lastpath="),
        QStringLiteral("aspect_ratio = False"),
        QStringLiteral("music_driver = auto"),
        QStringLiteral("lastselectedgame="),
        QStringLiteral("native_mt32 = False"),
        QStringLiteral("subtitles = False"),
        QStringLiteral("fullScreen = False"),
        QStringLiteral("sfx_volume = 192"),
        QStringLiteral("talkspeed = 60"),
        QStringLiteral("speech_mute = False"),
        QStringLiteral("autosave_period = 300"),
        QStringLiteral("enable_gs = False"),
        QStringLiteral("multi_midi = False"),
        QStringLiteral("versioninfo=0.10.0"),
        QString(),
        QStringLiteral("[zak-fm]"),
        QStringLiteral("description=Zak McKracken and the Alien Mindbenders (FM-TOWNS/FM-TOWNS)"),
        QStringLiteral("path="),
        QStringLiteral("platform = fmtowns"),
        QStringLiteral("gameId = zak"),
        QString(),
        QStringLiteral("[indy3-fm]"),
        QStringLiteral("description=Indiana Jones and the Last Crusade (FM-TOWNS/FM-TOWNS)"),
        QStringLiteral("path="),
        QStringLiteral("platform = fmtowns"),
        QStringLiteral("gameId = indy3"),
        QString(),
        QStringLiteral("[comi-it]"),
        QStringLiteral("description=Monkey island 3"),
        QStringLiteral("path="),
        QStringLiteral("platform = windows"),
        QStringLiteral("gameId = comi"),
        QStringLiteral("language = it"),
        QString(),
        QStringLiteral("[simon1-it]"),
        QStringLiteral("description=Simon the sorcerer"),
        QStringLiteral("path="),
        QStringLiteral("platform = pc"),
        QStringLiteral("gameId = simon1"),
        QStringLiteral("language = it"),
        QString(),
        QStringLiteral("[lure-it]"),
        QStringLiteral("description=Lure of the temptress"),
        QStringLiteral("path="),
        QStringLiteral("platform = pc"),
        QStringLiteral("gameId = lure"),
        QStringLiteral("language = it"),
    };
    return lines;
}

const QStringList &ScummvmEmulator::standardListLines() {
    // Each identifier names a section of standardIniLines, listed in a different order.
    static const QStringList lines = {
        QStringLiteral("lure-it"), QStringLiteral("zak-fm"),    QStringLiteral("indy3-fm"),
        QStringLiteral("comi-it"), QStringLiteral("simon1-it"),
    };
    return lines;
}

// Both writers append to their target path; the result is false when the file cannot be created or
// any line failed.
bool ScummvmEmulator::createStandardIni() {
    return appendLines(settingsFilePath(), standardIniLines());
}

bool ScummvmEmulator::createStandardList() {
    return appendLines(addedGamesFilePath(), standardListLines());
}
