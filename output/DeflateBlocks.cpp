// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DeflateBlocks.h"

#include "output/DeflateCost.h"
#include "output/DeflateHuffman.h"

#include <algorithm>

namespace quiro::deflate {

namespace {

// Tokens per piece when choosing where blocks start.
constexpr std::size_t kPieceTokens = 1000;

// Writes the tokens and then the end of block under the given code lengths. The codes are rebuilt
// here from the lengths alone, just as a decoder does it, so the lengths must be the ones the
// block's header implies. Room must have been reserved before the call.
void writeTokens(BitWriter &w, const Token *tokens, std::size_t count, const std::uint8_t *litLen,
                 int litCount, const std::uint8_t *dist)
{
    std::uint16_t litCode[kFixedLiteralLengthCodes], distCode[kDistanceCodes];
    canonicalCodes(litLen, litCount, litCode);
    canonicalCodes(dist, kDistanceCodes, distCode);
    for (std::size_t k = 0; k < count; ++k) {
        const Token t = tokens[k];
        const unsigned length = tokenLength(t);
        if (length == 0) {
            w.put(litCode[t], litLen[t]);
            continue;
        }
        // The extra bits sit above the code in one put(), since bits leave low end first. Length
        // 12 has base 11 and one extra bit: under the fixed code symbol 265 takes 7 bits, so the
        // value 1 is shifted up by 7 and 8 bits go out. A length takes at most 15 + 5 bits and a
        // distance 15 + 13, so both fit 32.
        const unsigned ls = kSym.lengthSymbol[length];
        const unsigned symbol = kFirstLengthCode + ls;
        w.put(litCode[symbol] | ((length - kSym.lengthBase[ls]) << litLen[symbol]),
              litLen[symbol] + kSym.lengthExtraBits[length]);
        const unsigned d = t & 0xffff;
        const unsigned ds = kSym.distSymbol(d);
        w.put(distCode[ds] | ((d - kSym.distBase[ds]) << dist[ds]),
              dist[ds] + kSym.distExtraBits[ds]);
    }
    w.put(litCode[kEndOfBlock], litLen[kEndOfBlock]);
}

} // namespace

// Prices the block in all three forms from its histogram before any bit is written, then writes
// the cheapest. The raw bytes must be exactly those the tokens stand for, as the stored form
// copies them and ignores the tokens.
void writeBlock(BitWriter &w, const Token *tokens, std::size_t count, const std::uint8_t *raw,
                std::size_t rawSize, bool last)
{
    Histogram h;
    h.clear();
    for (std::size_t k = 0; k < count; ++k)
        h.add(tokens[k]);
    BlockCode code;
    buildBlockCode(h, code);
    const std::uint64_t dynamicBits = 3 + code.headerBits + codedBits(h, code.litLen, code.dist);
    const std::uint64_t fixedBits = 3 + codedBits(h, kFixedCode.litLen, kFixedCode.dist);
    // Each stored piece takes 40 bits of header: 3 bits, padding to a byte and two 16-bit sizes.
    // The 7 more cover the worst padding of the first piece, which may start anywhere within a
    // byte; later ones start aligned.
    const std::uint64_t storedBits = (rawSize / 65535 + 1) * 40 + 8 * std::uint64_t(rawSize) + 7;
    // The smallest estimate is also that of the form written, ties included. The 16 spare bytes
    // leave room for bits still waiting in the writer.
    w.reserve(std::size_t(std::min({dynamicBits, fixedBits, storedBits}) / 8 + 16));
    if (storedBits < dynamicBits && storedBits < fixedBits) {
        std::size_t at = 0;
        // A stored piece has a 16-bit size, so longer data is split, and only the piece that
        // reaches the end carries the last-block flag.
        do {
            const std::size_t n = std::min<std::size_t>(65535, rawSize - at);
            w.put(last && at + n == rawSize ? 1 : 0, 3);
            // bytes() copies past the bit buffer, so the buffer must be emptied first.
            w.alignToByte();
            const std::uint8_t header[4] = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n),
                                            std::uint8_t(~n >> 8)};
            w.bytes(header, 4);
            w.bytes(raw + at, n);
            at += n;
        } while (at < rawSize);
        return;
    }
    if (fixedBits <= dynamicBits) {
        // The low bit is the last-block flag and the two above it the type: 1 for fixed gives 2 or
        // 3, and 2 for dynamic gives 4 or 5 below.
        w.put(last ? 3 : 2, 3);
        // All 288 lengths are passed, because the two symbols that never occur still take 8-bit
        // codes: with 152 of those the 9-bit codes start at 400, with 150 they would start at 396.
        writeTokens(w, tokens, count, kFixedCode.litLen, kFixedLiteralLengthCodes, kFixedCode.dist);
        return;
    }
    w.put(last ? 5 : 4, 3);
    w.put(std::uint32_t(code.litCount - kFirstLengthCode), 5);
    w.put(std::uint32_t(code.distCount - 1), 5);
    w.put(std::uint32_t(code.codeLengthCount - 4), 4);
    for (int k = 0; k < code.codeLengthCount; ++k)
        w.put(code.codeLength[kCodeLengthOrder[k]], 3);
    std::uint16_t clCode[kCodeLengthCodes];
    canonicalCodes(code.codeLength, kCodeLengthCodes, clCode);
    // Runs come in pairs, a symbol and its repeat value; the value is sent only for 16, 17 and 18.
    for (int k = 0; k < code.runCount; k += 2) {
        const int s = code.runs[k];
        w.put(clCode[s], code.codeLength[s]);
        if (s >= 16)
            w.put(code.runs[k + 1], s == 16 ? 2 : s == 17 ? 3 : 7);
    }
    writeTokens(w, tokens, count, code.litLen, kLiteralLengthCodes, code.dist);
}

// Greedy: the pair of neighbours that saves most is merged first, until no merge saves anything.
// For 2500 tokens the pieces start at 0, 1000 and 2000. Without tokens, starts comes back empty.
void chooseBlocks(const std::vector<Token> &tokens, std::vector<std::size_t> &starts)
{
    const std::size_t chunk = kPieceTokens;
    struct Part
    {
        std::size_t start;
        Histogram h;
        double bits;
        // Bits saved by merging with the following part; never read for the last part.
        double gainWithNext;
    };
    std::vector<Part> parts;
    for (std::size_t k = 0; k < tokens.size(); k += chunk) {
        Part p;
        p.start = k;
        p.h.clear();
        for (std::size_t j = k; j < std::min(tokens.size(), k + chunk); ++j)
            p.h.add(tokens[j]);
        p.bits = estimateBlockBits(p.h);
        parts.push_back(p);
    }
    auto gain = [&](std::size_t q) {
        Histogram m = parts[q].h;
        m.add(parts[q + 1].h);
        return parts[q].bits + parts[q + 1].bits - estimateBlockBits(m);
    };
    for (std::size_t q = 0; q + 1 < parts.size(); ++q)
        parts[q].gainWithNext = gain(q);
    while (parts.size() > 1) {
        std::size_t bestQ = 0;
        for (std::size_t q = 1; q + 1 < parts.size(); ++q)
            if (parts[q].gainWithNext > parts[bestQ].gainWithNext)
                bestQ = q;
        if (parts[bestQ].gainWithNext <= 0)
            break;
        parts[bestQ].h.add(parts[bestQ + 1].h);
        parts[bestQ].bits = estimateBlockBits(parts[bestQ].h);
        parts.erase(parts.begin() + std::ptrdiff_t(bestQ) + 1);
        // Only the gains of the merged part and of the one before it depend on the new histogram;
        // the others stay valid.
        if (bestQ + 1 < parts.size())
            parts[bestQ].gainWithNext = gain(bestQ);
        if (bestQ > 0)
            parts[bestQ - 1].gainWithNext = gain(bestQ - 1);
    }
    starts.clear();
    for (const Part &p : parts)
        starts.push_back(p.start);
}

} // namespace quiro::deflate
