// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's raster helpers on tiny pictures made here: thresholding, key
// choice, and the BMP and JPEG files it writes, read back byte by byte.

#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "stage/KeyColour.h"
#include "tools/AssetRaster.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace quiro;
using namespace quiro::assets;

namespace {

// Pixel i lands at column i % width and row i / width, so the list is the picture read row by row.
// Its length must be a multiple of width: nine colours at width 3 make a 3 x 3 picture, and a
// shorter last row would fall outside the image.
QImage fixture(const QList<QRgb> &argb, int width)
{
    QImage img(width, int(argb.size()) / width, QImage::Format_ARGB32);
    for (int i = 0; i < argb.size(); ++i)
        img.setPixel(i % width, i / width, argb[i]);
    return img;
}

// The weights add up to 1000, so a grey of value g gives g and white gives 255. Integer division
// rounds down: the red (200, 0, 0) gives 59.
int luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// Reads four bytes at any offset, aligned or not, and gives the same number on hosts of either
// byte order. The caller must know that at + 4 is within the array.
quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

class TestAssetRaster : public QObject
{
    Q_OBJECT

private slots:
    void threshold_data()
    {
        QTest::addColumn<QRgb>("premultiplied");
        QTest::addColumn<QRgb>("expected");
        // Unpremultiplying is c * 255 / alpha: 128 * 255 / 128 = 255. Alpha 128 is the lowest
        // value tested that counts as drawn.
        QTest::newRow("alpha_128_becomes_opaque_unpremultiplied")
            << qRgba(128, 128, 0, 128) << qRgba(255, 255, 0, 255);
        // 100 * 255 / 170 = 150 and 170 * 255 / 170 = 255, so the original colour must come back
        // and not just the alpha be raised.
        QTest::newRow("alpha_170_colour_unpremultiplied")
            << qRgba(100, 170, 0, 170) << qRgba(150, 255, 0, 255);
        // One below the cut: the whole pixel must become 0, its colour as well as its alpha.
        QTest::newRow("alpha_127_becomes_background") << qRgba(60, 60, 60, 127) << QRgb(0);
        QTest::newRow("opaque_kept") << qRgba(10, 200, 30, 255) << qRgba(10, 200, 30, 255);
    }
    void threshold()
    {
        QFETCH(QRgb, premultiplied);
        QFETCH(QRgb, expected);
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        // In this format setPixel stores the value as given, so the rows must hold colours already
        // multiplied by alpha, with no channel above it.
        img.setPixel(0, 0, premultiplied);
        const QImage out = thresholdAlpha(img);
        // The expected pixels have alpha 255 or are 0, values that read the same whether the
        // result is premultiplied or not.
        QCOMPARE(out.pixel(0, 0), expected);
    }

    void freeKey_data()
    {
        QTest::addColumn<QRgb>("drawn");
        QTest::addColumn<bool>("keepsPreferred");
        QTest::newRow("drawing_without_magenta_keeps_it") << qRgb(255, 0, 0) << true;
        QTest::newRow("drawing_in_magenta_moves_the_key") << qRgb(255, 0, 255) << false;
    }
    void freeKey()
    {
        QFETCH(QRgb, drawn);
        QFETCH(bool, keepsPreferred);
        const QRgb magenta = qRgb(255, 0, 255);
        // The next candidate is drawn too, so a key that only steps once fails.
        const QImage t = fixture({drawn, qRgb(255, 0, 254), 0u, qRgb(1, 2, 3)}, 2);
        // With magenta drawn, both (255, 0, 255) and (255, 0, 254) are taken, and the key must be
        // neither. With red drawn, magenta is free and must be kept.
        const QRgb key = chooseFreeKey(t, magenta);
        QCOMPARE(key == magenta, keepsPreferred);
        QVERIFY(!drawingUses(t, key));
        const QImage flat = flattenOnKey(t, key);
        QCOMPARE(flat.pixel(0, 1), key); // the transparent pixel
        // Index 2 is left out because it is the transparent pixel at (0, 1), which has just been
        // shown to carry the key.
        for (int i : {0, 1, 3})
            QVERIFY(flat.pixel(i % 2, i / 2) != key);
    }

    void imposedKeyIsNeverDrawn()
    {
        // A picture whose key is fixed, drawn partly in that very colour: the
        // drawing pixel is moved off the key so it does not become a hole.
        const QRgb key = qRgb(84, 109, 142);
        const QImage t = fixture({key, 0u}, 2);
        const QImage flat = flattenOnKey(t, key);
        QVERIFY(flat.pixel(0, 0) != key);
        QCOMPARE(flat.pixel(1, 0), key);
    }

    void bmp24RoundTrip()
    {
        // 5 pixels a row: 15 bytes padded to 16, the case a careless writer gets wrong.
        QImage img(5, 3, QImage::Format_RGB32);
        // Red follows the column, green the row and blue both, so a swapped row, column or channel
        // changes a pixel. Values stay in range: red and green reach 200, blue 13.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                img.setPixel(x, y, qRgb(x * 50, y * 100, 7 + x + y));
        // The folder is deleted when dir goes out of scope. The QFile is declared later, so it is
        // destroyed, and closed, before that happens.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("odd_width.bmp"));
        writeFileSafely(path, encodeBmp(img));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        QCOMPARE(b.left(2), QByteArray("BM"));
        // The BMP header repeats the length of the file at offset 2; it must count the row padding
        // too.
        QCOMPARE(le32(b, 2), quint32(b.size()));
        QCOMPARE(le16(b, 28), quint16(24));
        QCOMPARE(le32(b, 30), quint32(0)); // uncompressed
        QCOMPARE(qint32(le32(b, 22)), 3);  // positive height: bottom-up
        // 14 bytes of file header and 40 of info header make 54, with no palette at 24 bits; three
        // rows of 16 bytes bring the file to 102.
        QCOMPARE(b.size(), 54 + 16 * 3);
        // First stored pixel is the bottom-left one, in B, G, R order.
        const int data = int(le32(b, 10));
        // Pixel (0, 2) is red 0, green 200, blue 9, so the stored bytes must be 9, 200, 0.
        QCOMPARE(uchar(b[data]), uchar(qBlue(img.pixel(0, 2))));
        QCOMPARE(uchar(b[data + 1]), uchar(qGreen(img.pixel(0, 2))));
        QCOMPARE(uchar(b[data + 2]), uchar(qRed(img.pixel(0, 2))));

        // Reading with Qt's own decoder checks the file as another program would see it. BMP loses
        // nothing, so the pixels must match exactly.
        const QImage back(path);
        QCOMPARE(back.size(), img.size());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(back.pixel(x, y), img.pixel(x, y));
    }

    void bmp8RoundTrip()
    {
        QImage img(3, 2, QImage::Format_RGB32);
        const QList<QRgb> colours{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
        // (i * 2) % 3 runs 0, 2, 1, 0, 2, 1, so each row is red, black, blue. Each colour occurs
        // twice, and six pixels must still share three palette entries.
        for (int i = 0; i < 6; ++i)
            img.setPixel(i % 3, i / 3, colours[(i * 2) % 3]);
        const QImage indexed = toIndexed8(img);
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        QCOMPARE(indexed.colorCount(), 3);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("three_colours.bmp"));
        writeFileSafely(path, encodeIndexedBmp(indexed));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        QCOMPARE(le16(b, 28), quint16(8));
        QCOMPARE(le32(b, 46), quint32(3)); // palette entries
        const QImage back(path);
        // The reader must keep the palette form. pixel() looks the index up in the palette, so the
        // colours below compare directly with the RGB32 source.
        QCOMPARE(back.format(), QImage::Format_Indexed8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(back.pixel(x, y), img.pixel(x, y));
    }

    void jpegKeepsThinLines()
    {
        // A one-pixel black line and a one-pixel red line on white.
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 0; y < 48; ++y) {
            img.setPixel(20, y, qRgb(0, 0, 0));
            img.setPixel(41, y, qRgb(200, 0, 0));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.jpg"));
        const QByteArray jpeg = encodeJpeg(img, 95);
        writeFileSafely(path, jpeg);
        const qint64 size = jpeg.size();
        // The file must hold just the bytes the encoder returned, with nothing added or cut by the
        // writing.
        QCOMPARE(QFileInfo(path).size(), size);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        // No chroma subsampling: every component of the frame header is 1 x 1.
        int sof = -1;
        // The search starts after the two-byte start marker and stops at the first frame header,
        // FF C0 for baseline or FF C2 for progressive. The bound i + 1 keeps the second byte
        // within the array.
        for (int i = 2; i + 1 < b.size(); ++i)
            if (uchar(b[i]) == 0xff && (uchar(b[i + 1]) == 0xc0 || uchar(b[i + 1]) == 0xc2)) {
                sof = i;
                break;
            }
        QVERIFY(sof > 0);
        // After the marker come length (2 bytes), precision (1), height (2) and width (2), which
        // puts the component count at offset 9. Each component then takes three bytes, with its
        // sampling byte second: offsets 11, 14 and 17.
        const int components = uchar(b[sof + 9]);
        QCOMPARE(components, 3);
        for (int c = 0; c < components; ++c)
            QCOMPARE(uchar(b[sof + 11 + 3 * c]), uchar(0x11));

        const QImage back(path);
        QCOMPARE(back.size(), img.size());
        for (int y = 0; y < 48; ++y) {
            // JPEG is lossy, so limits replace exact values. The black line must stay dark while
            // the pixels two columns to either side stay near white, which a smeared line would
            // fail.
            QVERIFY2(luminance(back.pixel(20, y)) < 80, qPrintable(QString::number(y)));
            QVERIFY(luminance(back.pixel(18, y)) > 200);
            QVERIFY(luminance(back.pixel(22, y)) > 200);
            // The red line was drawn as (200, 0, 0). Requiring low green as well as high red tells
            // it from a line that has faded towards the white around it.
            QVERIFY(qRed(back.pixel(41, y)) > 150 && qGreen(back.pixel(41, y)) < 60);
        }
    }

    void keyedHelpers()
    {
        const QRgb key = qRgb(255, 0, 255);
        const QRgb a = qRgb(10, 10, 10), b = qRgb(20, 20, 20);
        // The rows are key key key, key a b, key a a: the drawing fills columns 1 to 2 and rows 1
        // to 2. The key has five pixels against three of a, so the dominant colour must be found
        // without counting the key.
        const QImage keyed = fixture({key, key, key, key, a, b, key, a, a}, 3);
        QCOMPARE(drawnBounds(keyed, key), QRect(1, 1, 2, 2));
        QCOMPARE(dominantColour(keyed, key), a);
        const QImage alpha = clearKeyColour(keyed, key);
        QCOMPARE(qAlpha(alpha.pixel(0, 0)), 0);
        QCOMPARE(alpha.pixel(1, 1), a);
        // A picture of nothing but key has no drawing, and its bounds must come back empty and not
        // as the full picture.
        QVERIFY(drawnBounds(fixture({key, key}, 2), key).isEmpty());
    }
};

// The guiless main starts no GUI application, which QImage does not need, so the test runs without
// a display.
QTEST_GUILESS_MAIN(TestAssetRaster)
#include "tst_asset_raster.moc"
