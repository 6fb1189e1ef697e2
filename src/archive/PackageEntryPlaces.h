#pragma once

#include "archive/FileDescriptor.h"

#include <QByteArray>

#include <vector>

// What the central directory of a zip file says of each entry, where the
// entry lies included, in the directory's order.
struct PackageEntryPlace {
    quint64 localHeaderOffset = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint32 crc = 0;
    quint16 dosTime = 0;
    quint16 dosDate = 0;
    quint16 versionMadeBy = 0;
    quint16 flags = 0; // general purpose bits
    quint16 method = 0;
    quint16 internalAttributes = 0;
    quint32 externalAttributes = 0;
    QByteArray rawName;
};

// Reads the end record (and the ZIP64 end record when a locator stands before
// it) and every central directory record of the file, which is fileSize
// bytes long. False when they cannot be read whole or do not hold together;
// places is then empty.
[[nodiscard]] bool readPackageEntryPlaces(const FileDescriptor &file, quint64 fileSize,
                                          std::vector<PackageEntryPlace> &places);
