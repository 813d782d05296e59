#include "app/AppSetup.h"

#include <QApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

namespace quiro {

void setUpApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationDisplayName(QString());
    // Qt's own texts (standard buttons, edit menus) in French too.
    auto *qtFrench = new QTranslator(qApp);
    if (qtFrench->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtFrench);
    // No part picture comes near this; a hostile header must not make us
    // allocate more. QT_IMAGEIO_MAXALLOC overrides it.
    QImageReader::setAllocationLimit(64);
}

} // namespace quiro
