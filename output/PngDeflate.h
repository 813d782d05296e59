// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quiro {

// Compresses the rows of a PNG picture, each its filter byte then its pixels,
// into a zlib stream appended to out. Made for our pictures: flat areas, rows
// repeating the one above, antialiased edges and text. Matches are looked for
// first at the distances that matter between pixels (the pixel to the left,
// the ones above), then through hash tables; the parse is a shortest path over
// the bytes, costed with the codes of the slice before, and the tokens are
// cut into blocks where new codes pay for their header. `size` is a whole
// number of rows of `stride` bytes; `pixelBytes` is 3 for RGB, 4 for RGBA and
// 1 for pictures of one byte a pixel or less. Allocation failures throw
// std::bad_alloc.
void deflatePngRows(const std::uint8_t *rows, std::size_t size, std::size_t stride, int pixelBytes,
                    std::vector<std::uint8_t> &out);

} // namespace quiro
