// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorState.h"

namespace quiro {

bool EditorState::sameAs(const EditorState &other) const
{
    if (!(design == other.design))
        return false;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const DecodedBitmap &a = pictures[i];
        const DecodedBitmap &b = other.pictures[i];
        // A layer keeps its picture object until a load replaces it, so the
        // cheap key comparison settles almost every case.
        if (a.monochrome != b.monochrome ||
            (a.image.cacheKey() != b.image.cacheKey() && a.image != b.image))
            return false;
    }
    return true;
}

} // namespace quiro
