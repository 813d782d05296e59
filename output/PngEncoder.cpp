// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PngEncoder.h"

#include "output/EncoderSupport.h"
#include "output/PngDeflate.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <zlib.h>

namespace quiro {

using namespace encoding;

namespace {

// PNG colour types.
constexpr std::uint8_t kPngRgb = 2;
constexpr std::uint8_t kPngPalette = 3;
constexpr std::uint8_t kPngRgba = 6;

// The pixels as PNG stores them, before compression: the header fields, the
// PLTE and tRNS data when there are any, and every row behind its filter byte.
struct PngPixels
{
    int width = 0;
    int height = 0;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = kPngRgb;
    QByteArray palette;      // PLTE: 3 bytes an entry
    QByteArray transparency; // tRNS: alphas of the first entries, or the RGB key
    std::vector<std::uint8_t> rows;
};

// Room for the rows, each behind its filter byte. Every row is left
// unfiltered (filter byte 0): on flat art with antialiased edges, the other
// filters turn long runs of one colour into runs of zeros only to break them
// at every edge, and each of them, alone or chosen row by row, came out larger
// on the avatars we write.
std::uint8_t *allocateRows(PngPixels &png, std::size_t rowBytes)
{
    png.rows.assign((rowBytes + 1) * std::size_t(png.height), 0);
    return png.rows.data();
}

// Indices packed at the smallest bit depth that holds them, leftmost pixel in
// the high bits.
void packIndices(PngPixels &png, const ExactPalette &indexed)
{
    const int count = int(indexed.colours.size());
    png.colourType = kPngPalette;
    png.bitDepth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    const int perByte = 8 / png.bitDepth;
    const std::size_t rowBytes = (std::size_t(png.width) + perByte - 1) / perByte;
    std::uint8_t *out = allocateRows(png, rowBytes);
    for (int y = 0; y < png.height; ++y) {
        std::uint8_t *row = out + (rowBytes + 1) * y + 1;
        const std::uint8_t *index = indexed.indices.data() + std::size_t(y) * png.width;
        for (int x = 0; x < png.width; ++x) {
            const int shift = 8 - png.bitDepth * (x % perByte + 1);
            row[x / perByte] |= std::uint8_t(index[x] << shift);
        }
    }
}

void appendRgb(QByteArray &to, QRgb c)
{
    to.append(char(qRed(c)));
    to.append(char(qGreen(c)));
    to.append(char(qBlue(c)));
}

PngPixels opaquePngPixels(const QImage &rgb)
{
    PngPixels png;
    png.width = rgb.width();
    png.height = rgb.height();
    ExactPalette indexed;
    if (findExactPalette(rgb, 256, indexed)) {
        for (QRgb c : indexed.colours)
            appendRgb(png.palette, c);
        packIndices(png, indexed);
        return png;
    }
    const std::size_t rowBytes = std::size_t(png.width) * 3;
    std::uint8_t *out = allocateRows(png, rowBytes);
    const Pixels source(rgb);
    for (int y = 0; y < png.height; ++y) {
        std::uint8_t *p = out + (rowBytes + 1) * y + 1;
        for (int x = 0; x < png.width; ++x) {
            const QRgb c = source.opaque(x, y);
            *p++ = std::uint8_t(qRed(c));
            *p++ = std::uint8_t(qGreen(c));
            *p++ = std::uint8_t(qBlue(c));
        }
    }
    return png;
}

// A colour that no pixel of the picture has, to stand for the transparent
// ones, or nothing when the picture uses all 16,777,216 colours.
std::optional<QRgb> unusedColour(const QImage &argb)
{
    std::vector<std::uint64_t> used((1u << 24) / 64, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            const std::uint32_t rgb = row[x] & 0xffffffu;
            used[rgb / 64] |= std::uint64_t(1) << (rgb % 64);
        }
    }
    for (std::size_t word = 0; word < used.size(); ++word)
        if (used[word] != ~std::uint64_t(0))
            for (int bit = 0; bit < 64; ++bit)
                if (!(used[word] & (std::uint64_t(1) << bit)))
                    return QRgb(0xff000000u | std::uint32_t(word * 64 + bit));
    return std::nullopt;
}

// A picture with transparency: a palette with the alphas in tRNS when at most
// 256 colours (fully transparent pixels count as one); else RGB with one
// colour no pixel uses marked transparent in tRNS, when every pixel is either
// opaque or fully transparent; else RGBA.
PngPixels transparentPngPixels(const QImage &argb)
{
    PngPixels png;
    png.width = argb.width();
    png.height = argb.height();
    const Pixels source(argb);
    ExactPalette indexed;
    if (findExactPalette(
            png.width, png.height, 256, [&source](int x, int y) { return source.straight(x, y); },
            indexed)) {
        // Entries that are not opaque go first, so that tRNS lists only them.
        const int count = int(indexed.colours.size());
        std::vector<int> order(count);
        for (int i = 0; i < count; ++i)
            order[i] = i;
        std::stable_partition(order.begin(), order.end(), [&indexed](int i) {
            return qAlpha(indexed.colours[std::size_t(i)]) != 255;
        });
        std::vector<std::uint8_t> newIndex(count);
        ExactPalette sorted;
        for (int i = 0; i < count; ++i) {
            newIndex[std::size_t(order[i])] = std::uint8_t(i);
            const QRgb c = indexed.colours[std::size_t(order[i])];
            sorted.colours.push_back(c);
            appendRgb(png.palette, c);
            if (qAlpha(c) != 255)
                png.transparency.append(char(qAlpha(c)));
        }
        sorted.indices = std::move(indexed.indices);
        for (std::uint8_t &index : sorted.indices)
            index = newIndex[index];
        packIndices(png, sorted);
        return png;
    }

    bool opaqueOrClear = true;
    for (int y = 0; y < png.height && opaqueOrClear; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < png.width; ++x)
            if (qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255) {
                opaqueOrClear = false;
                break;
            }
    }
    const std::optional<QRgb> key = opaqueOrClear ? unusedColour(argb) : std::nullopt;
    if (key) {
        // tRNS for RGB: the key's three samples as 16-bit numbers.
        for (const int sample : {qRed(*key), qGreen(*key), qBlue(*key)}) {
            png.transparency.append('\0');
            png.transparency.append(char(sample));
        }
        const std::size_t rowBytes = std::size_t(png.width) * 3;
        std::uint8_t *out = allocateRows(png, rowBytes);
        for (int y = 0; y < png.height; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            std::uint8_t *p = out + (rowBytes + 1) * y + 1;
            for (int x = 0; x < png.width; ++x) {
                const QRgb c = qAlpha(row[x]) == 0 ? *key : row[x];
                *p++ = std::uint8_t(qRed(c));
                *p++ = std::uint8_t(qGreen(c));
                *p++ = std::uint8_t(qBlue(c));
            }
        }
        return png;
    }

    png.colourType = kPngRgba;
    const std::size_t rowBytes = std::size_t(png.width) * 4;
    std::uint8_t *out = allocateRows(png, rowBytes);
    for (int y = 0; y < png.height; ++y) {
        std::uint8_t *p = out + (rowBytes + 1) * y + 1;
        for (int x = 0; x < png.width; ++x) {
            const QRgb c = source.straight(x, y);
            *p++ = std::uint8_t(qRed(c));
            *p++ = std::uint8_t(qGreen(c));
            *p++ = std::uint8_t(qBlue(c));
            *p++ = std::uint8_t(qAlpha(c));
        }
    }
    return png;
}

void putBigEndian(char *at, std::uint32_t v)
{
    at[0] = char(v >> 24);
    at[1] = char((v >> 16) & 0xff);
    at[2] = char((v >> 8) & 0xff);
    at[3] = char(v & 0xff);
}

// Ends the chunk whose length field starts at `start`: fills in the length
// and appends the checksum of its type and data.
void closeChunk(QByteArray &out, qsizetype start)
{
    const qsizetype length = out.size() - start - 8;
    putBigEndian(out.data() + start, std::uint32_t(length));
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(out.constData() + start + 4),
              uInt(length + 4));
    char stored[4];
    putBigEndian(stored, std::uint32_t(crc));
    out.append(stored, 4);
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    const qsizetype start = out.size();
    out.append(8, '\0');
    std::memcpy(out.data() + start + 4, type, 4);
    out += data;
    closeChunk(out, start);
}

// Palette pictures (flat art of a few colours, a few kilobytes of rows) go
// through zlib at its strongest level, with its default window and hash
// memory: on them it is as small as optipng -o2 and takes a few milliseconds.
constexpr int kZlibLevel = 9;
constexpr int kZlibWindowBits = 15;
constexpr int kZlibMemLevel = 8;

void zlibCompress(const std::vector<std::uint8_t> &rows, std::vector<std::uint8_t> &stream)
{
    z_stream z{};
    if (deflateInit2(&z, kZlibLevel, Z_DEFLATED, kZlibWindowBits, kZlibMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        encodeFailure("PNG", QStringLiteral("mémoire insuffisante."));
    // A whole picture's rows (1 GiB at most) and their bound fit in a chunk.
    const uLong bound = deflateBound(&z, uLong(rows.size()));
    bool grown = true;
    try {
        stream.resize(bound);
    } catch (...) {
        grown = false;
    }
    if (!grown) {
        deflateEnd(&z);
        encodeFailure("PNG", QStringLiteral("mémoire insuffisante."));
    }
    z.next_in = const_cast<Bytef *>(rows.data());
    z.avail_in = uInt(rows.size());
    z.next_out = stream.data();
    z.avail_out = uInt(bound);
    const int status = deflate(&z, Z_FINISH);
    const uLong written = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        encodeFailure("PNG", QStringLiteral("la compression a échoué (code %1).").arg(status));
    stream.resize(written);
}

// Compresses the rows. Pictures of many colours (RGB and RGBA, the avatars
// with their antialiased edges and text) go through our own DEFLATE encoder,
// made for such rows: at most as large as zlib 9 and optipng -o2 on the
// avatars we write, in a fraction of the time.
std::vector<std::uint8_t> compressedRows(const PngPixels &png)
{
    std::vector<std::uint8_t> stream;
    if (png.colourType == kPngPalette) {
        zlibCompress(png.rows, stream);
    } else {
        const int pixelBytes = png.colourType == kPngRgba ? 4 : 3;
        const std::size_t stride = std::size_t(png.width) * std::size_t(pixelBytes) + 1;
        try {
            deflatePngRows(png.rows.data(), png.rows.size(), stride, pixelBytes, stream);
        } catch (const std::bad_alloc &) {
            encodeFailure("PNG", QStringLiteral("mémoire insuffisante."));
        }
    }
    return stream;
}

// The compressed rows as an IDAT chunk at the end of out.
void appendImageData(QByteArray &out, const PngPixels &png)
{
    const std::vector<std::uint8_t> stream = compressedRows(png);
    const qsizetype start = out.size();
    out.append(8, '\0');
    std::memcpy(out.data() + start + 4, "IDAT", 4);
    out.append(reinterpret_cast<const char *>(stream.data()), qsizetype(stream.size()));
    closeChunk(out, start);
}

// A rectangle of an animation frame as 8-bit RGB or RGBA rows.
PngPixels truecolourPixels(const QImage &argb, const QRect &area, bool alpha)
{
    PngPixels png;
    png.width = area.width();
    png.height = area.height();
    png.colourType = alpha ? kPngRgba : kPngRgb;
    const int pixelBytes = alpha ? 4 : 3;
    const std::size_t rowBytes = std::size_t(png.width) * std::size_t(pixelBytes);
    std::uint8_t *out = allocateRows(png, rowBytes);
    for (int y = 0; y < png.height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(area.top() + y));
        std::uint8_t *p = out + (rowBytes + 1) * std::size_t(y) + 1;
        for (int x = 0; x < png.width; ++x) {
            const QRgb c = row[area.left() + x];
            *p++ = std::uint8_t(qRed(c));
            *p++ = std::uint8_t(qGreen(c));
            *p++ = std::uint8_t(qBlue(c));
            if (alpha)
                *p++ = std::uint8_t(qAlpha(c));
        }
    }
    return png;
}

// The smallest rectangle holding every pixel where two pictures differ;
// empty when they are the same.
QRect changedArea(const QImage &before, const QImage &after)
{
    int top = -1, bottom = -1, left = after.width(), right = -1;
    for (int y = 0; y < after.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < after.width(); ++x)
            if (a[x] != b[x]) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first < 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QByteArray encodePng(const QImage &image, const QList<PngText> &texts)
{
    // Checked first, so that a bad keyword costs no compression.
    QList<QByteArray> textChunks;
    for (const PngText &text : texts)
        textChunks.append(pngTextChunkData(text));

    const QImage argb = transparentArgb(image, "PNG");
    const PngPixels png =
        argb.isNull() ? opaquePngPixels(opaqueRgb(image, "PNG")) : transparentPngPixels(argb);

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    putBigEndian(header.data(), std::uint32_t(png.width));
    putBigEndian(header.data() + 4, std::uint32_t(png.height));
    header[8] = char(png.bitDepth);
    header[9] = char(png.colourType);
    // Compression, filter method and interlacing stay 0: deflate, the five
    // standard filters, no interlacing.
    appendChunk(out, "IHDR", header);
    if (!png.palette.isEmpty())
        appendChunk(out, "PLTE", png.palette);
    if (!png.transparency.isEmpty())
        appendChunk(out, "tRNS", png.transparency);
    for (const QByteArray &chunk : textChunks)
        appendChunk(out, "iTXt", chunk);
    appendImageData(out, png);
    appendChunk(out, "IEND", {});
    return out;
}

QByteArray encodeAnimatedPng(const Animation &frames, const QList<PngText> &texts)
{
    if (frames.empty() || frames.front().image.isNull())
        encodeFailure("PNG", QStringLiteral("une animation sans image."));
    QList<QByteArray> textChunks;
    for (const PngText &text : texts)
        textChunks.append(pngTextChunkData(text));
    const QSize size = frames.front().image.size();
    std::vector<QImage> pictures;
    bool alpha = false;
    for (const AnimationFrame &frame : frames) {
        if (frame.image.size() != size)
            encodeFailure("PNG", QStringLiteral("les images d'une animation n'ont pas la même "
                                                "taille."));
        // Straight alpha, as PNG stores it.
        QImage argb = frame.image.convertToFormat(QImage::Format_ARGB32);
        if (argb.isNull())
            encodeFailure("PNG", QStringLiteral("mémoire insuffisante."));
        for (int y = 0; y < argb.height() && !alpha; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(row[x]) != 255) {
                    alpha = true;
                    break;
                }
        }
        pictures.push_back(std::move(argb));
    }

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    putBigEndian(header.data(), std::uint32_t(size.width()));
    putBigEndian(header.data() + 4, std::uint32_t(size.height()));
    header[8] = 8;
    header[9] = char(alpha ? kPngRgba : kPngRgb);
    appendChunk(out, "IHDR", header);
    // acTL: the number of frames, and 0 plays: forever.
    QByteArray control(8, '\0');
    putBigEndian(control.data(), std::uint32_t(frames.size()));
    appendChunk(out, "acTL", control);
    for (const QByteArray &chunk : textChunks)
        appendChunk(out, "iTXt", chunk);

    std::uint32_t sequence = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QRect area = QRect(QPoint(0, 0), size);
        if (i > 0) {
            area = changedArea(pictures[i - 1], pictures[i]);
            if (area.isEmpty())
                area = QRect(0, 0, 1, 1); // a frame like the one before: one pixel, again
        }
        // fcTL: sequence, size, offset, delay (milliseconds), dispose op 0
        // (leave the frame as it is) and blend op 0 (its pixels replace the
        // ones under it, transparency included).
        QByteArray frameControl(26, '\0');
        putBigEndian(frameControl.data(), sequence++);
        putBigEndian(frameControl.data() + 4, std::uint32_t(area.width()));
        putBigEndian(frameControl.data() + 8, std::uint32_t(area.height()));
        putBigEndian(frameControl.data() + 12, std::uint32_t(area.left()));
        putBigEndian(frameControl.data() + 16, std::uint32_t(area.top()));
        const int delay = std::clamp(frames[i].delayMs, 0, 65535);
        frameControl[20] = char(delay >> 8);
        frameControl[21] = char(delay & 0xff);
        frameControl[22] = char(1000 >> 8);
        frameControl[23] = char(1000 & 0xff);
        appendChunk(out, "fcTL", frameControl);
        const PngPixels png = truecolourPixels(pictures[i], area, alpha);
        if (i == 0) {
            appendImageData(out, png);
            continue;
        }
        const std::vector<std::uint8_t> stream = compressedRows(png);
        QByteArray data(4, '\0');
        putBigEndian(data.data(), sequence++);
        data.append(reinterpret_cast<const char *>(stream.data()), qsizetype(stream.size()));
        appendChunk(out, "fdAT", data);
    }
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace quiro
