// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DeflateParser.h"

#include "output/DeflateCost.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quiro::deflate {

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
// In the units of kCostScale, so the two must change together.
constexpr std::uint32_t kBeatenMargin = 8; // one bit
// At most this many run starts are offered as match ends from a long match.
constexpr int kRunStartsOffered = 16;
// Hash tables for repeats at other distances: 3-byte (4 for RGBA) keys,
// 6-byte (8) keys and 12-byte (16) keys, each bucket holding the latest
// positions, newest first.
constexpr int kHashBits = 13;
// pushFront() shifts only buckets of 2, 4 or 8, so another number of ways needs a case there.
// Together the tables take 14 * 8192 entries of 4 bytes, 448 KB.
constexpr int kWays1 = 2;
constexpr int kWays2 = 4;
constexpr int kWays3 = 8;

// The copy allows any alignment. The key masks and matchLength() count on the first byte landing
// in the low bits, as on a little-endian machine.
inline std::uint64_t load64(const std::uint8_t *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Compares 8 bytes at a time; the lowest set bit of the difference lies in the first byte that
// differs, so bit 17 means 2 equal bytes. Nothing is read at or past limit, which the caller must
// keep within the data. The two ranges may overlap, as they do for short distances.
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

// The longest match at one distance; every shorter length down to 3 matches there too, which is
// what relaxLengths() relies on.
struct Candidate
{
    std::uint32_t length;
    std::uint32_t distance;
    std::uint32_t cost; // distance bits
};

// Finds a cheap token sequence as a shortest path: byte positions are the nodes, literals and
// matches the steps, and Costs gives their prices. Each slice is first marked with where the fixed
// distances repeat, then parsed, and its histogram prices the next one. The hash tables and
// m_runEnd hold positions in the whole data, so they carry over from slice to slice.
class Parser
{
public:
    Parser(Workspace &ws, const std::uint8_t *data, std::size_t n, std::size_t stride,
           int pixelBytes)
        : m_ws(ws), m_data(data), m_n(n)
    {
        // Distances below zero wrap around to huge values and fail the kWindow test; zero and
        // repeated ones are dropped as well. For 3-byte pixels and a stride of 301 this gives 3,
        // 301, 298, 304, 1 and 295.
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
        // Positions are stored plus one, so 0 marks an empty slot. Clearing is required: entries
        // left from another picture would point into the wrong data.
        ws.table.assign(m_t3 + (std::size_t(kWays3) << kHashBits), 0);
    }

    // Slices must go in order, as matches look back into earlier ones. Only the tokens added by
    // the current slice go into its histogram.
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
        // The 16 bytes in front make room for out[-1].
        bits.resize(count + 80);
        std::uint8_t *out = bits.data() + 16; // out[-1] is the position before
        // Without the position before, a run that continues from the previous slice would look as
        // if it started here.
        out[-1] = from ? equalBitsAt(from - 1) : 0;
        std::size_t farthest = 0;
        for (int k = 0; k < m_fixedCount; ++k)
            farthest = std::max<std::size_t>(farthest, m_fixed[k]);
        std::size_t i = from;
        // Up to the farthest distance, looking back could reach before the data, so these
        // positions take the checked path.
        for (; i < to && i < farthest; ++i)
            out[i - from] = equalBitsAt(i);
#if defined(__SSE2__)
        // The load at i + 2 reads up to byte i + 17, hence the second condition.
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
                // Each byte of eq is all ones or zero, so this leaves bit k in the positions that
                // match at distance k.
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
            // A start is a bit set now and not at the position before. As k goes up by 16, the 16
            // flags never straddle two words.
            const __m128i none = _mm_cmpeq_epi8(_mm_andnot_si128(prev, cur), _mm_setzero_si128());
            events[k >> 6] |= std::uint64_t(std::uint16_t(~_mm_movemask_epi8(none))) << (k & 63);
        }
#endif
        // previous[k] is out[k - 1], out[-1] included, without the unsigned
        // k - 1 that would wrap around for k = 0.
        const std::uint8_t *previous = out - 1;
        for (; k < count; ++k)
            if (out[k] & ~previous[k])
                events[k >> 6] |= std::uint64_t(1) << (k & 63);
        // Points into the workspace, and holds for this slice only: the next call may move or
        // overwrite the buffer.
        m_bits = out;
    }

    // The last two positions have no three bytes to compare and get no bits. This must agree with
    // the vector loop, which does the same test for 16 positions.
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
        // The first word is masked so that starts before `from` do not count: for 70, bits 0 to 5
        // of word 1 are cleared. Returns `to` when there is none before it.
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

    // The highest bits of the product are kept because every byte of the key can influence them.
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
        // Joins the first and last 8 bytes of the key. For 12-byte keys the second load starts at
        // i + 4 and overlaps the first; for 16 bytes it starts at i + 8. The caller must ensure
        // that 16 bytes remain.
        const std::uint64_t h =
            v * 0x9E3779B97F4A7C15ull ^ load64(m_data + i + m_key3 - 8) * 0xC2B2AE3D27D4EB4Full;
        return unsigned((h * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
    }

    // Moves the entries one place back, losing the oldest. The newest-first order lets the search
    // stop at the first empty or too distant entry.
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
        // The longest key reads 16 bytes, so the last 15 positions are never entered.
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
        // The compares below are signed, which works because costs stay far below 2 to the power
        // 31, kUnreached included.
        const __m128i add = _mm_set1_epi32(int(from));
        const __m128i dist = _mm_set1_epi32(int(distance));
        __m128i lengths = _mm_setr_epi32(3, 4, 5, 6);
        const __m128i four = _mm_set1_epi32(4);
        const __m128i last = _mm_set1_epi32(int(longest) + 1);
        // The last group may run past `longest`; those lanes keep their old values. For 5, the
        // lanes are 3, 4, 5 and 6, and 6 fails the test against last = 6. Up to three entries
        // beyond are still read and written back, so both arrays need spare room.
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

    // cost[r] is the cheapest way found to reach r, and arrival[r] the token that ends there.
    // Every token moves forward, so cost[r] is final once the loop comes to r. The end is always
    // reached: a position either offers a step forward or is skipped because a later one is
    // already reached.
    void parseSegment(std::size_t s, std::size_t e, const Costs &c, std::vector<Token> &tokens)
    {
        const std::size_t len = e - s;
        // The spare entries serve the look-ahead and the 4-wide writes. No token ends past len, so
        // they stay unreached and can never beat a position.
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
            // Long matches and skipped positions can leave gaps that no path reaches; these are
            // not entered in the hash tables either.
            if (base == kUnreached)
                continue;
            const std::size_t i = s + r;
            // A position that a later one within reach already beats is not
            // worth starting from; it still feeds the match finder.
            bool beaten = false;
            // With a base of 800, position r + 2 beats this one if it is reached for at most 816.
            for (unsigned q = 1; q <= kBeatenWithin; ++q)
                beaten |= cost[r + q] <= base + kBeatenMargin * q;
            if (beaten) {
                insert(i);
                continue;
            }
            // A match stops at the end of the slice, because the next slice starts its path
            // exactly there.
            const unsigned limit = unsigned(std::min<std::size_t>(kMaxMatch, e - i));
            int count = 0;
            unsigned best = 0;
            if (limit >= kMinMatch) {
                for (unsigned bits = m_bits[r]; bits; bits &= bits - 1) {
                    const int k = __builtin_ctz(bits);
                    const std::size_t d = m_fixed[k];
                    // m_runEnd[k] is where the current run at this distance stops, so a run is
                    // measured once and then used from each position inside it. If it goes from
                    // 100 to 1000, position 900 has 100 bytes left without a comparison.
                    if (i >= m_runEnd[k]) {
                        // The mark already proves three equal bytes. The run is followed past the
                        // slice, in steps of 4096, until a difference or the end of the data.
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
                    // A match of this length from the fixed distances is good enough that the
                    // tables are not searched.
                    if (best < kLongMatch) {
                        // Starting from 2, the first match accepted has at least 3 bytes, and each
                        // later one must be longer than those found before.
                        unsigned found = 2;
                        auto probe = [&](const std::uint32_t *bucket, int ways) {
                            for (int w = 0; w < ways; ++w) {
                                const std::uint32_t p1 = bucket[w];
                                if (!p1)
                                    break;
                                const std::size_t d = i + 1 - p1;
                                // The entries after this one are older and so even farther away.
                                if (d > kWindow)
                                    break;
                                const std::uint8_t *p = m_data + (p1 - 1);
                                // A longer match must agree at byte `found`, so this rejects most
                                // entries cheaply; the test of limit comes first to keep the read
                                // within range.
                                if (found >= limit || p[found] != m_data[i + found])
                                    continue;
                                const unsigned l = matchLength(m_data + i, p, limit);
                                if (l <= found)
                                    continue;
                                found = l;
                                // The distance may already be there, from the fixed ones or from
                                // another table, and offering it twice gains nothing.
                                bool known = false;
                                for (int q = 0; q < count; ++q)
                                    known |= cand[q].distance == d;
                                if (!known) {
                                    cand[count++] = {l, std::uint32_t(d), c.distance(unsigned(d))};
                                    best = std::max(best, l);
                                }
                            }
                        };
                        // The longest keys go first, since they tend to raise `found` early; the
                        // shortest is tried only when the others gave nothing.
                        probe(b3, kWays3);
                        probe(b2, kWays2);
                        if (found < kMinMatch)
                            probe(b1, kWays1);
                    }
                    // Entered after the search, or the position would find itself at distance 0.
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
                // Here each distance is offered at full length only, which saves trying up to 256
                // lengths at each position of a long repeat.
                for (int k = 0; k < count; ++k) {
                    const unsigned l = cand[k].length;
                    const std::uint32_t v2 = base + c.length[l] + cand[k].cost;
                    if (v2 < cr[l]) {
                        cr[l] = v2;
                        ar[l] = matchToken(l, cand[k].distance);
                    }
                }
                // Where another fixed distance begins to repeat, it may pay to end this match and
                // switch. With r = 10, best = 40 and a start at 25, a match of 15 is offered.
                std::size_t at = r + kMinMatch;
                for (int m = 0; m < kRunStartsOffered; ++m, ++at) {
                    at = nextEvent(at, r + best);
                    if (at >= r + best)
                        break;
                    const unsigned l = unsigned(at - r);
                    std::uint32_t bestCost = kUnreached;
                    std::uint32_t bestDist = 0;
                    // The cheapest distance that reaches this far; the longest candidate always
                    // does, so one is found.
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
        // arrival gives the tokens last to first: a match steps back by its length, a literal,
        // whose length reads as 0, by one. Only the tokens of this slice are then reversed, as the
        // earlier ones are already in order.
        for (std::size_t j = len; j > 0;) {
            const Token t = arrival[j];
            tokens.push_back(t);
            const unsigned l = tokenLength(t);
            j -= l ? l : 1;
        }
        std::reverse(tokens.begin() + std::ptrdiff_t(first), tokens.end());
    }

    // Borrowed, like the data: both must outlive the parser. Buffers grown for one slice are used
    // again for the next.
    Workspace &m_ws;
    const std::uint8_t *m_data;
    std::size_t m_n;
    // The index is also the bit number in the marks, which are bytes, so there can be no more than
    // 8.
    std::uint32_t m_fixed[8];
    int m_fixedCount = 0;
    // Positions in the whole data; 0 forces a measurement at the first mark.
    std::size_t m_runEnd[8] = {};
    const std::uint8_t *m_bits = nullptr;
    std::uint64_t m_mask1, m_mask2;
    int m_key3;
    std::size_t m_t1, m_t2, m_t3;
};

} // namespace

// Replaces the contents of tokens; no data gives no tokens. The stride and pixel size only suggest
// distances and key lengths: every match is compared byte by byte, so other values change the size
// of the result, not what it decodes to. The tables hold 32-bit positions, so n must stay below 2
// to the power 32.
void parseRows(Workspace &ws, const std::uint8_t *data, std::size_t n, std::size_t stride,
               int pixelBytes, std::vector<Token> &tokens)
{
    Parser(ws, data, n, stride, pixelBytes).parse(tokens);
}

} // namespace quiro::deflate
