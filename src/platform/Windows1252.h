#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The code page of every stored text of the program, whatever the locale.
// One byte per character and lossless both ways: the five bytes that the
// code page leaves undefined map to the code points of the same value.
namespace windows1252 {

QString toUnicode(const QByteArray &bytes);

// Characters outside the code page become '?'.
QByteArray fromUnicode(const QString &text);

// True when every character of the text is in the code page.
[[nodiscard]] bool canHold(const QString &text);

// The bytes of a whole stored file: Windows-1252 when the code page holds
// the text (files stay readable by the Windows program), otherwise UTF-8, so
// that no character is ever lost.
QByteArray encodeText(const QString &text);

// The text of a stored file: UTF-8 when the bytes are valid UTF-8 and hold a
// byte above 127, otherwise Windows-1252. With truncated true the bytes are
// the beginning of a file, and a sequence cut off at their end does not make
// them invalid.
QString decodeText(const QByteArray &bytes, bool truncated = false);

// The reading decodeText chooses for the whole of a stored file: true for
// UTF-8. A reader that decodes a large file a line at a time asks once, then
// decodes each line with decodePart, and gets the text decodeText would give.
[[nodiscard]] bool isUtf8Text(const QByteArray &bytes);
// The same question asked of a file read in pieces: add each piece in
// order, then ask once at the end.
class Utf8Reading {
public:
    void add(const QByteArray &piece);
    [[nodiscard]] bool isUtf8() const { return m_valid && m_cut.isEmpty() && m_sawHighByte; }

private:
    // The start of a character that the last piece cut off.
    QByteArray m_cut;
    bool m_valid = true;
    bool m_sawHighByte = false;
};
QString decodePart(const char *data, qsizetype size, bool utf8);

// Appends the piece in the code page to bytes when the code page holds all
// of it; otherwise leaves bytes as they were and returns false. For a
// writer that encodes a large file piece by piece as encodeText would.
[[nodiscard]] bool appendEncoded(QByteArray &bytes, QStringView piece);

} // namespace windows1252
