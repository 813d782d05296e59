// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry point: any input must either decode or throw InvalidBitmap, never crash,
// read outside the buffer or hang. A decoded picture must be what the decoder promises.
#include "stage/BmpDecoder.h"

#include <QByteArray>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Keep each run small and fast: 16 MB is a 2048 x 2048 picture.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(16);
        return true;
    }();
    (void)limited;

    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const quiro::DecodedBitmap decoded = quiro::decodeBmp(bytes);
        if (size == 0) {
            if (!decoded.image.isNull())
                std::abort();
        } else if (decoded.image.isNull() || decoded.image.format() != QImage::Format_RGB32) {
            std::abort();
        }
    } catch (const quiro::InvalidBitmap &) {
    }
    return 0;
}
