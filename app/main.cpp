#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "stage/Guard.h"

#include <QApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationDisplayName(QString());
    // Qt's own texts (standard buttons, edit menus) in French too.
    QTranslator qtFrench;
    if (qtFrench.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);
    // No part picture comes near this; a hostile header must not make us
    // allocate more. QT_IMAGEIO_MAXALLOC overrides it.
    QImageReader::setAllocationLimit(64);

    quiro::QtDesktop desktop;
    try {
        quiro::MainWindow window(desktop);
        desktop.setWindow(&window);
        window.show();
        QApplication::exec();
        desktop.setWindow(nullptr);
    } catch (...) {
        // Anything that escapes the window's construction or the event loop
        // is shown like any other error; the exit code stays 0.
        desktop.setWindow(nullptr);
        quiro::runGuarded(desktop, [] { throw; });
    }
    return 0;
}
