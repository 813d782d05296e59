// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quiro {

// The program's installed data folder (<prefix>/share/quiro-avatars: Faces/
// and the help page), found from the executable's own place, so that an
// installed tree works wherever it was put. Needs the QCoreApplication.
QString installedDataFolder();

// The help page to open: QuiroAvatars.html in the working directory when it
// is there, otherwise the one in dataFolder; empty when neither exists.
QString helpPagePath(const QString &dataFolder);

} // namespace quiro
