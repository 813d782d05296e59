// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/AvatarRecipe.h"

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

QString numbered(const char *prefix, int number)
{
    return QString::fromLatin1(prefix) + QString::number(number);
}

// A part of the family, chosen by value v (1 to count).
QString partOf(const char *prefix, int count, int v)
{
    return numbered(prefix, 1 + v % count);
}

// A part worn one time in `oneIn`, else none.
QString maybePartOf(const char *prefix, int count, int presence, int oneIn, int v)
{
    return presence % oneIn == 0 ? partOf(prefix, count, v) : QStringLiteral("Rien");
}

// A colour from the palette one time in three, else the part's own colours.
template <size_t N>
std::optional<QRgb> maybeColour(const std::array<PaletteColour, N> &palette, int v)
{
    if (v % 3 != 0)
        return std::nullopt;
    return palette[size_t((v / 3) % int(N))].rgb;
}

} // namespace

AvatarRecipe avatarFromBytes(const QByteArray &bytes)
{
    Q_ASSERT(bytes.size() >= 64);
    auto v = [&bytes](int i) { return valueAt(bytes, i); };
    AvatarRecipe recipe;
    auto &parts = recipe.parts;
    parts[0] = partOf("Face", 9, v(0));
    parts[1] = partOf("Oe", 20, v(1));
    parts[2] = partOf("So", 20, v(2));
    parts[3] = partOf("Bo", 20, v(3));
    parts[5] = partOf("Ch", 27, v(4));
    parts[9] = v(5) % 2 == 0 ? QStringLiteral("Souliers") : QStringLiteral("Souliers2");
    parts[4] = maybePartOf("Ba", 9, v(6), 4, v(7));
    parts[6] = maybePartOf("Ca", 19, v(8), 2, v(9));
    parts[7] = maybePartOf("Di", 17, v(10), 4, v(11));
    parts[8] = maybePartOf("Lu", 8, v(12), 4, v(13));
    recipe.colours[5] = maybeColour(kHairPalette, v(14));
    recipe.colours[0] = maybeColour(kSkinPalette, v(15));
    recipe.colours[6] = maybeColour(kHatPalette, v(16));
    return recipe;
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
    return avatarFromBytes(bytes);
}

} // namespace quiro
