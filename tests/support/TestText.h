#pragma once

#include <QString>

// Text written in the test source (UTF-8) as a QString.
inline QString qs(const char *utf8) {
    return QString::fromUtf8(utf8);
}
