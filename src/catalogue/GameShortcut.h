#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Game;

// A desktop shortcut that plays one game: a desktop entry that runs
// "pelmaro --play ID", named after the game, with its snapshot as icon, in
// the folder the desktop's menus read ($XDG_DATA_HOME/applications) and, when
// asked, on the desktop itself. The identifier and the name come from a
// package: they are written by the Desktop Entry rules (desktopEntryText),
// and an identifier that cannot be is refused.
class GameShortcut {
public:
    enum class Result {
        written,
        // The identifier (or the program's path) cannot be written into a
        // command line: nothing was written.
        badIdentifier,
        // The desktop was asked for and has no folder: nothing was written.
        noDesktopFolder,
        // A file could not be written (failedPath).
        notWritten,
    };
    struct Outcome {
        Result what = Result::notWritten;
        // The shortcut files written.
        QStringList files;
        QString failedPath;
    };

    // ~/.local/share/applications, or $XDG_DATA_HOME/applications.
    static QString applicationsFolder();
    // The desktop folder (XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop);
    // empty when it does not exist.
    static QString desktopFolder();
    // Where the shortcut's icon (the snapshot, as PNG) goes.
    static QString iconFolder();

    // The text of the desktop entry; nothing when the program's path or the
    // identifier cannot be written into its command line.
    [[nodiscard]] static std::optional<QString> entryText(const QString &program,
                                                          const QString &gameId,
                                                          const QString &gameName,
                                                          const QString &iconPath);

    // Writes the shortcut of the game (each file whole or not at all); the
    // running program is the one the shortcut starts unless program names
    // another.
    [[nodiscard]] static Outcome create(const Game &game, bool onDesktop,
                                        const QString &program = QString());
};
