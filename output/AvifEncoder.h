// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace quiro {

// The whole AVIF file of any picture (libavif with its AV1 encoder), at a
// quality from 1 to 100, with its alpha when the picture has some pixel that
// is not opaque. A failure throws QuiroError with a French message.
QByteArray encodeAvif(const QImage &image, int quality);

} // namespace quiro
