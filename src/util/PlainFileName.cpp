#include "util/PlainFileName.h"

#include <QFile>

namespace {

// The longest file name the usual Linux file systems take, in bytes.
constexpr qsizetype maximumNameBytes = 255;

} // namespace

bool isPlainFileName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (code == u'/' || code == u'\\' || code < 0x20 || code == 0x7f)
            return false;
    }
    return QFile::encodeName(name).size() <= maximumNameBytes;
}
