// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/StageTables.h"

#include <array>
#include <span>

// The catalogue strip as data: bands of pixels, each cut into columns (the
// head-colour band into rows). The hit test reads it, and the asset generator
// draws the strip's tiles on exactly these bounds, so the picture and the hit
// test cannot disagree. All bounds are inclusive, in strip pixels.

namespace quiro {

inline constexpr int kStripWidth = 986;
inline constexpr int kStripHeight = 263;

enum class BandAxis
{
    Columns,
    Rows
};

struct CatalogueBand
{
    const char *name;
    int yFirst, yLast;
    int xFirst, xLast;
    Element element; // made current by a press, with its label; its layer loads the part
    const char *prefix;
    int firstNumber; // number of the part file loaded by column (row) 1
    BandAxis axis;
    std::span<const int> bounds; // last X (or Y) of each column (row), inclusive
};

namespace detail {
inline constexpr std::array<int, 27> kHairBounds{38,  75,  111, 151, 186, 220, 255, 289, 324,
                                                 356, 391, 424, 458, 489, 530, 565, 603, 642,
                                                 680, 716, 757, 796, 832, 868, 911, 953, 984};
inline constexpr std::array<int, 9> kHeadBounds{73, 95, 117, 139, 160, 181, 203, 225, 246};
inline constexpr std::array<int, 10> kEyebrowBounds{209, 295, 381, 467, 553,
                                                    639, 725, 811, 897, 984};
inline constexpr std::array<int, 10> kEyeBounds{207, 293, 380, 466, 552, 638, 724, 811, 896, 984};
inline constexpr std::array<int, 20> kMouthBounds{166, 209, 252, 295, 338, 381, 424, 467, 510, 553,
                                                  596, 639, 682, 726, 768, 812, 854, 897, 940, 984};
inline constexpr std::array<int, 19> kHatBounds{166, 209, 257, 306, 342, 387, 433, 478, 522, 568,
                                                614, 662, 707, 751, 797, 842, 891, 930, 984};
inline constexpr std::array<int, 17> kMiscBounds{180, 232, 283, 322, 355, 406, 442, 493, 548,
                                                 621, 683, 744, 810, 854, 899, 947, 984};
inline constexpr std::array<int, 8> kGlassesBounds{176, 228, 279, 332, 384, 435, 486, 537};
inline constexpr std::array<int, 9> kBeardBounds{640, 683, 726, 769, 812, 855, 897, 940, 984};
} // namespace detail

// In the order the hit test tries them. The hair band spans the whole width;
// the head-colour band is the left column below it; every other band starts
// at X 124, right of the caption column.
inline constexpr std::array<CatalogueBand, 11> kCatalogueBands{{
    {"hair", 0, 42, 0, 985, Element::Hair, "Ch", 1, BandAxis::Columns, detail::kHairBounds},
    {"head", 51, 262, 0, 36, Element::Head, "Face", 1, BandAxis::Rows, detail::kHeadBounds},
    {"upper eyebrows", 43, 61, 124, 985, Element::Eyebrows, "So", 1, BandAxis::Columns,
     detail::kEyebrowBounds},
    {"lower eyebrows", 62, 78, 124, 985, Element::Eyebrows, "So", 11, BandAxis::Columns,
     detail::kEyebrowBounds},
    {"upper eyes", 79, 99, 124, 985, Element::Eyes, "Oe", 1, BandAxis::Columns, detail::kEyeBounds},
    {"lower eyes", 100, 118, 124, 985, Element::Eyes, "Oe", 11, BandAxis::Columns,
     detail::kEyeBounds},
    {"mouths", 119, 139, 124, 985, Element::Mouth, "Bo", 1, BandAxis::Columns,
     detail::kMouthBounds},
    {"hats", 140, 177, 124, 985, Element::Hat, "Ca", 1, BandAxis::Columns, detail::kHatBounds},
    {"miscellaneous", 178, 225, 124, 985, Element::Item, "Di", 1, BandAxis::Columns,
     detail::kMiscBounds},
    {"glasses", 229, 262, 124, 537, Element::Glasses, "Lu", 1, BandAxis::Columns,
     detail::kGlassesBounds},
    {"beards", 229, 262, 597, 985, Element::Beard, "Ba", 1, BandAxis::Columns,
     detail::kBeardBounds},
}};

// The bands, in the table's order.
enum class Band
{
    Hair,
    Head,
    UpperEyebrows,
    LowerEyebrows,
    UpperEyes,
    LowerEyes,
    Mouths,
    Hats,
    Miscellaneous,
    Glasses,
    Beards,
};
constexpr const CatalogueBand &band(Band b)
{
    return kCatalogueBands[static_cast<size_t>(b)];
}

// Left of X 124 (below the hair band) is the caption column: no band.
inline constexpr int kCaptionColumnLast = 123;

// The shoe picker: 82 x 41, two tiles.
inline constexpr int kShoePickerWidth = 82;
inline constexpr int kShoePickerHeight = 41;
inline constexpr int kShoeLeftLastX = 40;               // X 0..40 loads the red shoes
inline constexpr int kShoeRightFirstX = 42;             // X 42..81 loads the blue shoes
inline constexpr int kShoeDividerX = 39;                // where the picture draws its divider
inline constexpr const char *kShoesLeft = "Souliers";   // the red shoes' part
inline constexpr const char *kShoesRight = "Souliers2"; // the blue shoes' part

} // namespace quiro
