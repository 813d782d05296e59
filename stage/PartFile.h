// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/BmpDecoder.h"

#include <QString>

namespace quiro {

// "Faces//" + prefix + number + ".bmp"; number 0 leaves the number out.
QString partPath(const char *prefix, int number = 0);

// The part's name in a part-file path: "Faces//Ch5.bmp" -> "Ch5".
QString partNameOf(const QString &path);

// Reads a part file whole and decodes it. The path is relative to the working
// directory ("Faces//Ch5.bmp"), read from the folder resolvePartPath() picks
// (stage/PartFolder.h). A zero-byte file gives an empty picture. Throws
// QuiroError naming the full path of the file tried: with the system's reason
// when the file cannot be opened or read, or as an invalid bitmap.
DecodedBitmap loadPartFile(const QString &partName);

// Decodes a part file ahead of its use, so that its load later is quick; any
// failure is left for that load to report.
void prefetchPartFile(const QString &partName) noexcept;

} // namespace quiro
