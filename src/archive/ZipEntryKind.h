#pragma once

#include <QtGlobal>

// What an entry of a zip archive is, as the tools that unpack zip files
// read it: a file, a folder, or something special (a symbolic link, a
// device, a socket) that is never created.
enum class ZipEntryKind { file, folder, special };

// From the directory record: the "version made by" field (its high byte
// names the system that wrote the entry), the external attributes, and
// whether the name ends with a separator.
//
// A name ending with a separator is a folder. Entries written on Unix carry
// their file type: a folder is a folder, and a pipe is a file (the zip
// program stores what it read from a pipe so); links and devices are
// special. Entries of MS-DOS, OS/2 and Windows file systems (and Unix
// entries without a type) with the MS-DOS folder attribute are folders.
ZipEntryKind kindOfZipEntry(quint16 versionMadeBy, quint32 externalAttributes,
                            bool nameEndsWithSeparator);
