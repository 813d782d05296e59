// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DeflateHuffman.h"

#include <algorithm>
#include <cstring>

namespace quiro::deflate {

namespace {

// Room for the symbols of the largest alphabet.
constexpr int kMaxSymbols = kFixedLiteralLengthCodes;

} // namespace

// Symbols with frequency 0 get length 0, meaning no code. The number of used symbols must not
// exceed 2 to the power maxBits, and maxBits must not exceed kMaxCodeBits, the bound of the level
// arrays.
void limitedCodeLengths(const std::uint32_t *freq, int count, int maxBits, std::uint8_t *lengths)
{
    std::memset(lengths, 0, std::size_t(count));
    struct Leaf
    {
        std::uint32_t weight;
        std::uint16_t symbol;
    };
    Leaf leaves[kMaxSymbols];
    int m = 0;
    for (int s = 0; s < count; ++s)
        if (freq[s])
            leaves[m++] = {freq[s], std::uint16_t(s)};
    if (m == 0)
        return;
    // A lone symbol still needs one bit, but the general method below would take 2 * 1 - 2 = 0
    // entries and leave it without a code.
    if (m == 1) {
        lengths[leaves[0].symbol] = 1;
        return;
    }
    // Ties go to the lower symbol, so the same counts give the same lengths with any sort.
    std::sort(leaves, leaves + m, [](const Leaf &a, const Leaf &b) {
        return a.weight != b.weight ? a.weight < b.weight : a.symbol < b.symbol;
    });
    // Each level's list: weights, and which entries are packages.
    std::uint64_t weight[kMaxCodeBits + 1][2 * kMaxSymbols];
    bool isPackage[kMaxCodeBits + 1][2 * kMaxSymbols];
    int size[kMaxCodeBits + 1];
    for (int k = 0; k < m; ++k) {
        weight[0][k] = leaves[k].weight;
        isPackage[0][k] = false;
    }
    size[0] = m;
    // Each level merges the sorted leaves with the pairs of the level before; an odd last entry is
    // dropped. Since packages number at most half the previous list, a list stays below 2 * m
    // entries.
    for (int level = 1; level < maxBits; ++level) {
        const int packages = size[level - 1] / 2;
        int a = 0, b = 0, out = 0;
        while (a < m || b < packages) {
            // With no package left the weight is the largest possible, so the leaf wins.
            const std::uint64_t pw = b < packages
                                         ? weight[level - 1][2 * b] + weight[level - 1][2 * b + 1]
                                         : ~std::uint64_t(0);
            if (a < m && leaves[a].weight <= pw) {
                weight[level][out] = leaves[a++].weight;
                isPackage[level][out++] = false;
            } else {
                weight[level][out] = pw;
                isPackage[level][out++] = true;
                ++b;
            }
        }
        size[level] = out;
    }
    // Taking the 2m - 2 lightest entries of the last level gives the optimal lengths: each leaf
    // taken adds a bit to its symbol, and each package taken stands for two entries one level
    // down. Weights 1, 1, 2 with maxBits 2 give three leaves and a package, then the two light
    // leaves again: lengths 2, 2, 1.
    int take = 2 * m - 2;
    for (int level = maxBits - 1; level >= 0; --level) {
        int leafCount = 0, packages = 0;
        for (int k = 0; k < take; ++k)
            (isPackage[level][k] ? packages : leafCount)++;
        // Leaves were merged in sorted order, so those taken are the first leafCount of them.
        for (int k = 0; k < leafCount; ++k)
            ++lengths[leaves[k].symbol];
        take = 2 * packages;
    }
}

// Codes of one length are consecutive in symbol order, and each length starts after the shorter
// ones. Lengths 2, 2, 1 give the codes 10, 11 and 0, stored reversed as 01, 11 and 0.
void canonicalCodes(const std::uint8_t *lengths, int count, std::uint16_t *codes)
{
    int lengthCount[kMaxCodeBits + 1] = {};
    for (int s = 0; s < count; ++s)
        ++lengthCount[lengths[s]];
    // Symbols without a code must not push the first codes up.
    lengthCount[0] = 0;
    int next[kMaxCodeBits + 1] = {};
    int code = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        code = (code + lengthCount[bits - 1]) << 1;
        next[bits] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int length = lengths[s];
        unsigned c = length ? unsigned(next[length]++) : 0;
        unsigned reversed = 0;
        for (int b = 0; b < length; ++b) {
            reversed = (reversed << 1) | (c & 1);
            c >>= 1;
        }
        codes[s] = std::uint16_t(reversed);
    }
}

// Works on copies of the counts, so that the symbols added here do not enter the price codedBits()
// later takes from the histogram.
void buildBlockCode(const Histogram &h, BlockCode &code)
{
    std::uint32_t lit[kLiteralLengthCodes], dist[kDistanceCodes];
    std::memcpy(lit, h.litLen, sizeof lit);
    std::memcpy(dist, h.dist, sizeof dist);
    // The histogram never counts the end of block, yet each block sends it once.
    lit[kEndOfBlock] = 1;
    // Keep both codes complete: a code of one symbol gets a second one, unused.
    int used = 0;
    for (int s = 0; s < kLiteralLengthCodes; ++s)
        used += lit[s] != 0;
    if (used < 2)
        lit[lit[0] ? 1 : 0] = 1;
    used = 0;
    for (int s = 0; s < kDistanceCodes; ++s)
        used += dist[s] != 0;
    for (int s = 0; used < 2; ++s)
        if (!dist[s]) {
            dist[s] = 1;
            ++used;
        }
    limitedCodeLengths(lit, kLiteralLengthCodes, kMaxCodeBits, code.litLen);
    limitedCodeLengths(dist, kDistanceCodes, kMaxCodeBits, code.dist);
    // Trailing zero lengths are not sent, but the format needs at least 257 literal/length codes
    // and one distance code.
    code.litCount = kLiteralLengthCodes;
    while (code.litCount > kFirstLengthCode && !code.litLen[code.litCount - 1])
        --code.litCount;
    code.distCount = kDistanceCodes;
    while (code.distCount > 1 && !code.dist[code.distCount - 1])
        --code.distCount;

    // Both sets of lengths form one sequence, so a run may pass from the first into the second.
    std::uint8_t all[kLiteralLengthCodes + kDistanceCodes];
    std::memcpy(all, code.litLen, std::size_t(code.litCount));
    std::memcpy(all + code.litCount, code.dist, std::size_t(code.distCount));
    const int total = code.litCount + code.distCount;
    std::uint32_t freq[kCodeLengthCodes] = {};
    int out = 0;
    auto emit = [&](int symbol, int extra) {
        code.runs[out++] = std::uint8_t(symbol);
        code.runs[out++] = std::uint8_t(extra);
        ++freq[symbol];
    };
    for (int i = 0; i < total;) {
        const int v = all[i];
        int run = 1;
        while (i + run < total && all[i + run] == v)
            ++run;
        i += run;
        if (v == 0) {
            // Symbol 18 stands for 11 to 138 zeros. A run of 150 becomes 138 and 12; one of 140
            // leaves 2, which the last loop sends singly.
            for (; run >= 11; run -= std::min(run, 138))
                emit(18, std::min(run, 138) - 11);
            if (run >= 3) {
                emit(17, run - 3);
                run = 0;
            }
        } else {
            // Symbol 16 repeats the length before it, so the value itself goes first. Nine 8s
            // become 8, a repeat of 6, then 8 and 8.
            emit(v, 0);
            for (--run; run >= 3; run -= std::min(run, 6))
                emit(16, std::min(run, 6) - 3);
        }
        for (; run > 0; --run)
            emit(v, 0);
    }
    code.runCount = out;
    limitedCodeLengths(freq, kCodeLengthCodes, kMaxCodeLengthBits, code.codeLength);
    int clUsed = 0;
    for (int s = 0; s < kCodeLengthCodes; ++s)
        clUsed += code.codeLength[s] != 0;
    // A lone symbol has length 1, so a second of length 1 completes this code too.
    for (int s = 0; clUsed < 2; ++s)
        if (!code.codeLength[s]) {
            code.codeLength[s] = 1;
            ++clUsed;
        }
    code.codeLengthCount = kCodeLengthCodes;
    while (code.codeLengthCount > 4 && !code.codeLength[kCodeLengthOrder[code.codeLengthCount - 1]])
        --code.codeLengthCount;
    // The block's 3 leading bits are left out; writeBlock() adds them.
    std::uint32_t bits = 5 + 5 + 4 + 3 * std::uint32_t(code.codeLengthCount);
    for (int k = 0; k < out; k += 2) {
        const int s = code.runs[k];
        bits += code.codeLength[s] + (s == 16 ? 2 : s == 17 ? 3 : s == 18 ? 7 : 0);
    }
    code.headerBits = bits;
}

// Both tables must give a length to each symbol the histogram holds, as one with length 0 would be
// counted as free.
std::uint64_t codedBits(const Histogram &h, const std::uint8_t *litLen, const std::uint8_t *dist)
{
    std::uint64_t bits = litLen[kEndOfBlock];
    for (int s = 0; s < kLiteralLengthCodes; ++s)
        bits +=
            std::uint64_t(h.litLen[s]) * (litLen[s] + (s >= 265 && s < 285 ? (s - 261) / 4 : 0));
    for (int s = 0; s < kDistanceCodes; ++s)
        bits += std::uint64_t(h.dist[s]) * (dist[s] + kSym.distExtraBits[s]);
    return bits;
}

} // namespace quiro::deflate
