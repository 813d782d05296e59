#include "stage/PartCache.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <list>

#include <xxhash.h>

namespace quiro {

namespace {

// All 152 parts decoded take about 22 MiB; the oldest go beyond this.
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

struct Entry
{
    DecodedBitmap bitmap;
    std::list<Key>::iterator age;
};

struct Cache
{
    QMutex mutex;
    QHash<Key, Entry> entries;
    std::list<Key> ages; // most recently used first
    qsizetype bytes = 0;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

std::optional<DecodedBitmap> PartCache::find(const QByteArray &bytes)
{
    Cache &c = cache();
    const Key key = keyOf(bytes);
    QMutexLocker lock(&c.mutex);
    const auto it = c.entries.find(key);
    if (it == c.entries.end())
        return std::nullopt;
    c.ages.splice(c.ages.begin(), c.ages, it->age);
    return it->bitmap;
}

void PartCache::insert(const QByteArray &bytes, const DecodedBitmap &bitmap)
{
    Cache &c = cache();
    const Key key = keyOf(bytes);
    const qsizetype cost = bitmap.image.sizeInBytes();
    if (cost > kBudgetBytes)
        return;
    QMutexLocker lock(&c.mutex);
    if (c.entries.contains(key))
        return;
    c.ages.push_front(key);
    c.entries.insert(key, Entry{bitmap, c.ages.begin()});
    c.bytes += cost;
    while (c.bytes > kBudgetBytes) {
        const Key oldest = c.ages.back();
        c.bytes -= c.entries.value(oldest).bitmap.image.sizeInBytes();
        c.entries.remove(oldest);
        c.ages.pop_back();
    }
}

} // namespace quiro
