// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/AvatarRecipe.h"

#include "catalogue/CatalogueTable.h"
#include "stage/Palettes.h"
#include "stage/PartFolder.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <functional>

namespace quiro {

namespace {

// Value i of the derivation: bytes 2i and 2i+1, big-endian.
int valueAt(const QByteArray &bytes, int i)
{
    return (int(uchar(bytes[2 * i])) << 8) | int(uchar(bytes[2 * i + 1]));
}

// How a family's part is chosen from value v: the word avatars' way (over
// the family's first `wordCount` parts) or the random avatars' (over every
// part of the family there is).
using PartChoice = std::function<PartName(const char *prefix, int wordCount, int v)>;

PartName wordChoice(const char *prefix, int wordCount, int v)
{
    return PartName::numbered(prefix, 1 + v % wordCount);
}

// Every part of the family in the part folders, the user's own too; the
// word's parts when none is found (no folder to list).
PartName randomChoice(const char *prefix, int wordCount, int v)
{
    const QList<int> numbers = familyPartNumbers(QString::fromLatin1(prefix), wordCount);
    return PartName::numbered(prefix, numbers[v % numbers.size()]);
}

// A colour from the palette one time in three, else the part's own colours.
template <size_t N>
std::optional<QRgb> maybeColour(const std::array<PaletteColour, N> &palette, int v)
{
    if (v % 3 != 0)
        return std::nullopt;
    return palette[size_t((v / 3) % int(N))].rgb;
}

// The word avatars' derivation is documented over the parts the program
// first had (the 152 of the catalogue strip): Face 1 to 9, Oe 1 to 20 and
// so on below. It keeps them, so a word gives the same avatar whatever parts
// were added since; the random avatars choose among all.
AvatarRecipe recipeFrom(const QByteArray &bytes, const PartChoice &partOf)
{
    Q_ASSERT(bytes.size() >= 64);
    auto v = [&bytes](int i) { return valueAt(bytes, i); };
    AvatarRecipe recipe;
    auto part = [&recipe](AvatarElement e) -> PartName & { return recipe.parts[size_t(e)]; };
    auto colour = [&recipe](AvatarElement e) -> std::optional<QRgb> & {
        return recipe.colours[size_t(e)];
    };
    // A part worn one time in `oneIn`, else none.
    auto maybePartOf = [&partOf](const char *prefix, int count, int presence, int oneIn, int v) {
        return presence % oneIn == 0 ? partOf(prefix, count, v) : PartName(kBlankPart);
    };
    part(AvatarElement::Head) = partOf("Face", 9, v(0));
    part(AvatarElement::Eyes) = partOf("Oe", 20, v(1));
    part(AvatarElement::Eyebrows) = partOf("So", 20, v(2));
    part(AvatarElement::Mouth) = partOf("Bo", 20, v(3));
    part(AvatarElement::Hair) = partOf("Ch", 27, v(4));
    part(AvatarElement::Feet) = PartName(v(5) % 2 == 0 ? kShoesLeft : kShoesRight);
    part(AvatarElement::Beard) = maybePartOf("Ba", 9, v(6), 4, v(7));
    part(AvatarElement::Hat) = maybePartOf("Ca", 19, v(8), 2, v(9));
    part(AvatarElement::Item) = maybePartOf("Di", 17, v(10), 4, v(11));
    part(AvatarElement::Glasses) = maybePartOf("Lu", 8, v(12), 4, v(13));
    colour(AvatarElement::Hair) = maybeColour(kHairPalette, v(14));
    colour(AvatarElement::Head) = maybeColour(kSkinPalette, v(15));
    colour(AvatarElement::Hat) = maybeColour(kHatPalette, v(16));
    return recipe;
}

} // namespace

AvatarRecipe avatarFromBytes(const QByteArray &bytes)
{
    return recipeFrom(bytes, wordChoice);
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
    return recipeFrom(bytes, randomChoice);
}

} // namespace quiro
