/*
 * Turns libzip error states, libzip codes and errno values into text from the libraries' own
 * messages, decoded with the local 8-bit coding.
 */
#include "archive/ZipErrorText.h"

#include <zip.h>

#include <cstring>

namespace zipErrorText {

QString ofArchive(zip_t *archive) {
    return archive == nullptr ? QString()
                              : QString::fromLocal8Bit(zip_error_strerror(zip_get_error(archive)));
}

QString ofCode(int code) {
    // A temporary error record is built from the code only to get its text, and is released before
    // the text is returned.
    zip_error_t description;
    zip_error_init_with_code(&description, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&description));
    zip_error_fini(&description);
    return text;
}

QString ofSystem(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace zipErrorText
