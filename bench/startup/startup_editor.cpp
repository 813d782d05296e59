// SPDX-License-Identifier: GPL-3.0-or-later
// Cold start of the editor, as main() does it, up to the first paint of the
// window showing the default avatar; then the process exits. At that paint it
// prints "drawn" and the monotonic clock in nanoseconds on standard output,
// so that the harness can tell the start-up from the process's exit.
#include "app/AppSetup.h"
#include "app/MainWindow.h"
#include "app/QtDesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "DrawnStamp.h"

namespace {

QElapsedTimer timer;
void trace(const char *what)
{
    if (qEnvironmentVariableIsSet("QUIRO_BENCH_TRACE"))
        qInfo("%s at %lld ms", what, timer.elapsed());
}

class PaintWatch : public QObject
{
public:
    explicit PaintWatch(quiro::MainWindow &w) : m_window(w) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::WindowActivate)
            trace("activation event");
        if (watched == &m_window && event->type() == QEvent::Paint) {
            if (qEnvironmentVariableIsSet("QUIRO_BENCH_TRACE"))
                qInfo("paint at %lld ms (activated %d)", timer.elapsed(),
                      int(m_window.activated()));
            if (m_window.activated() && !m_drawn) {
                m_drawn = true;
                printDrawnStamp();
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return false;
    }

private:
    quiro::MainWindow &m_window;
    bool m_drawn = false;
};

} // namespace

int main(int argc, char *argv[])
{
    timer.start();
    QApplication app(argc, argv);
    trace("application");
    quiro::setUpApplication();
    quiro::QtDesktop desktop;
    quiro::MainWindow window(desktop);
    desktop.setWindow(&window);
    trace("window built");
    PaintWatch watch(window);
    window.installEventFilter(&watch);
    window.show();
    trace("shown");
    return app.exec();
}
