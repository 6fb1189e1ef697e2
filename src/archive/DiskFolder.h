#pragma once

#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZipArchive;

// One folder of the disk: whether it exists, its files and sub-folders
// (recursively unless told otherwise), copying the tree, deleting it, and
// packing it into a zip file with the package information file first.
//
// The listing is made once, on first use, and reused. It never follows a
// symbolic link: a link (or any entry that is neither a plain file nor a
// folder) is not a file of the tree, so it is neither copied nor packed; a
// delete removes the link itself and leaves its target alone. Names are
// sorted ignoring case (then exactly), so the result is the same on every
// file system.
class DiskFolder {
public:
    // One call on the zip component, as packing makes them.
    struct ZipCall {
        enum class Kind {
            addFile,       // add the file at `path` at the root of the archive
            addFromFolder, // add the files named `name` of the folder `path`
                           // and of all its sub-folders, under their paths
                           // relative to the packed folder
        };
        Kind what = Kind::addFile;
        QString path;
        QString name;
        bool operator==(const ZipCall &other) const = default;
    };

    DiskFolder() = default;

    // Sets the folder once (trimmed). A second call shows "Directory già
    // allocata" and keeps the first path.
    void setPath(const QString &path);
    QString getPath() const { return m_path; }
    // Later listings take only the folder's own files.
    void setNoRecursive();

    // True when the path is set, not empty, and names a folder. An unset
    // path is empty, so it is simply not there (no message).
    [[nodiscard]] bool exists() const;

    // Appends the path of every listed file, relative to the folder and
    // without a leading '/' (for example "DATA/GAME.DAT").
    void getFiles(QStringList &files);
    // Every listed sub-folder, relative like the files, a folder after all of
    // its own sub-folders.
    QStringList getFolders();

    // True when the folder holds nothing (no file, sub-folder or link), and
    // also when the path is not set or the folder does not exist.
    [[nodiscard]] bool isEmpty();

    // Copies the tree into the destination, overwriting files there. Does
    // nothing (true) when the folder does not exist. Stops at the first
    // failure and returns false.
    [[nodiscard]] bool copyToFolder(const QString &destination);

    // Deletes the tree and the folder itself. Write permission is given back
    // to folders that lack it so that their entries can go. False when the
    // folder does not exist or something could not be deleted (what was
    // deleted stays deleted). A folder path that is itself a link loses only
    // the link.
    [[nodiscard]] bool deleteTree();

    // The component calls that packing the tree makes, in order: the
    // package information file of infoFolder first (when infoFolder is not
    // empty and holds one), then every file in listing order - a file of the
    // folder itself on its own, a file of a sub-folder through its top-level
    // sub-folder and its name, once per pair (ignoring case).
    QList<ZipCall> getZipCalls(const QString &infoFolder);

    // Packs the tree into zipFile. The archive is written to a temporary
    // file beside zipFile, read back and checked against the listing, and
    // only then put in place of zipFile; on any failure the temporary file
    // is deleted, a message (172, 202) is shown and an old zipFile stays as
    // it was. Does nothing when the folder does not exist. True when zipFile
    // now holds the new archive.
    [[nodiscard]] bool zipToFile(const QString &zipFile, const QString &infoFolder);

    // The component that writes archives; by default one of its own. The
    // caller keeps ownership of a component it sets.
    void setZipComponent(ZipArchive *component) { m_zipComponent = component; }

    // Files directly in the folder with these names (exactly) are not packed:
    // the files a launch writes into an install folder stay on this computer.
    void setLeftOutFiles(const QStringList &rootFileNames) { m_leftOut = rootFileNames; }

    // An existing package (usually the one being replaced) whose entries
    // that still hold what a file holds are copied into the new archive as
    // they are, not compressed again (ZipArchive::reuseEntriesOf). The
    // archive has the same entries in the same order either way. Empty, or
    // not a readable package: every file is compressed.
    void setReusedPackage(const QString &package) { m_reusedPackage = package; }

    // The progress of the operation that packs: stopped (by the progress
    // window's Cancel), packing stops before the next file; the unfinished
    // archive is deleted, no failure message is shown, and an old zipFile
    // stays as it was.
    void setProgress(const OperationProgress *progress) { m_progress = progress; }
    [[nodiscard]] bool wasCancelled() const {
        return m_progress != nullptr && m_progress->isStopped();
    }

    // The name of the package information file, always the first entry.
    static QString packageInfoFileName();

private:
    // What packing does: the calls, which call (if any) each listed file
    // makes, and the entry names the archive must end up with.
    struct ZipPlan {
        QList<ZipCall> calls;
        bool withInfoFile = false;
        QList<int> callOfFile;
        QStringList entries;
    };

    [[nodiscard]] bool checkPathSet() const;
    void list();
    void listLevel(const QString &relative);
    ZipPlan makeZipPlan(const QString &infoFolder);
    [[nodiscard]] bool writeArchive(ZipArchive &component, const QString &temporaryFile,
                                    const ZipPlan &plan);

    QString m_path;
    bool m_pathSet = false;
    bool m_recursive = true;
    bool m_listed = false;
    QStringList m_files;
    QStringList m_folders;
    // Links and other entries that are neither files nor folders: removed by
    // a delete, never read, copied or packed.
    QStringList m_others;
    ZipArchive *m_zipComponent = nullptr;
    QStringList m_leftOut;
    QString m_reusedPackage;
    const OperationProgress *m_progress = nullptr;
};
