#pragma once

#include <QString>

#include <optional>

// The texts of a desktop entry file (.desktop) written from values that come
// from outside (a game's identifier and name from its package, a path of
// this machine), by the Desktop Entry rules, so that no value can add a key
// or a word to the command.
namespace desktopEntryText {

// One word of an Exec line: bare when it holds no reserved character,
// otherwise in double quotes with '"', '`', '$' and '\' escaped; '%' doubled
// (a field code otherwise); then escaped as a string value ('\' doubled).
// Nothing for a word that is empty or holds a control character.
[[nodiscard]] std::optional<QString> execWord(const QString &word);

// The value of a string key (Icon, TryExec): '\' doubled. Nothing for a
// value that holds a control character.
[[nodiscard]] std::optional<QString> stringValue(const QString &value);

// The value of Name: each control character (a line break) becomes a space,
// '\' is doubled, the ends are trimmed.
QString nameValue(const QString &name);

// The file name of the shortcut of a game: "pelmaro-game-" and the
// identifier's letters, digits, '-' and '_' (others as '_', at most 48),
// with a short hash of the whole identifier when any was changed, so that
// two identifiers never share a file; then ".desktop".
QString fileName(const QString &gameId);

} // namespace desktopEntryText
