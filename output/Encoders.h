// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture formats the editor saves: the format table, and one encoder per
// format, each in its own file (output/GifEncoder.h, PngEncoder.h,
// JpegEncoder.h, BmpEncoder.h), with the code they share in
// output/EncoderSupport.h. A new format takes its own XxxEncoder.h and .cpp,
// a value of ExportFormat, a row of kFormats and a case of encodeImage.

#include "output/AvifEncoder.h"
#include "output/BmpEncoder.h"
#include "output/GifEncoder.h"
#include "output/JpegEncoder.h"
#include "output/PngEncoder.h"
#include "output/Stretch.h"
#include "output/WebpEncoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace quiro {

// Index of the format in the "Choix pour sauvegardes" radio group.
enum class ExportFormat
{
    Gif = 0,
    Png = 1,
    Jpg = 2,
    Bmp = 3,
    // Pictures at any size only: not in the radio group.
    Webp = 4,
    Avif = 5,
    Svg = 6, // drawn from the avatar, never from pixels: encodeImage refuses it
};

struct FormatSpec
{
    ExportFormat format;
    const char *item;       // radio group item text
    const char *fileName;   // written to the working directory
    bool keepsTransparency; // writes transparent pixels as such; else all opaque
};

// One row per radio group item, in the group's order.
extern const std::array<FormatSpec, 4> kFormats;
// The formats of pictures at any size besides those (their items are not
// shown; their file names are the command line's defaults).
extern const std::array<FormatSpec, 3> kMoreFormats;
// Whether the format loses detail, and so takes a quality.
bool isLossy(ExportFormat format);

// The format's file name extension, lower case and without the dot: "gif".
QString extensionOf(ExportFormat format);

// Whether the format's file can show the transparent background: the
// format's row of kFormats.
bool keepsTransparency(ExportFormat format);

// The whole file of any picture in the given format, by that format's
// encoder with its defaults. A failure throws QuiroError with a French
// message. A format that keeps transparency writes a picture with an alpha
// channel and at least one pixel that is not fully opaque with it, and any
// other picture as opaque RGB; the others always write opaque RGB, a
// transparent pixel's colour as it is.
// `quality` (1 to 100) is for the lossy formats: JPEG and AVIF take
// kDefaultQuality without one; WebP is lossless without one, lossy with one.
inline constexpr int kDefaultQuality = 90;
QByteArray encodeImage(const QImage &image, ExportFormat format,
                       std::optional<int> quality = std::nullopt);

} // namespace quiro
