/*
 * Reads environment variables by name ignoring case, and gives fixed Linux folders for a few
 * Windows variable names that are not set. It also derives the desktop and documents folders.
 * These prefer USERPROFILE plus the Windows folder name, then Qt's standard location, then the
 * home folder plus that name.
 */
#include "platform/Environment.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// Names are compared ignoring case, as on Windows; the first match wins.
bool lookUp(const QString &name, QString *value) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An exact match is tried first, so a variable spelled exactly wins over ones that differ only
    // in case; otherwise the first key in keys() order that matches is used.
    if (environment.contains(name)) {
        *value = environment.value(name);
        return true;
    }
    const QStringList keys = environment.keys();
    for (const QString &key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            *value = environment.value(key);
            return true;
        }
    }
    return false;
}

// Only consulted for names that are not set at all; any other name gives an empty string.
QString linuxStandIn(const QString &name) {
    if (name.compare(QLatin1String("WINDIR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/usr");
    if (name.compare(QLatin1String("USERPROFILE"), Qt::CaseInsensitive) == 0)
        return QDir::homePath();
    if (name.compare(QLatin1String("ProgramFiles"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/opt");
    if (name.compare(QLatin1String("SystemDrive"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/");
    return {};
}

QString userFolder(const QLatin1String &windowsName, QStandardPaths::StandardLocation location) {
    QString profile;
    // A blank USERPROFILE is ignored. Example: USERPROFILE=/home/u gives /home/u/Desktop.
    if (lookUp(QStringLiteral("USERPROFILE"), &profile) && !profile.trimmed().isEmpty())
        return profile + QLatin1Char('/') + windowsName;
    const QString standard = QStandardPaths::writableLocation(location);
    if (!standard.isEmpty())
        return standard;
    return QDir::homePath() + QLatin1Char('/') + windowsName;
}

} // namespace

QString environmentValue(const QString &name) {
    QString value;
    if (lookUp(name, &value))
        return value;
    return linuxStandIn(name);
}

QString userDesktopFolder() {
    return userFolder(QLatin1String("Desktop"), QStandardPaths::DesktopLocation);
}

QString userDocumentsFolder() {
    return userFolder(QLatin1String("Documents"), QStandardPaths::DocumentsLocation);
}
