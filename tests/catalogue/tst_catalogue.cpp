// SPDX-License-Identifier: GPL-3.0-or-later
// Picking parts: presses on the catalogue strip and the shoe picker, through
// the real press handlers of the main window.
#include "app/MainWindow.h"
#include "base/SystemError.h"
#include "catalogue/CatalogueTable.h"
#include "catalogue/HitTest.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QLabel>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

namespace {

// The activated window, with the default avatar, and "Divers" chosen.
struct Fixture : WindowSession<>
{
    // Divers is a known starting choice: rows expecting no change compare against it, so a press
    // that wrongly selected another element would show.
    Fixture() { editor().selectElement(Element::Item); } // a press that changes nothing keeps it
};

// A press and its release at an exact position (QTest takes (0, 0) for "the centre").
void click(QWidget *widget, Qt::MouseButton button, QPoint pos)
{
    const QPointF local(pos);
    // A QMouseEvent carries both positions, so the global one is derived from the same point to
    // keep the two consistent.
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    // sendEvent runs the handlers before it returns and does not take ownership, so the event can
    // live on the stack and a test may check results right after click().
    QCoreApplication::sendEvent(widget, &press);
    // On a release the button is named as the cause but is no longer among those held down, hence
    // NoButton for the state.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// The part a hit loads, by name; empty for none.
QString partOf(const CatalogueHit &hit)
{
    // The null string returned for no part compares equal to the empty file name that the data
    // rows use.
    return hit.part ? hit.part->text() : QString();
}

// The layer a hit loads its part into, if it loads one.
std::optional<LayerId> layerOf(const CatalogueHit &hit)
{
    // The inner call passes an Element, not a CatalogueHit, so it picks the program's own overload
    // and does not recurse. An empty optional keeps "loads nothing" apart from every real layer.
    return hit.part ? std::optional<LayerId>(layerOf(hit.element)) : std::nullopt;
}

} // namespace

// Registers LayerId with Qt's meta-type system for the "layer" column of
// everyBoundOfEveryBand_data(). The macro has to stand outside any namespace, hence the qualified
// name.
Q_DECLARE_METATYPE(quiro::LayerId)

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once per row. Renaming one of a pair without the other breaks the
    // link.
    void stripPress_data();
    void stripPress();
    void shoePress_data();
    void shoePress();
    void shoePickerLiesAboveTheStrip();
    void everyColumnLoadsItsOwnFile();
    void everyBoundOfEveryBand_data();
    void everyBoundOfEveryBand();
    void failedLoadKeepsCodeLabelAndPicture();
    void eachPressReadsTheFileAgain();
};

// Hand-picked points on the strip, mostly at edges where an off-by-one would give another part. An
// empty file with a code of 0 or more means the press selects the element but loads nothing; a
// code of -1 means the selection stays too.
void TestCatalogue::stripPress_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("code"); // -1: nothing changes at all
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("file"); // the part loaded; empty: no file read
    QTest::addColumn<int>("button");

    // The button goes through the table as an int and is turned back into a Qt::MouseButton by the
    // test.
    auto row = [](const char *name, QPoint p, int code, const char *label, const char *file,
                  Qt::MouseButton b = Qt::LeftButton) {
        QTest::newRow(name) << p << code << QString::fromUtf8(label) << QString::fromLatin1(file)
                            << int(b);
    };
    row("hair_first_column_origin", {0, 0}, 5, "Cheveu", "Ch1");
    // Bounds are inclusive: the first hair column covers X 0 to 38 and Y 0 to 42, so this is its
    // last pixel and X 39 in the next row already gives Ch2.
    row("hair_first_column_last_pixel", {38, 42}, 5, "Cheveu", "Ch1");
    row("hair_second_column", {39, 0}, 5, "Cheveu", "Ch2");
    // The last hair column ends at X 984; one pixel further still belongs to the band, so hair is
    // selected without a file.
    row("hair_right_margin_select_only", {985, 10}, 5, "Cheveu", "");
    row("head_first_row_corner", {36, 51}, 0, "- - -", "Face1");
    // Y 50 falls between the hair band, which ends at 42, and the first head row, which starts at
    // 51.
    row("head_column_top_is_nothing", {36, 50}, -1, "", "");
    row("caption_column_is_nothing", {37, 51}, -1, "", "");
    // The ninth head row ends at Y 246, so from 247 down the head is selected and no face is
    // loaded.
    row("head_blank_below_discs_select_only", {10, 247}, 0, "- - -", "");
    row("head_blank_last_row_select_only", {10, 262}, 0, "- - -", "");
    row("head_last_disc", {10, 227}, 0, "- - -", "Face9");
    // Y 227 lies in the gap between the miscellaneous band, ending at 225, and the glasses,
    // starting at 229. At X 10 the same Y is still a head row.
    row("rule_under_items_is_nothing", {500, 227}, -1, "", "");
    row("caption_column_edge", {123, 60}, -1, "", "");
    row("upper_eyebrows_first", {124, 60}, 2, "Sourcil", "So1");
    row("lower_eyebrows_first", {124, 62}, 2, "Sourcil", "So11");
    // Y 99 and Y 100 at the same X are the two sides of the border between the eye bands: Oe1
    // above, Oe11 below.
    row("upper_eyes_last_row", {207, 99}, 1, "Oeil", "Oe1");
    row("lower_eyes_first", {207, 100}, 1, "Oeil", "Oe11");
    row("lower_eyes_second", {208, 100}, 1, "Oeil", "Oe12");
    row("last_mouth", {984, 139}, 3, "Bouches", "Bo20");
    row("last_hat", {984, 140}, 6, "Chapeau", "Ca19");
    // The sixth hat column ends at X 387 and the seventh at 433, so 420 gives Ca7.
    row("hat_column_seven", {420, 160}, 6, "Chapeau", "Ca7");
    row("miscellaneous_first", {124, 178}, 7, "Divers", "Di1");
    row("last_glasses", {537, 229}, 8, "Lunettes", "Lu8");
    row("beards_caption_gap_left", {538, 229}, -1, "", "");
    row("beards_caption_gap_right", {596, 262}, -1, "", "");
    row("first_beard", {597, 262}, 4, "Barbe", "Ba1");
    row("beards_right_margin_select_only", {985, 250}, 4, "Barbe", "");
    row("right_button_acts_like_left", {124, 60}, 2, "Sourcil", "So1", Qt::RightButton);
    row("middle_button_acts_like_left", {39, 0}, 5, "Cheveu", "Ch2", Qt::MiddleButton);
}

// Presses one point of the strip and checks the selection, the label, the hit test's answer for
// the same point and the pictures of the layers, so a part loaded into the wrong layer is caught
// as well.
void TestCatalogue::stripPress()
{
    QFETCH(QPoint, pos);
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(QString, file);
    QFETCH(int, button);

    Fixture f;
    Editor &editor = f.window->editor();
    auto *strip = f.window->findChild<QWidget *>("VuTous");
    QVERIFY(strip);
    // Give every layer a marker picture, to see which one a press replaces.
    f.folder.writePicture(QStringLiteral("Marque"),
                          makePartImage(4, 4, 0, QRect(0, 0, 4, 3), qRgb(1, 2, 3)));
    for (const LayerSpec &layerDef : kLayerSpecs)
        editor.loadPart(layerDef.id, PartName("Marque"));

    click(strip, Qt::MouseButton(button), pos);
    // Checked first, so that a part that cannot be loaded is reported with its own message rather
    // than as a picture mismatch further down.
    QVERIFY2(f.desktop.errors.isEmpty(), qPrintable(f.desktop.errors.join('\n')));

    if (code < 0) {
        QCOMPARE(editor.currentElement(), Element::Item);
        QCOMPARE(editor.currentLabel(), QStringLiteral("Divers"));
    } else {
        QCOMPARE(int(editor.currentElement()), code);
        QCOMPARE(editor.currentLabel(), label);
        QCOMPARE(f.window->findChild<QLabel *>("Label7")->text(), label);
    }
    const CatalogueHit hit = catalogueHitTest(pos.x(), pos.y());
    QCOMPARE(partOf(hit), file);
    for (const LayerSpec &layerDef : kLayerSpecs) {
        const QImage &picture = editor.layer(layerDef.id).picture();
        // The comparison above has already shown that the hit names this file, so a non-empty name
        // means layerOf() holds a value and may be dereferenced. Pixel (5, 5) lies outside the 4 x
        // 4 marker, so it can only come from a newly loaded part.
        if (!file.isEmpty() && layerDef.id == *layerOf(hit))
            QCOMPARE(picture.pixel(5, 5), f.folder.colourOf(file));
        else
            QCOMPARE(picture.size(), QSize(4, 4)); // untouched
    }
    if (!file.isEmpty() && *layerOf(hit) == LayerId::Tete) // the head takes its picture's size
        QCOMPARE(editor.layer(LayerId::Tete).box(), (Box{88, 122, 191, 191}));
}

void TestCatalogue::shoePress_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("file");
    // The left tile ends at X 40 and the right one starts at 42; column 41 between them and row 0
    // above them load nothing.
    QTest::newRow("left_tile_edge") << QPoint(40, 1) << "Souliers";
    QTest::newRow("gap_column_does_nothing") << QPoint(41, 20) << "";
    QTest::newRow("top_row_does_nothing") << QPoint(20, 0) << "";
    QTest::newRow("right_tile_corner") << QPoint(42, 40) << "Souliers2";
    QTest::newRow("left_tile_origin_column") << QPoint(0, 20) << "Souliers";
}

// A press on the shoe picker replaces at most the shoes' picture: the chosen element and its label
// must stay as the fixture set them, whether or not a tile was hit.
void TestCatalogue::shoePress()
{
    QFETCH(QPoint, pos);
    QFETCH(QString, file);
    Fixture f;
    Editor &editor = f.window->editor();
    f.folder.writePicture(QStringLiteral("Marque"),
                          makePartImage(4, 4, 0, QRect(0, 0, 4, 3), qRgb(1, 2, 3)));
    editor.loadPart(LayerId::Sou, PartName("Marque"));
    click(f.window->findChild<QWidget *>("Pi"), Qt::LeftButton, pos);
    QCOMPARE(editor.currentElement(), Element::Item);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Divers"));
    if (file.isEmpty())
        QCOMPARE(editor.layer(LayerId::Sou).picture().size(), QSize(4, 4));
    else
        QCOMPARE(editor.layer(LayerId::Sou).picture().pixel(5, 5), f.folder.colourOf(file));
}

// The two widgets meet here, and childAt() answers with the one that would receive a press, so a
// change in stacking order or geometry shows as another object name.
void TestCatalogue::shoePickerLiesAboveTheStrip()
{
    Fixture f;
    // Window Y 408 over X 912..993 belongs to the shoe picker, not the strip.
    for (int x : {912, 950, 993})
        QCOMPARE(f.window->childAt(x, 408)->objectName(), QStringLiteral("Pi"));
    // One pixel left of the picker, and in the next line one pixel below it, the strip must answer
    // again.
    QCOMPARE(f.window->childAt(911, 408)->objectName(), QStringLiteral("VuTous"));
    QCOMPARE(f.window->childAt(950, 409)->objectName(), QStringLiteral("VuTous"));
}

// Walks the program's own table, so it proves that the hit test agrees with that table, not that
// the table is right; everyBoundOfEveryBand() checks against separate numbers.
void TestCatalogue::everyColumnLoadsItsOwnFile()
{
    // Every column (row) of every band, at both its bounds, names the file
    // of its position in the band; past the last bound only selects.
    for (const CatalogueBand &band : kCatalogueBands) {
        // Start of the current column or row along the direction in which the band is cut: Y for a
        // band of rows, X for one of columns.
        int first = band.axis == BandAxis::Rows ? band.yFirst : band.xFirst;
        const int across = band.axis == BandAxis::Rows ? band.xFirst : band.yFirst;
        for (size_t n = 0; n < band.bounds.size(); ++n) {
            const QString expected = QStringLiteral("%1%2")
                                         .arg(QLatin1String(band.prefix))
                                         .arg(band.firstNumber + int(n));
            for (int along : {first, band.bounds[n]}) {
                const CatalogueHit hit = band.axis == BandAxis::Rows
                                             ? catalogueHitTest(across, along)
                                             : catalogueHitTest(along, band.yLast);
                QVERIFY2(
                    partOf(hit) == expected,
                    qPrintable(
                        QStringLiteral("%1 at %2: %3").arg(band.name).arg(along).arg(partOf(hit))));
                QCOMPARE(hit.element, band.element);
                // Safe to dereference only after the name check above: a hit without a part has an
                // empty name and would have ended the test there.
                QCOMPARE(hit.part->family(), QLatin1String(band.prefix));
                QCOMPARE(hit.part->number(), band.firstNumber + int(n));
            }
            // Only the last pixel of each column is stored, so the next one starts right after it:
            // a bound of 38 makes the next start 39.
            first = band.bounds[n] + 1;
        }
    }
}

void TestCatalogue::everyBoundOfEveryBand_data()
{
    QTest::addColumn<bool>("rows");           // the band is cut along Y (the head colours)
    QTest::addColumn<QList<int>>("across");   // where the presses cross the band
    QTest::addColumn<int>("first");           // first X (or Y) of the first column (row)
    QTest::addColumn<QList<int>>("bounds");   // last X (or Y) of each column (row)
    QTest::addColumn<bool>("selectPastLast"); // past the last bound: select only, or nothing
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<LayerId>("layer");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("firstNumber");

    // The strip's layout, written out here independently of the program's
    // table: a slip in either shows as a press naming the wrong file.
    auto columns = [](const char *name, int yFirst, int yLast, int xFirst, QList<int> bounds,
                      bool selectPastLast, int code, const char *label, LayerId layer,
                      const char *prefix, int firstNumber) {
        // Both edges of the band, its first and last Y, are pressed for each X, so a band that is
        // one row too short or too tall is noticed.
        QTest::newRow(name) << false << QList<int>{yFirst, yLast} << xFirst << bounds
                            << selectPastLast << code << QString::fromUtf8(label) << layer
                            << QString::fromLatin1(prefix) << firstNumber;
    };
    columns("hair_27_columns_y0_to_42", 0, 42, 0,
            {38,  75,  111, 151, 186, 220, 255, 289, 324, 356, 391, 424, 458, 489,
             530, 565, 603, 642, 680, 716, 757, 796, 832, 868, 911, 953, 984},
            true, 5, "Cheveu", LayerId::Ch, "Ch", 1);
    // Written without the helper, which always describes bands cut along X. Here the bounds are Y
    // values and the presses cross at X 0 and 36.
    QTest::newRow("head_colour_9_rows_x0_to_36")
        << true << QList<int>{0, 36} << 51 << QList<int>{73, 95, 117, 139, 160, 181, 203, 225, 246}
        << true << 0 << QStringLiteral("- - -") << LayerId::Tete << QStringLiteral("Face") << 1;
    columns("upper_eyebrows_y43_to_61", 43, 61, 124,
            {209, 295, 381, 467, 553, 639, 725, 811, 897, 984}, true, 2, "Sourcil", LayerId::So,
            "So", 1);
    // Same bounds as the upper eyebrows, but the numbering carries on: the ten columns give So11
    // to So20.
    columns("lower_eyebrows_y62_to_78", 62, 78, 124,
            {209, 295, 381, 467, 553, 639, 725, 811, 897, 984}, true, 2, "Sourcil", LayerId::So,
            "So", 11);
    columns("upper_eyes_y79_to_99", 79, 99, 124, {207, 293, 380, 466, 552, 638, 724, 811, 896, 984},
            true, 1, "Oeil", LayerId::Oe, "Oe", 1);
    columns("lower_eyes_y100_to_118", 100, 118, 124,
            {207, 293, 380, 466, 552, 638, 724, 811, 896, 984}, true, 1, "Oeil", LayerId::Oe, "Oe",
            11);
    columns("mouths_y119_to_139", 119, 139, 124, {166, 209, 252, 295, 338, 381, 424, 467, 510, 553,
                                                  596, 639, 682, 726, 768, 812, 854, 897, 940, 984},
            true, 3, "Bouches", LayerId::Bo, "Bo", 1);
    columns("hats_y140_to_177", 140, 177, 124,
            {166, 209, 257, 306, 342, 387, 433, 478, 522, 568, 614, 662, 707, 751, 797, 842, 891,
             930, 984},
            true, 6, "Chapeau", LayerId::Ca, "Ca", 1);
    columns("miscellaneous_y178_to_225", 178, 225, 124,
            {180, 232, 283, 322, 355, 406, 442, 493, 548, 621, 683, 744, 810, 854, 899, 947, 984},
            true, 7, "Divers", LayerId::Di, "Di", 1);
    // Right of the last glasses lies the beards' caption, where a press does nothing.
    columns("glasses_y229_to_262_end_at_537", 229, 262, 124,
            {176, 228, 279, 332, 384, 435, 486, 537}, false, 8, "Lunettes", LayerId::Lu, "Lu", 1);
    columns("beards_y229_to_262_from_597", 229, 262, 597,
            {640, 683, 726, 769, 812, 855, 897, 940, 984}, true, 4, "Barbe", LayerId::Ba, "Ba", 1);
}

// At the first pixel of every column, at its bound and one past the bound, on
// both edges of the band, a press names the right file for the right layer;
// past the last bound it only selects (or does nothing). One press per band
// through the window's strip then loads exactly that layer.
void TestCatalogue::everyBoundOfEveryBand()
{
    QFETCH(bool, rows);
    QFETCH(QList<int>, across);
    QFETCH(int, first);
    QFETCH(QList<int>, bounds);
    QFETCH(bool, selectPastLast);
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(LayerId, layer);
    QFETCH(QString, prefix);
    QFETCH(int, firstNumber);

    // Lets the loops below speak of "along" and "across" for both kinds of band; only here are the
    // two put back into X and Y order.
    auto hitAt = [rows](int along, int acrossAt) {
        return rows ? catalogueHitTest(acrossAt, along) : catalogueHitTest(along, acrossAt);
    };
    // Takes a column counted from 0: in the lower eyebrows, column 2 is 11 + 2, which gives So13.
    auto fileOf = [&](qsizetype column) {
        return QStringLiteral("%1%2").arg(prefix).arg(firstNumber + int(column));
    };
    auto where = [rows](int along, int acrossAt) {
        return rows ? QStringLiteral("(%1, %2)").arg(acrossAt).arg(along)
                    : QStringLiteral("(%1, %2)").arg(along).arg(acrossAt);
    };

    for (int acrossAt : across) {
        int start = first;
        for (qsizetype n = 0; n < bounds.size(); ++n) {
            const bool last = n + 1 == bounds.size();
            // The third press is the first pixel of the next column, so it must name the next
            // file: in the hair band 0 and 38 give Ch1 and 39 gives Ch2. After the last column it
            // falls outside the tiles.
            for (int along : {start, bounds[n], bounds[n] + 1}) {
                const bool past = along == bounds[n] + 1;
                const CatalogueHit hit = hitAt(along, acrossAt);
                const QString context = where(along, acrossAt) + QStringLiteral(" gave \"") +
                                        partOf(hit) + QStringLiteral("\"");
                // Only the glasses end this way: X 538 must be no hit at all, so there is no
                // element to compare.
                if (past && last && !selectPastLast) {
                    QVERIFY2(!hit.hit, qPrintable(context));
                    continue;
                }
                QVERIFY2(hit.hit, qPrintable(context));
                QCOMPARE(int(hit.element), code);
                QCOMPARE(QString::fromUtf8(elementSpec(hit.element).label), label);
                if (past && last) { // select only
                    QVERIFY2(!hit.part, qPrintable(context));
                    continue;
                }
                QVERIFY2(partOf(hit) == fileOf(past ? n + 1 : n), qPrintable(context));
                QCOMPARE(layerOf(hit), std::optional<LayerId>(layer));
            }
            start = bounds[n] + 1;
        }
    }

    // Through the window: the last tile of the band, at the band's far edge.
    Fixture f;
    Editor &editor = f.window->editor();
    f.folder.writePicture(QStringLiteral("Marque"),
                          makePartImage(4, 4, 0, QRect(0, 0, 4, 3), qRgb(1, 2, 3)));
    for (const LayerSpec &layerDef : kLayerSpecs)
        editor.loadPart(layerDef.id, PartName("Marque"));
    // For the glasses this is (537, 262) and Lu8; for the head colours, cut along Y, it is (36,
    // 246) and Face9.
    const QPoint press =
        rows ? QPoint(across.last(), bounds.last()) : QPoint(bounds.last(), across.last());
    click(f.window->findChild<QWidget *>("VuTous"), Qt::LeftButton, press);
    QVERIFY2(f.desktop.errors.isEmpty(), qPrintable(f.desktop.errors.join('\n')));
    QCOMPARE(int(editor.currentElement()), code);
    QCOMPARE(editor.currentLabel(), label);
    const QString name = fileOf(bounds.size() - 1);
    // Exactly one layer may change: the band's own shows the new part, and the others must still
    // hold the 4 x 4 marker.
    for (const LayerSpec &layerDef : kLayerSpecs) {
        const Layer &l = editor.layer(layerDef.id);
        if (layerDef.id == layer) {
            QCOMPARE(l.partName().text(), name);
            QCOMPARE(l.picture().pixel(5, 5), f.folder.colourOf(name));
        } else {
            QVERIFY2(l.picture().size() == QSize(4, 4), qPrintable(l.name() + " was changed"));
        }
    }
}

void TestCatalogue::failedLoadKeepsCodeLabelAndPicture()
{
    Fixture f;
    Editor &editor = f.window->editor();
    // Removed after the window is up, so the press is what meets the missing file.
    f.folder.remove("Ca7");
    // A QImage copy keeps its pixels even if the layer is later given another picture, so it can
    // serve as the state before the press.
    const QImage previousHat = editor.layer(LayerId::Ca).picture();
    click(f.window->findChild<QWidget *>("VuTous"), Qt::LeftButton, QPoint(420, 160));
    // The press still counts as a choice of element although its part cannot be loaded; only the
    // picture stays behind.
    QCOMPARE(editor.currentElement(), Element::Hat);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Chapeau"));
    QCOMPARE(editor.layer(LayerId::Ca).picture(), previousHat);
    // One failed press gives one message, and that message has to name the file's path.
    QCOMPARE(f.desktop.errors.size(), 1);
    QVERIFY2(f.desktop.errors.first().contains(f.folder.facesPath("Ca7")),
             qPrintable(f.desktop.errors.first()));
}

void TestCatalogue::eachPressReadsTheFileAgain()
{
    Fixture f;
    Editor &editor = f.window->editor();
    auto *strip = f.window->findChild<QWidget *>("VuTous");
    click(strip, Qt::LeftButton, QPoint(124, 60));
    QCOMPARE(editor.layer(LayerId::So).picture().pixel(5, 5), f.folder.colourOf("So1"));
    // Same name, new colour: if the second press reused what the first had read, the old colour
    // would still be there.
    f.folder.writePart("So1", 166, 34, qRgb(9, 99, 199));
    click(strip, Qt::LeftButton, QPoint(124, 60));
    QCOMPARE(editor.layer(LayerId::So).picture().pixel(5, 5), qRgb(9, 99, 199));
}

// Supplies a main() with the application object that widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
