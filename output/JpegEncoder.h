// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace quiro {

// The whole JPEG file of any picture, always opaque RGB (a transparent pixel's
// colour as it is), at full colour resolution (4:4:4); a failure throws
// QuiroError with a French message. Quality 90 is the export's; the strip
// built into the window uses its own.
QByteArray encodeJpeg(const QImage &image, int quality = 90);

} // namespace quiro
