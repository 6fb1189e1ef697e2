#pragma once

#include <QString>

// A CD image that a game package names is mounted by DOSBox (or Daemon
// Tools) with the user's rights, and DOSBox takes any file that is not an
// ISO image for a cue sheet, whose FILE lines may name any host file as a
// track. So an image must lie inside the game's install folder, and every
// file a sheet names must be a plain name, found beside the sheet.

// True when folder + imageFile resolves (links and ".." taken) inside the
// folder, holds no '"' or '%' (which would change DOSBox's own line), and,
// when it is a sheet rather than an ISO image, names only plain file names.
[[nodiscard]] bool cdImageStaysInside(const QString &folder, const QString &imageFile);

// The files a cue sheet's FILE lines name, as written.
QStringList cueSheetFiles(const QByteArray &sheet);
