#pragma once

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct ZipPackJob;

// The threads that deflate the files of an archive being written. Every
// added file becomes an entry whose libzip source hands over the finished
// deflate stream (or the stored bytes), so libzip copies rather than
// compresses. The workers run a bounded number of files, and of bytes,
// ahead of libzip; a file that does not shrink is stored.
class ZipPackWorkers {
public:
    // Works for archive (being written); temporary files go into
    // spillFolder. The workers start with the first file.
    ZipPackWorkers(zip_t *archive, const QString &spillFolder, unsigned workerCount);
    ~ZipPackWorkers();
    ZipPackWorkers(const ZipPackWorkers &) = delete;
    ZipPackWorkers &operator=(const ZipPackWorkers &) = delete;

    // Adds the file at path as entry name, to be deflated at level (1 to 9)
    // while the rest is still being added. False when libzip refused the
    // entry; the archive's libzip error says why.
    [[nodiscard]] bool add(const QByteArray &name, const QString &path, int level);

    // zip_close is about to run: from now on the sources wait for their
    // files and tell libzip what the workers made of them.
    void beginClosing();

    // Ends the workers and drops every job. Called once the archive (and so
    // every source) is gone.
    void shutDown();

private:
    struct EntrySource;
    static zip_int64_t sourceCallback(void *userdata, void *data, zip_uint64_t length,
                                      zip_source_cmd_t command);

    [[nodiscard]] bool mayStart() const;
    void work();
    ZipPackJob &waitFor(size_t index);
    void release(size_t index);

    zip_t *const m_archive;
    const QString m_spillFolder;
    const unsigned m_workerCount;

    std::mutex m_mutex;
    std::condition_variable m_wake;  // workers: a new job, room ahead, the stop
    std::condition_variable m_ready; // libzip's side: a job done
    std::vector<std::unique_ptr<ZipPackJob>> m_jobs;
    size_t m_next = 0;   // the next job a worker takes
    size_t m_writer = 0; // the job libzip is copying (or will copy next)
    qint64 m_held = 0;   // finished bytes not yet copied
    bool m_stop = false;
    bool m_closing = false; // zip_close is running
    std::vector<std::thread> m_workers;
};
