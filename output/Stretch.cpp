// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Stretch.h"

#include "base/QuiroError.h"
#include "output/EncoderSupport.h"

#include <cstdint>
#include <vector>

namespace quiro {

using encoding::kMaxSide;

// Target pixel (x, y) takes source pixel (x * srcW / w, y * srcH / h), in
// integer arithmetic rounding down. Shrinking drops whole source rows and
// columns, enlarging repeats them; the first target row and column take the
// first source ones, and no target pixel reaches past the source's last.
QImage stretchNearest(const QImage &src, int w, int h)
{
    if (src.isNull())
        throw QuiroError(QStringLiteral("Impossible d'agrandir ou de réduire une image vide."));
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        throw QuiroError(
            QStringLiteral("Taille d'image finale impossible : %1 x %2 pixels.").arg(w).arg(h));
    // Straight ARGB keeps alpha; premultiplied input becomes straight, the
    // form the encoders read.
    const QImage::Format format =
        src.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage rgb = src.convertToFormat(format);
    // The first final size is the snapshot's own: every pixel maps to itself.
    if (rgb.width() == w && rgb.height() == h)
        return rgb;
    QImage dst(w, h, format);
    if (rgb.isNull() || dst.isNull())
        throw QuiroError(QStringLiteral("Mémoire insuffisante pour l'image finale."));
    const std::int64_t srcW = rgb.width();
    const std::int64_t srcH = rgb.height();
    std::vector<int> column(w);
    for (int x = 0; x < w; ++x)
        column[x] = int(x * srcW / w);
    for (int y = 0; y < h; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(rgb.constScanLine(int(y * srcH / h)));
        auto *to = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] = from[column[x]];
    }
    return dst;
}

} // namespace quiro
