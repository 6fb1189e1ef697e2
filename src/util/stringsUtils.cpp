/*
 * Booleans as "True"/"False" text, plus the "default" check. Reading trims and ignores case; the
 * default check ignores case without trimming.
 */
#include "util/stringsUtils.h"

QString booleanToText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool textToBoolean(const QString &text) {
    return text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

bool isDefaultText(const QString &text) {
    return text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0;
}
