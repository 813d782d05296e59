// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/Stage.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

namespace quiro {

// Pictures of the avatar at any size, drawn again from the parts' drawings
// rather than scaled from the stage's pixels.

// What the picture shows of the stage.
enum class Framing
{
    Portrait, // the whole stage, 345:385
    Square,   // a square around the head with its hair, hat, beard and glasses
    Round,    // that square, with everything outside its inscribed circle left out
};

// What lies behind the avatar.
struct PictureBackground
{
    enum class Kind
    {
        WindowColour, // the editor window's colour, as the stage's pictures have
        Transparent,
        Colour,   // `top`
        Gradient, // `top` to `bottom`, vertical
    };
    Kind kind = Kind::WindowColour;
    QColor top;
    QColor bottom;
};

struct ScalableOptions
{
    int width = kStageWidth; // 16 to 4096
    Framing framing = Framing::Portrait;
    PictureBackground background;
};

inline constexpr int kMinScalableWidth = 16;
inline constexpr int kMaxScalableWidth = 4096;

// How the figure stands in one frame of an animation; the default is the
// avatar as the stage shows it.
struct Pose
{
    double handAngle = 0; // degrees clockwise, the hand about its wrist
    double signAngle = 0; // degrees clockwise, the board and its pole about the fist
    double hop = 0;       // stage pixels, the whole figure up
    double squashX = 1;   // the whole figure scaled about its feet
    double squashY = 1;
    bool eyesClosed = false;                     // the eyes drawn closed, lids in the head's colour
    std::optional<std::array<QString, 2>> lines; // on the board instead of its own
    bool operator==(const Pose &) const = default;
};

// Fills a picture with a background.
void fillPictureBackground(QImage &image, const PictureBackground &background);

// The part of the stage a framing shows, in stage pixels. A square may reach
// beyond the stage, where only the background shows.
QRectF framedArea(const Stage &stage, Framing framing);

// The picture's size in pixels: the width, and the height the framing gives.
QSize scalableSize(const ScalableOptions &options);

// The avatar the stage shows, at the options' size: every layer and the board
// in their places, stock parts and the built-in pictures drawn from their
// drawings, the user's own pictures from their bitmaps (key colour left out
// first, then scaled smoothly), colours and the sign's text as on the stage.
// Premultiplied ARGB; transparent only where the background is (and, when
// round, outside the circle). Throws QuiroError when memory runs out.
// `pose` moves parts of the figure for an animation's frame.
QImage renderScalable(const Stage &stage, const ScalableOptions &options, const Pose &pose = {});

} // namespace quiro
