#pragma once

#include "catalogue/Catalogue.h"
#include "language/Message.h"
#include "ui/main_window/CommandStates.h"
#include "ui/main_window/ListFilters.h"
#include "ui/main_window/MainWindowDialogs.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QStatusBar;
class QTimer;
class QToolBar;
class MainConfigFile;
class GamesListModel;
class Language;
class AvailableLanguages;
class Emulators;
class SnapshotArea;

// The main window: the game list with its filters, the details of the
// selected game, the commands on the games, and the program's life from
// the hand-over of the start-up to the clean-up when it closes, which ends
// the program.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void setHandlers(std::shared_ptr<AvailableLanguages> languages,
                     std::shared_ptr<MainConfigFile> configFile);
    // The dialogs the commands open; commands without theirs stay disabled.
    void setDialogs(const MainWindowDialogs &dialogs);

    // True once the closing sequence has run.
    [[nodiscard]] bool hasClosed() const { return m_closed; }

    // Why the list is refilled from the catalogue.
    enum class ListRefresh {
        // After a command that may have changed games or their pictures.
        AfterCommand,
        // After the current game was removed: its row, or the last one.
        AfterDeletion,
        // When the window opens: the row selected at the last close.
        AtOpening,
        // The find words changed: only which games are shown did.
        ForFinding,
    };
    void refreshList(ListRefresh why = ListRefresh::AfterCommand);
    // Selects the pending line once the window is enabled again.
    void requestReselect();
    [[nodiscard]] bool isReselectPending() const;

    // Game commands, also used by drops.
    [[nodiscard]] bool importPackageFile(const QString &path);
    [[nodiscard]] bool importPackageFolder(const QString &path);
    // The drop handler: imports every path in order.
    void importDroppedPaths(const QStringList &paths);
    [[nodiscard]] bool installCurrent();
    void playCurrent();
    void updatePackageSettings();
    void rebuildGameConfigFolder();

    // A game asked for by another start of the program (pelmaro --play ID):
    // selected and played as the Play button does. The exit status of --play
    // for what happened; playRequest::otherInstanceStatus while the window
    // is busy (a dialog, a game) or does not list the game.
    int answerPlayRequest(const QString &gameId);

    // The state the commands were last set from.
    WindowSituation currentSituation() const;

signals:
    // The closing sequence has run; the program may end.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (MainWindow.cpp).
    void buildMenus();
    void buildToolbar();
    void buildCentralArea();
    QAction *addCommand(QMenu *menu, const char *name, void (MainWindow::*command)());
    QAction *addButton(const char *key, void (MainWindow::*command)());
    QAction *control(const QString &name) const;
    void applyCommandStates();
    void applyCaptions();
    void buildLanguageMenu();
    void applyLanguage();

    // The list (pelmaroFormList.cpp).
    void showGameState();
    void showNoGameState();
    void showGameStatus();
    void reselectTick();
    void flashTick();
    void popupTick();
    void onListSelection();
    void selectionHandler(int row);
    void showDescription(const GameHandle &game);
    void showSnapshot(const GameHandle &game);
    void updateEmulatorExecutablePath();
    QString emulatorAvailability(const QString &loader);
    void offerPackageReassociation();
    void toggleFilter(ListFlag flag);
    void openPopupAt(const QPoint &globalPosition);
    void findGame();
    // The find box's words changed: the list narrows to the games that hold
    // them.
    void findTextChanged(const QString &text);
    // Escape with words in the find box clears them; false when there were
    // none, and Escape does what it does in the window.
    bool clearFindWords();
    // The grid of snapshot tiles instead of the list of names.
    void setGridView(bool grid);
    void gridViewCommand();
    // The emulators' presence, for the rows that tell it.
    void updateEmulatorsPresent();
    // What hides the games when the list shows none.
    QString emptyListReason();
    int rowCount() const;
    Catalogue &games();
    const Catalogue &games() const;

    // Commands (pelmaroFormCommands.cpp).
    void importGameCommand();
    void importFolderCommand();
    void createGameCommand();
    void archiveGameCommand();
    void installOrPlayCommand();
    void installButtonCommand();
    void playButtonCommand();
    void setupCommand();
    void configureCommand();
    void favouriteCommand();
    void uninstallGameCommand();
    void uninstallAllCommand();
    void removeGameCommand();
    void emptyListCommand();
    // Which games a command on many games acts on: every game, or the games
    // in the list (asked only when the list shows some of them); none when
    // the user declined.
    std::optional<Catalogue::GameSelection> askGamesScope(Message::Id allCaption,
                                                          Message::Id shownCaption,
                                                          Message::Id question, Message::Id title);
    // Runs work on the catalogue with the window busy, then refills the list.
    void runOnManyGames(const std::function<void()> &work);
    void emulatorInfoCommand();
    void defaultOptionsCommand();
    void aboutCommand();
    void modifyLanguageCommand();
    void createLanguageCommand();
    void languageEditor(bool createMode);
    void chooseLanguage(int item);
    void refreshCommand();
    void exitCommand();
    void pressButton(const char *key, bool pressed);
    void setBusy(bool busy);
    void letEventsRun();
    Emulators &loaders();

    // Life (pelmaroFormLife.cpp).
    void openingSequence();
    // Folds the games' texts for the find box in slices while the window is
    // idle.
    void prepareFindingWhileIdle();
    void closingSequence();
    // Stores the place and size; the clamped values apply at once on a size
    // change.
    void storeGeometry(bool sizeChanged);
    void restorePlacement();

    std::shared_ptr<AvailableLanguages> m_languages;
    std::shared_ptr<MainConfigFile> m_configFile;
    std::unique_ptr<Emulators> m_loaders;
    Catalogue m_emptyCatalogue; // before the hand-over
    Language *m_language = nullptr;
    MainWindowDialogs m_dialogs;
    bool m_windowLoaded = false;
    bool m_closed = false;

    // List state.
    int m_pendingListIndex = 0;
    bool m_selectionBusy = false;
    // Set while the window itself changes the list's rows or selection, so
    // that the selection handler runs once, when the window asks for it.
    bool m_quietSelection = false;
    int m_selectionGuardRow = -1;
    bool m_selectionShown = true;
    bool m_importInProgress = false;
    bool m_gameShown = false;
    GameHandle m_currentGame;
    QString m_emulatorExecutablePath;
    bool m_dosboxPathOffered = false;
    bool m_scummVMPathOffered = false;
    // The last answers to the repeated questions of the list; Closed until
    // asked.
    UserAnswer m_packageFileAnswer = UserAnswer::Closed;
    UserAnswer m_installFolderAnswer = UserAnswer::Closed;
    QPoint m_popupPosition;
    QSet<QString> m_running;
    // How the last launch from this window ended; none before one.
    std::optional<LaunchOutcome> m_lastLaunch;

    // Widgets.
    QHash<QString, QAction *> m_controls;
    QHash<QString, QMenu *> m_menus;
    QList<QAction *> m_languageItems;
    QActionGroup *m_languageGroup = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_popup = nullptr;
    QListView *m_list = nullptr;
    GamesListModel *m_model = nullptr;
    QLineEdit *m_find = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QStackedWidget *m_descriptionStack = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_noGames = nullptr;
    QLabel *m_noDescription = nullptr;
    SnapshotArea *m_picture = nullptr;
    QStatusBar *m_gameStatusBar = nullptr;
    QStatusBar *m_propertiesStatusBar = nullptr;
    QLabel *m_gamePanels[2] = {};
    QLabel *m_propertyPanels[3] = {};
    QTimer *m_enableTimer = nullptr;
    QTimer *m_flashTimer = nullptr;
    QTimer *m_popupTimer = nullptr;
};
