// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

namespace quiro {

// The colour a picture leaves out when drawn: the colour of its bottom-left
// pixel, or white for a monochrome (1-bit) picture. Part files, built-in
// pictures and button glyphs all follow this rule.
QRgb keyColourOf(const QImage &picture, bool monochrome = false);

// The picture as premultiplied ARGB with every pixel of the key colour fully
// transparent and every other pixel fully opaque. A null picture stays null,
// and the result is null when there is no memory for it.
QImage clearKeyColour(const QImage &picture, QRgb key);

// The smallest rectangle holding every pixel that is not the key colour;
// empty when there is none.
QRect drawnBounds(const QImage &keyed, QRgb key);

// Both in one: the picture with its own key colour left out.
QImage withoutKeyColour(const QImage &picture, bool monochrome = false);

} // namespace quiro
