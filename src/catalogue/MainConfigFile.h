#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TextFile;
class Catalogue;
class Language;
class StoredTextWriter;

// The main configuration file Config/Pelmaro.cfg: the global settings, the
// emulator settings and the list of games with each game's per-user state.
// Read once when the file is opened, written whole by every save. Stored
// scrambled; after unscrambling every line ends with CR LF:
//
//   Pelmaro 1.1 Main Config File
//   <empty>
//   <empty>                         global block: 27 keyed lines
//   <empty>                         emulator block: 4 keyed lines
//   <empty> <id> <name> ...         one block of 13 lines per game
//   <empty>
//   End of config file
//
// A damaged file keeps what was read before its first bad line (games read
// completely stay in the catalogue, later settings keep their defaults) and
// is reported corrupt; the next save rewrites it whole.
class MainConfigFile {
public:
    // No file yet.
    MainConfigFile();
    // The file is given directly: it is set and, when it exists, read.
    explicit MainConfigFile(const QString &path);
    ~MainConfigFile();
    MainConfigFile(const MainConfigFile &) = delete;
    MainConfigFile &operator=(const MainConfigFile &) = delete;

    // The first line of the file: "Pelmaro 1.1 Main Config File".
    static QString fileHeader();

    // Points the object at another file; nothing is read. The present flag
    // follows the new file.
    void setConfigFilePath(const QString &path);
    QString getPath() const;

    // Reads the file into the settings object and the catalogue (the
    // catalogue is emptied first). Sets the loaded flag in every case and the
    // corrupt flag at the first line that does not fit. False when corrupt.
    [[nodiscard]] bool readConfigFile();

    // Writes the whole file: the same bytes go into a temporary file beside
    // it, and only a complete, checked write replaces the old file, so a
    // failed save never loses the catalogue. On failure: message 131 titled
    // with the file's path (when a language was given), the running-instance
    // marker is cleared and the program ends through the program-end handler.
    // True when the file was written.
    [[nodiscard]] bool save();

    // The whole file as it is stored, before scrambling: every piece (header,
    // global block, emulator block, one per game, end) evened on its own.
    QByteArray buildPlainContent();
    // The bytes save writes: every piece scrambled on its own.
    QByteArray buildStoredContent();

    [[nodiscard]] bool isCorrupt() const { return m_corrupt; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    // The present flag; when false, the file is looked for again.
    [[nodiscard]] bool exists();

    // The catalogue, created on first use.
    Catalogue &getGames();
    // The start-up check of the catalogue's games (Catalogue::checkGamesFiles),
    // and a save when its snapshot pass renamed pictures. False when that
    // save failed.
    [[nodiscard]] bool checkGamesFiles();

    // The language of the messages; until one is given no message is shown.
    void setLanguage(Language *language) { m_language = language; }

    // True while the program runs from a CD/DVD and no usable hard-disk main
    // folder is known yet.
    [[nodiscard]] bool isPathUndefined() const { return m_pathUndefined; }
    void setPathUndefined(bool undefined) { m_pathUndefined = undefined; }

    // What ends the program after a save that failed. The default ends the
    // process with status 1; tests install their own. Returns the previous one.
    using ProgramEndHandler = void (*)();
    static ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

private:
    void failSave();
    // Hands every piece of the file to the writer, in order.
    void writePieces(StoredTextWriter &writer);
    QByteArray buildContent(bool scramble);

    std::unique_ptr<TextFile> m_file;
    std::unique_ptr<Catalogue> m_games;
    Language *m_language = nullptr;
    bool m_corrupt = false;
    bool m_loaded = false;
    bool m_present = false;
    bool m_pathUndefined = false;
};
