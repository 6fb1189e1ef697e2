#pragma once

#include <QByteArray>
#include <QtGlobal>

class FileDescriptor;

// Where an archive's central directory lies, as its end records tell.
struct ZipDirectoryEnd {
    quint64 entries = 0;
    quint64 offset = 0; // where the directory starts
    quint64 limit = 0;  // where the directory must end
};

// Reads the end record (its 22 bytes, which lie at endOffset of file), and
// the ZIP64 end record when a ZIP64 locator stands before it. Bytes that
// merely begin like a locator, with no ZIP64 end record where they point,
// are not one: the end record's own values hold then, as other zip readers
// take them, unless one of those is full (the archive needs its ZIP64
// records). False for an archive on several disks and for one whose ZIP64
// records are needed but broken.
[[nodiscard]] bool readZipDirectoryEnd(const FileDescriptor &file, quint64 endOffset,
                                       const QByteArray &endRecord, ZipDirectoryEnd &end);
