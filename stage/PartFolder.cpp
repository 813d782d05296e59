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

QString &userFolder()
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

void setUserPartFolder(const QString &folder)
{
    userFolder() = folder;
}

QString userPartFolder()
{
    return userFolder();
}

QString resolvePartPath(const QString &path)
{
    if (!path.startsWith(kFacesFolder + QLatin1Char('/')))
        return path;
    // Whatever has the name there wins, even if it cannot be read: an error
    // then names it rather than a part from elsewhere showing.
    if (QFileInfo::exists(path))
        return path;
    // The file's name with the separator before it ("//Ch5.bmp").
    const QString name = path.mid(kFacesFolder.size());
    for (const QString &folder : {userFolder(), installedFolder()})
        if (!folder.isEmpty() && QFileInfo::exists(folder + name))
            return folder + name;
    if (installedFolder().isEmpty() || QFileInfo(kFacesFolder).isDir())
        return path;
    return installedFolder() + name;
}

} // namespace quiro
