#include "catalogue/HitTest.h"

#include "catalogue/CatalogueTable.h"
#include "stage/PartFile.h"

namespace quiro {

namespace {

const CatalogueBand &band(const char *name)
{
    for (const CatalogueBand &b : kCatalogueBands)
        if (qstrcmp(b.name, name) == 0)
            return b;
    Q_UNREACHABLE();
}

// The band a position falls in, in the order of the rules; nullptr for none.
const CatalogueBand *findBand(int x, int y)
{
    if (y <= kCatalogueBands[0].yLast)
        return &kCatalogueBands[0]; // hair, across the whole width
    if (y >= kCatalogueBands[1].yFirst && x <= kCatalogueBands[1].xLast)
        return &kCatalogueBands[1]; // head colour
    if (x <= kCaptionColumnLast)
        return nullptr; // caption column and the top of the head-colour column
    if (y >= band("glasses").yFirst) {
        if (x <= band("glasses").xLast)
            return &band("glasses");
        if (x >= band("beards").xFirst)
            return &band("beards");
        return nullptr; // the beards caption
    }
    for (size_t i = 2; i < kCatalogueBands.size(); ++i) {
        const CatalogueBand &b = kCatalogueBands[i];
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
    result.elementCode = b->elementCode;
    result.label = QString::fromUtf8(b->label);
    const int along = b->axis == BandAxis::Rows ? y : x;
    for (size_t n = 0; n < b->bounds.size(); ++n) {
        if (b->bounds[n] >= along) {
            result.layer = b->layer;
            result.partFile = partPath(b->prefix, b->firstNumber + int(n));
            break;
        }
    }
    return result;
}

QString shoeHitTest(int x, int y)
{
    if (y <= 0)
        return {};
    if (x <= kShoeLeftLastX)
        return QString::fromLatin1(kShoesLeft);
    if (x >= kShoeRightFirstX)
        return QString::fromLatin1(kShoesRight);
    return {};
}

} // namespace quiro
