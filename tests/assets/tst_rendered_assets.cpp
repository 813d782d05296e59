// SPDX-License-Identifier: GPL-3.0-or-later
// What the build rendered: the 225 part files in the run folder, and the
// built-in pictures as the window loads them from its resources.

#include "catalogue/CatalogueTable.h"
#include "stage/StageTables.h"
#include "tools/StripComposer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <QtTest>

using namespace quiro;

namespace {

// One expected part file: its name without folder or extension, and the picture size it must have.
struct PartRow
{
    QString name;
    QSize canvas;
};

// Builds the expected list from the stage's own tables, so a longer family is tested without a
// change here. Numbers run from 1 to the family's count, and the three parts outside the numbered
// families follow.
QList<PartRow> partRows()
{
    QList<PartRow> rows;
    // A part file is as large as the box its layer is reset to, so the picture is expected to fit
    // that box without scaling.
    auto canvas = [](LayerId id) { return QSize(resetBox(id).width, resetBox(id).height); };
    for (const PartFamily &f : kNumberedFamilies)
        for (int n = 1; n <= f.count; ++n)
            rows.append({QString::fromLatin1(f.prefix) + QString::number(n), canvas(f.layer)});
    rows.append({QStringLiteral("Souliers"), canvas(LayerId::Sou)});
    rows.append({QStringLiteral("Souliers2"), canvas(LayerId::Sou)});
    // This name has a size of its own, 8 x 8, taken from no layer.
    rows.append({QStringLiteral("Rien"), QSize(8, 8)});
    return rows;
}

// QUIRO_FACES_DIR must be defined by the build as a string literal, since it is joined to "/" at
// compile time.
QString facePath(const QString &name)
{
    return QStringLiteral(QUIRO_FACES_DIR "/") + name + QStringLiteral(".bmp");
}

// Grey g gives g, because the weights add up to 1000. The tests below call a pixel dark under 80
// and light over 200; a strong red such as (200, 0, 0) gives 59 and so passes as dark.
int luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// First pixel of a straight run that is not dark, or an empty string.
QString firstLightPixel(const QImage &img, QPoint from, QPoint to)
{
    // The run must be horizontal or vertical, and to must lie right of or below from, or be the
    // same point. Otherwise the loop, which ends on reaching to, would walk past it. From (5, 0)
    // to (5, 9) the step is (0, 1).
    const QPoint step(from.x() == to.x() ? 0 : 1, from.y() == to.y() ? 0 : 1);
    for (QPoint p = from;; p += step) {
        if (luminance(img.pixel(p)) >= 80)
            return QStringLiteral("(%1, %2) luminance %3")
                .arg(p.x())
                .arg(p.y())
                .arg(luminance(img.pixel(p)));
        // Compared after the pixel is tested, so the end point is part of the run and a run of a
        // single pixel works.
        if (p == to)
            return {};
    }
}

// Returns a reference into the table, not a copy. An unknown name is a mistake in the test, and
// qFatal ends the program, so no caller has to handle a missing band.
const CatalogueBand &bandNamed(const char *name)
{
    for (const CatalogueBand &b : kCatalogueBands)
        if (qstrcmp(b.name, name) == 0)
            return b;
    qFatal("no band %s", name);
}

} // namespace

class TestRenderedAssets : public QObject
{
    Q_OBJECT

    QImage m_strip;

private slots:
    // Qt Test runs this once before the other tests, and a failure here keeps them from running.
    // The strip tests can therefore read m_strip without checking it, as long as none of them
    // changes it.
    void initTestCase()
    {
        m_strip = QImage(QStringLiteral(":/builtin/strip.jpg"));
        QVERIFY2(!m_strip.isNull(), "the strip is not among the resources");
        // One fixed format gives every later pixel read the same meaning, whatever the JPEG reader
        // chose.
        m_strip = m_strip.convertToFormat(QImage::Format_RGB32);
    }

    void partFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("canvas");
        for (const PartRow &r : partRows())
            QTest::newRow(qPrintable(r.name)) << r.name << r.canvas;
    }
    // Each part file is a bottom-up 24-bit BMP at its layer's size whose key
    // colour is exactly the background of its drawing: a drawing pixel equal
    // to the key would be a hole, a background pixel of another colour a halo.
    void partFile()
    {
        QFETCH(QString, name);
        QFETCH(QSize, canvas);
        // The raw bytes are read first because a loaded QImage no longer tells the file's bit
        // depth or row order.
        QFile f(facePath(name));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        const QByteArray b = f.readAll();
        // Guards the header reads at offsets 22 and 28, and rules out a file with headers but no
        // pixels.
        QVERIFY(b.size() > 54);
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(qFromLittleEndian<quint16>(b.constData() + 28), quint16(24));
        // The height is signed in a BMP: a positive value means the bottom row is stored first.
        QVERIFY(qFromLittleEndian<qint32>(b.constData() + 22) > 0);

        QImage bmp;
        QVERIFY(bmp.loadFromData(b, "BMP"));
        QCOMPARE(bmp.size(), canvas);
        bmp = bmp.convertToFormat(QImage::Format_RGB32);
        // The key is read from the bottom-left pixel, so no drawing may cover that corner. If one
        // did, that pixel would be both drawn and keyed and the loop below would report it.
        const QRgb key = bmp.pixel(0, bmp.height() - 1);

        const QString svg = QStringLiteral(QUIRO_PART_SOURCES "/") + name + QStringLiteral(".svg");
        QVERIFY2(QFile::exists(svg),
                 qPrintable(svg + QStringLiteral(" missing: provisional picture")));
        QSvgRenderer renderer(svg);
        // Starting from a transparent canvas, the alpha left after rendering tells how much of
        // each pixel the drawing covers. The SVG is stretched to the full canvas, the same size as
        // the BMP.
        QImage drawing(canvas, QImage::Format_ARGB32_Premultiplied);
        drawing.fill(Qt::transparent);
        QPainter p(&drawing);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
        p.end();
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                // Antialiased edges are cut at half coverage: alpha 128 is drawing, 127 is
                // background.
                const bool drawn = qAlpha(drawing.pixel(x, y)) >= 128;
                const bool keyed = bmp.pixel(x, y) == key;
                // The two must be opposites. One comparison catches both failures: both true is a
                // drawn pixel in the key colour, both false is a background pixel in another
                // colour.
                if (drawn == keyed)
                    QFAIL(qPrintable(
                        QStringLiteral("(%1, %2): %3")
                            .arg(x)
                            .arg(y)
                            .arg(drawn ? "drawn in the key colour" : "background not key")));
            }
    }

    // Hashes each picture and looks the hash up among those before it, so all pairs are covered in
    // one pass and the message can name the earlier twin.
    void partFilesDiffer()
    {
        QHash<QByteArray, QString> seen;
        for (const PartRow &r : partRows()) {
            QImage img(facePath(r.name));
            QVERIFY2(!img.isNull(), qPrintable(r.name));
            // Forces four bytes a pixel, which the row length of width * 4 below relies on.
            img = img.convertToFormat(QImage::Format_RGB32);
            QCryptographicHash h(QCryptographicHash::Sha1);
            // The size goes into the hash first, so pictures with the same bytes in another shape,
            // such as 8 x 2 and 4 x 4, stay apart.
            h.addData(QByteArray::number(img.width()) + 'x' + QByteArray::number(img.height()));
            // Rows are added one at a time and by their pixel bytes, so nothing outside the
            // picture's width can affect the hash.
            for (int y = 0; y < img.height(); ++y)
                h.addData(QByteArrayView(reinterpret_cast<const char *>(img.constScanLine(y)),
                                         img.width() * 4));
            const QByteArray digest = h.result();
            QVERIFY2(
                !seen.contains(digest),
                qPrintable(r.name + QStringLiteral(" has the pixels of ") + seen.value(digest)));
            seen.insert(digest, r.name);
        }
    }

    void stripColumnFrames_data()
    {
        QTest::addColumn<QString>("band");
        // Bands divided along the other axis are left out, because their bounds are rows and not
        // columns.
        for (const CatalogueBand &b : kCatalogueBands)
            if (b.axis == BandAxis::Columns)
                QTest::newRow(b.name) << QString::fromLatin1(b.name);
    }
    // Every tile of a band is framed by dark lines on the table's bounds: its
    // right edge on its bound, the first tile's left edge just before the band,
    // and the band's last row.
    void stripColumnFrames()
    {
        QFETCH(QString, band);
        const CatalogueBand &b = bandNamed(qPrintable(band));
        // Checked before any pixel is read: the bounds come from a table made for this size, and
        // on a smaller picture they could fall outside.
        QCOMPARE(m_strip.size(), QSize(kStripWidth, kStripHeight));
        // The frame line is the column just before the band. A band that starts at column 0 has
        // none, so its own first column is taken; one starting at 30 uses 29.
        const int leftEdge = b.xFirst == 0 ? 0 : b.xFirst - 1;
        QString light = firstLightPixel(m_strip, {leftEdge, b.yFirst}, {leftEdge, b.yLast});
        QVERIFY2(light.isEmpty(), qPrintable(QStringLiteral("left edge ") + light));
        for (int bound : b.bounds) {
            light = firstLightPixel(m_strip, {bound, b.yFirst}, {bound, b.yLast});
            QVERIFY2(light.isEmpty(), qPrintable(QStringLiteral("bound %1: ").arg(bound) + light));
        }
        // Relies on the last bound being the rightmost, so the run covers the whole width of the
        // band.
        light = firstLightPixel(m_strip, {leftEdge, b.yLast}, {b.bounds.back(), b.yLast});
        QVERIFY2(light.isEmpty(), qPrintable(QStringLiteral("bottom ") + light));
        // Inside the tiles it is not all frame: the column after each bound is
        // mostly light or coloured, not another line.
        for (int bound : b.bounds) {
            // Skips a bound at or beyond the strip's right frame, column kStripWidth - 2, because
            // the column after it is the outer margin and not the inside of a tile.
            if (bound + 1 >= kStripWidth - 1)
                continue;
            int dark = 0;
            // The band's last row is left out, being frame and dark by design. Each comparison
            // adds 1 or 0.
            for (int y = b.yFirst; y < b.yLast; ++y)
                dark += luminance(m_strip.pixel(bound + 1, y)) < 80;
            // For a band 40 rows deep, at most 19 dark pixels pass. Dark details of a drawing are
            // allowed, but a second frame line, dark all the way down, is not.
            QVERIFY2(dark < (b.yLast - b.yFirst) / 2,
                     qPrintable(QStringLiteral("after %1").arg(bound)));
        }
    }

    // The head band is stacked downwards, so its bounds are read as rows, with the disc stack's
    // own left and right limits. The last check starts two rows below the final bound, leaving the
    // row next to that line untested.
    void stripHeadColourRows()
    {
        const CatalogueBand &head = bandNamed("head");
        using assets::kDiscStackLeft, assets::kDiscStackRight, assets::kDiscStackTopLine;
        QString light = firstLightPixel(m_strip, {kDiscStackLeft, kDiscStackTopLine},
                                        {kDiscStackRight, kDiscStackTopLine});
        QVERIFY2(light.isEmpty(), qPrintable(QStringLiteral("top ") + light));
        // Starts at the top line so that the first disc too has a row above it to measure from.
        int previous = kDiscStackTopLine;
        for (int bound : head.bounds) {
            light = firstLightPixel(m_strip, {kDiscStackLeft, bound}, {kDiscStackRight, bound});
            QVERIFY2(light.isEmpty(),
                     qPrintable(QStringLiteral("row bound %1: ").arg(bound) + light));
            // The disc between two dividers is coloured, not frame.
            const QRgb middle =
                m_strip.pixel((kDiscStackLeft + kDiscStackRight) / 2, (previous + bound) / 2);
            // Samples the middle of the disc: between dividers at rows 100 and 110 it reads row
            // 105, halfway across the stack.
            QVERIFY2(luminance(middle) >= 80,
                     qPrintable(QStringLiteral("disc above %1").arg(bound)));
            // Must follow the sampling, or the two rows would be the same and the divider itself
            // would be read.
            previous = bound;
        }
        // Blank below the last disc.
        for (int y = head.bounds.back() + 2; y < kStripHeight - 1; ++y)
            for (int x = 1; x < head.xLast; ++x)
                QVERIFY2(luminance(m_strip.pixel(x, y)) > 200,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    // The rule is three rows, dark, light, dark, directly under the miscellaneous band and from
    // the head band's right side to the right frame.
    void stripRuleAndRightEdge()
    {
        const int ruleTop = bandNamed("miscellaneous").yLast + 1;
        const int left = bandNamed("head").xLast + 1;
        const int right = kStripWidth - 2;
        // Pins the row in numbers, so a change of the band table that moves the rule does not pass
        // unnoticed.
        QCOMPARE(ruleTop, 226);
        QVERIFY(firstLightPixel(m_strip, {left, ruleTop}, {right, ruleTop}).isEmpty());
        QVERIFY(firstLightPixel(m_strip, {left, ruleTop + 2}, {right, ruleTop + 2}).isEmpty());
        // The end columns are left out; the right one is the vertical frame line, dark over the
        // full height as checked next.
        for (int x = left + 1; x < right; ++x)
            QVERIFY2(luminance(m_strip.pixel(x, ruleTop + 1)) > 200,
                     qPrintable(QString::number(x)));

        QString light = firstLightPixel(m_strip, {right, 0}, {right, kStripHeight - 1});
        QVERIFY2(light.isEmpty(), qPrintable(light));
        // Outside the frame line one light column must remain, from top to bottom.
        for (int y = 0; y < kStripHeight; ++y)
            QVERIFY2(luminance(m_strip.pixel(kStripWidth - 1, y)) > 200,
                     qPrintable(QString::number(y)));
    }

    void shoePicker()
    {
        const QImage picker(QStringLiteral(":/builtin/shoes.bmp"));
        QVERIFY(!picker.isNull());
        // Tested on the picture as loaded, before the conversion below hides whether the file kept
        // its palette.
        QCOMPARE(picker.format(), QImage::Format_Indexed8);
        QCOMPARE(picker.size(), QSize(kShoePickerWidth, kShoePickerHeight));
        const QImage rgb = picker.convertToFormat(QImage::Format_RGB32);
        // The divider is tested without the first and last two rows, so it need not touch the
        // picture's edges.
        QString light =
            firstLightPixel(rgb, {kShoeDividerX, 2}, {kShoeDividerX, kShoePickerHeight - 3});
        QVERIFY2(light.isEmpty(), qPrintable(light));
        // An exact white can be asked for here, unlike in the JPEG strip, because a BMP keeps its
        // colours.
        for (int x = 0; x < kShoePickerWidth; ++x)
            QCOMPARE(rgb.pixel(x, 0), qRgb(255, 255, 255));
        // Each tile shows a shoe: some colour that is neither white nor frame.
        for (const QRect &tile : {QRect(QPoint(2, 2), QPoint(kShoeDividerX - 1, 38)),
                                  QRect(QPoint(kShoeDividerX + 1, 2), QPoint(79, 38))}) {
            // The tile rectangles run between inclusive corners and leave out the divider column,
            // which would otherwise count as drawing. More than a twentieth must be drawn: a tile
            // of 1480 pixels needs at least 75.
            int drawn = 0;
            for (int y = tile.top(); y <= tile.bottom(); ++y)
                for (int x = tile.left(); x <= tile.right(); ++x)
                    drawn += rgb.pixel(x, y) != qRgb(255, 255, 255);
            QVERIFY(drawn > tile.width() * tile.height() / 20);
        }
    }

    void builtinPicture_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key"); // -1: chosen by the renderer
        auto row = [](const char *file, QSize size, int key) {
            QTest::newRow(file) << QString::fromLatin1(file) << size << key;
        };
        // The key column is a signed int in which a negative value means no key is checked, so
        // keys are given as plain RGB with the top byte clear.
        const int layerKey = int(kBuiltinKeyRgb);
        // These sizes come from the layer table, so the pictures are held to the boxes they are
        // shown in; most of the rows below give fixed sizes instead.
        const Box tete = layerSpec(LayerId::Tete).box, p2 = layerSpec(LayerId::P2).box,
                  hand = layerSpec(LayerId::Main).box;
        row("tete.bmp", {tete.width, tete.height}, layerKey);
        row("p2.bmp", {p2.width, p2.height}, layerKey);
        row("main.bmp", {hand.width, hand.height}, layerKey);
        row("p1.bmp", {kSignBoardBox.width, kSignBoardBox.height}, -1);
        row("image1.bmp", {31, 30}, 0x556d8d);
        row("image2.bmp", {31, 30}, 0x556d8d);
        row("image3.bmp", {30, 31}, 0x556d8d);
        row("image4.bmp", {30, 31}, 0x556d8d);
        row("ela.bmp", {72, 20}, 0xf2f2f2);
        row("mai.bmp", {72, 20}, 0xf2f2f2);
        row("close.bmp", {45, 20}, 0xff8080);
        row("web.bmp", {16, 16}, -1);
        row("move.bmp", {45, 20}, -1);
        row("sos.bmp", {16, 16}, -1);
        row("floppy.bmp", {16, 16}, 0xffffff);
        row("icon.png", {48, 48}, -1);
    }
    void builtinPicture()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(int, key);
        QImage img(QStringLiteral(":/builtin/") + file);
        QVERIFY2(!img.isNull(), qPrintable(file));
        QCOMPARE(img.size(), size);
        // Without a fixed key just the loading and the size are checked. Otherwise the bottom-left
        // pixel must be the key: 0x556d8d splits into 85, 109 and 141.
        if (key >= 0) {
            img = img.convertToFormat(QImage::Format_RGB32);
            QCOMPARE(img.pixel(0, img.height() - 1),
                     qRgb(key >> 16, (key >> 8) & 0xff, key & 0xff));
            // The key is background, not all of the picture.
            int other = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    other += img.pixel(x, y) != img.pixel(0, img.height() - 1);
            // A picture filled with its key alone would pass the corner check, so at least one
            // pixel must differ from the corner.
            QVERIFY(other > 0);
        }
    }
};

QTEST_MAIN(TestRenderedAssets)
#include "tst_rendered_assets.moc"
