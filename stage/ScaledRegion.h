// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace quiro {

// The pixels of picture.scaled(size, Qt::IgnoreAspectRatio,
// Qt::FastTransformation) inside `region`, exactly as
// picture.scaled(...).copy(region) gives them, made without the whole scaled
// picture: a layer blown up to 32767 x 32767 costs what the stage shows of it,
// not 4 GB. Pixels of `region` outside the scaled picture are 0, as copy()
// makes them. A null picture when the result cannot be allocated.
QImage scaledRegion(const QImage &picture, const QSize &size, const QRect &region);

} // namespace quiro
