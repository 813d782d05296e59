// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PngDeflate.h"

#include "output/DeflateAlphabet.h"
#include "output/DeflateBitWriter.h"
#include "output/DeflateBlocks.h"
#include "output/DeflateParser.h"

#include <zlib.h>

namespace quiro {

using namespace deflate;

void deflatePngRows(const std::uint8_t *rows, std::size_t size, std::size_t stride, int pixelBytes,
                    std::vector<std::uint8_t> &out)
{
    // Reused from call to call: a fresh megabyte of tables and arrays would
    // cost more in page faults than a small picture takes to compress.
    static thread_local Workspace workspace;
    std::vector<Token> &tokens = workspace.tokens;
    parseRows(workspace, rows, size, stride, pixelBytes, tokens);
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
