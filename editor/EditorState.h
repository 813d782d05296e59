// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/BmpDecoder.h"
#include "stage/Design.h"

#include <array>

namespace quiro {

// The editor's whole state at one moment: the design and the pictures its
// layers show. The history keeps one before and one after each step, so undo
// and redo never read a part file again.
struct EditorState
{
    Design design;
    std::array<DecodedBitmap, kLayerCount> pictures; // by LayerId

    // Same design, and the same picture in every layer.
    bool sameAs(const EditorState &other) const;
};

} // namespace quiro
