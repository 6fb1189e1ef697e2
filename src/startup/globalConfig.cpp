/*
 * Keeps the program-wide settings in one object made on first use: folders, sort choices, emulator
 * paths and versions, default game options, last used paths and the main window's place and size
 * in twips. reset fills every value from the executable's folder and the screen, so the Data paths
 * all hang below that folder. The window setters clamp what they are given to the screen and the
 * minimum size, while reset assigns the computed defaults directly. Tests can point the folder
 * elsewhere and clear the extra state that reset leaves alone.
 */
#include "startup/globalConfig.h"

#include "platform/environment.h"
#include "platform/screenInfo.h"
#include "util/foldersUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A function-local static, so the override exists before any settings object; empty means no
// override.
QString &executableFolderOverride() {
    static QString folder;
    return folder;
}

// Order of choice: the tests' override, then the application's folder, and before an application
// object exists, the folder of /proc/self/exe, whose last section (the file name) is cut off.
QString executableFolder() {
    if (!executableFolderOverride().isEmpty())
        return executableFolderOverride();
    if (QCoreApplication::instance() != nullptr)
        return globalConfig::programFolder(QCoreApplication::applicationDirPath());
    return globalConfig::programFolder(QFileInfo(QStringLiteral("/proc/self/exe"))
                                           .canonicalFilePath()
                                           .section(QLatin1Char('/'), 0, -2));
}

// std::lround rounds halves away from zero, so 0.5 becomes 1 and -0.5 becomes -1.
int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

// Where a share of the screen is smaller, the first start takes this size if
// the screen has room for it beside a margin.
constexpr int comfortableFormWidthPixels = 1000;
constexpr int comfortableFormHeightPixels = 640;
// Kept free beside the comfortable size, so on a 1024-pixel-wide screen the roomy width is
// min(1000, 976) = 976.
constexpr int defaultFormMarginPixels = 48;

// A side of the first start's window, in Qt's pixels: a share of the
// screen's side, at least the comfortable size where the screen has room.
int defaultSidePixels(int screenPixels, int minimum, int comfortable, int largest) {
    // The result is clamped last: the minimum wins over the largest, and the share wins over the
    // roomy size only when it is bigger.
    const int share = screenPixels * globalConfig::defaultFormQuarters / 4;
    const int roomy = std::min(comfortable, screenPixels - defaultFormMarginPixels);
    return std::max(minimum, std::min(largest, std::max(share, roomy)));
}

} // namespace

// The pointer is never deleted, so the object stays valid through static destruction and after the
// application object is gone.
globalConfig &globalConfig::instance() {
    // Created on first use and never destroyed: it outlives every window
    // and the application object.
    static globalConfig *const config = [] {
        auto *created = new globalConfig;
        created->reset();
        return created;
    }();
    return *config;
}

// The side is worked out in Qt's pixels and then turned into twips with the screen's factor before
// rounding.
int globalConfig::defaultFormWidth() {
    return rounded(defaultSidePixels(screenInfo::widthPixels(), minimumFormWidthPixels,
                                     comfortableFormWidthPixels, largestDefaultFormWidthPixels) *
                   screenInfo::twipsPerPixelX());
}

int globalConfig::defaultFormHeight() {
    return rounded(defaultSidePixels(screenInfo::heightPixels(), minimumFormHeightPixels,
                                     comfortableFormHeightPixels, largestDefaultFormHeightPixels) *
                   screenInfo::twipsPerPixelY());
}

// Centres the default window; a window wider than the screen gets 0 instead of a negative left.
int globalConfig::defaultFormLeft() {
    return std::max(0, rounded((screenInfo::widthTwips() - defaultFormWidth()) / 2.0));
}

int globalConfig::defaultFormTop() {
    return std::max(0, rounded((screenInfo::heightTwips() - defaultFormHeight()) / 2.0));
}

int globalConfig::minimumFormWidth() {
    return rounded(minimumFormWidthPixels * screenInfo::twipsPerPixelX());
}

int globalConfig::minimumFormHeight() {
    return rounded(minimumFormHeightPixels * screenInfo::twipsPerPixelY());
}

// An installed layout puts the program in a bin folder beside share/pelmaro; cleanPath removes the
// "..", otherwise the executable's folder itself is the program folder.
QString globalConfig::programFolder(const QString &executableFolder) {
    const QDir folder(executableFolder);
    if (folder.dirName() == QLatin1String("bin")) {
        const QString installed = folder.absoluteFilePath(QStringLiteral("../share/pelmaro"));
        if (QFileInfo(installed).isDir())
            return QDir::cleanPath(installed);
    }
    return executableFolder;
}

void globalConfig::reset() {
    // The Data paths below are appended straight to this value without adding a separator.
    m_pelmaroExecutablePath = normalizeFolderPath(executableFolder());
    m_pelmaroExecutableDrive = getDriveRoot(m_pelmaroExecutablePath);
    // Without a drive root the executable's drive is taken as the file system's root.
    if (m_pelmaroExecutableDrive.isEmpty())
        m_pelmaroExecutableDrive = QStringLiteral("/");

    m_hardDiskPelmaroPath.clear();
    m_hardDiskPelmaroConfigPath.clear();
    m_hardDiskPelmaroDrive.clear();
    m_registryPath.clear();
    m_tempPath.clear();

    m_sortForDosbox = false;
    m_sortForScummVM = false;
    m_sortForWindows = false;
    m_sortForFavourite = false;
    m_sortForCD = false;
    m_sortForInstalled = false;
    m_sortForAlpha = true;

    m_dosboxPath = m_pelmaroExecutablePath + QStringLiteral("Data/Emulators/Dosbox/");
    m_dosboxVersion = QStringLiteral("0.65");
    m_scummVMPath = m_pelmaroExecutablePath + QStringLiteral("Data/Emulators/ScummVM/");
    // ScummVM starts with the same version text as DOSBox.
    m_scummVMVersion = m_dosboxVersion;

    m_defaultFullScreen = false;
    m_defaultSound = true;
    m_defaultShowGameNotes = true;

    m_lastImportedPath = m_pelmaroExecutablePath + QStringLiteral("Data/ZipGames/");
    m_lastInstallPath.clear();
    m_lastGameSourcePath = normalizeFolderPath(userDesktopFolder());
    m_lastGameOutputPath = m_pelmaroExecutablePath + QStringLiteral("Data/ZipGames/");
    m_lastSelectedListIndex = 0;

    // Set directly, not through the setters, so these defaults are not clamped again.
    m_pelmaroFormLeft = defaultFormLeft();
    m_pelmaroFormTop = defaultFormTop();
    m_pelmaroFormWidth = defaultFormWidth();
    m_pelmaroFormHeight = defaultFormHeight();
    m_pelmaroFormWindowState = 0;

    m_languageString.clear();

    m_launchedFromCd = false;
    m_launchedWithQuickModeCheck = false;
    m_cdRomProfile = false;
    m_checkForZipPresenceOnStart = false;
    m_dontAskAnyMoreStatus = true;
    m_dontAskAnyMoreAnswer = false;
    m_automaticZipFileInfo = false;
    m_automaticInstallFolderInfo = false;
    m_configFileWasPresent = false;
    m_noTextEditorTold = false;
}

// Takes effect at the next reset; the paths already held stay until then.
void globalConfig::setExecutableFolderForTests(const QString &folder) {
    executableFolderOverride() = folder;
}

// Beyond reset, also clears the language handle, the produced configuration list and the sleep
// flag, and stops a running sleep timer.
void globalConfig::resetForTests() {
    reset();
    m_languageHndl = nullptr;
    m_producedConfigFileList.clear();
    m_sleepTimerVal = 0;
    if (m_sleepTimer != nullptr)
        m_sleepTimer->stop();
}

// A left outside 0 to the screen's width falls back to the centred default, so a saved value of
// -300 becomes defaultFormLeft().
void globalConfig::setPelmaroFormLeft(int value) {
    if (value > screenInfo::widthTwips() || value < 0)
        value = defaultFormLeft();
    m_pelmaroFormLeft = value;
}

void globalConfig::setPelmaroFormTop(int value) {
    if (value > screenInfo::heightTwips() || value < 0)
        value = defaultFormTop();
    m_pelmaroFormTop = value;
}

// Only a lower bound: any width at or above the minimum is kept, even one wider than the screen.
void globalConfig::setPelmaroFormWidth(int value) {
    if (value < minimumFormWidth())
        value = minimumFormWidth();
    m_pelmaroFormWidth = value;
}

void globalConfig::setPelmaroFormHeight(int value) {
    if (value < minimumFormHeight())
        value = minimumFormHeight();
    m_pelmaroFormHeight = value;
}

// Made once an application object exists, returning null before that; the timer has no parent, and
// its timeout stops it and sets the sleep value to 1.
QTimer *globalConfig::getSleepTimer() {
    if (m_sleepTimer == nullptr && QCoreApplication::instance() != nullptr) {
        m_sleepTimer = new QTimer;
        m_sleepTimer->setSingleShot(true);
        m_sleepTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_sleepTimer, &QTimer::timeout, [this] {
            m_sleepTimer->stop();
            m_sleepTimerVal = 1;
        });
    }
    return m_sleepTimer;
}
