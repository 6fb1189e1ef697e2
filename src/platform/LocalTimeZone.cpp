/*
 * Keeps any TZ that is already set; otherwise points TZ at the zone file, then has the C library
 * apply it now.
 */
#include "platform/LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

void pinLocalTimeZone() {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}
