#pragma once

#include <QList>
#include <QString>

// CD-ROM drives and image mounting for games that need their CD: the drives
// with their volume labels, the choice of the drive handed to DOSBox, the
// Daemon Tools lookup, and the command texts.
//
// A drive's root is the folder where its medium is mounted (normalised, one
// trailing '/'), or its device (/dev/sr0) while nothing is mounted.

struct LabelledDrive {
    QString root;
    QString label; // empty without a medium or a label

    // The root immediately followed by the label.
    QString entry() const { return root + label; }
    bool operator==(const LabelledDrive &other) const = default;
};

// Appends one entry per CD-ROM drive, in drive order.
void listCdromDrivesWithLabels(QList<LabelledDrive> &list);

// The volume label of the drive with this root (mount point or device);
// empty when there is none.
QString getVolumeLabel(const QString &root);

// The drive that got a label between the two lists: a drive whose entry in
// `before` had no label and whose entry at the same position in `after`
// differs. Its root in `after` when exactly one drive qualifies; empty
// otherwise.
QString findNewlyLabelledDrive(const QList<LabelledDrive> &before,
                               const QList<LabelledDrive> &after);

// The drive to hand to DOSBox. Only drives with a mounted medium count (an
// unmounted drive has no folder to give). None: empty; one: its root;
// several: the drive that got a label since `before`, else the user's choice
// (the question of message 236 with the roots as buttons, the first four
// drives). An empty result shows message 224 with an error icon.
QString chooseCdromDrive(const QList<LabelledDrive> &before);

// The Daemon Tools executable named in the current user's registry: the Run
// values "daemon tools" and "daemon tools lite", then the MUICache value whose
// data is "DAEMON Tools main application". Double quotes become blanks, the
// text is trimmed and a final "-autorun" is taken off. The disk is never
// searched. Not found: message 225 with an error icon, and empty text.
QString findDaemonToolsExecutable();

// The form of a script: the batch text kept for a Windows build, or the
// /bin/sh text that runs here.
enum class ScriptForm { batch, shell };

// Daemon Tools command texts. Batch: "D" -unmount 0 and "D" -mount 0,"image";
// shell: the same words single-quoted for sh. `imagePath` is the install
// folder followed by the image file name.
QString daemonToolsUnmountCommand(const QString &daemonTools, ScriptForm form);
QString daemonToolsMountCommand(const QString &daemonTools, const QString &imagePath,
                                ScriptForm form);

// The values of the CD-ROM lines of Dosbox_cfg.txt (after "mount d " and
// "imgmount d "). The root is double-quoted too, since mount points may hold
// blanks.
QString dosboxPhysicalCdromValue(const QString &root);
QString dosboxImageCdromValue(const QString &imagePath);
