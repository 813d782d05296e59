// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry point for our DEFLATE encoder, checked against zlib: any
// rows must come back from zlib's inflate exactly as they went in, from a
// stream that ends where zlib's does and that is not much larger than the
// rows stored as they are. The first byte picks the bytes a pixel (1, 3 or 4)
// and, with the second, the row width; the rest, cut to whole rows of that
// width behind their filter byte, are the rows.
#include "output/PngDeflate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static constexpr int kPixelBytes[3] = {1, 3, 4};
    const int pixelBytes = kPixelBytes[data[0] % 3];
    const std::size_t width = 1 + data[1] + 256 * std::size_t((data[0] / 3) % 4);
    const std::size_t stride = width * std::size_t(pixelBytes) + 1;
    const std::uint8_t *rows = data + 2;
    const std::size_t rowsSize = (size - 2) / stride * stride;

    std::vector<std::uint8_t> stream;
    quiro::deflatePngRows(rows, rowsSize, stride, pixelBytes, stream);

    // Room for one byte more than the rows, so that a stream that would give
    // too much shows it.
    std::vector<std::uint8_t> back(rowsSize + 1);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        std::abort();
    z.next_in = stream.data();
    z.avail_in = uInt(stream.size());
    z.next_out = back.data();
    z.avail_out = uInt(back.size());
    const int status = inflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    const uInt unread = z.avail_in;
    inflateEnd(&z);
    if (status != Z_STREAM_END || unread != 0 || produced != rowsSize ||
        std::memcmp(back.data(), rows, rowsSize) != 0)
        std::abort();
    // Each block is the smallest of dynamic, fixed and stored, so the stream
    // stays within the stored blocks' few bytes a block past the rows.
    if (stream.size() > rowsSize + rowsSize / 128 + 32)
        std::abort();
    return 0;
}
