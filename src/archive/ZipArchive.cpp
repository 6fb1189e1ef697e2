/*
 * Unpacks entries of an existing package to disk and writes new zip archives, holding one mode at
 * a time: opening for reading closes or discards any archive being written, and createArchive
 * closes any package being read. Reading goes through a PackageDirectory; each entry is checked by
 * name, resolved to an opened parent-folder handle (cached between calls) and written either at
 * once or through queued extraction workers. Writing uses libzip: entries at level 0 or below are
 * stored from disk, others are copied unchanged from a package given to reuseEntriesOf when the
 * disk file still matches, and otherwise handed to packing workers. close and discard tear down
 * workers, sources and the reused package in a set order.
 */
#include "archive/ZipArchive.h"

#include "archive/EntryNameCoding.h"
#include "archive/FileDescriptor.h"
#include "archive/FolderEntries.h"
#include "archive/PackageDirectory.h"
#include "archive/ZipEntryInflater.h"
#include "archive/ZipEntryKind.h"
#include "archive/ZipErrorText.h"
#include "archive/ZipExtractWorkers.h"
#include "archive/ZipPackWorkers.h"
#include "archive/ZipReusedEntries.h"
#include "archive/ZipWriteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <thread>

namespace {

// A zip file with no entry: only the end of central directory record.
const char emptyArchive[22] = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0,
                               0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0};

// Unpacking is mostly writing files: two threads keep the disk busy.
unsigned extractWorkerCount() {
    // hardware_concurrency may report 0; clamping gives at least 1 and at most 2 threads.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
}

// Deflating is all processor work: one thread per core.
unsigned packWorkerCount() {
    // A reported 0 still yields one packing thread.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Splits a checked entry name into its components; a trailing separator
// (folder entry) and doubled separators give no empty component.
QStringList nameComponents(const QString &name) {
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool endsWithSeparator(const QString &name) {
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// Files below a folder, relative to the folder's parent, keyed by the
// lower-case file name.
void listFolder(const QString &root, const QString &relative,
                QHash<QString, QStringList> &listing) {
    // Recurses after the loop; entries that are neither files nor folders are skipped. With
    // relative "b/" and file "X.txt", the key is "x.txt" and the value is "b/X.txt".
    QStringList folders;
    for (const FolderEntry &entry : readFolderEntries(root + relative)) {
        if (entry.what == FolderEntry::Kind::folder)
            folders.append(entry.name);
        else if (entry.what == FolderEntry::Kind::file)
            listing[entry.name.toLower()].append(relative + entry.name);
    }
    for (const QString &folder : std::as_const(folders))
        listFolder(root, relative + folder + QLatin1Char('/'), listing);
}

// Every compressed entry sets up and drops buffers of a few hundred
// kilobytes. With the allocator's default thresholds each one goes back to
// the system and is faulted in again, which doubles the time to pack a few
// thousand files; keeping freed memory in the process avoids that.
void keepFreedMemory() {
    // The static initializer runs the mallopt calls once per process, however many archives are
    // created.
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive() {
    // An unfinished written archive is thrown away rather than written out.
    if (m_writing)
        discard();
    else
        // A destructor has no one to tell; a reading archive loses nothing.
        (void)close();
}

bool ZipArchive::fail(const QString &text) {
    m_lastError = text;
    return false;
}

// Rejects empty names, absolute paths, ASCII drive prefixes such as "C:", any "." or ".."
// component and C0, DEL and C1 control characters. Either separator counts.
bool ZipArchive::isSafeEntryName(const QString &name) {
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    if (first == QLatin1Char('/') || first == QLatin1Char('\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && first.unicode() < 128 &&
        first.isLetter())
        return false;
    // Components are told apart without splitting the name: this runs for
    // every entry of every package.
    qsizetype componentStart = 0;
    bool anyComponent = false;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        // A virtual separator at the end makes the last component get the same "."/".." check.
        const char16_t u = i < name.size() ? name.at(i).unicode() : u'/';
        if (u == u'/' || u == u'\\') {
            const QStringView component = QStringView(name).mid(componentStart, i - componentStart);
            if (component == u"." || component == u"..")
                return false;
            // Empty components from doubled separators ("a//b") are allowed but do not count. The
            // name must have at least one real component.
            anyComponent = anyComponent || !component.isEmpty();
            componentStart = i + 1;
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            return false;
        }
    }
    return anyComponent;
}

// --- Reading ---------------------------------------------------------------

bool ZipArchive::openForReading(const QString &archivePath) {
    // The same path keeps the open directory, so entry after entry of one package reuses it.
    if (m_directory && m_archivePath == archivePath)
        return true;
    // Entries queued from the archive read so far are written before it goes.
    if (m_extract && !finishQueued())
        return false;
    // Switching packages or modes tears down workers and the folder cache via close or discard.
    if (m_writing)
        discard();
    else
        close();
    auto directory = std::make_unique<PackageDirectory>();
    if (!directory->open(archivePath))
        return fail(QStringLiteral("cannot read the directory of %1").arg(archivePath));
    m_directory = std::move(directory);
    m_archivePath = archivePath;
    return true;
}

void ZipArchive::closeFolderCache() {
    m_cachedFolder.reset();
    m_cachedFolderKey.clear();
}

// Opens destinationFolder/folders..., creating what is missing and never
// following a symbolic link below the destination. The handle is cached:
// entries usually come folder by folder.
std::shared_ptr<const FileDescriptor> ZipArchive::openParentFolder(const QString &destinationFolder,
                                                                   const QStringList &folders) {
    // QChar(0) cannot occur in a checked name, so it keeps the destination and the folder path
    // from running together. For example, "dest", then NUL, then "a/b".
    const QString key = destinationFolder + QChar(0) + folders.join(QLatin1Char('/'));
    if (m_cachedFolder && key == m_cachedFolderKey)
        return m_cachedFolder;
    closeFolderCache();

    // The destination itself is opened following links; only folders created or entered below it
    // get O_NOFOLLOW.
    FileDescriptor current(::open(QFile::encodeName(destinationFolder).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.isOpen()) {
        fail(QStringLiteral("cannot open %1: %2")
                 .arg(destinationFolder, zipErrorText::ofSystem(errno)));
        return nullptr;
    }
    for (const QString &folder : folders) {
        const QByteArray part = QFile::encodeName(folder);
        // An existing entry is tolerated here. If it is a link or not a folder, the openat below
        // fails with O_NOFOLLOW/O_DIRECTORY.
        if (::mkdirat(current.get(), part.constData(), 0777) != 0 && errno != EEXIST) {
            fail(QStringLiteral("cannot create folder %1: %2")
                     .arg(folder, zipErrorText::ofSystem(errno)));
            return nullptr;
        }
        FileDescriptor next(::openat(current.get(), part.constData(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.isOpen()) {
            fail(QStringLiteral("cannot enter folder %1: %2")
                     .arg(folder, zipErrorText::ofSystem(errno)));
            return nullptr;
        }
        current = std::move(next);
    }
    // Shared, so queued entries keep their folder open after the cache moves on to another folder.
    m_cachedFolder = std::make_shared<const FileDescriptor>(std::move(current));
    m_cachedFolderKey = key;
    return m_cachedFolder;
}

bool ZipArchive::createFolder(const QString &destinationFolder, const QString &relativeFolder) {
    if (!isSafeEntryName(relativeFolder))
        return fail(QStringLiteral("unsafe folder name: %1").arg(relativeFolder));
    return openParentFolder(destinationFolder, nameComponents(relativeFolder)) != nullptr;
}

bool ZipArchive::prepareEntry(const QString &archivePath, const QString &entryName,
                              const QByteArray *storedName, const QString &destinationFolder,
                              EntryTarget &target) {
    if (!isSafeEntryName(entryName))
        return fail(QStringLiteral("unsafe entry name: %1").arg(entryName));
    if (!openForReading(archivePath))
        return false;
    // A folder named by its attribute alone is asked for with a separator.
    const bool separated = endsWithSeparator(entryName);
    // Lookup order: the stored bytes if given, then the decoded name, then the name without its
    // trailing separator.
    const bool foundStored =
        storedName != nullptr && m_directory->findStored(*storedName, target.entry);
    if (!foundStored && !m_directory->find(entryName, target.entry) &&
        !(separated && m_directory->find(entryName.chopped(1), target.entry)))
        return fail(QStringLiteral("no entry named %1").arg(entryName));

    QStringList components = nameComponents(entryName);
    const PackageEntryPlace &place = target.entry.place;
    switch (kindOfZipEntry(place.versionMadeBy, place.externalAttributes, separated)) {
    case ZipEntryKind::folder:
        target.isFolder = true;
        return openParentFolder(destinationFolder, components) != nullptr;
    case ZipEntryKind::special:
        // Links and devices stored by Unix archivers are refused.
        return fail(QStringLiteral("not a plain file: %1").arg(entryName));
    case ZipEntryKind::file:
        break;
    }
    // The upper byte of version-made-by names the host system. Only Unix and macOS hosts carry
    // Unix mode bits in the top 16 bits of the external attributes.
    const int system = place.versionMadeBy >> 8;
    const bool unixMode = system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X;
    // Any execute bit gives 0777, otherwise 0666. For example, mode 0100755 has 0755 & 0111 =
    // 0111, so the result is 0777.
    target.mode = unixMode && ((place.externalAttributes >> 16) & 0111) != 0 ? 0777 : 0666;
    // A safe name has at least one component, so takeLast leaves the folders to create and the
    // file name as leaf.
    target.leaf = QFile::encodeName(components.takeLast());
    target.folder = openParentFolder(destinationFolder, components);
    return target.folder != nullptr;
}

bool ZipArchive::extractEntry(const QString &archivePath, const QString &entryName,
                              const QString &destinationFolder) {
    // Entries queued before are written first, as they were asked for.
    if (m_extract && !finishQueued())
        return false;
    EntryTarget target;
    if (!prepareEntry(archivePath, entryName, nullptr, destinationFolder, target))
        return false;
    if (target.isFolder)
        return true;
    // Synchronous path: one inflater is created on first use and reused for later entries.
    if (!m_inflater)
        m_inflater = std::make_unique<ZipEntryInflater>();
    QString error;
    if (!ZipExtractWorkers::writeEntry(*m_directory->file(), m_directory->fileSize(), target.entry,
                                       *target.folder, target.leaf, mode_t(target.mode), entryName,
                                       *m_inflater, &error))
        return fail(error);
    return true;
}

bool ZipArchive::queueEntry(const QString &archivePath, const QString &entryName,
                            const QString &destinationFolder) {
    return queue(archivePath, entryName, nullptr, destinationFolder);
}

bool ZipArchive::queueStoredEntry(const QString &archivePath, const QString &entryName,
                                  const QByteArray &storedName, const QString &destinationFolder) {
    return queue(archivePath, entryName, &storedName, destinationFolder);
}

bool ZipArchive::queue(const QString &archivePath, const QString &entryName,
                       const QByteArray *storedName, const QString &destinationFolder) {
    EntryTarget target;
    if (!prepareEntry(archivePath, entryName, storedName, destinationFolder, target))
        return false;
    if (target.isFolder)
        return true;

    // The workers are bound to the current package's file; openForReading and close reset them
    // whenever the package changes.
    if (!m_extract)
        m_extract = std::make_unique<ZipExtractWorkers>(
            m_directory->file(), m_directory->fileSize(), extractWorkerCount());

    // A second entry for the same file waits for the first, so the last one
    // wins as it would one after the other.
    const QString key =
        QString(m_cachedFolderKey + QChar(0) + QFile::decodeName(target.leaf)).toCaseFolded();
    QString error;
    if (!m_extract->queue(
            {target.entry, std::move(target.folder), target.leaf, mode_t(target.mode), entryName},
            key, &error))
        return fail(error);
    return true;
}

bool ZipArchive::waitForQueued(int milliseconds) {
    // True with nothing queued; otherwise whether the workers went idle within the time.
    return !m_extract || m_extract->waitUntilIdle(milliseconds);
}

bool ZipArchive::finishQueued() {
    if (!m_extract)
        return true;
    QString error;
    if (!m_extract->finish(&error))
        return fail(error);
    return true;
}

void ZipArchive::stopExtracting() {
    // Drops queued work without reporting errors, unlike finishQueued.
    if (!m_extract)
        return;
    m_extract->shutDown();
    m_extract.reset();
}

// --- Writing ---------------------------------------------------------------

bool ZipArchive::createArchive(const QString &zipPath) {
    if (m_writing)
        discard();
    else
        close();
    // Resets every per-archive record so names, listings and counts of a previous archive do not
    // carry over.
    keepFreedMemory();
    m_lastError.clear();
    m_added.clear();
    m_addedNames.clear();
    m_folderListings.clear();
    m_reusedCount = 0;
    int error = 0;
    // m_target is filled in alongside the archive and may stay null.
    m_archive = ZipWriteTarget::createArchive(QFile::encodeName(zipPath), &error, &m_target);
    if (m_archive == nullptr) {
        m_lastError = zipErrorText::ofCode(error);
        return false;
    }
    m_writing = true;
    m_archivePath = zipPath;
    return true;
}

bool ZipArchive::addOne(const QString &diskPath, const QString &entryName, int level) {
    // The first file stored under a name wins; a second one is not stored.
    if (m_addedNames.contains(entryName))
        return true;
    const QByteArray name = entryName.toUtf8();
    if (level <= 0) {
        const QByteArray path = QFile::encodeName(diskPath);
        // Start 0 and length -1 take the whole file.
        zip_source_t *source = zip_source_file(m_archive, path.constData(), 0, -1);
        if (source == nullptr)
            return fail(QStringLiteral("cannot add %1: %2")
                            .arg(diskPath, zipErrorText::ofArchive(m_archive)));
        const zip_int64_t index =
            zip_file_add(m_archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip leaves the source with the caller when adding fails.
            zip_source_free(source);
            return fail(QStringLiteral("cannot add %1: %2")
                            .arg(diskPath, zipErrorText::ofArchive(m_archive)));
        }
        if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
            return fail(QStringLiteral("cannot add %1: %2")
                            .arg(diskPath, zipErrorText::ofArchive(m_archive)));
    } else {
        // A copied entry skips the packing workers entirely; notReusable falls through to packing.
        const Reuse reused = addReused(diskPath, entryName, name);
        if (reused == Reuse::failed)
            return false;
        if (reused == Reuse::copied) {
            m_added.append(entryName);
            m_addedNames.insert(entryName);
            return true;
        }
        // Packing workers are created on first need and write temporary data near the archive's
        // folder.
        if (!m_pack)
            m_pack = std::make_unique<ZipPackWorkers>(
                m_archive, QFileInfo(m_archivePath).absolutePath(), packWorkerCount());
        if (!m_pack->add(name, diskPath, level))
            return fail(QStringLiteral("cannot add %1: %2")
                            .arg(diskPath, zipErrorText::ofArchive(m_archive)));
    }
    m_added.append(entryName);
    m_addedNames.insert(entryName);
    return true;
}

bool ZipArchive::reuseEntriesOf(const QString &packagePath) {
    m_reusedEntries.reset();
    m_reused.reset();
    // Any previous reuse package is dropped first, even when this call fails.
    if (!m_writing || m_archive == nullptr)
        return fail(QStringLiteral("no archive is being written"));
    auto package = std::make_unique<PackageDirectory>();
    if (!package->open(packagePath))
        return fail(QStringLiteral("cannot read %1").arg(packagePath));
    m_reusedEntries =
        std::make_unique<ZipReusedEntries>(package->file(), package->fileSize(), m_target);
    m_reused = std::move(package);
    return true;
}

// The entry's data goes into the new archive as it is stored; only its place
// in the new archive is written anew.
ZipArchive::Reuse ZipArchive::addReused(const QString &diskPath, const QString &entryName,
                                        const QByteArray &name) {
    PackageDirectory::Entry packed;
    // The disk file must still match the package entry, and the entry must be stored or deflated
    // without encryption; otherwise it is packed anew.
    if (!m_reused || !m_reused->find(entryName, packed) || !packed.copyable ||
        !PackageDirectory::fileMatches(diskPath, packed))
        return Reuse::notReusable;
    zip_source_t *source = m_reusedEntries->source(m_archive, packed);
    if (source == nullptr)
        return Reuse::notReusable;
    const zip_int64_t index = zip_file_add(m_archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(QStringLiteral("cannot add %1: %2").arg(diskPath, zipErrorText::ofArchive(m_archive)));
        return Reuse::failed;
    }
    // Without this libzip would deflate the data of a stored entry.
    if (!packed.deflated &&
        zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0) {
        fail(QStringLiteral("cannot add %1: %2").arg(diskPath, zipErrorText::ofArchive(m_archive)));
        return Reuse::failed;
    }
    // For stored entries the write target is told the CRC-32 already known from the package.
    if (!packed.deflated && m_target != nullptr)
        m_target->expectCrc(name, packed.crc);
    ++m_reusedCount;
    return Reuse::copied;
}

bool ZipArchive::addFile(const QString &filePath, int level) {
    if (!m_writing || m_archive == nullptr)
        return fail(QStringLiteral("no archive is being written"));
    struct stat info;
    // lstat does not follow links, so a symbolic link is refused as not a plain file.
    if (::lstat(QFile::encodeName(filePath).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return fail(QStringLiteral("not a plain file: %1").arg(filePath));
    return addOne(filePath, QFileInfo(filePath).fileName(), level);
}

bool ZipArchive::addFolderFiles(const QString &folderPath, const QString &fileName, int level) {
    if (!m_writing || m_archive == nullptr)
        return fail(QStringLiteral("no archive is being written"));
    QString folder = QDir::cleanPath(folderPath);
    const QFileInfo folderInfo(folder);
    // Stored paths start with the folder's own name.
    const QString parent = folderInfo.absolutePath() + QLatin1Char('/');
    const QString top = folderInfo.fileName() + QLatin1Char('/');

    // Each folder is checked and listed once per archive: packing calls this
    // for every distinct name of a folder.
    auto found = m_folderListings.find(folder);
    if (found == m_folderListings.end()) {
        if (folderInfo.isSymLink() || !folderInfo.isDir())
            return fail(QStringLiteral("not a folder: %1").arg(folderPath));
        found = m_folderListings.insert(folder, {});
        listFolder(parent, top, found.value());
    }
    // Every file of that name anywhere below the folder is added, matched case-insensitively. For
    // folder "/x/Game" and "data.pak", "Game/sub/Data.pak" is stored from "/x/Game/sub/Data.pak".
    const QStringList matches = found.value().value(fileName.toLower());
    for (const QString &relative : matches)
        if (!addOne(parent + relative, relative, level))
            return false;
    return true;
}

// Replaces the listing that addFolderFiles would build by walking the disk; each path is keyed by
// its lower-cased text after the last "/". It is ignored when no archive is being written.
void ZipArchive::setFolderListing(const QString &folderPath, const QStringList &files) {
    if (!m_writing)
        return;
    QHash<QString, QStringList> &listing = m_folderListings[QDir::cleanPath(folderPath)];
    listing.clear();
    for (const QString &file : files)
        listing[file.mid(file.lastIndexOf(QLatin1Char('/')) + 1).toLower()].append(file);
}

bool ZipArchive::close() {
    stopExtracting();
    closeFolderCache();
    // A package open for reading means nothing is being written, so closing ends here.
    if (m_directory) {
        m_directory.reset();
        m_archivePath.clear();
        return true;
    }
    // Writing that never got an archive only has its helpers reset.
    if (m_archive == nullptr) {
        m_writing = false;
        m_pack.reset();
        m_reusedEntries.reset();
        m_reused.reset();
        return true;
    }

    m_folderListings.clear();
    const bool empty = m_added.isEmpty();
    // The workers are told before zip_close, which pulls the packed data from their sources.
    if (m_pack)
        m_pack->beginClosing();
    const bool written = zip_close(m_archive) == 0;
    if (!written) {
        m_lastError = zipErrorText::ofArchive(m_archive);
        // A failed close still leaves the archive handle to free.
        zip_discard(m_archive);
    }
    m_archive = nullptr;
    m_target = nullptr;
    m_writing = false;
    // The sources are gone with the archive; the workers and the package
    // they copied from go last.
    if (m_pack)
        m_pack->shutDown();
    m_pack.reset();
    m_reusedEntries.reset();
    m_reused.reset();
    if (!written)
        return false;
    if (empty) {
        // libzip writes nothing for an archive without entries; a package
        // must still be a readable zip file.
        QFile file(m_archivePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(emptyArchive, sizeof emptyArchive) != sizeof emptyArchive)
            return fail(QStringLiteral("cannot write %1").arg(m_archivePath));
    }
    return true;
}

// Throws away an archive being written and any reading state, leaving the object as after
// construction, except for the last error.
void ZipArchive::discard() {
    stopExtracting();
    closeFolderCache();
    m_directory.reset();
    if (m_archive != nullptr)
        zip_discard(m_archive);
    m_archive = nullptr;
    m_target = nullptr;
    m_writing = false;
    if (m_pack)
        m_pack->shutDown();
    m_pack.reset();
    m_reusedEntries.reset();
    m_reused.reset();
    m_folderListings.clear();
}
