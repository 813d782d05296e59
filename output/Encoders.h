#pragma once

#include <QByteArray>
#include <QImage>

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

// Each encoder takes any picture, treats it as opaque RGB and returns the whole
// file. A failure throws QuiroError with a French message.
QByteArray encodeGif(const QImage &image);
QByteArray encodePng(const QImage &image);
QByteArray encodeJpeg(const QImage &image);
QByteArray encodeBmp(const QImage &image);
QByteArray encodeImage(const QImage &image, ExportFormat format);

// Stretches src to w x h without smoothing, each axis on its own, so the
// proportions are not kept. See the definition for the exact pixel mapping.
QImage stretchNearest(const QImage &src, int w, int h);

} // namespace quiro
