// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace quiro {

// A frame's pixels as a GIF stores them, for the LZW coder: each pixel must
// be `entry`, or, where `other` is not -1, may be `other` instead (a pixel a
// frame leaves as it was shows the same as the transparent entry or as the
// colour already there).
struct GifPixels
{
    std::vector<std::uint8_t> entry;
    std::vector<std::int16_t> other;
};

// How the coder works, for trying several ways on one frame: which choice a
// string starts with when nothing else decides, and how many codes the table
// holds before it starts again (at most 4096; starting again a little before
// the table is full suits some pictures better).
enum class GifTies
{
    Entry,
    Other
};
struct GifLzwWay
{
    GifTies ties = GifTies::Other;
    int tableLimit = 4096;
};

// The LZW code stream of GIF image data (without the code size byte and the
// sub-block lengths): codes of minCodeSize + 1 bits and up, growing to 12, a
// clear code first and whenever the table is full, the end code last. Every
// entry must be below 2^minCodeSize (2 to 8). Where a pixel has a choice, the
// coder takes whichever continues the string it is matching, so pixels left
// as they were cost almost nothing.
std::vector<std::uint8_t> gifLzwCode(const GifPixels &pixels, int minCodeSize, GifLzwWay way = {});

} // namespace quiro
