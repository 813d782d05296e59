// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Encoders.h"

#include "base/QuiroError.h"

namespace quiro {

const std::array<FormatSpec, 4> kFormats = {{
    {ExportFormat::Gif, "Gif", "Image01.gif", true},
    {ExportFormat::Png, "Png", "Image01.png", true},
    {ExportFormat::Jpg, "Jpg", "Image01.jpg", false},
    {ExportFormat::Bmp, "Bmp", "Image01.bmp", false},
}};

QString extensionOf(ExportFormat format)
{
    for (const FormatSpec &row : kFormats)
        if (row.format == format)
            return QString::fromLatin1(row.fileName).section(u'.', -1);
    return {};
}

bool keepsTransparency(ExportFormat format)
{
    for (const FormatSpec &row : kFormats)
        if (row.format == format)
            return row.keepsTransparency;
    return false;
}

QByteArray encodeImage(const QImage &image, ExportFormat format, int quality)
{
    switch (format) {
    case ExportFormat::Gif:
        return encodeGif(image);
    case ExportFormat::Png:
        return encodePng(image);
    case ExportFormat::Jpg:
        return encodeJpeg(image, quality);
    case ExportFormat::Bmp:
        return encodeBmp(image);
    }
    throw QuiroError(QStringLiteral("Format d'image inconnu (%1).").arg(int(format)));
}

} // namespace quiro
