#pragma once

namespace quiro {

// Application-wide settings of the editor, made once the QApplication
// exists: the style, Qt's own texts in French and the picture allocation limit.
void setUpApplication();

} // namespace quiro
