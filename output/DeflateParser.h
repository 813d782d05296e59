// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parser of our DEFLATE encoder (see output/PngDeflate.h): it finds the
// matches and picks the tokens.

#include "output/DeflateAlphabet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quiro::deflate {

// The parser's working arrays, kept from one picture to the next.
struct Workspace
{
    std::vector<std::uint8_t> fixedBits;
    std::vector<std::uint64_t> events;
    std::vector<std::uint32_t> table;
    std::vector<std::uint32_t> cost;
    std::vector<Token> arrival;
    std::vector<Token> tokens;
};

// Replaces tokens with the tokens standing for the n bytes at data: rows of
// `stride` bytes, `pixelBytes` a pixel (as deflatePngRows takes them).
void parseRows(Workspace &ws, const std::uint8_t *data, std::size_t n, std::size_t stride,
               int pixelBytes, std::vector<Token> &tokens);

} // namespace quiro::deflate
