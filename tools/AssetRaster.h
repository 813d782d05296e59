#pragma once

#include <QImage>
#include <QString>

// Raster helpers of the asset renderer: turning an antialiased drawing into a
// picture with a colour key, and writing BMP and JPEG files byte by byte so the
// output does not depend on the image plugins installed on the build machine.

namespace quiro::assets {

// Every pixel with alpha >= 128 becomes fully opaque in its un-premultiplied
// colour, every other pixel fully transparent. Returns Format_ARGB32.
QImage thresholdAlpha(const QImage &drawing);

// True when some opaque pixel of the thresholded drawing has exactly this colour.
bool drawingUses(const QImage &thresholded, QRgb rgb);

// The first colour, starting from `preferred` and stepping its blue channel
// down, that no opaque pixel of the thresholded drawing uses.
QRgb chooseFreeKey(const QImage &thresholded, QRgb preferred);

// The thresholded drawing on a background of `key` (Format_RGB32). Opaque
// pixels that happen to equal the key are moved by one step of blue, so the
// key marks the background only. Used for pictures whose key is imposed.
QImage flattenOnKey(const QImage &thresholded, QRgb key);

// The key-coloured pixels made transparent again (Format_ARGB32).
QImage keyToAlpha(const QImage &keyed, QRgb key);

// Smallest rectangle holding every pixel that is not the key; empty if none.
QRect drawnBounds(const QImage &keyed, QRgb key);

// The most frequent colour other than the key.
QRgb dominantColour(const QImage &keyed, QRgb key);

// Uncompressed bottom-up Windows bitmaps. The 24-bit writer takes any image
// (alpha is dropped); the 8-bit writer takes a Format_Indexed8 image.
// Both throw QuiroError when the file cannot be written.
void writeBmp24(const QString &path, const QImage &image);
void writeBmp8(const QString &path, const QImage &indexed);

// Baseline JPEG through libjpeg, without chroma subsampling so one-pixel
// lines keep their colour. Returns the number of bytes written.
qint64 writeJpeg(const QString &path, const QImage &image, int quality);

// Reduces to at most 256 colours: exact when the picture has that few,
// nearest colour of a palette built from the picture otherwise.
QImage toIndexed8(const QImage &image);

} // namespace quiro::assets
