// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace quiro {

// Fonts of the window and the sign board: Liberation Sans stands in for MS Sans
// Serif and Arial, Comic Neue for Comic Sans MS. Sizes are character heights in
// pixels.
QFont uiFont(int pixelHeight, bool bold = false);
QFont comicFont(int pixelHeight, bool bold = false);
QFont blackFont(int pixelHeight);

} // namespace quiro
