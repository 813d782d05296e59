// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/StagedDesign.h"

namespace quiro {

// The editor's whole state at one moment: its design (with the toggles, the
// current element and the word) and the pictures its layers show.
using EditorState = StagedDesign;

} // namespace quiro
