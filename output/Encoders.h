// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PngText.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>

namespace quiro {

// Index of the format in the "Choix pour sauvegardes" radio group.
enum class ExportFormat
{
    Gif = 0,
    Png = 1,
    Jpg = 2,
    Bmp = 3
};

struct FormatSpec
{
    ExportFormat format;
    const char *item;     // radio group item text
    const char *fileName; // written to the working directory
};

// One row per radio group item, in the group's order.
extern const std::array<FormatSpec, 4> kFormats;

// The format's file name extension, lower case and without the dot: "gif".
QString extensionOf(ExportFormat format);

// Each encoder takes any picture and returns the whole file. A failure throws
// QuiroError with a French message. GIF and PNG keep transparency: a picture
// with an alpha channel and at least one pixel that is not fully opaque is
// written with it; any other picture is written as opaque RGB. JPEG and BMP
// always write opaque RGB, a transparent pixel's colour as it is.

// Exact colours when at most 256 (255 and a transparent entry when there is
// transparency), else reduced to 256 (255 and the transparent one). Only fully
// transparent pixels (alpha 0) are transparent; the others are written opaque.
QByteArray encodeGif(const QImage &image);
// Lossless. A palette of 1 to 8 bits when the picture holds at most 256
// colours (fully transparent pixels count as one), else 8-bit RGB, or RGBA
// when some pixel is partly transparent. The texts go into iTXt chunks ahead
// of the pixels; a bad keyword or a text too long throws QuiroError.
QByteArray encodePng(const QImage &image, const QList<PngText> &texts = {});
// Quality 90 is the export's; the strip built into the window uses its own.
QByteArray encodeJpeg(const QImage &image, int quality = 90);
// A 24-bit uncompressed bottom-up bitmap.
QByteArray encodeBmp(const QImage &image);
// An 8-bit palette bitmap of a Format_Indexed8 picture, with its colour table.
QByteArray encodeIndexedBmp(const QImage &indexed);
QByteArray encodeImage(const QImage &image, ExportFormat format);

// Stretches src to w x h without smoothing, each axis on its own, so the
// proportions are not kept. See the definition for the exact pixel mapping.
// The result is ARGB32 when src has an alpha channel, else RGB32.
QImage stretchNearest(const QImage &src, int w, int h);

} // namespace quiro
