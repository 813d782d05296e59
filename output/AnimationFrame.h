// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <vector>

namespace quiro {

// One picture of an animation and how long it shows. Every frame of an
// animation has the same size; the animation loops forever.
struct AnimationFrame
{
    QImage image;
    int delayMs = 100;
};

using Animation = std::vector<AnimationFrame>;

} // namespace quiro
