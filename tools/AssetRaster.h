// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Raster helpers of the asset renderer: turning an antialiased drawing into a
// picture with a colour key. The files are written with the program's own
// encoders, so they do not depend on the image plugins of the build machine.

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

// The most frequent colour other than the key.
QRgb dominantColour(const QImage &keyed, QRgb key);

// Reduces to at most 256 colours: exact when the picture has that few,
// nearest colour of a palette built from the picture otherwise.
QImage toIndexed8(const QImage &image);

} // namespace quiro::assets
