#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QStringView>

#include <functional>

// Writes a stored file's text to a device as it is made, a block at a time:
// encoded as windows1252::encodeText encodes the whole text (Windows-1252
// when the code page holds every piece, otherwise UTF-8) and, when asked,
// scrambled as scrambleBytes scrambles the whole file. A large file is never
// held whole, as text or as bytes, and each block is encoded, scrambled and
// written while it is still in the processor's cache.
class StoredTextWriter {
public:
    // Calls append for each piece of the text, in order.
    using Producer = std::function<void(StoredTextWriter &)>;

    // Writes from the device's current position, which must be 0. The
    // producer runs once or, when a piece needs UTF-8 after Windows-1252
    // bytes were written, a second time from the start. True when every byte
    // was written.
    [[nodiscard]] static bool write(QIODevice &device, bool scramble, const Producer &produce);

    void append(QStringView piece);

private:
    StoredTextWriter(QIODevice &device, bool scramble, bool utf8);
    // Writes the block but for an odd last byte, which waits for its pair.
    void flush(bool last);

    QIODevice &m_device;
    QByteArray m_block;
    bool m_scramble = false;
    bool m_utf8 = false;
    // A piece needed UTF-8 while writing in Windows-1252: the rest of this
    // run is skipped and the text is written again.
    bool m_needsUtf8 = false;
    bool m_failed = false;
};
