// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quiro {

// A part's file is named by a path relative to the working directory
// (partFilePath(): "Faces//Ch5.bmp"). Where the file is really read from is
// decided here:
//  - Faces/ in the working directory when that folder exists, as it is (the
//    user may keep parts of their own there);
//  - otherwise the installed part folder, when one is set, with the same file
//    name ("Faces//Ch5.bmp" -> "<installed>//Ch5.bmp");
//  - otherwise the working directory as before.
// Paths that do not start with "Faces/" are read as they are.

// The installed part folder (<prefix>/share/quiro-avatars/Faces). Empty (the
// default) means none: the working directory is the only place.
void setInstalledPartFolder(const QString &folder);
QString installedPartFolder();

// The path to read the part file named by path from.
QString resolvePartPath(const QString &path);

} // namespace quiro
