// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ScalableRender.h"

#include <QByteArray>

namespace quiro {

// The avatar as one self-contained SVG picture of the options' size, drawn as
// renderScalable draws it: the stock parts, the built-in pictures and the
// board inlined from their drawings (their ids given a prefix of their own,
// so every id in the file is unique), the user's own pictures embedded as
// PNG data with the key colour left out, and the sign's lines as outlines,
// so the picture needs none of our files or fonts. `designJson` goes into the
// file's <metadata>, where readDesignFile finds it.
QByteArray renderSvg(const Stage &stage, const ScalableOptions &options,
                     const QByteArray &designJson);

} // namespace quiro
