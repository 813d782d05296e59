// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/EncoderSupport.h"

#include "base/QuiroError.h"

namespace quiro::encoding {

// Prepares pictures for the encoders: it refuses null or oversized ones, converts the rest to
// 32-bit pixels and indexes their colours when few are enough. Both conversions check the picture
// first, and failures leave as exceptions through encodeFailure. The palette search checks and
// converts nothing, so it needs a picture already in 32 bits.
[[noreturn]] void encodeFailure(const char *format, const QString &detail)
{
    throw QuiroError(QStringLiteral("Impossible d'encoder l'image au format %1 : %2")
                         .arg(QLatin1String(format), detail));
}

namespace {

void checkPicture(const QImage &image, const char *format)
{
    if (image.isNull())
        encodeFailure(format, QStringLiteral("l'image est vide."));
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        encodeFailure(format, QStringLiteral("l'image est trop grande (%1 x %2 pixels).")
                                  .arg(image.width())
                                  .arg(image.height()));
}

} // namespace

QImage opaqueRgb(const QImage &image, const char *format)
{
    checkPicture(image, format);
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        encodeFailure(format, QStringLiteral("mémoire insuffisante."));
    return rgb;
}

QImage transparentArgb(const QImage &image, const char *format)
{
    checkPicture(image, format);
    if (!image.hasAlphaChannel())
        return {};
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        encodeFailure(format, QStringLiteral("mémoire insuffisante."));
    // Scans the converted copy, whose rows can be read as QRgb whatever the source format was. The
    // first alpha below 255 settles it; a picture with none gives a null image.
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return argb;
    }
    return {};
}

bool findExactPalette(const QImage &rgb, int maxColours, ExactPalette &out)
{
    // Holds a bare pointer into rgb's rows, so rgb must stay alive and unmodified until the search
    // returns.
    const Pixels pixels(rgb);
    return findExactPalette(
        rgb.width(), rgb.height(), maxColours,
        [&pixels](int x, int y) { return pixels.opaque(x, y); }, out);
}

} // namespace quiro::encoding
