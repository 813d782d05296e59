// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/BmpDecoder.h"

#include <QByteArray>
#include <QImageReader>

#include <array>
#include <bit>
#include <cstdint>

// Part files come from a folder anyone can write to, so every length and offset read from a
// file is checked against the bytes actually held before it is used. Sizes are computed in
// 64 bits: no header value can overflow them (sides are capped at 32768, counts at 2^32).

namespace quiro {

namespace {

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;
constexpr qint64 CoreHeaderSize = 12;
constexpr qint64 Os2HeaderSize = 64;
constexpr qint64 V5HeaderSize = 124;
// V5 colour space whose profile is stored in the file.
constexpr quint32 ProfileEmbedded = 0x4D424544; // 'MBED'
// No part picture comes near this; it also keeps width * height * 4 far from overflowing.
constexpr qint64 MaxSide = 32768;

enum Compression : quint32
{
    CompressionRgb = 0,
    CompressionRle8 = 1,
    CompressionRle4 = 2,
    CompressionBitFields = 3,
};

[[noreturn]] void fail()
{
    throw InvalidBitmap();
}

// Little-endian reads that fail instead of reading outside the buffer.
class Bytes
{
public:
    explicit Bytes(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData())), m_size(bytes.size())
    {
    }

    qint64 size() const { return m_size; }
    const uchar *data() const { return m_data; }

    // True when [pos, pos + length) lies inside the buffer.
    bool holds(qint64 pos, qint64 length) const
    {
        return pos >= 0 && length >= 0 && pos <= m_size && length <= m_size - pos;
    }

    quint16 u16(qint64 pos) const
    {
        if (!holds(pos, 2))
            fail();
        return quint16(m_data[pos] | (m_data[pos + 1] << 8));
    }

    quint32 u32(qint64 pos) const
    {
        if (!holds(pos, 4))
            fail();
        return quint32(m_data[pos]) | (quint32(m_data[pos + 1]) << 8) |
               (quint32(m_data[pos + 2]) << 16) | (quint32(m_data[pos + 3]) << 24);
    }

    qint32 i32(qint64 pos) const { return qint32(u32(pos)); }

private:
    const uchar *m_data;
    qint64 m_size;
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
class Channel
{
public:
    // An empty mask (the byte-oriented formats do not use channels) reads as 0.
    explicit Channel(quint32 mask)
        : m_shift(mask ? std::countr_zero(mask) : 0), m_bits(std::popcount(mask)), m_mask(mask)
    {
        // Narrow channels repeat their bits down to 8 (5 bits abcde give abcdeabc): 0 and the
        // maximum give 0 and 255, and 5- and 6-bit values come out as ImageMagick reads them.
        if (m_bits > 0 && m_bits <= 8) {
            const quint32 max = (1u << m_bits) - 1;
            for (quint32 v = 0; v <= max; ++v) {
                quint32 wide = 0;
                for (int shift = 8 - m_bits; shift > -m_bits; shift -= m_bits)
                    wide |= shift >= 0 ? v << shift : v >> -shift;
                m_table[v] = quint8(wide);
            }
        }
    }

    quint32 value(quint32 pixel) const
    {
        const quint32 v = (pixel & m_mask) >> m_shift;
        // Channels wider than 8 bits keep their top 8 bits.
        return m_bits <= 8 ? m_table[v] : v >> (m_bits - 8);
    }

private:
    int m_shift;
    int m_bits;
    quint32 m_mask;
    std::array<quint8, 256> m_table{};
};

// A mask is usable when it is one run of set bits that fits in the pixel.
bool isContiguousMask(quint32 mask, int bitCount)
{
    if (mask == 0)
        return false;
    if (bitCount < 32 && (mask >> bitCount) != 0)
        return false;
    const quint64 shifted = quint64(mask) >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

struct Layout
{
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = CompressionRgb;
    std::array<quint32, 3> masks{}; // red, green, blue, for bit fields
    qint64 pixelOffset = 0;
    qint64 pixelEnd = 0; // end of the pixel data: whole rows, or the RLE stream
    std::array<QRgb, 256> palette{};
    qint64 paletteCount = 0;
};

Layout readLayout(const Bytes &in)
{
    if (in.size() < FileHeaderSize + 4 || in.data()[0] != 'B' || in.data()[1] != 'M')
        fail();
    Layout l;
    l.pixelOffset = in.u32(10);
    const qint64 headerSize = in.u32(FileHeaderSize);
    const qint64 h = FileHeaderSize; // start of the header
    if (!in.holds(h, headerSize))
        fail();

    qint64 width = 0;
    qint64 height = 0;
    quint32 planes = 0;
    quint32 colorsUsed = 0;
    int paletteEntrySize = 4;
    switch (headerSize) {
    case CoreHeaderSize:
        width = in.u16(h + 4);
        height = in.u16(h + 6);
        planes = in.u16(h + 8);
        l.bitCount = in.u16(h + 10);
        paletteEntrySize = 3;
        if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8 && l.bitCount != 24)
            fail();
        break;
    case InfoHeaderSize:
    case 52: // V2: adds the RGB masks
    case 56: // V3: adds the alpha mask
    case Os2HeaderSize:
    case 108: // V4
    case V5HeaderSize:
        // All of these begin with the 40-byte info header layout.
        width = in.i32(h + 4);
        height = in.i32(h + 8);
        planes = in.u16(h + 12);
        l.bitCount = in.u16(h + 14);
        l.compression = in.u32(h + 16);
        colorsUsed = in.u32(h + 32);
        break;
    default:
        fail();
    }

    // The profile is never read, but an embedded one stated past the end means a truncated
    // file (ImageMagick refuses it too). A linked profile's file name is not checked: every
    // reader we compare with ignores it.
    if (headerSize == V5HeaderSize && in.u32(h + 56) == ProfileEmbedded &&
        !in.holds(h + in.u32(h + 112), in.u32(h + 116)))
        fail();

    if (planes != 1 || width < 1 || height == 0)
        fail();
    l.topDown = height < 0;
    if (height < 0)
        height = -height; // 64-bit: INT_MIN negates safely
    if (width > MaxSide || height > MaxSide)
        fail();
    const qint64 limitMb = QImageReader::allocationLimit();
    if (limitMb > 0 && width * height * 4 > limitMb * 1024 * 1024)
        fail();
    l.width = int(width);
    l.height = int(height);

    switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        fail();
    }

    qint64 tableStart = h + headerSize;
    switch (l.compression) {
    case CompressionRgb:
        if (l.bitCount == 16)
            l.masks = {0x7C00, 0x03E0, 0x001F};
        break;
    case CompressionRle8:
    case CompressionRle4:
        if (l.bitCount != (l.compression == CompressionRle8 ? 8 : 4) || l.topDown)
            fail();
        break;
    case CompressionBitFields:
        // In the OS/2 header, 3 means Huffman coding, not bit fields.
        if (headerSize == Os2HeaderSize || (l.bitCount != 16 && l.bitCount != 32))
            fail();
        // The masks follow a 40-byte header and are inside the longer ones, at the same place.
        for (int i = 0; i < 3; ++i)
            l.masks[i] = in.u32(h + InfoHeaderSize + 4 * i);
        if (headerSize == InfoHeaderSize)
            tableStart += 12;
        for (int i = 0; i < 3; ++i)
            if (!isContiguousMask(l.masks[i], l.bitCount))
                fail();
        if ((l.masks[0] & l.masks[1]) || (l.masks[0] & l.masks[2]) || (l.masks[1] & l.masks[2]))
            fail();
        break;
    default:
        // JPEG, PNG, alpha bit fields, OS/2 Huffman and RLE24, unknown values.
        fail();
    }

    // Palette: required up to 8 bits, an optional (ignored) hint above.
    qint64 count = colorsUsed;
    if (l.bitCount <= 8) {
        const qint64 full = qint64(1) << l.bitCount;
        if (count == 0)
            count = full;
        if (count > full)
            fail();
    }
    if (!in.holds(tableStart, count * paletteEntrySize))
        fail();
    const qint64 tableEnd = tableStart + count * paletteEntrySize;
    if (l.bitCount <= 8) {
        l.paletteCount = count;
        for (qint64 i = 0; i < count; ++i) {
            const uchar *e = in.data() + tableStart + i * paletteEntrySize;
            l.palette[size_t(i)] = qRgb(e[2], e[1], e[0]);
        }
    }

    if (l.pixelOffset < tableEnd || l.pixelOffset >= in.size())
        fail();

    if (l.compression == CompressionRle8 || l.compression == CompressionRle4) {
        // The stream runs to the end of the file and stops at its end code. The stated image
        // size is not used: writers leave it 0 or get it wrong, and ImageMagick, Qt and Pillow
        // all ignore it for run-length data.
        l.pixelEnd = in.size();
    } else {
        const qint64 stride = (width * l.bitCount + 31) / 32 * 4;
        if (!in.holds(l.pixelOffset, stride * height))
            fail();
        l.pixelEnd = l.pixelOffset + stride * height;
    }
    return l;
}

QRgb *lineOf(QImage &image, int row)
{
    return reinterpret_cast<QRgb *>(image.scanLine(row));
}

void decodeIndexed(const Bytes &in, const Layout &l, QImage &image)
{
    const qint64 stride = (qint64(l.width) * l.bitCount + 31) / 32 * 4;
    const int bits = l.bitCount;
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int r = 0; r < l.height; ++r) {
        const uchar *src = in.data() + l.pixelOffset + r * stride;
        QRgb *dst = lineOf(image, l.topDown ? r : l.height - 1 - r);
        if (bits == 8) {
            for (int x = 0; x < l.width; ++x) {
                const unsigned index = src[x];
                if (index >= l.paletteCount)
                    fail();
                dst[x] = l.palette[index];
            }
            continue;
        }
        for (int x = 0; x < l.width; ++x) {
            // The leftmost pixel sits in the most significant bits.
            const int shift = 8 - bits * (x % perByte + 1);
            const unsigned index = (src[x / perByte] >> shift) & mask;
            if (index >= l.paletteCount)
                fail();
            dst[x] = l.palette[index];
        }
    }
}

void decodeDirect(const Bytes &in, const Layout &l, QImage &image)
{
    const qint64 stride = (qint64(l.width) * l.bitCount + 31) / 32 * 4;
    const bool plainBytes =
        l.bitCount == 24 || (l.bitCount == 32 && l.compression == CompressionRgb);
    const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
    for (int r = 0; r < l.height; ++r) {
        const uchar *src = in.data() + l.pixelOffset + r * stride;
        QRgb *dst = lineOf(image, l.topDown ? r : l.height - 1 - r);
        if (plainBytes) {
            const int step = l.bitCount / 8;
            // Blue, green, red, and for 32 bits an unused byte: the result is opaque.
            for (int x = 0; x < l.width; ++x, src += step)
                dst[x] = qRgb(src[2], src[1], src[0]);
        } else if (l.bitCount == 16) {
            for (int x = 0; x < l.width; ++x, src += 2) {
                const quint32 p = src[0] | (src[1] << 8);
                dst[x] = qRgb(red.value(p), green.value(p), blue.value(p));
            }
        } else {
            for (int x = 0; x < l.width; ++x, src += 4) {
                const quint32 p = quint32(src[0]) | (quint32(src[1]) << 8) |
                                  (quint32(src[2]) << 16) | (quint32(src[3]) << 24);
                dst[x] = qRgb(red.value(p), green.value(p), blue.value(p));
            }
        }
    }
}

// RLE8 and RLE4: rows are stored bottom-up. Pixels the stream never writes keep palette index 0,
// as ImageMagick and Pillow read them (Qt's reader leaves them transparent; part files are
// opaque). Writers pad runs past the row's end (ImageMagick fills each row to a multiple of 4
// pixels), so pixels past the width are dropped, never refused; a jump past the width or past
// the last row ends the picture, and so does reaching the row after the last one. The stream
// must end with the end-of-picture code or one of those, or run out with every row complete.
void decodeRle(const Bytes &in, const Layout &l, QImage &image)
{
    image.fill(l.palette[0]);
    const bool four = l.compression == CompressionRle4;
    const uchar *d = in.data();
    qint64 pos = l.pixelOffset;
    const qint64 end = l.pixelEnd;
    const qint64 w = l.width;
    const qint64 h = l.height;
    qint64 x = 0; // past w only once a jump has ended the picture
    qint64 y = 0; // counted from the bottom row
    auto color = [&](unsigned index) {
        if (index >= l.paletteCount)
            fail();
        return l.palette[index];
    };
    // Writes `count` pixels at the cursor, the i-th one of palette index indexAt(i), and moves
    // the cursor past them. The one place that clips: pixels past the row's end are dropped.
    auto put = [&](qint64 count, auto indexAt) {
        const qint64 inside = qMin(count, w - x);
        QRgb *dst = lineOf(image, int(h - 1 - y)) + x;
        for (qint64 i = 0; i < inside; ++i)
            dst[i] = color(indexAt(i));
        x += inside;
    };

    bool ended = false;
    while (y < h && !ended && end - pos >= 2) {
        const unsigned first = d[pos];
        const unsigned second = d[pos + 1];
        pos += 2;
        if (first > 0) {
            // A run of `first` pixels; RLE4 alternates the two nibbles of `second`.
            put(first,
                [&](qint64 i) { return four ? (i & 1 ? second & 0x0F : second >> 4) : second; });
        } else if (second == 0) { // end of line
            x = 0;
            ++y;
        } else if (second == 1) { // end of picture
            ended = true;
        } else if (second == 2) { // jump right and up
            if (end - pos < 2)
                break;
            x += d[pos];
            y += d[pos + 1];
            pos += 2;
            ended = x > w;
        } else {
            // `second` literal pixels, padded to an even number of bytes.
            const qint64 n = second;
            const qint64 bytes = four ? (n + 1) / 2 : n;
            const qint64 padded = bytes + (bytes & 1);
            if (end - pos < padded)
                break;
            const uchar *src = d + pos;
            put(n,
                [&](qint64 i) { return four ? (src[i / 2] >> (i & 1 ? 0 : 4)) & 0x0F : src[i]; });
            pos += padded;
        }
    }
    // The stream ran out, maybe inside a command: accepted once the last row is complete.
    if (!ended && y < h && !(y == h - 1 && x == w))
        fail();
}

} // namespace

DecodedBitmap decodeBmp(const QByteArray &bytes)
{
    DecodedBitmap result;
    if (bytes.isEmpty())
        return result;
    const Bytes in(bytes);
    const Layout l = readLayout(in);

    QImage image(l.width, l.height, QImage::Format_RGB32);
    if (image.isNull())
        fail(); // out of memory, within the allocation limit
    if (l.compression == CompressionRle8 || l.compression == CompressionRle4)
        decodeRle(in, l, image);
    else if (l.bitCount <= 8)
        decodeIndexed(in, l, image);
    else
        decodeDirect(in, l, image);

    result.image = std::move(image);
    result.monochrome = l.bitCount == 1;
    return result;
}

} // namespace quiro
