/*
 * Builds and drives the main window: the menus, the toolbar, and a central grid with the find box,
 * a stack switching the game list and its placeholder, a stack switching the description and its
 * placeholder, the snapshot area and two status bars. Every action is registered by object name in
 * m_controls, and applyCommandStates looks up by those names the states that
 * commandStates::compute derives from the current situation. Menu titles and the find box's texts
 * come from the current language and are set again by applyLanguage. The constructor's build order
 * matters, since captions and command states reach into the toolbar, the find box and the list
 * view.
 */
#include "ui/main_window/MainWindow.h"

#include "catalogue/MainConfigFile.h"
#include "language/AvailableLanguages.h"
#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/Emulators.h"
#include "settings/Settings.h"
#include "ui/main_window/GameItemDelegate.h"
#include "ui/main_window/GamesListModel.h"
#include "ui/main_window/ListViewSetting.h"
#include "ui/main_window/MenuMnemonics.h"
#include "ui/main_window/SnapshotArea.h"
#include "ui/main_window/ToolbarIcons.h"

#include <QActionGroup>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A centred, greyed placeholder text in a large bold font.
QLabel *placeholder(const char *name, const QString &text, double scale, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Disabled so the style draws the text greyed; it takes no input.
    label->setEnabled(false);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    QFont font = label->font();
    font.setBold(true);
    // scale multiplies the label's own point size: 1.5 for the game-list placeholder, 1.2 for the
    // description one.
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

// An empty plain-text status panel, at least 60 pixels wide however little text it holds.
QLabel *panel(const char *name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(60);
    return label;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("pelmaroForm"));
    setWindowTitle(QStringLiteral("Pelmaro - 1.1"));
    setWindowIcon(toolbarIcons::programIcon());
    setAcceptDrops(true);

    // Three timers drive reselectTick every 100 ms, flashTick, and popupTick every 2 ms; none of
    // them is started here.
    m_enableTimer = new QTimer(this);
    m_enableTimer->setObjectName(QStringLiteral("enableTimer"));
    m_enableTimer->setInterval(100);
    connect(m_enableTimer, &QTimer::timeout, this, &MainWindow::reselectTick);
    m_flashTimer = new QTimer(this);
    m_flashTimer->setObjectName(QStringLiteral("flashTimer"));
    connect(m_flashTimer, &QTimer::timeout, this, &MainWindow::flashTick);
    m_popupTimer = new QTimer(this);
    m_popupTimer->setObjectName(QStringLiteral("popupTimer"));
    m_popupTimer->setInterval(2);
    connect(m_popupTimer, &QTimer::timeout, this, &MainWindow::popupTick);

    // Menus first, then the toolbar and the central area: applyCaptions and the command states it
    // applies read the toolbar, the find box and the list view, so all of them must exist before
    // it runs.
    buildMenus();
    buildToolbar();
    buildCentralArea();
    applyCaptions();
    // The saved view choice is applied before the first no-game state is shown.
    setGridView(listViewSetting::isGrid());
    showNoGameState();
}

MainWindow::~MainWindow() = default;

void MainWindow::setHandlers(std::shared_ptr<AvailableLanguages> languages,
                             std::shared_ptr<MainConfigFile> configFile) {
    // Either handler may be null: without languages m_language becomes null, and without a config
    // file games() falls back to the empty catalogue.
    m_languages = std::move(languages);
    m_configFile = std::move(configFile);
    m_language = m_languages ? m_languages->current() : nullptr;
}

void MainWindow::setDialogs(const MainWindowDialogs &dialogs) {
    // Which dialogs are set is part of the situation, so the command states are recomputed right
    // away.
    m_dialogs = dialogs;
    applyCommandStates();
}

Catalogue &MainWindow::games() {
    // Without a config file every caller works on m_emptyCatalogue, so the window can be built and
    // refreshed before setHandlers.
    return m_configFile ? m_configFile->getGames() : m_emptyCatalogue;
}

const Catalogue &MainWindow::games() const {
    return m_configFile ? m_configFile->getGames() : m_emptyCatalogue;
}

Emulators &MainWindow::loaders() {
    // Created on first use and kept for the window's life.
    if (!m_loaders)
        m_loaders = std::make_unique<Emulators>();
    return *m_loaders;
}

QAction *MainWindow::control(const QString &name) const {
    // An unknown name gives nullptr, which applyCommandStates skips.
    return m_controls.value(name, nullptr);
}

QAction *MainWindow::addCommand(QMenu *menu, const char *name, void (MainWindow::*command)()) {
    // Every command is registered under its object name; a name used twice replaces the earlier
    // entry in m_controls. With a null command the caller connects the action itself, as the
    // filter items do.
    auto *action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    if (command != nullptr)
        connect(action, &QAction::triggered, this, command);
    menu->addAction(action);
    m_controls.insert(action->objectName(), action);
    return action;
}

QAction *MainWindow::addButton(const char *key, void (MainWindow::*command)()) {
    auto *action = new QAction(this);
    const QString name = QString::fromLatin1(key);
    action->setObjectName(name);
    action->setIcon(toolbarIcons::forButton(name));
    // The pressed look shows state; a click never changes it by itself.
    action->setCheckable(true);
    if (command != nullptr)
        connect(action, &QAction::triggered, this, command);
    m_toolbar->addAction(action);
    // When the toolbar has a widget for the action, that widget takes the same name, for lookups
    // and for screen readers.
    if (QWidget *button = m_toolbar->widgetForAction(action)) {
        button->setObjectName(name);
        button->setAccessibleName(name);
        // Tab reaches the toolbar too; a click leaves the focus where it was.
        button->setFocusPolicy(Qt::TabFocus);
    }
    m_controls.insert(name, action);
    return action;
}

void MainWindow::buildMenus() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // Menus start with no title; applyCaptions sets it, and m_menus keeps them by name for that.
    const auto menu = [this, bar](const char *name) {
        QMenu *created = bar->addMenu(QString());
        created->setObjectName(QString::fromLatin1(name));
        m_menus.insert(created->objectName(), created);
        return created;
    };

    QMenu *file = menu("fileMenu");
    addCommand(file, "addGameMenu", &MainWindow::importGameCommand)
        ->setShortcut(QKeySequence::Open);
    addCommand(file, "addFolderMenu", &MainWindow::importFolderCommand);
    addCommand(file, "createGameMenu", &MainWindow::createGameCommand)
        ->setShortcut(QKeySequence::New);
    addCommand(file, "archiveGameMenu", &MainWindow::archiveGameCommand);
    file->addSeparator()->setObjectName(QStringLiteral("lineMenu"));
    // Escape closes the window as well as the desktop's quit key.
    addCommand(file, "exitMenu", &MainWindow::exitCommand)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::Key_Escape)});

    QMenu *actions = menu("actionsMenu");
    addCommand(actions, "installOrPlayMenu", &MainWindow::installOrPlayCommand)
        ->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addCommand(actions, "gameSetupMenu", &MainWindow::setupCommand);
    addCommand(actions, "uninstallGameMenu", &MainWindow::uninstallGameCommand);
    addCommand(actions, "uninstallAllMenu", &MainWindow::uninstallAllCommand);
    // The keypad's decimal key types a dot or, on many layouts (German,
    // Polish, Swedish...), a comma: both remove the game.
    addCommand(actions, "removeGameFromListMenu", &MainWindow::removeGameCommand)
        ->setShortcuts({QKeySequence(Qt::Key_Delete),
                        QKeySequence(Qt::KeypadModifier | Qt::Key_Delete),
                        QKeySequence(Qt::KeypadModifier | Qt::Key_Period),
                        QKeySequence(Qt::KeypadModifier | Qt::Key_Comma)});
    addCommand(actions, "emptyListMenu", &MainWindow::emptyListCommand);
    addCommand(actions, "addToFavouriteMenu", &MainWindow::favouriteCommand);

    QMenu *list = menu("listMenu");
    // Each filter gets a checkable item that toggles its flag through toggleFilter; buildToolbar
    // gives the same flag a button under its own name, and both take their pressed state from the
    // command states.
    for (const commandStates::FilterControl &filter : commandStates::filterControls()) {
        const ListFlag flag = filter.flag;
        QAction *item = addCommand(list, filter.menu, nullptr);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, flag] { toggleFilter(flag); });
    }
    list->addSeparator();
    addCommand(list, "findGameMenu", &MainWindow::findGame)->setShortcut(QKeySequence::Find);
    addCommand(list, "gridViewMenu", &MainWindow::gridViewCommand)->setCheckable(true);
    addCommand(list, "refreshListMenu", &MainWindow::refreshCommand)
        ->setShortcut(QKeySequence::Refresh);

    QMenu *configuration = menu("configurationMenu");
    addCommand(configuration, "configureGameMenu", &MainWindow::configureCommand);
    addCommand(configuration, "emulatorsOptionsMenu", &MainWindow::emulatorInfoCommand);
    addCommand(configuration, "defaultOptionsMenu", &MainWindow::defaultOptionsCommand);
    QMenu *languages = configuration->addMenu(QString());
    languages->setObjectName(QStringLiteral("languageMenu"));
    m_menus.insert(languages->objectName(), languages);
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    // Seven fixed language slots, hidden until buildLanguageMenu fills them; the exclusive group
    // keeps at most one checked, and each slot passes its 1-based index to chooseLanguage.
    for (int i = 1; i <= 7; ++i) {
        auto *item = new QAction(this);
        item->setObjectName(QStringLiteral("languageMenu%1").arg(i));
        item->setCheckable(true);
        item->setVisible(false);
        m_languageGroup->addAction(item);
        languages->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { chooseLanguage(i); });
        m_languageItems.append(item);
        m_controls.insert(item->objectName(), item);
    }
    languages->addSeparator()->setObjectName(QStringLiteral("lineMenu2"));
    addCommand(languages, "modifyLanguageMenu", &MainWindow::modifyLanguageCommand);
    addCommand(languages, "createNewLanguageMenu", &MainWindow::createLanguageCommand);

    // "?" opens the about box straight from the menu bar, as the help key
    // does.
    auto *about = new QAction(this);
    about->setObjectName(QStringLiteral("aboutMenu"));
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, &MainWindow::aboutCommand);
    bar->addAction(about);
    m_controls.insert(about->objectName(), about);

    // The pop-up menu of the list, never in the menu bar.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popupConfigurationMenu"));
    // The pop-up repeats menu commands under names of its own, so its items get states apart from
    // those in the Actions and Configuration menus.
    QAction *popupDefault =
        addCommand(m_popup, "popupInstallOrPlayMenu", &MainWindow::installOrPlayCommand);
    addCommand(m_popup, "popupGameSetupMenu", &MainWindow::setupCommand);
    addCommand(m_popup, "popupConfigureGameMenu", &MainWindow::configureCommand);
    addCommand(m_popup, "popupUninstallGameMenu", &MainWindow::uninstallGameCommand);
    addCommand(m_popup, "popupRemoveGameFromListMenu", &MainWindow::removeGameCommand);
    addCommand(m_popup, "popupAddToFavouriteMenu", &MainWindow::favouriteCommand);
    m_popup->setDefaultAction(popupDefault);
}

void MainWindow::buildToolbar() {
    m_toolbar = addToolBar(QString());
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    // Fixed in place with no context menu, so it can be neither moved, floated nor hidden from a
    // menu.
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addButton("addGameButton", &MainWindow::importGameCommand);
    addButton("addFolderButton", &MainWindow::importFolderCommand);
    addButton("createGameButton", &MainWindow::createGameCommand);
    addButton("archiveGameButton", &MainWindow::archiveGameCommand);
    m_toolbar->addSeparator();
    // Install and play have their own button commands, while the menus use installOrPlayCommand;
    // applyCommandStates swaps the install button's icon by the game's state.
    addButton("installGameButton", &MainWindow::installButtonCommand);
    addButton("configureGameButton", &MainWindow::configureCommand);
    addButton("playGameButton", &MainWindow::playButtonCommand);
    addButton("setupGameButton", &MainWindow::setupCommand);
    m_toolbar->addSeparator();
    addButton("removeGameButton", &MainWindow::removeGameCommand);
    addButton("addToFavouriteButton", &MainWindow::favouriteCommand);
    m_toolbar->addSeparator();
    // Filter buttons call toggleFilter like the List menu items; with no command given, addButton
    // leaves the connection to this loop.
    for (const commandStates::FilterControl &filter : commandStates::filterControls()) {
        const ListFlag flag = filter.flag;
        QAction *button = addButton(filter.button, nullptr);
        connect(button, &QAction::triggered, this, [this, flag] { toggleFilter(flag); });
    }
    m_toolbar->addSeparator();
    addButton("aboutButton", &MainWindow::aboutCommand);
}

void MainWindow::buildCentralArea() {
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralArea"));
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(6, 6, 6, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    m_find = new QLineEdit(central);
    m_find->setObjectName(QStringLiteral("findGameText"));
    m_find->setClearButtonEnabled(true);
    // The window filters the find box's events, as it does for the list and its viewport below.
    m_find->installEventFilter(this);
    connect(m_find, &QLineEdit::textChanged, this, &MainWindow::findTextChanged);
    left->addWidget(m_find);

    // Page 0 is the list and page 1 the no-game placeholder, in the order they are added below;
    // the description stack keeps the same order.
    m_listStack = new QStackedWidget(central);
    m_listStack->setObjectName(QStringLiteral("gamesListArea"));
    m_list = new QListView(m_listStack);
    m_list->setObjectName(QStringLiteral("gamesListBox"));
    // The model is owned by the list view, and the delegate draws its rows.
    m_model = new GamesListModel(m_list);
    m_model->setObjectName(QStringLiteral("gamesListModel"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new GameItemDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform sizes let the view size every row from one, which keeps long lists quick to lay out.
    m_list->setUniformItemSizes(true);
    m_list->setAlternatingRowColors(true);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setAcceptDrops(false);
    m_list->viewport()->setAcceptDrops(false);
    // The list's own context-menu event is refused; the window's event filter sees the events of
    // the list and its viewport.
    m_list->setContextMenuPolicy(Qt::PreventContextMenu);
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::onListSelection);
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on empty space gives an invalid index and does nothing.
        if (index.isValid())
            installOrPlayCommand();
    });
    m_noGames =
        placeholder("noGamesPictureBox", QStringLiteral("( No game available )"), 1.5, m_listStack);
    m_listStack->addWidget(m_list);
    m_listStack->addWidget(m_noGames);
    left->addWidget(m_listStack, 10);

    m_descriptionStack = new QStackedWidget(central);
    m_descriptionStack->setObjectName(QStringLiteral("gameDescriptionArea"));
    m_description = new QPlainTextEdit(m_descriptionStack);
    m_description->setObjectName(QStringLiteral("gameDescriptionText"));
    m_description->setReadOnly(true);
    // Read with the keyboard too; Tab goes on to the next control.
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    m_description->setTabChangesFocus(true);
    m_description->setFocusPolicy(Qt::StrongFocus);
    m_description->setAcceptDrops(false);
    m_description->viewport()->setAcceptDrops(false);
    m_description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The system fixed font is used, and the base colour is set to the window colour, so the
    // read-only text sits on the window's background rather than an edit field's.
    m_description->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette palette = m_description->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_description->setPalette(palette);
    m_noDescription =
        placeholder("noDescriptionPictureBox", QStringLiteral("( No description available )"), 1.2,
                    m_descriptionStack);
    m_descriptionStack->addWidget(m_description);
    m_descriptionStack->addWidget(m_noDescription);
    left->addWidget(m_descriptionStack, 7);

    m_picture = new SnapshotArea(central);
    m_picture->setPlaceholderText(QStringLiteral("( No screenshot available )"));

    m_gameStatusBar = new QStatusBar(central);
    m_gameStatusBar->setObjectName(QStringLiteral("gameStatusBar"));
    m_gameStatusBar->setSizeGripEnabled(false);
    m_gamePanels[0] = panel("gameStatusBarPanel1", m_gameStatusBar);
    m_gamePanels[1] = panel("gameStatusBarPanel2", m_gameStatusBar);
    // In the game bar the second panel gets six times the first one's stretch.
    m_gameStatusBar->addWidget(m_gamePanels[0], 1);
    m_gameStatusBar->addWidget(m_gamePanels[1], 6);

    m_propertiesStatusBar = new QStatusBar(central);
    m_propertiesStatusBar->setObjectName(QStringLiteral("gamePropertiesStatusBar"));
    m_propertyPanels[0] = panel("gamePropertiesStatusBarPanel1", m_propertiesStatusBar);
    m_propertyPanels[1] = panel("gamePropertiesStatusBarPanel2", m_propertiesStatusBar);
    m_propertyPanels[2] = panel("gamePropertiesStatusBarPanel3", m_propertiesStatusBar);
    // Panels 1 and 2 each take a little under a quarter of the bar.
    m_propertiesStatusBar->addWidget(m_propertyPanels[0], 24);
    m_propertiesStatusBar->addWidget(m_propertyPanels[1], 24);
    m_propertiesStatusBar->addWidget(m_propertyPanels[2], 52);

    grid->addLayout(left, 0, 0);
    grid->addWidget(m_picture, 0, 1);
    grid->addWidget(m_gameStatusBar, 1, 0);
    grid->addWidget(m_propertiesStatusBar, 1, 1);
    // The picture area starts at 2.32 / 5 of the window's width.
    grid->setColumnStretch(0, 464);
    grid->setColumnStretch(1, 536);
    // Only the top row grows; the status bars keep their own height.
    grid->setRowStretch(0, 1);
    setCentralWidget(central);
}

WindowSituation MainWindow::currentSituation() const {
    // Gathers what commandStates::compute judges from: the shown game, the catalogue, the saved
    // flags, the view mode, the language choice, which dialogs are set and whether a game runs.
    WindowSituation s;
    const Catalogue &catalogue = games();
    // A game counts as shown only when m_gameShown is set and there is a current game; installed
    // and favourite are false otherwise.
    s.gameShown = m_gameShown && m_currentGame != nullptr;
    s.installed = s.gameShown && m_currentGame->isInstalled();
    s.favourite = s.gameShown && m_currentGame->isFavourite();
    s.catalogueEmpty = catalogue.getList().isEmpty();
    // The installed count is taken from the shown list, not from the whole catalogue.
    s.installedCount = catalogue.shown().getNumberOfInstalledGames();
    s.flags = ListFlags::fromSettings();
    s.gridView = m_list->viewMode() == QListView::IconMode;
    // The built-in language counts as chosen when there are no slots, the first slot is hidden, or
    // the first slot is checked.
    s.builtinLanguageChosen = m_languageItems.isEmpty() || !m_languageItems.first()->isVisible() ||
                              m_languageItems.first()->isChecked();
    s.importGameDialog = bool(m_dialogs.importGame);
    s.importFolderDialog = bool(m_dialogs.importFolder);
    s.createGameDialog = bool(m_dialogs.createGame);
    s.archiveGameDialog = bool(m_dialogs.archiveGame);
    s.installGameDialog = bool(m_dialogs.installGame);
    s.gameOptionsDialog = bool(m_dialogs.gameOptions);
    s.defaultOptionsDialog = bool(m_dialogs.defaultOptions);
    s.aboutDialog = bool(m_dialogs.about);
    s.languageEditor = bool(m_dialogs.languageEditor);
    s.running = m_running;
    return s;
}

void MainWindow::applyCommandStates() {
    // Only names with a registered control are applied; any other name in the result is skipped.
    const QHash<QString, ControlState> states = commandStates::compute(currentSituation());
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        QAction *action = control(it.key());
        if (action == nullptr)
            continue;
        const ControlState &state = it.value();
        action->setEnabled(state.enabled);
        // The pressed state applies only to checkable actions: every toolbar button and the
        // checkable menu items.
        if (action->isCheckable())
            action->setChecked(state.pressed);
        // A null text leaves the action's caption as it was; an empty but non-null text clears it.
        if (!state.text.isNull()) {
            action->setText(state.text);
            // A toolbar button shows no text; its text is its tooltip.
            action->setToolTip(state.text);
        }
    }
    // Install and uninstall are one button; its picture says which it does.
    if (QAction *install = control(QStringLiteral("installGameButton")))
        install->setIcon(toolbarIcons::forButton(currentSituation().installed
                                                     ? QStringLiteral("uninstallGameButton")
                                                     : QStringLiteral("installGameButton")));
    // The default item of the pop-up menu shows in bold.
    if (QAction *item = control(QStringLiteral("popupInstallOrPlayMenu"))) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
}

void MainWindow::applyCaptions() {
    // Names and titles pair by position, so the two lists must keep the same order; the five
    // titles go to withMenuMnemonics in one list.
    const char *const names[] = {"fileMenu", "actionsMenu", "listMenu", "configurationMenu",
                                 "languageMenu"};
    const QStringList titles =
        withMenuMnemonics({currentMessage(Message::FileMenu), currentMessage(Message::ActionsMenu),
                           currentMessage(Message::ListMenu), currentMessage(Message::SettingsMenu),
                           currentMessage(Message::LanguageMenu)});
    for (int i = 0; i < titles.size(); ++i)
        if (QMenu *menu = m_menus.value(QString::fromLatin1(names[i])))
            menu->setTitle(titles.at(i));
    // The toolbar's title is set as is, not taken from the language.
    m_toolbar->setWindowTitle(QStringLiteral("Toolbar"));
    m_find->setPlaceholderText(currentMessage(Message::FindGame));
    m_find->setToolTip(currentMessage(Message::FindTip));
    m_find->setAccessibleName(currentMessage(Message::FindGamePrompt));
    m_find->setAccessibleDescription(currentMessage(Message::FindTip));
    // The captions end with the command states, which set the actions' own texts.
    applyCommandStates();
}

void MainWindow::buildLanguageMenu() {
    // All slots are hidden first so none left from a longer earlier list stays; at most seven
    // names are shown and the rest are dropped.
    for (QAction *item : std::as_const(m_languageItems))
        item->setVisible(false);
    if (!m_languages)
        return;
    const QStringList names = m_languages->getNames();
    const QString current = Settings::instance().getLanguageString();
    for (int i = 0; i < names.size() && i < m_languageItems.size(); ++i) {
        QAction *item = m_languageItems.at(i);
        item->setText(names.at(i));
        item->setVisible(true);
        // The checked slot is the one whose name matches the saved language string, ignoring case;
        // none is checked when nothing matches.
        item->setChecked(names.at(i).compare(current, Qt::CaseInsensitive) == 0);
    }
}

void MainWindow::applyLanguage() {
    // Without languages the last m_language is kept and passed on unchanged.
    if (m_languages)
        m_language = m_languages->current();
    // The catalogue and the current language are set before the menu and the captions are rebuilt.
    games().setLanguage(m_language);
    setCurrentLanguage(m_language);
    buildLanguageMenu();
    applyCaptions();
    if (rowCount() > 0 && m_gameShown)
        showGameStatus();
    else
        showNoGameState();
}
