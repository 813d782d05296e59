// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Animations.h"

#include <algorithm>
#include <cmath>

namespace quiro {

namespace {

// The hand's angle at each tick of its wave, in degrees.
constexpr double kWaveAngles[10] = {0, 10, 17, 18, 12, 0, -10, -17, -18, -12};
// The board's greatest swing, in degrees; it follows a sine over its period.
constexpr double kSwingDegrees = 4;

// The hop: twelve ticks standing, a crouch, five in the air, two landing.
struct HopStep
{
    // How far the figure is lifted at this tick; poseAt copies it into pose.hop.
    double height; // stage pixels
    // Scale factors across and down, 1 leaving the axis alone. The crouch and landing rows pair a
    // factor above 1 here with one below 1 in squashY.
    double squashX;
    double squashY;
};
// The 12 standing ticks and the 8 rows of kHopSteps add up to Hop's period of 20 in kAnimations.
// Changing one of the three means changing another, or poseAt would index past the end of the
// table.
constexpr int kHopStandingTicks = 12;
constexpr HopStep kHopSteps[8] = {
    {0, 1.04, 0.95},                                                      // crouch
    {10, 1, 1},      {17, 1, 1},      {20, 1, 1}, {17, 1, 1}, {10, 1, 1}, // in the air
    {0, 1.07, 0.92}, {0, 1.03, 0.96},                                     // landing
};

bool chosen(const AnimationChoice &choice, AnimationKind kind)
{
    return std::find(choice.kinds.begin(), choice.kinds.end(), kind) != choice.kinds.end();
}

int periodOf(AnimationKind kind)
{
    for (const AnimationTiming &row : kAnimations)
        if (row.kind == kind)
            return row.periodTicks;
    // A period of 1 for a kind without a row keeps the remainders in poseAt from dividing by zero.
    return 1;
}

} // namespace

// The match is exact, case included; an unknown name gives nothing rather than an error.
std::optional<AnimationKind> animationOfName(const QString &name)
{
    for (const AnimationTiming &row : kAnimations)
        if (name == QLatin1String(row.name))
            return row.kind;
    return std::nullopt;
}

AnimationChoice animationOfDesign(const Design &design)
{
    AnimationChoice choice;
    // A name that no row of kAnimations has is dropped silently; the others keep the design's
    // order.
    for (const QString &name : design.animations)
        if (const std::optional<AnimationKind> kind = animationOfName(name))
            choice.kinds.push_back(*kind);
    choice.moreLines = design.moreLines;
    return choice;
}

std::vector<QString> animationNames(const AnimationChoice &choice)
{
    std::vector<QString> names;
    for (const AnimationKind kind : choice.kinds)
        for (const AnimationTiming &row : kAnimations)
            if (row.kind == kind)
                names.push_back(QString::fromLatin1(row.name));
    return names;
}

int loopTicks(const AnimationChoice &choice)
{
    // Starting from 1 gives a choice without animations a single tick, hence one still frame. Wave
    // (10) with Hop (20) gives 20, in which the hand waves twice.
    int ticks = 1;
    for (const AnimationKind kind : choice.kinds)
        ticks = std::max(ticks, periodOf(kind));
    return ticks;
}

// Each chosen animation sets only its own fields of the pose, so several combine in one call, and
// the rest keep their defaults. Each reduces the tick by its own period; the tick must not be
// negative, since its remainder would then index before a table.
Pose poseAt(const AnimationChoice &choice, int tick, const std::array<QString, 2> &boardLines)
{
    Pose pose;
    if (chosen(choice, AnimationKind::Blink)) {
        const int period = periodOf(AnimationKind::Blink);
        // With a period of 40 the eyes are closed at ticks 38 and 39, so the loop starts with them
        // open.
        pose.eyesClosed = tick % period >= period - 2;
    }
    if (chosen(choice, AnimationKind::Wave))
        pose.handAngle = kWaveAngles[tick % periodOf(AnimationKind::Wave)];
    if (chosen(choice, AnimationKind::SwingSign)) {
        // Of 20 ticks, tick 1 gives 4 × sin 18° = 1.236, rounded to 1.2, and tick 5 the full 4
        // degrees.
        const int period = periodOf(AnimationKind::SwingSign);
        // A tenth of a degree is finer than any pixel the board moves.
        pose.signAngle =
            std::round(kSwingDegrees * std::sin(2 * M_PI * (tick % period) / period) * 10) / 10;
    }
    if (chosen(choice, AnimationKind::Hop)) {
        // Ticks 0 to 11 give a negative step and leave the standing pose; tick 12 gives step 0,
        // the crouch, and tick 19 step 7, the last of the landing.
        const int step = tick % periodOf(AnimationKind::Hop) - kHopStandingTicks;
        if (step >= 0) {
            pose.hop = kHopSteps[step].height;
            pose.squashX = kHopSteps[step].squashX;
            pose.squashY = kHopSteps[step].squashY;
        }
    }
    if (chosen(choice, AnimationKind::AlternateLines)) {
        const int period = periodOf(AnimationKind::AlternateLines);
        // Ticks 0 to 19 show the board's own lines, 20 to 39 the other two.
        pose.lines = tick % period < period / 2 ? boardLines : choice.moreLines;
    }
    return pose;
}

Animation renderAnimation(const Stage &stage, const ScalableOptions &options,
                          const AnimationChoice &choice)
{
    const std::array<QString, 2> boardLines{stage.signBoard().line(0), stage.signBoard().line(1)};
    std::vector<std::pair<Pose, int>> runs; // a pose and its ticks
    for (int tick = 0; tick < loopTicks(choice); ++tick) {
        const Pose pose = poseAt(choice, tick, boardLines);
        // Only the previous run is compared, so a pose that comes back later gets a frame of its
        // own: Wave has angle 0 at ticks 0 and 5, in two frames.
        if (!runs.empty() && runs.back().first == pose)
            ++runs.back().second;
        else
            runs.emplace_back(pose, 1);
    }
    Animation frames;
    // Drawing waits until the runs are known, so a long still stretch is rendered once. Blink
    // alone makes two frames, of 38 × 80 = 3040 ms and 2 × 80 = 160 ms.
    for (const auto &[pose, ticks] : runs)
        frames.push_back({renderScalable(stage, options, pose), ticks * kAnimationTickMs});
    return frames;
}

} // namespace quiro
