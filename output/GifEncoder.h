// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

} // namespace quiro
