/*
 * Finds CD drives through the current drive provider and picks the one a game should use. A
 * labelled snapshot taken before the disc went in is compared with a fresh one. The file also
 * locates Daemon Tools through the settings store and builds the command lines and DOSBox mount
 * values for physical drives and images.
 */
#include "launch/CdromUtils.h"

#include "language/CurrentMessage.h"
#include "language/Message.h"
#include "launch/ShellQuote.h"
#include "platform/DriveProvider.h"
#include "platform/UserInterface.h"
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QStringList>

namespace {

// A drive is named by its mount point when mounted, otherwise by its device.
LabelledDrive toLabelledDrive(const CdromDriveInfo &drive) {
    return {drive.mountPoint.isEmpty() ? drive.device : drive.mountPoint, drive.label};
}

// Daemon Tools registers itself as "path" -autorun.
QString cleanDaemonToolsValue(const QString &value) {
    QString text = value;
    text.replace(QLatin1Char('"'), QLatin1Char(' '));
    return text;
}

constexpr int maximumChoiceButtons = 4;

} // namespace

void listCdromDrivesWithLabels(QList<LabelledDrive> &list) {
    const QList<CdromDriveInfo> drives = currentDriveProvider().cdromDrives();
    for (const CdromDriveInfo &drive : drives)
        list.append(toLabelledDrive(drive));
}

QString getVolumeLabel(const QString &root) {
    if (root.isEmpty())
        return {};
    const QList<CdromDriveInfo> drives = currentDriveProvider().cdromDrives();
    for (const CdromDriveInfo &drive : drives) {
        // The non-empty check keeps an unmounted drive's empty mount point from matching.
        if (drive.device == root || (!drive.mountPoint.isEmpty() && drive.mountPoint == root))
            return drive.label;
    }
    return {};
}

QString findNewlyLabelledDrive(const QList<LabelledDrive> &before,
                               const QList<LabelledDrive> &after) {
    QString found;
    int candidates = 0;
    // Drives are paired by position, so both lists must be in the same drive order. Example:
    // before [D: "", E: "GAME"], after [D: "DISC1", E: "GAME"] gives D.
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before.at(i).label.isEmpty() && after.at(i).entry() != before.at(i).entry()) {
            ++candidates;
            found = after.at(i).root;
        }
    }
    // Zero or several changed drives give no answer rather than a guess.
    return candidates == 1 ? found : QString();
}

QString chooseCdromDrive(const QList<LabelledDrive> &before) {
    QStringList roots;
    const QList<CdromDriveInfo> drives = currentDriveProvider().cdromDrives();
    // Only mounted drives are offered, since only they have a folder to return.
    for (const CdromDriveInfo &drive : drives) {
        if (!drive.mountPoint.isEmpty())
            roots.append(drive.mountPoint);
    }

    QString result;
    // A single mounted drive is taken without comparing snapshots.
    if (roots.size() == 1) {
        result = roots.first();
    } else if (roots.size() > 1) {
        QList<LabelledDrive> fresh;
        listCdromDrivesWithLabels(fresh);
        result = findNewlyLabelledDrive(before, fresh);
        // A medium that got its label but is not mounted has no folder to give.
        if (!roots.contains(result))
            result.clear();
        if (result.isEmpty()) {
            // At most four drives become buttons; any further drives are not offered.
            const QStringList captions = roots.mid(0, maximumChoiceButtons);
            // One button per drive, in the order of the captions.
            const int button =
                int(currentUserInterface()
                        .askUser(currentMessage(Message::ChooseCdromDrive),
                                 currentMessage(Message::ChooseCdromDrive), false, captions)
                        .button);
            // Button numbers count from 1 in caption order. Any other answer leaves the result
            // empty.
            if (button >= 1 && button <= captions.size())
                result = captions.at(button - 1);
        }
    }
    // With no drive chosen, an error is shown and an empty string is returned. The hint is added
    // only when some drive has a label but no mount point.
    if (result.isEmpty()) {
        // A disc that is in a drive but not mounted has no folder yet: say
        // what the user can do about it.
        bool unmountedDisc = false;
        for (const CdromDriveInfo &drive : drives)
            unmountedDisc = unmountedDisc || (drive.mountPoint.isEmpty() && !drive.label.isEmpty());
        QString text = currentMessage(Message::CdromNotFound);
        if (unmountedDisc)
            text += QLatin1Char('\n') + currentMessage(Message::DiscNotMounted);
        currentUserInterface().showMessage(text, QString(), MessageIcon::critical);
    }
    return result;
}

QString findDaemonToolsExecutable() {
    const SettingsStore store;
    const QString runKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    // Quotes become blanks and the text is trimmed. "\"C:\\DT\\dt.exe\" -autorun" ends as
    // "C:\DT\dt.exe" once the trailing -autorun is cut below.
    QString found = cleanDaemonToolsValue(store.value(runKey, QStringLiteral("daemon tools")));
    if (found.trimmed().isEmpty())
        found = cleanDaemonToolsValue(store.value(runKey, QStringLiteral("daemon tools lite")));
    // Three places are tried in order, and each later one only when the earlier gave nothing.
    if (found.trimmed().isEmpty())
        found = cleanDaemonToolsValue(
            store.nameOfValue(QStringLiteral("Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache"),
                              QStringLiteral("DAEMON Tools main application")));
    found = found.trimmed();
    if (found.isEmpty()) {
        currentUserInterface().showMessage(currentMessage(Message::DaemonToolsNotFound), QString(),
                                           MessageIcon::critical);
        return {};
    }
    const QString autorun = QStringLiteral("-autorun");
    if (found.endsWith(autorun, Qt::CaseInsensitive)) {
        found.chop(autorun.size());
        found = found.trimmed();
    }
    return found;
}

QString daemonToolsUnmountCommand(const QString &daemonTools, ScriptForm form) {
    // Batch scripts take double quotes and other forms take shell quoting, matching how each
    // script reads its arguments.
    const QString program =
        form == ScriptForm::batch ? doubleQuote(daemonTools) : shellQuote(daemonTools);
    return program + QStringLiteral(" -unmount 0");
}

QString daemonToolsMountCommand(const QString &daemonTools, const QString &imagePath,
                                ScriptForm form) {
    // The image always goes on device 0, the same device that the unmount command empties.
    if (form == ScriptForm::batch)
        return doubleQuote(daemonTools) + QStringLiteral(" -mount 0,") + doubleQuote(imagePath);
    return shellQuote(daemonTools) + QStringLiteral(" -mount 0,") + shellQuote(imagePath);
}

QString dosboxPhysicalCdromValue(const QString &root) {
    // The root is quoted so that a mount point with spaces stays one argument on DOSBox's mount
    // line.
    return doubleQuote(root) + QStringLiteral(" -usecd 0 -t cdrom -ioctl");
}

QString dosboxImageCdromValue(const QString &imagePath) {
    return doubleQuote(imagePath) + QStringLiteral(" -t iso");
}
