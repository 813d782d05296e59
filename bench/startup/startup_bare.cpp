// SPDX-License-Identifier: GPL-3.0-or-later
// The reference: a bare Qt Widgets window showing one label, up to its first
// paint; then the process exits. At that paint it prints "drawn" and the
// monotonic clock in nanoseconds on standard output, like the editor's.
// With --editor-frame the label window takes the editor's frame instead
// (borderless, 1005 x 683 at (487, 96)) and waits, like the editor, for the
// window manager to activate it before its counted paint: this separates the
// cost of our own start-up from what a window of that size costs the window
// manager and the X server.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "DrawnStamp.h"

namespace {

class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget &window, bool waitForActivation)
        : m_window(window), m_wait(waitForActivation)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && m_wait)
            m_window.update(); // the editor repaints once activated
        if (event->type() == QEvent::Paint && (!m_wait || m_window.isActiveWindow()) && !m_drawn) {
            m_drawn = true;
            printDrawnStamp();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget &m_window;
    bool m_wait;
    bool m_drawn = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool editorFrame = app.arguments().contains(QStringLiteral("--editor-frame"));
    QLabel label(QStringLiteral("Bonjour"));
    if (editorFrame) {
        label.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        label.setFixedSize(1005, 683);
        label.move(487, 96);
    }
    PaintWatch watch(label, editorFrame);
    label.installEventFilter(&watch);
    label.show();
    return app.exec();
}
