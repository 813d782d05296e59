// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstalledData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef QUIRO_DATA_FROM_BIN
#error "QUIRO_DATA_FROM_BIN must be set by the build (data folder relative to bin/)"
#endif

namespace quiro {

namespace {

const QString kHelpPage = QStringLiteral("QuiroAvatars.html");

} // namespace

QString installedDataFolder()
{
    // Folds the step out of bin/: /opt/q/bin/../share/quiro-avatars becomes
    // /opt/q/share/quiro-avatars.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(QUIRO_DATA_FROM_BIN));
}

QString helpPagePath(const QString &dataFolder)
{
    const QFileInfo here(kHelpPage);
    // A folder of that name does not count. The path is made absolute because openHelp() turns it
    // into a file URL.
    if (here.isFile())
        return here.absoluteFilePath();
    const QFileInfo installed(dataFolder + QLatin1Char('/') + kHelpPage);
    // An empty dataFolder would give /QuiroAvatars.html, at the file system's root, so it is
    // refused.
    if (!dataFolder.isEmpty() && installed.isFile())
        return QDir::cleanPath(installed.absoluteFilePath());
    return {};
}

} // namespace quiro
