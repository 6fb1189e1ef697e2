#pragma once

#include "archive/PackageDirectory.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

class FileDescriptor;
class ZipEntryInflater;

// The threads that write the bytes of extracted entries. Every check and
// every folder is done by the caller before an entry is queued here; each
// worker reads the archive with positioned reads on the one shared
// descriptor and inflates with an inflater of its own. After a failure
// nothing more is written, and the failure is reported to the caller on its
// next call.
class ZipExtractWorkers {
public:
    // One entry to write: what the directory says of it, the open folder it
    // goes into, and its file name there.
    struct Job {
        PackageDirectory::Entry entry;
        std::shared_ptr<const FileDescriptor> folder;
        QByteArray leaf;
        mode_t mode = 0;
        QString name; // the entry's name, for the text of a failure
    };

    // Starts workerCount workers on the archive in archiveFile (archiveSize
    // bytes long).
    ZipExtractWorkers(std::shared_ptr<const FileDescriptor> archiveFile, quint64 archiveSize,
                      unsigned workerCount);
    ~ZipExtractWorkers();
    ZipExtractWorkers(const ZipExtractWorkers &) = delete;
    ZipExtractWorkers &operator=(const ZipExtractWorkers &) = delete;

    // Hands an entry to the workers; target names the file it writes (the
    // same text for the same file). An entry for a target already queued
    // waits until the workers are idle, so the last one wins as it would
    // one after the other. Waits while the queue is full. False, with the
    // text of the failure in *error, when an earlier entry failed.
    [[nodiscard]] bool queue(Job entry, const QString &target, QString *error);

    // True when every queued entry has been written (or one failed),
    // waiting at most the given time for it.
    [[nodiscard]] bool waitUntilIdle(int milliseconds);

    // Waits for every queued entry; false, with the text of the failure in
    // *error, when any of them failed.
    [[nodiscard]] bool finish(QString *error);

    // Drops the entries still queued, waits for the ones being written and
    // ends the workers.
    void shutDown();

    // Writes the bytes of the entry of archive (archiveSize bytes long) as
    // `leaf` in the open folder, the file's time taken from the entry.
    // Whatever stands at the target (a file, a link) is removed rather than
    // written through, so nothing outside the folder can be reached; a
    // partly written file is removed. inflater is kept by the caller across
    // calls. The text of a failure goes to *error.
    [[nodiscard]] static bool writeEntry(const FileDescriptor &archive, quint64 archiveSize,
                                         const PackageDirectory::Entry &entry,
                                         const FileDescriptor &folder, const QByteArray &leaf,
                                         mode_t mode, const QString &entryName,
                                         ZipEntryInflater &inflater, QString *error);

private:
    enum class CallerWish { nothing, room, idle };

    void work();
    [[nodiscard]] bool callerMayGo() const;
    // Waits until the wish is met; with a time limit, false when it ran out.
    bool callerWait(std::unique_lock<std::mutex> &lock, CallerWish wish, int milliseconds = -1);
    [[nodiscard]] bool isIdle() const { return m_queue.empty() && m_busy == 0; }

    const std::shared_ptr<const FileDescriptor> m_archiveFile;
    const quint64 m_archiveSize;

    std::mutex m_mutex;
    std::condition_variable m_wake; // workers: a job or the stop
    std::condition_variable m_idle; // caller: room in the queue, a job done
    std::deque<Job> m_queue;
    int m_busy = 0;
    bool m_stop = false;
    bool m_failed = false;
    QString m_error;
    // Targets queued since the workers were last idle.
    QSet<QString> m_targets;
    // Who sleeps: a wake-up costs a system call, made only when needed.
    int m_sleepingWorkers = 0;
    CallerWish m_callerWaits = CallerWish::nothing;
    std::vector<std::thread> m_workers;
};
