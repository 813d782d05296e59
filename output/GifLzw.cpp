// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/GifLzw.h"

#include <algorithm>
#include <cstddef>

namespace quiro {

namespace {

constexpr int kTableSize = 4096; // 12-bit codes

// Codes packed from the lowest bit of each byte up, as GIF reads them.
class CodeWriter
{
public:
    void put(int code, int bits)
    {
        m_buffer |= std::uint32_t(code) << m_filled;
        m_filled += bits;
        while (m_filled >= 8) {
            m_bytes.push_back(std::uint8_t(m_buffer));
            m_buffer >>= 8;
            m_filled -= 8;
        }
    }
    std::vector<std::uint8_t> finish()
    {
        if (m_filled > 0)
            m_bytes.push_back(std::uint8_t(m_buffer));
        return std::move(m_bytes);
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint32_t m_buffer = 0;
    int m_filled = 0;
};

} // namespace

std::vector<std::uint8_t> gifLzwCode(const GifPixels &pixels, int minCodeSize, GifLzwWay way)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    const std::size_t alphabet = std::size_t(clearCode);
    const std::size_t count = pixels.entry.size();
    const bool withOthers = pixels.other.size() == count;

    // The pixel's choices: its entry, and its other one when that is usable.
    auto optionsOf = [&](std::size_t i, int &a, int &b) {
        a = pixels.entry[i];
        b = withOthers ? pixels.other[i] : -1;
        if (b < 0 || b >= clearCode || b == a)
            b = -1;
    };
    auto offers = [&](std::size_t i, int symbol) {
        int a, b;
        optionsOf(i, a, b);
        return symbol == a || symbol == b;
    };
    // The symbol a new string starts with: the one the pixel before took (a
    // run goes on), else one the pixel after can take too; else as `ties`
    // says.
    auto startOf = [&](std::size_t i, int previous) {
        int a, b;
        optionsOf(i, a, b);
        if (b < 0)
            return a;
        auto score = [&](int s) {
            return (s == previous ? 2 : 0) + (i + 1 < count && offers(i + 1, s) ? 1 : 0);
        };
        return score(b) > score(a) || (score(b) == score(a) && way.ties == GifTies::Other) ? b : a;
    };

    // child[prefix * alphabet + symbol]: the code of that string, 0 for none
    // (no string's code is 0: the roots are not stored here).
    std::vector<std::uint16_t> child(std::size_t(kTableSize) * alphabet, 0);
    // How many pixels from i on a known string starting at `code` still
    // matches, taking either choice of a pixel.
    auto reach = [&](int code, std::size_t i) {
        std::size_t n = 0;
        for (; i + n < count; ++n) {
            int a, b;
            optionsOf(i + n, a, b);
            const std::size_t base = std::size_t(code) * alphabet;
            const int viaA = child[base + std::size_t(a)];
            const int viaB = b >= 0 ? child[base + std::size_t(b)] : 0;
            if (!viaA && !viaB)
                break;
            code = viaA && viaB ? std::max(viaA, viaB) : (viaA ? viaA : viaB);
        }
        return n;
    };
    std::vector<std::size_t> filled;
    filled.reserve(kTableSize);
    const int tableLimit = std::clamp(way.tableLimit, clearCode + 3, kTableSize);

    CodeWriter out;
    int codeSize = minCodeSize + 1;
    int next = clearCode + 2;
    out.put(clearCode, codeSize);
    if (count == 0) {
        out.put(endCode, codeSize);
        return out.finish();
    }
    int symbol = startOf(0, -1);
    int prefix = symbol;
    for (std::size_t i = 1; i < count; ++i) {
        int a, b;
        optionsOf(i, a, b);
        const std::size_t base = std::size_t(prefix) * alphabet;
        const int viaA = child[base + std::size_t(a)];
        const int viaB = b >= 0 ? child[base + std::size_t(b)] : 0;
        if (viaA || viaB) {
            // Both continue a known string: take the one that goes on further.
            bool takeB = !viaA;
            if (viaA && viaB)
                takeB = reach(viaB, i + 1) > reach(viaA, i + 1);
            prefix = takeB ? viaB : viaA;
            symbol = takeB ? b : a;
            continue;
        }
        out.put(prefix, codeSize);
        // The new string starts with the choice whose known strings reach
        // further; on a tie, as startOf says.
        if (b >= 0) {
            const std::size_t reachA = reach(a, i + 1), reachB = reach(b, i + 1);
            symbol = reachA != reachB ? (reachB > reachA ? b : a) : startOf(i, symbol);
        } else {
            symbol = a;
        }
        if (next < tableLimit) {
            const std::size_t slot = base + std::size_t(symbol);
            child[slot] = std::uint16_t(next);
            filled.push_back(slot);
            ++next;
            // A reader adds this string one code later, so the wider codes
            // begin once the table holds a code that needs them.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            out.put(clearCode, codeSize);
            for (const std::size_t slot : filled)
                child[slot] = 0;
            filled.clear();
            next = clearCode + 2;
            codeSize = minCodeSize + 1;
        }
        prefix = symbol;
    }
    out.put(prefix, codeSize);
    // Reading that last code, a reader adds one more string and may widen its
    // codes before it reads the end code.
    if (next >= (1 << codeSize) && codeSize < 12)
        ++codeSize;
    out.put(endCode, codeSize);
    return out.finish();
}

} // namespace quiro
