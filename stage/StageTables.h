// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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

// The animations an avatar may have, by the names designs and the command
// line give them (what each does is in render/Animations.h, in this order).
inline constexpr std::array<const char *, 5> kAnimationNames{
    {"cligne", "salue", "pancarte", "saute", "alterne"}};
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

// The blank part: a part file that draws nothing, loaded where a part is taken off.
inline constexpr const char *kBlankPart = "Rien";

// Layers that the reset blanks, in order.
inline constexpr std::array<LayerId, 9> kBlankedByReset{LayerId::Oe, LayerId::So, LayerId::Bo,
                                                        LayerId::Ba, LayerId::Ch, LayerId::Ca,
                                                        LayerId::Di, LayerId::Lu, LayerId::Sou};

struct DefaultPart
{
    LayerId id;
    const char *part; // the part's name (stage/PartName.h)
};
// The default avatar, loaded in this order by the activation.
inline constexpr std::array<DefaultPart, 10> kDefaultParts{{
    {LayerId::Tete, "Face3"},
    {LayerId::Oe, "Oe9"},
    {LayerId::So, "So1"},
    {LayerId::Bo, "Bo3"},
    {LayerId::Ba, "Ba2"},
    {LayerId::Ch, "Ch5"},
    {LayerId::Ca, "Ca9"},
    {LayerId::Di, "Di4"},
    {LayerId::Lu, "Lu5"},
    {LayerId::Sou, "Souliers2"},
}};

// The current element: what the hold controls adjust and the label under
// "Elément en cours :" names. Its code (0 to 8) is the enumerator's value.
enum class Element
{
    Head,
    Eyes,
    Eyebrows,
    Mouth,
    Beard,
    Hair,
    Hat,
    Item,
    Glasses,
};
inline constexpr int kElementCount = 9;

// The with-or-without toggles: one per element but the head, and the feet.
enum class ToggleSlot
{
    Hair,
    Eyebrows,
    Eyes,
    Mouth,
    Beard,
    Hat,
    Item,
    Glasses,
    Feet,
};
inline constexpr int kToggleSlotCount = 9;

// The ten elements an avatar is made of, for colours, locks and random
// avatars: the nine elements, in order, then the feet.
enum class AvatarElement
{
    Head,
    Eyes,
    Eyebrows,
    Mouth,
    Beard,
    Hair,
    Hat,
    Item,
    Glasses,
    Feet,
};
inline constexpr int kAvatarElementCount = 10;

// The text of an element's label (Label7), by Element.
struct ElementSpec
{
    Element element;
    const char *label; // UTF-8
};
inline constexpr std::array<ElementSpec, kElementCount> kElements{{
    {Element::Head, "- - -"},
    {Element::Eyes, "Oeil"},
    {Element::Eyebrows, "Sourcil"},
    {Element::Mouth, "Bouches"},
    {Element::Beard, "Barbe"},
    {Element::Hair, "Cheveu"},
    {Element::Hat, "Chapeau"},
    {Element::Item, "Divers"},
    {Element::Glasses, "Lunettes"},
}};
constexpr const ElementSpec &elementSpec(Element element)
{
    return kElements[std::size_t(element)];
}

// Part-file families: prefix, numbers, layer. 225 files in all, the blank included.
struct PartFamily
{
    const char *prefix;
    int count; // numbered 1..count; 0 for the unnumbered files below
    LayerId layer;
};
inline constexpr std::array<PartFamily, 9> kNumberedFamilies{{
    {"Face", 9, LayerId::Tete},
    {"Oe", 25, LayerId::Oe},
    {"So", 25, LayerId::So},
    {"Bo", 25, LayerId::Bo},
    {"Ba", 15, LayerId::Ba},
    {"Ch", 48, LayerId::Ch},
    {"Ca", 30, LayerId::Ca},
    {"Di", 30, LayerId::Di},
    {"Lu", 15, LayerId::Lu},
}};
// "Souliers", "Souliers2" (layer Sou) and "Rien" complete the 225. The
// catalogue strip shows the first 152 (Oe1..Oe20, So1..So20, Bo1..Bo20,
// Ba1..Ba9, Ch1..Ch27, Ca1..Ca19, Di1..Di17, Lu1..Lu8 and the rest); the
// parts drawn after them are reached by number.
inline constexpr int kPartFileCount = 225;

// A with-or-without toggle: the part it puts back.
struct ToggleSpec
{
    ToggleSlot slot;
    const char *putBack; // the part's name
};
inline constexpr std::array<ToggleSpec, kToggleSlotCount> kToggles{{
    {ToggleSlot::Hair, "Ch18"},
    {ToggleSlot::Eyebrows, "So1"},
    {ToggleSlot::Eyes, "Oe9"},
    {ToggleSlot::Mouth, "Bo1"},
    {ToggleSlot::Beard, "Ba1"},
    {ToggleSlot::Hat, "Ca1"},
    {ToggleSlot::Item, "Di1"},
    {ToggleSlot::Glasses, "Lu1"},
    {ToggleSlot::Feet, "Souliers2"},
}};
constexpr const ToggleSpec &toggleSpec(ToggleSlot slot)
{
    return kToggles[std::size_t(slot)];
}

// The avatar elements, and the one conversion between the three numberings:
// an avatar element is an Element (but the feet) and has a toggle (but the head).
struct AvatarElementSpec
{
    AvatarElement element;
    const char *name; // French, UTF-8, as the user reads it: "Tête"
    const char *key;  // ASCII, lower case, for files and the command line: "tete"
    LayerId layer;
    std::optional<Element> asElement;
    std::optional<ToggleSlot> toggle;
};
inline constexpr std::array<AvatarElementSpec, kAvatarElementCount> kAvatarElements{{
    {AvatarElement::Head, "Tête", "tete", LayerId::Tete, Element::Head, std::nullopt},
    {AvatarElement::Eyes, "Yeux", "yeux", LayerId::Oe, Element::Eyes, ToggleSlot::Eyes},
    {AvatarElement::Eyebrows, "Sourcils", "sourcils", LayerId::So, Element::Eyebrows,
     ToggleSlot::Eyebrows},
    {AvatarElement::Mouth, "Bouche", "bouche", LayerId::Bo, Element::Mouth, ToggleSlot::Mouth},
    {AvatarElement::Beard, "Barbe", "barbe", LayerId::Ba, Element::Beard, ToggleSlot::Beard},
    {AvatarElement::Hair, "Cheveux", "cheveux", LayerId::Ch, Element::Hair, ToggleSlot::Hair},
    {AvatarElement::Hat, "Chapeau", "chapeau", LayerId::Ca, Element::Hat, ToggleSlot::Hat},
    {AvatarElement::Item, "Accessoire", "accessoire", LayerId::Di, Element::Item, ToggleSlot::Item},
    {AvatarElement::Glasses, "Lunettes", "lunettes", LayerId::Lu, Element::Glasses,
     ToggleSlot::Glasses},
    {AvatarElement::Feet, "Pieds", "pieds", LayerId::Sou, std::nullopt, ToggleSlot::Feet},
}};
constexpr const AvatarElementSpec &avatarElementSpec(AvatarElement element)
{
    return kAvatarElements[std::size_t(element)];
}
// The avatar element an element is.
constexpr AvatarElement avatarElementOf(Element element)
{
    for (const AvatarElementSpec &row : kAvatarElements)
        if (row.asElement == element)
            return row.element;
    return AvatarElement::Head;
}
// The avatar element by its command-line key ("cheveux"); nothing for another word.
constexpr std::optional<AvatarElement> avatarElementOfKey(std::string_view key)
{
    for (const AvatarElementSpec &row : kAvatarElements)
        if (key == row.key)
            return row.element;
    return std::nullopt;
}

// The layer an element's parts go into.
constexpr LayerId layerOf(Element element)
{
    return avatarElementSpec(avatarElementOf(element)).layer;
}
// The layer a toggle empties and fills again.
constexpr LayerId layerOf(ToggleSlot slot)
{
    for (const AvatarElementSpec &row : kAvatarElements)
        if (row.toggle == slot)
            return row.layer;
    return LayerId::Tete;
}

// The numbered family loaded into a layer, or nothing (the feet's two pairs
// of shoes, the layers that take no part).
constexpr const PartFamily *numberedFamilyOf(LayerId layer)
{
    for (const PartFamily &family : kNumberedFamilies)
        if (family.layer == layer)
            return &family;
    return nullptr;
}
constexpr const PartFamily *numberedFamilyOf(AvatarElement element)
{
    return numberedFamilyOf(avatarElementSpec(element).layer);
}

// The numbered parts an element chooses from: the head colours for the head,
// else the family loaded into the element's layer.
constexpr const PartFamily &familyOfElement(Element element)
{
    const PartFamily *family = numberedFamilyOf(layerOf(element));
    return family ? *family : kNumberedFamilies[0];
}

} // namespace quiro
