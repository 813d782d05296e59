// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry point for the design reader: any bytes, as a design file or
// as a PNG carrying one, must be read or refused with an error, never crash,
// hang or read outside the buffer. A design that is read must write and read
// back to itself.
#include "base/QuiroError.h"
#include "output/PngText.h"
#include "stage/Design.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
            const std::optional<QString> text = quiro::readPngText(bytes, "quiro-design");
            if (!text)
                return 0;
            bytes = text->toUtf8();
        }
        const quiro::Design design = quiro::designFromJson(bytes);
        if (!(quiro::designFromJson(quiro::designToJson(design)) == design))
            std::abort();
    } catch (const quiro::QuiroError &) {
    }
    return 0;
}
