// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"

#include "app/InstalledData.h"
#include "render/PartDrawings.h"
#include "stage/PartFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTranslator>

#ifndef QUIRO_APP_ID
#error "QUIRO_APP_ID must be set by the build (the desktop entry's id)"
#endif

namespace quiro {

void setUpPictureMaking()
{
    // Each part comes from Faces/ in the working directory when it is there,
    // else from the user's own part folder, else from the installed one.
    setInstalledPartFolder(installedDataFolder() + QStringLiteral("/Faces"));
    setUserPartFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      QStringLiteral("/quiro-avatars/Faces"));
    // The parts' drawings, for pictures at any size, lie beside them.
    setInstalledDrawingFolder(installedDataFolder() + QStringLiteral("/Dessins"));
    // No part picture comes near this; a hostile header must not make us
    // allocate more. QT_IMAGEIO_MAXALLOC overrides it.
    QImageReader::setAllocationLimit(64);
}

QString earlierSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Unknown Organization/quiro-avatars.conf");
}

void useProgramSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("quiro-avatars"));
    QCoreApplication::setApplicationName(QStringLiteral("quiro-avatars"));
    QSettings settings;
    if (!settings.allKeys().isEmpty() || !QFileInfo::exists(earlierSettingsFile()))
        return;
    const QSettings earlier(earlierSettingsFile(), QSettings::IniFormat);
    for (const QString &key : earlier.allKeys())
        settings.setValue(key, earlier.value(key));
}

void setUpApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationDisplayName(QString());
    // Ties the window to the installed desktop entry (its name and icon in
    // task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIRO_APP_ID));
    // Qt's own texts (standard buttons, edit menus) in French too.
    auto *qtFrench = new QTranslator(qApp);
    if (qtFrench->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtFrench);
    useProgramSettings();
    setUpPictureMaking();
}

} // namespace quiro
