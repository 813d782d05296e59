// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <array>
#include <optional>

namespace quiro {

// A random avatar: for each of the ten avatar elements the part it wears
// ("Ch12", or the blank part "Rien" for none) and the colour it is shown in,
// when not its own; both by AvatarElement.
struct AvatarRecipe
{
    std::array<PartName, kAvatarElementCount> parts;
    std::array<std::optional<QRgb>, kAvatarElementCount> colours{};
    friend bool operator==(const AvatarRecipe &, const AvatarRecipe &) = default;
};

// The avatar that 64 bytes give. The derivation is fixed for good (README,
// "An avatar from a word"): every part and colour is read from its own pair of
// bytes, so other programs can make the same avatars. It chooses among the
// 152 parts of the catalogue strip only, whatever parts were added since.
AvatarRecipe avatarFromBytes(const QByteArray &bytes64);
// The avatar a word gives: the bytes are the SHA-512 digest of its UTF-8 text.
// The same word gives the same avatar on every machine.
AvatarRecipe avatarFromWord(const QString &word);
// A new random avatar, from the system's random source, the same way over
// every part of each family in the part folders, the user's own included.
AvatarRecipe randomAvatar();

} // namespace quiro
