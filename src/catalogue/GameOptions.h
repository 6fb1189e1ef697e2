#pragma once

#include "catalogue/Catalogue.h"
#include "storage/StoredFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything the game options dialog edits for one game, as plain values.
struct GameOptionsValues {
    QString name;
    // Line breaks as typed ("\n"), not as stored.
    QString description;
    QString inputFile;
    GameChoice fullScreen = GameChoice::byDefault;
    GameChoice sound = GameChoice::byDefault;
    GameChoice showGameNotes = GameChoice::byDefault;

    LoaderKind loader = LoaderKind::dosbox;
    QString scummVMGameId;
    QString gameCommandLine;
    // The setup line without its "__msgbox__ " marker; setupMessage tells
    // whether it is a message to show instead of a program to run.
    QString setupCommandLine;
    bool setupMessage = false;
    bool bootable = false;
    // The game may reach the network (DOSBox games only).
    bool networkAllowed = false;
    bool runSetupAtFirstLaunch = false;
    bool usesCdrom = false;
    CdromKind cdromType = CdromKind::physicalDrive;
    QString cdromImageFile;
    // The DOSBox settings lines (only kept for the loader "Dosbox").
    QStringList dosboxLines;

    // The package path was typed rather than picked.
    bool inputFileTyped = false;
    // Rewrite the package with the new information afterwards.
    bool repackRequested = false;
};

// The picture the user chose for the game.
enum class SnapshotChoice { unchanged, file, none };

// One entry of the dialog's configurations list: the name of the game that
// uses the configuration, and the configuration's file name without ".pmr".
struct ConfigurationItem {
    QString text;
    QString baseName;
};

// The logic behind the game options dialog: the configurations a game can
// take its parameters from, reloading from the package, validation and
// storing the edited values in the game. Questions and messages go through
// the user seam.
class GameOptions {
public:
    GameOptions(Catalogue &games, GameHandle game);

    GameHandle getGame() const { return m_game; }

    // The values of the game as it is now.
    GameOptionsValues currentValues() const;

    // The ScummVM identifiers offered: the standard list, then each
    // non-empty line of the added-games file not in it yet (ignoring case).
    static const QStringList &standardScummVMIds();
    static QStringList scummVMIds();

    // The configurations of the catalogue that a game uses, sorted by text.
    // A configuration that no game uses is an orphan: it leaves the list, and
    // its file goes when it is a plain file name inside Config/Games/.
    QList<ConfigurationItem> configurations();
    // Index of the game's own configuration in items, -1 when absent.
    int ownConfigurationIndex(const QList<ConfigurationItem> &items) const;
    [[nodiscard]] bool isOwnConfiguration(const ConfigurationItem &item) const;

    // Copies the parameters of the configuration named by the item into
    // values (loader, ids, command lines, boxes, CD-ROM, DOSBox lines). The
    // setup line's message marker becomes setupMessage. False when the
    // configuration is not in the catalogue's list.
    [[nodiscard]] bool takeParameters(const ConfigurationItem &item,
                                      GameOptionsValues &values) const;

    // Reads the game's package again into a new configuration of the
    // catalogue; item receives it. Shows message 195 on failure.
    [[nodiscard]] bool reloadParametersFromZip(ConfigurationItem &item);
    // Fetches the package's picture; picture receives the path of the copy in
    // the temporary folder. Shows message 195 on failure.
    [[nodiscard]] bool reloadSnapshotFromZip(QString &picture);
    // Validates a configuration file chosen on disk and copies it into
    // Config/Games/; item receives it. Messages 130 and 198 on failure.
    [[nodiscard]] bool loadConfigurationFile(const QString &path, ConfigurationItem &item);

    // The checks of OK in order; the first failing one is shown (or asked)
    // and false returned.
    [[nodiscard]] bool validate(const GameOptionsValues &values);
    // Stores the values and the picture choice in the game, rewrites its
    // configuration file and files its snapshot. picture is the chosen file
    // for SnapshotChoice::file.
    void apply(const GameOptionsValues &values, SnapshotChoice choice, const QString &picture);

private:
    GameConfigHandle findConfiguration(const QString &baseName) const;
    void makeGameCurrent();

    Catalogue &m_games;
    GameHandle m_game;
};
