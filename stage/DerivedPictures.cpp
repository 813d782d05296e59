// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/DerivedPictures.h"

#include "stage/RecentCache.h"

namespace quiro {

// Found by argument-dependent lookup, so it lives beside the key's class.
size_t qHash(const DerivedPictures::Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.a, key.b, key.c);
}

namespace {

// A batch cycles through a few hundred part pictures; the oldest go beyond this.
constexpr qsizetype kBudgetBytes = 32 * 1024 * 1024;

RecentCache<DerivedPictures::Key, QImage> &cache()
{
    static RecentCache<DerivedPictures::Key, QImage> c(kBudgetBytes);
    return c;
}

} // namespace

QImage DerivedPictures::get(const Key &key, const std::function<QImage()> &make)
{
    if (std::optional<QImage> kept = cache().find(key))
        return *kept;
    // Made outside the cache's lock: two threads may both make it, and one is kept.
    const QImage picture = make();
    if (!picture.isNull())
        cache().insert(key, picture, picture.sizeInBytes());
    return picture;
}

} // namespace quiro
