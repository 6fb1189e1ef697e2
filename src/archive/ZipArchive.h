#pragma once

#include "archive/PackageDirectory.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct zip;
class FileDescriptor;
class ZipEntryInflater;
class ZipExtractWorkers;
class ZipPackWorkers;
class ZipReusedEntries;
class ZipWriteTarget;

// The zip component: the work on the bytes of a zip archive. The program
// reads an archive's directory itself (ZipExtractor); this class writes
// the bytes of one named entry into a folder (reading the entry's raw bytes
// and inflating them with libdeflate), and writes new archives (on libzip,
// with the files deflated by libdeflate).
//
// One object works on one archive at a time, either read or written.
// Reading keeps the archive open across extractEntry calls on the same path,
// so a walk over thousands of entries opens it once; close() releases it.
//
// Extraction never writes outside the destination folder: names are checked
// (isSafeEntryName), every folder below the destination is entered without
// following symbolic links, and an existing file at the target is removed
// (never written through) before the new one is created.
//
// Both directions use worker threads (two for unpacking, one per core for
// packing): queueEntry hands the writing of an entry's bytes to workers
// (every check and every folder is done on the calling thread first), and
// close() deflates the added files on workers a bounded number of files
// ahead of libzip, which then only copies the finished data into the
// archive.
class ZipArchive {
public:
    ZipArchive();
    virtual ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // --- Reading ---

    // Writes the entry's uncompressed bytes to destinationFolder joined with
    // the entry's relative path, creating the missing sub-folders. The name
    // may use "/" or "\" separators. The archive is opened on first use and
    // stays open for later calls on the same path. False on any failure
    // (unsafe name, entry missing, symbolic link or other special entry, bad
    // data or CRC, disk error); a partly written file is removed.
    [[nodiscard]] virtual bool extractEntry(const QString &archivePath, const QString &entryName,
                                            const QString &destinationFolder);

    // Creates destinationFolder + relativeFolder with its parents, with the
    // same checks as extractEntry. The destination folder itself must exist.
    [[nodiscard]] virtual bool createFolder(const QString &destinationFolder,
                                            const QString &relativeFolder);

    // Like extractEntry, but the file's bytes are written by a worker
    // thread: the name, the entry, its kind and its folder are checked (and
    // the folder created) before this returns. False on a failed check, or
    // when an earlier queued entry failed to be written (lastError says
    // which). Entries that land on the same file are written in call order.
    [[nodiscard]] virtual bool queueEntry(const QString &archivePath, const QString &entryName,
                                          const QString &destinationFolder);
    // Like queueEntry, for an entry whose name the caller read from the
    // archive's directory as storedName: it is looked up by those bytes
    // (then by its name, as queueEntry does).
    [[nodiscard]] bool queueStoredEntry(const QString &archivePath, const QString &entryName,
                                        const QByteArray &storedName,
                                        const QString &destinationFolder);

    // True when every queued entry has been written (or one failed), waiting
    // at most the given time for it.
    [[nodiscard]] bool waitForQueued(int milliseconds);

    // Waits for every queued entry; false when any of them failed (a partly
    // written file is removed).
    [[nodiscard]] bool finishQueued();

    // --- Writing ---

    // Starts a new archive at zipPath (replaced only when close() succeeds).
    [[nodiscard]] virtual bool createArchive(const QString &zipPath);

    // Adds a regular file at the root of the archive under its own name.
    [[nodiscard]] virtual bool addFile(const QString &filePath, int level = 9);

    // Adds every regular file named fileName (case ignored) found in
    // folderPath and all its sub-folders, stored under its path relative to
    // the folder's parent (so the folder's own name leads). Symbolic links
    // are never followed nor stored. Sub-folders are visited in name order
    // (case ignored), a folder's own files first.
    [[nodiscard]] virtual bool addFolderFiles(const QString &folderPath, const QString &fileName,
                                              int level = 9);

    // The files below folderPath, as the caller has just listed them (paths
    // relative to the folder's parent, the folder's own name leading, in
    // the order addFolderFiles visits them): addFolderFiles on that folder
    // then reads no folder again. For the archive being written only.
    void setFolderListing(const QString &folderPath, const QStringList &files);

    // Ends the current work. For an archive being written this writes it
    // (compressing the added files) and answers whether it was written; an
    // archive with no entry is written as an empty zip file. A file that
    // does not shrink when deflated is stored. For an archive being read
    // this drops the entries still queued, waits for the workers, releases
    // the archive and answers true.
    [[nodiscard]] virtual bool close();

    // Drops an archive being written without touching the file on disk.
    virtual void discard();

    // While an archive is being written (after createArchive): an added file
    // whose entry in this existing package still holds what the file holds
    // (same name, and PackageDirectory::fileMatches) is copied from it as it
    // is, without compressing it again; the entry is where a compressed one
    // would be. False when the package cannot be read: every file is then
    // compressed.
    [[nodiscard]] bool reuseEntriesOf(const QString &packagePath);
    // Entries copied from that package since createArchive.
    int reusedEntries() const { return m_reusedCount; }

    // Text of the last failure, for diagnostics.
    QString lastError() const { return m_lastError; }

    // Names of the entries added since createArchive, in order.
    QStringList addedEntries() const { return m_added; }

    // True when an entry name can be unpacked below a folder: not empty, not
    // absolute, no drive letter, no "." or ".." component, no control
    // character. "/" and "\" both separate components.
    [[nodiscard]] static bool isSafeEntryName(const QString &name);

private:
    // What extracting one entry needs, found and checked on the calling
    // thread.
    struct EntryTarget {
        PackageDirectory::Entry entry;
        std::shared_ptr<const FileDescriptor> folder; // null for a folder entry
        QByteArray leaf;
        unsigned mode = 0;
        bool isFolder = false;
    };

    [[nodiscard]] bool openForReading(const QString &archivePath);
    [[nodiscard]] bool prepareEntry(const QString &archivePath, const QString &entryName,
                                    const QByteArray *storedName, const QString &destinationFolder,
                                    EntryTarget &target);
    [[nodiscard]] bool queue(const QString &archivePath, const QString &entryName,
                             const QByteArray *storedName, const QString &destinationFolder);
    std::shared_ptr<const FileDescriptor> openParentFolder(const QString &destinationFolder,
                                                           const QStringList &folders);
    void closeFolderCache();
    void stopExtracting();
    [[nodiscard]] bool addOne(const QString &diskPath, const QString &entryName, int level);
    enum class Reuse { copied, notReusable, failed };
    Reuse addReused(const QString &diskPath, const QString &entryName, const QByteArray &name);
    bool fail(const QString &text);

    // The archive being written.
    zip *m_archive = nullptr;
    // The directory of the archive being read, open once; its descriptor is
    // shared by every reader of it.
    std::unique_ptr<PackageDirectory> m_directory;
    bool m_writing = false;
    QString m_archivePath;
    QStringList m_added;
    QSet<QString> m_addedNames;
    QHash<QString, QHash<QString, QStringList>> m_folderListings;
    QString m_lastError;

    // The folder of the last extracted file, kept open: entries usually come
    // folder by folder.
    QString m_cachedFolderKey;
    std::shared_ptr<const FileDescriptor> m_cachedFolder;
    std::unique_ptr<ZipEntryInflater> m_inflater;

    std::unique_ptr<ZipExtractWorkers> m_extract;
    std::unique_ptr<ZipPackWorkers> m_pack;

    // The package whose unchanged entries are copied; it stays open until
    // the archive being written is closed or dropped.
    std::unique_ptr<PackageDirectory> m_reused;
    std::unique_ptr<ZipReusedEntries> m_reusedEntries;
    int m_reusedCount = 0;
    // Where the archive being written goes; it lives as long as m_archive.
    ZipWriteTarget *m_target = nullptr;
};
