#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <utility>

// The code page of every stored text of the program, whatever the locale.
// One byte per character and lossless both ways: the five bytes that the
// code page leaves undefined map to the code points of the same value.
namespace windows1252 {

QString toUnicode(const QByteArray &bytes);

// Characters outside the code page become '?'.
QByteArray fromUnicode(const QString &text);

// True when every character of the text is in the code page.
bool canHold(const QString &text);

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
bool isUtf8Text(const QByteArray &bytes);
QString decodePart(const char *data, qsizetype size, bool utf8);

// Builds the bytes of a whole stored file piece by piece, as encodeText
// would encode the pieces joined: Windows-1252 while every piece fits the
// code page; at the first piece that does not, what was written so far is
// turned into UTF-8 and the rest follows in UTF-8. A large file is never
// held as one text beside its bytes.
class textEncoder {
public:
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }
    void append(QStringView piece);
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
    bool m_utf8 = false;
};

} // namespace windows1252
