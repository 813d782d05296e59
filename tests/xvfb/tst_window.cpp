// The editor in a real window on an X server, with the real part files of
// the working folder: with a window manager, as on a desktop, and without.
// Every press and drag here is a real one, sent through the X server.
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "app/SpeedButton.h"
#include "stage/PartFile.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace quiro;

namespace {

bool withWindowManager() { return qEnvironmentVariableIsSet("QUIRO_TEST_WM"); }

void xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
}

QString number(int v) { return QString::number(v); }

// Lets the program handle what the X server sent, for a while.
void settle(int ms) { QTest::qWait(ms); }

// Share of identical pixels between two pictures of the same size.
double sameShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            same += (a.pixel(x, y) & 0xffffff) == (b.pixel(x, y) & 0xffffff);
    return double(same) / (double(a.width()) * a.height());
}

// A shown, activated window. Without a window manager the window is shown
// without the focus, and the user's first click activates it.
struct Shown
{
    QtDesktop desktop;
    MainWindow window{desktop};

    bool open()
    {
        desktop.setWindow(&window);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        if (!withWindowManager()) {
            // A click on the bare background: a press and release that moves nothing.
            const QPoint at = window.pos() + QPoint(700, 390);
            xdotool({"mousemove", number(at.x()), number(at.y()), "click", "1"});
        } else {
            window.activateWindow();
        }
        return QTest::qWaitFor([this] { return window.activated(); });
    }
    ~Shown() { desktop.setWindow(nullptr); }
    QPoint place() const { return window.windowHandle()->frameGeometry().topLeft(); }
    // A real press and release of the left button at a window position.
    void click(QPoint at, int button = 1)
    {
        const QPoint g = window.pos() + at;
        xdotool({"mousemove", number(g.x()), number(g.y()), "click", number(button)});
    }
};

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensUndecoratedAtItsPlaceShowingTheDefaultAvatar();
    void opensWithinTheScreen();
    void creditLabelLeavesTheStripItsPresses();
    void dragFollowsTheHeldButtonOnly_data();
    void dragFollowsTheHeldButtonOnly();
    void darkThemeLeavesTheStageAlone();
};

void TestWindow::opensUndecoratedAtItsPlaceShowingTheDefaultAvatar()
{
    QVERIFY2(QFile::exists("Faces/Face3.bmp"), "run from the working folder with Faces/");
    QtDesktop desktop;
    MainWindow window(desktop);
    desktop.setWindow(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    if (!withWindowManager()) {
        // Shown without the focus: the layout state stays until a click.
        settle(300);
        QVERIFY(!window.activated());
        QVERIFY(!window.editor().layer(LayerId::Main).visible());
        xdotool({"mousemove", "700", "200", "click", "1"}); // on the stage's head
        QTRY_VERIFY(window.activated());
    }
    QTRY_VERIFY(window.activated());
    QTRY_VERIFY(window.isActiveWindow() || !withWindowManager());

    QCOMPARE(window.windowHandle()->frameGeometry(), QRect(487, 96, 1005, 683));
    QCOMPARE(window.geometry(), QRect(487, 96, 1005, 683));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quiro-Editeur Avatars-Emoticones"));

    // The default avatar: the head is Face3, the hand, pole and board are shown.
    Editor &editor = window.editor();
    QCOMPARE(editor.layer(LayerId::Tete).picture(),
             loadPartFile("Faces//Face3.bmp").image.convertToFormat(QImage::Format_RGB32));
    QVERIFY(editor.layer(LayerId::Main).visible());
    QVERIFY(editor.layer(LayerId::P2).visible());
    QVERIFY(editor.signBoard().visible());
    QCOMPARE(editor.currentLabel(), QStringLiteral("- - -"));

    // What the screen shows at the window's place is what the window draws.
    QTRY_VERIFY_WITH_TIMEOUT(
        sameShare(window.screen()->grabWindow(0, 487, 96, 1005, 683).toImage(),
                  window.grab().toImage()) > 0.98,
        3000);
    const QImage onScreen = window.screen()->grabWindow(0, 487, 96, 1005, 683).toImage();
    // And the head is on the stage, not the window colour.
    QVERIFY(onScreen.pixel(183, 217) != qRgb(82, 104, 118));
    desktop.setWindow(nullptr);
}

void TestWindow::opensWithinTheScreen()
{
    // Run on a 1600 x 900 screen and on a 1366 x 768 one: where the window
    // fits it opens at (487, 96), else left and up just enough to fit.
    Shown s;
    QVERIFY(s.open());
    const QSize screen = s.window.screen()->size();
    const QPoint expected = screen == QSize(1366, 768) ? QPoint(361, 85) : QPoint(487, 96);
    QVERIFY2(screen == QSize(1366, 768) || screen == QSize(1600, 900),
             qPrintable(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())));
    QCOMPARE(s.place(), expected);
    const QRect onScreen = s.window.windowHandle()->frameGeometry();
    QVERIFY(QRect(QPoint(), screen).contains(onScreen));

    // The close button is in reach.
    auto *close = s.window.findChild<SpeedButton *>(QStringLiteral("SpeedButton15"));
    QVERIFY(close && close->isVisible());
    QVERIFY(QRect(QPoint(), screen).contains(QRect(close->mapToGlobal(QPoint()), close->size())));
    QCOMPARE(QApplication::widgetAt(close->mapToGlobal(QPoint(22, 12))), close);
}

void TestWindow::creditLabelLeavesTheStripItsPresses()
{
    Shown s;
    QVERIFY(s.open());
    Editor &editor = s.window.editor();
    auto *credit = s.window.findChild<QLabel *>(QStringLiteral("Label2"));
    QVERIFY(credit);
    QCOMPARE(credit->geometry(), QRect(480, 670, 113, 13));

    // Window (605, 670) is strip (597, 262): the first beard.
    s.click(QPoint(605, 670));
    QTRY_COMPARE(editor.layer(LayerId::Ba).partName(), QStringLiteral("Ba1"));
    QCOMPARE(editor.currentElement(), 4);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Barbe"));
    // Window (593, 670), just right of the label, is the beards caption on
    // the strip: nothing changes.
    QCOMPARE(QApplication::widgetAt(s.window.pos() + QPoint(593, 670)),
             s.window.findChild<QWidget *>(QStringLiteral("VuTous")));
    s.click(QPoint(20, 420)); // the hair band: element 5
    QTRY_COMPARE(editor.currentElement(), 5);
    s.click(QPoint(593, 670));
    settle(200);
    QCOMPARE(editor.currentElement(), 5);
    QCOMPARE(editor.layer(LayerId::Ba).partName(), QStringLiteral("Ba1"));
}

void TestWindow::dragFollowsTheHeldButtonOnly_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("from"); // window position of the press
    const QPoint background(700, 390);
    const QPoint moveButton(883, 12);
    QTest::newRow("left_on_background") << 1 << background;
    QTest::newRow("middle_on_background") << 2 << background;
    QTest::newRow("right_on_background") << 3 << background;
    QTest::newRow("left_on_move_button") << 1 << moveButton;
    QTest::newRow("middle_on_move_button") << 2 << moveButton;
    QTest::newRow("right_on_move_button") << 3 << moveButton;
}

void TestWindow::dragFollowsTheHeldButtonOnly()
{
    QFETCH(int, button);
    QFETCH(QPoint, from);
    Shown s;
    QVERIFY(s.open());
    const QPoint start = s.place();
    const QPoint press = s.window.pos() + from;
    const QString b = number(button);

    xdotool({"mousemove", number(press.x()), number(press.y()), "mousedown", b});
    settle(150);
    xdotool({"mousemove", number(press.x() + 20), number(press.y() + 15)});
    settle(100);
    xdotool({"mousemove", number(press.x() + 40), number(press.y() + 30)});
    settle(150);
    xdotool({"mouseup", b});
    QTRY_COMPARE(s.place(), start + QPoint(40, 30));

    // After the release the window stays where it is while the mouse moves on.
    xdotool({"mousemove", number(press.x() + 140), number(press.y() + 130)});
    settle(300);
    xdotool({"mousemove", number(press.x() + 90), number(press.y() + 60)});
    settle(300);
    QCOMPARE(s.place(), start + QPoint(40, 30));
    QVERIFY(!s.window.isDragging());
    QVERIFY(!s.window.findChild<SpeedButton *>(QStringLiteral("SpeedButton17"))->isDown());

    // And the next press on the strip is not swallowed: strip (80, 10) is Ch3.
    s.click(QPoint(88, 418));
    QTRY_COMPARE(s.window.editor().layer(LayerId::Ch).partName(), QStringLiteral("Ch3"));
    QCOMPARE(s.place(), start + QPoint(40, 30));
}

void TestWindow::darkThemeLeavesTheStageAlone()
{
    // A dark desktop palette set before the window is built: the stage on the
    // screen and the snapshot are the same as under the default palette.
    QImage plain;
    {
        Shown s;
        QVERIFY(s.open());
        s.window.editor().reportSize(1);
        plain = s.desktop.clipboardImage().convertToFormat(QImage::Format_RGB32);
    }
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    Shown s;
    QVERIFY(s.open());
    s.window.editor().reportSize(1);
    const QImage underDark = s.desktop.clipboardImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = s.window.pos();
    QImage onScreen;
    QTRY_VERIFY_WITH_TIMEOUT((onScreen = s.window.screen()
                                             ->grabWindow(0, at.x(), at.y(), 345, 385)
                                             .toImage()
                                             .convertToFormat(QImage::Format_RGB32)) == plain,
                             3000);
    QApplication::setPalette(before);
    QVERIFY(!plain.isNull());
    QCOMPARE(underDark, plain);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
