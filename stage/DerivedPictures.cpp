#include "stage/DerivedPictures.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <list>

namespace quiro {

// Found by argument-dependent lookup, so it lives beside the key's class.
size_t qHash(const DerivedPictures::Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.a, key.b, key.c);
}

namespace {

// A batch cycles through a few hundred part pictures; the oldest go beyond this.
constexpr qsizetype kBudgetBytes = 32 * 1024 * 1024;

using Key = DerivedPictures::Key;

struct Entry
{
    QImage picture;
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

QImage DerivedPictures::get(const Key &key, const std::function<QImage()> &make)
{
    Cache &c = cache();
    {
        QMutexLocker lock(&c.mutex);
        const auto it = c.entries.find(key);
        if (it != c.entries.end()) {
            c.ages.splice(c.ages.begin(), c.ages, it->age);
            return it->picture;
        }
    }
    // Made outside the lock: two threads may both make it, and one is kept.
    const QImage picture = make();
    const qsizetype cost = picture.sizeInBytes();
    if (picture.isNull() || cost > kBudgetBytes)
        return picture;
    QMutexLocker lock(&c.mutex);
    if (c.entries.contains(key))
        return picture;
    c.ages.push_front(key);
    c.entries.insert(key, Entry{picture, c.ages.begin()});
    c.bytes += cost;
    while (c.bytes > kBudgetBytes) {
        const Key oldest = c.ages.back();
        c.bytes -= c.entries.value(oldest).picture.sizeInBytes();
        c.entries.remove(oldest);
        c.ages.pop_back();
    }
    return picture;
}

} // namespace quiro
