// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/QuiroError.h"

#include <QImage>

class QByteArray;

namespace quiro {

// Raised for any file that is not a wholly valid Windows bitmap. The default message is the
// one shown to the user; the loader adds the file's path in front of it.
class InvalidBitmap : public QuiroError
{
public:
    using QuiroError::QuiroError;
    InvalidBitmap() : QuiroError(defaultMessage()) {}
    static QString defaultMessage() { return QStringLiteral("L'image bitmap n'est pas valide."); }
};

struct DecodedBitmap
{
    QImage image;            // Format_RGB32, opaque; null only for empty input
    bool monochrome = false; // 1-bit file: its transparent colour is white, not the corner pixel
};

// Decodes a whole BMP file held in memory. Empty input gives a null image and no error.
// A file that is broken throws InvalidBitmap: truncated pixel data or run-length stream, sizes,
// offsets or palette indices out of bounds, a picture past the allocation limit, anything that
// is not a BMP. What real writers do is accepted: a wrong or zero image size, a short palette
// (colours used), any fourth palette byte, top-down rows, colour-space and profile data in V4
// and V5 headers, bytes after the pixel data. Run-length pixels past the row's end are dropped
// and pixels the stream never writes take palette index 0 (see decodeRle). Accepted: core (12),
// info (40), V2 (52), V3 (56), OS/2 2.x (64), V4 (108) and V5 (124) headers; 1, 4 and 8 bits
// with a palette, 16, 24 and 32 bits; uncompressed, RLE8, RLE4 and bit fields (16 and 32 bits).
// Alpha is never read: the picture is opaque. The picture may need at most
// QImageReader::allocationLimit() megabytes at 4 bytes a pixel, and never more than 32768
// pixels a side.
DecodedBitmap decodeBmp(const QByteArray &bytes);

} // namespace quiro
