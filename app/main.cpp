#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "stage/Guard.h"

#include <QApplication>
#include <QImageReader>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    quiro::QtDesktop desktop;
    try {
        QApplication app(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setApplicationDisplayName(QString());
        // No part picture comes near this; a hostile header must not make us
        // allocate more. QT_IMAGEIO_MAXALLOC overrides it.
        QImageReader::setAllocationLimit(64);

        quiro::MainWindow window(desktop);
        desktop.setWindow(&window);
        window.show();
        app.exec();
    } catch (...) {
        // Anything that escapes the window's construction or the event loop
        // is shown like any other error; the exit code stays 0.
        quiro::runGuarded(desktop, [] { throw; });
    }
    return 0;
}
