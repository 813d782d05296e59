// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The blocks of our DEFLATE encoder (see output/PngDeflate.h): where they
// start, and each written as dynamic, fixed or stored.

#include "output/DeflateAlphabet.h"
#include "output/DeflateBitWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quiro::deflate {

// Block starts (token indices): the stream cut into chunks, then neighbours
// merged while merging saves bits.
void chooseBlocks(const std::vector<Token> &tokens, std::vector<std::size_t> &starts);

// One block of tokens standing for raw bytes [raw, raw + rawSize): dynamic,
// fixed or stored, whichever is smallest.
void writeBlock(BitWriter &w, const Token *tokens, std::size_t count, const std::uint8_t *raw,
                std::size_t rawSize, bool last);

} // namespace quiro::deflate
