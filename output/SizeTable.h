// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

#include <array>
#include <optional>

namespace quiro {

// Final picture sizes by slider position; position 0 (the top) keeps the
// current size, and the slider offers no position past the table.
inline constexpr int kSliderMaximum = 4;
inline constexpr std::array<QSize, 5> kFinalSizes{{
    {0, 0}, // unused: position 0 changes nothing
    {345, 385},
    {256, 300},
    {173, 193},
    {115, 128},
}};

inline std::optional<QSize> finalSizeForPosition(int position)
{
    if (position < 1 || position > kSliderMaximum)
        return std::nullopt;
    return kFinalSizes[size_t(position)];
}

inline constexpr const char *kChooseSizeFirst = "Choisissez d'abord la taille de l'image finale";
inline constexpr const char *kSavedMessage = " L'immage a été Enregistrée sous 'Image01'";

} // namespace quiro
