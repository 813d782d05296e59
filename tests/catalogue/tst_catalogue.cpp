// Picking parts: presses on the catalogue strip and the shoe picker, through
// the real press handlers of the main window.
#include "app/MainWindow.h"
#include "catalogue/CatalogueTable.h"
#include "catalogue/HitTest.h"
#include "base/SystemError.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

namespace {

struct Fixture
{
    Fixture() : window(desktop)
    {
        folder.writeAllParts();
        window.activateOnce(); // as the first activation does: the default avatar
        window.editor().selectElement(7); // a press that changes nothing keeps it
    }
    WorkingFolder folder;
    RecordingDesktop desktop;
    MainWindow window;
};

// A press and its release at an exact position (QTest takes (0, 0) for "the centre").
void click(QWidget *widget, Qt::MouseButton button, QPoint pos)
{
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

QString nameOf(const QString &path) { return path.mid(7).chopped(4); } // "Faces//X.bmp" -> "X"

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void stripPress_data();
    void stripPress();
    void shoePress_data();
    void shoePress();
    void shoePickerLiesAboveTheStrip();
    void everyColumnLoadsItsOwnFile();
    void failedLoadKeepsCodeLabelAndPicture();
    void eachPressReadsTheFileAgain();
};

void TestCatalogue::stripPress_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("code");      // -1: nothing changes at all
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("file");  // empty: no file read
    QTest::addColumn<int>("button");

    auto row = [](const char *name, QPoint p, int code, const char *label, const char *file,
                  Qt::MouseButton b = Qt::LeftButton) {
        QTest::newRow(name) << p << code << QString::fromUtf8(label) << QString::fromLatin1(file)
                            << int(b);
    };
    row("hair_first_column_origin", {0, 0}, 5, "Cheveu", "Faces//Ch1.bmp");
    row("hair_first_column_last_pixel", {38, 42}, 5, "Cheveu", "Faces//Ch1.bmp");
    row("hair_second_column", {39, 0}, 5, "Cheveu", "Faces//Ch2.bmp");
    row("hair_right_margin_select_only", {985, 10}, 5, "Cheveu", "");
    row("head_first_row_corner", {36, 51}, 0, "- - -", "Faces//Face1.bmp");
    row("head_column_top_is_nothing", {36, 50}, -1, "", "");
    row("caption_column_is_nothing", {37, 51}, -1, "", "");
    row("head_blank_below_discs_select_only", {10, 247}, 0, "- - -", "");
    row("head_blank_last_row_select_only", {10, 262}, 0, "- - -", "");
    row("head_last_disc", {10, 227}, 0, "- - -", "Faces//Face9.bmp");
    row("rule_under_items_is_nothing", {500, 227}, -1, "", "");
    row("caption_column_edge", {123, 60}, -1, "", "");
    row("upper_eyebrows_first", {124, 60}, 2, "Sourcil", "Faces//So1.bmp");
    row("lower_eyebrows_first", {124, 62}, 2, "Sourcil", "Faces//So11.bmp");
    row("upper_eyes_last_row", {207, 99}, 1, "Oeil", "Faces//Oe1.bmp");
    row("lower_eyes_first", {207, 100}, 1, "Oeil", "Faces//Oe11.bmp");
    row("lower_eyes_second", {208, 100}, 1, "Oeil", "Faces//Oe12.bmp");
    row("last_mouth", {984, 139}, 3, "Bouches", "Faces//Bo20.bmp");
    row("last_hat", {984, 140}, 6, "Chapeau", "Faces//Ca19.bmp");
    row("hat_column_seven", {420, 160}, 6, "Chapeau", "Faces//Ca7.bmp");
    row("miscellaneous_first", {124, 178}, 7, "Divers", "Faces//Di1.bmp");
    row("last_glasses", {537, 229}, 8, "Lunettes", "Faces//Lu8.bmp");
    row("beards_caption_gap_left", {538, 229}, -1, "", "");
    row("beards_caption_gap_right", {596, 262}, -1, "", "");
    row("first_beard", {597, 262}, 4, "Barbe", "Faces//Ba1.bmp");
    row("beards_right_margin_select_only", {985, 250}, 4, "Barbe", "");
    row("right_button_acts_like_left", {124, 60}, 2, "Sourcil", "Faces//So1.bmp", Qt::RightButton);
    row("middle_button_acts_like_left", {39, 0}, 5, "Cheveu", "Faces//Ch2.bmp", Qt::MiddleButton);
}

void TestCatalogue::stripPress()
{
    QFETCH(QPoint, pos);
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(QString, file);
    QFETCH(int, button);

    Fixture f;
    Editor &editor = f.window.editor();
    auto *strip = f.window.findChild<QWidget *>("VuTous");
    QVERIFY(strip);
    // Give every layer a marker picture, to see which one a press replaces.
    const QImage marker = makePartImage(4, 4, 0, QRect(0, 0, 4, 3), qRgb(1, 2, 3));
    for (const LayerSpec &layerDef : kLayerSpecs)
        editor.layer(layerDef.id).setPicture(marker);

    click(strip, Qt::MouseButton(button), pos);
    QVERIFY2(f.desktop.errors.isEmpty(), qPrintable(f.desktop.errors.join('\n')));

    if (code < 0) {
        QCOMPARE(editor.currentElement(), 7);
        QCOMPARE(editor.currentLabel(), QStringLiteral("Divers"));
    } else {
        QCOMPARE(editor.currentElement(), code);
        QCOMPARE(editor.currentLabel(), label);
        QCOMPARE(f.window.findChild<QLabel *>("Label7")->text(), label);
    }
    const CatalogueHit hit = catalogueHitTest(pos.x(), pos.y());
    QCOMPARE(hit.partFile, file);
    for (const LayerSpec &layerDef : kLayerSpecs) {
        const QImage &picture = editor.layer(layerDef.id).picture();
        if (!file.isEmpty() && layerDef.id == *hit.layer)
            QCOMPARE(picture.pixel(5, 5), f.folder.colourOf(nameOf(file)));
        else
            QCOMPARE(picture.size(), QSize(4, 4)); // untouched
    }
    if (!file.isEmpty() && *hit.layer == LayerId::Tete) // the head takes its picture's size
        QCOMPARE(editor.layer(LayerId::Tete).box(), (Box{88, 122, 191, 191}));
}

void TestCatalogue::shoePress_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("file");
    QTest::newRow("left_tile_edge") << QPoint(40, 1) << "Souliers";
    QTest::newRow("gap_column_does_nothing") << QPoint(41, 20) << "";
    QTest::newRow("top_row_does_nothing") << QPoint(20, 0) << "";
    QTest::newRow("right_tile_corner") << QPoint(42, 40) << "Souliers2";
    QTest::newRow("left_tile_origin_column") << QPoint(0, 20) << "Souliers";
}

void TestCatalogue::shoePress()
{
    QFETCH(QPoint, pos);
    QFETCH(QString, file);
    Fixture f;
    Editor &editor = f.window.editor();
    editor.layer(LayerId::Sou).setPicture(makePartImage(4, 4, 0, QRect(0, 0, 4, 3), qRgb(1, 2, 3)));
    click(f.window.findChild<QWidget *>("Pi"), Qt::LeftButton, pos);
    QCOMPARE(editor.currentElement(), 7);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Divers"));
    if (file.isEmpty())
        QCOMPARE(editor.layer(LayerId::Sou).picture().size(), QSize(4, 4));
    else
        QCOMPARE(editor.layer(LayerId::Sou).picture().pixel(5, 5), f.folder.colourOf(file));
}

void TestCatalogue::shoePickerLiesAboveTheStrip()
{
    Fixture f;
    // Window Y 408 over X 912..993 belongs to the shoe picker, not the strip.
    for (int x : {912, 950, 993})
        QCOMPARE(f.window.childAt(x, 408)->objectName(), QStringLiteral("Pi"));
    QCOMPARE(f.window.childAt(911, 408)->objectName(), QStringLiteral("VuTous"));
    QCOMPARE(f.window.childAt(950, 409)->objectName(), QStringLiteral("VuTous"));
}

void TestCatalogue::everyColumnLoadsItsOwnFile()
{
    // Every column (row) of every band, at both its bounds, names the file
    // of its position in the band; past the last bound only selects.
    for (const CatalogueBand &band : kCatalogueBands) {
        int first = band.axis == BandAxis::Rows ? band.yFirst : band.xFirst;
        const int across = band.axis == BandAxis::Rows ? band.xFirst : band.yFirst;
        for (size_t n = 0; n < band.bounds.size(); ++n) {
            const QString expected = QStringLiteral("Faces//%1%2.bmp")
                                         .arg(QLatin1String(band.prefix))
                                         .arg(band.firstNumber + int(n));
            for (int along : {first, band.bounds[n]}) {
                const CatalogueHit hit = band.axis == BandAxis::Rows
                                             ? catalogueHitTest(across, along)
                                             : catalogueHitTest(along, band.yLast);
                QVERIFY2(hit.partFile == expected,
                         qPrintable(QStringLiteral("%1 at %2: %3").arg(band.name).arg(along).arg(hit.partFile)));
                QCOMPARE(hit.layer, std::optional<LayerId>(band.layer));
            }
            first = band.bounds[n] + 1;
        }
    }
}

void TestCatalogue::failedLoadKeepsCodeLabelAndPicture()
{
    Fixture f;
    Editor &editor = f.window.editor();
    f.folder.remove("Ca7");
    const QImage previousHat = editor.layer(LayerId::Ca).picture();
    click(f.window.findChild<QWidget *>("VuTous"), Qt::LeftButton, QPoint(420, 160));
    QCOMPARE(editor.currentElement(), 6);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Chapeau"));
    QCOMPARE(editor.layer(LayerId::Ca).picture(), previousHat);
    QCOMPARE(f.desktop.errors.size(), 1);
    QVERIFY2(f.desktop.errors.first().contains(f.folder.facesPath("Ca7")),
             qPrintable(f.desktop.errors.first()));
}

void TestCatalogue::eachPressReadsTheFileAgain()
{
    Fixture f;
    Editor &editor = f.window.editor();
    auto *strip = f.window.findChild<QWidget *>("VuTous");
    click(strip, Qt::LeftButton, QPoint(124, 60));
    QCOMPARE(editor.layer(LayerId::So).picture().pixel(5, 5), f.folder.colourOf("So1"));
    f.folder.writePart("So1", 166, 34, qRgb(9, 99, 199));
    click(strip, Qt::LeftButton, QPoint(124, 60));
    QCOMPARE(editor.layer(LayerId::So).picture().pixel(5, 5), qRgb(9, 99, 199));
}

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
