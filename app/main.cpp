#include "app/AppSetup.h"
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "stage/Guard.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quiro::setUpApplication();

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
