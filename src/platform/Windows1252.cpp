/*
 * Converts between QString and Windows-1252 bytes and chooses between UTF-8 and Windows-1252 for
 * stored files. Bytes below 0x80 and from 0xA0 upward map to the same code point, and k_high gives
 * the 32 bytes in between. validUtf8Length is the one check behind decodeText, isUtf8Text and
 * Utf8Reading, so all three agree on what counts as UTF-8. decodePart and appendEncoded are the
 * line-at-a-time and piece-at-a-time forms of decoding and of encodeText.
 */
#include "platform/Windows1252.h"

#include <array>

namespace {

// Code points of the bytes 0x80-0x9F; the rest map to themselves.
constexpr std::array<char16_t, 32> k_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Searches the 32 entries linearly, and the index i found gives byte 0x80 + i. '?' means "not in
// the code page", so callers must check whether the input itself was '?'.
char encodeOne(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < k_high.size(); ++i)
        if (k_high[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Length of the valid UTF-8 prefix that ends on a whole character; -1 when an
// invalid sequence comes before the end.
qsizetype validUtf8Length(const QByteArray &bytes, bool *sawHighByte) {
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        *sawHighByte = true;
        int length = 0;
        char32_t code = 0;
        // 0xC0 and 0xC1 are left out because they only start overlong two-byte forms; leads above
        // 0xF4 would exceed U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return -1;
        }
        // Only the bytes present are checked to be continuation bytes, and the cut character's
        // start is returned as the valid length.
        if (i + length > size) {
            // Cut off at the end: the caller decides whether that is allowed.
            for (qsizetype k = i + 1; k < size; ++k)
                if ((data[k] & 0xC0) != 0x80)
                    return -1;
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return -1;
            // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80 and so is
            // accepted.
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are invalid.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return -1;
        i += length;
    }
    return i;
}

} // namespace

namespace windows1252 {

bool canHold(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A real '?' is skipped because '?' is also encodeOne's failure signal.
        if (u == u'?')
            continue;
        if (encodeOne(u) == '?')
            return false;
    }
    return true;
}

QByteArray encodeText(const QString &text) {
    return canHold(text) ? fromUnicode(text) : text.toUtf8();
}

QString decodeText(const QByteArray &bytes, bool truncated) {
    bool sawHighByte = false;
    const qsizetype valid = validUtf8Length(bytes, &sawHighByte);
    // Pure ASCII takes the Windows-1252 path, which decodes it the same way. For example, "caf"
    // followed by C3 with truncated true gives valid = 3, and the cut byte is dropped to give
    // "caf".
    if (sawHighByte && valid >= 0 && (valid == bytes.size() || truncated))
        return QString::fromUtf8(bytes.left(valid));
    return toUnicode(bytes);
}

bool isUtf8Text(const QByteArray &bytes) {
    bool sawHighByte = false;
    // A tail cut off at the end makes the length smaller than the size, so the bytes do not count
    // as UTF-8.
    return validUtf8Length(bytes, &sawHighByte) == bytes.size() && sawHighByte;
}

void Utf8Reading::add(const QByteArray &piece) {
    // Once a piece is invalid, the answer stays false and later pieces are ignored.
    if (!m_valid)
        return;
    // The bytes kept from the last piece go first. For example, "a" C3 leaves C3 in m_cut, and a
    // following A9 completes the character.
    const QByteArray bytes = m_cut.isEmpty() ? piece : m_cut + piece;
    const qsizetype valid = validUtf8Length(bytes, &m_sawHighByte);
    m_valid = valid >= 0;
    m_cut = m_valid ? bytes.mid(valid) : QByteArray();
}

QString decodePart(const char *data, qsizetype size, bool utf8) {
    if (utf8)
        return QString::fromUtf8(data, size);
    // Each byte becomes exactly one QChar written in place, which matches toUnicode.
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(k_high[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

bool appendEncoded(QByteArray &bytes, QStringView piece) {
    const qsizetype start = bytes.size();
    // The room is reserved up front and filled in place; truncate undoes it on failure, so bytes
    // is either fully appended or unchanged.
    bytes.resize(start + piece.size());
    char *out = bytes.data() + start;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        const char encoded = c < 0x80 ? static_cast<char>(c) : encodeOne(c);
        if (encoded == '?' && c != u'?') {
            bytes.truncate(start);
            return false;
        }
        out[i] = encoded;
    }
    return true;
}

QString toUnicode(const QByteArray &bytes) {
    return decodePart(bytes.constData(), bytes.size(), false);
}

QByteArray fromUnicode(const QString &text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // There is one byte per UTF-16 unit, so each half of a surrogate pair becomes its own '?'.
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = encodeOne(text[i].unicode());
    return bytes;
}

} // namespace windows1252
