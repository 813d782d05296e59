// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/StageTables.h"

#include <QRect>

#include <array>

namespace quiro {

// The with-or-without buttons of the adjustment panel: their control names,
// captions and places on the panel, by ToggleSlot.
struct ToggleButton
{
    ToggleSlot slot;
    const char *objectName;
    const char *caption; // UTF-8
    QRect box;
};
inline constexpr std::array<ToggleButton, kToggleSlotCount> kToggleButtons{{
    {ToggleSlot::Hair, "SpeedButton2", "Cheveux", {8, 288, 73, 17}},
    {ToggleSlot::Eyebrows, "SpeedButton3", "Sourcils", {88, 320, 57, 17}},
    {ToggleSlot::Eyes, "SpeedButton4", "Yeux", {8, 320, 41, 17}},
    {ToggleSlot::Mouth, "SpeedButton5", "Bouches", {80, 304, 65, 17}},
    {ToggleSlot::Beard, "SpeedButton6", "Barbe", {48, 320, 41, 17}},
    {ToggleSlot::Hat, "SpeedButton7", "Chapeaux", {80, 288, 65, 17}},
    {ToggleSlot::Item, "SpeedButton8", "Accessoires", {64, 336, 81, 17}},
    {ToggleSlot::Glasses, "SpeedButton9", "Lunettes", {8, 304, 73, 17}},
    {ToggleSlot::Feet, "SpeedButton12", "Pieds", {8, 352, 57, 19}},
}};
constexpr const ToggleButton &toggleButton(ToggleSlot slot)
{
    return kToggleButtons[std::size_t(slot)];
}

} // namespace quiro
