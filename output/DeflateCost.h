// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What tokens cost in our DEFLATE encoder (see output/PngDeflate.h): each
// token under the codes of the slice before, for the parse, and a whole block
// under its own codes, for choosing where blocks start.

#include "output/DeflateAlphabet.h"

#include <cstdint>

namespace quiro::deflate {

// A cost no path takes: positions not reached yet, lengths never offered.
constexpr std::uint32_t kUnreached = 0x3fffffffu;

// What a token costs, in eighths of a bit, under codes fitted to a histogram:
// each symbol costs -log2 of its share, a symbol not seen yet a bit more than
// one seen once. Finer than whole code lengths, and much cheaper to work out
// than the codes themselves, for every slice.
constexpr std::uint32_t kCostScale = 8;

struct Costs
{
    std::uint32_t literal[256];
    std::uint32_t length[kMaxMatch + 1 + 4];  // symbol and extra bits; room for 4-wide reads
    std::uint32_t distSymbol[kDistanceCodes]; // symbol and extra bits
    std::uint32_t distance(unsigned d) const { return distSymbol[kSym.distSymbol(d)]; }

    void fromHistogram(const Histogram &h);
    // Before any histogram: plain guesses.
    void initial();
    // Lengths below 3 and past 258 are never worth taking.
    void fence();
};

// Rough bits of a block under its own codes, from token counts: the ideal
// code lengths plus a header guess. Only compares ways to cut the stream.
double estimateBlockBits(const Histogram &h);

} // namespace quiro::deflate
