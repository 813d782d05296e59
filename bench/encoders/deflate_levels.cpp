// SPDX-License-Identifier: GPL-3.0-or-later
// Sets our DEFLATE encoder beside zlib and libdeflate at each of their
// levels, on the very rows our PNG writer compresses for an opaque avatar
// (RGB, every row unfiltered), and beside optipng -o2's compressed bytes for
// the same pixels. Per picture and encoder: the zlib stream's bytes and the
// median time of 15 calls, in milliseconds; then the fastest setting of each
// library whose stream is no larger than optipng's.
// Usage: deflate_levels PICTURE.bmp OPTIPNG.png [PICTURE.bmp OPTIPNG.png ...]
// compare.sh runs it on the 345 x 385 opaque avatars it wrote. libdeflate's
// rows are there when the program was built with it (apt-get install
// libdeflate-dev); it is only measured, never used by the editor.
#include "output/PngDeflate.h"

#include "MedianTime.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>
#if defined(QUIRO_HAVE_LIBDEFLATE)
#include <libdeflate.h>
#endif

namespace {

struct Result
{
    std::string encoder;
    std::size_t bytes = 0;
    double ms = 0;
};

// Median time of 15 calls, and the bytes of the last.
Result measure(const std::string &name, const std::function<std::size_t()> &compress)
{
    std::size_t bytes = 0;
    const double ms = medianMs([&] { bytes = compress(); });
    return {name, bytes, ms};
}

// The picture's rows as our PNG writer gives them to the compressor for an
// opaque picture of many colours: filter byte 0, then R, G, B per pixel.
std::vector<std::uint8_t> pngRows(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const std::size_t rowBytes = std::size_t(rgb.width()) * 3;
    std::vector<std::uint8_t> rows((rowBytes + 1) * std::size_t(rgb.height()), 0);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rowBytes, rows.begin() + (rowBytes + 1) * y + 1);
    return rows;
}

// The bytes of every IDAT chunk of a PNG file: its zlib stream.
std::size_t idatBytes(const QByteArray &png)
{
    std::size_t total = 0;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto *p = reinterpret_cast<const unsigned char *>(png.constData() + at);
        const std::uint32_t length =
            std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        if (png.mid(at + 4, 4) == "IDAT")
            total += length;
        at += 12 + qsizetype(length);
    }
    return total;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s PICTURE.bmp OPTIPNG.png [...]\n", argv[0]);
        return 2;
    }
    for (int a = 1; a + 1 < argc; a += 2) {
        const QImage picture(QString::fromLocal8Bit(argv[a]));
        QFile optimised(QString::fromLocal8Bit(argv[a + 1]));
        if (picture.isNull() || !optimised.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s or %s\n", argv[a], argv[a + 1]);
            return 1;
        }
        const std::size_t target = idatBytes(optimised.readAll());
        const std::vector<std::uint8_t> rows = pngRows(picture);
        const std::size_t stride = std::size_t(picture.width()) * 3 + 1;
        std::vector<std::uint8_t> out(compressBound(uLong(rows.size())) + 64);

        std::vector<Result> results;
        results.push_back(measure("ours", [&] {
            std::vector<std::uint8_t> stream;
            quiro::deflatePngRows(rows.data(), rows.size(), stride, 3, stream);
            return stream.size();
        }));
        for (int level : {1, 6, 9})
            results.push_back(measure("zlib " + std::to_string(level), [&] {
                uLongf size = uLongf(out.size());
                compress2(out.data(), &size, rows.data(), uLong(rows.size()), level);
                return std::size_t(size);
            }));
#if defined(QUIRO_HAVE_LIBDEFLATE)
        for (int level = 1; level <= 12; ++level) {
            libdeflate_compressor *c = libdeflate_alloc_compressor(level);
            results.push_back(measure("libdeflate " + std::to_string(level), [&] {
                return libdeflate_zlib_compress(c, rows.data(), rows.size(), out.data(),
                                                out.size());
            }));
            libdeflate_free_compressor(c);
        }
#endif
        std::printf("%s: %dx%d, optipng -o2 stream %zu bytes\n", argv[a], picture.width(),
                    picture.height(), target);
        std::printf("  %-14s %8s %8s %9s\n", "encoder", "bytes", "ms", "/optipng");
        for (const Result &r : results)
            std::printf("  %-14s %8zu %8.2f %9.3f\n", r.encoder.c_str(), r.bytes, r.ms,
                        double(r.bytes) / double(target));
        for (const char *family : {"ours", "zlib", "libdeflate"}) {
            const Result *fastest = nullptr;
            bool measured = false;
            for (const Result &r : results) {
                if (r.encoder.rfind(family, 0) != 0)
                    continue;
                measured = true;
                if (r.bytes <= target && (!fastest || r.ms < fastest->ms))
                    fastest = &r;
            }
            if (!measured)
                continue;
            if (fastest)
                std::printf("  fastest %s no larger than optipng: %s, %.2f ms\n", family,
                            fastest->encoder.c_str(), fastest->ms);
            else
                std::printf("  no %s setting measured here is as small as optipng\n", family);
        }
    }
    return 0;
}
