#pragma once

#include "stage/BmpDecoder.h"

#include <QString>

namespace quiro {

// "Faces//" + prefix + number + ".bmp"; number 0 leaves the number out.
QString partPath(const char *prefix, int number = 0);

// The part's name in a part-file path: "Faces//Ch5.bmp" -> "Ch5".
QString partNameOf(const QString &path);

// Reads a part file (a path relative to the working directory) whole and
// decodes it. A zero-byte file gives an empty picture. Throws QuiroError
// naming the full path: with the system's reason when the file cannot be
// opened or read, or as an invalid bitmap.
DecodedBitmap loadPartFile(const QString &path);

} // namespace quiro
