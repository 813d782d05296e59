// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/BmpDecoder.h"

#include <QByteArray>

#include <optional>

namespace quiro {

// Decoded part pictures by the bytes of their file. A file is still opened
// and read at every load, so a changed file is always seen; only the decoding
// of bytes seen before is spared. Loads of the same part then share one
// picture, which keeps the history of a long session and a batch of
// thousands of avatars small. Safe to use from several threads.
// A part file's bytes named in one word: their size and a 128-bit hash, in
// hexadecimal ("34102-0123abcd..."). Two different files sharing one would
// take longer than the universe's age of tries.
QByteArray partFingerprint(const QByteArray &bytes);

class PartCache
{
public:
    // The decoded picture of these exact bytes, if it is in the cache.
    static std::optional<DecodedBitmap> find(const QByteArray &bytes);
    static void insert(const QByteArray &bytes, const DecodedBitmap &bitmap);
};

} // namespace quiro
