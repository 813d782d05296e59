// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The fixed data of the avatar stage: layers, their geometry, element codes,
// the default avatar and the with-or-without toggles. Read by the editor, by
// the asset renderer and the part-drawing package assets/draw (parts are
// drawn at the size of their reset box) and by the tests. The package reads
// the kLayerSpecs and kResetGeometry rows as text: keep one {LayerId::...}
// row per entry, with plain numbers (or kKeep) for the bounds.

namespace quiro {

// Stage layers in stacking order, bottom first.
enum class LayerId : int
{
    P2,
    Sou,
    Tete,
    Oe,
    Bo,
    So,
    Ba,
    Ch,
    Lu,
    Ca,
    Main,
    Di
};
inline constexpr int kLayerCount = 12;

enum LayerSetting : unsigned
{
    FitProportional = 1u << 0, // Stretch + Proportional: fitted into the box, top-left anchored
    AutoSize = 1u << 1,        // the box takes the picture's size
    Transparent = 1u << 2,     // the bottom-left pixel's colour is left out
};

struct Box
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Box &, const Box &) = default;
};

struct LayerSpec
{
    LayerId id;
    const char *name;
    Box box; // bounds at creation
    unsigned settings;
    const char *builtin; // resource name of the built-in picture, or nullptr
    bool visible;        // visible at creation
};

inline constexpr std::array<LayerSpec, kLayerCount> kLayerSpecs{{
    {LayerId::P2, "P2", {16, 56, 86, 222}, AutoSize | Transparent, "p2.bmp", false},
    {LayerId::Sou, "Sou", {108, 306, 152, 77}, FitProportional | Transparent, nullptr, true},
    {LayerId::Tete, "Tete", {88, 122, 191, 191}, AutoSize | Transparent, "tete.bmp", true},
    {LayerId::Oe, "Oe", {100, 196, 166, 36}, FitProportional | Transparent, nullptr, true},
    {LayerId::Bo, "Bo", {141, 256, 81, 45}, FitProportional | Transparent, nullptr, true},
    {LayerId::So, "So", {102, 176, 166, 34}, FitProportional | Transparent, nullptr, true},
    {LayerId::Ba, "Ba", {83, 183, 201, 148}, FitProportional | Transparent, nullptr, true},
    {LayerId::Ch, "Ch", {50, 56, 273, 304}, FitProportional | Transparent, nullptr, true},
    {LayerId::Lu, "Lu", {82, 168, 203, 81}, FitProportional | Transparent, nullptr, true},
    {LayerId::Ca, "Ca", {20, 60, 327, 256}, FitProportional | Transparent, nullptr, true},
    {LayerId::Main, "Main", {244, 192, 86, 123}, AutoSize | Transparent, "main.bmp", false},
    {LayerId::Di, "Di", {16, 240, 320, 153}, FitProportional | Transparent, nullptr, true},
}};

constexpr const LayerSpec &layerSpec(LayerId id)
{
    return kLayerSpecs[static_cast<int>(id)];
}

// The stage: the window's top-left 345 x 385 pixels, which is the final picture.
inline constexpr int kStageWidth = 345;
inline constexpr int kStageHeight = 385;

// The sign-board panel PP1 on the stage, drawn above every layer.
inline constexpr Box kSignBoardBox{16, 0, 329, 58};
// The longest line the user can type, paste or give on the command line, in
// characters as read (stage/CharacterCount.h).
inline constexpr int kMaxSignLineLength = 25;
// Its two lines as the window opens (UTF-8).
inline constexpr const char *kDefaultSignLines[2] = {"Bienvenue ! sur le forum !!!!",
                                                     "Présentez-vous, Participez."};

// The window's background colour, which shows wherever no layer draws.
inline constexpr std::uint32_t kWindowRgb = 0xff526876; // RGB (82, 104, 118)

// Background colour of every built-in layer picture (left out by transparency).
inline constexpr std::uint32_t kBuiltinKeyRgb = 0x546D8E; // RGB (84, 109, 142)

// Bounds written by the reset. A negative value marks a bound left unchanged.
struct ResetBox
{
    LayerId id;
    int left, top, width, height;
};
inline constexpr int kKeep = -1;
// In the order the reset writes them.
inline constexpr std::array<ResetBox, 10> kResetGeometry{{
    {LayerId::Tete, 88, 122, kKeep, kKeep},
    {LayerId::Ba, 83, 183, 201, 148},
    {LayerId::Bo, 141, 256, 81, 45},
    {LayerId::Ca, 20, 60, 327, 256},
    {LayerId::Ch, 50, 56, 273, 304},
    {LayerId::Di, 16, 240, 320, 145},
    {LayerId::Lu, 82, 168, 203, 81},
    {LayerId::Oe, 100, 196, 166, 36},
    {LayerId::So, 102, 176, 166, 34},
    {LayerId::Sou, 108, 306, kKeep, kKeep},
}};

// A box after the reset writes its row's bounds; the others stay as they were.
constexpr Box afterReset(const ResetBox &r, Box box)
{
    box.left = r.left;
    box.top = r.top;
    if (r.width != kKeep)
        box.width = r.width;
    if (r.height != kKeep)
        box.height = r.height;
    return box;
}

// The box a part of this layer is drawn for: its reset box, completed from the
// creation bounds where the reset keeps a bound.
constexpr Box resetBox(LayerId id)
{
    Box b = layerSpec(id).box;
    for (const ResetBox &r : kResetGeometry)
        if (r.id == id)
            b = afterReset(r, b);
    return b;
}

inline constexpr const char *kBlankPart = "Faces//Rien.bmp";

// Layers that the reset blanks, in order.
inline constexpr std::array<LayerId, 9> kBlankedByReset{LayerId::Oe, LayerId::So, LayerId::Bo,
                                                        LayerId::Ba, LayerId::Ch, LayerId::Ca,
                                                        LayerId::Di, LayerId::Lu, LayerId::Sou};

struct DefaultPart
{
    LayerId id;
    const char *path;
};
// The default avatar, loaded in this order by the activation.
inline constexpr std::array<DefaultPart, 10> kDefaultParts{{
    {LayerId::Tete, "Faces//Face3.bmp"},
    {LayerId::Oe, "Faces//Oe9.bmp"},
    {LayerId::So, "Faces//So1.bmp"},
    {LayerId::Bo, "Faces//Bo3.bmp"},
    {LayerId::Ba, "Faces//Ba2.bmp"},
    {LayerId::Ch, "Faces//Ch5.bmp"},
    {LayerId::Ca, "Faces//Ca9.bmp"},
    {LayerId::Di, "Faces//Di4.bmp"},
    {LayerId::Lu, "Faces//Lu5.bmp"},
    {LayerId::Sou, "Faces//Souliers2.bmp"},
}};

// Element codes: the current element, its layer and the text of Label7.
struct ElementSpec
{
    int code;
    LayerId layer;
    const char *label; // UTF-8
};
inline constexpr std::array<ElementSpec, 9> kElements{{
    {0, LayerId::Tete, "- - -"},
    {1, LayerId::Oe, "Oeil"},
    {2, LayerId::So, "Sourcil"},
    {3, LayerId::Bo, "Bouches"},
    {4, LayerId::Ba, "Barbe"},
    {5, LayerId::Ch, "Cheveu"},
    {6, LayerId::Ca, "Chapeau"},
    {7, LayerId::Di, "Divers"},
    {8, LayerId::Lu, "Lunettes"},
}};

// Part-file families: prefix, numbers, layer. 152 files in all, the blank included.
struct PartFamily
{
    const char *prefix;
    int count; // numbered 1..count; 0 for the unnumbered files below
    LayerId layer;
};
inline constexpr std::array<PartFamily, 9> kNumberedFamilies{{
    {"Face", 9, LayerId::Tete},
    {"Oe", 20, LayerId::Oe},
    {"So", 20, LayerId::So},
    {"Bo", 20, LayerId::Bo},
    {"Ba", 9, LayerId::Ba},
    {"Ch", 27, LayerId::Ch},
    {"Ca", 19, LayerId::Ca},
    {"Di", 17, LayerId::Di},
    {"Lu", 8, LayerId::Lu},
}};
// "Souliers", "Souliers2" (layer Sou) and "Rien" complete the 152.
inline constexpr int kPartFileCount = 152;

// The numbered parts an element (0 to 8) chooses from: the head colours for
// element 0, else the family loaded into the element's layer.
constexpr const PartFamily &familyOfElement(int code)
{
    const LayerId layer = kElements.at(std::size_t(code)).layer;
    for (const PartFamily &family : kNumberedFamilies)
        if (family.layer == layer)
            return family;
    return kNumberedFamilies[0];
}

// With-or-without toggles. Slot 3 (eyes) belongs to the eyes button.
struct ToggleSpec
{
    const char *button;
    const char *caption; // UTF-8
    int slot;            // HideFlags slot, 1..9
    LayerId layer;
    const char *putBack;
};
inline constexpr std::array<ToggleSpec, 9> kToggles{{
    {"SpeedButton2", "Cheveux", 1, LayerId::Ch, "Faces//Ch18.bmp"},
    {"SpeedButton3", "Sourcils", 2, LayerId::So, "Faces//So1.bmp"},
    {"SpeedButton4", "Yeux", 3, LayerId::Oe, "Faces//Oe9.bmp"},
    {"SpeedButton5", "Bouches", 4, LayerId::Bo, "Faces//Bo1.bmp"},
    {"SpeedButton6", "Barbe", 5, LayerId::Ba, "Faces//Ba1.bmp"},
    {"SpeedButton7", "Chapeaux", 6, LayerId::Ca, "Faces//Ca1.bmp"},
    {"SpeedButton8", "Accessoires", 7, LayerId::Di, "Faces//Di1.bmp"},
    {"SpeedButton9", "Lunettes", 8, LayerId::Lu, "Faces//Lu1.bmp"},
    {"SpeedButton12", "Pieds", 9, LayerId::Sou, "Faces//Souliers2.bmp"},
}};
// The ten elements an avatar is made of, for colours, locks and random
// avatars: the nine element codes 0 to 8, in order, then the feet.
struct AvatarElement
{
    const char *name; // French, UTF-8, as the user reads it: "Tête"
    const char *key;  // ASCII, lower case, for files and the command line: "tete"
    LayerId layer;
    int slot; // its with-or-without toggle slot, or 0 for the head, which has none
};
inline constexpr int kAvatarElementCount = 10;
inline constexpr int kFeetElement = 9;
inline constexpr std::array<AvatarElement, kAvatarElementCount> kAvatarElements{{
    {"Tête", "tete", LayerId::Tete, 0},
    {"Yeux", "yeux", LayerId::Oe, 3},
    {"Sourcils", "sourcils", LayerId::So, 2},
    {"Bouche", "bouche", LayerId::Bo, 4},
    {"Barbe", "barbe", LayerId::Ba, 5},
    {"Cheveux", "cheveux", LayerId::Ch, 1},
    {"Chapeau", "chapeau", LayerId::Ca, 6},
    {"Accessoire", "accessoire", LayerId::Di, 7},
    {"Lunettes", "lunettes", LayerId::Lu, 8},
    {"Pieds", "pieds", LayerId::Sou, 9},
}};

// The toggle of a slot, 1 to 9 (rows are in slot order).
constexpr const ToggleSpec &toggleForSlot(int slot)
{
    return kToggles.at(std::size_t(slot - 1));
}

} // namespace quiro
