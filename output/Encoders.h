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
// Quality 90 is the export's; the strip built into the window uses its own.
QByteArray encodeJpeg(const QImage &image, int quality = 90);
// A 24-bit uncompressed bottom-up bitmap.
QByteArray encodeBmp(const QImage &image);
// An 8-bit palette bitmap of a Format_Indexed8 picture, with its colour table.
QByteArray encodeIndexedBmp(const QImage &indexed);
QByteArray encodeImage(const QImage &image, ExportFormat format);

// Stretches src to w x h without smoothing, each axis on its own, so the
// proportions are not kept. See the definition for the exact pixel mapping.
QImage stretchNearest(const QImage &src, int w, int h);

} // namespace quiro
