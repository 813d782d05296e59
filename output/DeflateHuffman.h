// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Huffman codes of our DEFLATE encoder (see output/PngDeflate.h): code
// lengths limited in bits, canonical codes, a dynamic block's two codes with
// the header that sends them, and the fixed code.

#include "output/DeflateAlphabet.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace quiro::deflate {

// Code lengths of at most maxBits minimising the coded size, by package-merge.
void limitedCodeLengths(const std::uint32_t *freq, int count, int maxBits, std::uint8_t *lengths);

// Canonical codes, bit-reversed since DEFLATE sends Huffman codes high bit first.
void canonicalCodes(const std::uint8_t *lengths, int count, std::uint16_t *codes);

// The order in which a dynamic block's header sends the code-length code.
inline constexpr int kCodeLengthOrder[kCodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// The two codes of a dynamic block and how its header writes them.
struct BlockCode
{
    std::uint8_t litLen[kLiteralLengthCodes];
    std::uint8_t dist[kDistanceCodes];
    int litCount = kFirstLengthCode;
    int distCount = 1;
    // Code-length symbols, each followed by its repeat value.
    std::uint8_t runs[2 * (kLiteralLengthCodes + kDistanceCodes)];
    int runCount = 0;
    std::uint8_t codeLength[kCodeLengthCodes];
    int codeLengthCount = 4;
    std::uint32_t headerBits = 0;
};

// The codes fitted to a block's histogram, and its header.
void buildBlockCode(const Histogram &h, BlockCode &code);

// The bits of a block's tokens under the given codes, extra bits and end of
// block included, header not.
std::uint64_t codedBits(const Histogram &h, const std::uint8_t *litLen, const std::uint8_t *dist);

// The code lengths of a fixed block.
struct FixedCode
{
    std::uint8_t litLen[kFixedLiteralLengthCodes]{};
    std::uint8_t dist[kDistanceCodes]{};
    constexpr FixedCode()
    {
        for (int s = 0; s < kFixedLiteralLengthCodes; ++s)
            litLen[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        std::fill(std::begin(dist), std::end(dist), std::uint8_t(5));
    }
};
inline constexpr FixedCode kFixedCode;

} // namespace quiro::deflate
