/*
 * Checks the bytes of a compiled help file against the layout chmlib expects, and describes the
 * first problem found in words. Checker goes from the file header to the directory chunks and then
 * to the compression tables. Each stage relies on what the one before has established: the header
 * gives the offsets the directory is read from, and the directory gives the entries in which the
 * compression data is looked up. Sizes are compared by subtracting from a value already known to
 * be large enough, so that hostile-sized 64-bit numbers cannot wrap around.
 */
#include "helpviewer/chmstructure.h"

#include <QList>
#include <QtEndian>

#include <optional>

namespace Quilbran {

namespace {

// Sizes and limits of the format as chmlib reads it.
constexpr quint64 kItspLength = 0x54;
// The entries of a chunk begin after its header, 20 bytes into a listing chunk and 8 bytes into an
// index chunk.
constexpr quint64 kPmglHeaderLength = 0x14;
constexpr quint64 kPmgiHeaderLength = 0x08;
constexpr quint64 kMaxPathLength = 512;      // chmlib copies a name into a buffer of 513 bytes
constexpr quint64 kMinChunkLength = 0x200;
constexpr quint64 kMaxChunkLength = 0x10000;
// Also bounds the recursion of acyclicFrom() and the windows per reset accepted in compression().
constexpr quint64 kMaxChunks = 4096;
constexpr quint64 kLzxFrameLength = 0x8000;  // the one block length LZX decoding in CHM uses
constexpr quint64 kMaxCompressedOverrun = 6144; // chmlib's compressed-block buffer: block length + 6144
constexpr quint64 kMaxUncompressedLength = 64u * 1024u * 1024u;
constexpr quint32 kMinWindow = 1u << 15;
constexpr quint32 kMaxWindow = 1u << 21;
constexpr quint64 kControlDataMin = 0x18;
constexpr quint64 kControlDataMax = 256;     // chmlib reads it into a buffer of 256 bytes
constexpr quint64 kResetTableHeader = 0x28;

const QByteArray kControlData = QByteArrayLiteral("::DataSpace/Storage/MSCompressed/ControlData");
const QByteArray kContent = QByteArrayLiteral("::DataSpace/Storage/MSCompressed/Content");
const QByteArray kResetTable = QByteArrayLiteral(
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable");

// One object of the directory. In section 0 it is stored as it is and `start` counts from
// m_dataOffset; in section 1 it is compressed and `start` counts from the beginning of the
// uncompressed stream.
struct Entry
{
    QByteArray name;
    quint64 section = 0;
    quint64 start = 0;
    quint64 length = 0;
};

// Reads the file's fields with every offset checked against its size.
class Reader
{
public:
    explicit Reader(const QByteArray &file)
        : m_file(file)
    {
    }
    quint64 size() const { return quint64(m_file.size()); }
    // Written without at + length, which could wrap around to a small number. In a file of 100
    // bytes, 20 bytes at 90 fail because only 10 are left.
    bool has(quint64 at, quint64 length) const { return at <= size() && length <= size() - at; }
    // These three readers do not test the range themselves: the caller must have established it,
    // through has() or through an entry already checked.
    quint32 u32(quint64 at) const { return qFromLittleEndian<quint32>(m_file.constData() + at); }
    qint32 i32(quint64 at) const { return qFromLittleEndian<qint32>(m_file.constData() + at); }
    quint64 u64(quint64 at) const { return qFromLittleEndian<quint64>(m_file.constData() + at); }
    bool startsWith(quint64 at, const char (&signature)[5]) const
    {
        // The array of 5 is the four letters of the signature and the NUL of the literal.
        return has(at, 4) && m_file.mid(qsizetype(at), 4) == QByteArray(signature, 4);
    }
    QByteArray bytes(quint64 at, quint64 length) const { return m_file.mid(qsizetype(at), qsizetype(length)); }

    // A compressed integer of the directory (7 bits a byte, high bit set on all but the last), read
    // from `at` without passing `end`; null when it runs past `end` or past 64 bits.
    std::optional<quint64> encodedInteger(quint64 &at, quint64 end) const
    {
        // The bytes 81 05 give 1 * 128 + 5 = 133. `at` ends after the last byte read, also on
        // failure, and never passes `end`.
        quint64 value = 0;
        for (int count = 0; at < end; ++count) {
            const auto byte = static_cast<unsigned char>(m_file.at(qsizetype(at++)));
            // Tested before the shift, which would otherwise push the top bits out. Nine bytes
            // carry 63 bits; a tenth is refused.
            if (count == 9 || value > (~quint64(0) >> 7))
                return std::nullopt;
            value = (value << 7) | (byte & 0x7Fu);
            if (byte < 0x80)
                return value;
        }
        return std::nullopt;
    }

private:
    // A reference, so the bytes must outlive the Reader and the Checker that holds it.
    const QByteArray &m_file;
};

bool isPowerOfTwo(quint64 value)
{
    // Zero needs its own test, as it has no bit set and would pass the second one.
    return value != 0 && (value & (value - 1)) == 0;
}

QByteArray asciiLower(QByteArray name)
{
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

class Checker
{
public:
    explicit Checker(const QByteArray &file)
        : m_read(file)
    {
    }

    // Returns an empty string when all three stages pass. The order is fixed, and a Checker serves
    // for one run, since m_entries and m_children only grow.
    QString run()
    {
        if (QString why = header(); !why.isEmpty())
            return why;
        if (QString why = directory(); !why.isEmpty())
            return why;
        return compression();
    }

private:
    QString header()
    {
        if (!m_read.has(0, 0x58) || !m_read.startsWith(0, "ITSF"))
            return QStringLiteral("no ITSF header");
        const qint32 version = m_read.i32(4);
        const quint32 headerLength = m_read.u32(8);
        // Version 3 has 8 more bytes, the offset of the content section. In version 2 that section
        // follows the directory directly.
        if (!((version == 2 && headerLength == 0x58) || (version == 3 && headerLength == 0x60 && m_read.has(0, 0x60))))
            return QStringLiteral("ITSF version %1 with a header of %2 bytes").arg(version).arg(headerLength);
        m_directoryOffset = m_read.u64(0x48);
        m_directoryLength = m_read.u64(0x50);
        // The minimum length lets directory() read the whole ITSP header without further range
        // tests.
        if (!m_read.has(m_directoryOffset, m_directoryLength) || m_directoryLength < kItspLength)
            return QStringLiteral("directory outside the file");
        m_dataOffset = version == 3 ? m_read.u64(0x58) : m_directoryOffset + m_directoryLength;
        if (m_dataOffset > m_read.size())
            return QStringLiteral("content section outside the file");
        return {};
    }

    QString directory()
    {
        const quint64 at = m_directoryOffset;
        if (!m_read.startsWith(at, "ITSP") || m_read.i32(at + 4) != 1 || m_read.u32(at + 8) != kItspLength)
            return QStringLiteral("no ITSP header of version 1");
        m_chunkLength = m_read.u32(at + 0x10);
        // The lower bound also keeps the subtraction of a chunk header's length in readChunk()
        // from going below zero.
        if (!isPowerOfTwo(m_chunkLength) || m_chunkLength < kMinChunkLength || m_chunkLength > kMaxChunkLength)
            return QStringLiteral("directory chunk length %1").arg(m_chunkLength);
        const quint64 chunksLength = m_directoryLength - kItspLength;
        // With chunks of 4096 bytes, a directory of 8276 bytes is the header of 84 and exactly 2
        // chunks.
        if (chunksLength % m_chunkLength != 0)
            return QStringLiteral("directory length is not a whole number of chunks");
        m_chunkCount = chunksLength / m_chunkLength;
        if (m_chunkCount == 0 || m_chunkCount > kMaxChunks)
            return QStringLiteral("%1 directory chunks").arg(m_chunkCount);
        const qint32 root = m_read.i32(at + 0x1C);
        const qint32 head = m_read.i32(at + 0x20);
        // A root of -1 is accepted and skips the descent check below; the first listing chunk has
        // to exist.
        if (root < -1 || (root >= 0 && quint64(root) >= m_chunkCount) || head < 0 || quint64(head) >= m_chunkCount)
            return QStringLiteral("index root %1 or first listing chunk %2 outside the directory").arg(root).arg(head);

        // Sized beforehand, as readChunk() writes to them by chunk number.
        m_children.resize(qsizetype(m_chunkCount));
        m_isListing.resize(qsizetype(m_chunkCount));
        m_next.resize(qsizetype(m_chunkCount));
        // Every chunk is read before any link is followed, since a link may lead to any of them.
        // By then links and children are known to be inside the directory and can serve as list
        // positions.
        for (quint64 chunk = 0; chunk < m_chunkCount; ++chunk) {
            if (QString why = readChunk(chunk); !why.isEmpty())
                return QStringLiteral("chunk %1: %2").arg(chunk).arg(why);
        }
        // The listing chunks are enumerated from the first one by their links to the next: the chain
        // has to end, through listing chunks only.
        QList<bool> seen(qsizetype(m_chunkCount), false);
        // No chunk is passed twice, so the walk ends after at most m_chunkCount steps. Links 0, 2,
        // -1 pass; 0, 2, 0 fail on the second visit to 0.
        for (qint64 chunk = head; chunk != -1; chunk = m_next.at(chunk)) {
            if (!m_isListing.at(chunk) || seen.at(chunk))
                return QStringLiteral("the chain of listing chunks loops or leaves the listing");
            seen[chunk] = true;
        }
        // A look-up descends from the root through index chunks: no index chunk may lead back to one
        // it was reached from.
        if (root >= 0) {
            QList<int> state(qsizetype(m_chunkCount), 0); // 0 unseen, 1 on the path, 2 done
            if (!acyclicFrom(root, state, 0))
                return QStringLiteral("the index chunks lead back to themselves");
        }
        return {};
    }

    // Checks one chunk and records what the later stages need: its kind, its link to the next
    // chunk if it is a listing, the children of an index chunk, and the entries of a listing.
    QString readChunk(quint64 chunk)
    {
        const quint64 at = m_directoryOffset + kItspLength + chunk * m_chunkLength;
        const bool listing = m_read.startsWith(at, "PMGL");
        if (!listing && !m_read.startsWith(at, "PMGI"))
            return QStringLiteral("neither a listing nor an index chunk");
        m_isListing[qsizetype(chunk)] = listing;
        const quint64 headerLength = listing ? kPmglHeaderLength : kPmgiHeaderLength;
        const quint32 freeSpace = m_read.u32(at + 4);
        // Keeps `end` below from falling before the first entry.
        if (freeSpace > m_chunkLength - headerLength)
            return QStringLiteral("free space %1").arg(freeSpace);
        if (listing) {
            const qint32 next = m_read.i32(at + 0x10);
            if (next < -1 || (next >= 0 && quint64(next) >= m_chunkCount))
                return QStringLiteral("next chunk %1").arg(next);
            m_next[qsizetype(chunk)] = next;
        }
        // The free space lies at the end of the chunk: with 4096 bytes and 100 free, the entries
        // of a listing take bytes 20 to 3995.
        const quint64 end = at + m_chunkLength - freeSpace;
        quint64 pos = at + headerLength;
        while (pos < end) {
            const std::optional<quint64> nameLength = m_read.encodedInteger(pos, end);
            if (!nameLength || *nameLength == 0 || *nameLength > kMaxPathLength || *nameLength > end - pos)
                return QStringLiteral("entry name runs out of its chunk");
            const QByteArray name = m_read.bytes(pos, *nameLength);
            // chmlib handles names as C strings and would see only the part before the NUL, a
            // different name from the one compared here.
            if (name.contains('\0'))
                return QStringLiteral("entry name with a NUL byte");
            pos += *nameLength;
            if (!listing) {
                // An index entry is only a name and the number of the chunk to descend to.
                const std::optional<quint64> child = m_read.encodedInteger(pos, end);
                if (!child || *child >= m_chunkCount)
                    return QStringLiteral("index entry leads outside the directory");
                m_children[qsizetype(chunk)].append(qint64(*child));
                continue;
            }
            Entry entry;
            entry.name = name;
            // The three are read before any is tested; after a failed read the next ones still
            // stop at `end`.
            const std::optional<quint64> section = m_read.encodedInteger(pos, end);
            const std::optional<quint64> start = m_read.encodedInteger(pos, end);
            const std::optional<quint64> length = m_read.encodedInteger(pos, end);
            if (!section || !start || !length || *section > 1)
                return QStringLiteral("entry %1 cut off or in section %2")
                    .arg(QString::fromLatin1(name))
                    .arg(section.value_or(0));
            entry.section = *section;
            entry.start = *start;
            entry.length = *length;
            // Only section 0 can be compared with the file here. Entries of section 1 wait for
            // compression(), which learns the length of the uncompressed stream.
            if (entry.section == 0
                && (entry.start > m_read.size() - m_dataOffset
                    || entry.length > m_read.size() - m_dataOffset - entry.start))
                return QStringLiteral("entry %1 outside the file").arg(QString::fromLatin1(name));
            m_entries.append(entry);
        }
        return {};
    }

    // Depth-first walk through the index chunks; a listing chunk ends a branch. Meeting a chunk
    // still on the path means a loop: 3 to 4 to 3 fails. A chunk reached by two separate paths is
    // fine, and being marked done it is not walked again.
    bool acyclicFrom(qint64 chunk, QList<int> &state, int depth)
    {
        if (state.at(chunk) == 2 || m_isListing.at(chunk))
            return true;
        if (state.at(chunk) == 1 || depth > int(m_chunkCount))
            return false;
        state[chunk] = 1;
        for (const qint64 child : m_children.at(chunk)) {
            if (!acyclicFrom(child, state, depth + 1))
                return false;
        }
        state[chunk] = 2;
        return true;
    }

    // The one entry of that name, compared as chmlib compares names (ASCII letters without case).
    std::optional<Entry> unique(const QByteArray &name, QString &why) const
    {
        std::optional<Entry> found;
        const QByteArray wanted = asciiLower(name);
        for (const Entry &entry : m_entries) {
            if (asciiLower(entry.name) != wanted)
                continue;
            // With two entries of one name, chmlib might use the one whose contents were not
            // checked.
            if (found) {
                why = QStringLiteral("%1 listed twice").arg(QString::fromLatin1(name));
                return std::nullopt;
            }
            found = entry;
        }
        if (!found)
            why = QStringLiteral("no %1").arg(QString::fromLatin1(name));
        else if (found->section != 0)
            why = QStringLiteral("%1 is compressed").arg(QString::fromLatin1(name));
        // The tables that describe the compression have to be readable without it, and only
        // entries of section 0 have been checked against the file.
        return found && found->section == 0 ? found : std::nullopt;
    }

    // Needs all three objects, so a file without compressed content is refused as well.
    QString compression()
    {
        QString why;
        const std::optional<Entry> control = unique(kControlData, why);
        if (!control)
            return why;
        const std::optional<Entry> table = unique(kResetTable, why);
        if (!table)
            return why;
        const std::optional<Entry> content = unique(kContent, why);
        if (!content)
            return why;

        // The LZX control data: window size and reset interval, in units of 32 KiB from version 2.
        if (control->length < kControlDataMin || control->length > kControlDataMax)
            return QStringLiteral("control data of %1 bytes").arg(control->length);
        // readChunk() has placed the entry inside the file, and the minimum length covers the
        // fields up to c + 23.
        const quint64 c = m_dataOffset + control->start;
        if (!m_read.startsWith(c + 4, "LZXC"))
            return QStringLiteral("no LZXC control data");
        const quint32 version = m_read.u32(c + 8);
        quint64 resetInterval = m_read.u32(c + 12);
        quint64 windowSize = m_read.u32(c + 16);
        const quint64 windowsPerReset = m_read.u32(c + 20);
        if (version != 1 && version != 2)
            return QStringLiteral("control data version %1").arg(version);
        // In version 2, a window field of 2 means 65536 bytes. The values are held in 64 bits, so
        // the product of a 32-bit field cannot overflow.
        if (version == 2) {
            resetInterval *= 0x8000;
            windowSize *= 0x8000;
        }
        if (!isPowerOfTwo(windowSize) || windowSize < kMinWindow || windowSize > kMaxWindow)
            return QStringLiteral("LZX window of %1 bytes").arg(windowSize);
        // The window was checked first, so the division by half of it is never by zero.
        if (resetInterval == 0 || resetInterval % (windowSize / 2) != 0 || windowsPerReset == 0
            || windowsPerReset > kMaxChunks)
            return QStringLiteral("LZX reset interval %1, %2 windows a reset").arg(resetInterval).arg(windowsPerReset);
        // A reset interval of 65536 with a window of 65536 makes 2 blocks, times the windows per
        // reset.
        const quint64 resetBlocks = resetInterval / (windowSize / 2) * windowsPerReset;
        if (resetBlocks == 0 || resetBlocks > 0xFFFFFFFFu)
            return QStringLiteral("LZX reset every %1 blocks").arg(resetBlocks);

        // The reset table: where each 32 KiB block of the uncompressed stream starts in the content.
        if (table->length < kResetTableHeader)
            return QStringLiteral("reset table of %1 bytes").arg(table->length);
        const quint64 t = m_dataOffset + table->start;
        const quint32 tableVersion = m_read.u32(t);
        const quint64 blockCount = m_read.u32(t + 4);
        const quint64 tableOffset = m_read.u32(t + 12);
        const quint64 uncompressed = m_read.u64(t + 16);
        const quint64 compressed = m_read.u64(t + 24);
        const quint64 blockLength = m_read.u64(t + 32);
        if (tableVersion != 2 || blockLength != kLzxFrameLength)
            return QStringLiteral("reset table version %1, blocks of %2 bytes").arg(tableVersion).arg(blockLength);
        if (uncompressed > kMaxUncompressedLength || compressed > content->length)
            return QStringLiteral("compressed stream of %1 bytes from %2").arg(uncompressed).arg(compressed);
        // Rounded up: 100000 bytes take 4 blocks of 32768. The limit on `uncompressed` just above
        // keeps the sum from overflowing.
        const quint64 needed = (uncompressed + blockLength - 1) / blockLength;
        // One block more than needed is allowed, so 4 or 5 in that example. Each takes 8 bytes in
        // the table: 72 bytes with the offsets starting at 40 hold 4.
        if (blockCount < needed || blockCount == 0 || blockCount > needed + 1 || tableOffset < kResetTableHeader
            || tableOffset > table->length || blockCount > (table->length - tableOffset) / 8)
            return QStringLiteral("reset table of %1 blocks at %2").arg(blockCount).arg(tableOffset);
        quint64 previous = 0;
        for (quint64 block = 0; block < blockCount; ++block) {
            const quint64 begin = m_read.u64(t + tableOffset + block * 8);
            if ((block == 0 && begin != 0) || begin < previous || begin > compressed)
                return QStringLiteral("reset table entry %1 at %2").arg(block).arg(begin);
            previous = begin;
            // A block ends where the next begins, the last one at the end of the compressed
            // stream.
            const quint64 end = block + 1 < blockCount ? m_read.u64(t + tableOffset + (block + 1) * 8) : compressed;
            // The order is tested first, since the unsigned difference would wrap. The largest
            // block allowed is 32768 + 6144 = 38912 bytes.
            if (end < begin || end - begin > blockLength + kMaxCompressedOverrun)
                return QStringLiteral("compressed block %1 of %2 bytes").arg(block).arg(qint64(end - begin));
        }

        // Every compressed object lies inside the uncompressed stream.
        for (const Entry &entry : m_entries) {
            if (entry.section == 1 && (entry.start > uncompressed || entry.length > uncompressed - entry.start))
                return QStringLiteral("entry %1 past the compressed stream").arg(QString::fromLatin1(entry.name));
        }
        return {};
    }

    const Reader m_read;
    quint64 m_directoryOffset = 0;
    quint64 m_directoryLength = 0;
    // Not above the file's size once header() has passed, so size() - m_dataOffset cannot wrap.
    quint64 m_dataOffset = 0;
    quint64 m_chunkLength = 0;
    quint64 m_chunkCount = 0;
    // Entries of all listing chunks, including those the chain from the first one does not reach.
    QList<Entry> m_entries;
    QList<QList<qint64>> m_children;
    QList<bool> m_isListing;
    // Meaningful for listing chunks only; index chunks keep the initial 0, which is never
    // followed.
    QList<qint64> m_next;
};

} // namespace

namespace ChmStructure {

// An empty result means that every check passed.
QString problem(const QByteArray &file)
{
    return Checker(file).run();
}

} // namespace ChmStructure

} // namespace Quilbran
