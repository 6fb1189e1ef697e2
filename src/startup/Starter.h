#pragma once

#include "language/Message.h"
#include "platform/PlayRequestChannel.h"

#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class MainConfigFile;
class InstanceLock;
class AvailableLanguages;
class StartupWindows;

// The start-up sequence, from the launch to the opening of the main window,
// in two phases. The first (load) makes sure only one instance runs, shows
// the splash, creates the configuration file object (which decides the main
// folder and reads Pelmaro.cfg) and the language list, settles the language,
// refuses unsuitable machines, repairs or asks for what is missing, and arms
// the finishing timer. The second (finishStartup, 2500 ms later) saves the configuration,
// makes the main folder's Data folders on a hard-disk start and opens the
// main window; when there is no main window to open, it ends the program.
//
// Questions and messages go through the user seam, the splash and the main
// window through StartupWindows.
class Starter {
public:
    Starter(StartupWindows &windows, InstanceLock &lock);
    ~Starter();
    Starter(const Starter &) = delete;
    Starter &operator=(const Starter &) = delete;

    // Asks for one game to be played instead of the main window being
    // opened (pelmaro --play ID): phase 2 plays it and ends the program with
    // the status of playRequest (1 when the start-up ended before). A start
    // that gives way to another running instance then ends with
    // playRequest::otherInstanceStatus.
    void setPlayRequest(const QString &gameId) { m_playId = gameId; }
    // Before anything else, and again instead of giving way, a play request
    // is handed to a running program that listens on this socket
    // (playRequestChannel); its answer is the exit status.
    void setPlaySocketPath(const QString &path) { m_playSocketPath = path; }
    [[nodiscard]] bool wasHandedOver() const { return m_handedOver; }

    // Phase 1; ends by arming the finishing timer unless the program ends at once.
    void load();
    // Phase 2, what the finishing timer runs.
    void finishStartup();

    // Shows or hides the splash.
    void clessformVisible(bool visible);

    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] bool isMainWindowShown() const { return m_mainWindowShown; }
    [[nodiscard]] bool hasEndedProgram() const { return m_programEnded; }
    [[nodiscard]] bool isFinishPending() const { return m_finishTimer.isActive(); }

    // The objects made by phase 1; released when phase 2 unloads the
    // start-up.
    const std::shared_ptr<MainConfigFile> &getConfigFile() const { return m_configFile; }
    const std::shared_ptr<AvailableLanguages> &getLanguages() const { return m_languages; }

    // The message of the machine check that refuses to run: one for a
    // network drive, one for a screen below 1024 x 768 pixels, none when the
    // machine is fine.
    static std::optional<Message::Id> refusalMessage(int driveClass, int screenWidth,
                                                     int screenHeight);

    // The timers' intervals.
    static constexpr int otherInstanceInterval = 1000;
    static constexpr int finishDelay = 2500;
    static constexpr int handOverConnectWait = 1000;

private:
    // Steps 3 and 4: reads the marker and waits for, or gives way to, another
    // instance. False when the program ends.
    [[nodiscard]] bool waitForOtherInstance();
    [[nodiscard]] bool settleLanguage();
    [[nodiscard]] bool checkMachine();
    void endProgram(int exitCode);
    // Ending because another instance runs.
    void giveWay();
    // True when the running program took the play request and the program
    // ends with its answer.
    [[nodiscard]] bool handOverPlayRequest();
    void playRequestedGame();
    void pollOtherInstance();
    void randomPause();

    StartupWindows &m_windows;
    InstanceLock &m_lock;
    std::shared_ptr<MainConfigFile> m_configFile;
    std::shared_ptr<AvailableLanguages> m_languages;
    bool m_started = false;
    bool m_ready = false;
    bool m_timerArmed = false;
    bool m_mainWindowShown = false;
    bool m_gaveUp = false;
    bool m_programEnded = false;
    // The machine was refused or the main window failed: the program ends
    // with status 1 (0 when the user chose to end it).
    bool m_refused = false;
    quint16 m_otherInstanceTicks = 0;
    QString m_playId;
    QString m_playSocketPath = playRequestChannel::socketPath();
    bool m_handedOver = false;
    // Until the requested game has been looked for, it was not played.
    int m_playStatus = 1;
    QTimer m_otherInstanceTimer;
    QTimer m_finishTimer;
};
