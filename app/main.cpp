// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSetup.h"
#include "app/CommandLine.h"
#include "app/Launch.h"
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "render/PictureMaker.h"

#include <QApplication>

#include <QScopeGuard>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Read before QApplication connects to the display: --help, --version and
    // a wrong option work without one, and never open a window.
    const quiro::CommandLine commandLine = quiro::parseCommandLine(quiro::argumentList(argc, argv));
    if (commandLine.action == quiro::CommandLine::Action::Print)
        return quiro::printCommandLineText(commandLine);
    if (commandLine.action == quiro::CommandLine::Action::Render) {
        // Pictures without a window need no display: the offscreen platform
        // draws the sign's text with the same fonts.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Standard error is for the program's own lines: Qt's notes about the
        // offscreen platform mean nothing to whoever runs the command.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        });
        QGuiApplication app(argc, argv);
        quiro::setUpPictureMaking();
        return quiro::makePictures(commandLine.render);
    }

    QApplication app(argc, argv);
    quiro::setUpApplication();

    quiro::QtDesktop desktop;
    return quiro::runShowingErrors(desktop, [&desktop, &commandLine] {
        quiro::MainWindow window(desktop);
        desktop.setWindow(&window);
        window.openAtStart(commandLine.designToOpen);
        // Boxes never belong to a window that is gone, also when the loop
        // fails and the error box comes after the window is destroyed.
        const auto forgetWindow = qScopeGuard([&desktop] { desktop.setWindow(nullptr); });
        window.show();
        return QApplication::exec();
    });
}
