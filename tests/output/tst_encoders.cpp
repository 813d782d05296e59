#include "base/QuiroError.h"
#include "base/SystemError.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ImageCompare.h"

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
#include <cstdint>
#include <cstdio>
#include <optional>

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

namespace {

// Whether source pixel s (spanning [s, s + 1)) overlaps output pixel x of a
// stretch from `from` pixels to `to`, which spans [x * from / to,
// (x + 1) * from / to) in source pixels: the cell a nearest-pixel stretch
// may take output pixel x from. Exact, in integers.
bool inCell(int s, int x, int from, int to)
{
    return std::int64_t(s) * to < std::int64_t(x + 1) * from &&
           std::int64_t(s + 1) * to > std::int64_t(x) * from;
}

} // namespace

void TestEncoders::stretchMapping_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("final_size_256x300_distorted") << QSize(345, 385) << QSize(256, 300);
    QTest::newRow("final_size_173x193") << QSize(345, 385) << QSize(173, 193);
    QTest::newRow("final_size_115x128") << QSize(345, 385) << QSize(115, 128);
    QTest::newRow("enlarged_by_fractions_3x2_to_7x5") << QSize(3, 2) << QSize(7, 5);
    QTest::newRow("narrower_and_taller_40x5_to_17x12") << QSize(40, 5) << QSize(17, 12);
    QTest::newRow("width_only_10x4_to_3x4") << QSize(10, 4) << QSize(3, 4);
    QTest::newRow("height_only_4x10_to_4x3") << QSize(4, 10) << QSize(4, 3);
    QTest::newRow("same_size_is_a_copy") << QSize(5, 4) << QSize(5, 4);
    QTest::newRow("down_to_one_pixel") << QSize(345, 385) << QSize(1, 1);
    QTest::newRow("one_pixel_up_to_a_block") << QSize(1, 1) << QSize(4, 3);
}

// What a stretch without smoothing must give, whatever its rounding: the
// exact size; every output pixel a pixel of its source cell (corners
// included); each axis on its own, so an output column comes from one source
// column all the way down; no source column taken twice when shrinking, none
// left out when enlarging (and likewise for rows).
void TestEncoders::stretchMapping()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage stretched =
        stretchNearest(coordinatePicture(from.width(), from.height()), to.width(), to.height());
    QCOMPARE(stretched.size(), to);

    auto source = [&](int x, int y) { return sourceOf(stretched.pixel(x, y)); };
    auto inItsCell = [&](int x, int y) {
        const QPoint s = source(x, y);
        return inCell(s.x(), x, from.width(), to.width()) &&
               inCell(s.y(), y, from.height(), to.height());
    };
    const int right = to.width() - 1;
    const int bottom = to.height() - 1;
    QVERIFY2(inItsCell(0, 0), "top-left corner");
    QVERIFY2(inItsCell(right, 0), "top-right corner");
    QVERIFY2(inItsCell(0, bottom), "bottom-left corner");
    QVERIFY2(inItsCell(right, bottom), "bottom-right corner");

    QList<int> columns;
    QList<int> rows;
    for (int x = 0; x < to.width(); ++x)
        columns << source(x, 0).x();
    for (int y = 0; y < to.height(); ++y)
        rows << source(0, y).y();
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x) {
            const QPoint s = source(x, y);
            if (!inItsCell(x, y) || s != QPoint(columns[x], rows[y]))
                QFAIL(qPrintable(QStringLiteral("output (%1, %2) comes from (%3, %4)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(s.x())
                                     .arg(s.y())));
        }

    auto checkAxis = [](const QList<int> &taken, int sourceLength, const char *axis) {
        for (qsizetype i = 1; i < taken.size(); ++i) {
            const bool shrinking = taken.size() <= sourceLength;
            if (shrinking ? taken[i] <= taken[i - 1] : taken[i] < taken[i - 1])
                return QStringLiteral("%1 %2 after %3").arg(axis).arg(taken[i]).arg(taken[i - 1]);
        }
        if (taken.size() >= sourceLength)
            for (int s = 0; s < sourceLength; ++s)
                if (!taken.contains(s))
                    return QStringLiteral("%1 %2 left out").arg(axis).arg(s);
        return QString();
    };
    const QString columnFault = checkAxis(columns, from.width(), "column");
    QVERIFY2(columnFault.isEmpty(), qPrintable(columnFault));
    const QString rowFault = checkAxis(rows, from.height(), "row");
    QVERIFY2(rowFault.isEmpty(), qPrintable(rowFault));
}

void TestEncoders::stretchFillsTarget()
{
    // Whole factors: each source pixel fills its own block, whatever the rounding.
    const QImage doubled = stretchNearest(coordinatePicture(3, 2), 6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            QCOMPARE(sourceOf(doubled.pixel(x, y)), QPoint(x / 2, y / 2));
    const QImage tripledAcross = stretchNearest(coordinatePicture(2, 3), 6, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            QCOMPARE(sourceOf(tripledAcross.pixel(x, y)), QPoint(x / 3, y));
    // Halving keeps one pixel of each 2 x 2 block.
    const QImage halved = stretchNearest(coordinatePicture(6, 4), 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const QPoint s = sourceOf(halved.pixel(x, y));
            QCOMPARE(QPoint(s.x() / 2, s.y() / 2), QPoint(x, y));
        }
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
    // No root needed: the process may write files of 64 KiB at most.
    QTest::newRow("file_size_limit_cuts_the_write_short") << "fsize";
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
    } else if (trap == QLatin1String("fsize")) {
        reason = QStringLiteral("Le fichier est trop volumineux.");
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

    std::optional<FileSizeLimit> limit;
    if (trap == QLatin1String("fsize")) {
        QVERIFY(data.size() > 2 * 64 * 1024);
        limit.emplace(64 * 1024);
        QVERIFY(limit->isSet());
    }
    QString message;
    try {
        writeFileSafely(path, data);
    } catch (const QuiroError &error) {
        message = error.message();
    }
    limit.reset();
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
