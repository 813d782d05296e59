// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a real window on an X server, with the real part files of
// the working folder: with a window manager, as on a desktop, and without.
// Every press and drag here is a real one, sent through the X server.
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "app/SpeedButton.h"
#include "stage/PartFile.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace quiro;

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool withWindowManager()
{
    return qEnvironmentVariableIsSet("QUIRO_TEST_WM");
}

void xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitCode(), 0);
}

QString number(int v)
{
    return QString::number(v);
}

// Where the X server has a window now. Under a window manager, Qt hears of a
// move the manager makes only when it ends.
QPoint placeOnServer(WId id)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"),
            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(id)});
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return QPoint(-1, -1);
    QPoint place;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("X="))
            place.setX(line.mid(2).toInt());
        else if (line.startsWith("Y="))
            place.setY(line.mid(2).toInt());
    }
    return place;
}

// Lets the program handle what the X server sent, for a while.
void settle(int ms)
{
    QTest::qWait(ms);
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

// Counts the mouse presses the program's windows are given.
class PressCounter : public QObject
{
public:
    PressCounter() { qApp->installEventFilter(this); }
    ~PressCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Each press reaches the window first, then the widget under it.
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType())
            ++count;
        return false;
    }
};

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

// Answers the next modal dialog as a user does: waits for it, clicks into its
// file-name field (or its button), types the text and presses Return. The
// click gives the dialog the keyboard where no window manager does it. Works
// while the program runs the dialog's own event loop.
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(const QString &text) : m_text(text)
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible() || !dialog->windowHandle() ||
                !dialog->windowHandle()->isExposed())
                return;
            QWidget *target = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                if (!target && button->isVisible())
                    target = button;
            if (!target || !target->isVisible())
                return;
            m_timer.stop();
            answeredBy = dialog->metaObject()->className();
            const QPoint at = target->mapToGlobal(target->rect().center());
            if (!m_text.isEmpty()) {
                xdotool({"mousemove", number(at.x()), number(at.y()), "click", "1"});
                xdotool({"key", "ctrl+a"});
                xdotool({"type", "--delay", "5", m_text});
                xdotool({"key", "Return"});
            } else {
                xdotool({"mousemove", number(at.x()), number(at.y()), "click", "1"});
            }
        });
        m_timer.start();
    }
    QByteArray answeredBy;

private:
    QString m_text;
    QTimer m_timer;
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
    void errorBoxShownOnce();
    void designThroughTheRealFileDialogs();
    void keysUndoRandomAndMove();
    void transparentPngReadsBackWithAlpha();
    void clickIntoTheSignBoxAndType();
    void previewSaysItIsOlderUntilTheSliderMoves();
    void keysForHelpAndPicture();
    void exportDialogWritesARoundPicture();
    void partBrowserPicksTheThirtiethHairByKeyboard();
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
             loadPartFile(PartName("Face3")).image.convertToFormat(QImage::Format_RGB32));
    QVERIFY(editor.layer(LayerId::Main).visible());
    QVERIFY(editor.layer(LayerId::P2).visible());
    QVERIFY(editor.signBoard().visible());
    QCOMPARE(editor.currentLabel(), QStringLiteral("- - -"));

    // What the screen shows at the window's place is what the window draws.
    QTRY_VERIFY_WITH_TIMEOUT(sameShare(window.screen()->grabWindow(0, 487, 96, 1005, 683).toImage(),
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
    QTRY_COMPARE(editor.layer(LayerId::Ba).partName().text(), QStringLiteral("Ba1"));
    QCOMPARE(int(editor.currentElement()), 4);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Barbe"));
    // Window (593, 670), just right of the label, is the beards caption on
    // the strip: nothing changes.
    QCOMPARE(QApplication::widgetAt(s.window.pos() + QPoint(593, 670)),
             s.window.findChild<QWidget *>(QStringLiteral("VuTous")));
    s.click(QPoint(20, 420)); // the hair band: element 5
    QTRY_COMPARE(int(editor.currentElement()), 5);
    s.click(QPoint(593, 670));
    // A press on the shoe picker after it changes the shoes only: once they
    // change, the press on the caption has been handled too.
    QCOMPARE(editor.layer(LayerId::Sou).partName().text(), QStringLiteral("Souliers2"));
    s.click(QPoint(920, 390));
    QTRY_COMPARE(editor.layer(LayerId::Sou).partName().text(), QStringLiteral("Souliers"));
    QCOMPARE(int(editor.currentElement()), 5);
    QCOMPARE(editor.layer(LayerId::Ba).partName().text(), QStringLiteral("Ba1"));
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

    PressCounter presses;
    xdotool({"mousemove", number(press.x()), number(press.y()), "mousedown", b});
    // The press is handled before the mouse moves: the move starts from it.
    QTRY_COMPARE(presses.count, 1);
    // Under a window manager the move of the first button is the manager's,
    // which follows the mouse once it has taken it: nudge until the window
    // follows.
    const WId id = s.window.winId();
    const QPoint onServer = placeOnServer(id);
    const QPoint halfway = press + QPoint(20, 15);
    bool follows = false;
    for (int nudge = 0; !follows && nudge < 50; ++nudge) {
        xdotool({"mousemove", number(halfway.x() + nudge % 2), number(halfway.y())});
        follows = QTest::qWaitFor([&] { return placeOnServer(id) != onServer; }, 100);
    }
    QVERIFY2(follows, "the window never followed the mouse");
    xdotool({"mousemove", number(press.x() + 40), number(press.y() + 30)});
    xdotool({"mouseup", b});
    QTRY_COMPARE(s.place(), start + QPoint(40, 30));

    // After the release the window stays where it is while the mouse moves
    // on; and the next press on the strip is not swallowed: strip (80, 10)
    // is Ch3. The press is handled after the moves, so once Ch3 is in they
    // have all been seen.
    xdotool({"mousemove", number(press.x() + 140), number(press.y() + 130)});
    xdotool({"mousemove", number(press.x() + 90), number(press.y() + 60)});
    s.click(QPoint(88, 418));
    QTRY_COMPARE(s.window.editor().layer(LayerId::Ch).partName().text(), QStringLiteral("Ch3"));
    QCOMPARE(s.place(), start + QPoint(40, 30));
    QVERIFY(!s.window.isDragging());
    QVERIFY(!s.window.findChild<SpeedButton *>(QStringLiteral("SpeedButton17"))->isDown());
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

namespace {

// Counts the message boxes shown, and closes each one with its own button
// shortly after it shows, noting what it said.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        qApp->installEventFilter(this);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            icon = box->icon();
            caption = box->windowTitle();
            text = box->text();
            owner = box->parentWidget();
            buttons = box->buttons().size();
            box->buttons().constFirst()->click();
        });
        m_timer.start();
    }
    ~BoxCloser() override { qApp->removeEventFilter(this); }

    int shown = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QWidget *owner = nullptr;
    qsizetype buttons = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
            ++shown;
        return false;
    }

private:
    QTimer m_timer;
};

} // namespace

// A part file that cannot be read, picked with a real click: the error box
// the user sees, with the stop icon, the program's name as its caption and
// the message naming the file, shown once over the window.
void TestWindow::errorBoxShownOnce()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    folder.remove(QStringLiteral("Ca7"));
    Shown s;
    QVERIFY(s.open());
    Editor &editor = s.window.editor();
    QCOMPARE(editor.layer(LayerId::Ca).partName().text(), QStringLiteral("Ca9"));

    BoxCloser closer;
    s.click(QPoint(8 + 420, 408 + 160)); // strip (420, 160): the seventh hat
    // Checked between two rounds of events, so after the press is handled
    // to its end, boxes and all.
    QTRY_VERIFY(closer.shown > 0 && !QApplication::activeModalWidget());
    QCOMPARE(closer.shown, 1);
    QCOMPARE(closer.icon, QMessageBox::Critical);
    QCOMPARE(closer.caption, QStringLiteral("tst_window")); // the executable's name
    QCOMPARE(closer.caption, programTitle());
    QVERIFY2(closer.text.startsWith(QStringLiteral("Impossible d'ouvrir le fichier \"") +
                                    folder.facesPath(QStringLiteral("Ca7")) + u'"'),
             qPrintable(closer.text));
    QVERIFY2(closer.text.contains(QStringLiteral("n'existe pas")), qPrintable(closer.text));
    QCOMPARE(closer.owner, &s.window);
    QCOMPARE(closer.buttons, 1);
    // The pick itself went as far as it could.
    QCOMPARE(int(editor.currentElement()), 6);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Chapeau"));
    QCOMPARE(editor.layer(LayerId::Ca).partName().text(), QStringLiteral("Ca9"));
}

void TestWindow::designThroughTheRealFileDialogs()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    Shown s;
    QVERIFY(s.open());
    Editor &editor = s.window.editor();
    s.click(QPoint(8 + 300, 408 + 150)); // the fourth hat
    QTRY_COMPARE(editor.layer(LayerId::Ca).partName().text(), QStringLiteral("Ca4"));
    const QImage saved = editor.stage().render();

    // Ctrl+S, then a full path typed in Qt's own dialog and Return.
    const QString path = folder.path() + QStringLiteral("/au-clavier.quiro");
    {
        DialogAnswer answer(path);
        xdotool({"key", "ctrl+s"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);
        QCOMPARE(answer.answeredBy, QByteArray("QFileDialog"));
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
    editor.reset();
    QVERIFY(editor.stage().render() != saved);
    // Without a window manager the keyboard stays where the dialog was until
    // the user clicks the window again.
    if (!withWindowManager())
        s.click(QPoint(700, 390));
    QTRY_VERIFY(s.window.isActiveWindow());

    // Ctrl+O, the same path: the avatar comes back.
    {
        DialogAnswer answer(path);
        xdotool({"key", "ctrl+o"});
        QTRY_COMPARE_WITH_TIMEOUT(editor.layer(LayerId::Ca).partName().text(),
                                  QStringLiteral("Ca4"), 10000);
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(editor.stage().render(), saved);
}

void TestWindow::keysUndoRandomAndMove()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    Shown s;
    QVERIFY(s.open());
    Editor &editor = s.window.editor();
    s.click(QPoint(8 + 300, 408 + 150)); // the fourth hat
    QTRY_COMPARE(editor.layer(LayerId::Ca).partName().text(), QStringLiteral("Ca4"));
    // Ctrl+Z shows the previous part, on the screen too.
    const QPoint at = s.window.pos();
    xdotool({"key", "ctrl+z"});
    QTRY_COMPARE(editor.layer(LayerId::Ca).partName().text(), QStringLiteral("Ca9"));
    QTRY_VERIFY_WITH_TIMEOUT(s.window.screen()
                                     ->grabWindow(0, at.x(), at.y(), 345, 385)
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32) ==
                                 editor.stage().render(),
                             3000);

    // Ctrl+R: another avatar.
    const Design before = editor.design();
    xdotool({"key", "ctrl+r"});
    QTRY_VERIFY(!(editor.design() == before));

    // Alt+Right moves the current element one step, whatever has the focus.
    s.click(QPoint(8 + 20, 408 + 20)); // the first hair: element 5
    QTRY_COMPARE(int(editor.currentElement()), 5);
    const Box hair = editor.layer(LayerId::Ch).box();
    xdotool({"key", "alt+Right"});
    QTRY_COMPARE(editor.layer(LayerId::Ch).box().left, hair.left + 1);
    xdotool({"key", "alt+plus"});
    QTRY_COMPARE(editor.layer(LayerId::Ch).box().width, hair.width + 2);
}

void TestWindow::transparentPngReadsBackWithAlpha()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    Shown s;
    QVERIFY(s.open());
    auto *transparent = s.window.findChild<QAction *>(QStringLiteral("transparentBackground"));
    QVERIFY(transparent);
    transparent->setChecked(true);
    // The size slider has the keyboard focus: Down chooses 345 x 385.
    xdotool({"key", "Down"});
    QTRY_COMPARE(s.window.editor().finalSize(), QSize(345, 385));
    s.click(QPoint(893, 310)); // the radio button "Png"
    {
        DialogAnswer confirmation{QString()};
        s.click(QPoint(921, 340)); // "Sauve L'image"
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("Image01.png")), 10000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    const QImage written =
        QImage(QStringLiteral("Image01.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), QSize(345, 385));
    QVERIFY(written.hasAlphaChannel());
    QCOMPARE(qAlpha(written.pixel(2, 384)), 0);     // nothing drawn at the bottom-left corner
    QCOMPARE(qAlpha(written.pixel(183, 217)), 255); // the head
    transparent->setChecked(false);
}

// A first click into a sign box that shows its prompt, then typing: the
// typed text replaces the prompt on the board.
void TestWindow::clickIntoTheSignBoxAndType()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    Shown s;
    QVERIFY(s.open());
    auto *box = s.window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QVERIFY(box);
    s.click(box->mapTo(&s.window, QPoint(box->width() / 2, box->height() / 2)));
    QTRY_VERIFY(box->hasFocus());
    xdotool({"type", "--delay", "20", "Salut"});
    QTRY_COMPARE(s.window.editor().signBoard().line(0), QStringLiteral("Salut"));
    QCOMPARE(box->text(), QStringLiteral("Salut"));
}

// After a catalogue press the preview shows that it is older than the avatar;
// a move of the slider takes a new snapshot and the sign goes.
void TestWindow::previewSaysItIsOlderUntilTheSliderMoves()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    Shown s;
    QVERIFY(s.open());
    auto *note = s.window.findChild<QLabel *>(QStringLiteral("previewOutdatedNote"));
    QVERIFY(note);
    // The size slider has the keyboard focus: Down chooses 345 x 385.
    xdotool({"key", "Down"});
    QTRY_COMPARE(s.window.editor().finalSize(), QSize(345, 385));
    const QRect preview(s.window.pos() + QPoint(504, 0), QSize(345, 385));
    auto previewOnScreen = [&] {
        return s.window.screen()
            ->grabWindow(0, preview.x(), preview.y(), preview.width(), preview.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    QTRY_VERIFY(sameShare(previewOnScreen(), s.window.editor().previewPicture()) > 0.99);
    QVERIFY(!note->isVisible());

    s.click(QPoint(8 + 300, 408 + 150)); // a hat
    QTRY_VERIFY(note->isVisible());
    // The veil is on the screen: the preview no longer shows the snapshot as it is.
    QTRY_VERIFY(sameShare(previewOnScreen(), s.window.editor().previewPicture()) < 0.2);
    const QImage noteOnScreen =
        s.window.screen()
            ->grabWindow(0, s.window.x() + note->x(), s.window.y() + note->y(), note->width(),
                         note->height())
            .toImage();
    int light = 0; // the note's letters, light on the window's dark colour
    for (int y = 0; y < noteOnScreen.height(); ++y)
        for (int x = 0; x < noteOnScreen.width(); ++x)
            light += qGray(noteOnScreen.pixel(x, y)) > 170;
    QVERIFY2(light > 50, qPrintable(QString::number(light)));

    xdotool({"key", "Down"}); // 256 x 300, a new snapshot
    QTRY_COMPARE(s.window.editor().finalSize(), QSize(256, 300));
    QTRY_VERIFY(!note->isVisible());
    QVERIFY(!s.window.editor().previewIsOutdated());
}

// Answers the desktop's requests to open a page, in place of a browser.
class PageRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// F1 opens the help page; Ctrl+Shift+S saves the picture as "Sauve L'image".
void TestWindow::keysForHelpAndPicture()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    QFile page(QStringLiteral("QuiroAvatars.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<p>aide</p>");
    page.close();
    PageRecorder pages;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &pages, "open");
    const auto forget = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
    Shown s;
    QVERIFY(s.open());

    xdotool({"key", "F1"});
    QTRY_COMPARE(pages.opened.size(), 1);
    QCOMPARE(pages.opened.first(),
             QUrl::fromLocalFile(QDir::current().absoluteFilePath("QuiroAvatars.html")));

    xdotool({"key", "Down"}); // 345 x 385
    QTRY_COMPARE(s.window.editor().finalSize(), QSize(345, 385));
    {
        DialogAnswer confirmation{QString()};
        xdotool({"key", "ctrl+shift+s"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("Image01.gif")), 10000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(QImage(QStringLiteral("Image01.gif")).size(), QSize(345, 385));
}

// Ctrl+E, then, as a user does it: the 512 button, the framing chosen with
// its key (Alt+C) and End (round, the last), "Enregistrer…", a file name
// typed into the save dialog, "Fermer". The file reads back round.
void TestWindow::exportDialogWritesARoundPicture()
{
    test::WorkingFolder folder;
    folder.writeAllParts();
    QSettings().remove(QStringLiteral("exportDialog"));
    Shown s;
    QVERIFY(s.open());
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("rond.png"));
    QStringList steps;
    QTimer driver;
    driver.setInterval(100);
    int step = 0;
    auto clickOn = [](QWidget *widget) {
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        xdotool({"mousemove", number(at.x()), number(at.y()), "click", "1"});
    };
    connect(&driver, &QTimer::timeout, &driver, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->windowHandle() ||
            !dialog->windowHandle()->isExposed())
            return;
        if (dialog->objectName() == QLatin1String("exportDialog")) {
            auto *frame = dialog->findChild<QComboBox *>(QStringLiteral("exportFrame"));
            switch (step) {
            case 0:
                clickOn(dialog->findChild<QWidget *>(QStringLiteral("exportWidth512")));
                steps << "512";
                ++step;
                break;
            case 1:
                xdotool({"key", "alt+c"});
                xdotool({"key", "End"});
                steps << "frame";
                ++step;
                break;
            case 2:
                if (frame->currentIndex() != 2)
                    return; // the keys are still on their way
                clickOn(dialog->findChild<QWidget *>(QStringLiteral("exportSave")));
                steps << "save";
                ++step;
                break;
            case 3:
                if (!QFile::exists(path))
                    return;
                clickOn(dialog->findChild<QWidget *>(QStringLiteral("exportClose")));
                steps << "close";
                ++step;
                break;
            default:
                break;
            }
            return;
        }
        // The save dialog: the name typed into its field, then Return.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name && name->isVisible() && step == 3 && !steps.contains("name")) {
            clickOn(name);
            xdotool({"key", "ctrl+a"});
            xdotool({"type", "--delay", "5", path});
            xdotool({"key", "Return"});
            steps << "name";
        }
    });
    driver.start();
    xdotool({"key", "ctrl+e"});
    QTRY_VERIFY_WITH_TIMEOUT(step == 4 && !QApplication::activeModalWidget(), 30000);
    driver.stop();
    QCOMPARE(steps, (QStringList{"512", "frame", "save", "name", "close"}));
    const QImage written(path);
    QCOMPARE(written.size(), QSize(512, 512));
    QCOMPARE(qAlpha(written.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(written.pixel(511, 511)), 0);
    QCOMPARE(qAlpha(written.pixel(256, 256)), 255);
}

// Ctrl+P, then the keyboard alone in the browser: three rows down and one to
// the right of the worn hair (Ch5, eight to a row) is the 30th, Enter puts
// it on, Escape closes; the screen shows it where the window draws it.
void TestWindow::partBrowserPicksTheThirtiethHairByKeyboard()
{
    Shown s;
    QVERIFY(s.open());
    Editor &editor = s.window.editor();
    editor.selectElement(Element::Hair);
    QCOMPARE(editor.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch5"));
    int step = 0;
    QRect browserFrame;
    int narrowest = 0; // the browser's narrowest frame
    int ticks = 0;
    QTimer driver;
    driver.setInterval(100);
    connect(&driver, &QTimer::timeout, &driver, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("partBrowser") ||
            !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        auto *grid = dialog->findChild<QListWidget *>(QStringLiteral("partGrid"));
        if (++ticks > 150) {
            dialog->reject(); // stuck: the checks below fail rather than wait forever
            return;
        }
        switch (step) {
        case 0: {
            browserFrame = dialog->frameGeometry();
            narrowest = dialog->minimumSizeHint().width() + browserFrame.width() - dialog->width();
            // A click on the marked thumbnail gives the browser the keyboard
            // where no window manager does.
            const QRect marked = grid->visualItemRect(grid->currentItem());
            const QPoint at = grid->viewport()->mapToGlobal(marked.center());
            xdotool({"mousemove", number(at.x()), number(at.y()), "click", "1"});
            // Down a row, Right a column: the browser is as wide as the room
            // beside the stage, so the columns are counted.
            const int columns = std::max(1, grid->viewport()->width() / grid->gridSize().width());
            const int from = grid->currentRow();
            QStringList keys{QStringLiteral("key")};
            for (int row = from / columns; row < 29 / columns; ++row)
                keys << QStringLiteral("Down");
            for (int column = from % columns; column != 29 % columns;
                 column += column < 29 % columns ? 1 : -1)
                keys << (column < 29 % columns ? QStringLiteral("Right") : QStringLiteral("Left"));
            xdotool(keys);
            ++step;
            break;
        }
        case 1:
            if (grid->currentRow() != 29)
                return; // the keys are still on their way
            xdotool({"key", "Return"});
            ++step;
            break;
        case 2:
            if (editor.layer(LayerId::Ch).partName().text() != QLatin1String("Ch30"))
                return;
            xdotool({"key", "Escape"});
            ++step;
            break;
        default:
            break;
        }
    });
    driver.start();
    xdotool({"key", "ctrl+p"});
    QTRY_VERIFY_WITH_TIMEOUT(step == 3 && !QApplication::activeModalWidget(), 20000);
    driver.stop();
    QCOMPARE(editor.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch30"));
    QCOMPARE(editor.layer(LayerId::Ch).box(), (Box{50, 56, 273, 304}));
    // The browser was on the screen, and beside the stage wherever the screen
    // had room for it there.
    const QRect available = s.window.screen()->availableGeometry();
    const QRect stage(s.window.mapToGlobal(QPoint(0, 0)), QSize(345, 385));
    QVERIFY2(available.contains(browserFrame), qPrintable(rectText(browserFrame)));
    if (available.right() - stage.right() - 8 >= narrowest)
        QVERIFY2(!browserFrame.intersects(stage),
                 qPrintable(rectText(browserFrame) + QLatin1Char(' ') + rectText(stage)));
    const QRect place = s.window.geometry();
    QTRY_VERIFY_WITH_TIMEOUT(
        sameShare(s.window.screen()
                      ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                      .toImage(),
                  s.window.grab().toImage()) > 0.98,
        3000);
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
