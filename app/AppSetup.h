// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quiro {

// What the editor and the pictures made without a window share, once the
// application object exists: the installed part folder and the picture
// allocation limit.
void setUpPictureMaking();

// Application-wide settings of the editor, made once the QApplication
// exists: the style, Qt's own texts in French, the desktop entry it belongs
// to, and setUpPictureMaking().
void setUpApplication();

} // namespace quiro
