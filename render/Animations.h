// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/AnimationFrame.h"
#include "render/ScalableRender.h"
#include "stage/Design.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quiro {

// Short loops that move the avatar, alone or together. Every animation runs
// on ticks of kAnimationTickMs (12.5 frames a second); its loop lasts
// `periodTicks`, and the loop of several together lasts the longest of
// theirs (each period divides the longest one). Ticks that show the same
// pose make one frame.
enum class AnimationKind
{
    Blink,          // the eyes close for two ticks at the end of 3.2 s
    Wave,           // the hand turns back and forth about its wrist, 0.8 s
    SwingSign,      // the board and its pole swing about the fist, 1.6 s
    Hop,            // the whole figure hops, with a squash on landing, 1.6 s
    AlternateLines, // the board shows lines 1 and 2, then 3 and 4, 1.6 s each
};

struct AnimationTiming
{
    AnimationKind kind;
    const char *name; // on the command line and in designs
    int periodTicks;
};

inline constexpr int kAnimationTickMs = 80;
// The widest animation: every frame of a loop is held at once, and forty
// frames 4096 pixels wide would take gigabytes.
inline constexpr int kMaxAnimationWidth = 1024;

// In the order of kAnimationNames, whose names they take.
inline constexpr std::array<AnimationTiming, 5> kAnimations{{
    {AnimationKind::Blink, kAnimationNames[0], 40},
    {AnimationKind::Wave, kAnimationNames[1], 10},
    {AnimationKind::SwingSign, kAnimationNames[2], 20},
    {AnimationKind::Hop, kAnimationNames[3], 20},
    {AnimationKind::AlternateLines, kAnimationNames[4], 40},
}};

std::optional<AnimationKind> animationOfName(const QString &name);

// What to animate: the animations (none: a still picture) and the board's
// lines 3 and 4, which the alternation shows after lines 1 and 2.
struct AnimationChoice
{
    std::vector<AnimationKind> kinds;
    std::array<QString, 2> moreLines;
    bool isEmpty() const { return kinds.empty(); }
};

// A design's animations, and the names a design keeps for a choice.
AnimationChoice animationOfDesign(const Design &design);
std::vector<QString> animationNames(const AnimationChoice &choice);

// The loop's length in ticks: the longest period of the chosen animations.
int loopTicks(const AnimationChoice &choice);

// The figure's pose at a tick of the loop; `boardLines` are the board's own
// lines 1 and 2.
Pose poseAt(const AnimationChoice &choice, int tick, const std::array<QString, 2> &boardLines);

// The frames of the loop, drawn at the options' size: one per run of ticks
// with the same pose, its delay the run's length. The first frame is the
// still picture.
Animation renderAnimation(const Stage &stage, const ScalableOptions &options,
                          const AnimationChoice &choice);

} // namespace quiro
