/*
 * Packs files into a libzip archive while deflating them on worker threads. add makes each file a
 * libzip entry whose source callback, through an EntrySource, is served from a ZipPackJob. Workers
 * take jobs in add order through m_next and deflate them; libzip, writing the archive, waits for
 * each job, copies it and releases it, which moves m_writer on. The job list and counters are
 * guarded by m_mutex, with m_wake waking workers and m_ready waking the writer. beginClosing must
 * come before libzip writes the archive, since only then does a stat wait for a job's results.
 */
#include "archive/ZipPackWorkers.h"

#include "archive/FileDescriptor.h"
#include "archive/ZipDeflater.h"
#include "archive/ZipOwnSource.h"
#include "archive/ZipPackJob.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// How far the workers may run ahead of the archive being written: in files,
// and in bytes of finished data waiting to be copied.
constexpr size_t packAheadFiles = 256;
// 64 * 1024 * 1024 is 67,108,864 bytes; it is checked before a job starts, so the job that starts
// can still take m_held past it.
constexpr qint64 packAheadBytes = 64 * 1024 * 1024;

} // namespace

// The libzip source of one packed file.
struct ZipPackWorkers::EntrySource {
    explicit EntrySource(ZipPackWorkers &owner) : pool(owner) { zip_error_init(&error); }
    ~EntrySource() { zip_error_fini(&error); }
    EntrySource(const EntrySource &) = delete;
    EntrySource &operator=(const EntrySource &) = delete;

    ZipPackWorkers &pool;
    // Index of this entry's job in m_jobs, set under m_mutex in add.
    size_t job = 0;
    // The libzip entry index, used to switch the entry to storing during a stat.
    zip_uint64_t entry = 0;
    // How far READ has got into the job's bytes; set back to 0 on each OPEN.
    zip_uint64_t position = 0;
    // A large stored file, read again from its path.
    FileDescriptor plain;
    zip_error_t error;
};

ZipPackWorkers::ZipPackWorkers(zip_t *archive, const QString &spillFolder, unsigned workerCount)
    : m_archive(archive), m_spillFolder(spillFolder), m_workerCount(workerCount) {}

ZipPackWorkers::~ZipPackWorkers() {
    shutDown();
}

// Fails when libzip cannot make the source or add the entry. The level is clamped to 1..9, so 0
// becomes 1 and 12 becomes 9.
bool ZipPackWorkers::add(const QByteArray &name, const QString &path, int level) {
    auto *state = new EntrySource(*this);
    zip_source_t *source = zip_source_function(m_archive, sourceCallback, state);
    if (source == nullptr) {
        delete state;
        return false;
    }
    // From here the source owns its state: it is deleted on ZIP_SOURCE_FREE.
    const zip_int64_t index = zip_file_add(m_archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                 zip_uint32_t(qBound(1, level, 9))) != 0)
        return false;
    auto job = std::make_unique<ZipPackJob>();
    job->path = path;
    job->level = qBound(1, level, 9);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The job's index is its place in add order, which is the order workers take jobs in.
        state->job = m_jobs.size();
        state->entry = zip_uint64_t(index);
        m_jobs.push_back(std::move(job));
    }
    // Deflating starts while the rest is still being added.
    if (m_workers.empty()) {
        // Workers are started once, on the first add; later adds only wake one of them.
        for (unsigned i = 0; i < m_workerCount; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    m_wake.notify_one();
    return true;
}

void ZipPackWorkers::beginClosing() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closing = true;
}

// Called with m_mutex held. The job the writer needs next (m_next == m_writer) may always start,
// or the writer would wait forever once a limit is reached; other jobs wait while 256 files are
// ahead or 64 MiB are held. With m_writer at 10, job 265 may start but job 266 waits until job 10
// is released.
bool ZipPackWorkers::mayStart() const {
    if (m_next >= m_jobs.size())
        return false;
    return m_next == m_writer || (m_next < m_writer + packAheadFiles && m_held < packAheadBytes);
}

void ZipPackWorkers::work() {
    ZipDeflater deflater(m_spillFolder);
    for (;;) {
        ZipPackJob *job = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || mayStart(); });
            if (m_stop)
                return;
            job = m_jobs[m_next++].get();
        }
        // Packing runs without the lock so workers deflate in parallel; others read the job's
        // fields only after done is set under the lock.
        deflater.pack(*job);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            job->done = true;
            // heldBytes counts against packAheadBytes until release subtracts it.
            m_held += job->heldBytes;
        }
        m_ready.notify_all();
    }
}

// Blocks libzip's thread until a worker has packed that job; a failed job is marked done as well,
// so this returns for it too.
ZipPackJob &ZipPackWorkers::waitFor(size_t index) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ZipPackJob &job = *m_jobs[index];
    m_ready.wait(lock, [&] { return job.done; });
    return job;
}

// The job has been copied into the archive: its data goes, and the workers
// may run further ahead.
void ZipPackWorkers::release(size_t index) {
    ZipPackJob &job = *m_jobs[index];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held -= job.heldBytes;
        job.heldBytes = 0;
        job.data = QByteArray();
        job.spill.reset();
        // max keeps m_writer from going back when jobs are released out of order.
        m_writer = std::max(m_writer, index + 1);
    }
    m_wake.notify_all();
}

// A worker busy packing returns at its next wait; joining every worker before m_jobs is cleared
// keeps them from touching a freed job. Also run by the destructor.
void ZipPackWorkers::shutDown() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
    m_jobs.clear();
}

// libzip calls this for each entry's source; userdata is the EntrySource made in add.
zip_int64_t ZipPackWorkers::sourceCallback(void *userdata, void *data, zip_uint64_t length,
                                           zip_source_cmd_t command) {
    auto *source = static_cast<EntrySource *>(userdata);
    ZipPackWorkers &pool = source->pool;
    switch (command) {
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        // Before beginClosing, stat answers with nothing valid, so libzip's calls while entries
        // are added never wait on deflating.
        if (!pool.m_closing)
            return sizeof(zip_stat_t); // nothing known before the archive is written
        ZipPackJob &job = pool.waitFor(source->job);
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
            zip_set_file_compression(pool.m_archive, source->entry, ZIP_CM_STORE, 0);
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN: {
        ZipPackJob &job = pool.waitFor(source->job);
        if (job.failed) {
            zip_error_set(&source->error, ZIP_ER_OPEN, job.errorCode);
            return -1;
        }
        source->position = 0;
        // A stored file larger than ZipDeflater::inMemoryLimit has no data kept, so it is opened
        // again by path; O_NOFOLLOW makes that open fail on a symbolic link.
        if (!job.deflated && job.size > zip_uint64_t(ZipDeflater::inMemoryLimit)) {
            source->plain.reset(
                ::open(QFile::encodeName(job.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (!source->plain.isOpen()) {
                zip_error_set(&source->error, ZIP_ER_OPEN, errno);
                return -1;
            }
        }
        return 0;
    }
    case ZIP_SOURCE_READ: {
        // The job is already done here, since OPEN waited for it.
        ZipPackJob &job = *pool.m_jobs[source->job];
        qint64 got = 0;
        if (source->plain.isOpen()) {
            got = source->plain.readFully(static_cast<char *>(data), qint64(length));
        } else if (job.spill.isOpen()) {
            // A spilled stream is read at the position up to compressedSize, and memory data up to
            // its size, so a read at the end returns 0, which ends the entry.
            const zip_uint64_t left = job.compressedSize - source->position;
            got = job.spill.readFullyAt(source->position, static_cast<char *>(data),
                                        qint64(std::min(left, length)));
        } else {
            const zip_uint64_t left = zip_uint64_t(job.data.size()) - source->position;
            got = qint64(std::min(left, length));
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
        // Closing releases the job, freeing its data and letting workers run further ahead.
        source->plain.reset();
        pool.release(source->job);
        return 0;
    case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
        if (length < sizeof(zip_file_attributes_t))
            return -1;
        ZipPackJob &job = pool.waitFor(source->job);
        auto *attributes = static_cast<zip_file_attributes_t *>(data);
        // As libzip's own file source and deflate step describe an entry.
        attributes->valid |=
            ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes->host_system = ZIP_OPSYS_UNIX;
        // The Unix mode goes in the high 16 bits and the MS-DOS read-only bit in bit 0 when the
        // owner may not write: mode 0100644 gives 0x81A40000, 0100444 gives 0x81240001.
        attributes->external_file_attributes =
            (zip_uint32_t(job.mode) << 16) | ((job.mode & S_IWUSR) != 0 ? 0 : 1);
        if (job.deflated) {
            attributes->valid |=
                ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
            // Version 20 (2.0) is the one deflate needs.
            attributes->version_needed = 20;
            // Bits 1-2: maximum compression at levels 8 and 9.
            attributes->general_purpose_bit_flags = job.level >= 8 ? (1 << 1) : 0;
            // The mask limits libzip's change to bits 1 and 2; level 9 gives 0x0002, level 5
            // clears both.
            attributes->general_purpose_bit_mask = 0x0006;
        }
        return sizeof(zip_file_attributes_t);
    }
    case ZIP_SOURCE_SUPPORTS:
        return entrySourceCommands();
    default:
        // ERROR and FREE go to the shared handler; FREE deletes this EntrySource.
        return answerCommonCommand(source, &source->error, data, length, command);
    }
}
