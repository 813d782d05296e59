// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/AssetRaster.h"

#include "base/QuiroError.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace quiro::assets {

namespace {

// Turns a drawing with soft edges into hard-edged pictures whose background is one key colour.
// Thresholding comes first, because the key search, the usage test and the flattening all take a
// thresholded drawing. A flattened picture can then be asked for its main colour or packed into a
// palette. Colours are compared as whole 32-bit values with alpha forced to 255, and no state is
// kept between calls.
constexpr QRgb kOpaque = 0xff000000u;

QRgb opaque(QRgb c)
{
    return c | kOpaque;
}

} // namespace

QImage thresholdAlpha(const QImage &drawing)
{
    // Format_ARGB32 is not premultiplied, so raising alpha to 255 keeps the true colour of a
    // half-covered edge pixel.
    QImage src = drawing.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? opaque(line[x]) : 0u;
    }
    return src;
}

bool drawingUses(const QImage &thresholded, QRgb rgb)
{
    // Cleared pixels are 0 and the wanted value has alpha 255, so background can't match, even
    // when black is asked for. The rows are read without conversion, so the image must hold 32-bit
    // pixels.
    const QRgb wanted = opaque(rgb);
    for (int y = 0; y < thresholded.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(thresholded.constScanLine(y));
        for (int x = 0; x < thresholded.width(); ++x)
            if (line[x] == wanted)
                return true;
    }
    return false;
}

QRgb chooseFreeKey(const QImage &thresholded, QRgb preferred)
{
    const QImage img = thresholded.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> used;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) == 255)
                used.insert(line[x]);
    }
    QRgb key = opaque(preferred);
    // Step the blue channel down from the preferred key, then the green one up:
    // the first colour the drawing does not use wins, so the choice is stable.
    for (int g = 0; g < 256; ++g) {
        // Adding 256 before the modulo keeps the blue step from going negative: from blue 2, b = 3
        // gives 255. Red never changes, so the search covers 65536 colours and throws only when
        // all of them are used.
        for (int b = 0; b < 256; ++b) {
            const QRgb candidate =
                qRgb(qRed(key), (qGreen(key) + g) % 256, (qBlue(key) + 256 - b) % 256);
            if (!used.contains(candidate))
                return candidate;
        }
    }
    throw QuiroError(QStringLiteral("Aucune couleur de fond libre pour ce dessin"));
}

QImage flattenOnKey(const QImage &thresholded, QRgb key)
{
    const QRgb k = opaque(key);
    const QImage src = thresholded.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(in[x]) < 128) {
                line[x] = k;
            } else if (opaque(in[x]) == k) {
                // Blue 255 steps down to 254 because qRgb would wrap 256 to 0, a visible jump. Any
                // other blue goes up by one.
                const int b = qBlue(k);
                line[x] = qRgb(qRed(k), qGreen(k), b == 255 ? 254 : b + 1);
            } else {
                line[x] = opaque(in[x]);
            }
        }
    }
    return out;
}

QRgb dominantColour(const QImage &keyed, QRgb key)
{
    const QRgb k = opaque(key);
    const QImage img = keyed.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (opaque(line[x]) != k)
                ++counts[opaque(line[x])];
    }
    // The key is the answer when the picture holds nothing else. On equal counts the lower value
    // wins, so the result does not depend on the hash's iteration order.
    QRgb best = k;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

QImage toIndexed8(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> index;
    QList<QRgb> palette;
    // Palette entries follow the order of first appearance. The size is tested between rows, so a
    // row may push it past 256 before the scan stops.
    for (int y = 0; y < rgb.height() && palette.size() <= 256; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = opaque(line[x]);
            if (!index.contains(c)) {
                index.insert(c, int(palette.size()));
                palette.append(c);
            }
        }
    }
    if (palette.size() > 256)
        return rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    // Here the palette has at most 256 entries, so each index fits in a byte.
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            dst[x] = uchar(index.value(opaque(line[x])));
    }
    return out;
}

} // namespace quiro::assets
