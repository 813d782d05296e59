// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/BmpDecoder.h"
#include "stage/PartName.h"

namespace quiro {

// Reads a part's file whole and decodes it: partFilePath(part) ("Faces//Ch5.bmp"),
// read from the folder resolvePartPath() picks (stage/PartFolder.h). A
// zero-byte file gives an empty picture. Throws QuiroError naming the full
// path of the file tried: with the system's reason when the file cannot be
// opened or read, or as an invalid bitmap.
DecodedBitmap loadPartFile(const PartName &part);

// The same for a bitmap file named by its path, wherever it is (the asset
// tools read part files from the folders they make).
DecodedBitmap loadBitmapFile(const QString &path);

// Decodes a part file ahead of its use, so that its load later is quick; any
// failure is left for that load to report.
void prefetchPartFile(const PartName &part) noexcept;

} // namespace quiro
