#include "archive/zipComponent.h"

#include "platform/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype copyBufferSize = 1024 * 1024;

// A zip file with no entry: only the end of central directory record.
const char emptyArchive[22] = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0,
                               0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0};

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString libzipError(zip_t *archive) {
    return archive == nullptr ? QString()
                              : QString::fromLocal8Bit(zip_error_strerror(zip_get_error(archive)));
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

bool writeAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Files below a folder, relative to the folder's parent, keyed by the
// lower-case file name.
void listFolder(const QString &root, const QString &relative,
                QHash<QString, QStringList> &listing) {
    const QDir dir(root + relative);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDir::Name | QDir::IgnoreCase);
    QStringList folders;
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            folders.append(entry.fileName());
        else if (entry.isFile())
            listing[entry.fileName().toLower()].append(relative + entry.fileName());
    }
    for (const QString &folder : folders)
        listFolder(root, relative + folder + QLatin1Char('/'), listing);
}

// Every compressed entry sets up and drops a deflate state of a few hundred
// kilobytes. With the allocator's default thresholds each one goes back to
// the system and is faulted in again, which doubles the time to pack a few
// thousand files; keeping freed memory in the process avoids that.
void keepFreedMemory() {
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 8 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

zipComponent::zipComponent() = default;

zipComponent::~zipComponent() {
    if (m_writing)
        discard();
    else
        close();
}

bool zipComponent::fail(const QString &text) {
    m_lastError = text;
    return false;
}

bool zipComponent::isSafeEntryName(const QString &name) {
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    if (first == QLatin1Char('/') || first == QLatin1Char('\\'))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && first.unicode() < 128 &&
        first.isLetter())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    const QStringList components = nameComponents(name);
    if (components.isEmpty())
        return false;
    for (const QString &component : components)
        if (component == QLatin1String(".") || component == QLatin1String(".."))
            return false;
    return true;
}

// --- Reading ---------------------------------------------------------------

bool zipComponent::openForReading(const QString &archivePath) {
    if (m_archive != nullptr && !m_writing && m_archivePath == archivePath)
        return true;
    if (m_writing)
        discard();
    else
        close();
    int error = 0;
    m_archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (m_archive == nullptr) {
        zip_error_t description;
        zip_error_init_with_code(&description, error);
        m_lastError = QString::fromLocal8Bit(zip_error_strerror(&description));
        zip_error_fini(&description);
        return false;
    }
    m_archivePath = archivePath;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    m_entryIndex.reserve(static_cast<qsizetype>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (raw == nullptr)
            continue;
        QByteArray key(raw);
        key.replace('\\', '/');
        if (!m_entryIndex.contains(key))
            m_entryIndex.insert(key, i);
    }
    return true;
}

// The stored name bytes are not known here: the name was decoded either as
// UTF-8 (flagged entries) or through the code page, so both encodings are
// tried.
qint64 zipComponent::findEntry(const QString &entryName) {
    QString slashed = entryName;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray codePage = windows1252::fromUnicode(slashed);
    if (windows1252::toUnicode(codePage) == slashed) {
        const auto found = m_entryIndex.constFind(codePage);
        if (found != m_entryIndex.constEnd())
            return found.value();
    }
    const auto found = m_entryIndex.constFind(slashed.toUtf8());
    return found != m_entryIndex.constEnd() ? found.value() : -1;
}

void zipComponent::closeFolderCache() {
    if (m_cachedFolderFd >= 0)
        ::close(m_cachedFolderFd);
    m_cachedFolderFd = -1;
    m_cachedFolderKey.clear();
}

// Opens destinationFolder/folders..., creating what is missing and never
// following a symbolic link below the destination. Returns a descriptor the
// caller must not close (it is cached), or -1.
int zipComponent::openParentFolder(const QString &destinationFolder, const QStringList &folders) {
    const QString key = destinationFolder + QChar(0) + folders.join(QLatin1Char('/'));
    if (m_cachedFolderFd >= 0 && key == m_cachedFolderKey)
        return m_cachedFolderFd;
    closeFolderCache();

    int fd = ::open(QFile::encodeName(destinationFolder).constData(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(QStringLiteral("cannot open %1: %2").arg(destinationFolder, systemError(errno)));
        return -1;
    }
    for (const QString &folder : folders) {
        const QByteArray part = QFile::encodeName(folder);
        if (::mkdirat(fd, part.constData(), 0777) != 0 && errno != EEXIST) {
            fail(QStringLiteral("cannot create folder %1: %2").arg(folder, systemError(errno)));
            ::close(fd);
            return -1;
        }
        const int next =
            ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int openError = errno;
        ::close(fd);
        if (next < 0) {
            fail(QStringLiteral("cannot enter folder %1: %2").arg(folder, systemError(openError)));
            return -1;
        }
        fd = next;
    }
    m_cachedFolderFd = fd;
    m_cachedFolderKey = key;
    return fd;
}

bool zipComponent::createFolder(const QString &destinationFolder, const QString &relativeFolder) {
    if (!isSafeEntryName(relativeFolder))
        return fail(QStringLiteral("unsafe folder name: %1").arg(relativeFolder));
    return openParentFolder(destinationFolder, nameComponents(relativeFolder)) >= 0;
}

bool zipComponent::extractEntry(const QString &archivePath, const QString &entryName,
                                const QString &destinationFolder) {
    if (!isSafeEntryName(entryName))
        return fail(QStringLiteral("unsafe entry name: %1").arg(entryName));
    if (!openForReading(archivePath))
        return false;
    const qint64 index = findEntry(entryName);
    if (index < 0)
        return fail(QStringLiteral("no entry named %1").arg(entryName));
    const auto zipIndex = static_cast<zip_uint64_t>(index);

    QStringList components = nameComponents(entryName);
    if (endsWithSeparator(entryName))
        return openParentFolder(destinationFolder, components) >= 0;

    // Only plain files are written: links and devices stored by Unix
    // archivers are refused.
    mode_t mode = 0666;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_archive, zipIndex, 0, &system, &attributes) == 0 &&
        (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X)) {
        const mode_t unixMode = attributes >> 16;
        const mode_t type = unixMode & S_IFMT;
        if (type != 0 && type != S_IFREG)
            return fail(QStringLiteral("not a plain file: %1").arg(entryName));
        if ((unixMode & 0111) != 0)
            mode = 0777;
    }

    const QString leaf = components.takeLast();
    const int folderFd = openParentFolder(destinationFolder, components);
    if (folderFd < 0)
        return false;

    zip_file_t *source = zip_fopen_index(m_archive, zipIndex, 0);
    if (source == nullptr)
        return fail(QStringLiteral("cannot read %1: %2").arg(entryName, libzipError(m_archive)));

    // Whatever stands at the target (a file, a link) is removed rather than
    // written through, so nothing outside the folder can be reached.
    const QByteArray leafName = QFile::encodeName(leaf);
    const int createFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folderFd, leafName.constData(), createFlags, mode);
    if (fd < 0 && errno == EEXIST) {
        if (::unlinkat(folderFd, leafName.constData(), 0) != 0) {
            const int error = errno;
            zip_fclose(source);
            return fail(QStringLiteral("cannot replace %1: %2").arg(entryName, systemError(error)));
        }
        fd = ::openat(folderFd, leafName.constData(), createFlags, mode);
    }
    if (fd < 0) {
        const int error = errno;
        zip_fclose(source);
        return fail(QStringLiteral("cannot create %1: %2").arg(entryName, systemError(error)));
    }

    if (m_buffer.empty())
        m_buffer.resize(copyBufferSize);
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(source, m_buffer.data(), m_buffer.size());
        if (got == 0)
            break;
        if (got < 0) {
            ok = fail(QStringLiteral("cannot read %1: %2")
                          .arg(entryName, QString::fromLocal8Bit(
                                              zip_error_strerror(zip_file_get_error(source)))));
            break;
        }
        if (!writeAll(fd, m_buffer.data(), got)) {
            ok = fail(QStringLiteral("cannot write %1: %2").arg(entryName, systemError(errno)));
            break;
        }
    }
    if (zip_fclose(source) != 0 && ok)
        ok = fail(QStringLiteral("cannot read %1").arg(entryName));

    if (ok) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, zipIndex, 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_MTIME) != 0) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {stat.mtime, 0}};
            ::futimens(fd, times);
        }
    }
    if (::close(fd) != 0 && ok)
        ok = fail(QStringLiteral("cannot write %1: %2").arg(entryName, systemError(errno)));
    if (!ok)
        ::unlinkat(folderFd, leafName.constData(), 0);
    return ok;
}

// --- Writing ---------------------------------------------------------------

bool zipComponent::createArchive(const QString &zipPath) {
    if (m_writing)
        discard();
    else
        close();
    keepFreedMemory();
    m_lastError.clear();
    m_added.clear();
    m_addedNames.clear();
    m_folderListings.clear();
    int error = 0;
    m_archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (m_archive == nullptr) {
        zip_error_t description;
        zip_error_init_with_code(&description, error);
        m_lastError = QString::fromLocal8Bit(zip_error_strerror(&description));
        zip_error_fini(&description);
        return false;
    }
    m_writing = true;
    m_archivePath = zipPath;
    return true;
}

bool zipComponent::addOne(const QString &diskPath, const QString &entryName, int level) {
    // The first file stored under a name wins; a second one is not stored.
    if (m_addedNames.contains(entryName))
        return true;
    const QByteArray path = QFile::encodeName(diskPath);
    zip_source_t *source = zip_source_file(m_archive, path.constData(), 0, -1);
    if (source == nullptr)
        return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
    const zip_int64_t index =
        zip_file_add(m_archive, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
    }
    const zip_int32_t method = level <= 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(m_archive, static_cast<zip_uint64_t>(index), method,
                                 static_cast<zip_uint32_t>(qBound(0, level, 9))) != 0)
        return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
    m_added.append(entryName);
    m_addedNames.insert(entryName);
    return true;
}

bool zipComponent::addFile(const QString &filePath, int level) {
    if (!m_writing || m_archive == nullptr)
        return fail(QStringLiteral("no archive is being written"));
    struct stat info;
    if (::lstat(QFile::encodeName(filePath).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return fail(QStringLiteral("not a plain file: %1").arg(filePath));
    return addOne(filePath, QFileInfo(filePath).fileName(), level);
}

bool zipComponent::addFolderFiles(const QString &folderPath, const QString &fileName, int level) {
    if (!m_writing || m_archive == nullptr)
        return fail(QStringLiteral("no archive is being written"));
    QString folder = QDir::cleanPath(folderPath);
    const QFileInfo folderInfo(folder);
    if (folderInfo.isSymLink() || !folderInfo.isDir())
        return fail(QStringLiteral("not a folder: %1").arg(folderPath));
    // Stored paths start with the folder's own name.
    const QString parent = folderInfo.absolutePath() + QLatin1Char('/');
    const QString top = folderInfo.fileName() + QLatin1Char('/');

    // Each folder is listed once per archive: packing calls this for every
    // distinct name of a folder.
    auto found = m_folderListings.find(folder);
    if (found == m_folderListings.end()) {
        found = m_folderListings.insert(folder, {});
        listFolder(parent, top, found.value());
    }
    const QStringList matches = found.value().value(fileName.toLower());
    for (const QString &relative : matches)
        if (!addOne(parent + relative, relative, level))
            return false;
    return true;
}

bool zipComponent::close() {
    closeFolderCache();
    m_entryIndex.clear();
    if (m_archive == nullptr) {
        m_writing = false;
        return true;
    }
    if (!m_writing) {
        zip_discard(m_archive);
        m_archive = nullptr;
        m_archivePath.clear();
        return true;
    }

    m_folderListings.clear();
    const bool empty = m_added.isEmpty();
    if (zip_close(m_archive) != 0) {
        m_lastError = libzipError(m_archive);
        zip_discard(m_archive);
        m_archive = nullptr;
        m_writing = false;
        return false;
    }
    m_archive = nullptr;
    m_writing = false;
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

void zipComponent::discard() {
    closeFolderCache();
    m_entryIndex.clear();
    if (m_archive != nullptr)
        zip_discard(m_archive);
    m_archive = nullptr;
    m_writing = false;
    m_folderListings.clear();
}
