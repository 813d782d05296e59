// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Encoders.h"

#include "base/QuiroError.h"

namespace quiro {

// Describes each picture format in one of two tables and passes a picture to the encoder of the
// chosen format. The extension and transparency queries find their row through rowOf, which
// searches both tables. The lossy test and the choice of encoder name the formats directly, so a
// table row alone does not make a format encodable.
const std::array<FormatSpec, 4> kFormats = {{
    {ExportFormat::Gif, "Gif", "Image01.gif", true},
    {ExportFormat::Png, "Png", "Image01.png", true},
    {ExportFormat::Jpg, "Jpg", "Image01.jpg", false},
    {ExportFormat::Bmp, "Bmp", "Image01.bmp", false},
}};

const std::array<FormatSpec, 3> kMoreFormats = {{
    {ExportFormat::Webp, "WebP", "Image01.webp", true},
    {ExportFormat::Avif, "AVIF", "Image01.avif", true},
    {ExportFormat::Svg, "SVG", "Image01.svg", true},
}};

namespace {

const FormatSpec *rowOf(ExportFormat format)
{
    // The two arrays differ in size and so in type; the loop takes pointers to their first rows
    // and finds the matching length by comparing pointers.
    for (const auto *table : {kFormats.data(), kMoreFormats.data()}) {
        const size_t count = table == kFormats.data() ? kFormats.size() : kMoreFormats.size();
        for (size_t i = 0; i < count; ++i)
            if (table[i].format == format)
                return &table[i];
    }
    return nullptr;
}

} // namespace

QString extensionOf(ExportFormat format)
{
    const FormatSpec *row = rowOf(format);
    // Section -1 is the text after the last dot: "Image01.webp" gives "webp". A format without a
    // row gives an empty string.
    return row ? QString::fromLatin1(row->fileName).section(u'.', -1) : QString();
}

bool keepsTransparency(ExportFormat format)
{
    const FormatSpec *row = rowOf(format);
    return row && row->keepsTransparency;
}

bool isLossy(ExportFormat format)
{
    return format == ExportFormat::Jpg || format == ExportFormat::Webp ||
           format == ExportFormat::Avif;
}

QByteArray encodeImage(const QImage &image, ExportFormat format, std::optional<int> quality)
{
    switch (format) {
    case ExportFormat::Gif:
        return encodeGif(image);
    case ExportFormat::Png:
        return encodePng(image);
    case ExportFormat::Jpg:
        return encodeJpeg(image, quality.value_or(kDefaultQuality));
    case ExportFormat::Bmp:
        return encodeBmp(image);
    case ExportFormat::Webp:
        // Passed on still optional: filling in 90 here would turn a lossless request into a lossy
        // one.
        return encodeWebp(image, quality);
    case ExportFormat::Avif:
        return encodeAvif(image, quality.value_or(kDefaultQuality));
    case ExportFormat::Svg:
        throw QuiroError(
            QStringLiteral("Une image SVG se dessine d'après l'avatar, pas d'après ses pixels."));
    }
    // Reached only by a value that matches no case, such as an integer cast to ExportFormat.
    throw QuiroError(QStringLiteral("Format d'image inconnu (%1).").arg(int(format)));
}

} // namespace quiro
