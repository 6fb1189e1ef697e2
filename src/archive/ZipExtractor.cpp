#include "archive/ZipExtractor.h"

#include "archive/EntryNameCoding.h"
#include "archive/ZipDirectoryEnd.h"
#include "archive/ZipEntryKind.h"
#include "archive/ZipSignatures.h"
#include "language/Message.h"

#include "language/CurrentMessage.h"
#include "platform/OperationProgress.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "storage/StoredFormat.h"
#include "util/FoldersUtils.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <zlib.h>

namespace {

constexpr qint64 searchWindow = 10000;
constexpr qint64 endRecordSize = 22;
constexpr qint64 centralHeaderSize = 46;
constexpr qint64 localHeaderSize = 30;

// What is read past a small entry's local header, for the headers behind it.
constexpr qint64 headerWindow = 64 * 1024;

// A central directory larger than this (some two million entries) is not a
// game package; it would only cost memory.
constexpr quint64 centralDirectoryLimit = quint64(256) << 20;

// The progress window gets at most this many steps per walk, whatever the
// number of entries: a window update per entry would cost more than
// unpacking a small file.
constexpr quint64 progressSteps = 100;

// Pending window events run at most this often during a walk.
constexpr qint64 eventsInterval = 30;

const QString packageInfoName = QLatin1String(packageInfoFileName);

quint16 u16(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 u32(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint64 u64(const QByteArray &bytes, qsizetype at) {
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

bool isPackageInfo(const QString &name) {
    return name.compare(packageInfoName, Qt::CaseInsensitive) == 0;
}

QString slashed(QString name) {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

// True when the local name's bytes are the directory's, either separator
// counting as the other.
bool sameNameBytes(const char *local, const QByteArray &name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char a = local[i] == '\\' ? '/' : local[i];
        const char b = name[i] == '\\' ? '/' : name[i];
        if (a != b)
            return false;
    }
    return true;
}

// Steps of the progress window over the n entries of a walk.
class ProgressPacer {
public:
    explicit ProgressPacer(quint64 entries)
        : m_entries(entries), m_steps(qMin(entries, progressSteps)) {}
    quint64 steps() const { return m_steps; }
    // True when entry i (counted from 1) starts a new step.
    bool isDue(quint64 i) {
        if (m_entries == 0)
            return false;
        const quint64 step = i * m_steps / m_entries;
        if (step <= m_taken)
            return false;
        m_taken = step;
        return true;
    }

private:
    quint64 m_entries;
    quint64 m_steps;
    quint64 m_taken = 0;
};

} // namespace

ZipExtractor::ZipExtractor() = default;

ZipExtractor::~ZipExtractor() {
    closeZip();
}

QString ZipExtractor::ZLibVersion() const {
    // The library in use must be of the major version the program was built
    // for (zlib's own compatibility test).
    const char *version = zlibVersion();
    if (version == nullptr || version[0] == '\0' || version[0] != ZLIB_VERSION[0]) {
        currentUserInterface().showMessage(currentMessage(Message::ZlibNotInstalled) +
                                               QLatin1Char('\n') +
                                               currentMessage(Message::NeedsAdministratorOnce),
                                           QStringLiteral("Pelmaro"), MessageIcon::critical);
        return {};
    }
    return QString::fromLatin1(version);
}

void ZipExtractor::letEventsRun(bool force) {
    if (m_progress == nullptr)
        return;
    if (force)
        m_progress->stepNow();
    else
        m_progress->step();
}

// Positioned reads: one system call where a seek and a read would take two.
bool ZipExtractor::readAt(quint64 offset, qint64 size, QByteArray &bytes) {
    if (!m_file.isOpen() || size < 0 || offset > quint64(std::numeric_limits<qint64>::max()))
        return false;
    bytes.resize(size);
    return m_file.readFullyAt(offset, bytes.data(), size) == size;
}

bool ZipExtractor::OpenZip(const QString &path) {
    closeZip();
    // Only a plain file can be an archive: open() alone would take a folder.
    m_file.reset(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!m_file.isOpen() || ::fstat(m_file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        m_file.reset();
        m_opened = false;
        return false;
    }
    m_fileSize = qint64(info.st_size);
    m_endRecordPosition = findCentralDirectoryEnd();
    if (m_endRecordPosition > 0) {
        m_opened = true;
        m_archivePath = path;
        return true;
    }
    m_opened = false;
    return false;
}

void ZipExtractor::closeZip() {
    // Releasing an archive that was only read cannot fail.
    (void)m_component.close();
    m_file.reset();
    m_fileSize = 0;
    m_endRecordPosition = 0;
    m_opened = false;
    m_central.clear();
    m_centralPos = 0;
}

// Searches the end record signature from the end of the file, in windows of
// 10000 bytes that overlap by 3 so that a signature across two windows is
// found. A hit whose 22-byte record would run past the end of the file is
// not an end record.
qint64 ZipExtractor::findCentralDirectoryEnd() {
    const qint64 length = m_fileSize;
    if (length < endRecordSize)
        return 0;
    const qint64 window = qMin(length, searchWindow);
    qint64 start = length - window;
    qint64 size = window;
    QByteArray bytes;
    for (;;) {
        if (!readAt(quint64(start), size, bytes))
            return 0;
        for (qint64 index = size - 4; index >= 0; --index) {
            if (u32(bytes, index) == ZipSignature::directoryEnd &&
                start + index + endRecordSize <= length)
                return start + index + 1;
        }
        if (start == 0)
            return 0;
        const qint64 next = start - (window - 3);
        if (next < 0) {
            size = start + 3;
            start = 0;
        } else {
            start = next;
        }
    }
}

// Reads the end records (readZipDirectoryEnd), then the whole central
// directory. False for an archive on several disks or whose records do not
// hold together.
bool ZipExtractor::readCentralDirectoryEnd() {
    m_central.clear();
    m_centralPos = 0;
    if (m_endRecordPosition <= 0)
        return false;
    const quint64 endOffset = quint64(m_endRecordPosition - 1);
    QByteArray bytes;
    if (!readAt(endOffset, endRecordSize, bytes))
        return false;
    m_end = EndRecord();
    m_end.thisDisk = u16(bytes, 4);
    m_end.centralDisk = u16(bytes, 6);
    ZipDirectoryEnd place;
    if (!readZipDirectoryEnd(m_file, endOffset, bytes, place))
        return false;
    m_end.totalEntries = place.entries;
    m_end.centralOffset = place.offset;
    m_end.centralLimit = place.limit;

    if (m_end.centralOffset > m_end.centralLimit ||
        m_end.centralLimit - m_end.centralOffset > centralDirectoryLimit)
        return false;
    const qint64 size = qint64(m_end.centralLimit - m_end.centralOffset);
    // Every record takes at least 46 bytes.
    if (m_end.totalEntries > quint64(size) / centralHeaderSize)
        return false;
    return readAt(m_end.centralOffset, size, m_central);
}

// Reads the next central directory record. A record with a wrong signature,
// or one that runs past the directory, ends the walk.
bool ZipExtractor::readCentralDirectoryEntry() {
    const QByteArray &cd = m_central;
    const qsizetype at = m_centralPos;
    if (cd.size() - at < centralHeaderSize || u32(cd, at) != ZipSignature::centralHeader)
        return false;
    const quint16 nameLength = u16(cd, at + 28);
    const quint16 extraLength = u16(cd, at + 30);
    const quint16 commentLength = u16(cd, at + 32);
    const qsizetype total = centralHeaderSize + nameLength + extraLength + commentLength;
    if (cd.size() - at < total)
        return false;

    CentralEntry entry;
    entry.versionMadeBy = u16(cd, at + 4);
    entry.flags = u16(cd, at + 8);
    const quint32 compressed = u32(cd, at + 20);
    const quint32 uncompressed = u32(cd, at + 24);
    const quint16 diskStart = u16(cd, at + 34);
    entry.externalAttributes = u32(cd, at + 38);
    const quint32 localOffset = u32(cd, at + 42);
    entry.uncompressedSize = uncompressed;
    entry.compressedSize = compressed;
    entry.localHeaderOffset = localOffset;
    entry.rawName = cd.mid(at + centralHeaderSize, nameLength);
    entry.nameDecoded =
        entryNameCoding::decode(entry.rawName, (entry.flags & 0x0800) != 0, entry.name);

    // Values too large for their field are in the extended information
    // field, in this order, each only when its field is full.
    const bool needUncompressed = uncompressed == 0xFFFFFFFF;
    const bool needCompressed = compressed == 0xFFFFFFFF;
    const bool needOffset = localOffset == 0xFFFFFFFF;
    const bool needDisk = diskStart == 0xFFFF;
    if (needUncompressed || needCompressed || needOffset || needDisk) {
        qsizetype field = at + centralHeaderSize + nameLength;
        const qsizetype fieldsEnd = field + extraLength;
        bool found = false;
        while (fieldsEnd - field >= 4) {
            const quint16 id = u16(cd, field);
            const quint16 size = u16(cd, field + 2);
            if (fieldsEnd - field - 4 < size)
                break;
            if (id == 0x0001) {
                qsizetype value = field + 4;
                const qsizetype valueEnd = value + size;
                auto take = [&](bool needed, quint64 &target, int width) {
                    if (!needed)
                        return true;
                    if (valueEnd - value < width)
                        return false;
                    target = width == 8 ? u64(cd, value) : u32(cd, value);
                    value += width;
                    return true;
                };
                quint64 ignored = 0;
                found = take(needUncompressed, entry.uncompressedSize, 8) &&
                        take(needCompressed, entry.compressedSize, 8) &&
                        take(needOffset, entry.localHeaderOffset, 8) && take(needDisk, ignored, 4);
                break;
            }
            field += 4 + size;
        }
        if (!found)
            return false;
    }
    entry.kind = kindOfZipEntry(entry.versionMadeBy, entry.externalAttributes,
                                entry.name.endsWith(QLatin1Char('/')));
    // A folder known by its attributes alone is named as any other folder.
    if (entry.kind == ZipEntryKind::folder && !entry.name.endsWith(QLatin1Char('/')))
        entry.name.append(QLatin1Char('/'));
    m_entry = entry;
    m_centralPos = at + total;
    return true;
}

// Links and devices stored by Unix archivers are not created.
bool ZipExtractor::isSpecialEntry() const {
    return m_entry.kind == ZipEntryKind::special;
}

// Every name is checked, and every local header read, before anything is
// written: a package with one hostile entry is refused whole. When only the
// package information file is wanted, only its local header is read: the
// names come from the directory, and the rest of the archive stays unread.
bool ZipExtractor::checkEntries(bool informationOnly) {
    QByteArray window;
    quint64 windowStart = 0;
    for (quint64 i = 0; i < m_end.totalEntries; ++i) {
        if (!readCentralDirectoryEntry())
            return false;
        if (!m_entry.nameDecoded || !ZipArchive::isSafeEntryName(m_entry.name))
            return false;
        if (informationOnly && !isPackageInfo(m_entry.name))
            continue;
        // Header and name in one read: a local name of another length
        // differs anyway. Behind a small entry the next header is near, so
        // the read takes what follows too and the next headers come from it.
        const qint64 nameLength = m_entry.rawName.size();
        const qint64 needed = localHeaderSize + nameLength;
        const quint64 at = m_entry.localHeaderOffset;
        if (window.size() < needed || at < windowStart ||
            at - windowStart > quint64(window.size() - needed)) {
            if (at >= quint64(m_fileSize))
                return false;
            const qint64 wanted =
                m_entry.compressedSize < quint64(headerWindow) ? needed + headerWindow : needed;
            if (!readAt(at, qMin(wanted, m_fileSize - qint64(at)), window) ||
                window.size() < needed)
                return false;
            windowStart = at;
        }
        const char *local = window.constData() + (at - windowStart);
        if (qFromLittleEndian<quint32>(local) != ZipSignature::localHeader ||
            qFromLittleEndian<quint16>(local + 26) != nameLength ||
            !sameNameBytes(local + localHeaderSize, m_entry.rawName))
            return false;
        if (i % 256 == 255)
            letEventsRun();
    }
    m_centralPos = 0;
    return true;
}

bool ZipExtractor::isPresent(const QString &name) {
    if (ZLibVersion().isEmpty() || m_endRecordPosition == 0 || !readCentralDirectoryEnd())
        return false;
    const QString wanted = slashed(name);
    m_presentName.clear();
    for (quint64 i = 0; i < m_end.totalEntries; ++i) {
        if (!readCentralDirectoryEntry())
            return false;
        if (m_entry.nameDecoded && m_entry.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            m_presentName = m_entry.name;
            return true;
        }
    }
    return false;
}

bool ZipExtractor::extractForSelection(const QString &destination, bool importMode) {
    return extractEntries(destination, QStringLiteral("0"), importMode);
}

bool ZipExtractor::extractForInstall(const QString &destination, bool importMode) {
    return extractEntries(destination, QStringLiteral("1"), importMode);
}

bool ZipExtractor::extractEntries(const QString &destination, const QString &mode,
                                  bool importMode) {
    if (ZLibVersion().isEmpty() || m_endRecordPosition == 0 || !createFolderTree(destination)) {
        closeZip();
        return false;
    }
    if (!readCentralDirectoryEnd())
        return false;
    const bool install = mode.toInt() == 1;
    const QString folder = normalizeFolderPath(destination);
    letEventsRun(true);
    if (!checkEntries(!install))
        return false;

    UserInterface &ui = currentUserInterface();
    auto showing = [&]() { return !importMode && !ui.progressIsHide(); };
    ProgressPacer pacer(m_end.totalEntries);
    if (showing())
        ui.progressSetNumberOfFiles(int(pacer.steps()));

    auto fail = [&]() {
        // What was handed to the workers before the failure is still
        // written, as it would have been one entry after the other; the
        // extraction has failed already, whatever they answer.
        (void)m_component.finishQueued();
        (void)m_component.close();
        if (!importMode)
            ui.progressForceUnload();
        return false;
    };

    for (quint64 i = 1; i <= m_end.totalEntries; ++i) {
        letEventsRun();
        if (m_progress != nullptr && m_progress->isStopped())
            return fail();
        if (!readCentralDirectoryEntry())
            return fail();
        const QString &name = m_entry.name;
        const bool due = pacer.isDue(i);
        if (due && !isPackageInfo(name) && showing())
            ui.progressSetCurrentFile(name);

        // Only the root information file is wanted when selecting: nothing
        // else is written, not even a folder. Empty files are files too.
        const bool folderEntry = name.endsWith(QLatin1Char('/'));
        if (!install && (folderEntry || !isPackageInfo(name)))
            continue;
        if (folderEntry) {
            if (!m_component.createFolder(folder, name))
                return fail();
            continue;
        }
        if (isSpecialEntry())
            continue;

        // The component creates the file's folders, removes whatever stands
        // at the target first and, when installing, has workers write the
        // bytes while the walk goes on.
        if (!extractEntry(folder, install))
            return fail();
        if (!install) {
            // The window still gets one step for each remaining entry.
            for (quint64 rest = i; rest <= m_end.totalEntries; ++rest) {
                if ((rest == i ? due : pacer.isDue(rest)) && showing()) {
                    ui.progressSetMode(QString());
                    ui.progressSetCurrentFile(QString());
                }
            }
            (void)m_component.close(); // only read: cannot fail
            return true;
        }
    }
    while (!m_component.waitForQueued(int(eventsInterval)))
        letEventsRun();
    if (!m_component.finishQueued())
        return fail();
    (void)m_component.close(); // only read: cannot fail
    return true;
}

// The local header name was checked against the central directory name
// before the walk, so the entry is asked for by that name.
bool ZipExtractor::extractEntry(const QString &destination, bool queued) {
    letEventsRun();
    const bool ok = queued ? m_component.queueStoredEntry(m_archivePath, m_entry.name,
                                                          m_entry.rawName, destination)
                           : m_component.extractEntry(m_archivePath, m_entry.name, destination);
    letEventsRun();
    return ok;
}
