#include "storage/StoredTextWriter.h"

#include "platform/Windows1252.h"
#include "storage/FileScrambler.h"

namespace {

// Small enough to stay in the processor's cache, large enough that writes
// are few.
constexpr qsizetype blockBytes = 256 * 1024;

} // namespace

StoredTextWriter::StoredTextWriter(QIODevice &device, bool scramble, bool utf8)
    : m_device(device), m_scramble(scramble), m_utf8(utf8) {
    m_block.reserve(blockBytes + blockBytes / 4);
}

bool StoredTextWriter::write(QIODevice &device, bool scramble, const Producer &produce) {
    for (const bool utf8 : {false, true}) {
        if (!device.seek(0))
            return false;
        StoredTextWriter writer(device, scramble, utf8);
        produce(writer);
        if (writer.m_needsUtf8)
            continue;
        writer.flush(true);
        // The UTF-8 text is never shorter than the Windows-1252 bytes a
        // first run wrote, so nothing of that run is left beyond its end.
        return !writer.m_failed;
    }
    return false;
}

void StoredTextWriter::append(QStringView piece) {
    if (m_needsUtf8 || m_failed)
        return;
    if (m_utf8) {
        m_block.append(piece.toUtf8());
    } else if (!windows1252::appendEncoded(m_block, piece)) {
        m_needsUtf8 = true;
        return;
    }
    if (m_block.size() >= blockBytes)
        flush(false);
}

void StoredTextWriter::flush(bool last) {
    // Pairs are scrambled together: only an even count goes out before the
    // end.
    const qsizetype count = last ? m_block.size() : m_block.size() & ~qsizetype(1);
    if (count == 0 || m_failed)
        return;
    if (m_scramble)
        scrambleBytes(m_block.data(), count);
    if (m_device.write(m_block.constData(), count) != count)
        m_failed = true;
    m_block.remove(0, count);
}
