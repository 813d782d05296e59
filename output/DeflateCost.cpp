// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DeflateCost.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quiro::deflate {

namespace {

// log2 of a count, from a table for the small ones: the costs and the block
// choice take thousands of them per picture.
double log2Of(std::uint64_t v)
{
    // Built on the first call. Entry 0 is set to 0 because the logarithm has no value there, and
    // estimateBlockBits() asks for it when a block has no match.
    static const std::vector<float> table = [] {
        std::vector<float> t(1 << 12);
        t[0] = 0;
        for (std::size_t k = 1; k < t.size(); ++k)
            t[k] = float(std::log2(double(k)));
        return t;
    }();
    return v < table.size() ? double(table[v]) : std::log2(double(v));
}

} // namespace

// Turns the counts of one slice into the prices for the next. Literals and lengths share one
// alphabet and so one total, which starts at 1 for the end of block that the histogram does not
// count.
void Costs::fromHistogram(const Histogram &h)
{
    double litTotal = 1, distTotal = 0;
    for (int s = 0; s < kLiteralLengthCodes; ++s)
        litTotal += h.litLen[s];
    for (int s = 0; s < kDistanceCodes; ++s)
        distTotal += h.dist[s];
    const double litBits = log2Of(std::uint64_t(litTotal));
    // A slice without matches has a total of 0; taking 1 makes every distance symbol cost one bit.
    const double distBits = log2Of(std::uint64_t(std::max(distTotal, 1.0)));
    // The clamp keeps costs within what a real code can give. Of 80 symbols, one seen 10 times
    // costs log2(80) - log2(10) = 3 bits, or 24; one never seen costs 7.32 bits, or 59.
    const auto share = [](std::uint32_t count, double totalBits) {
        const double bits = count ? totalBits - log2Of(count) : totalBits + 1;
        return std::uint32_t(std::clamp(bits, 1.0, double(kMaxCodeBits)) * kCostScale + 0.5);
    };
    std::uint32_t lengthCost[kLengthCodes];
    for (int s = 0; s < kLengthCodes; ++s)
        lengthCost[s] = share(h.litLen[kFirstLengthCode + s], litBits);
    for (int s = 0; s < 256; ++s)
        literal[s] = share(h.litLen[s], litBits);
    for (unsigned l = kMinMatch; l <= kMaxMatch; ++l)
        length[l] = lengthCost[kSym.lengthSymbol[l]] + kSym.lengthExtraBits[l] * kCostScale;
    for (int s = 0; s < kDistanceCodes; ++s)
        distSymbol[s] = share(h.dist[s], distBits) + kSym.distExtraBits[s] * kCostScale;
    fence();
}

// Under these guesses matches win easily: length 3 at distance 1 costs 5 + 5 bits, three literals
// cost 24. That gives the first slice a usable parse, whose histogram then replaces the guesses.
void Costs::initial()
{
    for (int s = 0; s < 256; ++s)
        literal[s] = 8 * kCostScale;
    for (unsigned l = kMinMatch; l <= kMaxMatch; ++l)
        length[l] = (5 + kSym.lengthExtraBits[l]) * kCostScale;
    for (int s = 0; s < kDistanceCodes; ++s)
        distSymbol[s] = (5 + kSym.distExtraBits[s]) * kCostScale;
    fence();
}

// Fills the entries the two loops over real lengths leave unset. kUnreached is small enough that
// adding a path's cost to it stays positive as a signed 32-bit number, which the vector compare in
// the parser needs.
void Costs::fence()
{
    length[0] = length[1] = length[2] = kUnreached;
    for (int k = 1; k <= 4; ++k)
        length[kMaxMatch + k] = kUnreached;
}

// Sums count * log2(total / count) over both alphabets, then the extra bits.
double estimateBlockBits(const Histogram &h)
{
    const auto log2of = [](std::uint64_t v) { return log2Of(v); };
    std::uint64_t litTotal = 1, distTotal = 0;
    int used = 0;
    for (int s = 0; s < kLiteralLengthCodes; ++s) {
        litTotal += h.litLen[s];
        used += h.litLen[s] != 0;
    }
    for (int s = 0; s < kDistanceCodes; ++s) {
        distTotal += h.dist[s];
        used += h.dist[s] != 0;
    }
    double bits = 0;
    const double lt = log2of(litTotal), dt = log2of(distTotal);
    for (int s = 0; s < kLiteralLengthCodes; ++s)
        if (h.litLen[s])
            bits += h.litLen[s] * (lt - log2of(h.litLen[s]));
    for (int s = 0; s < kDistanceCodes; ++s)
        if (h.dist[s])
            bits += h.dist[s] * (dt - log2of(h.dist[s]));
    // Length codes 265 to 284 carry extra bits, four codes for each number of them: 265 gives 1
    // and 284 gives 5. Code 285 carries none.
    for (int s = 265; s < 285; ++s)
        bits += h.litLen[s] * double((s - 261) / 4);
    for (int s = 4; s < kDistanceCodes; ++s)
        bits += h.dist[s] * double(kSym.distExtraBits[s]);
    // This guess at the header is what makes merging pay: two parts with the same histogram save
    // about 60 + 4 * used bits when joined.
    return bits + 60 + 4.0 * used;
}

} // namespace quiro::deflate
