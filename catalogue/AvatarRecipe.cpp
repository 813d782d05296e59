// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/AvatarRecipe.h"

#include "catalogue/CatalogueTable.h"
#include "stage/Palettes.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace quiro {

namespace {

// Value i of the derivation: bytes 2i and 2i+1, big-endian.
int valueAt(const QByteArray &bytes, int i)
{
    return (int(uchar(bytes[2 * i])) << 8) | int(uchar(bytes[2 * i + 1]));
}

// A part of the family, chosen by value v (1 to count).
PartName partOf(const char *prefix, int count, int v)
{
    return PartName::numbered(prefix, 1 + v % count);
}

// A part worn one time in `oneIn`, else none.
PartName maybePartOf(const char *prefix, int count, int presence, int oneIn, int v)
{
    return presence % oneIn == 0 ? partOf(prefix, count, v) : PartName(kBlankPart);
}

// How many numbered parts each family offers the derivation.
struct FamilySizes
{
    int heads, eyes, eyebrows, mouths, hair, beards, hats, items, glasses;
};

// The avatar from a word is documented over the parts the program first had
// (the 152 of the catalogue strip) and keeps them, so that a word gives the
// same avatar whatever parts were added since.
constexpr FamilySizes kWordFamilies{9, 20, 20, 20, 27, 9, 19, 17, 8};

// Every stock part of each family, for the random avatars.
FamilySizes stockFamilies()
{
    auto count = [](LayerId layer) {
        for (const PartFamily &family : kNumberedFamilies)
            if (family.layer == layer)
                return family.count;
        return 1;
    };
    return {count(LayerId::Tete), count(LayerId::Oe), count(LayerId::So),
            count(LayerId::Bo),   count(LayerId::Ch), count(LayerId::Ba),
            count(LayerId::Ca),   count(LayerId::Di), count(LayerId::Lu)};
}

// A colour from the palette one time in three, else the part's own colours.
template <size_t N>
std::optional<QRgb> maybeColour(const std::array<PaletteColour, N> &palette, int v)
{
    if (v % 3 != 0)
        return std::nullopt;
    return palette[size_t((v / 3) % int(N))].rgb;
}

AvatarRecipe recipeFrom(const QByteArray &bytes, const FamilySizes &sizes)
{
    Q_ASSERT(bytes.size() >= 64);
    auto v = [&bytes](int i) { return valueAt(bytes, i); };
    AvatarRecipe recipe;
    auto part = [&recipe](AvatarElement e) -> PartName & { return recipe.parts[size_t(e)]; };
    auto colour = [&recipe](AvatarElement e) -> std::optional<QRgb> & {
        return recipe.colours[size_t(e)];
    };
    part(AvatarElement::Head) = partOf("Face", sizes.heads, v(0));
    part(AvatarElement::Eyes) = partOf("Oe", sizes.eyes, v(1));
    part(AvatarElement::Eyebrows) = partOf("So", sizes.eyebrows, v(2));
    part(AvatarElement::Mouth) = partOf("Bo", sizes.mouths, v(3));
    part(AvatarElement::Hair) = partOf("Ch", sizes.hair, v(4));
    part(AvatarElement::Feet) = PartName(v(5) % 2 == 0 ? kShoesLeft : kShoesRight);
    part(AvatarElement::Beard) = maybePartOf("Ba", sizes.beards, v(6), 4, v(7));
    part(AvatarElement::Hat) = maybePartOf("Ca", sizes.hats, v(8), 2, v(9));
    part(AvatarElement::Item) = maybePartOf("Di", sizes.items, v(10), 4, v(11));
    part(AvatarElement::Glasses) = maybePartOf("Lu", sizes.glasses, v(12), 4, v(13));
    colour(AvatarElement::Hair) = maybeColour(kHairPalette, v(14));
    colour(AvatarElement::Head) = maybeColour(kSkinPalette, v(15));
    colour(AvatarElement::Hat) = maybeColour(kHatPalette, v(16));
    return recipe;
}

} // namespace

AvatarRecipe avatarFromBytes(const QByteArray &bytes)
{
    return recipeFrom(bytes, kWordFamilies);
}

AvatarRecipe avatarFromWord(const QString &word)
{
    return avatarFromBytes(QCryptographicHash::hash(word.toUtf8(), QCryptographicHash::Sha512));
}

AvatarRecipe randomAvatar()
{
    QByteArray bytes(64, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
    return recipeFrom(bytes, stockFamilies());
}

} // namespace quiro
