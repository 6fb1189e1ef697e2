// The inflating of one entry: the input's first 8 bytes are the entry's
// declared size (kept below 4 MB) and its CRC-32, the rest its deflate
// stream. It is inflated in one buffer (libdeflate), straight into the
// mapped file (libdeflate) and in pieces (zlib); none may write more than
// the declared size, and what they unpack is the same. (The two libraries
// may judge a damaged stream differently.)
#include "archive/ZipEntryInflater.h"
#include "archive/FileDescriptor.h"
#include "archive/ZipSignatures.h"
#include "fuzzSupport.h"

#include <QtEndian>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PELMARO_FUZZ_INITIALIZE

namespace {

// A file for the archive and one for the output, open for the whole run.
const FileDescriptor &openFile(const char *name) {
    const QString path = fuzzSupport::folder() + QLatin1String(name);
    auto *file = new FileDescriptor(
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!file->isOpen())
        std::abort();
    return *file;
}

// Writes the output of one inflating; its size, or -1 when it failed.
qint64 inflateInto(ZipEntryInflater &inflater, const FileDescriptor &archive, quint64 archiveSize,
                   const PackageEntryPlace &place, const FileDescriptor &output,
                   QByteArray &written) {
    if (::ftruncate(output.get(), 0) != 0 || ::lseek(output.get(), 0, SEEK_SET) != 0)
        std::abort();
    QString error;
    const bool ok = inflater.write(archive, archiveSize, place, output, &error);
    struct stat info;
    if (::fstat(output.get(), &info) != 0)
        std::abort();
    if (quint64(info.st_size) > place.size)
        std::abort(); // more than declared was written
    if (!ok)
        return -1;
    written.resize(qsizetype(info.st_size));
    if (output.readFullyAt(0, written.data(), written.size()) != written.size())
        std::abort();
    return info.st_size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 8)
        return 0;
    static const FileDescriptor &archive = openFile("entry.zip");
    static const FileDescriptor &output = openFile("entry.out");
    static ZipEntryInflater whole;
    static ZipEntryInflater pieces(0);
    static ZipEntryInflater mapped(ZipEntryInflater::defaultInMemoryLimit, 1);

    PackageEntryPlace place;
    place.size = qFromLittleEndian<quint32>(data) % (4u << 20);
    place.crc = qFromLittleEndian<quint32>(data + 4);
    place.method = 8;
    place.compressedSize = size - 8;
    // A local header with no name and no extra field, then the stream.
    QByteArray bytes(30, '\0');
    qToLittleEndian<quint32>(ZipSignature::localHeader, bytes.data());
    bytes.append(reinterpret_cast<const char *>(data + 8), qsizetype(size - 8));
    if (::ftruncate(archive.get(), 0) != 0 || ::lseek(archive.get(), 0, SEEK_SET) != 0 ||
        !archive.writeAll(bytes.constData(), bytes.size()))
        std::abort();

    QByteArray first;
    QByteArray second;
    const qint64 inOne = inflateInto(whole, archive, quint64(bytes.size()), place, output, first);
    const qint64 inPieces =
        inflateInto(pieces, archive, quint64(bytes.size()), place, output, second);
    if (inOne >= 0 && inPieces >= 0 && first != second)
        std::abort();
    QByteArray third;
    const qint64 inMapped =
        inflateInto(mapped, archive, quint64(bytes.size()), place, output, third);
    // The same library as in one buffer: the same verdict, the same bytes.
    if ((inMapped >= 0) != (inOne >= 0) || (inMapped >= 0 && third != first))
        std::abort();
    return 0;
}
