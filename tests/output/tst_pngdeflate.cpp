// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Encoders.h"
#include "output/PngDeflate.h"
#include "tests/support/ImageCompare.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <zlib.h>

using namespace quiro;

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG rows of w x h pixels of `pixelBytes` bytes, filter byte 0 on each row,
// filled by fill(x, y, channel).
template <typename Fill> Bytes makeRows(int w, int h, int pixelBytes, Fill fill)
{
    // The fill result is cut to its low 8 bits. Calls run in byte order, row by row, pixel by
    // pixel, then channel by channel, so a fill that keeps state, such as a random generator,
    // gives the same bytes on every run.
    Bytes rows;
    rows.reserve(std::size_t(h) * (std::size_t(w) * std::size_t(pixelBytes) + 1));
    for (int y = 0; y < h; ++y) {
        rows.push_back(0);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < pixelBytes; ++c)
                rows.push_back(std::uint8_t(fill(x, y, c)));
    }
    return rows;
}

// The extra 1 is the filter byte that leads each row: 9 RGB pixels give 9 * 3 + 1 = 28.
std::size_t strideOf(int w, int pixelBytes)
{
    return std::size_t(w) * std::size_t(pixelBytes) + 1;
}

// The stream inflated by zlib itself, or a description of what went wrong.
QString inflateStream(const Bytes &stream, std::size_t expectedSize, Bytes &out)
{
    // The spare byte lets a stream that yields one byte too many still finish, so the caller sees
    // a wrong size. Longer output fills the buffer and ends in a bad status instead.
    out.assign(expectedSize + 1, 0);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return QStringLiteral("inflateInit failed");
    // The cast is needed because next_in is a pointer to non-const by default; inflate only reads
    // the input.
    z.next_in = const_cast<Bytef *>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    // The whole input and enough room for the output are given at once, so one call must reach
    // Z_STREAM_END. That status also means the Adler-32 checksum at the end of the stream matched.
    const int status = inflate(&z, Z_FINISH);
    // The counters and the message are taken before inflateEnd, so the early returns below have
    // nothing left to release.
    const uLong produced = z.total_out;
    const uInt left = z.avail_in;
    const QString message = QString::fromLatin1(z.msg ? z.msg : "");
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return QStringLiteral("inflate status %1 (%2) after %3 bytes")
            .arg(status)
            .arg(message)
            .arg(produced);
    if (left != 0)
        return QStringLiteral("%1 bytes after the end of the stream").arg(left);
    out.resize(produced);
    return {};
}

// Empty when deflatePngRows gives a stream that zlib inflates to the rows.
QString roundTripProblem(const Bytes &rows, std::size_t stride, int pixelBytes,
                         std::size_t *compressed = nullptr)
{
    Bytes stream;
    deflatePngRows(rows.data(), rows.size(), stride, pixelBytes, stream);
    // The size is stored before the stream is checked, so it is set even when a problem is
    // returned.
    if (compressed)
        *compressed = stream.size();
    Bytes back;
    const QString problem = inflateStream(stream, rows.size(), back);
    if (!problem.isEmpty())
        return problem;
    // This has to come before the loop, which indexes both buffers up to rows.size().
    if (back.size() != rows.size())
        return QStringLiteral("%1 bytes back, %2 expected").arg(back.size()).arg(rows.size());
    // Only the first difference is reported. Divide its index by the stride to locate it: with a
    // stride of 28, byte 30 is row 1, offset 2, the green of the first pixel.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (back[i] != rows[i])
            return QStringLiteral("byte %1 is %2, expected %3").arg(i).arg(back[i]).arg(rows[i]);
    return {};
}

// Compresses the rows in one call at level 9 as the size to beat, and returns an empty vector on
// failure.
Bytes zlibBest(const Bytes &rows)
{
    // The size goes in as the capacity, the worst case for this input, and comes back as the real
    // length, to which the buffer is then cut.
    uLongf size = compressBound(uLong(rows.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, rows.data(), uLong(rows.size()), 9) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Flat shapes with dark antialiased outlines and text over a soft gradient:
// the kind of picture the encoder is made for.
QImage avatarLike(int w, int h, bool withText)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The colour depends on y alone, so each background row is uniform. At h = 385, integer
    // division takes red from 170 to 229 and green from 210 to 239.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(170 + y * 60 / h, 210 + y * 30 / h, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(245, 205, 160));
    p.drawEllipse(QRectF(w * 0.17, h * 0.1, w * 0.58, h * 0.57));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(w * 0.3, h * 0.31, w * 0.13, h * 0.09));
    p.drawEllipse(QRectF(w * 0.49, h * 0.31, w * 0.13, h * 0.09));
    p.setBrush(QColor(200, 30, 40));
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting at 180
    // degrees and sweeping 180 more draws the lower half of the ellipse.
    p.drawChord(QRectF(w * 0.33, h * 0.47, w * 0.26, h * 0.13), 180 * 16, 180 * 16);
    if (withText) {
        p.setBrush(QColor(230, 230, 80));
        p.drawRect(QRectF(w * 0.06, h * 0.69, w * 0.88, h * 0.23));
        p.setPen(QColor(20, 20, 120));
        QFont font(QStringLiteral("DejaVu Sans"));
        // Height 385 gives 21 pixels and 193 gives 10; the floor of 6 applies below a height of
        // 108.
        font.setPixelSize(std::max(6, h / 18));
        p.setFont(font);
        p.drawText(QRectF(w * 0.06, h * 0.7, w * 0.88, h * 0.1), Qt::AlignCenter,
                   QStringLiteral("Bienvenue sur le forum !"));
        p.drawText(QRectF(w * 0.06, h * 0.8, w * 0.88, h * 0.1), Qt::AlignCenter,
                   QStringLiteral("Présentez-vous, participez."));
    }
    // The painter still refers to the image, so drawing is ended before the image is returned.
    p.end();
    return image;
}

Bytes rgbRowsOf(const QImage &image)
{
    // Converting first gives one known pixel format; the alpha is dropped and the channels are
    // written in the order red, green, blue.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return makeRows(rgb.width(), rgb.height(), 3, [&](int x, int y, int c) {
        const QRgb p = rgb.pixel(x, y);
        return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
    });
}

} // namespace

// Qt Test runs each slot once per row of the table built by the slot of the same name ending in
// _data; a slot without such a table runs once.
class TestPngDeflate : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeBackExactly_data();
    void rowsComeBackExactly();
    void seededRandomPicturesComeBack();
    void avatarRowsNoLargerThanZlibBest_data();
    void avatarRowsNoLargerThanZlibBest();
    void encodePngReadBackByQt_data();
    void encodePngReadBackByQt();
};

void TestPngDeflate::rowsComeBackExactly_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelBytes");
    QTest::addColumn<Bytes>("rows");
    auto row = [](const char *name, int w, int h, int pixelBytes, const Bytes &rows) {
        QTest::newRow(name) << w << h << pixelBytes << rows;
    };
    // Each call returns a new generator held inside the lambda, hence mutable. The same seed gives
    // the same bytes, so the rows can be reproduced.
    auto noise = [](quint32 seed) {
        return
            [rng = QRandomGenerator(seed)](int, int, int) mutable { return int(rng.bounded(256)); };
    };
    row("one_rgb_pixel", 1, 1, 3, makeRows(1, 1, 3, [](int, int, int c) { return 40 * c + 7; }));
    row("one_rgba_pixel", 1, 1, 4, makeRows(1, 1, 4, [](int, int, int c) { return 255 - c; }));
    // Narrow rows put the row above very close: strides run from 4 to 28 bytes for RGB and from 5
    // to 37 for RGBA.
    for (int w = 1; w <= 9; ++w) {
        const QByteArray name = "width_" + QByteArray::number(w) + "_noise_rgb";
        row(name.constData(), w, 7, 3, makeRows(w, 7, 3, noise(quint32(w))));
        const QByteArray flat = "width_" + QByteArray::number(w) + "_flat_rgba";
        row(flat.constData(), w, 7, 4, makeRows(w, 7, 4, [](int, int, int c) { return 9 * c; }));
    }
    row("width_345_avatar_rgb", 345, 385, 3, rgbRowsOf(avatarLike(345, 385, true)));
    row("width_345_noise_rgb", 345, 20, 3, makeRows(345, 20, 3, noise(345)));
    // One colour over 4,000 bytes: runs far longer than a match (258 bytes).
    row("flat_run_longer_than_258", 1333, 3, 3,
        makeRows(1333, 3, 3, [](int, int, int) { return 77; }));
    // Grey pixels: every byte equals the one before.
    row("grey_gradient_equal_channels", 100, 30, 3,
        makeRows(100, 30, 3, [](int x, int y, int) { return (x / 7 + y) % 256; }));
    // A block of noise repeated exactly 32,768 bytes later, the farthest a
    // match may reach, then at 32,769, just out of reach.
    {
        QRandomGenerator rng(7);
        Bytes block(600);
        for (std::uint8_t &b : block)
            b = std::uint8_t(rng.bounded(256));
        Bytes filler(40000);
        for (std::uint8_t &b : filler)
            b = std::uint8_t(rng.bounded(256));
        Bytes rows = filler;
        // The copies start at 100 and 32,868, and the second ends at 33,468, within the 40,000
        // bytes. As the filler is noise, this repeat is the only long one in the data.
        std::copy(block.begin(), block.end(), rows.begin() + 100);
        std::copy(block.begin(), block.end(), rows.begin() + 100 + 32768);
        Bytes more = filler;
        std::copy(block.begin(), block.end(), more.begin() + 50);
        std::copy(block.begin(), block.end(), more.begin() + 50 + 32769);
        // One row of 13,333 RGB pixels, 40,000 bytes with its filter byte.
        rows[0] = 0;
        more[0] = 0;
        row("repeat_at_distance_32768", 13333, 1, 3, rows);
        row("repeat_at_distance_32769", 13333, 1, 3, more);
    }
    // Rows repeating the one above, shifted by one pixel every few rows, as
    // a slanted antialiased edge makes them.
    row("slanted_edge_rows", 200, 60, 3, makeRows(200, 60, 3, [](int x, int y, int c) {
            // The edge moves right one pixel every 3 rows, from 40 to 59. With a stride of 601,
            // rows 0 to 2 repeat at distance 601, while the edge in row 3 matches that of row 2 at
            // distance 604.
            const int edge = 40 + y / 3;
            return x < edge ? 30 + c : x == edge ? 120 + 3 * c : 250 - c;
        }));
    row("rgba_partly_transparent_ramp", 64, 40, 4, makeRows(64, 40, 4, [](int x, int y, int c) {
            return c == 3 ? x * 4 : (x * 3 + y * c) % 256;
        }));
    // Incompressible bytes: stored blocks are the smallest.
    row("noise_only_stored", 3000, 20, 3, makeRows(3000, 20, 3, noise(3000)));
}

void TestPngDeflate::rowsComeBackExactly()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pixelBytes);
    QFETCH(Bytes, rows);
    const std::size_t stride = strideOf(width, pixelBytes);
    // Catches a table entry whose width, height or pixel size disagrees with its bytes, before the
    // encoder gets a wrong stride.
    QCOMPARE(rows.size(), stride * std::size_t(height));
    const QString problem = roundTripProblem(rows, stride, pixelBytes);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// A few thousand small pictures from a fixed seed: noise, few colours, rows
// repeating earlier ones, blocks copied from earlier places.
void TestPngDeflate::seededRandomPicturesComeBack()
{
    // All pictures draw from this one generator, so adding, removing or reordering a draw changes
    // every picture after it.
    QRandomGenerator rng(20261216);
    for (int picture = 0; picture < 3000; ++picture) {
        const int w = 1 + int(rng.bounded(48));
        const int h = 1 + int(rng.bounded(24));
        const int pixelBytes = rng.bounded(2) ? 3 : 4;
        // Kind 0 is noise and kind 1 uses the palette only. Kind 2 also copies from the row above,
        // and kind 3 adds a copied stretch on top of that.
        const int kind = int(rng.bounded(4));
        const int colours = 1 + int(rng.bounded(6));
        std::vector<std::uint32_t> palette(static_cast<std::size_t>(colours));
        for (std::uint32_t &c : palette)
            c = rng.generate();
        Bytes rows = makeRows(w, h, pixelBytes, [&](int, int, int) { return 0; });
        const std::size_t stride = strideOf(w, pixelBytes);
        for (int y = 0; y < h; ++y) {
            std::uint8_t *row = rows.data() + std::size_t(y) * stride + 1;
            // Decided once per row: about two rows in three are copied, and row 0 is not, having
            // no row above.
            const bool copyAbove = kind >= 2 && y > 0 && rng.bounded(3) != 0;
            for (int x = 0; x < w; ++x) {
                std::uint8_t *px = row + std::size_t(x) * std::size_t(pixelBytes);
                if (copyAbove) {
                    // The shift of -1, 0 or 1 is drawn for each pixel, so a copied row is a
                    // jittered version of the one above, not an exact repeat. The clamp keeps the
                    // source inside the row.
                    const int shift = int(rng.bounded(3)) - 1;
                    const int from = std::clamp(x + shift, 0, w - 1);
                    // row already points past its filter byte, so going back one stride lands on
                    // the first pixel of the row above.
                    std::memcpy(px, row - stride + std::size_t(from) * std::size_t(pixelBytes),
                                std::size_t(pixelBytes));
                    continue;
                }
                const std::uint32_t c =
                    kind == 0 ? rng.generate() : palette[rng.bounded(std::uint32_t(colours))];
                for (int k = 0; k < pixelBytes; ++k)
                    px[k] = std::uint8_t(c >> (8 * k));
            }
        }
        // The size limit keeps the bounds below above zero. At 41 bytes, len is at most 3 + 19 =
        // 22, which leaves at least 19 places for the copy.
        if (kind == 3 && rows.size() > 40) {
            // A stretch copied from an earlier place, overlapping or not.
            const std::size_t len = 3 + rng.bounded(std::uint32_t(rows.size() / 2));
            const std::size_t to = rng.bounded(std::uint32_t(rows.size() - len));
            const std::size_t from = rng.bounded(std::uint32_t(to + 1));
            // Copies forward one byte at a time on purpose: when the ranges overlap, bytes just
            // written are read again, as in a deflate match. From 10 to 12 with len 6, bytes 10
            // and 11 appear three more times; memmove would not do that. The stretch may also
            // cross filter bytes, so these can be nonzero here.
            for (std::size_t k = 0; k < len; ++k)
                rows[to + k] = rows[from + k];
        }
        const QString problem = roundTripProblem(rows, stride, pixelBytes);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("picture %1 (%2x%3, %4 bytes a pixel, kind %5): %6")
                                .arg(picture)
                                .arg(w)
                                .arg(h)
                                .arg(pixelBytes)
                                .arg(kind)
                                .arg(problem)));
    }
}

void TestPngDeflate::avatarRowsNoLargerThanZlibBest_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("avatar_with_text_345x385") << avatarLike(345, 385, true);
    QTest::newRow("avatar_without_text_345x385") << avatarLike(345, 385, false);
    QTest::newRow("avatar_with_text_173x193") << avatarLike(173, 193, true);
    QTest::newRow("avatar_without_text_115x128") << avatarLike(115, 128, false);
}

// optipng -o2's best trial on our pictures is zlib 9 on unfiltered rows; our
// stream of the same rows must be no larger.
void TestPngDeflate::avatarRowsNoLargerThanZlibBest()
{
    QFETCH(QImage, image);
    const Bytes rows = rgbRowsOf(image);
    std::size_t ours = 0;
    // The round trip comes first, so a stream that is small because it lost data cannot win the
    // size comparison.
    const QString problem = roundTripProblem(rows, strideOf(image.width(), 3), 3, &ours);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const Bytes zlib = zlibBest(rows);
    // An empty result means zlib failed, which would otherwise look like our stream being too
    // large.
    QVERIFY(!zlib.empty());
    qInfo("%zu bytes, zlib 9 %zu", ours, zlib.size());
    QVERIFY2(ours <= zlib.size(), qPrintable(QStringLiteral("%1 > %2").arg(ours).arg(zlib.size())));
}

void TestPngDeflate::encodePngReadBackByQt_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("colourType"); // 2 RGB, 6 RGBA
    QTest::addColumn<bool>("withTexts");
    for (int w = 1; w <= 9; ++w) {
        // Thousands of colours, so RGB; one clear pixel makes it RGB + tRNS.
        QImage rgb(w, 300, QImage::Format_RGB32);
        // Every pixel gets its own colour: rows 0 and 256 share red 0 but differ in green, and
        // columns differ in blue. Even width 1 has 300 colours, more than the 256 a PNG palette
        // can hold.
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < w; ++x)
                rgb.setPixel(x, y, qRgb(y % 256, (y / 256) * 100 + x * 7, x * 20));
        QTest::newRow(qPrintable(QStringLiteral("rgb_width_%1").arg(w))) << rgb << 2 << false;
        QImage keyed = rgb.convertToFormat(QImage::Format_ARGB32);
        // This pixel was the only black one, so its colour can stand for transparency without
        // clearing an opaque pixel.
        keyed.setPixel(0, 0, 0u);
        QTest::newRow(qPrintable(QStringLiteral("rgb_clear_colour_width_%1").arg(w)))
            << keyed << 2 << false;
        QImage rgba = keyed;
        // Half transparency cannot be expressed by one clear colour, so a full alpha channel is
        // needed. Using row 1 keeps the clear pixel at (0, 0) even when w is 1.
        rgba.setPixel(w - 1, 1, qRgba(10, 20, 30, 128));
        QTest::newRow(qPrintable(QStringLiteral("rgba_width_%1").arg(w))) << rgba << 6 << false;
    }
    QTest::newRow("avatar_345x385_with_empty_texts") << avatarLike(345, 385, true) << 2 << true;
    // The clear pixels are stored as black, but the outlines are opaque black, so black itself
    // cannot serve as the clear colour here.
    QImage clearBorder = avatarLike(345, 385, false).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clearBorder.height(); ++y)
        for (int x = 0; x < 5; ++x)
            clearBorder.setPixel(x, y, 0u);
    QTest::newRow("avatar_345x385_clear_border") << clearBorder << 2 << false;
}

void TestPngDeflate::encodePngReadBackByQt()
{
    QFETCH(QImage, image);
    QFETCH(int, colourType);
    QFETCH(bool, withTexts);
    QList<PngText> texts;
    if (withTexts)
        texts = {{"Comment", QString()}, {"quiro-design", QString()}};
    const QByteArray png = encodePng(image, texts);
    // Byte 25 is the colour type in the header: 8 bytes of signature, 4 of chunk length, 4 of
    // chunk type, 4 each of width and height, and 1 of bit depth come before it.
    QCOMPARE(int(static_cast<unsigned char>(png.at(25))), colourType);
    const QImage back = QImage::fromData(png, "PNG");
    QVERIFY(!back.isNull());
    const QString difference = test::firstAlphaDifference(image, back);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The application object this creates must exist before avatarLike draws text, since Qt needs it
// for fonts.
QTEST_MAIN(TestPngDeflate)
#include "tst_pngdeflate.moc"
