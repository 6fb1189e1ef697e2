#pragma once

#include <QByteArray>
#include <QString>

// The code page of every stored text of the program, whatever the locale.
// One byte per character and lossless both ways: the five bytes that the
// code page leaves undefined map to the code points of the same value.
namespace windows1252 {

QString toUnicode(const QByteArray &bytes);

// Characters outside the code page become '?'.
QByteArray fromUnicode(const QString &text);

} // namespace windows1252
