/*
 * Gives the libraries' version strings as text, libdeflate's from its header. A null string from
 * libzip or zlib gives an empty QString.
 */
#include "archive/LibraryVersions.h"

#include <libdeflate.h>
#include <zip.h>
#include <zlib.h>

QString libzipVersionText() {
    const char *version = zip_libzip_version();
    return version ? QString::fromLatin1(version) : QString();
}

QString zlibVersionText() {
    const char *version = zlibVersion();
    return version ? QString::fromLatin1(version) : QString();
}

QString libdeflateVersionText() {
    return QStringLiteral(LIBDEFLATE_VERSION_STRING);
}
