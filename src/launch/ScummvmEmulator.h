#pragma once

#include <QString>
#include <QStringList>

// Where ScummVM is (folder and fixed executable file name, as DosboxEmulator),
// and the two ScummVM files the program writes when they are missing: the
// settings file ScummVM.ini and the list of game identifiers AddedGames.txt,
// both in the main folder's Config/Emulators/ScummVM/.
class ScummvmEmulator {
public:
    static QString executableFileName() { return QStringLiteral("scummvm"); }

    // The settings file and the list, from the main folder's configuration
    // folder of the global settings. The launch reads the same path.
    static QString settingsFilePath();
    static QString addedGamesFilePath();

    void setPath(const QString &path);
    QString getPath() const;
    QString getExecutableFileName() const { return executableFileName(); }
    QString getExecutablePath() const { return getPath() + getExecutableFileName(); }

    // Append the standard lines to the files (created with their folders
    // when missing). False when a write failed.
    [[nodiscard]] bool createStandardIni();
    [[nodiscard]] bool createStandardList();

    // True when the text is a ScummVM game identifier: letters, digits, '_',
    // '-' and ':' only (ASCII), not empty and not starting with '-'. Nothing
    // else is handed to ScummVM as an identifier: it would be read as an
    // option (such as --logfile=FILE) or as something other than a game.
    [[nodiscard]] static bool isGameIdentifier(const QString &id);

    // The switches that make a game silent: the music, effects and speech
    // volumes at 0. Every engine accepts them, whereas the null audio driver
    // (-enull) makes engines that insist on a music device end at once.
    static QStringList soundOffSwitches();

    // The lines written by the two writers above, without line ends.
    static const QStringList &standardIniLines();
    static const QStringList &standardListLines();

private:
    QString m_path;
};
