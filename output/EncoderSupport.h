// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the picture encoders share: the checks every picture goes through, its
// pixels read as opaque RGB or straight ARGB, and the exact palette of a
// picture of few colours. Used by the encoders of output/ only; callers go
// through output/Encoders.h.

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace quiro::encoding {

// Largest side any encoder accepts: keeps every size computation below in
// 32 bits (a 16384 x 16384 BMP is 768 MiB) and far above the 345 x 385 stage.
constexpr int kMaxSide = 16384;

// Throws QuiroError: "Impossible d'encoder l'image au format <format> : <detail>".
[[noreturn]] void encodeFailure(const char *format, const QString &detail);

// The picture as opaque 0xffRRGGBB pixels, whatever its format or alpha.
QImage opaqueRgb(const QImage &image, const char *format);

// The picture as straight (not premultiplied) ARGB32 when it has an alpha
// channel and at least one pixel is not fully opaque; else a null image, and
// the picture is written as opaque RGB.
QImage transparentArgb(const QImage &image, const char *format);

// The pixels of a 32-bit picture, read straight from its rows: the encoders
// visit every pixel, and a call into QImage for each would cost more than
// the work done with it.
class Pixels
{
public:
    explicit Pixels(const QImage &picture)
        : m_bits(picture.constBits()), m_stride(picture.bytesPerLine())
    {
    }
    QRgb raw(int x, int y) const
    {
        return reinterpret_cast<const QRgb *>(m_bits + qsizetype(y) * m_stride)[x];
    }
    // A pixel of an opaqueRgb picture, with its (unused) alpha byte set.
    QRgb opaque(int x, int y) const { return raw(x, y) | 0xff000000u; }
    // A pixel of a transparentArgb picture, every fully transparent pixel made
    // the same 0x00000000: their colour is never seen, so they share one entry.
    QRgb straight(int x, int y) const
    {
        const QRgb c = raw(x, y);
        return qAlpha(c) == 0 ? 0u : c;
    }

private:
    const uchar *m_bits;
    qsizetype m_stride;
};

// The picture as palette indices, when maxColours colours are enough to hold
// it exactly. Colours are numbered in order of first appearance.
struct ExactPalette
{
    std::vector<QRgb> colours;
    std::vector<std::uint8_t> indices; // one per pixel, row after row
};

// pixel(x, y) gives the colour that decides the index, alpha included.
template <typename PixelOf>
bool findExactPalette(int w, int h, int maxColours, PixelOf pixel, ExactPalette &out)
{
    QHash<QRgb, std::uint8_t> lookup;
    out.colours.clear();
    out.indices.assign(std::size_t(w) * std::size_t(h), 0);
    std::size_t at = 0;
    // Flat art repeats the same colour along a row; the cache spares the hash.
    QRgb lastColour = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixel(x, y);
            if (!haveLast || c != lastColour) {
                auto it = lookup.constFind(c);
                if (it == lookup.constEnd()) {
                    if (int(out.colours.size()) == maxColours)
                        return false;
                    it = lookup.insert(c, std::uint8_t(out.colours.size()));
                    out.colours.push_back(c);
                }
                lastColour = c;
                lastIndex = it.value();
                haveLast = true;
            }
            out.indices[at++] = lastIndex;
        }
    }
    return true;
}

// The exact palette of an opaqueRgb picture, its alpha bytes ignored.
bool findExactPalette(const QImage &rgb, int maxColours, ExactPalette &out);

} // namespace quiro::encoding
