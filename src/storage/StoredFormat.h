#pragma once

#include <QString>

// The values that the stored formats (main and game configuration files,
// Pelmaro.dat) keep as text. The code works with the enums; the texts are
// made and read here only, where the files are written and read.

// The package information file at the root of every game package.
inline constexpr char packageInfoFileName[] = "Pelmaro.dat";

// How a line break inside a description is stored.
inline constexpr char descriptionLineBreak[] = "_aCapo_";

// A description as stored: every line break (CR LF, LF or CR) becomes the
// marker, so that it cannot start a line of its own.
QString storedDescription(const QString &description);

// The program that runs a game. Stored as "Dosbox", "ScummVM" or "Windows",
// read ignoring case and surrounding blanks; any other text reads as
// LoaderKind::none, which is stored as empty text.
enum class LoaderKind { none, dosbox, scummVM, windows };

LoaderKind loaderFromText(const QString &text);
QString loaderText(LoaderKind loader);

// A per-game choice (full screen, sound, notes). Stored as "True", "False" or
// "default": "FALSE" (upper-cased) reads as off, "TRUE" (trimmed and
// upper-cased) as on, anything else as the settings' default.
enum class GameChoice { byDefault, on, off };

GameChoice choiceFromText(const QString &text);
QString choiceText(GameChoice choice);
// The choice with "default" resolved to the given default.
[[nodiscard]] bool choiceIsOn(GameChoice choice, bool defaultValue);

// How a game reaches its CD-ROM. Stored as its number.
enum class CdromKind {
    physicalDrive = 1,
    dosboxImage = 2,
    daemonToolsImage = 3,
};

// The kind stored as text; false when the text is not a number. A number
// outside 1..3 is kept as it is (it selects none of the CD-ROM lines).
[[nodiscard]] bool cdromKindFromText(const QString &text, CdromKind &kind);
QString cdromKindText(CdromKind kind);
