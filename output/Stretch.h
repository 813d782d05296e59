// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace quiro {

// Stretches src to w x h without smoothing, each axis on its own, so the
// proportions are not kept. See the definition for the exact pixel mapping.
// The result is ARGB32 when src has an alpha channel, else RGB32. A null src
// or a size out of range throws QuiroError.
QImage stretchNearest(const QImage &src, int w, int h);

} // namespace quiro
