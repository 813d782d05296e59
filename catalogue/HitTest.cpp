// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/HitTest.h"

#include "catalogue/CatalogueTable.h"

namespace quiro {

namespace {

// The band a position falls in, in the order of the rules; nullptr for none.
const CatalogueBand *findBand(int x, int y)
{
    if (y <= band(Band::Hair).yLast)
        return &band(Band::Hair); // across the whole width
    if (y >= band(Band::Head).yFirst && x <= band(Band::Head).xLast)
        return &band(Band::Head);
    if (x <= kCaptionColumnLast)
        return nullptr; // caption column and the top of the head-colour column
    if (y >= band(Band::Glasses).yFirst) {
        if (x <= band(Band::Glasses).xLast)
            return &band(Band::Glasses);
        if (x >= band(Band::Beards).xFirst)
            return &band(Band::Beards);
        return nullptr; // the beards caption
    }
    for (Band rows : {Band::UpperEyebrows, Band::LowerEyebrows, Band::UpperEyes, Band::LowerEyes,
                      Band::Mouths, Band::Hats, Band::Miscellaneous}) {
        const CatalogueBand &b = band(rows);
        if (y >= b.yFirst && y <= b.yLast)
            return &b;
    }
    return nullptr; // the rule under the miscellaneous items
}

} // namespace

CatalogueHit catalogueHitTest(int x, int y)
{
    const CatalogueBand *b = findBand(x, y);
    if (!b)
        return {};
    CatalogueHit result;
    result.hit = true;
    result.element = b->element;
    const int along = b->axis == BandAxis::Rows ? y : x;
    for (size_t n = 0; n < b->bounds.size(); ++n) {
        if (b->bounds[n] >= along) {
            result.part = PartName::numbered(b->prefix, b->firstNumber + int(n));
            break;
        }
    }
    return result;
}

std::optional<PartName> shoeHitTest(int x, int y)
{
    if (y <= 0)
        return std::nullopt;
    if (x <= kShoeLeftLastX)
        return PartName(kShoesLeft);
    if (x >= kShoeRightFirstX)
        return PartName(kShoesRight);
    return std::nullopt;
}

} // namespace quiro
