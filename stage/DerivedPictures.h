// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRgb>

#include <functional>

namespace quiro {

// Pictures worked out from other pictures (a part with its key colour left
// out and its colour changed, and that scaled to the size it is drawn at),
// kept by what they were made from. Part pictures are shared by the bytes of
// their file (PartCache), so an avatar made again from parts seen before
// costs no pixel work: this is what lets a batch of thousands of avatars go
// fast. Safe to use from several threads.
class DerivedPictures
{
public:
    struct Key
    {
        qint64 source; // the source picture's cacheKey()
        quint32 a = 0; // what was done to it: key colour, colour, size...
        quint32 b = 0;
        quint32 c = 0;
        friend bool operator==(const Key &, const Key &) = default;
    };

    // The picture for the key, made by `make` when it is not kept yet.
    static QImage get(const Key &key, const std::function<QImage()> &make);
};

size_t qHash(const DerivedPictures::Key &key, size_t seed);

} // namespace quiro
