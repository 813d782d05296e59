// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace quiro {

// A part's file is named by a path relative to the working directory
// (partFilePath(): "Faces//Ch5.bmp"). Where the file is really read from is
// decided here, file by file, in this order:
//  1. Faces/ in the working directory (the user may keep parts of their own
//     there, and a part there hides the same name anywhere else);
//  2. the user's own part folder, when one is set
//     (~/.local/share/quiro-avatars/Faces);
//  3. the installed part folder, when one is set.
// A part in none of them is looked for where an error can name it: Faces/ in
// the working directory when that folder exists or nothing is installed,
// else the installed folder. Paths that do not start with "Faces/" are read
// as they are.

// The installed part folder (<prefix>/share/quiro-avatars/Faces). Empty (the
// default) means none.
void setInstalledPartFolder(const QString &folder);
QString installedPartFolder();

// The user's own part folder. Empty (the default) means none.
void setUserPartFolder(const QString &folder);
QString userPartFolder();

// The path to read the part file named by path from.
QString resolvePartPath(const QString &path);

// The numbers of a family's parts found in the part folders: the files named
// by its prefix and a number from 1 without leading zeros ("Ch28.bmp" for
// "Ch"), any number, in number order, each once.
QList<int> partNumbersOf(const QString &prefix);
// The same, or the stock numbers 1 to stockCount when no folder lists any
// (none is set or readable): the numbers a family's parts are chosen from.
QList<int> familyPartNumbers(const QString &prefix, int stockCount);

} // namespace quiro
