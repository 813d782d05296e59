// SPDX-License-Identifier: GPL-3.0-or-later
// Press-and-hold adjustment: the limit table walked tick by tick, the tick
// handler of the editor, and the hold controls under real presses and time.
#include "adjust/LimitTable.h"
#include "app/MainWindow.h"
#include "editor/Editor.h"
#include "editor/Guard.h"
#include "stage/Layer.h"
#include "tests/support/BoxPrinting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

// Checks press-and-hold adjustment at three levels: adjustStep() alone on plain boxes, an Editor
// whose step() is called by hand, and a window whose controls receive mouse events. Functions
// ending in _data supply the rows for the test of the same name. Tests with an editor write the
// part files, activate, and then choose an element, because the head has no adjustment and its
// ticks change nothing. Calling step() directly makes the number of ticks exact, while a few
// window tests let the hold timer run and check the outcome more loosely.
Q_DECLARE_METATYPE(quiro::Box)
Q_DECLARE_METATYPE(quiro::HoldAction)
Q_DECLARE_METATYPE(quiro::LayerId)

namespace {

// These boxes repeat the rows of kResetGeometry as plain numbers, so a changed row there makes the
// expected ends below disagree.
constexpr Box kEyes{100, 196, 166, 36};
constexpr Box kHair{50, 56, 273, 304};
// The height is the reset's 145, not the 153 the layer has at creation.
constexpr Box kItem{16, 240, 320, 145};
constexpr Box kHat{20, 60, 327, 256};
constexpr Box kMouth{141, 256, 81, 45};

// Runs up to `ticks` ticks of one held action; returns how many changed the box.
int walk(int code, HoldAction action, Box &box, int ticks)
{
    int steps = 0;
    for (int i = 0; i < ticks; ++i) {
        // An empty result means the limit refuses the step. A step that leaves the box equal is
        // not counted either, so the return value is the number of real changes.
        const std::optional<Box> next = adjustStep(Element(code), action, box);
        if (!next || *next == box)
            continue;
        box = *next;
        ++steps;
    }
    return steps;
}

// Whether the colour shows anywhere on the stage part of the image.
bool containsColour(const QImage &image, QRgb colour)
{
    // The min() calls keep pixel() inside an image smaller than the stage, and leave out the parts
    // of a window shot that lie beyond it. The match is exact, alpha included, so callers pass
    // RGB32 images and an opaque colour.
    for (int y = 0; y < std::min(image.height(), kStageHeight); ++y)
        for (int x = 0; x < std::min(image.width(), kStageWidth); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// Every layer's box, to see that nothing moved.
std::vector<Box> allBoxes(const Editor &editor)
{
    // Boxes come out in kLayerSpecs order, so index i of two snapshots, and of kLayerSpecs itself,
    // means the same layer.
    std::vector<Box> boxes;
    for (const LayerSpec &layerDef : kLayerSpecs)
        boxes.push_back(editor.layer(layerDef.id).box());
    return boxes;
}

} // namespace

// QtTest finds the private slots by name through the meta-object and runs each test once for every
// row of its _data slot, so a test and its data function must keep matching names.
class TestAdjust : public QObject
{
    Q_OBJECT

private slots:
    void walks_data();
    void walks();
    void everyCellTestsAndSteps_data();
    void everyCellTestsAndSteps();
    void codesWithoutCells_data();
    void codesWithoutCells();

    // From here on the tests need an Editor, alone or inside a window, and so the part files on
    // disk.
    void codeZeroChangesNothing();
    void firstHeldFlagActsAlone_data();
    void firstHeldFlagActsAlone();
    void afterResetTicksDoNothing();
    void boxWithoutHeightDrawsNothing();
    void pickThenHoldGrowsThePickedLayer_data();
    void pickThenHoldGrowsThePickedLayer();

    // These tests act on the controls of a shown, active window and check the flags and the timer
    // behind them.
    void holdControlsSetTheirFlag_data();
    void holdControlsSetTheirFlag();
    void holdStepsEveryTenthOfASecond_data();
    void holdStepsEveryTenthOfASecond();
    void shortPressChangesNothing();
    void releaseOutsideTheControlStops();
    void losingTheFocusStops();
};

void TestAdjust::walks_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Box>("start");
    // Needed for starts that only a size change produces: growing moves left and top by one, which
    // gives the odd or negative positions of the last rows.
    QTest::addColumn<int>("growsFirst"); // grow steps made before the walk
    QTest::addColumn<HoldAction>("action");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("steps");
    QTest::addColumn<Box>("end");

    using A = HoldAction;
    // Rows whose ticks exceed their steps show that the walk stopped for good.
    QTest::newRow("eyes_grow_stops_at_width_226")
        << 1 << kEyes << 0 << A::Grow << 40 << 30 << Box{70, 166, 226, 96};
    // Each step takes 2 from the top, so 196 to 136 is 30 steps, and the 10 ticks left over must
    // change nothing.
    QTest::newRow("eyes_up_stops_at_top_136")
        << 1 << kEyes << 0 << A::Up << 40 << 30 << Box{100, 136, 166, 36};
    QTest::newRow("eyes_left_stops_at_left_60")
        << 1 << kEyes << 0 << A::Left << 30 << 20 << Box{60, 196, 166, 36};
    // The limit is tested before the step, not after. From 273 in twos the width reaches 301,
    // still under 302, so a fifteenth step is made and ends at 303.
    QTest::newRow("hair_grow_ends_one_past_302")
        << 5 << kHair << 0 << A::Grow << 30 << 15 << Box{35, 41, 303, 334};
    // The same overshoot downwards: 265 is still above 264, so the fifth step goes to 263.
    QTest::newRow("hair_shrink_stops_below_264")
        << 5 << kHair << 0 << A::Shrink << 15 << 5 << Box{55, 61, 263, 294};
    QTest::newRow("hair_up_steps_of_one_to_top_0")
        << 5 << kHair << 0 << A::Up << 70 << 56 << Box{50, 0, 273, 304};
    // 320 grows to 326 in three steps, which is under 327, so a fourth is allowed and gives 328.
    QTest::newRow("item_grow_allows_four")
        << 7 << kItem << 0 << A::Grow << 10 << 4 << Box{12, 236, 328, 153};
    QTest::newRow("item_shrink_allows_27")
        << 7 << kItem << 0 << A::Shrink << 40 << 27 << Box{43, 267, 266, 91};
    // Neither the position nor the height has a say in growing: left reaches -30 and the box
    // passes the stage's 345 pixels while the width runs from 327 to 427.
    QTest::newRow("hat_grow_past_window_and_stage_edges")
        << 6 << kHat << 0 << A::Grow << 60 << 50 << Box{-30, 10, 427, 356};
    QTest::newRow("mouth_left_steps_of_two_to_81")
        << 3 << kMouth << 0 << A::Left << 40 << 30 << Box{81, 256, 81, 45};
    // The mouth moves right by 1 but left by 2, so the same 60 pixels take 60 steps here and 30 in
    // the row before.
    QTest::newRow("mouth_right_steps_of_one_to_201")
        << 3 << kMouth << 0 << A::Right << 70 << 60 << Box{201, 256, 81, 45};
    QTest::newRow("mouth_up_to_194")
        << 3 << kMouth << 0 << A::Up << 40 << 31 << Box{141, 194, 81, 45};
    // Only the width is tested. After 18 steps the height is 36 - 36 = 0 while the width, 130, is
    // still above 106, so shrinking may go on.
    QTest::newRow("eyes_shrink_reach_height_0_untested")
        << 1 << kEyes << 0 << A::Shrink << 18 << 18 << Box{118, 214, 130, 0};
    // All 30 steps down to width 106 are made, which takes the height to 36 - 60 = -24.
    QTest::newRow("eyes_shrink_to_negative_height_then_width_stops")
        << 1 << kEyes << 0 << A::Shrink << 40 << 30 << Box{130, 226, 106, -24};
    // Here the walk ends because the ticks run out, not at a limit: the width is back at 166, far
    // from 226.
    QTest::newRow("eyes_grow_from_negative_height_restores_it")
        << 1 << Box{130, 226, 106, -24} << 0 << A::Grow << 30 << 30 << Box{100, 196, 166, 36};
    // One grow step puts left at 99. In twos it reaches 61, still above 60, and the twentieth step
    // lands on 59.
    QTest::newRow("eyes_left_from_odd_start_overshoots_to_59")
        << 1 << kEyes << 1 << A::Left << 30 << 20 << Box{59, 195, 168, 38};
    // The grow step has already put top at -1, past the limit of 0, so the very first move up is
    // refused.
    QTest::newRow("hair_grown_at_top_0_cannot_go_up")
        << 5 << Box{50, 0, 273, 304} << 1 << A::Up << 10 << 0 << Box{49, -1, 275, 306};
    // Down has its own limit, 116, so a top of -1 does not block the way back.
    QTest::newRow("hair_grown_at_top_0_moves_back_down")
        << 5 << Box{50, 0, 273, 304} << 1 << A::Down << 1 << 1 << Box{49, 0, 275, 306};
}

void TestAdjust::walks()
{
    QFETCH(int, code);
    QFETCH(Box, start);
    QFETCH(int, growsFirst);
    QFETCH(HoldAction, action);
    QFETCH(int, ticks);
    QFETCH(int, steps);
    QFETCH(Box, end);

    Box box = start;
    // The preparing steps must all succeed, or the walk would start from another box than the row
    // means. With growsFirst at 0 no tick runs and 0 equals 0.
    QCOMPARE(walk(code, HoldAction::Grow, box, growsFirst), growsFirst);
    // Step count and final box are both checked: a wrong step size could still reach the right end
    // in another number of steps.
    QCOMPARE(walk(code, action, box, ticks), steps);
    QCOMPARE(box, end);
}

void TestAdjust::everyCellTestsAndSteps_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<HoldAction>("action");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("step");

    // Written out again here, so a slip in the program's table shows.
    struct Row
    {
        int code;
        const char *name;
        int grow, shrink, up, upStep, down, downStep, left, leftStep, right, rightStep;
    };
    // One row per element code from 1 to 8; the head, code 0, has none. Shrink, up and left hold
    // lower limits, the other three upper ones. The mouth is the one row whose steps differ along
    // one axis: 2 left, 1 right.
    const Row rows[] = {
        {1, "eyes", 226, 106, 136, -2, 256, 2, 60, -2, 160, 2},
        {2, "eyebrows", 226, 106, 116, -2, 236, 2, 62, -2, 162, 2},
        {3, "mouth", 141, 21, 194, -2, 316, 2, 81, -2, 201, 1},
        {4, "beard", 261, 141, 123, -1, 243, 1, 23, -1, 143, 1},
        {5, "hair", 302, 264, 0, -1, 116, 1, 0, -1, 110, 1},
        {6, "hat", 427, 267, 0, -2, 120, 2, 0, -2, 80, 2},
        {7, "item", 327, 267, 180, -2, 300, 2, 0, -2, 76, 2},
        {8, "glasses", 263, 143, 108, -2, 228, 2, 22, -2, 142, 2},
    };
    for (const Row &r : rows) {
        // Spreads a row into its six cells. The size step is 2 for every element, so it is given
        // here and not in the row.
        const struct
        {
            HoldAction action;
            const char *name;
            int limit, step;
        } cells[] = {{HoldAction::Grow, "grow", r.grow, 2},
                     {HoldAction::Shrink, "shrink", r.shrink, -2},
                     {HoldAction::Up, "up", r.up, r.upStep},
                     {HoldAction::Down, "down", r.down, r.downStep},
                     {HoldAction::Left, "left", r.left, r.leftStep},
                     {HoldAction::Right, "right", r.right, r.rightStep}};
        // Eight rows of six cells make 48 tests, named like "mouth_right", so a failure points to
        // its cell.
        for (const auto &c : cells)
            QTest::addRow("%s_%s", r.name, c.name) << r.code << c.action << c.limit << c.step;
    }
}

// At its limit a cell refuses the step; one pixel inside, it makes exactly its
// step and touches no other bound.
void TestAdjust::everyCellTestsAndSteps()
{
    QFETCH(int, code);
    QFETCH(HoldAction, action);
    QFETCH(int, limit);
    QFETCH(int, step);

    // Bounds far from every limit, except the one the cell tests.
    const Box base{500, 500, 500, 500};
    const bool sizes = action == HoldAction::Grow || action == HoldAction::Shrink;
    // Tells which side of the limit still allows a step: above it for a lower limit, below it for
    // an upper one.
    const bool decreases =
        action == HoldAction::Shrink || action == HoldAction::Up || action == HoldAction::Left;
    // Puts the value into the one bound the action is tested on: width for the sizes, top or left
    // for the moves.
    auto at = [&](int value) {
        Box b = base;
        if (sizes)
            b.width = value;
        else if (action == HoldAction::Up || action == HoldAction::Down)
            b.top = value;
        else
            b.left = value;
        return b;
    };

    // A value equal to the limit is already refused, so the comparison is strict.
    QVERIFY(!adjustStep(Element(code), action, at(limit)));
    // Eyes up, with limit 136, starts at 137 and must step to 135; eyes grow, with limit 226,
    // starts at 225 and must step to 227.
    const Box inside = at(decreases ? limit + 1 : limit - 1);
    const std::optional<Box> next = adjustStep(Element(code), action, inside);
    // QVERIFY leaves the function on failure, so the optional is not read below when it is empty.
    QVERIFY(next);
    Box expected = inside;
    if (sizes) {
        expected.width += step;
        expected.height += step;
        // Half the step goes to each side, which keeps the centre in place. For a shrink, step / 2
        // is -1, and subtracting it moves left and top by +1.
        expected.left -= step / 2;
        expected.top -= step / 2;
    } else if (action == HoldAction::Up || action == HoldAction::Down) {
        // The step carries its sign, so one addition serves both up and down.
        expected.top += step;
    } else {
        expected.left += step;
    }
    QCOMPARE(*next, expected);
    // The move cells never look at the width, nor the size cells at the moves.
    QVERIFY(adjustStep(Element(code), action,
                       sizes ? Box{-900, -900, inside.width, 1}
                             : Box{inside.left, inside.top, -900, -900}));
}

void TestAdjust::codesWithoutCells_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("head_colour_0") << 0;
    // Element has int as its underlying type, so casting a number without an enumerator is well
    // defined. 9 is one past Glasses, the last element.
    QTest::newRow("past_the_table_9") << 9;
    QTest::newRow("negative") << -1;
}

void TestAdjust::codesWithoutCells()
{
    QFETCH(int, code);
    for (HoldAction a : {HoldAction::Grow, HoldAction::Shrink, HoldAction::Up, HoldAction::Down,
                         HoldAction::Left, HoldAction::Right})
        QVERIFY(!adjustStep(Element(code), a, Box{100, 100, 100, 100}));
    // No layer is named for these codes either, so a caller has to test the result before using
    // it.
    QVERIFY(!adjustedLayer(Element(code)));
}

void TestAdjust::codeZeroChangesNothing()
{
    WorkingFolder folder;
    // The parts have to exist before activate(), which loads the default avatar from them.
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    // The whole test rests on this: activation leaves the head, code 0, as the current element.
    QCOMPARE(editor.currentElement(), Element::Head);
    const std::vector<Box> before = allBoxes(editor);

    for (HoldAction a : {HoldAction::Grow, HoldAction::Shrink, HoldAction::Up, HoldAction::Down,
                         HoldAction::Left, HoldAction::Right}) {
        editor.startHold(a);
        QVERIFY(editor.holdTimer().isActive()); // the timer runs, the ticks find nothing to do
        for (int i = 0; i < 5; ++i)
            editor.step();
        editor.endHold(a);
        QVERIFY(!editor.holdTimer().isActive());
    }
    QVERIFY(allBoxes(editor) == before);
    // A tick with nothing to adjust is not an error, and nothing must have been reported to the
    // user.
    QVERIFY(desktop.errors.isEmpty());
}

void TestAdjust::firstHeldFlagActsAlone_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<HoldAction>("first");
    QTest::addColumn<HoldAction>("second");
    QTest::addColumn<int>("steps");
    QTest::addColumn<Box>("end");

    // In each row the second action would still be allowed at the end.
    QTest::newRow("grow_before_left_eyes")
        << 1 << HoldAction::Grow << HoldAction::Left << 30 << Box{70, 166, 226, 96};
    QTest::newRow("left_before_right_mouth")
        << 3 << HoldAction::Left << HoldAction::Right << 30 << Box{81, 256, 81, 45};
    QTest::newRow("shrink_before_up_hair")
        << 5 << HoldAction::Shrink << HoldAction::Up << 5 << Box{55, 61, 263, 294};
}

void TestAdjust::firstHeldFlagActsAlone()
{
    QFETCH(int, code);
    QFETCH(HoldAction, first);
    QFETCH(HoldAction, second);
    QFETCH(int, steps);
    QFETCH(Box, end);

    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    editor.selectElement(Element(code));
    // A reference to the live layer, so box() below gives the state after each tick. The optional
    // can be read unchecked because every row uses a code with a layer.
    const Layer &layer = editor.layer(*adjustedLayer(Element(code)));
    // A lost release leaves the second flag set: press it before the first.
    editor.startHold(second);
    editor.startHold(first);

    int changed = 0;
    // Twenty ticks more than the first action needs. If the second flag took over once the first
    // met its limit, the extra ticks would move the box and raise the count.
    for (int i = 0; i < steps + 20; ++i) {
        const Box before = layer.box();
        editor.step();
        if (layer.box() != before)
            ++changed;
    }
    QCOMPARE(changed, steps);
    QCOMPARE(layer.box(), end);
    // For the eyes, left has ended at 70, still above its limit of 60, so a move left was possible
    // all along.
    QVERIFY(adjustStep(Element(code), second, end)); // the other flag was allowed, yet did nothing
}

void TestAdjust::afterResetTicksDoNothing()
{
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    editor.selectElement(Element::Hat);
    editor.startHold(HoldAction::Grow);
    editor.step();
    // One tick of the hat from {20, 60, 327, 256}: one pixel out on the left and top, two more in
    // width and height. This proves the hold was working before the reset.
    QCOMPARE(editor.layer(LayerId::Ca).box(), (Box{19, 59, 329, 258}));

    editor.reset();
    QCOMPARE(editor.currentElement(), Element::Head);
    // The reset clears the flag although no endHold() was called.
    QCOMPARE(int(editor.isHeld(HoldAction::Grow)), 0);
    QVERIFY(editor.holdTimer().isActive()); // the reset leaves the timer alone
    const std::vector<Box> reset = allBoxes(editor);
    QCOMPARE(editor.layer(LayerId::Ca).box(), kHat);
    for (int i = 0; i < 5; ++i)
        editor.step();
    // A hold pressed now, with no element chosen, changes nothing either.
    editor.startHold(HoldAction::Left);
    for (int i = 0; i < 5; ++i)
        editor.step();
    QVERIFY(allBoxes(editor) == reset);
    // Grow never gets its endHold() here. Ending Left alone is enough to stop the timer.
    editor.endHold(HoldAction::Left);
    QVERIFY(!editor.holdTimer().isActive());
}

void TestAdjust::boxWithoutHeightDrawsNothing()
{
    WindowSession<> session;
    const WorkingFolder &folder = session.folder;
    const RecordingDesktop &desktop = session.desktop;
    MainWindow &window = *session.window;
    Editor &editor = window.editor();
    QVERIFY(desktop.errors.isEmpty());
    // Only the eyes on the stage, so their colour shows wherever they are drawn.
    openChangedDesign(editor, [](Design &d) {
        // These are the seven part layers stacked above the eyes. The head and the shoes lie below
        // and cannot cover them.
        for (LayerId id : {LayerId::Ca, LayerId::Ch, LayerId::Lu, LayerId::Di, LayerId::So,
                           LayerId::Ba, LayerId::Bo})
            d.layers[size_t(id)].shown = false;
        d.signShown = false;
    });
    // Oe9 is the eyes part of the default avatar.
    const QRgb eyes = folder.colourOf("Oe9");
    auto shot = [&] { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The eyes must be found first, or not finding them later would prove nothing.
    QVERIFY(containsColour(shot(), eyes));

    editor.selectElement(Element::Eyes);
    editor.startHold(HoldAction::Shrink);
    // The ticks add up: 18 take the height from 36 to 0, and 12 more take it to -24.
    for (const int ticks : {18, 12}) { // height 0, then -24
        for (int i = 0; i < ticks; ++i)
            editor.step();
        QVERIFY(editor.layer(LayerId::Oe).height() <= 0);
        const QImage image = shot();
        QCOMPARE(image.size(), QSize(MainWindow::kWidth, MainWindow::kHeight));
        QVERIFY(!containsColour(image, eyes));
        QImage canvas(200, 200, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so without the fill a stray one could match the eyes'
        // colour.
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        // Painted directly, without the size check in Stage::paint(), so the layer itself has to
        // cope with a zero or negative height.
        editor.layer(LayerId::Oe).paint(p);
        p.end();
        QVERIFY(!containsColour(canvas, eyes));
    }
    QCOMPARE(editor.layer(LayerId::Oe).box(), (Box{130, 226, 106, -24}));
    editor.endHold(HoldAction::Shrink);

    // Growing brings the height back and the eyes with it.
    editor.startHold(HoldAction::Grow);
    // 22 ticks add 44 to both sizes: the height goes from -24 to 20 and the width from 106 to 150,
    // while left and top come back by 22.
    for (int i = 0; i < 22; ++i)
        editor.step();
    editor.endHold(HoldAction::Grow);
    QCOMPARE(editor.layer(LayerId::Oe).box(), (Box{108, 204, 150, 20}));
    QVERIFY(containsColour(shot(), eyes));
}

void TestAdjust::pickThenHoldGrowsThePickedLayer_data()
{
    QTest::addColumn<QPoint>("tile"); // strip pixels
    QTest::addColumn<int>("code");
    QTest::addColumn<LayerId>("layer");
    // Checking the part as well as the element catches a click that lands on a neighbouring tile
    // of the same family.
    QTest::addColumn<QString>("part");

    QTest::newRow("eyes_tile_grows_oe") << QPoint(300, 110) << 1 << LayerId::Oe << "Oe13";
    QTest::newRow("eyebrows_tile_grows_so") << QPoint(124, 70) << 2 << LayerId::So << "So11";
    QTest::newRow("mouth_tile_grows_bo") << QPoint(200, 130) << 3 << LayerId::Bo << "Bo2";
    QTest::newRow("beard_tile_grows_ba") << QPoint(700, 240) << 4 << LayerId::Ba << "Ba3";
    QTest::newRow("hair_tile_grows_ch") << QPoint(80, 20) << 5 << LayerId::Ch << "Ch3";
    QTest::newRow("hat_tile_grows_ca") << QPoint(420, 160) << 6 << LayerId::Ca << "Ca7";
    QTest::newRow("miscellaneous_tile_grows_di") << QPoint(124, 200) << 7 << LayerId::Di << "Di1";
    QTest::newRow("glasses_tile_grows_lu") << QPoint(500, 262) << 8 << LayerId::Lu << "Lu8";
}

// From a press on a tile of the strip to a hold of "Grossir": the ticks grow
// the layer of the picked element, two pixels each way a tick about its
// centre, and no other box moves.
void TestAdjust::pickThenHoldGrowsThePickedLayer()
{
    QFETCH(QPoint, tile);
    QFETCH(int, code);
    QFETCH(LayerId, layer);
    QFETCH(QString, part);

    WindowSession<> session;
    const RecordingDesktop &desktop = session.desktop;
    MainWindow &window = *session.window;
    Editor &editor = window.editor();

    QWidget *strip = window.findChild<QWidget *>(QStringLiteral("VuTous"));
    QWidget *grow = window.findChild<QWidget *>(QStringLiteral("Ela"));
    // findChild() returns null when no widget has the name, and both pointers are used below.
    QVERIFY(strip && grow);
    QTest::mouseClick(strip, Qt::LeftButton, {}, tile);
    QVERIFY2(desktop.errors.isEmpty(), qPrintable(desktop.errors.join(u'\n')));
    QCOMPARE(int(editor.currentElement()), code);
    QCOMPARE(editor.layer(layer).partName().text(), part);

    // Taken after the pick, so that only what the hold changes is compared.
    const std::vector<Box> before = allBoxes(editor);
    const Box start = editor.layer(layer).box();
    // Ticks are driven here; any the timer makes on its own are counted too.
    QSignalSpy timerTicks(&editor.holdTimer(), &QTimer::timeout);
    QTest::mousePress(grow, Qt::LeftButton);
    QVERIFY(editor.isHeld(HoldAction::Grow));
    constexpr int kTicks = 3;
    for (int i = 0; i < kTicks; ++i)
        editor.step();
    QTest::mouseRelease(grow, Qt::LeftButton);
    QVERIFY(!editor.holdTimer().isActive());
    // A timeout that fired between press and release made a step too, so the expected growth
    // counts both kinds of tick.
    const int ticks = kTicks + int(timerTicks.count());

    // Three ticks on {100, 196, 166, 36} would give {97, 193, 172, 42}.
    const Box grown{start.left - ticks, start.top - ticks, start.width + 2 * ticks,
                    start.height + 2 * ticks};
    QCOMPARE(editor.layer(layer).box(), grown);
    const std::vector<Box> after = allBoxes(editor);
    for (size_t i = 0; i < kLayerSpecs.size(); ++i) {
        if (kLayerSpecs[i].id != layer)
            QVERIFY2(after[i] == before[i],
                     qPrintable(QStringLiteral("%1 moved").arg(kLayerSpecs[i].name)));
    }
}

namespace {

// A shown, activated main window with the default avatar and the hat chosen.
struct ShownWindow
{
    // The order of these members matters: the window is built with the desktop, so the desktop
    // comes first and, as members are destroyed in reverse, outlives it.
    WorkingFolder folder;
    RecordingDesktop desktop;
    MainWindow window{desktop};
    bool ready()
    {
        folder.writeAllParts();
        window.show();
        window.activateWindow();
        // False when the platform does not make the window active in time or the avatar's
        // activation has not happened. Callers wrap ready() in QVERIFY, so the test then stops
        // there.
        if (!QTest::qWaitForWindowActive(&window) || !window.activated())
            return false;
        // With the head still current, holds would move nothing. The hat can grow 50 steps, from
        // 327 to 427, so short holds stay well clear of its limit.
        window.editor().selectElement(Element::Hat);
        return desktop.errors.isEmpty();
    }
    QWidget *control(const char *name) { return window.findChild<QWidget *>(name); }
    int hatWidth() { return window.editor().layer(LayerId::Ca).width(); }
};

} // namespace

void TestAdjust::holdControlsSetTheirFlag_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("flag"); // index into the six hold flags below

    // The flag numbers follow the array built in holdControlsSetTheirFlag(). The image names are
    // not in that order: Image3 and Image4 are up and down, Image1 and Image2 left and right.
    const struct
    {
        const char *name;
        int flag;
    } controls[] = {{"Ela", 0},    {"MAI", 1},    {"Image3", 2},
                    {"Image4", 3}, {"Image1", 4}, {"Image2", 5}};
    const struct
    {
        Qt::MouseButton button;
        const char *name;
    } buttons[] = {
        {Qt::LeftButton, "left"}, {Qt::RightButton, "right"}, {Qt::MiddleButton, "middle"}};
    for (const auto &c : controls)
        for (const auto &b : buttons)
            QTest::addRow("%s_%s_button", c.name, b.name)
                << QString::fromLatin1(c.name) << b.button << c.flag;
}

void TestAdjust::holdControlsSetTheirFlag()
{
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, flag);

    ShownWindow w;
    QVERIFY(w.ready());
    Editor &e = w.window.editor();
    QWidget *c = w.control(control.toLatin1().constData());
    QVERIFY(c);
    auto flags = [&e] {
        return std::array<int, 6>{e.isHeld(HoldAction::Grow), e.isHeld(HoldAction::Shrink),
                                  e.isHeld(HoldAction::Up),   e.isHeld(HoldAction::Down),
                                  e.isHeld(HoldAction::Left), e.isHeld(HoldAction::Right)};
    };
    std::array<int, 6> held{};
    // Image4, flag 3, expects {0, 0, 0, 1, 0, 0}: its own flag and no other.
    held[size_t(flag)] = 1;

    QTest::mousePress(c, button);
    // All six flags are compared at once, so a control that also sets another's flag fails.
    QCOMPARE(flags(), held);
    QVERIFY(e.holdTimer().isActive());
    QTest::mouseRelease(c, button);
    QCOMPARE(flags(), (std::array<int, 6>{}));
    QVERIFY(!e.holdTimer().isActive());
}

void TestAdjust::holdStepsEveryTenthOfASecond_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left_button") << Qt::LeftButton;
    QTest::newRow("right_button") << Qt::RightButton;
}

// The one test that runs the real timer, loosely: a held control makes one
// step a tick, the first about a tenth of a second after the press and the
// next ones about a tenth apart, never sooner.
void TestAdjust::holdStepsEveryTenthOfASecond()
{
    QFETCH(Qt::MouseButton, button);
    ShownWindow w;
    QVERIFY(w.ready());
    QWidget *ela = w.control("Ela");
    QVERIFY(ela);
    const int before = w.hatWidth();
    // Connected before the press, so the first timeout cannot be missed.
    QSignalSpy ticks(&w.window.editor().holdTimer(), &QTimer::timeout);

    QElapsedTimer clock; // started first, so it never undercounts the timer's span
    clock.start();
    QTest::mousePress(ela, button);
    // wait() runs the event loop, which the timer needs to fire, and gives false if no tick comes
    // within two seconds.
    QVERIFY(ticks.wait(2000));
    const qint64 first = clock.elapsed();
    while (ticks.count() < 5)
        QVERIFY(ticks.wait(2000));
    const qint64 fifth = clock.elapsed();
    QTest::mouseRelease(ela, button);
    QVERIFY(!w.window.editor().holdTimer().isActive());
    qInfo("first tick after %lld ms, fifth after %lld ms", first, fifth);

    // Each tick widens the hat by 2, so half the growth is the number of steps: five ticks take
    // 327 to 337, and 10 / 2 = 5.
    QCOMPARE((w.hatWidth() - before) / 2, int(ticks.count()));
    // The lower bound is the full interval. The upper one leaves room for a busy machine.
    QVERIFY2(first >= 100 && first < 400, qPrintable(QString::number(first)));
    // Never more ticks than whole intervals elapsed.
    QVERIFY2(fifth >= 500 && fifth < 1500, qPrintable(QString::number(fifth)));
}

// A press released before the first tick changes nothing: the press itself
// makes no step, and the release stops the timer before its first tick.
void TestAdjust::shortPressChangesNothing()
{
    ShownWindow w;
    QVERIFY(w.ready());
    QWidget *ela = w.control("Ela");
    QVERIFY(ela);
    Editor &editor = w.window.editor();
    const Box before = editor.layer(LayerId::Ca).box();
    QSignalSpy ticks(&editor.holdTimer(), &QTimer::timeout);
    QTest::mousePress(ela, Qt::LeftButton);
    QCOMPARE(editor.layer(LayerId::Ca).box(), before);
    QVERIFY(editor.holdTimer().isActive());
    QCOMPARE(editor.holdTimer().interval(), 100);
    QTest::mouseRelease(ela, Qt::LeftButton);
    QVERIFY(!editor.holdTimer().isActive());
    // Delivers whatever is already queued, so a late timeout would be counted below.
    QCoreApplication::processEvents();
    QCOMPARE(ticks.count(), 0);
    QCOMPARE(editor.layer(LayerId::Ca).box(), before);
}

// Through the window, as the platform delivers it: the release lands outside
// the control and still reaches it.
void TestAdjust::releaseOutsideTheControlStops()
{
    ShownWindow w;
    QVERIFY(w.ready());
    QWidget *ela = w.control("Ela");
    QVERIFY(ela);
    // Events sent to the QWindow pass through Qt's own choice of receiving widget. Sent to the
    // control directly, the release would reach it wherever it landed, and the test would show
    // nothing.
    QWindow *handle = w.window.windowHandle();
    const QPoint press = ela->mapTo(&w.window, ela->rect().center());
    const QPoint outside(600, 600);
    // Confirms that the chosen point really misses the control. geometry() is in the parent's
    // coordinates, so the point is mapped there first.
    QVERIFY(!ela->geometry().contains(ela->parentWidget()->mapFrom(&w.window, outside)));
    const int before = w.hatWidth();

    QTest::mousePress(handle, Qt::LeftButton, {}, press);
    QCOMPARE(int(w.window.editor().isHeld(HoldAction::Grow)), 1);
    // Waits for a real tick, so the release below ends a hold that is already moving the box.
    QTRY_VERIFY(w.hatWidth() > before);
    QTest::mouseMove(handle, outside);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, outside);
    QCOMPARE(int(w.window.editor().isHeld(HoldAction::Grow)), 0);
    QVERIFY(!w.window.editor().holdTimer().isActive());
    // With the timer stopped no tick can come; one already queued would show here.
    const int stopped = w.hatWidth();
    QCoreApplication::processEvents();
    QCOMPARE(w.hatWidth(), stopped);
}

void TestAdjust::losingTheFocusStops()
{
    ShownWindow w;
    QVERIFY(w.ready());
    QWidget *ela = w.control("Ela");
    QVERIFY(ela);
    const int before = w.hatWidth();

    QTest::mousePress(ela, Qt::LeftButton);
    QTRY_VERIFY(w.hatWidth() > before);
    // A second top-level window takes the activation away while the button is still down.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!w.window.isActiveWindow());
    // No release has been sent, so losing the activation alone must clear the flag and stop the
    // timer.
    QCOMPARE(int(w.window.editor().isHeld(HoldAction::Grow)), 0);
    QVERIFY(!w.window.editor().holdTimer().isActive());
    const int stopped = w.hatWidth();
    QCoreApplication::processEvents();
    QCOMPARE(w.hatWidth(), stopped);

    // The release went elsewhere and never came. Back in the window, the
    // next press on the control holds again.
    w.window.activateWindow();
    QTRY_VERIFY(w.window.isActiveWindow());
    // A press without a release before it: the interrupted hold must leave nothing behind that
    // blocks a new one.
    QTest::mousePress(ela, Qt::LeftButton);
    QCOMPARE(int(w.window.editor().isHeld(HoldAction::Grow)), 1);
    QTRY_VERIFY(w.hatWidth() > stopped);
    QTest::mouseRelease(ela, Qt::LeftButton);
    QCOMPARE(int(w.window.editor().isHeld(HoldAction::Grow)), 0);
}

// QTEST_MAIN supplies main() and the application object the widgets need. The .moc file has to be
// included here because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestAdjust)
#include "tst_adjust.moc"
