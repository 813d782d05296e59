// SPDX-License-Identifier: GPL-3.0-or-later
// The stage: display rules of the layers, part files, reset and activation.
#include "app/Launch.h"
#include "app/MainWindow.h"
#include "base/SystemError.h"
#include "editor/Editor.h"
#include "stage/KeyColour.h"
#include "stage/Layer.h"
#include "stage/PartFile.h"
#include "stage/RecentCache.h"
#include "stage/ScaledRegion.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/BoxPrinting.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

Q_DECLARE_METATYPE(quiro::LayerId)

namespace {

// The layer drawn alone on a grey canvas of its box's size.
QImage renderLayer(const Layer &layer)
{
    QImage canvas(std::max(1, layer.width()), std::max(1, layer.height()), QImage::Format_RGB32);
    canvas.fill(qRgb(128, 128, 128));
    QPainter p(&canvas);
    layer.paint(p);
    return canvas;
}

// A picture whose pixels all differ, so a pixel taken from the wrong place
// shows; where the format has alpha, one pixel in seven is fully transparent.
QImage numberedPicture(QSize size, QImage::Format format)
{
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint32 n = quint32(y) * quint32(size.width()) + quint32(x);
            line[x] = format != QImage::Format_RGB32 && n % 7 == 3 ? 0u : 0xff000000u | n;
        }
    }
    return picture;
}

// Rows of scaledRegionIsQtsScalingCut: one picture and scaled size, with
// regions inside the scaled picture and across each of its edges.
void addScalingRows(const char *name, QSize source, QSize scaled,
                    QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    const int w = scaled.width();
    const int h = scaled.height();
    const struct
    {
        const char *name;
        QRect region;
    } regions[] = {
        {"whole", QRect(0, 0, w, h)},
        {"interior", QRect(w / 3, h / 3, std::max(1, w / 3), std::max(1, h / 3))},
        {"across_left_edge", QRect(-3, h / 2, 9, 5)},
        {"across_top_edge", QRect(w / 2, -3, 5, 9)},
        {"across_right_edge", QRect(w - 5, h / 3, 9, 5)},
        {"across_bottom_right_corner", QRect(w - 6, h - 6, 9, 9)},
        {"stage_sized_in_the_middle", QRect(w / 2 - 172, h / 2 - 192, 345, 385)},
        {"across_a_2048_pixel_run", QRect(2040, h / 2, 16, 4)},
    };
    for (const auto &r : regions)
        QTest::addRow("%s_%s", name, r.name) << source << int(format) << scaled << r.region;
}

QRect paintedRect(const QImage &canvas)
{
    QRect r;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(128, 128, 128))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TestStage : public QObject
{
    Q_OBJECT

private slots:
    void fitRule_data();
    void fitRule();
    void fittedPictureIsAnchoredTopLeft();
    void growingTheBoxRefitsAtOnce();
    void scaledRegionIsQtsScalingCut_data();
    void scaledRegionIsQtsScalingCut();
    void largeBoxDrawsAsItsWholeScaledPicture_data();
    void largeBoxDrawsAsItsWholeScaledPicture();
    void hugeBoxInTheWindowShowsWhatTheStageShows();
    void transparency_data();
    void transparency();
    void autoSizeTakesThePictureSize();
    void partPaths();
    void recentCacheDropsTheLeastRecentlyUsed();
    void loadErrors_data();
    void loadErrors();
    void resetRestoresGeometryAndState();
    void resetPutsEveryLayerBack_data();
    void resetPutsEveryLayerBack();
    void activationLoadsTheDefaultAvatarInOrder();
    void activationCourses_data();
    void activationCourses();
    void stackingAndPanelsInRenderedPixels();
    void activationRunsOnce();
    void openingPositionFitsTheScreen_data();
    void openingPositionFitsTheScreen();
    void windowDragOnlyFromBackground();
    void helpPage();
    void failedStartGivesStatusOne_data();
    void failedStartGivesStatusOne();
    void viewsGoBeforeTheEditor();
};

void TestStage::fitRule_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wide_picture_in_eyes_box_limited_by_height")
        << QSize(100, 50) << QSize(166, 36) << QSize(72, 36);
    QTest::newRow("small_picture_enlarged_to_same")
        << QSize(20, 10) << QSize(166, 36) << QSize(72, 36);
    QTest::newRow("square_in_mouth_box") << QSize(30, 30) << QSize(81, 45) << QSize(45, 45);
    QTest::newRow("wide_fits_by_width_trunc")
        << QSize(200, 50) << QSize(166, 100) << QSize(166, 41);
    QTest::newRow("tall_fits_by_height") << QSize(50, 100) << QSize(166, 36) << QSize(18, 36);
    QTest::newRow("tall_limited_by_width") << QSize(40, 100) << QSize(10, 100) << QSize(10, 25);
    QTest::newRow("thirds_truncate_toward_zero")
        << QSize(3, 2) << QSize(100, 100) << QSize(100, 66);
    QTest::newRow("zero_width_box") << QSize(10, 10) << QSize(0, 36) << QSize();
    QTest::newRow("negative_height_box") << QSize(10, 10) << QSize(106, -24) << QSize();
    QTest::newRow("empty_picture") << QSize(0, 0) << QSize(50, 50) << QSize();
}

void TestStage::fitRule()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    const QSize got = fitSize(picture.width(), picture.height(), box.width(), box.height());
    QCOMPARE(got.isEmpty(), expected.isEmpty());
    if (!expected.isEmpty())
        QCOMPARE(got, expected);
}

void TestStage::fittedPictureIsAnchoredTopLeft()
{
    Layer mouth(layerSpec(LayerId::Bo));
    // A square picture, solid but for its key-coloured bottom-left pixel:
    // fills 45 x 45 at the box's left edge, not centred.
    QImage square = makePartImage(30, 30, qRgb(0, 0, 255), QRect(0, 0, 30, 30), qRgb(200, 0, 0));
    square.setPixel(0, 29, qRgb(0, 0, 255));
    mouth.setPicture(square);
    const QImage canvas = renderLayer(mouth);
    QCOMPARE(paintedRect(canvas), QRect(0, 0, 45, 45));
}

void TestStage::growingTheBoxRefitsAtOnce()
{
    Layer eyes(layerSpec(LayerId::Oe));
    eyes.setPicture(makePartImage(100, 50, qRgb(1, 2, 3), QRect(0, 0, 100, 49), qRgb(9, 9, 9)));
    QCOMPARE(eyes.drawnSize(), QSize(72, 36));
    QSignalSpy spy(&eyes, &Layer::changed);
    eyes.setWidth(eyes.width() + 2);
    eyes.setHeight(eyes.height() + 2);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(eyes.drawnSize(), QSize(76, 38));
    QCOMPARE(paintedRect(renderLayer(eyes)).size(), QSize(76, 37)); // last row is the key
}

void TestStage::scaledRegionIsQtsScalingCut_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QRect>("region");
    addScalingRows("shrunk_by_odd_ratios", {300, 200}, {97, 61});
    addScalingRows("shrunk_below_half", {500, 400}, {123, 77});
    addScalingRows("grown_by_odd_ratios", {7, 5}, {803, 601});
    addScalingRows("eyes_part_in_a_large_box", {166, 36}, {1500, 325});
    // Qt's nearest pixel differs from the centre rule at these: 2 -> 3 maps
    // the middle column to the first source column, not the second.
    addScalingRows("midpoints_round_down", {2, 2}, {3, 5});
    addScalingRows("midpoints_round_down_when_large", {2, 2}, {1001, 1003});
    addScalingRows("one_pixel_picture", {1, 1}, {345, 385});
    addScalingRows("one_column_picture", {1, 40}, {33, 700});
    addScalingRows("one_row_picture", {40, 1}, {700, 33});
    addScalingRows("to_one_column", {200, 150}, {1, 150});
    addScalingRows("to_one_row", {200, 150}, {200, 1});
    addScalingRows("factor_just_below_512", {2, 3}, {1023, 5});
    addScalingRows("factor_512_fetches_in_doubles", {2, 3}, {1024, 5});
    addScalingRows("widest_box", {2, 2}, {32767, 3});
    addScalingRows("tallest_box", {3, 2}, {4, 32767});
    // Past 32767 pixels Qt fetches in runs of 2048 that start again from
    // their own first pixel, in 16.16 fixed point until the numbers no
    // longer fit, then in doubles.
    addScalingRows("widest_picture_nearly_kept", {32768, 2}, {32000, 3});
    addScalingRows("widest_picture_shrunk", {32768, 3}, {200, 4});
    addScalingRows("tallest_picture_nearly_kept", {2, 32768}, {3, 32767});
    addScalingRows("opaque_grown_by_odd_ratios", {7, 5}, {803, 601}, QImage::Format_RGB32);
    addScalingRows("opaque_factor_600", {2, 2}, {1200, 3}, QImage::Format_RGB32);
    addScalingRows("opaque_one_pixel_picture", {1, 1}, {20, 30}, QImage::Format_RGB32);
}

// A part of the scaled picture, made alone, is what QImage::scaled gives
// there, byte for byte: the layer's pictures must not change by a pixel.
void TestStage::scaledRegionIsQtsScalingCut()
{
    QFETCH(QSize, source);
    QFETCH(int, format);
    QFETCH(QSize, scaled);
    QFETCH(QRect, region);
    const QImage picture = numberedPicture(source, QImage::Format(format));
    const QImage expected =
        picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation).copy(region);
    QVERIFY(!expected.isNull());
    const QImage got = scaledRegion(picture, scaled, region);
    const QString difference = firstPixelDifference(got, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestStage::largeBoxDrawsAsItsWholeScaledPicture_data()
{
    QTest::addColumn<QRect>("box");
    QTest::newRow("middle_of_the_picture_over_the_stage") << QRect(-900, -700, 2400, 1800);
    QTest::newRow("bottom_right_corner_on_the_stage") << QRect(-2200, -1500, 2400, 1800);
    QTest::newRow("top_left_corner_on_the_stage") << QRect(50, 60, 2400, 1800);
    QTest::newRow("top_left_corner_just_off_the_stage") << QRect(-30, -20, 2400, 1800);
}

// A box far larger than the stage draws, through the painter's clip, the same
// pixels as its whole scaled picture drawn at the box's corner did.
void TestStage::largeBoxDrawsAsItsWholeScaledPicture()
{
    QFETCH(QRect, box);
    Layer hat(layerSpec(LayerId::Ca));
    // 45 x 31 distinct colours, holes of the key colour (the bottom-left pixel's).
    QImage part = numberedPicture({45, 31}, QImage::Format_RGB32);
    for (int x = 0; x < 45; x += 4)
        part.setPixel(x, x % 31, part.pixel(0, 30));
    hat.setPicture(part);
    hat.setBox({box.x(), box.y(), box.width(), box.height()});
    const QSize drawn = hat.drawnSize();
    // Well beyond the size a layer scales whole.
    QVERIFY(qint64(drawn.width()) * drawn.height() > 3 * 1024 * 1024);

    auto onStage = [&](const std::function<void(QPainter &)> &draw) {
        QImage canvas(kStageWidth, kStageHeight, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.translate(box.x(), box.y());
        painter.setClipRect(0, 0, box.width(), box.height());
        draw(painter);
        return canvas;
    };
    const QImage whole =
        withoutKeyColour(part).scaled(drawn, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage expected = onStage([&](QPainter &p) { p.drawImage(0, 0, whole); });
    bool complete = false;
    const QImage got = onStage([&](QPainter &p) { complete = hat.paint(p); });
    QVERIFY(complete);
    QString difference = firstPixelDifference(got, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Painted again from what the layer kept: the same.
    difference = firstPixelDifference(onStage([&](QPainter &p) { hat.paint(p); }), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The window's view of a layer blown up to the largest box shows it as the
// stage's rendering does, scaling only what is exposed: the whole box would
// take 2.8 GB, and within 512 MB the hat would be missing from the window.
void TestStage::hugeBoxInTheWindowShowsWhatTheStageShows()
{
    WindowSession<> session;
    const RecordingDesktop &desktop = session.desktop;
    MainWindow &window = *session.window;
    Editor &editor = window.editor();
    QVERIFY(desktop.errors.isEmpty());
    const Layer &hat = editor.layer(LayerId::Ca);
    // 3 x 2, fitted to 32767 x 21844: its middle lies on the stage, with the
    // edge between its columns at x = 150 and between its rows at y = 200.
    session.folder.writePicture(QStringLiteral("Numeros"),
                                numberedPicture({3, 2}, QImage::Format_RGB32));
    openChangedDesign(editor, [](Design &d) {
        d.layers[size_t(LayerId::Ca)].part = PartName("Numeros");
        d.layers[size_t(LayerId::Ca)].box = {150 - 10922, 200 - 10922, 32767, 32767};
    });
    QCOMPARE(hat.drawnSize(), QSize(32767, 21844));

    QImage shot;
    QElapsedTimer timer;
    timer.start();
    {
#ifndef QUIRO_ASAN
        AddressSpaceLimit limit(512 * 1024 * 1024);
        QVERIFY(limit.isSet());
#endif
        shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    const QImage stage = editor.stage().render();
    QCOMPARE(stage.pixel(149, 199), 0xff000000u);
    QCOMPARE(stage.pixel(150, 199), 0xff000001u);
    QCOMPARE(stage.pixel(150, 200), 0xff000004u);
    const QString difference = firstDifference(shot.copy(0, 0, kStageWidth, kStageHeight), stage);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestStage::transparency_data()
{
    QTest::addColumn<bool>("monochrome");
    QTest::newRow("corner_colour_inside_the_drawing_makes_holes") << false;
    QTest::newRow("monochrome_leaves_out_white_whatever_the_corner") << true;
}

void TestStage::transparency()
{
    QFETCH(bool, monochrome);
    WorkingFolder folder;
    const QRgb red = qRgb(220, 0, 0);
    if (!monochrome) {
        // 10 x 10 red square on a green key, with a key-coloured pixel at (5, 5).
        QImage image = makePartImage(10, 10, qRgb(0, 255, 0), QRect(2, 2, 6, 6), red);
        image.setPixel(5, 5, qRgb(0, 255, 0));
        writeBmp24(folder.facesPath("T"), image);
    } else {
        // Black corner (index 1) but white (index 0) is what gets left out.
        std::vector<bool> px(100, true);
        for (int y = 2; y < 8; ++y)
            for (int x = 2; x < 8; ++x)
                px[size_t(y * 10 + x)] = false; // white square inside black
        writeBmp1(folder.facesPath("T"), 10, 10, qRgb(255, 255, 255), qRgb(0, 0, 0), px);
    }
    Layer layer({LayerId::Oe, "Oe", {0, 0, 10, 10}, FitProportional | Transparent, nullptr, true});
    layer.setPicture(loadPartFile(PartName("T")));
    QImage canvas = renderLayer(layer);
    const QRgb grey = qRgb(128, 128, 128);
    if (!monochrome) {
        QCOMPARE(canvas.pixel(0, 9), grey);
        QCOMPARE(canvas.pixel(3, 3), red);
        QCOMPARE(canvas.pixel(5, 5), grey); // the hole
        // Scaling keeps the colour exact: still left out at twice the size.
        layer.setWidth(20);
        layer.setHeight(20);
        canvas = renderLayer(layer);
        QCOMPARE(canvas.pixel(10, 10), grey);
        QCOMPARE(canvas.pixel(6, 6), red);
        QCOMPARE(canvas.pixel(0, 19), grey);
    } else {
        QCOMPARE(canvas.pixel(0, 9), qRgb(0, 0, 0));
        QCOMPARE(canvas.pixel(4, 4), grey);
    }
}

void TestStage::autoSizeTakesThePictureSize()
{
    Layer head(layerSpec(LayerId::Tete));
    head.setPicture(makePartImage(150, 120, qRgb(1, 1, 1), QRect(0, 0, 10, 10), qRgb(5, 5, 5)));
    QCOMPARE(head.box(), (Box{88, 122, 150, 120}));
    head.setPicture(DecodedBitmap{}); // an empty picture keeps the size
    QCOMPARE(head.box(), (Box{88, 122, 150, 120}));
    QCOMPARE(paintedRect(renderLayer(head)), QRect());
}

// The cache behind part pictures and derived pictures: within its budget it
// keeps everything; over it, the least recently used (found or inserted) go.
void TestStage::recentCacheDropsTheLeastRecentlyUsed()
{
    RecentCache<int, QString> cache(30);
    cache.insert(1, QStringLiteral("un"), 10);
    cache.insert(2, QStringLiteral("deux"), 10);
    cache.insert(3, QStringLiteral("trois"), 10);
    QCOMPARE(cache.find(1), std::optional<QString>(QStringLiteral("un")));
    cache.insert(4, QStringLiteral("quatre"), 10); // 2 is now the oldest
    QCOMPARE(cache.find(2), std::nullopt);
    QVERIFY(cache.find(1) && cache.find(3) && cache.find(4));
    // A key kept already keeps its value; a value over the whole budget is not kept.
    cache.insert(3, QStringLiteral("autre"), 10);
    QCOMPARE(cache.find(3), std::optional<QString>(QStringLiteral("trois")));
    cache.insert(5, QStringLiteral("énorme"), 31);
    QCOMPARE(cache.find(5), std::nullopt);
    QVERIFY(cache.find(1) && cache.find(3) && cache.find(4));
    // One large value pushes out as many old ones as it needs.
    cache.insert(6, QStringLiteral("gros"), 25);
    QCOMPARE(cache.find(6), std::optional<QString>(QStringLiteral("gros")));
    QCOMPARE(cache.find(1), std::nullopt);
    QCOMPARE(cache.find(3), std::nullopt);
    QCOMPARE(cache.find(4), std::nullopt);
}

void TestStage::partPaths()
{
    QCOMPARE(partFilePath(PartName::numbered("Ch", 12)), QStringLiteral("Faces//Ch12.bmp"));
    QCOMPARE(partFilePath(PartName::numbered("Face", 3)), QStringLiteral("Faces//Face3.bmp"));
    QCOMPARE(partFilePath(PartName::numbered("Souliers", 2)),
             QStringLiteral("Faces//Souliers2.bmp"));
    QCOMPARE(partFilePath(PartName::numbered("Souliers", 0)),
             QStringLiteral("Faces//Souliers.bmp"));
    QCOMPARE(partFilePath(PartName("Rien")), QStringLiteral("Faces//Rien.bmp"));

    // A name's family and number, as the catalogue and the screen reader use them.
    const struct
    {
        const char *name;
        const char *family;
        int number;
    } cases[] = {{"Ch12", "Ch", 12},          {"Face3", "Face", 3}, {"Souliers2", "Souliers", 2},
                 {"Souliers", "Souliers", 0}, {"Rien", "Rien", 0},  {"Oe20", "Oe", 20}};
    for (const auto &c : cases) {
        const PartName part(c.name);
        QCOMPARE(part.family(), QLatin1String(c.family));
        QCOMPARE(part.number(), c.number);
        QCOMPARE(PartName::numbered(c.family, c.number), part);
    }
}

void TestStage::loadErrors_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expectedText"); // empty: no error
    QTest::newRow("missing_file_names_full_path_and_reason") << "missing"
                                                             << "n'existe pas";
    QTest::newRow("folder_named_like_a_part") << "folder"
                                              << "dossier";
    QTest::newRow("png_under_a_bmp_name") << "png"
                                          << "n'est pas une image bitmap valide";
    QTest::newRow("truncated_bitmap") << "truncated"
                                      << "n'est pas une image bitmap valide";
    QTest::newRow("zero_byte_file_is_an_empty_picture") << "empty"
                                                        << "";
}

void TestStage::loadErrors()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expectedText);
    WorkingFolder folder;
    const QString file = folder.facesPath("X");
    QFile f(file);
    if (fixture == "folder") {
        QDir().mkpath(file);
    } else if (fixture == "png") {
        QImage(4, 4, QImage::Format_RGB32).save(file, "PNG");
    } else if (fixture == "truncated") {
        writeBmp24(file, makePartImage(20, 20, 0, QRect(1, 1, 3, 3), qRgb(1, 2, 3)));
        QVERIFY(f.resize(f.size() - 100));
    } else if (fixture == "empty") {
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
    }

    Layer layer(layerSpec(LayerId::Ch));
    const QImage previous = makePartImage(5, 5, 0, QRect(1, 1, 2, 2), qRgb(7, 7, 7));
    layer.setPicture(previous);
    try {
        layer.setPicture(loadPartFile(PartName("X")));
        QVERIFY2(expectedText.isEmpty(), "the load should have failed");
        QVERIFY(layer.picture().isNull());
    } catch (const QuiroError &e) {
        QVERIFY2(!expectedText.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().contains(fullPath("Faces/X.bmp")), qPrintable(e.message()));
        QVERIFY2(e.message().startsWith(QStringLiteral("Impossible d'ouvrir")) ||
                     e.message().startsWith(QStringLiteral("Le fichier")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(expectedText), qPrintable(e.message()));
        QCOMPARE(layer.picture(), previous.convertToFormat(QImage::Format_RGB32));
    }
    QVERIFY(fullPath("Faces//X.bmp").startsWith(folder.path()));
    QVERIFY(!fullPath("Faces//X.bmp").contains("//"));
}

void TestStage::resetRestoresGeometryAndState()
{
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    QVERIFY(desktop.errors.isEmpty());

    editor.selectElement(Element::Hat);
    editor.toggleSlot(ToggleSlot::Mouth);
    // Opened before the hold starts, since opening a design ends the holds.
    openChangedDesign(editor, [](Design &d) {
        d.layers[size_t(LayerId::Di)].box = {12, 236, 328, 153};
        d.layers[size_t(LayerId::Oe)].box = {70, 166, 226, 96};
    });
    editor.startHold(HoldAction::Grow);
    editor.reportSize(4);
    QCOMPARE(editor.finalSize(), QSize(115, 128));
    editor.setSignLine(0, "abc");

    editor.reset();
    QCOMPARE(editor.currentElement(), Element::Head);
    QCOMPARE(editor.currentLabel(), QStringLiteral("Chapeau")); // the reset leaves the label
    QVERIFY(!editor.isTakenOff(ToggleSlot::Mouth));
    QVERIFY(!editor.isHeld(HoldAction::Grow));
    QCOMPARE(editor.finalSize(), QSize(345, 385));
    for (LayerId id : kBlankedByReset)
        QCOMPARE(editor.layer(id).box(), resetBox(id));
    QCOMPARE(editor.layer(LayerId::Di).box(), (Box{16, 240, 320, 145}));
    QCOMPARE(editor.layer(LayerId::Tete).picture().pixel(5, 5), folder.colourOf("Face3"));
    QVERIFY(!editor.layer(LayerId::Main).visible());
    QVERIFY(!editor.layer(LayerId::P2).visible());
    QVERIFY(!editor.signBoard().visible());
    QCOMPARE(editor.signBoard().line(0), QStringLiteral("abc"));
    QCOMPARE(editor.layer(LayerId::Ch).picture().size(), QSize(8, 8)); // the blank
}

void TestStage::resetPutsEveryLayerBack_data()
{
    QTest::addColumn<LayerId>("layer");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");  // -1: the reset leaves it as it was
    QTest::addColumn<int>("height"); // -1: likewise

    QTest::newRow("head_to_88_122_keeps_its_size") << LayerId::Tete << 88 << 122 << -1 << -1;
    QTest::newRow("beard_to_83_183_201x148") << LayerId::Ba << 83 << 183 << 201 << 148;
    QTest::newRow("mouth_to_141_256_81x45") << LayerId::Bo << 141 << 256 << 81 << 45;
    QTest::newRow("hat_to_20_60_327x256") << LayerId::Ca << 20 << 60 << 327 << 256;
    QTest::newRow("hair_to_50_56_273x304") << LayerId::Ch << 50 << 56 << 273 << 304;
    QTest::newRow("item_to_16_240_320x145") << LayerId::Di << 16 << 240 << 320 << 145;
    QTest::newRow("glasses_to_82_168_203x81") << LayerId::Lu << 82 << 168 << 203 << 81;
    QTest::newRow("eyes_to_100_196_166x36") << LayerId::Oe << 100 << 196 << 166 << 36;
    QTest::newRow("eyebrows_to_102_176_166x34") << LayerId::So << 102 << 176 << 166 << 34;
    QTest::newRow("shoes_to_108_306_keep_their_size") << LayerId::Sou << 108 << 306 << -1 << -1;
}

// Every layer moved and resized away from where it starts, then the reset:
// each comes back to its place, written out here as the layout has it.
void TestStage::resetPutsEveryLayerBack()
{
    QFETCH(LayerId, layer);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);

    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    QVERIFY(desktop.errors.isEmpty());
    // Moved and resized apart from each other, and from every place above.
    // Set behind the history: no operation gives an auto-sized layer another
    // size than its picture's, and none moves the board.
    Stage &stage = EditorTestAccess::stage(editor);
    for (int i = 0; i < kLayerCount; ++i)
        stage.layer(LayerId(i)).setBox({400 + 3 * i, 5 + i, 30 + 7 * i, 20 + 5 * i});
    stage.signBoard().setPlace(120, 140);
    const Box moved = editor.layer(layer).box();
    const Box movedPole = editor.layer(LayerId::P2).box();
    const Box movedHand = editor.layer(LayerId::Main).box();

    editor.reset();
    QVERIFY(desktop.errors.isEmpty());
    const Box expected{left, top, width < 0 ? moved.width : width,
                       height < 0 ? moved.height : height};
    QCOMPARE(editor.layer(layer).box(), expected);
    QCOMPARE(QPoint(editor.signBoard().left(), editor.signBoard().top()), QPoint(16, 0));
    // The pole and the hand are not put back, only hidden.
    QCOMPARE(editor.layer(LayerId::P2).box(), movedPole);
    QCOMPARE(editor.layer(LayerId::Main).box(), movedHand);
}

// The activation: the reset's blanks, then the ten parts of the default
// avatar, each read from its own file, in this order.
void TestStage::activationLoadsTheDefaultAvatarInOrder()
{
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    QStringList loads; // "layer:part", each time a layer takes a picture from a file
    for (const LayerSpec &layerDef : kLayerSpecs) {
        const Layer &l = editor.layer(layerDef.id);
        connect(&l, &Layer::changed, this, [&loads, &l, last = QString()]() mutable {
            if (l.partName().text() != last)
                loads << l.name() + u':' + l.partName().text();
            last = l.partName().text();
        });
    }
    editor.activate();
    QVERIFY(desktop.errors.isEmpty());

    const QStringList blanks = {"Oe:Rien", "So:Rien", "Bo:Rien", "Ba:Rien", "Ch:Rien",
                                "Ca:Rien", "Di:Rien", "Lu:Rien", "Sou:Rien"};
    const QStringList defaults = {"Tete:Face3", "Oe:Oe9", "So:So1", "Bo:Bo3", "Ba:Ba2",
                                  "Ch:Ch5",     "Ca:Ca9", "Di:Di4", "Lu:Lu5", "Sou:Souliers2"};
    QCOMPARE(loads, blanks + defaults);
    // And each layer holds its file's picture, not only its name.
    for (const QString &load : defaults) {
        const QString layerName = load.section(u':', 0, 0);
        const QString part = load.section(u':', 1);
        const auto found = std::find_if(kLayerSpecs.begin(), kLayerSpecs.end(),
                                        [&](const LayerSpec &l) { return layerName == l.name; });
        QVERIFY(found != kLayerSpecs.end());
        QCOMPARE(editor.layer(found->id).picture().pixel(5, 5), folder.colourOf(part));
    }
    QVERIFY(editor.layer(LayerId::Main).visible());
    QVERIFY(editor.layer(LayerId::P2).visible());
    QVERIFY(editor.signBoard().visible());
}

void TestStage::activationCourses_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("loadedDefaults"); // how many of the ten defaults got loaded
    QTest::addColumn<bool>("blanked");       // the reset's blanks were loaded
    QTest::addColumn<bool>("extrasShown");
    QTest::newRow("everything_present") << QString() << 10 << true << true;
    QTest::newRow("blank_missing_stops_reset_at_first_load") << "Rien" << 0 << false << false;
    QTest::newRow("face3_missing_keeps_builtin_head") << "Face3" << 0 << true << false;
    QTest::newRow("hair_missing_loads_those_before") << "Ch5" << 5 << true << false;
    QTest::newRow("shoes_missing_last_default") << "Souliers2" << 9 << true << false;
}

void TestStage::activationCourses()
{
    QFETCH(QString, missing);
    QFETCH(int, loadedDefaults);
    QFETCH(bool, blanked);
    QFETCH(bool, extrasShown);
    WorkingFolder folder;
    folder.writeAllParts();
    if (!missing.isEmpty())
        folder.remove(missing);

    RecordingDesktop desktop;
    Editor editor(desktop);
    const QImage builtinHead =
        makePartImage(191, 191, 0x546D8E, QRect(5, 5, 180, 180), qRgb(250, 180, 0));
    folder.writePicture(QStringLiteral("Integree"), builtinHead);
    editor.loadPart(LayerId::Tete, PartName("Integree"));
    runGuarded(desktop, [&] { editor.activate(); });

    QCOMPARE(desktop.errors.size(), missing.isEmpty() ? 0 : 1);
    if (!missing.isEmpty())
        QVERIFY2(desktop.errors.first().contains(folder.facesPath(missing)),
                 qPrintable(desktop.errors.first()));
    // The reset's state always comes first.
    QCOMPARE(editor.finalSize(), QSize(345, 385));
    QCOMPARE(editor.layer(LayerId::Di).height(), 145);
    QCOMPARE(editor.layer(LayerId::Main).visible(), extrasShown);
    QCOMPARE(editor.layer(LayerId::P2).visible(), extrasShown);
    QCOMPARE(editor.signBoard().visible(), extrasShown);

    for (int i = 0; i < int(kDefaultParts.size()); ++i) {
        const DefaultPart &part = kDefaultParts[size_t(i)];
        const QImage &picture = editor.layer(part.id).picture();
        const QString name = QString::fromLatin1(part.part);
        if (i < loadedDefaults) {
            QCOMPARE(picture.pixel(5, 5), folder.colourOf(name));
        } else if (part.id == LayerId::Tete) {
            QCOMPARE(picture, builtinHead.convertToFormat(QImage::Format_RGB32));
        } else if (blanked) {
            QCOMPARE(picture.size(), QSize(8, 8));
        } else {
            QVERIFY(picture.isNull());
        }
    }
}

void TestStage::stackingAndPanelsInRenderedPixels()
{
    WindowSession<> session;
    const WorkingFolder &folder = session.folder;
    const RecordingDesktop &desktop = session.desktop;
    MainWindow &window = *session.window;
    Editor &editor = window.editor();
    QVERIFY(desktop.errors.isEmpty());
    // Hide the sign board for the first looks, so layers show at the top.
    openChangedDesign(editor, [](Design &d) { d.signShown = false; });

    QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The hat lies over the hair, which lies over the head.
    const Box hat = editor.layer(LayerId::Ca).box();
    QCOMPARE(shot.pixel(hat.left + 5, hat.top + 5), folder.colourOf("Ca9"));
    // Where only the head reaches: a point of the head box left of the hair box.
    openChangedDesign(editor, [](Design &d) {
        d.layers[size_t(LayerId::Ch)].box = {200, 56, 273, 304};
        for (LayerId id : {LayerId::Ca, LayerId::Di, LayerId::Lu, LayerId::Ba, LayerId::Oe,
                           LayerId::So, LayerId::Bo})
            d.layers[size_t(id)].shown = false;
    });
    shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.pixel(100, 200), folder.colourOf("Face3"));
    QCOMPARE(shot.pixel(210, 200), folder.colourOf("Ch5"));
    // The part of the hair under Pan (x >= 352) is hidden by the panel.
    QCOMPARE(shot.pixel(352, 200), qRgb(82, 104, 118));
    QCOMPARE(shot.pixel(351, 200), folder.colourOf("Ch5"));

    // The sign board covers the hair beneath it while shown.
    openChangedDesign(editor, [](Design &d) {
        d.layers[size_t(LayerId::Ch)].box = {50, 10, 273, 304};
    });
    shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.pixel(100, 30), folder.colourOf("Ch5"));
    openChangedDesign(editor, [](Design &d) { d.signShown = true; });
    shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shot.pixel(100, 30) != folder.colourOf("Ch5"));
    QCOMPARE(shot.pixel(100, 70), folder.colourOf("Ch5"));
}

void TestStage::activationRunsOnce()
{
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    MainWindow window(desktop);
    QCOMPARE(window.pos(), MainWindow::openingPosition(window.screen()->availableGeometry()));
    QCOMPARE(window.size(), QSize(1005, 683));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.editor().currentLabel(), QStringLiteral("- - -"));
    QVERIFY(!window.editor().layer(LayerId::Main).visible()); // layout state until activated

    window.show();
    window.activateWindow();
    QTRY_VERIFY(window.activated());
    QVERIFY(window.editor().layer(LayerId::Main).visible());
    QCOMPARE(window.editor().layer(LayerId::Oe).picture().pixel(5, 5), folder.colourOf("Oe9"));

    // Another window takes the focus and gives it back: nothing is reset.
    openChangedDesign(window.editor(), [](Design &d) {
        d.layers[size_t(LayerId::Oe)].box = {1, 2, 3, 4};
    });
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    window.activateWindow();
    QTRY_VERIFY(window.isActiveWindow());
    QCOMPARE(window.editor().layer(LayerId::Oe).box(), (Box{1, 2, 3, 4}));
}

void TestStage::openingPositionFitsTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("room_enough_keeps_487_96") << QRect(0, 0, 1600, 900) << QPoint(487, 96);
    QTest::newRow("exactly_enough_keeps_487_96") << QRect(0, 0, 1492, 779) << QPoint(487, 96);
    QTest::newRow("laptop_1366x768_moves_left_and_up") << QRect(0, 0, 1366, 768) << QPoint(361, 85);
    QTest::newRow("top_panel_of_24") << QRect(0, 24, 1366, 744) << QPoint(361, 85);
    QTest::newRow("too_small_stops_at_the_corner") << QRect(0, 0, 800, 600) << QPoint(0, 0);
    QTest::newRow("left_panel_is_the_corner") << QRect(64, 0, 1000, 700) << QPoint(64, 17);
}

void TestStage::openingPositionFitsTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    QCOMPARE(MainWindow::openingPosition(available), expected);
}

void TestStage::windowDragOnlyFromBackground()
{
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    MainWindow window(desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A press on a stage layer does not move the window.
    QWidget *head = window.findChild<QWidget *>("Tete");
    QVERIFY(head && head->isVisible());
    QTest::mousePress(head, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!window.isDragging());
    QTest::mouseRelease(head, Qt::LeftButton, {}, QPoint(10, 10));

    // A right-button press on the bare background starts the move.
    const QPoint background(700, 390);
    QCOMPARE(window.childAt(background), nullptr);
    QTest::mousePress(&window, Qt::RightButton, {}, background);
    QVERIFY(window.isDragging());
    QTest::mouseRelease(&window, Qt::RightButton, {}, background);
    QVERIFY(!window.isDragging());
}

void TestStage::helpPage()
{
    WorkingFolder folder;
    RecordingDesktop desktop;
    MainWindow window(desktop);
    window.openHelp();
    QVERIFY(desktop.opened.isEmpty()); // no page: nothing happens
    QFile page(folder.path() + "/QuiroAvatars.html");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    window.openHelp();
    QCOMPARE(desktop.opened.size(), 1);
    QCOMPARE(desktop.opened.first(), QUrl::fromLocalFile(folder.path() + "/QuiroAvatars.html"));
    QVERIFY(desktop.errors.isEmpty());

    // No handler could be started: a box names the page to open by hand. F1
    // and the menu's "Aide (S.O.S)" are the same command.
    desktop.handlerStarts = false;
    auto *help = window.findChild<QAction *>(QStringLiteral("help"));
    QVERIFY(help);
    QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    QCOMPARE(desktop.opened.size(), 2);
    QCOMPARE(desktop.errors.size(), 1);
    QVERIFY2(desktop.errors.first().contains(folder.path() + "/QuiroAvatars.html"),
             qPrintable(desktop.errors.first()));
}

void TestStage::failedStartGivesStatusOne_data()
{
    QTest::addColumn<int>("failure"); // 0 none, 1 our error, 2 out of memory, 3 anything else
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");
    QTest::newRow("normal_end_keeps_the_loop_status") << 0 << 7 << QString();
    QTest::newRow("error_shown_and_status_1") << 1 << 1 << QStringLiteral("Pas de fenêtre.");
    QTest::newRow("out_of_memory_shown_and_status_1")
        << 2 << 1 << QStringLiteral("Mémoire insuffisante.");
    QTest::newRow("unknown_failure_empty_box_and_status_1") << 3 << 1 << QString();
}

void TestStage::failedStartGivesStatusOne()
{
    QFETCH(int, failure);
    QFETCH(int, status);
    QFETCH(QString, shown);
    RecordingDesktop desktop;
    const int got = runShowingErrors(desktop, [failure]() -> int {
        switch (failure) {
        case 1:
            throw QuiroError(QStringLiteral("Pas de fenêtre."));
        case 2:
            throw std::bad_alloc();
        case 3:
            throw 42;
        default:
            return 7;
        }
    });
    QCOMPARE(got, status);
    QCOMPARE(desktop.errors, failure == 0 ? QStringList() : QStringList{shown});
}

void TestStage::viewsGoBeforeTheEditor()
{
    // The layer and board views hold references into the editor's stage:
    // every one of them must be gone before the editor is.
    RecordingDesktop desktop;
    QStringList order;
    {
        MainWindow window(desktop);
        for (const LayerSpec &layerDef : kLayerSpecs) {
            QWidget *view = window.findChild<QWidget *>(QLatin1String(layerDef.name));
            QVERIFY(view);
            connect(view, &QObject::destroyed, [&order] { order << QStringLiteral("view"); });
        }
        connect(window.findChild<QWidget *>(QStringLiteral("PP1")), &QObject::destroyed,
                [&order] { order << QStringLiteral("view"); });
        connect(&window.editor(), &QObject::destroyed,
                [&order] { order << QStringLiteral("editor"); });
    }
    QCOMPARE(order.size(), 14);
    QCOMPARE(order.count(QStringLiteral("view")), 13);
    QCOMPARE(order.last(), QStringLiteral("editor"));
}

QTEST_MAIN(TestStage)
#include "tst_stage.moc"
