#pragma once

namespace quiro {

// Application-wide settings of the editor, made once the QApplication
// exists: the style, Qt's own texts in French, the picture allocation limit,
// the desktop entry it belongs to and the installed part folder.
void setUpApplication();

} // namespace quiro
