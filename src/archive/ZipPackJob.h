#pragma once

#include "archive/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <ctime>
#include <sys/types.h>

// One file to pack, and what a deflating worker made of it.
struct ZipPackJob {
    QString path;
    int level = 9;
    // Set by the worker before `done`.
    bool done = false;
    bool failed = false;
    int errorCode = 0; // errno of a failure
    bool deflated = false;
    zip_uint64_t size = 0;
    zip_uint64_t compressedSize = 0;
    quint32 crc = 0;
    time_t mtime = 0;
    mode_t mode = 0;
    // The raw deflate stream, or the file's bytes when stored. For a large
    // file the deflate stream is in the spill file instead, and a large
    // stored file is read again from its path.
    QByteArray data;
    FileDescriptor spill;
    // Bytes of data held for the archive, counted against how far the
    // workers may run ahead.
    qint64 heldBytes = 0;
};
