/*
 * Packs files into a zip by deflating them on worker threads while libzip writes the archive, in
 * entry order, on the calling thread. Workers claim file indices from a shared atomic counter,
 * compress each file whole in memory and mark it ready under the pool's mutex. Each libzip source
 * callback blocks on the condition variable until its own file is ready, then gives libzip the
 * finished bytes and, through its stat, the plain size, CRC, method and compressed size. The pool
 * lives on packInParallel's stack, and the workers are joined before it returns.
 */
#include "parallelPack.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>
#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// data holds the raw deflate stream, or the plain file when it did not shrink. crc and size always
// describe the plain content. ready is set only under the pool's mutex, after compressOne returns.
struct compressedFile {
    QString path;
    QByteArray data; // raw deflate, or the file itself when stored
    bool deflated = false;
    bool ready = false;
    bool failed = false;
    quint32 crc = 0;
    quint64 size = 0;
    time_t mtime = 0;
};

// files is indexed in entry order, and next is the first index no worker has claimed. The mutex
// guards each ready flag, and done wakes whoever waits for one.
struct pool {
    std::vector<compressedFile> files;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable done;
};

// Reads the whole file into memory. windowBits -15 gives a raw deflate stream with no zlib header.
// The output buffer is sized by deflateBound, so a single Z_FINISH call must end the stream.
void compressOne(compressedFile &file) {
    QFile input(file.path);
    if (!input.open(QIODevice::ReadOnly)) {
        file.failed = true;
        return;
    }
    const QByteArray plain = input.readAll();
    file.size = quint64(plain.size());
    file.mtime = QFileInfo(file.path).lastModified().toSecsSinceEpoch();
    file.crc = quint32(
        crc32_z(0, reinterpret_cast<const Bytef *>(plain.constData()), size_t(plain.size())));
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        file.failed = true;
        return;
    }
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        file.failed = true;
        return;
    }
    // The file counts as deflated only if it shrank strictly. A 100-byte file that deflates to 110
    // bytes is kept plain, and an empty file is always stored, since no size is below 0.
    out.truncate(qsizetype(stream.total_out));
    file.deflated = out.size() < plain.size();
    file.data = file.deflated ? out : plain;
}

// fetch_add hands each index to exactly one worker, in archive order. ready is set under the lock,
// so a waiter that checks its predicate cannot miss the notify that follows.
void work(pool *shared) {
    for (;;) {
        const size_t index = shared->next.fetch_add(1);
        if (index >= shared->files.size())
            return;
        compressedFile &file = shared->files[index];
        compressOne(file);
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            file.ready = true;
        }
        shared->done.notify_all();
    }
}

// One per entry, allocated in packInParallel and deleted by the callback on ZIP_SOURCE_FREE.
// position is the read offset into the file's data.
struct sourceState {
    pool *shared = nullptr;
    size_t index = 0;
    qint64 position = 0;
    zip_error_t error;
};

// The predicate form returns at once for a file that is already ready. Otherwise it blocks the
// archive thread until a worker finishes this index.
compressedFile &waitFor(sourceState &state) {
    std::unique_lock<std::mutex> lock(state.shared->mutex);
    compressedFile &file = state.shared->files[state.index];
    state.shared->done.wait(lock, [&] { return file.ready; });
    return file;
}

// libzip asks a source for its data; this one answers with the finished
// deflate stream and tells libzip so through its stat.
zip_int64_t sourceCallback(void *userdata, void *data, zip_uint64_t length,
                           zip_source_cmd_t command) {
    // Every command except ERROR, FREE and SUPPORTS waits first, so libzip never sees a file that
    // is still being compressed.
    auto *state = static_cast<sourceState *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        state->position = 0;
        return waitFor(*state).failed ? -1 : 0;
    // Copies at most length bytes, and returns 0 once position reaches the end. With 10 bytes of
    // data and length 4, the reads give 4, 4, 2, then 0.
    case ZIP_SOURCE_READ: {
        compressedFile &file = waitFor(*state);
        const qint64 left = file.data.size() - state->position;
        const qint64 n = std::min<qint64>(left, qint64(length));
        std::memcpy(data, file.data.constData() + state->position, size_t(n));
        state->position += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE: {
        // The data is written: let it go.
        compressedFile &file = waitFor(*state);
        file.data = QByteArray();
        return 0;
    }
    // Declaring COMP_SIZE and COMP_METHOD is what tells libzip the data is already compressed, so
    // it copies it as it is.
    case ZIP_SOURCE_STAT: {
        compressedFile &file = waitFor(*state);
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                      ZIP_STAT_MTIME;
        stat->size = file.size;
        stat->comp_size = quint64(file.data.size());
        stat->comp_method = file.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        stat->crc = file.crc;
        stat->mtime = file.mtime;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&state->error, data, length);
    // The source owns its state, so freeing the source deletes it here.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&state->error);
        delete state;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list of supported commands ends with -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&state->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

bool packInParallel(const QString &zipPath, const QStringList &diskPaths,
                    const QStringList &entryNames, int threads) {
    pool shared;
    // Entry i is fed from files[i], so diskPaths and entryNames pair up by index.
    shared.files.resize(size_t(diskPaths.size()));
    for (qsizetype i = 0; i < diskPaths.size(); ++i)
        shared.files[size_t(i)].path = diskPaths.at(i);
    std::vector<std::thread> workers;
    // The workers start before the archive opens, so compressing overlaps libzip's setup.
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work, &shared);

    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    bool good = archive != nullptr;
    for (qsizetype i = 0; good && i < entryNames.size(); ++i) {
        // If the source cannot be made, nothing owns the state and it is deleted here. Once
        // zip_file_add fails, zip_source_free runs FREE, which deletes it.
        auto *state = new sourceState;
        state->shared = &shared;
        state->index = size_t(i);
        zip_error_init(&state->error);
        zip_source_t *source = zip_source_function(archive, sourceCallback, state);
        if (source == nullptr) {
            zip_error_fini(&state->error);
            delete state;
            good = false;
            break;
        }
        const zip_int64_t index =
            zip_file_add(archive, entryNames.at(i).toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            good = false;
            break;
        }
    }
    // Stored entries must stay stored; libzip learns the method only from
    // the finished source, so the choice is made once the file is done.
    if (good) {
        // Waits for each file in order. probe is a throwaway whose only use is its pool and index.
        for (qsizetype i = 0; i < entryNames.size(); ++i) {
            sourceState probe;
            probe.shared = &shared;
            probe.index = size_t(i);
            if (!waitFor(probe).deflated)
                zip_set_file_compression(archive, zip_uint64_t(i), ZIP_CM_STORE, 0);
        }
    }
    if (archive != nullptr) {
        // zip_close is where libzip actually runs the sources and reads the data. On any failure
        // the archive is discarded instead.
        if (good)
            good = zip_close(archive) == 0;
        if (!good)
            zip_discard(archive);
    }
    // Pushing next past the end makes any worker still looping return, so after an early failure
    // the remaining files are not compressed before the join.
    shared.next = shared.files.size();
    for (std::thread &worker : workers)
        worker.join();
    return good;
}
