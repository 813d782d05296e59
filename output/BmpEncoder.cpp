// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/BmpEncoder.h"

#include "output/EncoderSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>

namespace quiro {

using namespace encoding;

namespace {

void putU16(char *at, std::uint16_t v)
{
    at[0] = char(v & 0xff);
    at[1] = char(v >> 8);
}

void putU32(char *at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xff);
}

// File header and BITMAPINFOHEADER of an uncompressed bottom-up bitmap whose
// rows hold `stride` bytes, followed by its colour table.
QByteArray bmpHeaders(int w, int h, int bitCount, const QList<QRgb> &palette, std::uint32_t stride)
{
    const std::uint32_t headers = 14 + 40 + 4 * std::uint32_t(palette.size());
    const std::uint32_t imageSize = stride * std::uint32_t(h);
    QByteArray out(qsizetype(headers + imageSize), '\0');
    char *d = out.data();
    // File header.
    d[0] = 'B';
    d[1] = 'M';
    putU32(d + 2, headers + imageSize);
    putU32(d + 10, headers); // offset of the pixels
    // BITMAPINFOHEADER.
    putU32(d + 14, 40);
    putU32(d + 18, std::uint32_t(w));
    putU32(d + 22, std::uint32_t(h)); // positive height: bottom row first
    putU16(d + 26, 1);                // planes
    putU16(d + 28, std::uint16_t(bitCount));
    putU32(d + 30, 0); // BI_RGB, no compression
    putU32(d + 34, imageSize);
    putU32(d + 38, 3780); // 96 dots per inch, in dots per metre
    putU32(d + 42, 3780);
    putU32(d + 46, std::uint32_t(palette.size())); // colours used; 0 means none or all
    // Important colours stay 0.
    char *entry = d + 54;
    for (QRgb c : palette) {
        entry[0] = char(qBlue(c));
        entry[1] = char(qGreen(c));
        entry[2] = char(qRed(c));
        entry[3] = 0;
        entry += 4;
    }
    return out;
}

} // namespace

QByteArray encodeBmp(const QImage &image)
{
    const QImage rgb = opaqueRgb(image, "BMP");
    const int w = rgb.width();
    const int h = rgb.height();
    // Rows are padded to a multiple of 4 bytes.
    const std::uint32_t stride = (std::uint32_t(w) * 3 + 3) & ~3u;
    QByteArray out = bmpHeaders(w, h, 24, {}, stride);
    char *pixels = out.data() + 54;
    const Pixels source(rgb);
    for (int y = 0; y < h; ++y) {
        char *row = pixels + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = source.opaque(x, y);
            *row++ = char(qBlue(c));
            *row++ = char(qGreen(c));
            *row++ = char(qRed(c));
        }
    }
    return out;
}

QByteArray encodeIndexedBmp(const QImage &indexed)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() < 1 ||
        indexed.colorCount() > 256)
        encodeFailure("BMP", QStringLiteral("une image à palette de 256 couleurs au plus est "
                                            "attendue."));
    if (indexed.width() > kMaxSide || indexed.height() > kMaxSide)
        encodeFailure("BMP", QStringLiteral("l'image est trop grande."));
    const int w = indexed.width();
    const int h = indexed.height();
    const std::uint32_t stride = (std::uint32_t(w) + 3) & ~3u;
    const QList<QRgb> palette = indexed.colorTable();
    QByteArray out = bmpHeaders(w, h, 8, palette, stride);
    char *pixels = out.data() + 54 + 4 * palette.size();
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + std::size_t(h - 1 - y) * stride, indexed.constScanLine(y),
                    std::size_t(w));
    return out;
}

} // namespace quiro
