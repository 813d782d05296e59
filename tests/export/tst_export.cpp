// SPDX-License-Identifier: GPL-3.0-or-later
// Final size, stage snapshot, preview, clipboard and the saved picture,
// driven through the real slider, radio buttons and save button.
#include "app/MainWindow.h"
#include "app/PictureControl.h"
#include "app/QtDesktop.h"
#include "app/SpeedButton.h"
#include "editor/Editor.h"
#include "output/Encoders.h"
#include "stage/StageTables.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace quiro;
using namespace quiro::test;

namespace {

const QString kRefused = QStringLiteral("Choisissez d'abord la taille de l'image finale");
const QString kSaved = QStringLiteral(" L'immage a été Enregistrée sous 'Image01'");
const QString kBusy = QStringLiteral("Le presse-papiers est occupé.");
const char *const kFiles[] = {"Image01.gif", "Image01.png", "Image01.jpg", "Image01.bmp"};

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

bool contains(const QImage &image, QRgb colour)
{
    const QImage x = rgb(image);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if ((x.pixel(col, row) & 0xffffff) == (colour & 0xffffff))
                return true;
    return false;
}

QStringList writtenPictures()
{
    return QDir::current().entryList({QStringLiteral("Image01*")}, QDir::AllEntries | QDir::Hidden);
}

// A recording desktop that also puts the picture on the application's real
// clipboard, as the program does, and counts the snapshots it is given.
class ClipboardDesktop : public RecordingDesktop
{
public:
    QtDesktop real;
    int snapshots = 0;
    void setClipboardImage(const QImage &image) override
    {
        ++snapshots;
        RecordingDesktop::setClipboardImage(image);
        real.setClipboardImage(image);
    }
};

// The window over a working folder with every part file, activated.
struct Editing : WindowSession<ClipboardDesktop>
{
    Editing() : WindowSession([this](MainWindow &w) { desktop.real.setWindow(&w); }) {}

    QSlider *slider() { return window->findChild<QSlider *>(QStringLiteral("TrackBar1")); }
    PictureControl *visu() { return window->findChild<PictureControl *>(QStringLiteral("Visu")); }
    // The stage as the window draws it now, through its widgets: what a
    // snapshot taken now must hold.
    QImage stageNow()
    {
        QImage image(kStageWidth, kStageHeight, QImage::Format_RGB32);
        image.fill(window->palette().color(QPalette::Window));
        window->render(&image, QPoint(), QRegion(0, 0, kStageWidth, kStageHeight),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return image;
    }

    // Moves the slider as the user does; on the position it already has, a
    // click on the thumb is what reports it again.
    void choose(int position)
    {
        if (slider()->value() != position)
            slider()->setValue(position);
        else
            QTest::mouseClick(slider(), Qt::LeftButton, {}, handleCentre(position));
    }

    QPoint handleCentre(int position)
    {
        QStyleOptionSlider option;
        option.initFrom(slider());
        option.orientation = Qt::Vertical;
        option.minimum = slider()->minimum();
        option.maximum = slider()->maximum();
        option.upsideDown = !slider()->invertedAppearance();
        option.tickPosition = slider()->tickPosition();
        option.tickInterval = slider()->tickInterval();
        option.sliderPosition = position;
        option.sliderValue = position;
        option.rect = slider()->rect();
        return slider()
            ->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider())
            .center();
    }

    void chooseFormat(int index)
    {
        auto *radio = window->findChild<QRadioButton *>(
            QStringLiteral("RadioGroup1_") + QLatin1String(kFormats[size_t(index)].item));
        QVERIFY(radio);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        QVERIFY(radio->isChecked());
    }

    void save()
    {
        auto *button = window->findChild<SpeedButton *>(QStringLiteral("SavVisu"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
};

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void sizeTable_data();
    void sizeTable();
    void sliderOffersFivePositionsOnly();
    void reportsOfTheSlider_data();
    void reportsOfTheSlider();
    void sliderHasTheFocusAtStart();
    void ticksStandOutOfThePanel_data();
    void ticksStandOutOfThePanel();
    void sizeListEntriesLevelWithTicks();

    void snapshotIsARenderingOfTheStage();
    void snapshotLeavesOutOtherWindows();
    void clipboardHoldsTheSnapshot();
    void busyClipboard();
    void previewFitsTopLeft_data();
    void previewFitsTopLeft();

    void topPositionRefuses_data();
    void topPositionRefuses();
    void firstPositionWritesTheSnapshotExactly_data();
    void firstPositionWritesTheSnapshotExactly();
    void stretchFillsTheFinalSize_data();
    void stretchFillsTheFinalSize();
    void smallPaletteGifIsExact();
    void everyFormatSavesAndConfirms_data();
    void everyFormatSavesAndConfirms();
    void secondSaveReplacesTheFirst();
    void resetWithSliderLeftThenSave();
    void editsAfterTheLastReportStayOut();
    void previewSaysWhenItIsOutdated();
    void failedWriteKeepsEarlierFiles();
    void shortWriteKeepsTheEarlierPicture();

    void transparentBackgroundLeavesOutOnlyTheEmptyPixels_data();
    void transparentBackgroundLeavesOutOnlyTheEmptyPixels();
    void transparentBackgroundNeverTouchesJpegAndBmp();
};

void TestExport::initTestCase()
{
    // The transparent-background choice is remembered in the settings, which
    // CTest keeps in a folder of the test's own: start without it.
    QSettings().remove(QStringLiteral("export/transparent"));
    // The program's own style: tick colours and handle geometry are Fusion's.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void TestExport::cleanup()
{
    // A window closed by a failing test must not leave a grab behind.
    if (QWidget *w = QWidget::mouseGrabber())
        w->releaseMouse();
}

// --- Slider ----------------------------------------------------------------

void TestExport::sizeTable_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("top_at_start_keeps_activation_size") << 0 << 0 << QSize(345, 385);
    QTest::newRow("top_after_fourth_keeps_115x128") << 4 << 0 << QSize(115, 128);
    QTest::newRow("top_after_second_keeps_256x300") << 2 << 0 << QSize(256, 300);
    QTest::newRow("first_is_345x385") << 0 << 1 << QSize(345, 385);
    QTest::newRow("second_is_256x300") << 0 << 2 << QSize(256, 300);
    QTest::newRow("third_is_173x193") << 0 << 3 << QSize(173, 193);
    QTest::newRow("fourth_is_115x128") << 0 << 4 << QSize(115, 128);
    QTest::newRow("first_after_fourth_is_345x385") << 4 << 1 << QSize(345, 385);
}

void TestExport::sizeTable()
{
    QFETCH(int, before);
    QFETCH(int, position);
    QFETCH(QSize, expected);
    Editing e;
    if (before != 0)
        e.choose(before);
    const QImage earlier = e.desktop.clipboard;

    // A change on the stage, so that only a new snapshot can hold it.
    e.editor().setSignLine(0, QStringLiteral("Nouvelle ligne"));
    const QImage now = e.stageNow();
    if (before != 0)
        QVERIFY(now != earlier);
    const int snapshots = e.desktop.snapshots;
    e.choose(position);

    QVERIFY2(e.desktop.errors.isEmpty(), qPrintable(e.desktop.errors.join('\n')));
    QCOMPARE(e.editor().finalSize(), expected);
    QCOMPARE(e.editor().previewSize(), expected);
    QCOMPARE(e.visu()->geometry(), QRect(QPoint(504, 0), expected));
    QCOMPARE(e.desktop.snapshots, snapshots + 1);
    // Snapshot, clipboard and preview all hold the stage as it is now.
    QCOMPARE(e.desktop.clipboard.size(), QSize(345, 385));
    QVERIFY2(firstDifference(e.desktop.clipboard, now).isEmpty(),
             qPrintable(firstDifference(e.desktop.clipboard, now)));
    QCOMPARE(e.editor().previewPicture(), e.desktop.clipboard);
    QCOMPARE(e.visu()->picture(), e.desktop.clipboard);
    QVERIFY(e.desktop.messages.isEmpty());
}

void TestExport::sliderOffersFivePositionsOnly()
{
    Editing e;
    QSlider *s = e.slider();
    QCOMPARE(s->orientation(), Qt::Vertical);
    QCOMPARE(s->minimum(), 0);
    QCOMPARE(s->maximum(), 4);
    QCOMPARE(s->pageStep(), 1);
    QCOMPARE(s->tickPosition(), QSlider::TicksBothSides);
    QCOMPARE(s->geometry(), QRect(96, 151, 25, 79));
    QCOMPARE(s->parentWidget()->objectName(), QStringLiteral("Panel1"));
    // Position 0 is at the top.
    QVERIFY(e.handleCentre(0).y() < e.handleCentre(4).y());
    e.choose(4);
    QTest::keyClick(s, Qt::Key_Down);
    QCOMPARE(s->value(), 4);
    QCOMPARE(e.editor().finalSize(), QSize(115, 128));
}

void TestExport::reportsOfTheSlider_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("reports");
    // A report when the position changes, and one more when the press ends.
    QTest::newRow("click_on_thumb_refreshes_once") << "thumb" << 0 << 1;
    QTest::newRow("click_on_groove_below_steps_down_one") << "groove" << 1 << 2;
    QTest::newRow("down_key_reports_change_and_end") << "down" << 1 << 2;
    QTest::newRow("end_key_goes_to_the_bottom") << "end" << 4 << 2;
    QTest::newRow("up_key_at_the_top_refreshes_once") << "up" << 0 << 1;
    QTest::newRow("letter_key_reports_nothing") << "letter" << 0 << 0;
    QTest::newRow("drag_reports_each_change_and_the_end") << "drag" << 2 << 3;
}

void TestExport::reportsOfTheSlider()
{
    QFETCH(QString, action);
    QFETCH(int, position);
    QFETCH(int, reports);
    Editing e;
    e.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.window.get()));
    QSlider *s = e.slider();
    const int before = e.desktop.snapshots;
    if (action == "thumb") {
        QTest::mouseClick(s, Qt::LeftButton, {}, e.handleCentre(0));
    } else if (action == "groove") {
        QTest::mouseClick(s, Qt::LeftButton, {}, e.handleCentre(3));
    } else if (action == "drag") {
        QTest::mousePress(s, Qt::LeftButton, {}, e.handleCentre(0));
        QTest::mouseMove(s, e.handleCentre(1));
        QTest::mouseMove(s, e.handleCentre(2));
        QTest::mouseRelease(s, Qt::LeftButton, {}, e.handleCentre(2));
    } else {
        const Qt::Key key = action == "down"  ? Qt::Key_Down
                            : action == "end" ? Qt::Key_End
                            : action == "up"  ? Qt::Key_Up
                                              : Qt::Key_A;
        QTest::keyClick(s, key);
    }
    QCOMPARE(s->value(), position);
    QCOMPARE(e.desktop.snapshots - before, reports);
    QVERIFY(e.desktop.errors.isEmpty());
}

void TestExport::sliderHasTheFocusAtStart()
{
    Editing e;
    e.window->show();
    e.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e.window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.slider()));
    // The arrow keys work on it straight away.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(e.editor().finalSize(), QSize(345, 385));
    QCOMPARE(e.slider()->value(), 1);
}

void TestExport::ticksStandOutOfThePanel_data()
{
    QTest::addColumn<bool>("focused");
    QTest::newRow("slider_with_the_focus") << true;
    QTest::newRow("slider_without_the_focus") << false;
}

void TestExport::ticksStandOutOfThePanel()
{
    QFETCH(bool, focused);
    Editing e;
    if (focused) {
        e.window->show();
        e.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.window.get()));
        QTRY_VERIFY(e.slider()->hasFocus());
    }
    QCOMPARE(e.slider()->hasFocus(), focused);
    QSlider *s = e.slider();
    const QRect onWindow(s->mapTo(e.window.get(), QPoint()), s->size());
    const QImage shot = rgb(e.window->grab(onWindow).toImage());
    const QRgb panel =
        rgb(e.window->grab(QRect(onWindow.topLeft() - QPoint(10, 0), QSize(1, 1))).toImage())
            .pixel(0, 0);

    // The handle sits at the top; every lower tick, left and right of the
    // groove, must be seen against the panel.
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 4;
    option.upsideDown = !s->invertedAppearance();
    option.tickPosition = s->tickPosition();
    option.rect = s->rect();
    const QRect groove =
        s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, s);
    for (int p = 1; p <= 4; ++p) {
        const int y = e.handleCentre(p).y();
        for (bool left : {true, false}) {
            int best = 0;
            for (int row = y - 1; row <= y + 1; ++row)
                for (int x = left ? 0 : groove.right() + 3;
                     x < (left ? groove.left() - 2 : s->width()); ++x) {
                    const QRgb c = shot.pixel(x, row);
                    best = std::max({best, std::abs(qRed(c) - qRed(panel)),
                                     std::abs(qGreen(c) - qGreen(panel)),
                                     std::abs(qBlue(c) - qBlue(panel))});
                }
            QVERIFY2(best >= 80, qPrintable(QStringLiteral("tick %1 %2: contrast %3")
                                                .arg(p)
                                                .arg(left ? "left" : "right")
                                                .arg(best)));
        }
    }
}

void TestExport::sizeListEntriesLevelWithTicks()
{
    Editing e;
    const QStringList texts = {QStringLiteral("Choisissez ICI"), QStringLiteral("345 X 385 pix"),
                               QStringLiteral("256 X 300 pix"), QStringLiteral("173 X 193 pix"),
                               QStringLiteral("115 X 128 pix")};
    QWidget *panel = e.slider()->parentWidget();
    for (int p = 0; p <= 4; ++p) {
        QLabel *entry = nullptr;
        for (QLabel *label : panel->findChildren<QLabel *>())
            if (label->text() == texts[p])
                entry = label;
        QVERIFY2(entry, qPrintable(texts[p]));
        const int tickY = e.slider()->y() + e.handleCentre(p).y();
        QVERIFY2(std::abs(entry->geometry().center().y() - tickY) <= 1,
                 qPrintable(QStringLiteral("%1 at %2, tick at %3")
                                .arg(texts[p])
                                .arg(entry->geometry().center().y())
                                .arg(tickY)));
        QVERIFY(entry->geometry().right() < e.slider()->x());
        // The size each entry names is the one its position gives.
        if (p > 0) {
            e.choose(p);
            QCOMPARE(QStringLiteral("%1 X %2 pix")
                         .arg(e.editor().finalSize().width())
                         .arg(e.editor().finalSize().height()),
                     texts[p]);
        }
    }
}

// --- Snapshot, clipboard, preview -----------------------------------------

void TestExport::snapshotIsARenderingOfTheStage()
{
    Editing e;
    QVERIFY(e.desktop.errors.isEmpty());
    const QImage shot = e.stageNow();
    QCOMPARE(shot.size(), QSize(345, 385));
    // Layers drawn with their transparency: the parts' key colour never shows,
    // the top layer's own colour does.
    QVERIFY(!contains(shot, qRgb(255, 0, 255)));
    QVERIFY(contains(shot, e.folder.colourOf(QStringLiteral("Di4"))));

    // The sign board, a widget of its own, with its text lines.
    const QRect board(kSignBoardBox.left, kSignBoardBox.top, kSignBoardBox.width,
                      std::min(kSignBoardBox.height, 40));
    e.editor().setSignLine(0, QStringLiteral("Tout autre texte"));
    const QImage retyped = e.stageNow();
    QVERIFY(retyped.copy(board) != shot.copy(board));
    QCOMPARE(retyped.copy(0, 60, 345, 325), shot.copy(0, 60, 345, 325));
    e.editor().toggleSignBoard(); // board and pole away
    QVERIFY(!e.editor().signBoard().visible());
    const QImage noBoard = e.stageNow();
    QVERIFY(noBoard.copy(board) != retyped.copy(board));
    // The window's background shows where nothing covers it.
    QCOMPARE(rgb(noBoard).pixel(2, 2), e.window->palette().color(QPalette::Window).rgb());
}

void TestExport::snapshotLeavesOutOtherWindows()
{
    Editing e;
    e.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.window.get()));
    const QRgb intruder = qRgb(13, 250, 13);
    QWidget other(nullptr, Qt::Window | Qt::FramelessWindowHint);
    QPalette pal = other.palette();
    pal.setColor(QPalette::Window, QColor(intruder));
    other.setPalette(pal);
    other.setAutoFillBackground(true);
    other.setGeometry(QRect(e.window->pos(), QSize(400, 400)));
    other.show();
    other.raise();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(!contains(e.stageNow(), intruder));
    e.choose(1);
    QVERIFY(!contains(e.desktop.clipboard, intruder));
}

void TestExport::clipboardHoldsTheSnapshot()
{
    Editing e;
    QGuiApplication::clipboard()->setText(QStringLiteral("autre chose"));
    e.choose(2);
    const QImage onClipboard = QGuiApplication::clipboard()->image();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    QVERIFY2(firstDifference(onClipboard, e.stageNow()).isEmpty(),
             qPrintable(firstDifference(onClipboard, e.stageNow())));
    QCOMPARE(e.desktop.real.clipboardImage().size(), QSize(345, 385));
}

void TestExport::busyClipboard()
{
    Editing e;
    e.choose(1);
    const QImage first = e.desktop.clipboard;
    e.editor().toggleSignBoard();
    e.desktop.clipboardBusy = true;
    e.choose(3);

    QCOMPARE(e.desktop.errors, QStringList{kBusy});
    QCOMPARE(e.editor().finalSize(), QSize(173, 193));
    QCOMPARE(e.editor().previewSize(), QSize(173, 193));
    QCOMPARE(e.visu()->geometry(), QRect(504, 0, 173, 193));
    QCOMPARE(e.editor().previewPicture(), first);
    QCOMPARE(e.visu()->picture(), first);
    QCOMPARE(e.desktop.clipboard, first);

    // Once the clipboard is free the next report brings the stage in.
    e.desktop.clipboardBusy = false;
    e.choose(3);
    QCOMPARE(e.editor().previewPicture(), e.stageNow());
}

void TestExport::previewFitsTopLeft_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("first_shows_full_size") << 1 << QSize(345, 385);
    // 256 / 345 * 385 = 285.7: the bottom of the 300 high box stays empty.
    QTest::newRow("second_keeps_proportions_leaving_bottom_empty") << 2 << QSize(256, 285);
    QTest::newRow("fourth_limited_by_height") << 4 << QSize(114, 128);
}

void TestExport::previewFitsTopLeft()
{
    QFETCH(int, position);
    QFETCH(QSize, shown);
    Editing e;
    e.choose(position);

    PictureControl *visu = e.visu();
    QCOMPARE(visu->picture().size(), QSize(345, 385));
    // The control alone (on the window, Pan covers its left column): the
    // snapshot is drawn opaque in the shown rectangle, nothing outside it.
    QImage drawn(visu->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    visu->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren); // no background
    const QSize box = visu->size();
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            // One pixel of leeway at the picture's far edges.
            if (x == shown.width() || y == shown.height())
                continue;
            const bool inside = x < shown.width() && y < shown.height();
            if ((qAlpha(drawn.pixel(x, y)) == 255) != inside)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(inside ? "should show the picture" : "should be empty")));
        }
}

// --- Save -------------------------------------------------------------------

void TestExport::topPositionRefuses_data()
{
    QTest::addColumn<bool>("movedBack");
    QTest::newRow("slider_never_moved") << false;
    QTest::newRow("slider_moved_back_to_the_top") << true;
}

void TestExport::topPositionRefuses()
{
    QFETCH(bool, movedBack);
    Editing e;
    if (movedBack) {
        e.choose(2);
        e.choose(0);
        QVERIFY(!e.editor().previewPicture().isNull());
    }
    for (int format = 0; format < 4; ++format) {
        e.chooseFormat(format);
        e.save();
    }
    QCOMPARE(e.desktop.messages, QStringList(4, kRefused));
    QVERIFY(e.desktop.errors.isEmpty());
    QCOMPARE(writtenPictures(), QStringList());
}

void TestExport::firstPositionWritesTheSnapshotExactly_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("bmp") << 3;
    QTest::newRow("png") << 1;
}

void TestExport::firstPositionWritesTheSnapshotExactly()
{
    QFETCH(int, format);
    Editing e;
    e.choose(1);
    e.chooseFormat(format);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList{kSaved});
    const QImage written(QString::fromLatin1(kFiles[format]));
    QVERIFY2(firstDifference(written, e.desktop.clipboard).isEmpty(),
             qPrintable(firstDifference(written, e.desktop.clipboard)));
}

void TestExport::stretchFillsTheFinalSize_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("size");
    QTest::newRow("second_256x300_distorted") << 2 << QSize(256, 300);
    QTest::newRow("third_173x193") << 3 << QSize(173, 193);
    QTest::newRow("fourth_115x128") << 4 << QSize(115, 128);
}

void TestExport::stretchFillsTheFinalSize()
{
    QFETCH(int, position);
    QFETCH(QSize, size);
    Editing e;
    e.choose(position);
    const QImage snapshot = rgb(e.editor().previewPicture());
    QCOMPARE(snapshot.size(), QSize(345, 385));
    e.chooseFormat(3);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList{kSaved});

    const QImage written = rgb(QImage(QStringLiteral("Image01.bmp")));
    QCOMPARE(written.size(), size);
    // Each axis on its own: output column x spans the snapshot's columns
    // [x * 345 / width, (x + 1) * 345 / width); every written pixel must be a
    // pixel of the snapshot that overlaps that span, and likewise for rows.
    auto cellOf = [](int x, int from, int to) {
        const int first = x * from / to;                // overlapped, rounded down
        const int end = ((x + 1) * from + to - 1) / to; // overlapped, rounded up
        return std::pair{first, end - 1};
    };
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const auto [left, right] = cellOf(x, 345, size.width());
            const auto [top, bottom] = cellOf(y, 385, size.height());
            bool found = false;
            for (int sy = top; sy <= bottom && !found; ++sy)
                for (int sx = left; sx <= right && !found; ++sx)
                    found = snapshot.pixel(sx, sy) == written.pixel(x, y);
            if (!found)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is no pixel of its cell %3..%4, %5..%6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(left)
                                     .arg(right)
                                     .arg(top)
                                     .arg(bottom)));
        }
}

void TestExport::smallPaletteGifIsExact()
{
    // Without the board's antialiased text, the stage of solid test parts
    // has few colours: the GIF holds them exactly.
    Editing e;
    e.editor().toggleSignBoard();
    e.choose(1);
    e.chooseFormat(0);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList{kSaved});
    const QImage written(QStringLiteral("Image01.gif"));
    QVERIFY2(firstDifference(written, e.desktop.clipboard).isEmpty(),
             qPrintable(firstDifference(written, e.desktop.clipboard)));
}

void TestExport::everyFormatSavesAndConfirms_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<double>("minPsnr");
    QTest::newRow("gif") << 0 << QByteArray("gif") << 28.0;
    QTest::newRow("png") << 1 << QByteArray("png") << 99.0;
    QTest::newRow("jpg") << 2 << QByteArray("jpeg") << 30.0;
    QTest::newRow("bmp") << 3 << QByteArray("bmp") << 99.0;
}

void TestExport::everyFormatSavesAndConfirms()
{
    QFETCH(int, format);
    QFETCH(QByteArray, type);
    QFETCH(double, minPsnr);
    Editing e;
    e.choose(3);
    e.chooseFormat(format);
    e.save();
    QVERIFY2(e.desktop.errors.isEmpty(), qPrintable(e.desktop.errors.join('\n')));
    QCOMPARE(e.desktop.messages, QStringList{kSaved});
    // Only this format's file, in the working folder.
    QCOMPARE(writtenPictures(), QStringList{QString::fromLatin1(kFiles[format])});
    QImageReader reader(QString::fromLatin1(kFiles[format]));
    QCOMPARE(reader.format(), type);
    const QImage written = reader.read();
    QCOMPARE(written.size(), QSize(173, 193));
    const QImage expected = stretchNearest(e.desktop.clipboard, 173, 193);
    const double quality = psnr(written, expected);
    QVERIFY2(quality >= minPsnr, qPrintable(QString::number(quality)));
    // Saving changes neither the sizes, nor the preview, nor the clipboard.
    QCOMPARE(e.editor().finalSize(), QSize(173, 193));
    QCOMPARE(e.editor().previewPicture(), e.desktop.clipboard);
    QCOMPARE(e.visu()->geometry(), QRect(504, 0, 173, 193));
}

void TestExport::secondSaveReplacesTheFirst()
{
    Editing e;
    e.chooseFormat(1);
    e.choose(1);
    e.save();
    e.choose(4);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList(2, kSaved));
    QCOMPARE(QImage(QStringLiteral("Image01.png")).size(), QSize(115, 128));
    QCOMPARE(writtenPictures(), QStringList{QStringLiteral("Image01.png")});
}

void TestExport::resetWithSliderLeftThenSave()
{
    Editing e;
    e.choose(2);
    const QImage before = e.desktop.clipboard;
    e.editor().toggleSignBoard(); // the stage changes after the report
    auto *reset = e.window->findChild<SpeedButton *>(QStringLiteral("BRaz"));
    QTest::mouseClick(reset, Qt::LeftButton, {}, reset->rect().center());
    QCOMPARE(e.editor().finalSize(), QSize(345, 385));
    QCOMPARE(e.slider()->value(), 2);
    QCOMPARE(e.visu()->geometry(), QRect(504, 0, 256, 300));
    QCOMPARE(e.editor().previewPicture(), before);

    e.chooseFormat(3);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList{kSaved});
    const QImage written(QStringLiteral("Image01.bmp"));
    QVERIFY2(firstDifference(written, before).isEmpty(),
             qPrintable(firstDifference(written, before)));
}

void TestExport::editsAfterTheLastReportStayOut()
{
    Editing e;
    e.choose(1);
    const QImage reported = e.desktop.clipboard;
    e.editor().setSignLine(1, QStringLiteral("Encore autre chose"));
    e.editor().toggleHand();
    e.editor().toggleSlot(ToggleSlot::Hair);
    QVERIFY(e.stageNow() != reported);

    e.chooseFormat(1);
    e.save();
    const QImage written(QStringLiteral("Image01.png"));
    QVERIFY2(firstDifference(written, reported).isEmpty(),
             qPrintable(firstDifference(written, reported)));
    QCOMPARE(e.desktop.clipboard, reported);
    QCOMPARE(e.visu()->picture(), reported);

    // The next report brings them in.
    e.choose(1);
    e.save();
    QVERIFY(firstDifference(QImage(QStringLiteral("Image01.png")), e.stageNow()).isEmpty());
}

// While the stage looks other than the last snapshot, the preview is veiled
// and a note under it says how to bring it up to date; undoing back to the
// snapshot's avatar, or a new report, takes them away.
void TestExport::previewSaysWhenItIsOutdated()
{
    Editing e;
    Editor &editor = e.editor();
    auto *note = e.window->findChild<QLabel *>(QStringLiteral("previewOutdatedNote"));
    QVERIFY(note);
    auto outdatedShown = [&] {
        const bool shown = !note->isHidden() && e.visu()->veil().isValid();
        const bool hidden = note->isHidden() && !e.visu()->veil().isValid();
        if (shown == hidden) // a note without a veil, or a veil without a note
            qWarning("note and veil disagree");
        return shown && !hidden;
    };
    // Before the first snapshot there is no older picture to speak of.
    editor.toggleHand();
    QVERIFY(!editor.previewIsOutdated());
    QVERIFY(!outdatedShown());
    e.choose(3);
    QVERIFY(!editor.previewIsOutdated());
    QSignalSpy changes(&editor, &Editor::previewOutdatedChanged);

    const struct
    {
        const char *edit;
        std::function<void()> run;
    } edits[] = {
        {"pick", [&] { editor.pickFromCatalogue(300, 150); }},
        {"sign line", [&] { editor.setSignLine(0, QStringLiteral("Salut")); }},
        {"toggle", [&] { editor.toggleSlot(ToggleSlot::Hair); }},
        {"board", [&] { editor.toggleSignBoard(); }},
        {"nudge",
         [&] {
             editor.selectElement(Element::Hat);
             editor.nudge(HoldAction::Left);
         }},
        {"colour", [&] { editor.setElementColour(AvatarElement::Head, QColor(Qt::blue)); }},
    };
    for (const auto &edit : edits) {
        edit.run();
        QVERIFY2(editor.previewIsOutdated(), edit.edit);
        QVERIFY2(outdatedShown(), edit.edit);
        editor.undo();
        QVERIFY2(!editor.previewIsOutdated(), edit.edit);
        QVERIFY2(!outdatedShown(), edit.edit);
    }
    QCOMPARE(changes.size(), 2 * int(std::size(edits)));
    // Making another element current changes nothing drawn.
    editor.selectElement(Element::Hat);
    QVERIFY(!editor.previewIsOutdated());

    // A new report brings the preview up to date; at the largest size the note
    // still lies between the preview and the strip, clear of the shoes' label.
    editor.pickFromCatalogue(300, 150);
    QVERIFY(outdatedShown());
    e.choose(1);
    QVERIFY(!outdatedShown());
    editor.toggleHand();
    QVERIFY(outdatedShown());
    const QRect noteBox = note->geometry();
    QVERIFY(noteBox.top() > e.visu()->geometry().bottom());
    QVERIFY(noteBox.bottom() < 408);
    QVERIFY(!noteBox.intersects(e.window->findChild<QLabel *>("Label6")->geometry()));
    QVERIFY(!noteBox.intersects(e.window->findChild<QWidget *>("Pan")->geometry()));
}

void TestExport::failedWriteKeepsEarlierFiles()
{
    Editing e;
    e.choose(1);
    e.chooseFormat(0);
    e.save();
    QFile gif(QStringLiteral("Image01.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    const QByteArray earlier = gif.readAll();
    gif.close();
    QVERIFY(QDir::current().mkdir(QStringLiteral("Image01.png")));
    const int widgets = e.window->findChildren<QWidget *>().size();

    e.choose(4);
    e.chooseFormat(1);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList{kSaved}); // no second confirmation
    QCOMPARE(e.desktop.errors.size(), 1);
    const QString path =
        QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("Image01.png")));
    QVERIFY2(e.desktop.errors[0].contains(path), qPrintable(e.desktop.errors[0]));
    QVERIFY(QFileInfo(QStringLiteral("Image01.png")).isDir());
    QVERIFY(gif.open(QIODevice::ReadOnly));
    QCOMPARE(gif.readAll(), earlier);
    gif.close();
    // Nothing left over: no temporary file, no picture control at the preview's place.
    QCOMPARE(writtenPictures(),
             (QStringList{QStringLiteral("Image01.gif"), QStringLiteral("Image01.png")}));
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Image01.gif")});
    QCOMPARE(e.window->findChildren<QWidget *>().size(), widgets);

    // A later save goes through as usual.
    e.chooseFormat(0);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList(2, kSaved));
    QCOMPARE(QImage(QStringLiteral("Image01.gif")).size(), QSize(115, 128));
}

// The file system takes only part of the new picture (here a file size limit
// the process runs under; a full disk does the same): the earlier picture
// stays byte for byte, the error names the file and the reason, and no
// confirmation and no temporary file are left.
void TestExport::shortWriteKeepsTheEarlierPicture()
{
    Editing e;
    e.choose(4);
    e.chooseFormat(3);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList{kSaved});
    QFile bmp(QStringLiteral("Image01.bmp"));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    const QByteArray earlier = bmp.readAll();
    bmp.close();
    QVERIFY(earlier.size() < 100 * 1024); // 115 x 128

    e.choose(1); // 345 x 385: about 400 KB
    {
        FileSizeLimit limit(100 * 1024);
        QVERIFY(limit.isSet());
        e.save();
    }

    QCOMPARE(e.desktop.messages, QStringList{kSaved}); // no second confirmation
    const QString path =
        QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("Image01.bmp")));
    QCOMPARE(e.desktop.errors,
             QStringList{QStringLiteral("Impossible de créer le fichier \"%1\". Le fichier est "
                                        "trop volumineux.")
                             .arg(path)});
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    QCOMPARE(bmp.readAll(), earlier);
    bmp.close();
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Image01.bmp")});

    // Without the limit the same save goes through.
    e.save();
    QCOMPARE(e.desktop.messages, QStringList(2, kSaved));
    QCOMPARE(QImage(QStringLiteral("Image01.bmp")).size(), QSize(345, 385));
}

// --- Transparent background -------------------------------------------------

void TestExport::transparentBackgroundLeavesOutOnlyTheEmptyPixels_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("png") << 1;
    QTest::newRow("gif") << 0;
}

void TestExport::transparentBackgroundLeavesOutOnlyTheEmptyPixels()
{
    QFETCH(int, format);
    Editing e;
    // A hair drawn in the window's own colour: drawn, so it must stay opaque.
    const QRgb window = qRgb(82, 104, 118);
    e.folder.writePart(QStringLiteral("Ch7"), 273, 304, window);
    e.editor().toggleSlot(ToggleSlot::Hat); // the hat off, so the hair shows
    e.editor().pickFromCatalogue(230, 20);  // Ch7
    QCOMPARE(e.editor().layer(LayerId::Ch).partName().text(), QStringLiteral("Ch7"));
    e.window->findChild<QAction *>(QStringLiteral("transparentBackground"))->setChecked(true);
    e.choose(1);
    e.chooseFormat(format);
    e.save();
    QCOMPARE(e.desktop.messages, QStringList{kSaved});

    // The empty pixels, found without the program's own rule: those that
    // change when the stage is drawn over two different grounds.
    auto drawnOver = [&](QRgb ground) {
        QImage image(kStageWidth, kStageHeight, QImage::Format_RGB32);
        image.fill(ground);
        QPainter painter(&image);
        e.editor().stage().paint(painter);
        return image;
    };
    const QImage overRed = drawnOver(qRgb(255, 0, 0));
    const QImage overGreen = drawnOver(qRgb(0, 255, 0));
    const QImage opaque = e.stageNow();
    const QImage written =
        QImage(QString::fromLatin1(kFiles[format])).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), QSize(345, 385));
    int empty = 0;
    int hairInWindowColour = 0;
    for (int y = 0; y < 385; ++y)
        for (int x = 0; x < 345; ++x) {
            const bool isEmpty = overRed.pixel(x, y) != overGreen.pixel(x, y);
            const QRgb pixel = written.pixel(x, y);
            empty += isEmpty;
            if (isEmpty != (qAlpha(pixel) == 0))
                QFAIL(qPrintable(QStringLiteral("(%1, %2): alpha %3 on a pixel %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(qAlpha(pixel))
                                     .arg(isEmpty ? "where nothing is drawn" : "that is drawn")));
            // The PNG keeps every colour; the GIF's may be reduced (the
            // board's text has more than 256), so only its alpha is checked.
            if (!isEmpty && format == 1) {
                QCOMPARE(qAlpha(pixel), 255);
                QCOMPARE(pixel & 0xffffff, opaque.pixel(x, y) & 0xffffff);
                hairInWindowColour += (pixel & 0xffffff) == (window & 0xffffff);
            }
        }
    QVERIFY(empty > 1000);
    QVERIFY(format != 1 || hairInWindowColour > 1000);
    // The clipboard's picture too.
    QCOMPARE(qAlpha(e.desktop.clipboard.pixel(2, 384)), 0);
}

void TestExport::transparentBackgroundNeverTouchesJpegAndBmp()
{
    // JPEG and BMP have no alpha: the option leaves them byte for byte as
    // without it; PNG and GIF without it are opaque and carry no alpha.
    QMap<int, QByteArray> without;
    for (bool transparent : {false, true}) {
        Editing e;
        e.window->findChild<QAction *>(QStringLiteral("transparentBackground"))
            ->setChecked(transparent);
        e.choose(2);
        for (int format = 0; format < 4; ++format) {
            e.chooseFormat(format);
            e.save();
            QFile file(QString::fromLatin1(kFiles[format]));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (!transparent) {
                without[format] = bytes;
                const QImage read = QImage::fromData(bytes);
                QVERIFY2(
                    !read.hasAlphaChannel() ||
                        read.convertToFormat(QImage::Format_ARGB32).pixelColor(2, 299).alpha() ==
                            255,
                    kFiles[format]);
            } else if (format >= 2) {
                QCOMPARE(bytes, without[format]);
            } else {
                QVERIFY(bytes != without[format]);
            }
        }
        QSettings().remove(QStringLiteral("export/transparent"));
    }
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
