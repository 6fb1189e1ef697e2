#pragma once

#include "archive/FileDescriptor.h"
#include "archive/ZipArchive.h"
#include "archive/ZipEntryKind.h"
#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

// Reads a zip archive's directory (end record, central directory, local
// headers) with plain file reads, tells whether an entry is present, and
// unpacks either the package information file alone or every entry into a
// folder. The bytes of each entry are written by the zip component. Empty
// files and folder entries are created like any other.
//
// Entry names are the stored bytes read through the code page (or as UTF-8
// when the entry is flagged so, or when they are valid UTF-8), with "/" as
// the separator; a name ending in "/" is a folder, and so is an entry with
// the MS-DOS folder attribute (its name then gets the "/"). Names compare
// ignoring case.
//
// Before anything is written the whole directory is checked: a name that is
// empty, absolute, has a drive letter, a "." or ".." component or a control
// character, or whose local header name differs from the central directory
// name, makes the extraction fail. Symbolic links and devices are not
// created; a pipe stored with data is a file. ZIP64 archives are read.
class ZipExtractor {
public:
    ZipExtractor();
    ~ZipExtractor();
    ZipExtractor(const ZipExtractor &) = delete;
    ZipExtractor &operator=(const ZipExtractor &) = delete;

    // Closes any open archive, opens this one and finds its end record.
    [[nodiscard]] bool OpenZip(const QString &path);
    void closeZip();

    // True when a central directory entry has that name, path included.
    [[nodiscard]] bool isPresent(const QString &name);
    // The name as stored of the entry the last isPresent found ("PELMARO.DAT"
    // for "Pelmaro.dat"); empty when it found none.
    QString getPresentName() const { return m_presentName; }

    // Unpacks only the root entry "Pelmaro.dat" into destination.
    [[nodiscard]] bool extractForSelection(const QString &destination, bool importMode);
    // Unpacks every entry into destination.
    [[nodiscard]] bool extractForInstall(const QString &destination, bool importMode);
    // The progress of the operation that unpacks: stopped, it stops
    // unpacking before the next entry (the unpacking then fails; what was
    // written stays for the caller); its steps come between entries and
    // while the writers finish. Without one, nothing but the unpacking runs.
    void setProgress(OperationProgress *progress) { m_progress = progress; }

    // zlib's version text; empty (after telling the user) when zlib is not
    // usable.
    QString ZLibVersion() const;

    [[nodiscard]] bool isZipOpened() const { return m_opened; }
    void setZipOpenStatus(bool opened) { m_opened = opened; }

    // Position (counted from 1) of the end record signature; 0 when none.
    qint64 getEndRecordPosition() const { return m_endRecordPosition; }

private:
    struct EndRecord {
        quint32 thisDisk = 0;
        quint32 centralDisk = 0;
        quint64 totalEntries = 0;
        quint64 centralOffset = 0;
        quint64 centralLimit = 0; // where the central directory must end
    };
    struct CentralEntry {
        quint16 versionMadeBy = 0;
        quint16 flags = 0;
        quint64 uncompressedSize = 0;
        quint64 compressedSize = 0;
        quint64 localHeaderOffset = 0;
        quint32 externalAttributes = 0;
        QByteArray rawName;
        QString name;
        bool nameDecoded = false;
        ZipEntryKind kind = ZipEntryKind::file;
    };

    qint64 findCentralDirectoryEnd();
    [[nodiscard]] bool readCentralDirectoryEnd();
    [[nodiscard]] bool readCentralDirectoryEntry();
    [[nodiscard]] bool extractEntries(const QString &destination, const QString &mode,
                                      bool importMode);
    [[nodiscard]] bool extractEntry(const QString &destination, bool queued);

    [[nodiscard]] bool readAt(quint64 offset, qint64 size, QByteArray &bytes);
    [[nodiscard]] bool checkEntries(bool informationOnly);
    [[nodiscard]] bool isSpecialEntry() const;
    void letEventsRun(bool force = false);

    FileDescriptor m_file;
    qint64 m_fileSize = 0;
    QString m_archivePath;
    QString m_presentName;
    qint64 m_endRecordPosition = 0;
    bool m_opened = false;
    EndRecord m_end;
    CentralEntry m_entry;
    // The central directory, read once per walk.
    QByteArray m_central;
    qsizetype m_centralPos = 0;
    ZipArchive m_component;
    OperationProgress *m_progress = nullptr;
};
