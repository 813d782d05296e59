// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quiro {

// What the editor and the pictures made without a window share, once the
// application object exists: the installed part folder and the picture
// allocation limit.
void setUpPictureMaking();

// The settings' place: QSettings() is the file
// $XDG_CONFIG_HOME/quiro-avatars/quiro-avatars.conf (~/.config/... by
// default). Settings written where earlier versions put them, before the
// program named itself (the folder "Unknown Organization"), are carried over
// once, when the program's own file holds none yet.
void useProgramSettings();
// The file earlier versions wrote their settings to.
QString earlierSettingsFile();

// Application-wide settings of the editor, made once the QApplication
// exists: the style, Qt's own texts in French, the desktop entry it belongs
// to, the settings' place, and setUpPictureMaking().
void setUpApplication();

} // namespace quiro
