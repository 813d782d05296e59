// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PngDeflate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quiro {

namespace {

// The parse looks at the picture in slices of this many bytes, each with the
// costs of the slice before: small enough that the costs follow the picture
// and the slice's working arrays stay in the core's cache.
constexpr std::size_t kSliceBytes = 16384;
// A position whose longest match reaches this far is inside a long repeat:
// only the match's full length and the places where another run starts are
// offered from it, and no literal.
constexpr unsigned kLongMatch = 32;
// A position is skipped when one of the next this many positions is already
// reached for at most kBeatenMargin more per byte ahead: a parse through it
// would seldom do better. Without the margin the parse is 0.5 % smaller on
// our avatars and takes a third longer.
constexpr unsigned kBeatenWithin = 4;
constexpr std::uint32_t kBeatenMargin = 8; // one bit
// At most this many run starts are offered as match ends from a long match.
constexpr int kRunStartsOffered = 16;
// Hash tables for repeats at other distances: 3-byte (4 for RGBA) keys,
// 6-byte (8) keys and 12-byte (16) keys, each bucket holding the latest
// positions, newest first.
constexpr int kHashBits = 13;
constexpr int kWays1 = 2;
constexpr int kWays2 = 4;
constexpr int kWays3 = 8;
// Tokens per piece when choosing where blocks start.
constexpr std::size_t kPieceTokens = 1000;

constexpr unsigned kMinMatch = 3;
constexpr unsigned kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;
constexpr std::uint32_t kUnreached = 0x3fffffffu;

// ---------------------------------------------------------------- tables

struct SymbolTables
{
    std::uint8_t lengthSymbol[kMaxMatch + 1]; // length code minus 257
    std::uint8_t lengthExtraBits[kMaxMatch + 1];
    std::uint16_t lengthBase[29];
    std::uint8_t distSymbolNear[256]; // by distance - 1, for distances up to 256
    std::uint8_t distSymbolFar[256];  // by (distance - 1) >> 7, for the others
    std::uint16_t distBase[30];
    std::uint8_t distExtraBits[30];

    SymbolTables()
    {
        static const std::uint16_t lbase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
        for (int s = 0; s < 29; ++s) {
            lengthBase[s] = lbase[s];
            const int extra = s < 8 || s == 28 ? 0 : (s - 4) / 4;
            const int end = s == 28 ? 259 : s == 27 ? 258 : lbase[s + 1];
            for (int l = lbase[s]; l < end; ++l) {
                lengthSymbol[l] = std::uint8_t(s);
                lengthExtraBits[l] = std::uint8_t(extra);
            }
        }
        int base = 1;
        for (int s = 0; s < 30; ++s) {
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
    std::uint8_t slowDistSymbol(int d) const
    {
        int s = 29;
        while (distBase[s] > d)
            --s;
        return std::uint8_t(s);
    }
    unsigned distSymbol(unsigned d) const
    {
        return d <= 256 ? distSymbolNear[d - 1] : distSymbolFar[(d - 1) >> 7];
    }
};
const SymbolTables kSym;

// ---------------------------------------------------------------- tokens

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

struct Histogram
{
    std::uint32_t litLen[286];
    std::uint32_t dist[30];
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
            ++litLen[257 + kSym.lengthSymbol[length]];
            ++dist[kSym.distSymbol(t & 0xffff)];
        }
    }
    void add(const Histogram &o)
    {
        for (int s = 0; s < 286; ++s)
            litLen[s] += o.litLen[s];
        for (int s = 0; s < 30; ++s)
            dist[s] += o.dist[s];
    }
};

// ---------------------------------------------------------------- Huffman

// Code lengths of at most maxBits minimising the coded size, by package-merge.
void limitedCodeLengths(const std::uint32_t *freq, int count, int maxBits, std::uint8_t *lengths)
{
    std::memset(lengths, 0, std::size_t(count));
    struct Leaf
    {
        std::uint32_t weight;
        std::uint16_t symbol;
    };
    Leaf leaves[288];
    int m = 0;
    for (int s = 0; s < count; ++s)
        if (freq[s])
            leaves[m++] = {freq[s], std::uint16_t(s)};
    if (m == 0)
        return;
    if (m == 1) {
        lengths[leaves[0].symbol] = 1;
        return;
    }
    std::sort(leaves, leaves + m, [](const Leaf &a, const Leaf &b) {
        return a.weight != b.weight ? a.weight < b.weight : a.symbol < b.symbol;
    });
    // Each level's list: weights, and which entries are packages.
    std::uint64_t weight[16][2 * 288];
    bool isPackage[16][2 * 288];
    int size[16];
    for (int k = 0; k < m; ++k) {
        weight[0][k] = leaves[k].weight;
        isPackage[0][k] = false;
    }
    size[0] = m;
    for (int level = 1; level < maxBits; ++level) {
        const int packages = size[level - 1] / 2;
        int a = 0, b = 0, out = 0;
        while (a < m || b < packages) {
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
    int take = 2 * m - 2;
    for (int level = maxBits - 1; level >= 0; --level) {
        int leafCount = 0, packages = 0;
        for (int k = 0; k < take; ++k)
            (isPackage[level][k] ? packages : leafCount)++;
        for (int k = 0; k < leafCount; ++k)
            ++lengths[leaves[k].symbol];
        take = 2 * packages;
    }
}

// Canonical codes, bit-reversed since DEFLATE sends Huffman codes high bit first.
void canonicalCodes(const std::uint8_t *lengths, int count, std::uint16_t *codes)
{
    int lengthCount[16] = {};
    for (int s = 0; s < count; ++s)
        ++lengthCount[lengths[s]];
    lengthCount[0] = 0;
    int next[16] = {};
    int code = 0;
    for (int bits = 1; bits < 16; ++bits) {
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

const int kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The two codes of a dynamic block and how its header writes them.
struct BlockCode
{
    std::uint8_t litLen[286];
    std::uint8_t dist[30];
    int litCount = 257;
    int distCount = 1;
    // Code-length symbols, each followed by its repeat value.
    std::uint8_t runs[2 * 316];
    int runCount = 0;
    std::uint8_t codeLength[19];
    int codeLengthCount = 4;
    std::uint32_t headerBits = 0;
};

void buildBlockCode(const Histogram &h, BlockCode &code)
{
    std::uint32_t lit[286], dist[30];
    std::memcpy(lit, h.litLen, sizeof lit);
    std::memcpy(dist, h.dist, sizeof dist);
    lit[256] = 1; // end of block
    // Keep both codes complete: a code of one symbol gets a second one, unused.
    int used = 0;
    for (int s = 0; s < 286; ++s)
        used += lit[s] != 0;
    if (used < 2)
        lit[lit[0] ? 1 : 0] = 1;
    used = 0;
    for (int s = 0; s < 30; ++s)
        used += dist[s] != 0;
    for (int s = 0; used < 2; ++s)
        if (!dist[s]) {
            dist[s] = 1;
            ++used;
        }
    limitedCodeLengths(lit, 286, 15, code.litLen);
    limitedCodeLengths(dist, 30, 15, code.dist);
    code.litCount = 286;
    while (code.litCount > 257 && !code.litLen[code.litCount - 1])
        --code.litCount;
    code.distCount = 30;
    while (code.distCount > 1 && !code.dist[code.distCount - 1])
        --code.distCount;

    std::uint8_t all[316];
    std::memcpy(all, code.litLen, std::size_t(code.litCount));
    std::memcpy(all + code.litCount, code.dist, std::size_t(code.distCount));
    const int total = code.litCount + code.distCount;
    std::uint32_t freq[19] = {};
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
            for (; run >= 11; run -= std::min(run, 138))
                emit(18, std::min(run, 138) - 11);
            if (run >= 3) {
                emit(17, run - 3);
                run = 0;
            }
        } else {
            emit(v, 0);
            for (--run; run >= 3; run -= std::min(run, 6))
                emit(16, std::min(run, 6) - 3);
        }
        for (; run > 0; --run)
            emit(v, 0);
    }
    code.runCount = out;
    limitedCodeLengths(freq, 19, 7, code.codeLength);
    int clUsed = 0;
    for (int s = 0; s < 19; ++s)
        clUsed += code.codeLength[s] != 0;
    for (int s = 0; clUsed < 2; ++s)
        if (!code.codeLength[s]) {
            code.codeLength[s] = 1;
            ++clUsed;
        }
    code.codeLengthCount = 19;
    while (code.codeLengthCount > 4 && !code.codeLength[kCodeLengthOrder[code.codeLengthCount - 1]])
        --code.codeLengthCount;
    std::uint32_t bits = 5 + 5 + 4 + 3 * std::uint32_t(code.codeLengthCount);
    for (int k = 0; k < out; k += 2) {
        const int s = code.runs[k];
        bits += code.codeLength[s] + (s == 16 ? 2 : s == 17 ? 3 : s == 18 ? 7 : 0);
    }
    code.headerBits = bits;
}

std::uint64_t codedBits(const Histogram &h, const std::uint8_t *litLen, const std::uint8_t *dist)
{
    std::uint64_t bits = litLen[256];
    for (int s = 0; s < 286; ++s)
        bits +=
            std::uint64_t(h.litLen[s]) * (litLen[s] + (s >= 265 && s < 285 ? (s - 261) / 4 : 0));
    for (int s = 0; s < 30; ++s)
        bits += std::uint64_t(h.dist[s]) * (dist[s] + kSym.distExtraBits[s]);
    return bits;
}

struct FixedCode
{
    std::uint8_t litLen[288];
    std::uint8_t dist[30];
    FixedCode()
    {
        for (int s = 0; s < 288; ++s)
            litLen[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        std::fill(std::begin(dist), std::end(dist), std::uint8_t(5));
    }
};
const FixedCode kFixedCode;

// ---------------------------------------------------------------- bits out

// Bits go out low bit first; the output grows by reserve() only, so that
// put() never checks for room.
class BitWriter
{
public:
    explicit BitWriter(std::vector<std::uint8_t> &out) : m_out(out), m_at(out.size()) {}
    void reserve(std::size_t bytes)
    {
        if (m_out.size() - m_at < bytes + 8)
            m_out.resize(m_at + bytes + 8 + m_out.size() / 2);
    }
    void put(std::uint32_t bits, int count)
    {
        m_buffer |= std::uint64_t(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            std::uint8_t *p = m_out.data() + m_at;
            p[0] = std::uint8_t(m_buffer);
            p[1] = std::uint8_t(m_buffer >> 8);
            p[2] = std::uint8_t(m_buffer >> 16);
            p[3] = std::uint8_t(m_buffer >> 24);
            m_at += 4;
            m_buffer >>= 32;
            m_count -= 32;
        }
    }
    void alignToByte()
    {
        for (; m_count > 0; m_count -= 8) {
            m_out[m_at++] = std::uint8_t(m_buffer);
            m_buffer >>= 8;
        }
        m_buffer = 0;
        m_count = 0;
    }
    void bytes(const std::uint8_t *p, std::size_t n)
    {
        std::memcpy(m_out.data() + m_at, p, n);
        m_at += n;
    }
    void finish() { m_out.resize(m_at); }

private:
    std::vector<std::uint8_t> &m_out;
    std::size_t m_at;
    std::uint64_t m_buffer = 0;
    int m_count = 0;
};

void writeTokens(BitWriter &w, const Token *tokens, std::size_t count, const std::uint8_t *litLen,
                 int litCount, const std::uint8_t *dist)
{
    std::uint16_t litCode[288], distCode[30];
    canonicalCodes(litLen, litCount, litCode);
    canonicalCodes(dist, 30, distCode);
    for (std::size_t k = 0; k < count; ++k) {
        const Token t = tokens[k];
        const unsigned length = tokenLength(t);
        if (length == 0) {
            w.put(litCode[t], litLen[t]);
            continue;
        }
        const unsigned ls = kSym.lengthSymbol[length];
        w.put(litCode[257 + ls] | ((length - kSym.lengthBase[ls]) << litLen[257 + ls]),
              litLen[257 + ls] + kSym.lengthExtraBits[length]);
        const unsigned d = t & 0xffff;
        const unsigned ds = kSym.distSymbol(d);
        w.put(distCode[ds] | ((d - kSym.distBase[ds]) << dist[ds]),
              dist[ds] + kSym.distExtraBits[ds]);
    }
    w.put(litCode[256], litLen[256]);
}

// One block of tokens standing for raw bytes [raw, raw + rawSize): dynamic,
// fixed or stored, whichever is smallest.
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
    const std::uint64_t storedBits = (rawSize / 65535 + 1) * 40 + 8 * std::uint64_t(rawSize) + 7;
    w.reserve(std::size_t(std::min({dynamicBits, fixedBits, storedBits}) / 8 + 16));
    if (storedBits < dynamicBits && storedBits < fixedBits) {
        std::size_t at = 0;
        do {
            const std::size_t n = std::min<std::size_t>(65535, rawSize - at);
            w.put(last && at + n == rawSize ? 1 : 0, 3);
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
        w.put(last ? 3 : 2, 3);
        writeTokens(w, tokens, count, kFixedCode.litLen, 288, kFixedCode.dist);
        return;
    }
    w.put(last ? 5 : 4, 3);
    w.put(std::uint32_t(code.litCount - 257), 5);
    w.put(std::uint32_t(code.distCount - 1), 5);
    w.put(std::uint32_t(code.codeLengthCount - 4), 4);
    for (int k = 0; k < code.codeLengthCount; ++k)
        w.put(code.codeLength[kCodeLengthOrder[k]], 3);
    std::uint16_t clCode[19];
    canonicalCodes(code.codeLength, 19, clCode);
    for (int k = 0; k < code.runCount; k += 2) {
        const int s = code.runs[k];
        w.put(clCode[s], code.codeLength[s]);
        if (s >= 16)
            w.put(code.runs[k + 1], s == 16 ? 2 : s == 17 ? 3 : 7);
    }
    writeTokens(w, tokens, count, code.litLen, 286, code.dist);
}

// ---------------------------------------------------------------- costs

// log2 of a count, from a table for the small ones: the costs and the block
// choice take thousands of them per picture.
double log2Of(std::uint64_t v)
{
    static const std::vector<float> table = [] {
        std::vector<float> t(1 << 12);
        t[0] = 0;
        for (std::size_t k = 1; k < t.size(); ++k)
            t[k] = float(std::log2(double(k)));
        return t;
    }();
    return v < table.size() ? double(table[v]) : std::log2(double(v));
}

// What a token costs, in eighths of a bit, under codes fitted to a histogram:
// each symbol costs -log2 of its share, a symbol not seen yet a bit more than
// one seen once. Finer than whole code lengths, and much cheaper to work out
// than the codes themselves, for every slice.
constexpr std::uint32_t kCostScale = 8;

struct Costs
{
    std::uint32_t literal[256];
    std::uint32_t length[kMaxMatch + 1 + 4]; // symbol and extra bits; room for 4-wide reads
    std::uint32_t distSymbol[30];            // symbol and extra bits
    std::uint32_t distance(unsigned d) const { return distSymbol[kSym.distSymbol(d)]; }

    void fromHistogram(const Histogram &h)
    {
        double litTotal = 1, distTotal = 0;
        for (int s = 0; s < 286; ++s)
            litTotal += h.litLen[s];
        for (int s = 0; s < 30; ++s)
            distTotal += h.dist[s];
        const double litBits = log2Of(std::uint64_t(litTotal));
        const double distBits = log2Of(std::uint64_t(std::max(distTotal, 1.0)));
        const auto share = [](std::uint32_t count, double totalBits) {
            const double bits = count ? totalBits - log2Of(count) : totalBits + 1;
            return std::uint32_t(std::clamp(bits, 1.0, 15.0) * kCostScale + 0.5);
        };
        std::uint32_t lengthCost[29];
        for (int s = 0; s < 29; ++s)
            lengthCost[s] = share(h.litLen[257 + s], litBits);
        for (int s = 0; s < 256; ++s)
            literal[s] = share(h.litLen[s], litBits);
        for (unsigned l = kMinMatch; l <= kMaxMatch; ++l)
            length[l] = lengthCost[kSym.lengthSymbol[l]] + kSym.lengthExtraBits[l] * kCostScale;
        for (int s = 0; s < 30; ++s)
            distSymbol[s] = share(h.dist[s], distBits) + kSym.distExtraBits[s] * kCostScale;
        fence();
    }
    // Before any histogram: plain guesses.
    void initial()
    {
        for (int s = 0; s < 256; ++s)
            literal[s] = 8 * kCostScale;
        for (unsigned l = kMinMatch; l <= kMaxMatch; ++l)
            length[l] = (5 + kSym.lengthExtraBits[l]) * kCostScale;
        for (int s = 0; s < 30; ++s)
            distSymbol[s] = (5 + kSym.distExtraBits[s]) * kCostScale;
        fence();
    }
    // Lengths below 3 and past 258 are never worth taking.
    void fence()
    {
        length[0] = length[1] = length[2] = kUnreached;
        for (int k = 1; k <= 4; ++k)
            length[kMaxMatch + k] = kUnreached;
    }
};

// ---------------------------------------------------------------- parse

inline std::uint64_t load64(const std::uint8_t *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline unsigned matchLength(const std::uint8_t *a, const std::uint8_t *b, unsigned limit)
{
    unsigned length = 0;
    while (length + 8 <= limit) {
        const std::uint64_t x = load64(a + length) ^ load64(b + length);
        if (x)
            return length + unsigned(__builtin_ctzll(x)) / 8;
        length += 8;
    }
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

struct Candidate
{
    std::uint32_t length;
    std::uint32_t distance;
    std::uint32_t cost; // distance bits
};

struct Workspace
{
    std::vector<std::uint8_t> fixedBits;
    std::vector<std::uint64_t> events;
    std::vector<std::uint32_t> table;
    std::vector<std::uint32_t> cost;
    std::vector<Token> arrival;
    std::vector<Token> tokens;
};

class Parser
{
public:
    Parser(Workspace &ws, const std::uint8_t *data, std::size_t n, std::size_t stride,
           int pixelBytes)
        : m_ws(ws), m_data(data), m_n(n)
    {
        const std::size_t b = std::size_t(pixelBytes), s = stride;
        // The pixel to the left, the one above, above right and above left,
        // the byte before (grey pixels) and two pixels up right.
        for (const std::size_t d : {b, s, s - b, s + b, std::size_t(1), s - 2 * b})
            if (d >= 1 && d <= kWindow &&
                std::find(m_fixed, m_fixed + m_fixedCount, d) == m_fixed + m_fixedCount)
                m_fixed[m_fixedCount++] = std::uint32_t(d);
        m_mask1 = pixelBytes == 4 ? 0xffffffffull : 0xffffffull;
        m_mask2 = pixelBytes == 4 ? ~0ull : 0xffffffffffffull;
        m_key3 = pixelBytes == 4 ? 16 : 12;
        m_t1 = 0;
        m_t2 = std::size_t(kWays1) << kHashBits;
        m_t3 = m_t2 + (std::size_t(kWays2) << kHashBits);
        ws.table.assign(m_t3 + (std::size_t(kWays3) << kHashBits), 0);
    }

    void parse(std::vector<Token> &tokens)
    {
        Costs costs;
        costs.initial();
        tokens.clear();
        for (std::size_t s = 0; s < m_n; s += kSliceBytes) {
            const std::size_t e = std::min(m_n, s + kSliceBytes);
            const std::size_t first = tokens.size();
            markEqualities(s, e);
            parseSegment(s, e, costs, tokens);
            Histogram h;
            h.clear();
            for (std::size_t k = first; k < tokens.size(); ++k)
                h.add(tokens[k]);
            costs.fromHistogram(h);
        }
    }

private:
    // For positions [from, to): fixedBits[i - from] bit k when the three bytes
    // at i equal those m_fixed[k] earlier; events bit (i - from) when some
    // fixed distance starts such a run at i.
    void markEqualities(std::size_t from, std::size_t to)
    {
        std::vector<std::uint8_t> &bits = m_ws.fixedBits;
        const std::size_t count = to - from;
        bits.resize(count + 80);
        std::uint8_t *out = bits.data() + 16; // out[-1] is the position before
        out[-1] = from ? equalBitsAt(from - 1) : 0;
        std::size_t farthest = 0;
        for (int k = 0; k < m_fixedCount; ++k)
            farthest = std::max<std::size_t>(farthest, m_fixed[k]);
        std::size_t i = from;
        for (; i < to && i < farthest; ++i)
            out[i - from] = equalBitsAt(i);
#if defined(__SSE2__)
        for (; i + 16 <= to && i + 18 <= m_n; i += 16) {
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_data + i));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_data + i + 1));
            const __m128i a2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_data + i + 2));
            __m128i acc = _mm_setzero_si128();
            for (int k = 0; k < m_fixedCount; ++k) {
                const std::uint8_t *q = m_data + i - m_fixed[k];
                const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
                const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + 1));
                const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + 2));
                const __m128i eq =
                    _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(a0, b0), _mm_cmpeq_epi8(a1, b1)),
                                  _mm_cmpeq_epi8(a2, b2));
                acc = _mm_or_si128(acc, _mm_and_si128(eq, _mm_set1_epi8(char(1 << k))));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + (i - from)), acc);
        }
#endif
        for (; i < to; ++i)
            out[i - from] = equalBitsAt(i);

        std::vector<std::uint64_t> &events = m_ws.events;
        events.assign(count / 64 + 2, 0);
        std::size_t k = 0;
#if defined(__SSE2__)
        for (; k + 16 <= count; k += 16) {
            const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i *>(out + k));
            const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i *>(out + k - 1));
            const __m128i none = _mm_cmpeq_epi8(_mm_andnot_si128(prev, cur), _mm_setzero_si128());
            events[k >> 6] |= std::uint64_t(std::uint16_t(~_mm_movemask_epi8(none))) << (k & 63);
        }
#endif
        for (; k < count; ++k)
            if (out[k] & ~out[k - 1])
                events[k >> 6] |= std::uint64_t(1) << (k & 63);
        m_bits = out;
    }

    std::uint8_t equalBitsAt(std::size_t i) const
    {
        std::uint8_t b = 0;
        if (i + 2 >= m_n)
            return 0;
        for (int k = 0; k < m_fixedCount; ++k) {
            const std::size_t d = m_fixed[k];
            if (i >= d && m_data[i] == m_data[i - d] && m_data[i + 1] == m_data[i + 1 - d] &&
                m_data[i + 2] == m_data[i + 2 - d])
                b |= std::uint8_t(1 << k);
        }
        return b;
    }

    // Positions relative to the segment start.
    std::size_t nextEvent(std::size_t from, std::size_t to) const
    {
        const std::uint64_t *events = m_ws.events.data();
        std::size_t w = from >> 6;
        std::uint64_t m = events[w] & (~std::uint64_t(0) << (from & 63));
        while (!m) {
            if ((++w << 6) >= to)
                return to;
            m = events[w];
        }
        const std::size_t at = (w << 6) + std::size_t(__builtin_ctzll(m));
        return at < to ? at : to;
    }

    unsigned hash1(std::uint64_t v) const
    {
        return unsigned(((v & m_mask1) * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
    }
    unsigned hash2(std::uint64_t v) const
    {
        return unsigned(((v & m_mask2) * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
    }
    unsigned hash3(std::uint64_t v, std::size_t i) const
    {
        const std::uint64_t h =
            v * 0x9E3779B97F4A7C15ull ^ load64(m_data + i + m_key3 - 8) * 0xC2B2AE3D27D4EB4Full;
        return unsigned((h * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
    }

    static void pushFront(std::uint32_t *bucket, int ways, std::uint32_t value)
    {
        switch (ways) {
        case 8:
            bucket[7] = bucket[6];
            bucket[6] = bucket[5];
            bucket[5] = bucket[4];
            bucket[4] = bucket[3];
            [[fallthrough]];
        case 4:
            bucket[3] = bucket[2];
            bucket[2] = bucket[1];
            [[fallthrough]];
        case 2:
            bucket[1] = bucket[0];
            [[fallthrough]];
        default:
            break;
        }
        bucket[0] = value;
    }

    void insert(std::size_t i)
    {
        if (i + 16 > m_n)
            return;
        const std::uint64_t v = load64(m_data + i);
        std::uint32_t *t = m_ws.table.data();
        pushFront(t + m_t1 + std::size_t(hash1(v)) * kWays1, kWays1, std::uint32_t(i + 1));
        pushFront(t + m_t2 + std::size_t(hash2(v)) * kWays2, kWays2, std::uint32_t(i + 1));
        pushFront(t + m_t3 + std::size_t(hash3(v, i)) * kWays3, kWays3, std::uint32_t(i + 1));
    }

    // Offers matches of every length from 3 to `longest` at one distance,
    // `from` being the cost before the match plus the distance's bits.
    static void relaxLengths(std::uint32_t *cr, Token *ar, const Costs &c, std::uint32_t from,
                             unsigned longest, unsigned distance)
    {
#if defined(__SSE2__)
        const __m128i add = _mm_set1_epi32(int(from));
        const __m128i dist = _mm_set1_epi32(int(distance));
        __m128i lengths = _mm_setr_epi32(3, 4, 5, 6);
        const __m128i four = _mm_set1_epi32(4);
        const __m128i last = _mm_set1_epi32(int(longest) + 1);
        for (unsigned l = kMinMatch; l <= longest; l += 4) {
            const __m128i offered = _mm_add_epi32(
                add, _mm_loadu_si128(reinterpret_cast<const __m128i *>(c.length + l)));
            const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cr + l));
            const __m128i better =
                _mm_and_si128(_mm_cmplt_epi32(offered, held), _mm_cmplt_epi32(lengths, last));
            _mm_storeu_si128(
                reinterpret_cast<__m128i *>(cr + l),
                _mm_or_si128(_mm_and_si128(better, offered), _mm_andnot_si128(better, held)));
            const __m128i token = _mm_or_si128(_mm_slli_epi32(lengths, 16), dist);
            const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i *>(ar + l));
            _mm_storeu_si128(
                reinterpret_cast<__m128i *>(ar + l),
                _mm_or_si128(_mm_and_si128(better, token), _mm_andnot_si128(better, was)));
            lengths = _mm_add_epi32(lengths, four);
        }
#else
        for (unsigned l = kMinMatch; l <= longest; ++l) {
            const std::uint32_t v = from + c.length[l];
            if (v < cr[l]) {
                cr[l] = v;
                ar[l] = matchToken(l, distance);
            }
        }
#endif
    }

    void parseSegment(std::size_t s, std::size_t e, const Costs &c, std::vector<Token> &tokens)
    {
        const std::size_t len = e - s;
        m_ws.cost.assign(len + kMaxMatch + 8, kUnreached);
        m_ws.arrival.resize(len + kMaxMatch + 8);
        std::uint32_t *cost = m_ws.cost.data();
        Token *arrival = m_ws.arrival.data();
        cost[0] = 0;
        std::uint32_t fixedCost[8];
        for (int k = 0; k < m_fixedCount; ++k)
            fixedCost[k] = c.distance(m_fixed[k]);
        Candidate cand[40];
        std::uint32_t *table = m_ws.table.data();
        for (std::size_t r = 0; r < len; ++r) {
            const std::uint32_t base = cost[r];
            if (base == kUnreached)
                continue;
            const std::size_t i = s + r;
            // A position that a later one within reach already beats is not
            // worth starting from; it still feeds the match finder.
            bool beaten = false;
            for (unsigned q = 1; q <= kBeatenWithin; ++q)
                beaten |= cost[r + q] <= base + kBeatenMargin * q;
            if (beaten) {
                insert(i);
                continue;
            }
            const unsigned limit = unsigned(std::min<std::size_t>(kMaxMatch, e - i));
            int count = 0;
            unsigned best = 0;
            if (limit >= kMinMatch) {
                for (unsigned bits = m_bits[r]; bits; bits &= bits - 1) {
                    const int k = __builtin_ctz(bits);
                    const std::size_t d = m_fixed[k];
                    if (i >= m_runEnd[k]) {
                        std::size_t at = i + 3;
                        for (;;) {
                            const unsigned room = unsigned(std::min<std::size_t>(4096, m_n - at));
                            const unsigned m = matchLength(m_data + at, m_data + at - d, room);
                            at += m;
                            if (m < room || room < 4096)
                                break;
                        }
                        m_runEnd[k] = at;
                    }
                    const unsigned l = unsigned(std::min<std::size_t>(limit, m_runEnd[k] - i));
                    cand[count++] = {l, std::uint32_t(d), fixedCost[k]};
                    best = std::max(best, l);
                }
                if (i + 16 <= m_n) {
                    const std::uint64_t v = load64(m_data + i);
                    std::uint32_t *b1 = table + m_t1 + std::size_t(hash1(v)) * kWays1;
                    std::uint32_t *b2 = table + m_t2 + std::size_t(hash2(v)) * kWays2;
                    std::uint32_t *b3 = table + m_t3 + std::size_t(hash3(v, i)) * kWays3;
                    if (best < kLongMatch) {
                        unsigned found = 2;
                        auto probe = [&](const std::uint32_t *bucket, int ways) {
                            for (int w = 0; w < ways; ++w) {
                                const std::uint32_t p1 = bucket[w];
                                if (!p1)
                                    break;
                                const std::size_t d = i + 1 - p1;
                                if (d > kWindow)
                                    break;
                                const std::uint8_t *p = m_data + (p1 - 1);
                                if (found >= limit || p[found] != m_data[i + found])
                                    continue;
                                const unsigned l = matchLength(m_data + i, p, limit);
                                if (l <= found)
                                    continue;
                                found = l;
                                bool known = false;
                                for (int q = 0; q < count; ++q)
                                    known |= cand[q].distance == d;
                                if (!known) {
                                    cand[count++] = {l, std::uint32_t(d), c.distance(unsigned(d))};
                                    best = std::max(best, l);
                                }
                            }
                        };
                        probe(b3, kWays3);
                        probe(b2, kWays2);
                        if (found < kMinMatch)
                            probe(b1, kWays1);
                    }
                    pushFront(b1, kWays1, std::uint32_t(i + 1));
                    pushFront(b2, kWays2, std::uint32_t(i + 1));
                    pushFront(b3, kWays3, std::uint32_t(i + 1));
                }
            }
            std::uint32_t *cr = cost + r;
            Token *ar = arrival + r;
            if (best < kLongMatch) {
                const unsigned byte = m_data[i];
                const std::uint32_t v = base + c.literal[byte];
                if (v < cr[1]) {
                    cr[1] = v;
                    ar[1] = literalToken(byte);
                }
                for (int k = 0; k < count; ++k)
                    relaxLengths(cr, ar, c, base + cand[k].cost, cand[k].length, cand[k].distance);
            } else {
                for (int k = 0; k < count; ++k) {
                    const unsigned l = cand[k].length;
                    const std::uint32_t v2 = base + c.length[l] + cand[k].cost;
                    if (v2 < cr[l]) {
                        cr[l] = v2;
                        ar[l] = matchToken(l, cand[k].distance);
                    }
                }
                std::size_t at = r + kMinMatch;
                for (int m = 0; m < kRunStartsOffered; ++m, ++at) {
                    at = nextEvent(at, r + best);
                    if (at >= r + best)
                        break;
                    const unsigned l = unsigned(at - r);
                    std::uint32_t bestCost = kUnreached;
                    std::uint32_t bestDist = 0;
                    for (int k = 0; k < count; ++k)
                        if (cand[k].length >= l && cand[k].cost < bestCost) {
                            bestCost = cand[k].cost;
                            bestDist = cand[k].distance;
                        }
                    const std::uint32_t v2 = base + c.length[l] + bestCost;
                    if (v2 < cr[l]) {
                        cr[l] = v2;
                        ar[l] = matchToken(l, bestDist);
                    }
                }
            }
        }
        // Walk back from the end.
        const std::size_t first = tokens.size();
        for (std::size_t j = len; j > 0;) {
            const Token t = arrival[j];
            tokens.push_back(t);
            const unsigned l = tokenLength(t);
            j -= l ? l : 1;
        }
        std::reverse(tokens.begin() + std::ptrdiff_t(first), tokens.end());
    }

    Workspace &m_ws;
    const std::uint8_t *m_data;
    std::size_t m_n;
    std::uint32_t m_fixed[8];
    int m_fixedCount = 0;
    std::size_t m_runEnd[8] = {};
    const std::uint8_t *m_bits = nullptr;
    std::uint64_t m_mask1, m_mask2;
    int m_key3;
    std::size_t m_t1, m_t2, m_t3;
};

// ---------------------------------------------------------------- blocks

// Rough bits of a block under its own codes, from token counts: the ideal
// code lengths plus a header guess. Only compares ways to cut the stream.
double estimateBlockBits(const Histogram &h)
{
    const auto log2of = [](std::uint64_t v) { return log2Of(v); };
    std::uint64_t litTotal = 1, distTotal = 0;
    int used = 0;
    for (int s = 0; s < 286; ++s) {
        litTotal += h.litLen[s];
        used += h.litLen[s] != 0;
    }
    for (int s = 0; s < 30; ++s) {
        distTotal += h.dist[s];
        used += h.dist[s] != 0;
    }
    double bits = 0;
    const double lt = log2of(litTotal), dt = log2of(distTotal);
    for (int s = 0; s < 286; ++s)
        if (h.litLen[s])
            bits += h.litLen[s] * (lt - log2of(h.litLen[s]));
    for (int s = 0; s < 30; ++s)
        if (h.dist[s])
            bits += h.dist[s] * (dt - log2of(h.dist[s]));
    for (int s = 265; s < 285; ++s)
        bits += h.litLen[s] * double((s - 261) / 4);
    for (int s = 4; s < 30; ++s)
        bits += h.dist[s] * double(kSym.distExtraBits[s]);
    return bits + 60 + 4.0 * used;
}

// Block starts (token indices): the stream cut into chunks, then neighbours
// merged while merging saves bits.
void chooseBlocks(const std::vector<Token> &tokens, std::vector<std::size_t> &starts)
{
    const std::size_t chunk = kPieceTokens;
    struct Part
    {
        std::size_t start;
        Histogram h;
        double bits;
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
        if (bestQ + 1 < parts.size())
            parts[bestQ].gainWithNext = gain(bestQ);
        if (bestQ > 0)
            parts[bestQ - 1].gainWithNext = gain(bestQ - 1);
    }
    starts.clear();
    for (const Part &p : parts)
        starts.push_back(p.start);
}

} // namespace

void deflatePngRows(const std::uint8_t *rows, std::size_t size, std::size_t stride, int pixelBytes,
                    std::vector<std::uint8_t> &out)
{
    // Reused from call to call: a fresh megabyte of tables and arrays would
    // cost more in page faults than a small picture takes to compress.
    static thread_local Workspace workspace;
    std::vector<Token> &tokens = workspace.tokens;
    Parser(workspace, rows, size, stride, pixelBytes).parse(tokens);
    std::vector<std::size_t> starts;
    if (tokens.empty())
        starts.push_back(0);
    else
        chooseBlocks(tokens, starts);

    // zlib header: deflate with a 32 KiB window, maximum compression, no
    // preset dictionary; 0x78da is a multiple of 31 as the check requires.
    out.push_back(0x78);
    out.push_back(0xda);
    BitWriter writer(out);
    std::size_t raw = 0;
    for (std::size_t q = 0; q < starts.size(); ++q) {
        const std::size_t end = q + 1 < starts.size() ? starts[q + 1] : tokens.size();
        std::size_t rawSize = 0;
        for (std::size_t k = starts[q]; k < end; ++k) {
            const unsigned length = tokenLength(tokens[k]);
            rawSize += length ? length : 1;
        }
        writeBlock(writer, tokens.data() + starts[q], end - starts[q], rows + raw, rawSize,
                   q + 1 == starts.size());
        raw += rawSize;
    }
    writer.reserve(8);
    writer.alignToByte();
    const std::uint32_t adler = std::uint32_t(adler32_z(adler32(0, nullptr, 0), rows, size));
    const std::uint8_t trailer[4] = {std::uint8_t(adler >> 24), std::uint8_t(adler >> 16),
                                     std::uint8_t(adler >> 8), std::uint8_t(adler)};
    writer.bytes(trailer, 4);
    writer.finish();
}

} // namespace quiro
