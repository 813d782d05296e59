// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/StageTables.h"

#include <QString>

#include <optional>

namespace quiro {

// What a press on the catalogue strip chooses: nothing, or an element code
// with its label text, plus a layer and a part file when a column (in the
// head-colour band, a row) was hit. Without a part file it is a select-only
// press.
struct CatalogueHit
{
    bool hit = false;
    int elementCode = 0;
    QString label;
    std::optional<LayerId> layer;
    QString partFile;
    friend bool operator==(const CatalogueHit &, const CatalogueHit &) = default;
};

// Strip position (X, Y) in strip pixels to what it chooses; reads no state.
CatalogueHit catalogueHitTest(int x, int y);

// Shoe-picker position to the part file it loads, or an empty string.
QString shoeHitTest(int x, int y);

} // namespace quiro
