// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/AnimationFrame.h"

#include <QByteArray>
#include <QImage>

namespace quiro {

// The whole GIF file of any picture; a failure throws QuiroError with a French
// message. Exact colours when at most 256 (255 and a transparent entry when
// there is transparency), else reduced to 256 (255 and the transparent one).
// A picture with an alpha channel and at least one pixel that is not fully
// opaque is written with transparency: only its fully transparent pixels
// (alpha 0) are transparent, the others are written opaque. Any other picture
// is written opaque.
QByteArray encodeGif(const QImage &image);

// An animated GIF that loops forever, written by our own GIF writer. One
// palette for every frame, made by libimagequant over all of them (so colours
// do not flicker from frame to frame); a pixel keeps its palette entry while
// its colour does not change. Each frame after the first stores only the
// rectangle that changed, with codes as narrow as its palette entries allow;
// a pixel it leaves as it was is its transparent entry or the colour already
// there, whichever codes shorter. A pixel less than half opaque is
// transparent. Delays are rounded to hundredths of a second. No frame, or
// frames of different sizes, throw QuiroError.
QByteArray encodeAnimatedGif(const Animation &frames);

} // namespace quiro
