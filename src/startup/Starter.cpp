#include "startup/Starter.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MainConfigFile.h"
#include "catalogue/MainWindowGeometry.h"
#include "catalogue/RunFlags.h"
#include "language/AvailableLanguages.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "language/SystemLanguage.h"
#include "launch/ProcessTable.h"
#include "launch/ScummvmEmulator.h"
#include "platform/PlayRequestChannel.h"
#include "platform/RunningInstance.h"
#include "platform/ScreenInfo.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"
#include "startup/MainFolder.h"
#include "startup/PlayRequest.h"
#include "startup/StartupPause.h"
#include "startup/StartupWindows.h"
#include "util/FilesUtils.h"
#include "util/FoldersUtils.h"
#include "util/Utils.h"

#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace {

// "Language", the title of the language menu: each language's word for the
// start-up's question.
constexpr Message::Id languageQuestionMessage = Message::LanguageMenu;

const QString registryKey = QStringLiteral("Pelmaro");
const QString markerValue = QStringLiteral("PelmaroExecutable");
const QString messageTitle = QStringLiteral("Pelmaro");

void showPlainMessage(const QString &text) {
    currentUserInterface().showMessage(text, messageTitle, MessageIcon::none);
}

} // namespace

Starter::Starter(StartupWindows &windows, InstanceLock &lock) : m_windows(windows), m_lock(lock) {
    m_otherInstanceTimer.setInterval(otherInstanceInterval);
    QObject::connect(&m_otherInstanceTimer, &QTimer::timeout, [this] { pollOtherInstance(); });
    m_finishTimer.setInterval(finishDelay);
    QObject::connect(&m_finishTimer, &QTimer::timeout, [this] { finishStartup(); });
}

Starter::~Starter() {
    // The language object of the settings belongs to the list: when the
    // list goes with this object, the settings must not keep pointing at it.
    if (m_languages && m_languages.use_count() == 1)
        setCurrentLanguage(nullptr);
}

std::optional<Message::Id> Starter::refusalMessage(int driveClass, int screenWidth,
                                                   int screenHeight) {
    if (driveClass == driveNetwork)
        return Message::CannotRunFromNetworkDrive;
    if (screenWidth < 1024 || screenHeight < 768)
        return Message::MinimumScreenResolution;
    return std::nullopt;
}

void Starter::clessformVisible(bool visible) {
    m_windows.setSplashVisible(visible);
}

void Starter::randomPause() {
    pause(int(QRandomGenerator::global()->bounded(500)) + 1);
}

void Starter::endProgram(int exitCode) {
    m_programEnded = true;
    m_otherInstanceTimer.stop();
    m_finishTimer.stop();
    clessformVisible(false);
    m_windows.endProgram(exitCode);
}

void Starter::giveWay() {
    if (!m_playId.isEmpty() && handOverPlayRequest())
        return;
    endProgram(m_playId.isEmpty() ? 0 : playRequest::otherInstanceStatus);
}

bool Starter::handOverPlayRequest() {
    // No running program listens: nothing to hand over.
    if (!QFileInfo::exists(m_playSocketPath))
        return false;
    // The splash would stand on the screen for as long as the game runs.
    clessformVisible(false);
    const std::optional<int> status =
        playRequestChannel::handOver(m_playId, handOverConnectWait, m_playSocketPath);
    if (!status) {
        clessformVisible(true);
        return false;
    }
    m_handedOver = true;
    endProgram(*status);
    return true;
}

// What the main window's Play button does, without the window; the
// catalogue is saved again after the game (the launch may change its state).
void Starter::playRequestedGame() {
    Catalogue &games = m_configFile->getGames();
    games.setLanguage(currentLanguage());
    // The first start offers the packages beside the program, as the main
    // window's first start does: the game asked for may be one of them.
    // Whether anything was imported does not matter here, and a save that
    // fails reports itself and ends the program through its end handler.
    if (!runFlags().getConfigFileWasPresent()) {
        (void)games.autoImportGames();
        (void)m_configFile->save();
    }
    m_playStatus = playRequest::exitStatusOf(playRequest::play(games, m_playId));
    (void)m_configFile->save();
    clearRunningMarker();
}

void Starter::pollOtherInstance() {
    m_otherInstanceTimer.stop();
    if (m_otherInstanceTicks == 3) {
        m_gaveUp = true;
        return;
    }
    ++m_otherInstanceTicks;
    m_timerArmed = false;
}

bool Starter::waitForOtherInstance() {
    const QString marker = SettingsStore().value(registryKey, markerValue).trimmed();
    randomPause();

    if (marker.isEmpty()) {
        // The stand-in for the system's own "another instance runs" check.
        if (!m_lock.tryLock()) {
            giveWay();
            return false;
        }
        return true;
    }

    // This instance counts itself when the marker holds its own name.
    const int threshold = marker.compare(ownExecutableFileName(), Qt::CaseInsensitive) == 0 ? 2 : 1;
    bool waited = false;
    while (processCountReaches(marker, threshold)) {
        waited = true;
        if (!m_timerArmed) {
            m_timerArmed = true;
            m_otherInstanceTimer.start();
        }
        // Lets the splash animate and the timer fire.
        pause(100);
        if (m_gaveUp) {
            giveWay();
            return false;
        }
    }
    if (waited)
        pause(2500);
    return true;
}

bool Starter::settleLanguage() {
    Settings &config = Settings::instance();
    const QString stored = config.getLanguageString();
    bool mustAsk = stored.isEmpty() || !m_languages->isPresent(stored);
    if (m_languages->getList().size() == 1) {
        config.setLanguageString(m_languages->getList().front()->getLanguageString());
        mustAsk = false;
    }
    if (mustAsk) {
        config.setLanguageString(QString());
        clessformVisible(false);
        // Asked in the desktop's language, that language preselected.
        const QStringList names = m_languages->getNames();
        QStringList questions;
        for (const auto &language : m_languages->getList())
            questions.append(language->getMsg(languageQuestionMessage));
        currentUserInterface().showLanguageSelection(names, systemLanguageIndex(names, QLocale()),
                                                     questions);
        clessformVisible(true);
    }
    if (config.getLanguageString().isEmpty()) {
        clessformVisible(false);
        return false;
    }
    m_languages->setCurrentLanguageString(config.getLanguageString());
    setCurrentLanguage(m_languages->current());
    return true;
}

bool Starter::checkMachine() {
    // The screen's own pixels: a desktop scaled to 200 % still shows
    // everything on a large enough screen.
    const std::optional<Message::Id> message =
        refusalMessage(classifyDrive(Settings::instance().getPelmaroExecutablePath()),
                       screenInfo::widthDevicePixels(), screenInfo::heightDevicePixels());
    if (!message)
        return true;
    QString text = currentMessage(*message);
    if (*message == Message::MinimumScreenResolution)
        text += QStringLiteral(" 1024x768.");
    m_refused = true;
    // The splash would cover the message.
    clessformVisible(false);
    showPlainMessage(text);
    return false;
}

void Starter::load() {
    m_mainWindowShown = false;
    clessformVisible(true);
    m_started = false;
    m_ready = false;
    m_timerArmed = false;
    randomPause();
    // A running program plays the game itself.
    if (!m_playId.isEmpty() && handOverPlayRequest())
        return;
    if (!waitForOtherInstance())
        return;
    // A start that found no process of the marker's name may still meet a
    // running instance under another name: the lock decides.
    m_otherInstanceTimer.stop();
    if (!m_lock.tryLock()) {
        giveWay();
        return;
    }
    // The lock is what keeps a second instance out; the marker only spares
    // the next start its wait, so a marker that cannot be written is no error.
    static_cast<void>(SettingsStore().setValue(registryKey, markerValue, ownExecutableFileName()));
    // Creating the configuration file object decides the main folder and
    // reads Pelmaro.cfg.
    Settings &config = Settings::instance();
    config.reset();
    runFlags() = RunFlags();
    mainWindowGeometry().reset();
    m_configFile = std::make_shared<MainConfigFile>();
    decideMainFolder(*m_configFile);
    m_languages = std::make_shared<AvailableLanguages>();

    const bool prepared = [this, &config] {
        if (!settleLanguage() || !checkMachine())
            return false;
        // The save at the end of the start-up repairs a damaged file.
        if (m_configFile->isCorrupt()) {
            clessformVisible(false);
            showPlainMessage(currentMessage(Message::ConfigFileDamagedReset));
            clessformVisible(true);
        }
        // A CD/DVD start without a hard-disk folder asks for one.
        if (m_configFile->isPathUndefined()) {
            clessformVisible(false);
            m_configFile->setLanguage(currentLanguage());
            if (setRemotePath(*m_configFile) == RemotePathResult::endProgram) {
                endProgram(1);
                return false;
            }
            clessformVisible(true);
            if (m_configFile->isPathUndefined()) {
                m_refused = true;
                clessformVisible(false);
                return false;
            }
        }
        m_windows.setHandlers(m_languages, m_configFile);
        ScummvmEmulator scummVM;
        // Without the standard files ScummVM starts from its own defaults.
        if (!fileExists(ScummvmEmulator::settingsFilePath()))
            (void)scummVM.createStandardIni();
        if (!fileExists(ScummvmEmulator::addedGamesFilePath()))
            (void)scummVM.createStandardList();
        return true;
    }();
    if (m_programEnded)
        return;
    m_ready = prepared;
    m_started = true;
    m_finishTimer.start();
}

void Starter::finishStartup() {
    m_finishTimer.stop();
    Settings &config = Settings::instance();
    if (m_ready) {
        m_ready = false;
        // The Windows program registered its zip component and gave everyone
        // full access to the main folder here; on Linux the zip component is
        // a library and no access rights are ever widened.
        clessformVisible(false);
        if (m_configFile->exists())
            runFlags().setConfigFileWasPresent(true);
        // A failed save reports itself and ends the program.
        (void)m_configFile->save();
        const QString mainFolder = normalizeFolderPath(config.getHardDiskPelmaroPath());
        if (mainFolder == normalizeFolderPath(config.getPelmaroExecutablePath())) {
            for (const char *folder :
                 {"Data/ZipGames/", "Data/Emulators/Dosbox/", "Data/Emulators/ScummVM/"})
                // Only a convenience for the folder dialogs: an import or a
                // launch that needs the folder says so itself.
                static_cast<void>(createFolderTree(mainFolder + QLatin1String(folder)));
        }
        if (!m_playId.isEmpty()) {
            playRequestedGame();
        } else if (m_windows.showMainWindow()) {
            m_mainWindowShown = true;
        } else {
            m_refused = true;
            showPlainMessage(currentMessage(Message::NeedsAdministratorOnce));
            m_windows.unloadMainWindow();
        }
    }
    if (m_started) {
        clessformVisible(false);
        // Unloading the start-up: the main window keeps its own references.
        if (!m_mainWindowShown && m_languages)
            setCurrentLanguage(nullptr);
        m_configFile.reset();
        m_languages.reset();
        if (!m_mainWindowShown)
            endProgram(m_refused ? 1 : m_playId.isEmpty() ? 0 : m_playStatus);
    }
}
