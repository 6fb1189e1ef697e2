#include "archive/zipComponent.h"

#include "platform/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qsizetype copyBufferSize = 1024 * 1024;

// Reads of the archive go through a buffer of this size: libzip asks for a
// few kilobytes at a time.
constexpr size_t readAheadSize = 256 * 1024;

// Entries handed to the extraction workers and not yet taken.
constexpr size_t queuedEntriesLimit = 64;

// Packing: files up to this size are read and deflated in memory; larger
// ones are deflated in pieces into an unnamed temporary file.
constexpr qint64 inMemoryLimit = 16 * 1024 * 1024;
// How far the deflating workers may run ahead of the archive being written:
// in files, and in bytes of finished data waiting to be copied.
constexpr size_t packAheadFiles = 256;
constexpr qint64 packAheadBytes = 64 * 1024 * 1024;
constexpr size_t packPieceSize = 1024 * 1024;

// zlib's largest memory level: what libzip itself uses at level 9.
constexpr int deflateMemoryLevel = 9;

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

QString libzipError(int code) {
    zip_error_t description;
    zip_error_init_with_code(&description, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&description));
    zip_error_fini(&description);
    return text;
}

unsigned workerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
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

// Reads up to size bytes; fewer only at the end of the file. -1 on error.
qint64 readFully(int fd, char *data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, static_cast<size_t>(size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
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

// Every compressed entry sets up and drops buffers of a few hundred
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

// --- Reading the archive through one shared descriptor ---------------------

// A libzip source on an open archive file: positioned reads (so that every
// reader of the archive, on any thread, shares the descriptor) through a
// read-ahead buffer (so that libzip's small reads cost no system call).
struct archiveReader {
    int fd = -1;
    zip_uint64_t size = 0;
    zip_uint64_t position = 0;
    std::vector<char> buffer;
    zip_uint64_t bufferStart = 0;
    size_t bufferLength = 0;
    zip_error_t error;
};

zip_int64_t readArchive(archiveReader &reader, char *data, zip_uint64_t length) {
    zip_uint64_t done = 0;
    while (done < length && reader.position < reader.size) {
        const zip_uint64_t wanted = std::min(length - done, reader.size - reader.position);
        if (reader.position >= reader.bufferStart &&
            reader.position < reader.bufferStart + reader.bufferLength) {
            const zip_uint64_t at = reader.position - reader.bufferStart;
            const zip_uint64_t n = std::min<zip_uint64_t>(wanted, reader.bufferLength - at);
            std::memcpy(data + done, reader.buffer.data() + at, n);
            done += n;
            reader.position += n;
            continue;
        }
        const bool direct = wanted >= readAheadSize;
        char *target = direct ? data + done : reader.buffer.data();
        const size_t ask = direct ? size_t(wanted) : readAheadSize;
        const ssize_t got = ::pread(reader.fd, target, ask, off_t(reader.position));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            zip_error_set(&reader.error, ZIP_ER_READ, errno);
            return -1;
        }
        if (got == 0)
            break;
        if (direct) {
            done += zip_uint64_t(got);
            reader.position += zip_uint64_t(got);
        } else {
            reader.bufferStart = reader.position;
            reader.bufferLength = size_t(got);
        }
    }
    return zip_int64_t(done);
}

zip_int64_t archiveReaderCallback(void *userdata, void *data, zip_uint64_t length,
                                  zip_source_cmd_t command) {
    auto *reader = static_cast<archiveReader *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        reader->position = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return readArchive(*reader, static_cast<char *>(data), length);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE;
        stat->size = reader->size;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t position = zip_source_seek_compute_offset(reader->position, reader->size,
                                                                    data, length, &reader->error);
        if (position < 0)
            return -1;
        reader->position = zip_uint64_t(position);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(reader->position);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&reader->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&reader->error);
        delete reader;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&reader->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Opens the archive whose file is open as fd. Null on failure, with the
// libzip error code in *error.
zip_t *openArchiveOn(int fd, zip_uint64_t size, int *error) {
    auto *reader = new archiveReader;
    reader->fd = fd;
    reader->size = size;
    reader->buffer.resize(readAheadSize);
    zip_error_init(&reader->error);
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t *source = zip_source_function_create(archiveReaderCallback, reader, &sourceError);
    if (source == nullptr) {
        *error = zip_error_code_zip(&sourceError);
        zip_error_fini(&sourceError);
        zip_error_fini(&reader->error);
        delete reader;
        return nullptr;
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &sourceError);
    if (archive == nullptr) {
        *error = zip_error_code_zip(&sourceError);
        zip_source_free(source);
    }
    zip_error_fini(&sourceError);
    return archive;
}

// Writes the bytes of entry `index` as `leaf` in the open folder. Whatever
// stands at the target (a file, a link) is removed rather than written
// through, so nothing outside the folder can be reached; a partly written
// file is removed. The text of a failure goes to *error.
bool writeEntryFile(zip_t *archive, zip_uint64_t index, int folderFd, const QByteArray &leaf,
                    mode_t mode, const QString &entryName, std::vector<char> &buffer,
                    QString *error) {
    zip_file_t *source = zip_fopen_index(archive, index, 0);
    if (source == nullptr) {
        *error = QStringLiteral("cannot read %1: %2").arg(entryName, libzipError(archive));
        return false;
    }
    const int createFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folderFd, leaf.constData(), createFlags, mode);
    if (fd < 0 && errno == EEXIST) {
        if (::unlinkat(folderFd, leaf.constData(), 0) != 0) {
            const int code = errno;
            zip_fclose(source);
            *error = QStringLiteral("cannot replace %1: %2").arg(entryName, systemError(code));
            return false;
        }
        fd = ::openat(folderFd, leaf.constData(), createFlags, mode);
    }
    if (fd < 0) {
        const int code = errno;
        zip_fclose(source);
        *error = QStringLiteral("cannot create %1: %2").arg(entryName, systemError(code));
        return false;
    }

    if (buffer.empty())
        buffer.resize(copyBufferSize);
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(source, buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0) {
            *error =
                QStringLiteral("cannot read %1: %2")
                    .arg(entryName,
                         QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(source))));
            ok = false;
            break;
        }
        if (!writeAll(fd, buffer.data(), got)) {
            *error = QStringLiteral("cannot write %1: %2").arg(entryName, systemError(errno));
            ok = false;
            break;
        }
    }
    if (zip_fclose(source) != 0 && ok) {
        *error = QStringLiteral("cannot read %1").arg(entryName);
        ok = false;
    }

    if (ok) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME) != 0) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {stat.mtime, 0}};
            ::futimens(fd, times);
        }
    }
    if (::close(fd) != 0 && ok) {
        *error = QStringLiteral("cannot write %1: %2").arg(entryName, systemError(errno));
        ok = false;
    }
    if (!ok)
        ::unlinkat(folderFd, leaf.constData(), 0);
    return ok;
}

} // namespace

// --- Shared state of the worker threads --------------------------------------

// An open folder of the destination; closed when the last entry written
// into it is done.
struct zipComponent::folderHandle {
    int fd = -1;
    explicit folderHandle(int descriptor) : fd(descriptor) {}
    ~folderHandle() {
        if (fd >= 0)
            ::close(fd);
    }
    folderHandle(const folderHandle &) = delete;
    folderHandle &operator=(const folderHandle &) = delete;
};

struct zipComponent::extractPool {
    struct job {
        zip_uint64_t index = 0;
        std::shared_ptr<folderHandle> folder;
        QByteArray leaf;
        mode_t mode = 0;
        QString name;
    };

    std::mutex mutex;
    std::condition_variable wake; // workers: a job or the stop
    std::condition_variable idle; // caller: room in the queue, a job done
    std::deque<job> queue;
    int busy = 0;
    bool stop = false;
    bool failed = false;
    QString error;
    std::vector<std::thread> workers;
    std::vector<zip_t *> archives;
    // Targets (folded case) queued since the workers were last idle.
    QSet<QString> targets;
    // Who sleeps: a wake-up costs a system call, made only when needed.
    int sleepingWorkers = 0;
    enum class callerWish { nothing, room, idle };
    callerWish callerWaits = callerWish::nothing;

    // True when the waiting caller can go on.
    bool callerMayGo() const {
        switch (callerWaits) {
        case callerWish::nothing:
            return false;
        case callerWish::room:
            // Half the queue: the caller then adds many entries per wake-up.
            return failed || queue.size() <= queuedEntriesLimit / 2;
        case callerWish::idle:
            return isIdle();
        }
        return false;
    }

    // Each worker reads the archive through its own libzip handle (opened
    // here, in parallel with the walk) on the shared descriptor.
    void work(int fd, zip_uint64_t size) {
        int openError = 0;
        zip_t *archive = openArchiveOn(fd, size, &openError);
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (archive != nullptr)
                archives.push_back(archive);
        }
        std::vector<char> buffer;
        for (;;) {
            job next;
            bool tellCaller = false;
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (!stop && queue.empty()) {
                    ++sleepingWorkers;
                    wake.wait(lock);
                    --sleepingWorkers;
                }
                if (stop)
                    return;
                next = std::move(queue.front());
                queue.pop_front();
                tellCaller = callerMayGo();
                // After a failure nothing more is written.
                if (!failed)
                    ++busy;
                else
                    next.folder.reset();
            }
            if (tellCaller)
                idle.notify_all();
            if (!next.folder)
                continue;
            QString text;
            const bool ok = archive != nullptr
                                ? writeEntryFile(archive, next.index, next.folder->fd, next.leaf,
                                                 next.mode, next.name, buffer, &text)
                                : false;
            if (archive == nullptr)
                text = QStringLiteral("cannot read %1: %2").arg(next.name, libzipError(openError));
            next.folder.reset();
            {
                std::lock_guard<std::mutex> lock(mutex);
                --busy;
                if (!ok && !failed) {
                    failed = true;
                    error = text;
                }
                tellCaller = callerMayGo();
            }
            if (tellCaller)
                idle.notify_all();
        }
    }

    // The caller waits, with the lock held, for room in the queue or for
    // every job to be done; false when the time (if any) ran out first.
    bool callerWait(std::unique_lock<std::mutex> &lock, callerWish wish, int milliseconds = -1) {
        const auto limit =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        auto met = [&] {
            return wish == callerWish::idle ? isIdle()
                                            : failed || queue.size() < queuedEntriesLimit;
        };
        bool done = met();
        while (!done) {
            callerWaits = wish;
            bool late = false;
            if (milliseconds < 0)
                idle.wait(lock);
            else
                late = idle.wait_until(lock, limit) == std::cv_status::timeout;
            done = met();
            if (late)
                break;
        }
        callerWaits = callerWish::nothing;
        return done;
    }

    bool isIdle() const { return queue.empty() && busy == 0; }

    void shutDown() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            queue.clear();
        }
        wake.notify_all();
        for (std::thread &worker : workers)
            worker.join();
        workers.clear();
        for (zip_t *archive : archives)
            zip_discard(archive);
        archives.clear();
    }
};

namespace {

// One file to pack, and what the workers made of it.
struct packJob {
    QString path;
    int level = 9;
    // Set by a worker before `done`.
    bool done = false;
    bool failed = false;
    int errorCode = 0;
    bool deflated = false;
    zip_uint64_t size = 0;
    zip_uint64_t compressedSize = 0;
    quint32 crc = 0;
    time_t mtime = 0;
    mode_t mode = 0;
    // The raw deflate stream, or the file's bytes when stored; for a large
    // file the deflate stream is in spillFd instead, and a large stored file
    // is read again from its path.
    QByteArray data;
    int spillFd = -1;
    qint64 heldBytes = 0;
};

// An unnamed temporary file in the folder of the archive being written.
int openSpillFile(const QString &folder) {
    const QByteArray native = QFile::encodeName(folder);
    int fd = ::open(native.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    QByteArray pattern = native + "/.pelmaro-pack-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(pattern.constData());
    return fd;
}

class deflater {
public:
    ~deflater() {
        if (m_level >= 0)
            deflateEnd(&m_stream);
    }
    z_stream *start(int level) {
        if (m_level == level) {
            if (deflateReset(&m_stream) != Z_OK)
                return nullptr;
            return &m_stream;
        }
        if (m_level >= 0)
            deflateEnd(&m_stream);
        m_level = -1;
        m_stream = z_stream{};
        if (deflateInit2(&m_stream, level, Z_DEFLATED, -MAX_WBITS, deflateMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            return nullptr;
        m_level = level;
        return &m_stream;
    }

private:
    z_stream m_stream{};
    int m_level = -1;
};

// Reads and deflates one file. Small files are done in memory; large ones
// go through the spill file piece by piece. A file that does not shrink is
// marked stored.
void packOne(packJob &job, deflater &zlib, const QString &spillFolder, std::vector<char> &piece,
             std::vector<char> &packedPiece) {
    auto failWith = [&](int code) {
        job.failed = true;
        job.errorCode = code;
        job.data = QByteArray();
        if (job.spillFd >= 0)
            ::close(job.spillFd);
        job.spillFd = -1;
    };
    const int fd =
        ::open(QFile::encodeName(job.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failWith(errno);
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failWith(EINVAL);
    }
    job.mtime = info.st_mtime;
    job.mode = info.st_mode;
    z_stream *stream = zlib.start(qBound(1, job.level, 9));
    if (stream == nullptr) {
        ::close(fd);
        return failWith(ENOMEM);
    }

    if (info.st_size <= inMemoryLimit) {
        // One byte more than expected tells whether the file grew.
        QByteArray plain(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        qint64 got = readFully(fd, plain.data(), plain.size());
        while (got == plain.size()) {
            plain.resize(plain.size() * 2);
            const qint64 more = readFully(fd, plain.data() + got, plain.size() - got);
            if (more < 0) {
                got = -1;
                break;
            }
            got += more;
        }
        const int readError = errno;
        ::close(fd);
        if (got < 0)
            return failWith(readError);
        plain.truncate(qsizetype(got));
        job.size = zip_uint64_t(got);
        job.crc = quint32(
            crc32_z(0, reinterpret_cast<const Bytef *>(plain.constData()), size_t(plain.size())));
        if (plain.isEmpty()) {
            job.data = plain;
            return;
        }
        QByteArray packed(qsizetype(deflateBound(stream, uLong(plain.size()))), Qt::Uninitialized);
        stream->next_in = reinterpret_cast<Bytef *>(plain.data());
        stream->avail_in = uInt(plain.size());
        stream->next_out = reinterpret_cast<Bytef *>(packed.data());
        stream->avail_out = uInt(packed.size());
        if (deflate(stream, Z_FINISH) != Z_STREAM_END)
            return failWith(ENOMEM);
        job.deflated = stream->total_out < uLong(plain.size());
        if (job.deflated) {
            packed.truncate(qsizetype(stream->total_out));
            job.compressedSize = zip_uint64_t(packed.size());
            job.data = std::move(packed);
        } else {
            job.data = std::move(plain);
        }
        job.heldBytes = job.data.size();
        return;
    }

    job.spillFd = openSpillFile(spillFolder);
    if (job.spillFd < 0) {
        const int code = errno;
        ::close(fd);
        return failWith(code);
    }
    uLong crc = crc32_z(0, nullptr, 0);
    zip_uint64_t total = 0;
    bool finished = false;
    while (!finished) {
        const qint64 got = readFully(fd, piece.data(), qint64(piece.size()));
        if (got < 0) {
            const int code = errno;
            ::close(fd);
            return failWith(code);
        }
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(piece.data()), size_t(got));
        total += zip_uint64_t(got);
        const bool last = got < qint64(piece.size());
        stream->next_in = reinterpret_cast<Bytef *>(piece.data());
        stream->avail_in = uInt(got);
        do {
            stream->next_out = reinterpret_cast<Bytef *>(packedPiece.data());
            stream->avail_out = uInt(packedPiece.size());
            const int result = deflate(stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                ::close(fd);
                return failWith(ENOMEM);
            }
            const qint64 produced = qint64(packedPiece.size() - stream->avail_out);
            if (!writeAll(job.spillFd, packedPiece.data(), produced)) {
                const int code = errno;
                ::close(fd);
                return failWith(code);
            }
            finished = result == Z_STREAM_END;
        } while (stream->avail_out == 0 && !finished);
    }
    ::close(fd);
    job.size = total;
    job.crc = quint32(crc);
    job.deflated = stream->total_out < total;
    job.compressedSize = job.deflated ? zip_uint64_t(stream->total_out) : 0;
    if (!job.deflated) {
        ::close(job.spillFd);
        job.spillFd = -1;
    }
}

} // namespace

struct zipComponent::packPool {
    std::mutex mutex;
    std::condition_variable wake;  // workers: a new job, room ahead, the stop
    std::condition_variable ready; // writer: a job done
    std::vector<std::unique_ptr<packJob>> jobs;
    size_t next = 0;   // the next job a worker takes
    size_t writer = 0; // the job libzip is copying (or will copy next)
    qint64 held = 0;   // finished bytes not yet copied
    bool stop = false;
    bool closing = false; // zip_close is running
    zip_t *archive = nullptr;
    QString spillFolder;
    std::vector<std::thread> workers;

    bool mayStart() const {
        if (next >= jobs.size())
            return false;
        return next == writer || (next < writer + packAheadFiles && held < packAheadBytes);
    }

    void work() {
        deflater zlib;
        std::vector<char> piece(packPieceSize), packedPiece(packPieceSize);
        for (;;) {
            packJob *job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stop || mayStart(); });
                if (stop)
                    return;
                job = jobs[next++].get();
            }
            packOne(*job, zlib, spillFolder, piece, packedPiece);
            {
                std::lock_guard<std::mutex> lock(mutex);
                job->done = true;
                held += job->heldBytes;
            }
            ready.notify_all();
        }
    }

    packJob &waitFor(size_t index) {
        std::unique_lock<std::mutex> lock(mutex);
        packJob &job = *jobs[index];
        ready.wait(lock, [&] { return job.done; });
        return job;
    }

    // The job has been copied into the archive: its data goes, and the
    // workers may run further ahead.
    void release(size_t index) {
        packJob &job = *jobs[index];
        {
            std::lock_guard<std::mutex> lock(mutex);
            held -= job.heldBytes;
            job.heldBytes = 0;
            job.data = QByteArray();
            if (job.spillFd >= 0)
                ::close(job.spillFd);
            job.spillFd = -1;
            writer = std::max(writer, index + 1);
        }
        wake.notify_all();
    }

    void shutDown() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        for (std::thread &worker : workers)
            worker.join();
        workers.clear();
        for (auto &job : jobs)
            if (job->spillFd >= 0)
                ::close(job->spillFd);
        jobs.clear();
    }
};

namespace {

// The libzip source of one packed file: it hands over the finished deflate
// stream (or the stored bytes), so libzip copies rather than compresses.
struct packSource {
    zipComponent::packPool *pool = nullptr;
    size_t job = 0;
    zip_uint64_t entry = 0;
    zip_uint64_t position = 0;
    int plainFd = -1;
    zip_error_t error;
};

zip_int64_t packSourceCallback(void *userdata, void *data, zip_uint64_t length,
                               zip_source_cmd_t command) {
    auto *source = static_cast<packSource *>(userdata);
    zipComponent::packPool &pool = *source->pool;
    switch (command) {
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        if (!pool.closing)
            return sizeof(zip_stat_t); // nothing known before the archive is written
        packJob &job = pool.waitFor(source->job);
        if (job.failed) {
            zip_error_set(&source->error, ZIP_ER_OPEN, job.errorCode);
            return -1;
        }
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        stat->size = job.size;
        stat->crc = job.crc;
        stat->mtime = job.mtime;
        if (job.deflated) {
            stat->valid |= ZIP_STAT_COMP_SIZE;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->comp_size = job.compressedSize;
        } else {
            // libzip would deflate data that says it is stored, unless the
            // entry asks for storing: it is told now, before it looks.
            stat->comp_method = ZIP_CM_STORE;
            zip_set_file_compression(pool.archive, source->entry, ZIP_CM_STORE, 0);
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN: {
        packJob &job = pool.waitFor(source->job);
        if (job.failed) {
            zip_error_set(&source->error, ZIP_ER_OPEN, job.errorCode);
            return -1;
        }
        source->position = 0;
        if (!job.deflated && job.size > zip_uint64_t(inMemoryLimit)) {
            source->plainFd =
                ::open(QFile::encodeName(job.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (source->plainFd < 0) {
                zip_error_set(&source->error, ZIP_ER_OPEN, errno);
                return -1;
            }
        }
        return 0;
    }
    case ZIP_SOURCE_READ: {
        packJob &job = *pool.jobs[source->job];
        ssize_t got = 0;
        if (source->plainFd >= 0) {
            got = ::read(source->plainFd, data, size_t(length));
        } else if (job.spillFd >= 0) {
            const zip_uint64_t left = job.compressedSize - source->position;
            got =
                ::pread(job.spillFd, data, size_t(std::min(left, length)), off_t(source->position));
        } else {
            const zip_uint64_t left = zip_uint64_t(job.data.size()) - source->position;
            got = ssize_t(std::min(left, length));
            std::memcpy(data, job.data.constData() + source->position, size_t(got));
        }
        if (got < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, errno);
            return -1;
        }
        source->position += zip_uint64_t(got);
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        if (source->plainFd >= 0)
            ::close(source->plainFd);
        source->plainFd = -1;
        pool.release(source->job);
        return 0;
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        if (length < sizeof(zip_file_attributes_t))
            return -1;
        packJob &job = pool.waitFor(source->job);
        auto *attributes = static_cast<zip_file_attributes_t *>(data);
        // As libzip's own file source and deflate step describe an entry.
        attributes->valid |=
            ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes->host_system = ZIP_OPSYS_UNIX;
        attributes->external_file_attributes =
            (zip_uint32_t(job.mode) << 16) | ((job.mode & S_IWUSR) != 0 ? 0 : 1);
        if (job.deflated) {
            attributes->valid |=
                ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            attributes->version_needed = 20;
            // Bits 1-2: maximum compression at levels 8 and 9.
            attributes->general_purpose_bit_flags = job.level >= 8 ? (1 << 1) : 0;
            attributes->general_purpose_bit_mask = 0x0006;
        }
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        if (source->plainFd >= 0)
            ::close(source->plainFd);
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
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
    // Entries queued from the archive read so far are written before it goes.
    if (m_extract && !finishQueued())
        return false;
    if (m_writing)
        discard();
    else
        close();
    const int fd = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_lastError = libzipError(ZIP_ER_OPEN);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    int error = 0;
    m_archive = openArchiveOn(fd, zip_uint64_t(info.st_size), &error);
    if (m_archive == nullptr) {
        m_lastError = libzipError(error);
        ::close(fd);
        return false;
    }
    m_archiveFd = fd;
    m_archiveSize = zip_uint64_t(info.st_size);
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
    m_cachedFolder.reset();
    m_cachedFolderKey.clear();
}

// Opens destinationFolder/folders..., creating what is missing and never
// following a symbolic link below the destination. The handle is cached:
// entries usually come folder by folder.
std::shared_ptr<zipComponent::folderHandle>
zipComponent::openParentFolder(const QString &destinationFolder, const QStringList &folders) {
    const QString key = destinationFolder + QChar(0) + folders.join(QLatin1Char('/'));
    if (m_cachedFolder && key == m_cachedFolderKey)
        return m_cachedFolder;
    closeFolderCache();

    int fd = ::open(QFile::encodeName(destinationFolder).constData(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fail(QStringLiteral("cannot open %1: %2").arg(destinationFolder, systemError(errno)));
        return nullptr;
    }
    for (const QString &folder : folders) {
        const QByteArray part = QFile::encodeName(folder);
        if (::mkdirat(fd, part.constData(), 0777) != 0 && errno != EEXIST) {
            fail(QStringLiteral("cannot create folder %1: %2").arg(folder, systemError(errno)));
            ::close(fd);
            return nullptr;
        }
        const int next =
            ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int openError = errno;
        ::close(fd);
        if (next < 0) {
            fail(QStringLiteral("cannot enter folder %1: %2").arg(folder, systemError(openError)));
            return nullptr;
        }
        fd = next;
    }
    m_cachedFolder = std::make_shared<folderHandle>(fd);
    m_cachedFolderKey = key;
    return m_cachedFolder;
}

bool zipComponent::createFolder(const QString &destinationFolder, const QString &relativeFolder) {
    if (!isSafeEntryName(relativeFolder))
        return fail(QStringLiteral("unsafe folder name: %1").arg(relativeFolder));
    return openParentFolder(destinationFolder, nameComponents(relativeFolder)) != nullptr;
}

bool zipComponent::prepareEntry(const QString &archivePath, const QString &entryName,
                                const QString &destinationFolder, entryTarget &target) {
    if (!isSafeEntryName(entryName))
        return fail(QStringLiteral("unsafe entry name: %1").arg(entryName));
    if (!openForReading(archivePath))
        return false;
    const qint64 index = findEntry(entryName);
    if (index < 0)
        return fail(QStringLiteral("no entry named %1").arg(entryName));
    target.index = quint64(index);

    QStringList components = nameComponents(entryName);
    if (endsWithSeparator(entryName)) {
        target.isFolder = true;
        return openParentFolder(destinationFolder, components) != nullptr;
    }

    // Only plain files are written: links and devices stored by Unix
    // archivers are refused.
    mode_t mode = 0666;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_archive, zip_uint64_t(index), 0, &system, &attributes) ==
            0 &&
        (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X)) {
        const mode_t unixMode = attributes >> 16;
        const mode_t type = unixMode & S_IFMT;
        if (type != 0 && type != S_IFREG)
            return fail(QStringLiteral("not a plain file: %1").arg(entryName));
        if ((unixMode & 0111) != 0)
            mode = 0777;
    }
    target.mode = mode;
    target.leaf = QFile::encodeName(components.takeLast());
    target.folder = openParentFolder(destinationFolder, components);
    return target.folder != nullptr;
}

bool zipComponent::extractEntry(const QString &archivePath, const QString &entryName,
                                const QString &destinationFolder) {
    // Entries queued before are written first, as they were asked for.
    if (m_extract && !finishQueued())
        return false;
    entryTarget target;
    if (!prepareEntry(archivePath, entryName, destinationFolder, target))
        return false;
    if (target.isFolder)
        return true;
    QString error;
    if (!writeEntryFile(m_archive, target.index, target.folder->fd, target.leaf, target.mode,
                        entryName, m_buffer, &error))
        return fail(error);
    return true;
}

bool zipComponent::queueEntry(const QString &archivePath, const QString &entryName,
                              const QString &destinationFolder) {
    entryTarget target;
    if (!prepareEntry(archivePath, entryName, destinationFolder, target))
        return false;
    if (target.isFolder)
        return true;

    if (!m_extract) {
        m_extract = std::make_unique<extractPool>();
        const unsigned count = workerCount();
        for (unsigned i = 0; i < count; ++i)
            m_extract->workers.emplace_back(
                [pool = m_extract.get(), fd = m_archiveFd, size = zip_uint64_t(m_archiveSize)] {
                    pool->work(fd, size);
                });
    }
    extractPool &pool = *m_extract;

    // A second entry for the same file waits for the first, so the last one
    // wins as it would one after the other.
    const QString key =
        QString(m_cachedFolderKey + QChar(0) + QFile::decodeName(target.leaf)).toCaseFolded();
    std::unique_lock<std::mutex> lock(pool.mutex);
    if (pool.targets.contains(key)) {
        pool.callerWait(lock, extractPool::callerWish::idle);
        pool.targets.clear();
    }
    pool.callerWait(lock, extractPool::callerWish::room);
    if (pool.failed)
        return fail(pool.error);
    pool.targets.insert(key);
    pool.queue.push_back({zip_uint64_t(target.index), std::move(target.folder), target.leaf,
                          mode_t(target.mode), entryName});
    const bool wakeOne = pool.sleepingWorkers > 0;
    lock.unlock();
    if (wakeOne)
        pool.wake.notify_one();
    return true;
}

bool zipComponent::waitForQueued(int milliseconds) {
    if (!m_extract)
        return true;
    extractPool &pool = *m_extract;
    std::unique_lock<std::mutex> lock(pool.mutex);
    return pool.callerWait(lock, extractPool::callerWish::idle, std::max(0, milliseconds));
}

bool zipComponent::finishQueued() {
    if (!m_extract)
        return true;
    extractPool &pool = *m_extract;
    std::unique_lock<std::mutex> lock(pool.mutex);
    pool.callerWait(lock, extractPool::callerWish::idle);
    pool.targets.clear();
    if (pool.failed)
        return fail(pool.error);
    return true;
}

void zipComponent::stopExtracting() {
    if (!m_extract)
        return;
    m_extract->shutDown();
    m_extract.reset();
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
        m_lastError = libzipError(error);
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
    const QByteArray name = entryName.toUtf8();
    if (level <= 0) {
        const QByteArray path = QFile::encodeName(diskPath);
        zip_source_t *source = zip_source_file(m_archive, path.constData(), 0, -1);
        if (source == nullptr)
            return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
        const zip_int64_t index =
            zip_file_add(m_archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
        }
        if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
            return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
    } else {
        if (!m_pack) {
            m_pack = std::make_unique<packPool>();
            m_pack->archive = m_archive;
            m_pack->spillFolder = QFileInfo(m_archivePath).absolutePath();
        }
        packPool &pool = *m_pack;
        auto *state = new packSource;
        state->pool = &pool;
        zip_error_init(&state->error);
        zip_source_t *source = zip_source_function(m_archive, packSourceCallback, state);
        if (source == nullptr) {
            zip_error_fini(&state->error);
            delete state;
            return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
        }
        const zip_int64_t index =
            zip_file_add(m_archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
        }
        if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                     zip_uint32_t(qBound(1, level, 9))) != 0)
            return fail(QStringLiteral("cannot add %1: %2").arg(diskPath, libzipError(m_archive)));
        auto job = std::make_unique<packJob>();
        job->path = diskPath;
        job->level = qBound(1, level, 9);
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            state->job = pool.jobs.size();
            state->entry = zip_uint64_t(index);
            pool.jobs.push_back(std::move(job));
        }
        // Deflating starts while the rest is still being added.
        if (pool.workers.empty()) {
            const unsigned count = workerCount();
            for (unsigned i = 0; i < count; ++i)
                pool.workers.emplace_back([&pool] { pool.work(); });
        }
        pool.wake.notify_one();
    }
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
    stopExtracting();
    closeFolderCache();
    m_entryIndex.clear();
    if (m_archive == nullptr) {
        m_writing = false;
        m_pack.reset();
        return true;
    }
    if (!m_writing) {
        zip_discard(m_archive);
        m_archive = nullptr;
        if (m_archiveFd >= 0)
            ::close(m_archiveFd);
        m_archiveFd = -1;
        m_archivePath.clear();
        return true;
    }

    m_folderListings.clear();
    const bool empty = m_added.isEmpty();
    if (m_pack) {
        std::lock_guard<std::mutex> lock(m_pack->mutex);
        m_pack->closing = true;
    }
    const bool written = zip_close(m_archive) == 0;
    if (!written) {
        m_lastError = libzipError(m_archive);
        zip_discard(m_archive);
    }
    m_archive = nullptr;
    m_writing = false;
    // The sources are gone with the archive; the workers go last.
    if (m_pack)
        m_pack->shutDown();
    m_pack.reset();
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

void zipComponent::discard() {
    stopExtracting();
    closeFolderCache();
    m_entryIndex.clear();
    if (m_archive != nullptr)
        zip_discard(m_archive);
    m_archive = nullptr;
    if (m_archiveFd >= 0)
        ::close(m_archiveFd);
    m_archiveFd = -1;
    m_writing = false;
    if (m_pack)
        m_pack->shutDown();
    m_pack.reset();
    m_folderListings.clear();
}
