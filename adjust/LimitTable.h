// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/StageTables.h"

#include <array>
#include <optional>

namespace quiro {

// The six hold actions, in the order a tick tries them.
enum class HoldAction
{
    Grow,
    Shrink,
    Up,
    Down,
    Left,
    Right
};

// One cell of the limit table: the step is made while the tested bound is
// strictly below (Grow, Down, Right) or above (Shrink, Up, Left) the limit.
struct LimitCell
{
    int limit;
    int step; // pixels a move step adds (negative for up and left)
};

struct ElementLimits
{
    Element element;
    LimitCell grow, shrink, up, down, left, right;
};

// Every element but the head (its colour is not adjusted), in element order.
// Grow and shrink test the width; up and down the top; left and right the left.
inline constexpr std::array<ElementLimits, 8> kLimitTable{{
    {Element::Eyes, {226, 0}, {106, 0}, {136, -2}, {256, +2}, {60, -2}, {160, +2}},
    {Element::Eyebrows, {226, 0}, {106, 0}, {116, -2}, {236, +2}, {62, -2}, {162, +2}},
    {Element::Mouth, {141, 0}, {21, 0}, {194, -2}, {316, +2}, {81, -2}, {201, +1}},
    {Element::Beard, {261, 0}, {141, 0}, {123, -1}, {243, +1}, {23, -1}, {143, +1}},
    {Element::Hair, {302, 0}, {264, 0}, {0, -1}, {116, +1}, {0, -1}, {110, +1}},
    {Element::Hat, {427, 0}, {267, 0}, {0, -2}, {120, +2}, {0, -2}, {80, +2}},
    {Element::Item, {327, 0}, {267, 0}, {180, -2}, {300, +2}, {0, -2}, {76, +2}},
    {Element::Glasses, {263, 0}, {143, 0}, {108, -2}, {228, +2}, {22, -2}, {142, +2}},
}};

// The box after one tick of the action on the element, or nothing when the
// element has no cells or its limit forbids the step. Grow and shrink change
// width and height by 2 and left and top by 1 the other way, so the centre
// stays; only the width is tested. The test comes before the step, so a step
// of 2 from an odd distance ends one pixel past the limit.
std::optional<Box> adjustStep(Element element, HoldAction action, const Box &box);

// The layer an element adjusts; nothing for the head.
std::optional<LayerId> adjustedLayer(Element element);

} // namespace quiro
