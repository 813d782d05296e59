// SPDX-License-Identifier: GPL-3.0-or-later
#include "adjust/LimitTable.h"

namespace quiro {

namespace {

// Looks up an element's row of limits and uses it to tell which layer the element adjusts and what
// its box becomes after one step. adjustedLayer and adjustStep share this linear search, so an
// element with no row gets nothing from either. No state is kept: the caller hands in a box and
// gets back a changed copy or nothing.
const ElementLimits *limitsOf(Element element)
{
    for (const ElementLimits &row : kLimitTable)
        if (row.element == element)
            return &row;
    return nullptr;
}

} // namespace

std::optional<LayerId> adjustedLayer(Element element)
{
    if (!limitsOf(element))
        return std::nullopt;
    return layerOf(element);
}

std::optional<Box> adjustStep(Element element, HoldAction action, const Box &box)
{
    const ElementLimits *limits = limitsOf(element);
    if (!limits)
        return std::nullopt;
    const ElementLimits &row = *limits;
    Box b = box;
    switch (action) {
    case HoldAction::Grow:
        // The width is tested before it changes: with the eyes' limit of 226, a width of 225
        // passes and becomes 227, while 226 is refused.
        if (!(b.width < row.grow.limit))
            return std::nullopt;
        b.width += 2;
        b.height += 2;
        b.left -= 1;
        b.top -= 1;
        return b;
    case HoldAction::Shrink:
        if (!(b.width > row.shrink.limit))
            return std::nullopt;
        b.width -= 2;
        b.height -= 2;
        b.left += 1;
        b.top += 1;
        return b;
    case HoldAction::Up:
        if (!(b.top > row.up.limit))
            return std::nullopt;
        b.top += row.up.step;
        return b;
    case HoldAction::Down:
        if (!(b.top < row.down.limit))
            return std::nullopt;
        b.top += row.down.step;
        return b;
    case HoldAction::Left:
        if (!(b.left > row.left.limit))
            return std::nullopt;
        b.left += row.left.step;
        return b;
    case HoldAction::Right:
        if (!(b.left < row.right.limit))
            return std::nullopt;
        b.left += row.right.step;
        return b;
    }
    return std::nullopt;
}

} // namespace quiro
