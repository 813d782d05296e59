// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/AnimationFrame.h"
#include "output/PngText.h"

#include <QByteArray>
#include <QImage>
#include <QList>

namespace quiro {

// The whole PNG file of any picture; a failure throws QuiroError with a French
// message. Lossless. A palette of 1 to 8 bits when the picture holds at most
// 256 colours (fully transparent pixels count as one), else 8-bit RGB, or RGBA
// when some pixel is partly transparent. A picture with an alpha channel and
// at least one pixel that is not fully opaque is written with its
// transparency; any other picture is written as opaque RGB. The texts go into
// iTXt chunks ahead of the pixels; a bad keyword or a text too long throws
// QuiroError.
QByteArray encodePng(const QImage &image, const QList<PngText> &texts = {});

// An animated PNG that loops forever: the first frame is the file's own
// picture (what a viewer without animation shows), each later one stores only
// the rectangle where it differs from the frame before. 8-bit RGB, or RGBA
// when some pixel of some frame is not opaque. The texts go ahead of the
// pixels, as in encodePng. No frame, or frames of different sizes, throw
// QuiroError.
QByteArray encodeAnimatedPng(const Animation &frames, const QList<PngText> &texts = {});

} // namespace quiro
