#pragma once

#include "storage/DosboxSettingsDelta.h"
#include "storage/StoredFormat.h"

#include <QByteArray>

#include <QString>
#include <QStringList>

// The technical parameters of one game (how it is started) and the scrambled
// game configuration file "<name>.pmr" in the main folder's Config/Games/ that
// keeps them:
//
//   Pelmaro 1.1 game config file
//   loader = ...                      (nine keyed lines, fixed order)
//   ...
//   runSetupAtFirstLaunch = True|False
//   <DOSBox settings lines>           (only for the loader "Dosbox")
//
// Every line ends with CR LF. A game record owns one of these objects and the
// catalogue's configurations list may hold the same object (shared pointer).
class GameConfigFile {
public:
    GameConfigFile();

    // Back to the defaults of a new object; the path stays.
    void reset();

    // The file of this configuration; the name becomes the path's last component.
    void setPath(const QString &path);
    QString getPath() const { return m_path; }
    // File name with extension ("Doom.pmr"); empty before a path is set.
    QString getName() const { return m_name; }

    // Takes the first free "<name>.pmr" (then name_1, name_2...) in the main
    // folder's Config/Games/ and sets the path to it. Characters a file name
    // cannot hold become "_".
    void findAndSetFreeFile(const QString &name);
    // The same in another folder (the rebuild of Config/Games/ writes beside it).
    void findAndSetFreeFileIn(const QString &folder, const QString &name);

    // Reads the file into the fields; false for a wrong extension, a missing
    // file, a wrong header or a missing or misplaced key line.
    [[nodiscard]] bool isValid();

    // Writes the whole configuration, scrambled, in place of the file (in
    // one step: a kill leaves the old file or the new one). False on a write
    // error or when no path is set.
    [[nodiscard]] bool dumpFile();

    LoaderKind getLoader() const { return m_loader; }
    void setLoader(LoaderKind loader) { changed(m_loader, loader); }
    QString getGameCommandLine() const { return m_gameCommandLine; }
    void setGameCommandLine(const QString &commandLine) { changed(m_gameCommandLine, commandLine); }
    // A setup command line starting with "__msgbox__" (any case) means "no
    // setup program": the text after it and one space is shown instead.
    QString getSetupCommandLine() const { return m_setupCommandLine; }
    // Whether a setup command line is such a message.
    [[nodiscard]] static bool isSetupMessage(const QString &setupCommandLine);
    // The setup text to edit: every "__msgbox__" followed by a blank (any
    // case) taken out.
    static QString setupTextWithoutMarkers(QString setupCommandLine);
    void setSetupCommandLine(const QString &commandLine) {
        changed(m_setupCommandLine, commandLine);
    }
    QString getScummVMGameId() const { return m_scummVMGameId; }
    void setScummVMGameId(const QString &id) { changed(m_scummVMGameId, id); }
    [[nodiscard]] bool isBootable() const { return m_bootable; }
    void setBootableStatus(bool bootable) { changed(m_bootable, bootable); }
    [[nodiscard]] bool isCdromUsed() const { return m_usesCdrom; }
    void setCdromStatus(bool usesCdrom) { changed(m_usesCdrom, usesCdrom); }
    CdromKind getCdromType() const { return m_cdromType; }
    void setCdromType(CdromKind type) { changed(m_cdromType, type); }
    QString getCdromImageFile() const { return m_cdromImageFile; }
    void setCdromImageFile(const QString &path) { changed(m_cdromImageFile, path); }
    [[nodiscard]] bool isSetupRequestedAtFirstLaunch() const { return m_runSetupAtFirstLaunch; }
    void setRunSetupAtFirstLaunch(bool run) { changed(m_runSetupAtFirstLaunch, run); }

    // The game's DOSBox settings lines (everything before its [autoexec]).
    // A new or reset configuration holds the standard template. Only what
    // differs from the template is kept for each game; the list is put
    // together when asked for.
    QStringList getAdditionalInfo() const { return m_additionalInfo.lines(); }
    void setAdditionalInfo(const QStringList &lines);
    // True when the settings lines are the standard template.
    [[nodiscard]] bool hasStandardDosboxSettings() const { return m_additionalInfo.isStandard(); }

    // The text dumpFile writes (header, nine keyed lines and, for DOSBox, the
    // settings lines), every line ending with CR LF.
    QString buildFileText() const;
    // The bytes dumpFile writes.
    QByteArray buildStoredBytes() const;

    // True when the file at path is known to hold exactly buildStoredBytes():
    // it was read or written by this object and nothing has changed since.
    // Lets the start-up check leave unchanged files alone.
    [[nodiscard]] bool isStoredAt(const QString &path) const {
        return !m_storedAt.isEmpty() && m_storedAt == path;
    }
    // The caller vouches that the file at path holds buildStoredBytes().
    void setStoredAt(const QString &path) { m_storedAt = path; }

private:
    // The header and the nine keyed lines of buildFileText.
    QString buildKeyedText() const;
    // True when the file's unscrambled bytes are exactly what dumpFile
    // writes for this configuration. writtenSettings, when known, are the
    // settings lines as buildFileText writes them (ASCII).
    [[nodiscard]] bool holdsStoredText(const QByteArray &plain,
                                       const QByteArray *writtenSettings) const;

    template <typename T> void changed(T &field, const T &value) {
        field = value;
        m_storedAt.clear();
    }

    LoaderKind m_loader = LoaderKind::windows;
    QString m_gameCommandLine;
    QString m_setupCommandLine;
    QString m_scummVMGameId;
    bool m_bootable = false;
    bool m_usesCdrom = false;
    CdromKind m_cdromType = CdromKind::physicalDrive;
    QString m_cdromImageFile;
    bool m_runSetupAtFirstLaunch = false;
    DosboxSettingsDelta m_additionalInfo;
    QString m_name;
    QString m_path;
    QString m_storedAt;
};
