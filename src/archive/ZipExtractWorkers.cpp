/*
 * Runs a pool of threads that write queued archive entries into already opened folders, with one
 * mutex guarding the queue, the busy count, the failure and the caller's wait. queue() blocks on
 * m_idle while 64 jobs wait or a target repeats; each worker sleeps on m_wake, takes the front job
 * and writes it through writeEntry. The first failure is kept, later jobs are dropped unwritten,
 * and finish() or the next queue() returns its text.
 */
#include "archive/ZipExtractWorkers.h"

#include "archive/FileDescriptor.h"
#include "archive/ZipEntryInflater.h"
#include "archive/ZipErrorText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace {

// Entries handed to the workers and not yet taken.
constexpr size_t queuedEntriesLimit = 64;

} // namespace

ZipExtractWorkers::ZipExtractWorkers(std::shared_ptr<const FileDescriptor> archiveFile,
                                     quint64 archiveSize, unsigned workerCount)
    : m_archiveFile(std::move(archiveFile)), m_archiveSize(archiveSize) {
    // Each thread runs work() on this object, so the object must outlive them; shutDown(), also
    // called by the destructor, joins them.
    for (unsigned i = 0; i < workerCount; ++i)
        m_workers.emplace_back([this] { work(); });
}

ZipExtractWorkers::~ZipExtractWorkers() {
    shutDown();
}

bool ZipExtractWorkers::writeEntry(const FileDescriptor &archive, quint64 archiveSize,
                                   const PackageDirectory::Entry &entry,
                                   const FileDescriptor &folder, const QByteArray &leaf,
                                   mode_t mode, const QString &entryName,
                                   ZipEntryInflater &inflater, QString *error) {
    // Read as well as write: a large file is inflated through a mapping.
    const int createFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    // O_EXCL with O_NOFOLLOW refuses any existing name, link or not; that name is then unlinked
    // and the create tried once more, so errno of the second attempt gives the failure text.
    FileDescriptor file(::openat(folder.get(), leaf.constData(), createFlags, mode));
    if (!file.isOpen() && errno == EEXIST) {
        if (::unlinkat(folder.get(), leaf.constData(), 0) != 0) {
            *error = QStringLiteral("cannot replace %1: %2")
                         .arg(entryName, zipErrorText::ofSystem(errno));
            return false;
        }
        file.reset(::openat(folder.get(), leaf.constData(), createFlags, mode));
    }
    if (!file.isOpen()) {
        *error =
            QStringLiteral("cannot create %1: %2").arg(entryName, zipErrorText::ofSystem(errno));
        return false;
    }

    QString reason;
    bool ok = inflater.write(archive, archiveSize, entry.place, file, &reason);
    if (!ok)
        *error = QStringLiteral("cannot unpack %1: %2").arg(entryName, reason);
    if (ok && entry.mtimeKnown) {
        // UTIME_OMIT keeps the access time; only the modification time is set, to the entry's
        // whole seconds.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {entry.mtime, 0}};
        ::futimens(file.get(), times);
    }
    // The close is checked: it may be where a write turns out to have failed.
    if (!file.close() && ok) {
        *error =
            QStringLiteral("cannot write %1: %2").arg(entryName, zipErrorText::ofSystem(errno));
        ok = false;
    }
    // Any failure, of the inflater or of the close, removes the file by its name in the folder.
    if (!ok)
        ::unlinkat(folder.get(), leaf.constData(), 0);
    return ok;
}

// True when the waiting caller can go on.
bool ZipExtractWorkers::callerMayGo() const {
    switch (m_callerWaits) {
    case CallerWish::nothing:
        return false;
    // A worker wakes the caller only once the queue is down to 32 (half of 64), although
    // callerWait itself is satisfied by fewer than 64.
    case CallerWish::room:
        // Half the queue: the caller then adds many entries per wake-up.
        return m_failed || m_queue.size() <= queuedEntriesLimit / 2;
    case CallerWish::idle:
        return isIdle();
    }
    return false;
}

// Each worker reads the archive with positioned reads on the shared
// descriptor, through an inflater of its own.
void ZipExtractWorkers::work() {
    ZipEntryInflater inflater;
    for (;;) {
        Job next;
        bool tellCaller = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_stop && m_queue.empty()) {
                ++m_sleepingWorkers;
                m_wake.wait(lock);
                --m_sleepingWorkers;
            }
            // Stop is tested after the wait, so jobs still queued at shutDown are never taken.
            if (m_stop)
                return;
            next = std::move(m_queue.front());
            m_queue.pop_front();
            // Decided under the lock but notified after it is released, so the woken caller does
            // not block at once on the mutex.
            tellCaller = callerMayGo();
            // After a failure nothing more is written.
            if (!m_failed)
                ++m_busy;
            else
                next.folder.reset();
        }
        if (tellCaller)
            m_idle.notify_all();
        // A job whose folder was reset was taken after a failure and is dropped here.
        if (!next.folder)
            continue;
        QString text;
        const bool ok = writeEntry(*m_archiveFile, m_archiveSize, next.entry, *next.folder,
                                   next.leaf, next.mode, next.name, inflater, &text);
        next.folder.reset();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_busy;
            if (!ok && !m_failed) {
                m_failed = true;
                m_error = text;
            }
            tellCaller = callerMayGo();
        }
        if (tellCaller)
            m_idle.notify_all();
    }
}

// The caller waits, with the lock held, for room in the queue or for every
// job to be done; false when the time (if any) ran out first.
bool ZipExtractWorkers::callerWait(std::unique_lock<std::mutex> &lock, CallerWish wish,
                                   int milliseconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    auto met = [&] {
        return wish == CallerWish::idle ? isIdle()
                                        : m_failed || m_queue.size() < queuedEntriesLimit;
    };
    bool done = met();
    while (!done) {
        m_callerWaits = wish;
        bool late = false;
        // A negative time waits without limit, which is the default used by queue() and finish().
        if (milliseconds < 0)
            m_idle.wait(lock);
        else
            late = m_idle.wait_until(lock, limit) == std::cv_status::timeout;
        done = met();
        // After a timeout the wish has been tested once more, so one met right at the deadline
        // still counts.
        if (late)
            break;
    }
    m_callerWaits = CallerWish::nothing;
    return done;
}

bool ZipExtractWorkers::queue(Job entry, const QString &target, QString *error) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waiting for idle means nothing queued is pending any more, so the set can start empty again.
    if (m_targets.contains(target)) {
        callerWait(lock, CallerWish::idle);
        m_targets.clear();
    }
    callerWait(lock, CallerWish::room);
    // Tested after the wait, so an entry offered after a failure is neither queued nor recorded as
    // a target.
    if (m_failed) {
        *error = m_error;
        return false;
    }
    m_targets.insert(target);
    m_queue.push_back(std::move(entry));
    const bool wakeOne = m_sleepingWorkers > 0;
    lock.unlock();
    if (wakeOne)
        m_wake.notify_one();
    return true;
}

bool ZipExtractWorkers::waitUntilIdle(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A negative time is raised to zero, so this call never waits without limit.
    return callerWait(lock, CallerWish::idle, std::max(0, milliseconds));
}

bool ZipExtractWorkers::finish(QString *error) {
    std::unique_lock<std::mutex> lock(m_mutex);
    callerWait(lock, CallerWish::idle);
    m_targets.clear();
    if (m_failed) {
        *error = m_error;
        return false;
    }
    return true;
}

void ZipExtractWorkers::shutDown() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        // Queued jobs are dropped; a worker already inside writeEntry finishes that entry before
        // it sees m_stop.
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    // Emptied so that a second call, such as the destructor's after an explicit one, joins
    // nothing.
    m_workers.clear();
}
