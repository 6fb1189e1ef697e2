#pragma once

#include <QString>

struct zip;

// Texts of the failures met on the work with zip archives, for lastError().
namespace zipErrorText {

// libzip's last error on an archive; empty for none.
QString ofArchive(zip *archive);

// A libzip error code (ZIP_ER_...).
QString ofCode(int code);

// A system error code (errno).
QString ofSystem(int code);

} // namespace zipErrorText
