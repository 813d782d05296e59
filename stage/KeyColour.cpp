// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/KeyColour.h"

namespace quiro {

QRgb keyColourOf(const QImage &picture, bool monochrome)
{
    if (monochrome)
        return qRgb(255, 255, 255);
    if (picture.isNull())
        return 0;
    return picture.pixel(0, picture.height() - 1) | 0xff000000u;
}

QImage clearKeyColour(const QImage &picture, QRgb key)
{
    if (picture.isNull())
        return {};
    // Opaque RGB32 pixels are valid premultiplied ARGB already, so clearing the
    // key pixels of an RGB32 copy gives the masked picture in one pass.
    QImage masked = picture.convertToFormat(QImage::Format_RGB32);
    // A picture shared with its source is copied here: without the memory for
    // the copy there is no masked picture (rather than a write through a null line).
    if (!masked.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
        return {};
    const QRgb opaqueKey = key | 0xff000000u;
    const int width = masked.width();
    for (int y = 0, h = masked.height(); y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x] | 0xff000000u;
            line[x] = pixel == opaqueKey ? 0 : pixel;
        }
    }
    return masked;
}

QImage withoutKeyColour(const QImage &picture, bool monochrome)
{
    return clearKeyColour(picture, keyColourOf(picture, monochrome));
}

QRect drawnBounds(const QImage &keyed, QRgb key)
{
    const QRgb k = key | 0xff000000u;
    const QImage img = keyed.convertToFormat(QImage::Format_RGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((line[x] | 0xff000000u) == k)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace quiro
