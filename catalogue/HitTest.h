// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <optional>

namespace quiro {

// What a press on the catalogue strip chooses: nothing, or an element (made
// current, with its label), plus the part its layer loads when a column (in
// the head-colour band, a row) was hit: a family and a number. Without a part
// it is a select-only press.
struct CatalogueHit
{
    bool hit = false;
    Element element = Element::Head;
    std::optional<PartName> part;
    friend bool operator==(const CatalogueHit &, const CatalogueHit &) = default;
};

// Strip position (X, Y) in strip pixels to what it chooses; reads no state.
CatalogueHit catalogueHitTest(int x, int y);

// Shoe-picker position to the part it loads (into the shoes' layer), if any.
std::optional<PartName> shoeHitTest(int x, int y);

} // namespace quiro
