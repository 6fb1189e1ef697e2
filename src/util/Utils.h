#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Text splitting and replacing, key lines in text files, free names, the
// file and folder choosers, drive classification and the pause.

// The pieces of text between separators, in order. An empty piece between
// two separators is kept; the piece after a final separator is not added;
// empty text gives an empty list. An empty separator gives the whole text as
// the only piece.
QStringList splitText(const QString &text, const QString &separator);

// Scans text from the left; occurrences of search are numbered from 1. An
// occurrence whose number is below first, or equal to kept, is left as it is;
// every other one is replaced. With first and kept both 0 every occurrence is
// replaced, left to right, without overlapping. An empty search gives the
// text unchanged.
QString replaceText(const QString &text, const QString &search, const QString &replacement,
                    int first = 0, int kept = 0);

// True when c occurs in text.
[[nodiscard]] bool containsChar(const QString &text, QChar c);

// How replaceKeyLines writes the lines of the rewritten file.
enum class KeyLineEnding {
    crLf, // CR LF, text in Windows-1252: files DOSBox reads
    lf,   // LF, text in UTF-8: shell scripts
};

// Every line of the file that begins with key (compared ignoring case)
// becomes key + "=" + value; every other line is kept; every line written
// ends with the given line end. Lines of the file may end in CR LF or LF.
// The file is replaced whole and atomically through a temporary file beside
// it. False when the file does not exist, is empty, or any step fails (the
// file is then left as it was); true otherwise, also when no line matched.
[[nodiscard]] bool replaceKeyLines(const QString &filePath, const QString &key,
                                   const QString &value, KeyLineEnding ending);

// A name made from any text (a game's name) that can stand as one file name
// here and on Windows: the separators / and \, and : * ? " < > | and control
// characters become '_'.
QString safeFileName(const QString &text);

// A path that is not taken: path + "." + extension when free, otherwise
// path_1, path_2, ... (continuing true: the suffix of path is incremented
// first). The last component is made a safe file name (safeFileName).
QString freeFileName(const QString &pathWithoutExtension, const QString &extension,
                     bool continuing = false);
// The same, with isTaken telling which candidate paths are taken instead of
// the disk.
QString freeFileNameAmong(const QString &pathWithoutExtension, const QString &extension,
                          const std::function<bool(const QString &)> &isTaken,
                          bool continuing = false);

// A folder path that is not taken (by a folder or a file): the folder itself
// when free, otherwise folder_1, folder_2, ... (continuing true: its suffix is
// incremented first). The result is normalised.
QString freeFolderName(const QString &folderPath, bool continuing = false);

// "41" gives "42"; "x_1" gives "x_2", "x_9" gives "x_10"; a text whose last
// "_" is followed by no digits gets 1 after that "_" ("x_" gives "x_1"); a
// text without "_" that is not a number gets "_1" appended.
QString incrementSuffix(const QString &text);

// The open-file chooser of the user seam. filter lists pairs of a description
// and a pattern joined by ";", the pairs separated by "|" ("Jpg files;*.jpg|
// Bmp files;*.bmp"); each pair reaches the chooser as the name filter
// "Jpg files (*.jpg)" (a description that already ends with its pattern in
// parentheses stays as it is), and "All Files (*)" is always added. The
// chosen path, trimmed, or empty when cancelled. The file need not exist.
QString chooseFile(const QString &initialFolder, const QString &filter, const QString &title);

// The folder chooser of the user seam, opened on initialFolder. The chosen
// folder, trimmed, or empty when cancelled.
QString chooseFolder(const QString &title, const QString &initialFolder);

// Base-2 digits of n, most significant first ("10000" for 16, "0" for 0).
// A negative n gives the digits of its 32-bit two's complement.
QString binaryDigits(int n);

// Drive classes of classifyDrive.
inline constexpr int driveRemovable = 0;
inline constexpr int driveFixed = 1;
inline constexpr int driveNetwork = 2;
inline constexpr int driveCdRom = 3;
inline constexpr int driveRamDisk = 4;
inline constexpr int driveUnknown = 5;

// The class of the drive that holds the folder: removable 0, fixed 1,
// network 2, CD-ROM 3, RAM disk 4, unknown 5. An empty path or one that is
// not an existing folder gives 3 (read-only medium).
int classifyDrive(const QString &path);

// Clears the running-instance marker: writes an empty PelmaroExecutable
// value (stored as one space) under the Pelmaro key of the settings store.
void clearRunningMarker();
