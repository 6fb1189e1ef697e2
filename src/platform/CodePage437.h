#pragma once

#include <QByteArray>
#include <QString>

// The code page of DOS, in which most old zip tools stored entry names.
namespace codePage437 {

// Bytes below 128 are ASCII; every byte above has a printable character.
QString toUnicode(const QByteArray &bytes);

// False when a character of the text is not in the code page.
[[nodiscard]] bool fromUnicode(const QString &text, QByteArray &bytes);

} // namespace codePage437
