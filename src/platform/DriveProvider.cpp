/*
 * Lists the CD-ROM drives by reading sysfs, the mount table and udev's label links under a given
 * root, which is empty for the live system. readDrives collects the sr<number> names in numeric
 * order. It builds a list of mounts and a list of labels, both keyed by canonical device path, and
 * joins them to each drive by comparing resolved paths. A missing folder or file just leaves its
 * list empty, so the drives' mount or label fields stay empty. setDriveProvider swaps in another
 * provider, held by a plain pointer.
 */
#include "platform/DriveProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

SysfsDriveProvider g_sysfs;
DriveProvider *g_current = nullptr;

// /proc/self/mounts writes blanks, tabs, line feeds and backslashes of a
// path as \ and three octal digits.
QString decodeMountField(const QByteArray &field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Example: the field /media/my\040disk decodes to "/media/my disk", while a backslash not
        // followed by three octal digits is copied as it is.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QFile::decodeName(out);
}

// udev writes unsafe characters of a label as \x and two hex digits.
QString decodeLabel(const QString &name) {
    QByteArray bytes = QFile::encodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Example: the entry name My\x20Disk decodes to "My Disk".
        if (bytes.at(i) == '\\' && i + 3 < bytes.size() && bytes.at(i + 1) == 'x') {
            bool ok = false;
            const int value = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(bytes.at(i));
    }
    // A label is glued to a root: it must not look like more path.
    return QFile::decodeName(out).replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString withTrailingSlash(const QString &folder) {
    QString path = QDir::cleanPath(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Canonical form of a device below the system root; the path itself when it
// cannot be resolved.
QString resolveDevice(const QString &systemRoot, const QString &device) {
    // Example: with root /tmp/fake, /dev/sr0 is resolved as /tmp/fake/dev/sr0, so links inside the
    // fake tree resolve there. Mounts, labels and drives all go through this function, so their
    // paths compare alike.
    const QString underRoot = systemRoot.isEmpty() ? device : systemRoot + device;
    const QString canonical = QFileInfo(underRoot).canonicalFilePath();
    if (canonical.isEmpty())
        return QDir::cleanPath(underRoot);
    return canonical;
}

} // namespace

QList<CdromDriveInfo> SysfsDriveProvider::readDrives(const QString &systemRoot) {
    // systemRoot is "" for the real system, else a folder without trailing '/'.
    QString root = systemRoot;
    // Trailing slashes are stripped so that root plus "/sys/block" has a single '/' between them.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);

    static const QRegularExpression srName(QStringLiteral("^sr(\\d+)$"));
    QList<QPair<int, QString>> names;
    const QStringList entries =
        QDir(root + QStringLiteral("/sys/block"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &entry : entries) {
        const QRegularExpressionMatch match = srName.match(entry);
        if (match.hasMatch())
            names.append({match.captured(1).toInt(), entry});
    }
    // The pairs sort by number first, so sr2 comes before sr10, which sorting by name would not
    // give.
    std::sort(names.begin(), names.end());

    // Mounts: resolved device -> first mount point.
    QList<QPair<QString, QString>> mounts;
    QFile mountsFile(root + QStringLiteral("/proc/self/mounts"));
    if (mountsFile.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = mountsFile.readAll().split('\n');
        for (const QByteArray &line : lines) {
            // simplified() turns runs of blanks into single spaces. Fields 0 and 1 are the device
            // and the mount point, and only lines whose device is a path are kept, which skips
            // entries such as proc or tmpfs.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 2 || !fields.at(0).startsWith('/'))
                continue;
            const QString device = resolveDevice(root, decodeMountField(fields.at(0)));
            const QString mountPoint = decodeMountField(fields.at(1));
            // Every mount is kept in file order; the join below takes the first one for each
            // device.
            mounts.append({device, withTrailingSlash(mountPoint)});
        }
    }

    // Labels: resolved device -> label.
    QList<QPair<QString, QString>> labels;
    const QString labelFolder = root + QStringLiteral("/dev/disk/by-label");
    const QStringList labelNames =
        QDir(labelFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : labelNames) {
        const QFileInfo link(labelFolder + QLatin1Char('/') + name);
        // Each by-label entry is a link, and its canonical target is the device that carries the
        // label; broken links are skipped.
        QString target = link.canonicalFilePath();
        if (target.isEmpty())
            continue;
        labels.append({target, decodeLabel(name)});
    }

    QList<CdromDriveInfo> drives;
    for (const auto &[number, name] : names) {
        Q_UNUSED(number);
        CdromDriveInfo drive;
        drive.device = QStringLiteral("/dev/") + name;
        const QString resolved = resolveDevice(root, drive.device);
        // When a device is mounted more than once, the first mount listed wins.
        for (const auto &[device, mountPoint] : mounts) {
            if (device == resolved) {
                drive.mountPoint = mountPoint;
                break;
            }
        }
        for (const auto &[device, label] : labels) {
            if (device == resolved) {
                drive.label = label;
                break;
            }
        }
        drives.append(drive);
    }
    return drives;
}

QList<CdromDriveInfo> SysfsDriveProvider::cdromDrives() {
    return readDrives(QString());
}

DriveProvider &currentDriveProvider() {
    return g_current != nullptr ? *g_current : g_sysfs;
}

DriveProvider *setDriveProvider(DriveProvider *provider) {
    DriveProvider *previous = g_current;
    g_current = provider;
    return previous;
}
