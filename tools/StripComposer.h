// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <functional>

// Draws the catalogue strip and the shoe picker from the catalogue table and
// the rendered part files, so every tile sits on the bounds the hit test uses
// and shows the very file a press on it loads.

namespace quiro::assets {

struct KeyedPicture
{
    QImage image; // Format_RGB32
    QRgb key = 0; // background colour, left out when the picture is shown
};

// The head-colour discs stand in a framed stack between these columns of the
// strip, with a frame line above the first row and on every row's bound.
inline constexpr int kDiscStackLeft = 13;
inline constexpr int kDiscStackRight = 36;
inline constexpr int kDiscStackTopLine = 50;

// Returns the part file of that name (without ".bmp"); throws if unknown.
using PartLookup = std::function<const KeyedPicture &(const QString &name)>;

// 986 x 263, opaque.
QImage composeStrip(const PartLookup &parts);

// 82 x 41, opaque, few colours.
QImage composeShoePicker(const PartLookup &parts);

} // namespace quiro::assets
