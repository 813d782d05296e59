// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/QuiroError.h"
#include "base/SystemError.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "render/ExportPicture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ImageCompare.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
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
    // Red holds i modulo 256 and blue tells the two runs of 256 apart (40, then 140), so these two
    // channels already identify i: 300 gives (44, 52, 140).
    return qRgb(i % 256, (i * 7) % 256, 40 + (i / 256) * 100);
}

// Blocks of exactly `colours` colours, all of them used.
QImage fewColours(int w, int h, int colours)
{
    // The pixels start uninitialised; the loops below set each of them, and RGB32 makes them
    // opaque.
    QImage image(w, h, QImage::Format_RGB32);
    // Blocks are 3 pixels wide and 2 tall and are numbered row by row, with (w + 2) / 3 blocks to
    // a row, rounded up. A colour count above the number of blocks would leave some colours out:
    // 37 x 23 has 13 x 12 = 156 blocks, 64 x 32 has 22 x 16 = 352, enough for the 257 colours
    // asked of it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colourNumber((x / 3 + (y / 2) * ((w + 2) / 3)) % colours));
    return image;
}

// A face of flat shapes, a mouth and a line, drawn over the picture.
void drawCartoonShapes(QPainter &painter, int w, int h)
{
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(QColor(250, 200, 60));
    painter.drawEllipse(QRectF(w * 0.2, h * 0.15, w * 0.6, h * 0.55));
    painter.setBrush(QColor(30, 90, 200));
    painter.drawEllipse(QRectF(w * 0.35, h * 0.3, w * 0.08, h * 0.1));
    painter.drawEllipse(QRectF(w * 0.57, h * 0.3, w * 0.08, h * 0.1));
    painter.setBrush(QColor(200, 40, 40));
    // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock, so the
    // chord starts at 180 degrees and runs through the lower half: a smiling mouth.
    painter.drawChord(QRectF(w * 0.35, h * 0.4, w * 0.3, h * 0.2), 180 * 16, 180 * 16);
    painter.setPen(QPen(QColor(120, 60, 20), 2));
    painter.drawLine(QPointF(w * 0.1, h * 0.9), QPointF(w * 0.9, h * 0.75));
    // Painting ends here, so the caller can return its image with no painter still active on it.
    // The painter passed in cannot draw after this call until it is begun again.
    painter.end();
}

// Flat shapes with antialiased edges over a soft gradient: thousands of
// colours, most pixels in large flat areas.
QImage cartoon(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Integer steps across and down: at 64 x 48 red climbs from 200 to 239 and green falls from
    // 220 to 162, which alone gives far more than the 256 colours a palette can hold.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(200 + x * 40 / w, 220 - y * 60 / h, 255));
    QPainter painter(&image);
    // Antialiasing must be set before the shapes are drawn; it adds the blended edge colours that
    // set this picture apart from flatCartoon().
    painter.setRenderHint(QPainter::Antialiasing);
    drawCartoonShapes(painter, w, h);
    return image;
}

// The same shapes without antialiasing on a plain background: a handful of
// flat colours, written with a palette.
QImage flatCartoon(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The background must be filled before the painter draws over it. With the three brushes, the
    // black pen and the brown pen it makes six colours, well within a palette.
    image.fill(qRgb(200, 230, 255));
    QPainter painter(&image);
    drawCartoonShapes(painter, w, h);
    return image;
}

// A smooth two-way gradient made by arithmetic alone, so that its pixels do
// not depend on the painter: 1,200 colours at 40 x 30.
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The channels fit in a byte without wrapping up to 43 columns and 32 rows; at 40 x 30 the
    // last pixel is (234, 232, 204). Red and green alone make each pixel's colour unique within
    // those limits, so the colour count is the pixel count.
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
    // Only the alpha byte is cleared. An encoder that ignores alpha therefore sees the very pixels
    // of gradient(), which is why the digest rows for JPEG and BMP can expect the same hash for
    // both pictures.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2)
                image.setPixel(x, y, image.pixel(x, y) & 0x00ffffffu);
    return image;
}

// ---- transparency fixtures and checks

// The picture with its border `width` pixels wide made fully transparent,
// the hidden colours kept (ARGB32 is not premultiplied).
QImage withClearBorder(const QImage &image, int width = 2)
{
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // A picture no wider or no taller than twice `width` would come out entirely clear. With the
    // default of 2, pixel (0, 0) is clear and (10, 10) stays opaque at 37 x 23, which the format
    // table test relies on.
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (x < width || y < width || x >= argb.width() - width || y >= argb.height() - width)
                argb.setPixel(x, y, argb.pixel(x, y) & 0x00ffffffu);
    return argb;
}

// `colours` opaque colours in blocks, then one fully transparent pixel in the
// last corner.
QImage coloursAndOneClearPixel(int w, int h, int colours)
{
    QImage image = fewColours(w, h, colours).convertToFormat(QImage::Format_ARGB32);
    // At 64 x 32 the last block is one pixel wide and two tall, so (63, 30) still shows the colour
    // overwritten here and the picture keeps all its opaque colours beside the clear one.
    image.setPixel(w - 1, h - 1, 0u);
    return image;
}

// Alpha climbing from 0 to 255 across, over the gradient: partly transparent
// pixels of many colours.
QImage alphaRamp(int w, int h)
{
    QImage image = gradient(w, h).convertToFormat(QImage::Format_ARGB32);
    // Alpha is x * 255 / (w - 1), so the left column is fully clear and the right one fully
    // opaque; at 40 wide, x = 20 gives 130. The width must be at least 2, or this divides by zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           (image.pixel(x, y) & 0x00ffffffu) | (QRgb(x * 255 / (w - 1)) << 24));
    return image;
}

// A few colours at alpha 255, 128 and 0.
QImage fewColoursHalfSeen(int w, int h)
{
    QImage image = fewColours(w, h, 5).convertToFormat(QImage::Format_ARGB32);
    // Rows cycle through alpha 255, 128 and 0 while the colour blocks are two rows tall, so one
    // colour meets several alphas. Five colours at three alphas make at most 15 distinct values,
    // which still fit a 4-bit palette.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y) & 0x00ffffffu;
            image.setPixel(x, y, c | (QRgb(y % 3 == 0 ? 255 : y % 3 == 1 ? 128 : 0) << 24));
        }
    return image;
}

// The first 300 colours counted up from black, each on a pixel, then a fully
// transparent one: the colours at the bottom of the range are all taken, so
// an RGB file cannot mark one of them as the transparent colour.
QImage lowColoursTaken(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // The values run from 0x000000 to 0x00012b, so at least 301 pixels are needed. At 20 x 16
    // there are 320: the last one would repeat value 19, so clearing it below loses no colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xff000000u | QRgb((y * w + x) % 300));
    image.setPixel(w - 1, h - 1, 0u);
    return image;
}

// The chunk types of a PNG in file order, read with no help from the code
// under test; "?" marks a chunk that runs past the end.
QList<QByteArray> chunkTypes(const QByteArray &png)
{
    QList<QByteArray> types;
    // The first chunk follows the 8-byte PNG signature.
    qsizetype at = 8;
    // A chunk takes 12 bytes besides its data: four of length, four of type and four of checksum.
    // Fewer bytes than that at the end are left unlisted.
    while (at + 12 <= png.size()) {
        const auto *b = reinterpret_cast<const unsigned char *>(png.constData() + at);
        // The length is stored high byte first. The top byte is widened before the shift, since
        // 128 or more shifted by 24 would not fit an int.
        const qsizetype length = (qsizetype(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        // The length is checked before it is used to move on, because a chunk with a false length
        // gives no place to look for the next one.
        if (at + 12 + length > png.size()) {
            types.append("?");
            break;
        }
        types.append(png.mid(at + 4, 4));
        at += 12 + length;
    }
    return types;
}

// Bit depth and colour type from a PNG's header.
QPair<int, int> depthAndColourType(const QByteArray &png)
{
    // The signature (8 bytes), the IHDR length and type (4 + 4) and the width and height (4 + 4)
    // come first, so the depth is byte 24 and the colour type byte 25. The file must hold at least
    // 26 bytes.
    return {static_cast<unsigned char>(png.at(24)), static_cast<unsigned char>(png.at(25))};
}

// ImageMagick reading a file: "" and its pixels (straight RGBA, 4 bytes a
// pixel), or what went wrong. Anything on its error output is a failure too.
QString imageMagickPixels(const QString &path, QByteArray &rgba)
{
    QProcess convert;
    // The arguments go to the program as a list with no shell between, so the path needs no
    // quoting. "rgba:-" sends the raw pixels to standard output.
    convert.start(QStringLiteral("convert"), {path, QStringLiteral("rgba:-")});
    // The wait also fails when the program cannot be started or takes more than 60 seconds; the
    // exit code is looked at only once the process has finished.
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0)
        return QStringLiteral("convert failed: %1")
            .arg(QString::fromLocal8Bit(convert.readAllStandardError()));
    const QByteArray errors = convert.readAllStandardError();
    if (!errors.isEmpty())
        return QStringLiteral("convert complained: %1").arg(QString::fromLocal8Bit(errors));
    // The pixels are handed over only on success, so a caller must check the returned text before
    // it uses `rgba`.
    rgba = convert.readAllStandardOutput();
    return {};
}

// Rebuilds a picture from raw RGBA bytes. Any byte count other than w * h * 4 gives a null image
// instead of reading past the end; 37 x 23 needs 3,404 bytes.
QImage fromRgbaBytes(const QByteArray &rgba, int w, int h)
{
    if (rgba.size() != qsizetype(w) * h * 4)
        return {};
    QImage image(w, h, QImage::Format_ARGB32);
    const auto *p = reinterpret_cast<const unsigned char *>(rgba.constData());
    // Each pixel is assembled from its bytes by qRgba() rather than copied as a 32-bit word, so
    // the result does not depend on the machine's byte order.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4)
            image.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
    return image;
}

// Decodes a file with Qt's own reader and drops alpha, for comparison with an RGB32 picture. An
// unreadable file gives a null image, with Qt's reason in the test log.
QImage readBack(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(reader.errorString()));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The enum value is used as the index, so the rows of kFormats must stand in the order of the
// ExportFormat values.
QString fileName(ExportFormat format)
{
    return QString::fromLatin1(kFormats[std::size_t(format)].fileName);
}

// Lists hidden and system entries as well, so that a temporary file left behind by a write shows
// up whatever its name. The order is by name, which lets two listings be compared directly.
QStringList listing(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// A file that cannot be opened gives a marker text instead of an empty array, so it cannot be
// mistaken for an empty file.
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
        // MNT_DETACH takes the mount out of the directory tree at once, even if something still
        // has a file open in it, so the directory beneath can then be removed.
        if (m_mounted)
            umount2(m_dir.toLocal8Bit().constData(), MNT_DETACH);
    }
    // Mounts over an existing directory and hides what it held, so files for the test must be
    // written afterwards. On failure, as for an ordinary user, it returns false and the destructor
    // has nothing to undo.
    bool mount(const QString &dir, const char *options)
    {
        m_dir = dir;
        m_mounted = ::mount("tmpfs", dir.toLocal8Bit().constData(), "tmpfs", 0, options) == 0;
        return m_mounted;
    }
    // Changes the existing mount, with its files left in place. It needs a successful mount()
    // first and fails while a file there is still open for writing.
    bool makeReadOnly()
    {
        return ::mount("tmpfs", m_dir.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }

private:
    QString m_dir;
    // True only after a successful mount, so the destructor never unmounts something this object
    // did not mount.
    bool m_mounted = false;
};

// Carries the jump target along with libjpeg's error manager, since the error callback receives
// nothing but the libjpeg struct.
struct JpegHeaderErrors
{
    // Must stay the first member: jpegHeaderError() casts the pointer to this manager back to the
    // whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process. This
// one jumps back to the setjmp in readJpegHeader(), which cleans up and reports failure through
// `ok`.
void jpegHeaderError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegHeaderErrors *>(cinfo->err)->jump, 1);
}

// What jpegKeepsFullColourResolution() checks in a file's header. The other fields mean something
// only when `ok` is true, which is set last.
struct JpegHeader
{
    bool ok = false;
    int components = 0;
    int samplingProduct = 0; // sum over components of h * v factors
    // Together with the sum this pins down the sampling: three components at 1 x 1 give a sum of 3
    // and a maximum of 1, while colour stored at half resolution both ways gives 4 + 1 + 1 = 6 and
    // a maximum of 2.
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
    // jpeg_std_error() fills the whole manager with defaults, so the handler has to be replaced
    // after this call. Both structs share the one manager, so an error in either takes the same
    // way out.
    reference.err = jpeg_std_error(&errors.manager);
    cinfo.err = &errors.manager;
    errors.manager.error_exit = jpegHeaderError;
    // Set before the first libjpeg call that can fail. It returns 0 now and 1 after a jump from
    // the error handler; `ok` is still false then, and both structs are released.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        jpeg_destroy_compress(&reference);
        return header;
    }
    // The compressor is never started and writes nothing. It exists only to have libjpeg compute
    // its quality 90 tables.
    jpeg_create_compress(&reference);
    // The input colour space must be set before jpeg_set_defaults(), which derives the stored
    // colour space and the table numbers from it.
    reference.in_color_space = JCS_RGB;
    reference.input_components = 3;
    jpeg_set_defaults(&reference);
    jpeg_set_quality(&reference, 90, TRUE);

    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from these bytes without copying them, so `bytes` must outlive the
    // decompressor.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 (unsigned long)(bytes.size()));
    // TRUE makes a stream that holds tables but no picture an error, which then leaves through the
    // jump.
    jpeg_read_header(&cinfo, TRUE);
    header.components = cinfo.num_components;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info &c = cinfo.comp_info[i];
        header.samplingProduct += c.h_samp_factor * c.v_samp_factor;
        header.maxSampling = std::max({header.maxSampling, c.h_samp_factor, c.v_samp_factor});
    }
    // The tables belong to the two structs, so they must be compared before the structs are
    // destroyed. Slot 0 is the one libjpeg's defaults give to luminance; it is null if the file
    // defines no such table.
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

// Checks the encoders by reading their output back with other decoders, the nearest-pixel stretch
// by pictures that carry their own coordinates, and the file writer by making writes fail. QtTest
// runs a slot once for each row its `_data` namesake adds, or once if it has none. The tests share
// no members, so each can run alone.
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
    void pngLayoutRoundTrip_data();
    void pngLayoutRoundTrip();
    void imageMagickReadsOurPngs_data();
    void imageMagickReadsOurPngs();
    void gifTransparency_data();
    void gifTransparency();
    void transparencyFollowsFormatTable();
    void gifOfManyColoursStaysClose();
    void jpegKeepsFullColourResolution();
    void stretchKeepsAlpha_data();
    void stretchKeepsAlpha();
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
    // An odd width leaves the last byte of a row partly filled: 37 pixels take 5 bytes at 1 bit,
    // with 5 bits used in the last, and 19 bytes at 4 bits, with half of the last used.
    QTest::newRow("png_two_colours_1bit") << ExportFormat::Png << fewColours(37, 23, 2);
    QTest::newRow("png_five_colours_4bit") << ExportFormat::Png << fewColours(37, 23, 5);
    // This row and the next sit on either side of the palette limit: 256 colours still fit 8-bit
    // indices, and one more forces RGB.
    QTest::newRow("png_256_colours_full_palette") << ExportFormat::Png << fewColours(64, 32, 256);
    QTest::newRow("png_257_colours_rgb") << ExportFormat::Png << fewColours(64, 32, 257);
    QTest::newRow("png_many_colours") << ExportFormat::Png << cartoon(64, 48);
    QTest::newRow("gif_one_colour") << ExportFormat::Gif << fewColours(9, 5, 1);
    // GIF colour tables hold a power of two entries, at least 2, so three colours need a table of
    // four with one entry of padding.
    QTest::newRow("gif_three_colours_padded_table") << ExportFormat::Gif << fewColours(37, 23, 3);
    QTest::newRow("gif_256_colours_full_table") << ExportFormat::Gif << fewColours(64, 32, 256);
    // The conversion sets alpha to 255 everywhere, so this input has an alpha channel but nothing
    // to see through.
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
    // The picture goes through a real file, so the test covers the encoder and the writer
    // together.
    writeFileSafely(path, encodeImage(image, format));
    // Both sides are brought to RGB32 first, so an input with an alpha channel is compared by
    // colour alone.
    const QString difference =
        firstDifference(image.convertToFormat(QImage::Format_RGB32), readBack(path));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestEncoders::emptyPictureIsRefused_data()
{
    QTest::addColumn<ExportFormat>("format");
    // The rows come from the format table, so a format added there is tested here without further
    // work.
    for (const FormatSpec &row : kFormats)
        QTest::newRow(qPrintable(QStringLiteral("empty_%1").arg(QLatin1String(row.item))))
            << row.format;
}

void TestEncoders::emptyPictureIsRefused()
{
    QFETCH(ExportFormat, format);
    // Stays empty if nothing is thrown, and the check below then fails. An exception of another
    // type is not caught here.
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
    // 40 x 30 gives 1,200 different colours, far above the 256 of a GIF table, so this digest
    // covers the quantizer too.
    QTest::newRow("gif_quantized")
        << encodeGif(gradient(40, 30))
        << QByteArray("482c3c9e6f7112013c1be979255042865d5bde800960977b3b4c968170374d39");
    // The digest is that of the RGB32 row above: the input's pixel format alone must not change a
    // byte.
    QTest::newRow("gif_argb_input_all_opaque")
        << encodeGif(fewColours(37, 23, 5).convertToFormat(QImage::Format_ARGB32))
        << QByteArray("ca5e45a470b519deec83e5ef2c5d42b5190719bdd5a2e373fd12587236540f5c");
    QTest::newRow("jpeg")
        << encodeJpeg(gradient(40, 30))
        << QByteArray("86074d8c456cb0f999211bc6e460475bcf14ae9f4f484179c4c69d7125279c48");
    // 41 pixels of 3 bytes make 123 bytes, so each row ends in one byte of padding, and the digest
    // fixes its value as well.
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
    // toHex() writes lower-case digits, so the expected digests must be lower case too.
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), sha256);
}

void TestEncoders::pngNoLargerThanBefore_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("bytesBefore");
    // Sizes written by libpng with zlib level 9 and no filtering.
    QTest::newRow("flat_art_palette_345x385") << flatCartoon(345, 385) << 1447;
    // More than 256 colours rule out a palette, so this row measures the RGB path, where the raw
    // pixels alone are 345 * 385 * 3 = 398,475 bytes.
    QTest::newRow("antialiased_art_rgb_345x385") << cartoon(345, 385) << 17515;
}

void TestEncoders::pngNoLargerThanBefore()
{
    QFETCH(QImage, image);
    QFETCH(int, bytesBefore);
    const QByteArray png = encodePng(image);
    qInfo("%lld bytes, %d before", qlonglong(png.size()), bytesBefore);
    // An equal size passes. The bounds hold for these exact pictures, so a change to the cartoon
    // helpers needs new ones.
    QVERIFY2(png.size() <= bytesBefore, qPrintable(QString::number(png.size())));
}

void TestEncoders::pngLayoutRoundTrip_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("colourType"); // 2 RGB, 3 palette, 6 RGBA
    QTest::addColumn<bool>("transparencyChunk");
    // PNG palettes use 1, 2, 4 or 8 bits an index. Two colours fit 1 bit, five need 4 because 2
    // bits hold only four, and 256 need 8.
    QTest::newRow("opaque_2_colours_palette_1bit") << fewColours(37, 23, 2) << 1 << 3 << false;
    QTest::newRow("opaque_5_colours_palette_4bit") << fewColours(37, 23, 5) << 4 << 3 << false;
    QTest::newRow("opaque_256_colours_palette_8bit") << fewColours(64, 32, 256) << 8 << 3 << false;
    QTest::newRow("opaque_257_colours_rgb") << fewColours(64, 32, 257) << 8 << 2 << false;
    QTest::newRow("argb_all_opaque_written_opaque")
        << fewColours(37, 23, 5).convertToFormat(QImage::Format_ARGB32) << 4 << 3 << false;
    QTest::newRow("clear_border_palette_with_trns")
        << withClearBorder(fewColours(37, 23, 5)) << 4 << 3 << true;
    // 255 colours and one clear entry make exactly 256, the largest palette. The next row has one
    // colour more, 257 entries in all, and must turn to RGB with tRNS naming a single colour as
    // the clear one.
    QTest::newRow("255_colours_and_clear_fill_the_palette")
        << coloursAndOneClearPixel(64, 32, 255) << 8 << 3 << true;
    QTest::newRow("256_colours_and_clear_rgb_with_clear_colour")
        << coloursAndOneClearPixel(64, 32, 256) << 8 << 2 << true;
    // Alpha is only 0 or 255 here, so marking one unused RGB colour is enough and no alpha channel
    // is needed.
    QTest::newRow("gradient_clear_border_rgb_with_clear_colour")
        << withClearBorder(gradient(40, 30)) << 8 << 2 << true;
    QTest::newRow("clear_colour_avoids_colours_in_use")
        << lowColoursTaken(20, 16) << 8 << 2 << true;
    // Alphas between 0 and 255 on more than 256 colours fit neither a palette nor a single clear
    // colour. The alpha is then stored in each pixel, which is why no tRNS chunk is expected.
    QTest::newRow("partly_transparent_many_colours_rgba") << alphaRamp(40, 30) << 8 << 6 << false;
    QTest::newRow("partly_transparent_few_colours_palette")
        << fewColoursHalfSeen(37, 23) << 4 << 3 << true;
    QTest::newRow("premultiplied_input")
        << withClearBorder(fewColours(37, 23, 5))
               .convertToFormat(QImage::Format_ARGB32_Premultiplied)
        << 4 << 3 << true;
    QImage clear(9, 5, QImage::Format_ARGB32);
    // Zero is fully clear black, so the whole picture is one value; 1 bit is the smallest index
    // PNG has.
    clear.fill(0u);
    QTest::newRow("everything_clear_palette_1bit") << clear << 1 << 3 << true;
}

void TestEncoders::pngLayoutRoundTrip()
{
    QFETCH(QImage, image);
    QFETCH(int, bitDepth);
    QFETCH(int, colourType);
    QFETCH(bool, transparencyChunk);
    const QByteArray png = encodePng(image);
    QCOMPARE(depthAndColourType(png), qMakePair(bitDepth, colourType));
    const QList<QByteArray> types = chunkTypes(png);
    // The order is checked as well as the content: PNG wants IHDR first and IEND last. A chunk
    // running past the end would leave "?" as the last type and fail here.
    QCOMPARE(types.first(), QByteArray("IHDR"));
    QCOMPARE(types.last(), QByteArray("IEND"));
    QCOMPARE(types.contains("tRNS"), transparencyChunk);
    // The palette chunk must be there for colour type 3 and absent otherwise, although PNG would
    // also allow one in an RGB file.
    QCOMPARE(types.contains("PLTE"), colourType == 3);
    if (colourType == 3 && transparencyChunk) {
        // The see-through entries come first, so tRNS lists no opaque one.
        const qsizetype at = png.indexOf("tRNS");
        // The length field fills the four bytes before the type name, high byte first, so at - 1
        // is its lowest byte. The entries, one alpha for each palette index from 0 up, begin at at
        // + 4.
        const int length = static_cast<unsigned char>(png.at(at - 1));
        for (int i = 0; i < length; ++i)
            QVERIFY2(static_cast<unsigned char>(png.at(at + 4 + i)) != 255,
                     qPrintable(QStringLiteral("tRNS entry %1 is opaque").arg(i)));
    }
    // Decoded from memory by Qt and compared with alpha, so a right layout with wrong pixels still
    // fails.
    const QImage back = QImage::fromData(png, "PNG");
    QVERIFY(!back.isNull());
    const QString difference = firstAlphaDifference(image, back);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestEncoders::imageMagickReadsOurPngs_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("withText");
    QTest::newRow("palette_1bit") << fewColours(37, 23, 2) << false;
    QTest::newRow("rgb") << cartoon(64, 48) << false;
    QTest::newRow("palette_with_trns") << withClearBorder(fewColours(37, 23, 5)) << false;
    QTest::newRow("rgb_with_clear_colour") << withClearBorder(gradient(40, 30)) << false;
    QTest::newRow("rgba") << alphaRamp(40, 30) << false;
    // The only row with text chunks: they must neither disturb the pixels nor draw a complaint
    // from the reader.
    QTest::newRow("text_chunks_ignored") << fewColours(37, 23, 5) << true;
}

void TestEncoders::imageMagickReadsOurPngs()
{
    QFETCH(QImage, image);
    QFETCH(bool, withText);
    // Both programs are needed, so a machine that lacks either skips the row instead of failing
    // it.
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
        QSKIP("ImageMagick is not installed (tools/install-deps.sh installs it)");
    QList<PngText> texts;
    // The texts hold accented letters, quotes and braces, so more than plain ASCII passes through
    // the text chunks.
    if (withText)
        texts = {{"quiro-design", QStringLiteral("{\"nom\": \"Élodie\", \"tête\": 3}")},
                 {"Comment", QStringLiteral("fait à la main")}};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("x.png"));
    writeFileSafely(path, encodePng(image, texts));

    QProcess identify;
    identify.start(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
    QVERIFY(identify.waitForFinished(60000));
    // A warning counts as a failure even if the picture was read, so a file that ImageMagick
    // merely tolerates does not pass.
    QCOMPARE(identify.readAllStandardError(), QByteArray());
    QCOMPARE(QString::fromLatin1(identify.readAllStandardOutput()),
             QStringLiteral("PNG %1 %2").arg(image.width()).arg(image.height()));

    QByteArray rgba;
    const QString failure = imageMagickPixels(path, rgba);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // A wrong number of bytes gives a null image here, not a shifted picture.
    const QString difference =
        firstAlphaDifference(image, fromRgbaBytes(rgba, image.width(), image.height()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestEncoders::gifTransparency_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("exactColours");
    QTest::newRow("clear_border_exact") << withClearBorder(fewColours(37, 23, 5)) << true;
    // A GIF table has 256 entries and the clear index takes one, so 255 colours just fit and stay
    // exact. With 256 colours in the next row they no longer do, and the encoder has to
    // approximate.
    QTest::newRow("255_colours_and_clear_exact") << coloursAndOneClearPixel(64, 32, 255) << true;
    QTest::newRow("256_colours_and_clear_quantized")
        << coloursAndOneClearPixel(64, 32, 256) << false;
    QTest::newRow("gradient_clear_border_quantized") << withClearBorder(gradient(40, 30)) << false;
    // GIF has no partial transparency: the rows at alpha 128 must come back opaque in their own
    // colour, and only those at 0 are clear.
    QTest::newRow("partly_transparent_written_opaque") << fewColoursHalfSeen(37, 23) << true;
    QTest::newRow("one_clear_pixel") << coloursAndOneClearPixel(20, 10, 4) << true;
}

void TestEncoders::gifTransparency()
{
    QFETCH(QImage, image);
    QFETCH(bool, exactColours);
    const QByteArray gif = encodeGif(image);
    // The older GIF87a has no extension to name a clear index, so transparency needs this version.
    QVERIFY(gif.startsWith("GIF89a"));
    // What the file must show: nothing where alpha was 0, elsewhere the
    // colour an opaque picture gives, fully opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage expected(image.size(), QImage::Format_ARGB32);
    // For example, a pixel at alpha 128 is expected with the same red, green and blue at alpha
    // 255, and one at alpha 0 as plain zero with its hidden colour dropped.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            expected.setPixel(x, y,
                              qAlpha(argb.pixel(x, y)) == 0 ? 0u : rgb.pixel(x, y) | 0xff000000u);
    const QImage back = QImage::fromData(gif, "GIF");
    QVERIFY(!back.isNull());
    // Transparency is exact in every case; colours only when they fit.
    const QString seeThrough = firstAlphaDifference(expected, back, 255);
    QVERIFY2(seeThrough.isEmpty(), qPrintable(seeThrough));
    if (exactColours) {
        const QString difference = firstAlphaDifference(expected, back);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    } else {
        // Quantized colours cannot match exactly, so their overall error is bounded instead. By
        // the usual formula with a peak of 255, 35 dB is a root mean square error of about 4.5
        // levels.
        const double quality = psnr(expected, back);
        QVERIFY2(quality > 35.0, qPrintable(QString::number(quality)));
    }
}

// Each format's row of the table says whether it keeps transparency, and both
// its encoder and the export follow the row: a picture with a clear border
// comes back with that border clear exactly when the row says so.
void TestEncoders::transparencyFollowsFormatTable()
{
    const QImage opaque = fewColours(37, 23, 5);
    const QImage transparent = withClearBorder(opaque);
    const Snapshot snapshot{opaque, transparent, Design{}};
    // Counts the rows that keep transparency, for the check after the loop.
    int keeping = 0;
    for (const FormatSpec &row : kFormats) {
        QCOMPARE(keepsTransparency(row.format), row.keepsTransparency);
        keeping += row.keepsTransparency ? 1 : 0;
        const QByteArray encoded = encodeImage(transparent, row.format);
        // The export is asked for the picture's own size and a transparent background, so its
        // result can be judged by the same two pixels as the direct encoding.
        const QByteArray exported = exportPicture(snapshot, opaque.size(), row.format, true);
        for (const QByteArray &bytes : {encoded, exported}) {
            // No format name is given, so Qt has to recognise the type from the bytes themselves.
            const QImage back = QImage::fromData(bytes);
            QVERIFY2(!back.isNull(), row.item);
            // (0, 0) lies in the cleared border and (10, 10) well inside it. The second check
            // catches an encoder that makes too much transparent.
            QCOMPARE(qAlpha(back.pixel(0, 0)) == 0, row.keepsTransparency);
            QCOMPARE(qAlpha(back.pixel(10, 10)), 255);
        }
        // Without the transparent background every format writes it opaque.
        const QImage plain =
            QImage::fromData(exportPicture(snapshot, opaque.size(), row.format, false));
        QCOMPARE(qAlpha(plain.pixel(0, 0)), 255);
    }
    // The table holds formats of both kinds, so both sides were seen.
    QVERIFY(keeping > 0 && keeping < int(kFormats.size()));
}

void TestEncoders::gifOfManyColoursStaysClose()
{
    // This picture has thousands of colours, so the GIF must be quantized.
    const QImage image = cartoon(345, 385);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName(ExportFormat::Gif));
    writeFileSafely(path, encodeGif(image));
    const QImage back = readBack(path);
    // The size is compared first, so that a wrong one is reported as such and not as poor quality.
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
    // Sampling factors are at least 1, so a maximum of 1 means each component is stored at full
    // resolution.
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
    // Red and green hold the low 8 bits of x and y; the low half of blue holds the next bits of x
    // and the high half those of y. This works up to 4,096 pixels a side: (344, 384) becomes (88,
    // 128, 17).
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x >> 8) | ((y >> 8) << 4)));
    return image;
}

// The inverse of coordinatePicture(): (88, 128, 17) gives 88 + 256 = 344 and 128 + 256 = 384. It
// makes sense only for pixels copied whole, since a blended colour would decode to some unrelated
// place.
QPoint sourceOf(QRgb c)
{
    return QPoint(qRed(c) | ((qBlue(c) & 0x0f) << 8), qGreen(c) | ((qBlue(c) >> 4) << 8));
}

} // namespace

void TestEncoders::stretchKeepsAlpha_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QImage::Format>("format");
    // The rows state the rule for the result's format: a source with alpha gives straight ARGB32,
    // one without gives RGB32.
    QTest::newRow("argb32_keeps_alpha") << alphaRamp(40, 30) << QImage::Format_ARGB32;
    QTest::newRow("premultiplied_becomes_straight")
        << withClearBorder(gradient(40, 30)).convertToFormat(QImage::Format_ARGB32_Premultiplied)
        << QImage::Format_ARGB32;
    QTest::newRow("rgb32_stays_rgb32") << gradient(40, 30) << QImage::Format_RGB32;
    QTest::newRow("indexed_without_alpha_becomes_rgb32")
        << fewColours(40, 30, 5).convertToFormat(QImage::Format_Indexed8) << QImage::Format_RGB32;
}

void TestEncoders::stretchKeepsAlpha()
{
    QFETCH(QImage, source);
    QFETCH(QImage::Format, format);
    // Narrower and taller: columns dropped, rows repeated.
    const QImage stretched = stretchNearest(source, 29, 37);
    QCOMPARE(stretched.format(), format);
    // Converting the source first gives the values a stretch should copy, already in the output's
    // format, so pixels can be compared for equality.
    const QImage expected = source.convertToFormat(format);
    // The same pixel mapping as an opaque picture of that size gets.
    const QImage mapping = stretchNearest(coordinatePicture(40, 30), 29, 37);
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 29; ++x) {
            // The stretched coordinate picture tells which source pixel landed at (x, y), so the
            // test needs no rounding rule of its own.
            const QRgb want = expected.pixel(sourceOf(mapping.pixel(x, y)));
            if (stretched.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is #%3, not #%4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(stretched.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(want, 8, 16, QLatin1Char('0'))));
        }
}

namespace {

// Whether source pixel s (spanning [s, s + 1)) overlaps output pixel x of a
// stretch from `from` pixels to `to`, which spans [x * from / to,
// (x + 1) * from / to) in source pixels: the cell a nearest-pixel stretch
// may take output pixel x from. Exact, in integers.
bool inCell(int s, int x, int from, int to)
{
    // Both bounds are multiplied by `to` to avoid fractions, and the strict signs leave out pixels
    // that only touch the cell's edge. From 3 to 7, output 2 covers 6/7 to 9/7: source 0 (0 < 9, 7
    // > 6) and 1 (7 < 9, 14 > 6) qualify, 2 (14 < 9) does not. 64 bits keep the products from
    // overflowing.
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
    // This row and the next change one axis only. The other, of equal length, must then be copied
    // one to one.
    QTest::newRow("width_only_10x4_to_3x4") << QSize(10, 4) << QSize(3, 4);
    QTest::newRow("height_only_4x10_to_4x3") << QSize(4, 10) << QSize(4, 3);
    QTest::newRow("same_size_is_a_copy") << QSize(5, 4) << QSize(5, 4);
    // The single output pixel covers the whole source, so any source pixel is accepted; the row is
    // there for the extreme ratio.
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
    // Comes first because the checks below read pixels at positions computed from `to`.
    QCOMPARE(stretched.size(), to);

    auto source = [&](int x, int y) { return sourceOf(stretched.pixel(x, y)); };
    auto inItsCell = [&](int x, int y) {
        const QPoint s = source(x, y);
        return inCell(s.x(), x, from.width(), to.width()) &&
               inCell(s.y(), y, from.height(), to.height());
    };
    const int right = to.width() - 1;
    const int bottom = to.height() - 1;
    // The corners are checked apart from the full sweep so that a fault at an edge is reported by
    // name.
    QVERIFY2(inItsCell(0, 0), "top-left corner");
    QVERIFY2(inItsCell(right, 0), "top-right corner");
    QVERIFY2(inItsCell(0, bottom), "bottom-left corner");
    QVERIFY2(inItsCell(right, bottom), "bottom-right corner");

    // The top row says which source column each output column uses, and the left column does the
    // same for rows. The sweep below holds the remaining pixels to these lists, which proves that
    // the axes are independent.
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

    // Returns the first fault found along one axis, or an empty string. The order check serves
    // both directions of stretch; the search for gaps applies only when the output is at least as
    // long as the source.
    auto checkAxis = [](const QList<int> &taken, int sourceLength, const char *axis) {
        for (qsizetype i = 1; i < taken.size(); ++i) {
            // Shrinking or equal lengths need strictly rising positions, so nothing is taken
            // twice. Enlarging may repeat: 3 to 7 can give 0 0 1 1 1 2 2, but never a step back.
            // At equal lengths this check and the next leave only a plain copy.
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
    // Output (5, 3) must come from source (2, 1), for instance.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            QCOMPARE(sourceOf(doubled.pixel(x, y)), QPoint(x / 2, y / 2));
    // Only the width changes here, so x is divided by three and y passes through as it is.
    const QImage tripledAcross = stretchNearest(coordinatePicture(2, 3), 6, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            QCOMPARE(sourceOf(tripledAcross.pixel(x, y)), QPoint(x / 3, y));
    // Halving keeps one pixel of each 2 x 2 block.
    const QImage halved = stretchNearest(coordinatePicture(6, 4), 3, 2);
    // Any of the four pixels of the block will do: output (2, 1) may come from columns 4 or 5 and
    // rows 2 or 3.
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
    // The target must be the only entry, so a temporary file left by either write fails the test,
    // hidden or not.
    QCOMPARE(listing(dir.path()), QStringList{fileName(ExportFormat::Png)});
}

void TestEncoders::safeWriteFailureKeepsEarlierFile_data()
{
    // Names the obstacle put in the writer's way; the test picks its setup and the expected reason
    // by it.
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
    // A subdirectory of its own takes the mount or the changed permissions, which leaves the
    // scratch directory around it writable for the clean-up.
    const QString dir = scratch.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(dir));
    const QString path = dir + QLatin1Char('/') + fileName(ExportFormat::Bmp);
    const QByteArray earlier("earlier picture, must survive");
    const QByteArray data = encodeBmp(fewColours(345, 385, 7)); // about 400 KB
    // Declared after `scratch`, so it is destroyed first: the mount is gone before the temporary
    // directory is deleted, also when a failed check or a skip leaves early.
    TmpfsMount mount;
    bool madeReadOnlyByMode = false;
    QString reason;
    QString keptPath = path; // the file that must stay as it was

    if (trap == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(path));
        // Here the target itself is the directory, so the file to protect lies inside it. It also
        // keeps the directory from being empty.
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
            // The mount is still writable at this point; it becomes read-only below, once the
            // earlier file is in it.
            reason = systemReason(EROFS);
        }
    } else if (trap == QLatin1String("fsize")) {
        reason = QStringLiteral("Le fichier est trop volumineux.");
    } else {
        // The bitmap is about 400 KB, so it cannot fit in 64 KB, while the short earlier file can.
        if (!mount.mount(dir, "size=64k"))
            QSKIP("cannot mount a tiny tmpfs to fill up (needs root)");
        reason = systemReason(ENOSPC);
    }
    {
        // Written after any mount, which would otherwise hide it, and before the directory is made
        // read-only. The inner scope closes the file: its bytes are then on the file system, and
        // the read-only remount is not refused for a file open for writing.
        QFile file(keptPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), earlier.size());
    }
    if (trap == QLatin1String("readonly")) {
        if (geteuid() != 0) {
            // Without the write bit no entry can be created or renamed in the directory, but it
            // can still be listed and its files read, as the checks at the end need.
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
            madeReadOnlyByMode = true;
        } else {
            QVERIFY(mount.makeReadOnly());
        }
    }
    // Taken once the trap is ready, so any difference later comes from the failed write.
    const QStringList before = listing(dir);

    // Optional, so that the limit exists only for its own trap and can be lifted at a chosen
    // moment, not at the end of the function.
    std::optional<FileSizeLimit> limit;
    if (trap == QLatin1String("fsize")) {
        // The data must be well above the limit, or the write would succeed and the test would
        // show nothing.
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
    // Lifted before the checks, because the limit holds for the whole process and would also touch
    // whatever else it writes.
    limit.reset();
    // Restored before the checks, since a failing one returns at once and the temporary directory
    // could then not delete its contents.
    if (madeReadOnlyByMode)
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Both values go into one arg() call, so a "%2" that happened to be in the path would not be
    // taken for a placeholder.
    const QString expected = QStringLiteral("Impossible de créer le fichier \"%1\". %2")
                                 .arg(QFileInfo(path).absoluteFilePath(), reason);
    // The whole message is compared, path and reason included. If nothing was thrown it is empty,
    // so a write that wrongly succeeds fails here.
    QCOMPARE(message, expected);
    QCOMPARE(contents(keptPath), earlier);
    // The failed write must leave no partial or temporary file behind.
    QCOMPARE(listing(dir), before);
}

// Supplies main() with a Qt application object. The moc output is included after it because the
// class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(TestEncoders)
#include "tst_encoders.moc"
