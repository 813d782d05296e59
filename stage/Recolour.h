// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

namespace quiro {

// Recolouring a part picture: its main colour family moves to a chosen colour,
// shades and shines kept, outlines, whites, other colours and the key colour
// left exactly as they are. The rule is written out in README.md, "Recolouring
// parts".

// What the rule makes of one colour of a part picture.
enum class ColourRole
{
    Key,      // the picture's key colour: left out when drawn, never changed
    Outline,  // near-black (every channel below 40): outlines, never changed
    Neutral,  // whites and greys (saturation below 0.10): a tinted one may join
              // the family of its hue, but none makes a family on its own
    Coloured, // has a hue: makes a family, with the colours near its hue
};

ColourRole colourRole(QRgb colour, QRgb key);

// The picture's main colour: the most frequent colour of the hue family that
// covers most of its pixels. Invalid when the picture has no coloured pixel
// (only key, outlines, whites and greys).
QColor mainColour(const QImage &picture, QRgb key);

// The picture (as RGB32) with every pixel of its main colour's family moved to
// the target: the main colour becomes the target exactly, its shades and
// shines stay darker and lighter by the same perceptual amount. Every other
// pixel is unchanged, and no recoloured pixel becomes the key colour. A
// picture without a main colour, or an invalid target, changes nothing. Null
// when there is no memory for the result.
QImage recolour(const QImage &picture, QRgb key, const QColor &target);

// The rule worked out for one picture and target, to apply to colours that
// are not pixels of it (the colours a drawing of the picture is painted
// with): apply() gives what recolour() makes of a pixel of that colour.
class ColourRule
{
public:
    ColourRule(const QImage &picture, QRgb key, const QColor &target);
    // The colour (its alpha ignored) moved by the rule, opaque.
    QRgb apply(QRgb colour) const;
    // False when the rule changes no colour: no main colour, or no target.
    bool changesColours() const { return m_changes; }

private:
    ColourRule(QRgb main, QRgb key, QRgb target);
    friend QImage recolour(const QImage &picture, QRgb key, const QColor &target);

    bool m_changes = false;
    QRgb m_main = 0;
    QRgb m_key = 0;
    QRgb m_target = 0;
    double m_mainHue = 0;
};

} // namespace quiro
