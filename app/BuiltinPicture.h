// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace quiro {

// A picture built into the window (":/builtin/<name>") with its key colour
// left out, as glyphs, arrows and the shoe picker are drawn.
QImage keyedBuiltin(const char *name);

} // namespace quiro
