#pragma once

#include "archive/PackageEntryPlaces.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <ctime>
#include <memory>
#include <vector>

class FileDescriptor;

// The directory of an existing package, read from its central directory:
// what each entry holds (size, CRC-32, time, method), where it lies, and
// whether a file on disk still holds the same. Used to tell what changed in
// an install folder since its package was written, and to copy unchanged
// entries into a new package without compressing them again.
//
// Names are looked up as the reader decodes them: the stored bytes in the
// code page, or as UTF-8 when the entry is flagged so; "/" separates.
class PackageDirectory {
public:
    struct Entry {
        quint64 index = 0;
        quint64 size = 0;
        quint32 crc = 0;
        time_t mtime = 0;
        bool mtimeKnown = false;
        // Stored or deflated, not encrypted: its data can be copied as it is
        // into a package the program writes.
        bool copyable = false;
        bool deflated = false;
        // Where the entry lies in the package and the rest of its directory
        // record (for copying it as it is).
        PackageEntryPlace place;
    };

    PackageDirectory() = default;
    ~PackageDirectory();
    PackageDirectory(const PackageDirectory &) = delete;
    PackageDirectory &operator=(const PackageDirectory &) = delete;

    // Opens the package read only; false when it is not a readable zip file.
    [[nodiscard]] bool open(const QString &path);
    void close();
    [[nodiscard]] bool isOpen() const { return m_file != nullptr; }

    // The entry of that name (separators "/" or "\"); false when there is
    // none.
    [[nodiscard]] bool find(const QString &name, Entry &found) const;
    // The entry whose name is stored as these bytes (as the directory holds
    // them, either separator); false when there is none.
    [[nodiscard]] bool findStored(const QByteArray &storedName, Entry &found) const;

    // True when the plain file at path holds what the entry holds: the same
    // size, and the same CRC-32 unless the file's time is exactly the
    // entry's to the nanosecond (as an install leaves it; a program writing
    // the file gives it a time of its own). False when the file cannot be
    // read.
    [[nodiscard]] static bool fileMatches(const QString &path, const Entry &packed);

    // The sum of the sizes the entries have once unpacked, as the directory
    // states them.
    quint64 unpackedSize() const;

    // The open package file and its size, for copying entries out of it.
    std::shared_ptr<const FileDescriptor> file() const { return m_file; }
    quint64 fileSize() const { return m_fileSize; }

private:
    Entry entryAt(quint64 index) const;

    std::shared_ptr<const FileDescriptor> m_file;
    quint64 m_fileSize = 0;
    std::vector<PackageEntryPlace> m_places;
    QHash<QByteArray, quint64> m_index;
};
