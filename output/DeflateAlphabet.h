// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The alphabets of DEFLATE, the symbols and extra bits of every match length
// and distance, and the tokens our parser emits with their histogram. Shared
// by the parts of our DEFLATE encoder (output/Deflate*.h); callers use
// output/PngDeflate.h.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quiro::deflate {

// The literal/length codes a block may use: 256 literals, the end of block
// and 29 lengths. The fixed code also gives lengths to two more, which never
// occur.
inline constexpr int kLiteralLengthCodes = 286;
inline constexpr int kFixedLiteralLengthCodes = 288;
inline constexpr int kEndOfBlock = 256;
inline constexpr int kFirstLengthCode = 257;
inline constexpr int kLengthCodes = 29;
inline constexpr int kDistanceCodes = 30;
// The code a dynamic block's header sends the other two codes' lengths with.
inline constexpr int kCodeLengthCodes = 19;
// Longest codes: of the literal/length and distance codes, and of the
// code-length code.
inline constexpr int kMaxCodeBits = 15;
inline constexpr int kMaxCodeLengthBits = 7;

inline constexpr unsigned kMinMatch = 3;
inline constexpr unsigned kMaxMatch = 258;
inline constexpr std::size_t kWindow = 32768;

// Which symbol and extra bits each length and distance takes, worked out
// while compiling.
struct SymbolTables
{
    std::uint8_t lengthSymbol[kMaxMatch + 1]{}; // length code minus kFirstLengthCode
    std::uint8_t lengthExtraBits[kMaxMatch + 1]{};
    std::uint16_t lengthBase[kLengthCodes]{};
    std::uint8_t distSymbolNear[256]{}; // by distance - 1, for distances up to 256
    std::uint8_t distSymbolFar[256]{};  // by (distance - 1) >> 7, for the others
    std::uint16_t distBase[kDistanceCodes]{};
    std::uint8_t distExtraBits[kDistanceCodes]{};

    constexpr SymbolTables()
    {
        const std::uint16_t lbase[kLengthCodes] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                   15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                   67, 83, 99, 115, 131, 163, 195, 227, 258};
        for (int s = 0; s < kLengthCodes; ++s) {
            lengthBase[s] = lbase[s];
            const int extra = s < 8 || s == 28 ? 0 : (s - 4) / 4;
            const int end = s == 28 ? 259 : s == 27 ? 258 : lbase[s + 1];
            for (int l = lbase[s]; l < end; ++l) {
                lengthSymbol[l] = std::uint8_t(s);
                lengthExtraBits[l] = std::uint8_t(extra);
            }
        }
        int base = 1;
        for (int s = 0; s < kDistanceCodes; ++s) {
            const int extra = s < 4 ? 0 : (s - 2) / 2;
            distBase[s] = std::uint16_t(base);
            distExtraBits[s] = std::uint8_t(extra);
            base += 1 << extra;
        }
        for (int d = 1; d <= 256; ++d)
            distSymbolNear[d - 1] = slowDistSymbol(d);
        for (int k = 0; k < 256; ++k)
            distSymbolFar[k] = slowDistSymbol(k * 128 + 1);
    }
    constexpr std::uint8_t slowDistSymbol(int d) const
    {
        int s = kDistanceCodes - 1;
        while (distBase[s] > d)
            --s;
        return std::uint8_t(s);
    }
    constexpr unsigned distSymbol(unsigned d) const
    {
        return d <= 256 ? distSymbolNear[d - 1] : distSymbolFar[(d - 1) >> 7];
    }
};
inline constexpr SymbolTables kSym;

// A literal is its byte; a match is length << 16 | distance.
using Token = std::uint32_t;
inline Token literalToken(unsigned byte)
{
    return byte;
}
inline Token matchToken(unsigned length, unsigned distance)
{
    return (length << 16) | distance;
}
inline unsigned tokenLength(Token t)
{
    return t >> 16;
}

// How often each symbol occurs among some tokens.
struct Histogram
{
    std::uint32_t litLen[kLiteralLengthCodes];
    std::uint32_t dist[kDistanceCodes];
    void clear()
    {
        std::memset(litLen, 0, sizeof litLen);
        std::memset(dist, 0, sizeof dist);
    }
    void add(Token t)
    {
        const unsigned length = tokenLength(t);
        if (length == 0) {
            ++litLen[t];
        } else {
            ++litLen[kFirstLengthCode + kSym.lengthSymbol[length]];
            ++dist[kSym.distSymbol(t & 0xffff)];
        }
    }
    void add(const Histogram &o)
    {
        for (int s = 0; s < kLiteralLengthCodes; ++s)
            litLen[s] += o.litLen[s];
        for (int s = 0; s < kDistanceCodes; ++s)
            dist[s] += o.dist[s];
    }
};

} // namespace quiro::deflate
