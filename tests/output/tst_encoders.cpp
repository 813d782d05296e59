#include "base/QuiroError.h"
#include "base/SystemError.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "tests/support/ImageCompare.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace quiro;
using namespace quiro::test;

namespace {

// Distinct for every i below 512.
QRgb colourNumber(int i)
{
    return qRgb(i % 256, (i * 7) % 256, 40 + (i / 256) * 100);
}

// Blocks of exactly `colours` colours, all of them used.
QImage fewColours(int w, int h, int colours)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colourNumber((x / 3 + (y / 2) * ((w + 2) / 3)) % colours));
    return image;
}

// Flat shapes with antialiased edges over a soft gradient: thousands of
// colours, most pixels in large flat areas.
QImage cartoon(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(200 + x * 40 / w, 220 - y * 60 / h, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(QColor(250, 200, 60));
    painter.drawEllipse(QRectF(w * 0.2, h * 0.15, w * 0.6, h * 0.55));
    painter.setBrush(QColor(30, 90, 200));
    painter.drawEllipse(QRectF(w * 0.35, h * 0.3, w * 0.08, h * 0.1));
    painter.drawEllipse(QRectF(w * 0.57, h * 0.3, w * 0.08, h * 0.1));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawChord(QRectF(w * 0.35, h * 0.4, w * 0.3, h * 0.2), 180 * 16, 180 * 16);
    painter.setPen(QPen(QColor(120, 60, 20), 2));
    painter.drawLine(QPointF(w * 0.1, h * 0.9), QPointF(w * 0.9, h * 0.75));
    painter.end();
    return image;
}

// The same shapes without antialiasing on a plain background: a handful of
// flat colours, written with a palette.
QImage flatCartoon(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(200, 230, 255));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(QColor(250, 200, 60));
    painter.drawEllipse(QRectF(w * 0.2, h * 0.15, w * 0.6, h * 0.55));
    painter.setBrush(QColor(30, 90, 200));
    painter.drawEllipse(QRectF(w * 0.35, h * 0.3, w * 0.08, h * 0.1));
    painter.drawEllipse(QRectF(w * 0.57, h * 0.3, w * 0.08, h * 0.1));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawChord(QRectF(w * 0.35, h * 0.4, w * 0.3, h * 0.2), 180 * 16, 180 * 16);
    painter.setPen(QPen(QColor(120, 60, 20), 2));
    painter.drawLine(QPointF(w * 0.1, h * 0.9), QPointF(w * 0.9, h * 0.75));
    painter.end();
    return image;
}

// A smooth two-way gradient made by arithmetic alone, so that its pixels do
// not depend on the painter: 1,200 colours at 40 x 30.
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    return image;
}

// The gradient with a fully transparent border two pixels wide, whose hidden
// colours are kept (ARGB32 is not premultiplied).
QImage gradientWithClearBorder(int w, int h)
{
    QImage image = gradient(w, h).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2)
                image.setPixel(x, y, image.pixel(x, y) & 0x00ffffffu);
    return image;
}

QImage readBack(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(reader.errorString()));
    return image.convertToFormat(QImage::Format_RGB32);
}

QString fileName(ExportFormat format)
{
    return QString::fromLatin1(kFormats[std::size_t(format)].fileName);
}

QStringList listing(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A small tmpfs, unmounted when the test ends; needs root.
class TmpfsMount
{
public:
    ~TmpfsMount()
    {
        if (m_mounted)
            umount2(m_dir.toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mount(const QString &dir, const char *options)
    {
        m_dir = dir;
        m_mounted = ::mount("tmpfs", dir.toLocal8Bit().constData(), "tmpfs", 0, options) == 0;
        return m_mounted;
    }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", m_dir.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }

private:
    QString m_dir;
    bool m_mounted = false;
};

struct JpegHeaderErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegHeaderError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegHeaderErrors *>(cinfo->err)->jump, 1);
}

struct JpegHeader
{
    bool ok = false;
    int components = 0;
    int samplingProduct = 0; // sum over components of h * v factors
    int maxSampling = 0;
    bool lumaTableIsQuality90 = false;
};

// Reads the stored header of a JPEG file with libjpeg itself, and compares its
// luminance table with the one libjpeg builds for quality 90.
JpegHeader readJpegHeader(const QByteArray &bytes)
{
    JpegHeader header;
    // Zeroed so that destroying a struct never created is harmless.
    jpeg_compress_struct reference{};
    jpeg_decompress_struct cinfo{};
    JpegHeaderErrors errors;
    reference.err = jpeg_std_error(&errors.manager);
    cinfo.err = &errors.manager;
    errors.manager.error_exit = jpegHeaderError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        jpeg_destroy_compress(&reference);
        return header;
    }
    jpeg_create_compress(&reference);
    reference.in_color_space = JCS_RGB;
    reference.input_components = 3;
    jpeg_set_defaults(&reference);
    jpeg_set_quality(&reference, 90, TRUE);

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 (unsigned long)(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    header.components = cinfo.num_components;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info &c = cinfo.comp_info[i];
        header.samplingProduct += c.h_samp_factor * c.v_samp_factor;
        header.maxSampling = std::max({header.maxSampling, c.h_samp_factor, c.v_samp_factor});
    }
    const JQUANT_TBL *stored = cinfo.quant_tbl_ptrs[0];
    const JQUANT_TBL *wanted = reference.quant_tbl_ptrs[0];
    header.lumaTableIsQuality90 =
        stored && wanted &&
        std::equal(stored->quantval, stored->quantval + DCTSIZE2, wanted->quantval);
    header.ok = true;
    jpeg_destroy_decompress(&cinfo);
    jpeg_destroy_compress(&reference);
    return header;
}

} // namespace

class TestEncoders : public QObject
{
    Q_OBJECT

private slots:
    void exactRoundTrip_data();
    void exactRoundTrip();
    void emptyPictureIsRefused_data();
    void emptyPictureIsRefused();
    void opaqueBytesUnchanged_data();
    void opaqueBytesUnchanged();
    void pngNoLargerThanBefore_data();
    void pngNoLargerThanBefore();
    void gifOfManyColoursStaysClose();
    void jpegKeepsFullColourResolution();
    void stretchMapping_data();
    void stretchMapping();
    void stretchFillsTarget();
    void safeWriteReplacesEarlierFile();
    void safeWriteFailureKeepsEarlierFile_data();
    void safeWriteFailureKeepsEarlierFile();
};

void TestEncoders::exactRoundTrip_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::addColumn<QImage>("image");
    // 345 pixels of 3 bytes need one byte of padding per BMP row.
    QTest::newRow("bmp_odd_width_row_padding") << ExportFormat::Bmp << fewColours(345, 7, 5);
    QTest::newRow("bmp_many_colours") << ExportFormat::Bmp << cartoon(64, 48);
    QTest::newRow("png_two_colours_1bit") << ExportFormat::Png << fewColours(37, 23, 2);
    QTest::newRow("png_five_colours_4bit") << ExportFormat::Png << fewColours(37, 23, 5);
    QTest::newRow("png_256_colours_full_palette") << ExportFormat::Png << fewColours(61, 23, 256);
    QTest::newRow("png_257_colours_rgb") << ExportFormat::Png << fewColours(61, 23, 257);
    QTest::newRow("png_many_colours") << ExportFormat::Png << cartoon(64, 48);
    QTest::newRow("gif_one_colour") << ExportFormat::Gif << fewColours(9, 5, 1);
    QTest::newRow("gif_three_colours_padded_table") << ExportFormat::Gif << fewColours(37, 23, 3);
    QTest::newRow("gif_256_colours_full_table") << ExportFormat::Gif << fewColours(61, 23, 256);
    QImage withAlpha = fewColours(20, 10, 4).convertToFormat(QImage::Format_ARGB32);
    QTest::newRow("png_alpha_input_written_opaque") << ExportFormat::Png << withAlpha;
}

void TestEncoders::exactRoundTrip()
{
    QFETCH(ExportFormat, format);
    QFETCH(QImage, image);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName(format));
    writeFileSafely(path, encodeImage(image, format));
    const QString difference =
        firstDifference(image.convertToFormat(QImage::Format_RGB32), readBack(path));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestEncoders::emptyPictureIsRefused_data()
{
    QTest::addColumn<ExportFormat>("format");
    for (const FormatSpec &row : kFormats)
        QTest::newRow(qPrintable(QStringLiteral("empty_%1").arg(QLatin1String(row.item))))
            << row.format;
}

void TestEncoders::emptyPictureIsRefused()
{
    QFETCH(ExportFormat, format);
    QString message;
    try {
        encodeImage(QImage(), format);
    } catch (const QuiroError &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Impossible d'encoder l'image")),
             qPrintable(message));
}

void TestEncoders::opaqueBytesUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("sha256");
    // SHA-256 of the files written before the encoders learnt transparency:
    // opaque pictures must still give these very bytes.
    QTest::newRow("gif_exact_palette")
        << encodeGif(fewColours(37, 23, 5))
        << QByteArray("ca5e45a470b519deec83e5ef2c5d42b5190719bdd5a2e373fd12587236540f5c");
    QTest::newRow("gif_quantized")
        << encodeGif(gradient(40, 30))
        << QByteArray("482c3c9e6f7112013c1be979255042865d5bde800960977b3b4c968170374d39");
    QTest::newRow("gif_argb_input_all_opaque")
        << encodeGif(fewColours(37, 23, 5).convertToFormat(QImage::Format_ARGB32))
        << QByteArray("ca5e45a470b519deec83e5ef2c5d42b5190719bdd5a2e373fd12587236540f5c");
    QTest::newRow("jpeg")
        << encodeJpeg(gradient(40, 30))
        << QByteArray("86074d8c456cb0f999211bc6e460475bcf14ae9f4f484179c4c69d7125279c48");
    QTest::newRow("bmp") << encodeBmp(gradient(41, 30))
                         << QByteArray(
                                "ad2aab439d049fbccdcd7d35189c8ac4c6418fb6a7618117e1ee965496d9bf0d");
    QTest::newRow("bmp_of_argb_input")
        << encodeBmp(gradient(41, 30).convertToFormat(QImage::Format_ARGB32))
        << QByteArray("ad2aab439d049fbccdcd7d35189c8ac4c6418fb6a7618117e1ee965496d9bf0d");
    // JPEG and BMP write a transparent pixel's colour as it is.
    QTest::newRow("jpeg_of_transparent_input")
        << encodeJpeg(gradientWithClearBorder(40, 30))
        << QByteArray("86074d8c456cb0f999211bc6e460475bcf14ae9f4f484179c4c69d7125279c48");
    QTest::newRow("bmp_of_transparent_input")
        << encodeBmp(gradientWithClearBorder(41, 30))
        << QByteArray("ad2aab439d049fbccdcd7d35189c8ac4c6418fb6a7618117e1ee965496d9bf0d");
    QTest::newRow("indexed_bmp")
        << encodeIndexedBmp(fewColours(37, 23, 5).convertToFormat(QImage::Format_Indexed8))
        << QByteArray("c18c374fc880f41a2da64c2891a81f90d94df21d166f7ea221869fe9a6d5a8d4");
}

void TestEncoders::opaqueBytesUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, sha256);
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), sha256);
}

void TestEncoders::pngNoLargerThanBefore_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("bytesBefore");
    // Sizes written by libpng with zlib level 9 and no filtering.
    QTest::newRow("flat_art_palette_345x385") << flatCartoon(345, 385) << 1447;
    QTest::newRow("antialiased_art_rgb_345x385") << cartoon(345, 385) << 17515;
}

void TestEncoders::pngNoLargerThanBefore()
{
    QFETCH(QImage, image);
    QFETCH(int, bytesBefore);
    const QByteArray png = encodePng(image);
    qInfo("%lld bytes, %d before", qlonglong(png.size()), bytesBefore);
    QVERIFY2(png.size() <= bytesBefore, qPrintable(QString::number(png.size())));
}

void TestEncoders::gifOfManyColoursStaysClose()
{
    const QImage image = cartoon(345, 385);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName(ExportFormat::Gif));
    writeFileSafely(path, encodeGif(image));
    const QImage back = readBack(path);
    QCOMPARE(back.size(), image.size());
    const double quality = psnr(image, back);
    qInfo("GIF PSNR %.2f dB", quality);
    QVERIFY2(quality > 38.0, qPrintable(QString::number(quality)));
}

void TestEncoders::jpegKeepsFullColourResolution()
{
    const QImage image = cartoon(345, 385);
    const QByteArray bytes = encodeJpeg(image);
    const JpegHeader header = readJpegHeader(bytes);
    QVERIFY(header.ok);
    QCOMPARE(header.components, 3);
    QCOMPARE(header.maxSampling, 1);
    QCOMPARE(header.samplingProduct, 3);
    QVERIFY(header.lumaTableIsQuality90);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName(ExportFormat::Jpg));
    writeFileSafely(path, bytes);
    const QImage back = readBack(path);
    QCOMPARE(back.size(), image.size());
    const double quality = psnr(image, back);
    qInfo("JPEG PSNR %.2f dB", quality);
    QVERIFY2(quality > 35.0, qPrintable(QString::number(quality)));
}

namespace {

// Source pixel (x, y) carries its own coordinates.
QImage coordinatePicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x >> 8) | ((y >> 8) << 4)));
    return image;
}

QPoint sourceOf(QRgb c)
{
    return QPoint(qRed(c) | ((qBlue(c) & 0x0f) << 8), qGreen(c) | ((qBlue(c) >> 4) << 8));
}

} // namespace

void TestEncoders::stretchMapping_data()
{
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QPoint>("source");
    // 345 x 385 to 256 x 300, worked out by hand from x * 345 / 256, y * 385 / 300.
    QTest::newRow("top_left_corner") << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("bottom_right_corner") << QPoint(255, 299) << QPoint(343, 383);
    QTest::newRow("middle_rounds_down") << QPoint(128, 150) << QPoint(172, 192);
    QTest::newRow("column_3_and_row_4_dropped") << QPoint(3, 4) << QPoint(4, 5);
    QTest::newRow("neighbours_of_the_drop") << QPoint(2, 3) << QPoint(2, 3);
}

void TestEncoders::stretchMapping()
{
    QFETCH(QPoint, target);
    QFETCH(QPoint, source);
    const QImage stretched = stretchNearest(coordinatePicture(345, 385), 256, 300);
    QCOMPARE(stretched.size(), QSize(256, 300));
    QCOMPARE(sourceOf(stretched.pixel(target)), source);
}

void TestEncoders::stretchFillsTarget()
{
    const QImage stretched = stretchNearest(coordinatePicture(345, 385), 256, 300);
    QCOMPARE(stretched.size(), QSize(256, 300));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 256; ++x) {
            const QPoint expected(x * 345 / 256, y * 385 / 300);
            if (sourceOf(stretched.pixel(x, y)) != expected)
                QFAIL(qPrintable(QStringLiteral("target (%1, %2) does not come from (%3, %4)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(expected.x())
                                     .arg(expected.y())));
        }
    // Enlarging repeats each source pixel.
    const QImage doubled = stretchNearest(coordinatePicture(3, 2), 6, 4);
    QCOMPARE(sourceOf(doubled.pixel(5, 3)), QPoint(2, 1));
    QCOMPARE(sourceOf(doubled.pixel(4, 2)), QPoint(2, 1));
}

void TestEncoders::safeWriteReplacesEarlierFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName(ExportFormat::Png));
    writeFileSafely(path, QByteArray("earlier, longer picture"));
    const QByteArray later = encodePng(fewColours(10, 10, 3));
    writeFileSafely(path, later);
    QCOMPARE(contents(path), later);
    QCOMPARE(listing(dir.path()), QStringList{fileName(ExportFormat::Png)});
}

void TestEncoders::safeWriteFailureKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("trap");
    QTest::newRow("target_is_a_directory") << "directory";
    QTest::newRow("read_only_directory") << "readonly";
    QTest::newRow("full_disk") << "full";
}

void TestEncoders::safeWriteFailureKeepsEarlierFile()
{
    QFETCH(QString, trap);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString dir = scratch.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(dir));
    const QString path = dir + QLatin1Char('/') + fileName(ExportFormat::Bmp);
    const QByteArray earlier("earlier picture, must survive");
    const QByteArray data = encodeBmp(fewColours(345, 385, 7)); // about 400 KB
    TmpfsMount mount;
    bool madeReadOnlyByMode = false;
    QString reason;
    QString keptPath = path; // the file that must stay as it was

    if (trap == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(path));
        keptPath = path + QStringLiteral("/inside.txt");
        reason = systemReason(EISDIR);
    } else if (trap == QLatin1String("readonly")) {
        if (geteuid() != 0) {
            // An ordinary user is refused by the directory's mode.
            reason = systemReason(EACCES);
        } else {
            // Root ignores modes; a read-only mount refuses everyone.
            if (!mount.mount(dir, "size=1m"))
                QSKIP("running as root without the right to mount a tmpfs: "
                      "no way to make a directory read-only here");
            reason = systemReason(EROFS);
        }
    } else {
        if (!mount.mount(dir, "size=64k"))
            QSKIP("cannot mount a tiny tmpfs to fill up (needs root)");
        reason = systemReason(ENOSPC);
    }
    {
        QFile file(keptPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
    }
    if (trap == QLatin1String("readonly")) {
        if (geteuid() != 0) {
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
            madeReadOnlyByMode = true;
        } else {
            QVERIFY(mount.makeReadOnly());
        }
    }
    const QStringList before = listing(dir);

    QString message;
    try {
        writeFileSafely(path, data);
    } catch (const QuiroError &error) {
        message = error.message();
    }
    if (madeReadOnlyByMode)
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString expected = QStringLiteral("Impossible de créer le fichier \"%1\". %2")
                                 .arg(QFileInfo(path).absoluteFilePath(), reason);
    QCOMPARE(message, expected);
    QCOMPARE(contents(keptPath), earlier);
    QCOMPARE(listing(dir), before);
}

QTEST_MAIN(TestEncoders)
#include "tst_encoders.moc"
