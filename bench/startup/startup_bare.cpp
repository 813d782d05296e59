// The reference: a bare Qt Widgets window showing one label, up to its first
// paint; then the process exits.
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Bonjour"));
    PaintWatch watch;
    label.installEventFilter(&watch);
    label.show();
    return app.exec();
}
