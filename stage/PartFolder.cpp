// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/PartFolder.h"

#include <QFileInfo>

namespace quiro {

namespace {

const QString kFacesFolder = QStringLiteral("Faces");

// Set once at start, before any part is read; read-only afterwards.
QString &installedFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void setInstalledPartFolder(const QString &folder)
{
    installedFolder() = folder;
}

QString installedPartFolder()
{
    return installedFolder();
}

QString resolvePartPath(const QString &path)
{
    if (!path.startsWith(kFacesFolder + QLatin1Char('/')))
        return path;
    // The whole folder decides, not each file: a part missing from the
    // user's own Faces/ is an error naming that folder, never silently
    // replaced by the installed one.
    if (installedFolder().isEmpty() || QFileInfo(kFacesFolder).isDir())
        return path;
    return installedFolder() + path.mid(kFacesFolder.size());
}

} // namespace quiro
