// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/PartCache.h"

#include "stage/RecentCache.h"

#include <QHash>

#include <xxhash.h>

namespace quiro {

namespace {

// All 225 parts decoded take about 33 MiB; the oldest go beyond this.
constexpr qsizetype kBudgetBytes = 32 * 1024 * 1024;

// The size and a 128-bit fingerprint of the bytes: two different part files
// sharing one would take longer than the universe's age of tries.
struct Key
{
    qsizetype size;
    quint64 low;
    quint64 high;
    friend bool operator==(const Key &, const Key &) = default;
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.size, key.low);
}

Key keyOf(const QByteArray &bytes)
{
    const XXH128_hash_t h = XXH3_128bits(bytes.constData(), size_t(bytes.size()));
    return {bytes.size(), h.low64, h.high64};
}

RecentCache<Key, DecodedBitmap> &cache()
{
    static RecentCache<Key, DecodedBitmap> c(kBudgetBytes);
    return c;
}

} // namespace

QByteArray partFingerprint(const QByteArray &bytes)
{
    const Key key = keyOf(bytes);
    return QByteArray::number(key.size) + '-' +
           QByteArray::number(key.high, 16).rightJustified(16, '0') +
           QByteArray::number(key.low, 16).rightJustified(16, '0');
}

std::optional<DecodedBitmap> PartCache::find(const QByteArray &bytes)
{
    return cache().find(keyOf(bytes));
}

void PartCache::insert(const QByteArray &bytes, const DecodedBitmap &bitmap)
{
    cache().insert(keyOf(bytes), bitmap, bitmap.image.sizeInBytes());
}

} // namespace quiro
