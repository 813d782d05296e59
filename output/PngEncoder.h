// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

} // namespace quiro
