// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bit writer of our DEFLATE encoder (see output/PngDeflate.h).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quiro::deflate {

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

} // namespace quiro::deflate
