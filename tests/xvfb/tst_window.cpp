// The editor in a real window on an X server, with the real part files of
// the working folder: with a window manager, as on a desktop, and without.
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "stage/PartFile.h"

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

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensUndecoratedAtItsPlaceShowingTheDefaultAvatar();
    void dragsFromTheBackground();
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
        QTest::qWait(300);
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
    QTest::qWait(200);
    const QImage onScreen = window.screen()->grabWindow(0, 487, 96, 1005, 683).toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double share = sameShare(onScreen, drawn);
    QVERIFY2(share > 0.98, qPrintable(QString::number(share)));
    // And the head is on the stage, not the window colour.
    QVERIFY(onScreen.pixel(183, 217) != qRgb(82, 104, 118));
}

void TestWindow::dragsFromTheBackground()
{
    QtDesktop desktop;
    MainWindow window(desktop);
    desktop.setWindow(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTRY_VERIFY(window.activated() || !withWindowManager());

    // A press on the bare background (window (700, 390)) and a drag of 40, 30.
    xdotool({"mousemove", "1187", "486", "mousedown", "1"});
    QTest::qWait(200);
    xdotool({"mousemove", "1207", "501"});
    QTest::qWait(100);
    xdotool({"mousemove", "1227", "516"});
    QTest::qWait(200);
    xdotool({"mouseup", "1"});
    QTRY_COMPARE(window.windowHandle()->frameGeometry().topLeft(), QPoint(527, 126));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
