#include "app/AppSetup.h"
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "editor/Guard.h"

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
        const int status = QApplication::exec();
        desktop.setWindow(nullptr);
        return status;
    } catch (...) {
        // Anything that escapes the window's construction or the event loop
        // is shown like any other error, and the exit status says the program
        // could not do its work.
        desktop.setWindow(nullptr);
        quiro::runGuarded(desktop, [] { throw; });
        return 1;
    }
}
