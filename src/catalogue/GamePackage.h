#pragma once

#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"
#include "storage/TextFile.h"

#include <QString>
#include <memory>

class Game;
class ZipExtractor;

// A game package: a zip file holding a game's files and, at the root of the
// archive, the package information file "Pelmaro.dat". Tells whether a file
// is a usable package, reads its information into a new game record (the
// snapshot picture goes to the temporary folder's tmpsnap.jpg) and unpacks
// the whole package into an install folder.
//
// One object serves one package: setPath once, then isValid or OpenZip, then
// extractAll, getNewGame or reloadInfo. The archive stays open until the
// object is destroyed.
class GamePackage {
public:
    GamePackage();
    ~GamePackage();
    GamePackage(const GamePackage &) = delete;
    GamePackage &operator=(const GamePackage &) = delete;

    // Remembers the package; a second call shows "File già allocato" and
    // keeps the first path.
    void setPath(const QString &path);
    QString getPath() const { return m_file.getPath(); }

    // Opens the package's archive.
    [[nodiscard]] bool OpenZip();

    // Full validation: the file exists, its name ends in ".zip" (lower case),
    // the archive holds "Pelmaro.dat" at its root and that file unpacks into
    // the temporary folder and reads as a package information file. On
    // success the new game record exists, and tmpsnap.jpg in the temporary
    // folder is the package's picture (absent when it has none).
    [[nodiscard]] bool isValid(bool importMode);

    // Unpacks every entry into destination (after OpenZip or isValid),
    // stepping progress; a stopped progress stops it (false).
    [[nodiscard]] bool extractAll(const QString &destination,
                                  OperationProgress *progress = nullptr);

    // Validates again and, unless only the picture is wanted, gives the new
    // record its own game configuration file.
    [[nodiscard]] bool reloadInfo(bool pictureOnly);

    // The record built by the last successful validation; null before.
    std::shared_ptr<Game> getNewGame() const { return m_newGame; }

    // The root entry that holds the package information, as it is spelled
    // in the archive ("Pelmaro.dat", "PELMARO.DAT", ...); empty when the
    // archive is not open or has none. Unpacking writes it under this name.
    QString getInfoEntryName();

private:
    ZipExtractor *getExtractor();
    [[nodiscard]] bool hasZipExtension() const;
    [[nodiscard]] bool readPackageInfo(const QString &path);

    TextFile m_file;
    std::unique_ptr<ZipExtractor> m_extractor;
    std::shared_ptr<Game> m_newGame;
    QString m_infoEntryName;
};
