#pragma once

#include "storage/StoredFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct GameLaunchInfo;

// The per-game DOSBox configuration file "Dosbox_cfg.txt": the game's
// settings lines followed by an [autoexec] section that is regenerated on
// every write. Plain Windows-1252 text, always written with CR LF. DOSBox
// writes it back itself (config -writeconf) with LF line ends, so readers
// accept both.

inline constexpr char dosboxConfigFileName[] = "Dosbox_cfg.txt";

// A path of this machine as it must stand in the file: DOSBox takes the bytes
// of the file as the path's bytes, so the file-name encoding (UTF-8) is
// carried unchanged through the file's Windows-1252 text. ASCII paths stay
// as they are.
QString dosboxPathText(const QString &path);

// The lines of a DOSBox configuration text up to, not including, the first
// line that DOSBox reads as an [autoexec] header (isDosboxAutoexecHeader:
// blanks around it, any case, anything after the ']'); all lines when there
// is none. Lines are split at LF with a CR before it removed; text after the
// last line end counts as a line. Trimmed on request.
QStringList dosboxSettingsLines(const QString &text, bool trimmed);

// The whole file text: the settings lines (split at LF, trimmed, up to any
// [autoexec] header), then the [autoexec] section. installFolder is named in
// the "config -writeconf" line; the CD-ROM lines follow the CD-ROM use and
// type; "config -securemode" comes after the program's own lines and before
// the game's commands; a bootable game's boot line ("%boot_command%", which
// the launch fills in) comes just before it. Every line ends with CR LF.
QString buildDosboxFileText(const QStringList &settingsLines, bool usesCdrom, CdromKind cdromType,
                            bool bootable, const QString &installFolder);

// Writes or updates folder + "Dosbox_cfg.txt" for a DOSBox game: the settings
// of the existing file (or the game's own settings lines when there is none),
// through the allow-list of dosboxSettingsFilter.h, and a fresh [autoexec]
// section. Nothing for other loaders (true). The file
// is replaced atomically: on failure the old file stays whole and the result
// is false. An install folder holding a line break writes nothing (false).
[[nodiscard]] bool createOrUpdateDosboxFile(const GameLaunchInfo &game, const QString &folder);
