// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/BmpDecoder.h"
#include "tests/support/ImageCompare.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <array>
#include <limits>

#if defined(__has_feature)
// Clang reports the address sanitizer through __has_feature, while GCC defines
// __SANITIZE_ADDRESS__. The timing checks test both, so this macro covers the Clang half.
#define QUIRO_HAS_ASAN __has_feature(address_sanitizer)
#else
#define QUIRO_HAS_ASAN 0
#endif

using namespace quiro;
using namespace quiro::test;

namespace {

// Goes through a local buffer so the bytes are little-endian on any host: 0x1234 is appended as 34
// 12.
void put16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

// Writes a BMP file from its parts, as they are given: the test decides what is valid.
struct Bmp
{
    // Selects the layout in build(): 12 gives the short header with 16-bit dimensions and no
    // compression or colour count; other values give the 40-byte fields first, then whatever the
    // stated size leaves room for.
    quint32 headerSize = 40;
    qint32 width = 1;
    // A negative height marks rows stored top-down. build() does not reorder anything, so the
    // pixels must have been packed in the matching order.
    qint32 height = 1;
    quint16 planes = 1;
    quint16 bitCount = 24;
    quint32 compression = 0;
    // Independent of palette.size(), so a test can state a count that the file does not hold. 0
    // stands for the full palette of the depth.
    quint32 colorsUsed = 0;
    quint32 imageSize = 0;
    QList<QRgb> palette;                  // entries written after the header (and masks)
    QList<quint32> masksAfterHeader;      // written between a 40-byte header and the palette
    // How many are written depends on headerSize: none at 40, three at 52, all four at 56, 108 and
    // 124. The 64-byte header gets none, since its extra fields are not masks.
    std::array<quint32, 4> headerMasks{}; // red, green, blue, alpha inside V2+ headers
    quint32 colourSpace = 0;              // V4 and V5 headers
    quint32 profileOffset = 0;            // V5: from the header's start
    quint32 profileSize = 0;
    QByteArray pixels;
    qint64 gap = 0;     // bytes between the palette and the pixels
    // 64 bits wide so that a forged offset such as 0xfffffff0 stays positive and is not taken for
    // the -1 marker.
    qint64 offset = -1; // pixel offset written in the file header, -1: computed
    // Builds the info header, masks, palette and gap in one buffer first, because the pixel offset
    // in the 14-byte file header depends on their total length. No field is checked against
    // another, so contradictory files can be made.
    QByteArray build() const
    {
        QByteArray header;
        if (headerSize == 12) {
            put32(header, 12);
            put16(header, quint16(width));
            put16(header, quint16(height));
            put16(header, planes);
            put16(header, bitCount);
        } else {
            put32(header, headerSize);
            put32(header, quint32(width));
            put32(header, quint32(height));
            put16(header, planes);
            put16(header, bitCount);
            put32(header, compression);
            put32(header, imageSize);
            put32(header, 2835); // 72 dpi
            put32(header, 2835);
            put32(header, colorsUsed);
            put32(header, 0);
            if (headerSize != 64)
                for (quint32 m : headerMasks)
                    if (quint32(header.size()) < headerSize)
                        put32(header, m);
            // The four masks have brought the header to 56 bytes, which is where the colour space
            // belongs. Writing it before them would shift the fields.
            if (headerSize >= 108)
                put32(header, colourSpace);
            // Zero-fills up to the stated size, for example 24 bytes for a 64-byte header or 64
            // bytes for a 124-byte one. The qMax keeps the count from going negative when the
            // stated size is below what is already written.
            header.append(qMax<qsizetype>(0, qsizetype(headerSize) - header.size()), '\0');
            if (headerSize == 124) {
                // Patched in place at offsets 112 and 116, so this has to follow the zero fill:
                // before it the buffer ends at byte 60 and these writes would run past it.
                qToLittleEndian(profileOffset, header.data() + 112);
                qToLittleEndian(profileSize, header.data() + 116);
            }
        }
        for (quint32 m : masksAfterHeader)
            put32(header, m);
        // Entries are stored blue, green, red. Headers other than the 12-byte one add a fourth,
        // zero byte, so 256 colours take 1024 bytes there and 768 with the short header.
        for (QRgb c : palette) {
            header.append(char(qBlue(c)));
            header.append(char(qGreen(c)));
            header.append(char(qRed(c)));
            if (headerSize != 12)
                header.append('\0');
        }
        header.append(gap, '\0');
        // The computed offset is where the pixels really start: a 40-byte header with 3 palette
        // entries gives 14 + 40 + 12 = 66.
        const qint64 pixelOffset = offset >= 0 ? offset : 14 + header.size();
        QByteArray file("BM");
        // The file size field states the true length even when the pixel offset is forged, so such
        // a test has one thing wrong with it.
        put32(file, quint32(14 + header.size() + pixels.size()));
        put32(file, 0);
        put32(file, quint32(pixelOffset));
        return file + header + pixels;
    }
};

// Packs top-down rows of values (indices or raw pixels) into bottom-up (or top-down) rows
// padded to 4 bytes, the leftmost pixel in the high bits for depths under 8.
QByteArray packRows(const QList<QList<quint32>> &rows, int bits, bool topDown = false)
{
    QByteArray out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Files store the bottom row first by default, so the rows are walked backwards unless
        // topDown is set. Callers that set it must also give a negative height.
        const QList<quint32> &row = rows[topDown ? i : rows.size() - 1 - i];
        QByteArray line;
        if (bits < 8) {
            // Rounds up to whole bytes: 10 pixels of 1 bit give (10 + 7) / 8 = 2, and 5 pixels of
            // 4 bits give (20 + 7) / 8 = 3.
            line.fill('\0', (row.size() * bits + 7) / 8);
            // Each value is shifted to its place and OR-ed in: at 4 bits, pixel 0 moves up by 4
            // and pixel 1 by 0. Values are not masked, so one too large for the depth would spill
            // into its neighbour.
            for (qsizetype x = 0; x < row.size(); ++x)
                line[x * bits / 8] =
                    char(uchar(line[x * bits / 8]) | (row[x] << (8 - bits - (x * bits) % 8)));
        } else {
            // Low byte first, so the value 0x112233 is written 33 22 11, which is the blue, green,
            // red order of a 24-bit file.
            for (quint32 v : row)
                for (int b = 0; b < bits / 8; ++b)
                    line.append(char((v >> (8 * b)) & 0xFF));
        }
        // Three 24-bit pixels take 9 bytes and get 3 more. Run-length streams do not pass through
        // here, as they have no row padding.
        while (line.size() % 4)
            line.append('\0');
        out += line;
    }
    return out;
}

// Takes rows from top to bottom, whatever order the file stores them in. The first row sets the
// width, so the list must not be empty and the other rows must be at least as long.
QImage imageOf(const QList<QList<QRgb>> &rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y][x]);
    return image;
}

// Indices are looked up without a range rule of its own, so each must be inside the palette given.
// That palette may be longer than the one in the file, as long as the used entries agree.
QImage paletteImage(const QList<QList<quint32>> &indices, const QList<QRgb> &palette)
{
    QList<QList<QRgb>> rows;
    for (const auto &row : indices) {
        rows.append(QList<QRgb>());
        for (quint32 i : row)
            rows.last().append(palette[i]);
    }
    return imageOf(rows);
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A channel of `bits` bits widened to 8 by writing its bits again and again: 5-bit 10110
// reads 10110101 (181).
int repeated(int v, int bits)
{
    QString pattern;
    // Left-padding with zeros to the channel's width matters: 1 in 5 bits is 00001, repeated to
    // 0000100001 and cut to 00001000, which is 8. Without the padding it would become 11111111.
    while (pattern.size() < 8)
        pattern += QString::number(v, 2).rightJustified(bits, QLatin1Char('0'));
    return pattern.left(8).toInt(nullptr, 2);
}

// The order is relied on elsewhere: rle() takes entries 9 to 12, valid8() takes the first ones,
// and the 12-byte header test takes the last four.
const QList<QRgb> sixteen = {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                             0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                             0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

// A small valid 24-bit picture that the hostile rows damage one way or another.
Bmp valid24()
{
    Bmp b;
    b.width = 3;
    b.height = 2;
    // Values read as 0xRRGGBB with the top row first. Each row is 9 bytes padded to 12, so the
    // pixel data is 24 bytes; several damaged files rely on that length being enough for their
    // changed depth.
    b.pixels = packRows({{0x112233, 0x445566, 0x778899}, {0xaabbcc, 0xddeeff, 0x010203}}, 24);
    return b;
}

// The palette is the first colorsUsed entries of the shared sixteen, so expected images can be
// built from the whole list. With 0 the palette stays empty and the caller must supply one.
Bmp valid8(QList<QList<quint32>> indices, int colorsUsed)
{
    Bmp b;
    b.bitCount = 8;
    b.width = int(indices.first().size());
    b.height = int(indices.size());
    b.colorsUsed = quint32(colorsUsed);
    b.palette = sixteen.mid(0, colorsUsed);
    b.pixels = packRows(indices, 8);
    return b;
}

// Compression 1 is paired with 8 bits and any other value with 4. The stream is stored as given,
// bottom row first. With four colours, indices 0 to 3 are valid and 4 is the first bad one.
Bmp rle(quint32 compression, int width, int height, const QByteArray &stream)
{
    Bmp b;
    b.bitCount = compression == 1 ? 8 : 4;
    b.compression = compression;
    b.width = width;
    b.height = height;
    b.colorsUsed = 4;
    b.palette = sixteen.mid(9, 4); // red, green, yellow, blue
    b.pixels = stream;
    return b;
}

} // namespace

class TestBmpDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a _data slot first, then the slot of the same name once per row it added.
    // Column names and types must match the QFETCH calls, or the test fails at run time.
    void decodesValidFiles_data();
    void decodesValidFiles();
    void rejectsHostileFiles_data();
    void rejectsHostileFiles();
    void emptyInputGivesNullImage();
    void honoursAllocationLimit_data();
    void honoursAllocationLimit();
    void decodes300x300InUnderAMillisecond();
    void rejectsWholeHostileCorpus();
};

void TestBmpDecoder::decodesValidFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");
    // True for the 1-bit files whatever colours their palettes hold, and false for the deeper
    // ones.
    QTest::addColumn<bool>("monochrome");

    // Equal to entries 9 to 12 of the shared colours, so in the run-length tests they stand for
    // indices 0, 1, 2 and 3.
    const QRgb red = 0xffff0000, green = 0xff00ff00, yellow = 0xffffff00, blue = 0xff0000ff;

    {
        // 10 pixels: the row crosses a byte boundary and is padded.
        const QList<QList<quint32>> idx = {{1, 0, 1, 1, 0, 0, 0, 1, 0, 1},
                                           {0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
                                           {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}};
        Bmp b;
        b.bitCount = 1;
        b.width = 10;
        b.height = 3;
        b.palette = {0xff102030, 0xfff0e0d0};
        // The first row, 1011000101, becomes B1 40 and then two zero bytes of padding.
        b.pixels = packRows(idx, 1);
        QTest::newRow("bpp1_is_monochrome") << b.build() << paletteImage(idx, b.palette) << true;
    }
    {
        const QList<QList<quint32>> idx = {{0, 1, 2, 3, 4}, {15, 14, 13, 12, 11}, {5, 6, 7, 8, 9}};
        Bmp b;
        b.bitCount = 4;
        b.width = 5;
        b.height = 3;
        b.palette = sixteen; // colours used 0: the full 16 entries
        b.pixels = packRows(idx, 4);
        // Five 4-bit pixels leave the low half of the third byte unused, ahead of the byte that
        // pads the row to 4.
        QTest::newRow("bpp4_odd_width_full_palette")
            << b.build() << paletteImage(idx, sixteen) << false;
    }
    {
        const QList<QList<quint32>> idx = {{2, 0, 1}, {1, 2, 0}};
        const Bmp b = valid8(idx, 3);
        QTest::newRow("bpp8_short_palette") << b.build() << paletteImage(idx, sixteen) << false;
    }
    {
        // Padding bits after the last pixel of a 1-bit row may be anything.
        Bmp b;
        b.bitCount = 1;
        b.width = 3;
        b.height = 1;
        b.colorsUsed = 1;
        b.palette = {0xff405060};
        // 0x1f is 00011111: three pixels of index 0, then set bits outside the picture. The
        // palette has a single entry, so reading those bits as pixels would give index 1 and have
        // the file refused.
        b.pixels = bytes({0x1f, 0xff, 0xff, 0xff});
        QTest::newRow("bpp1_padding_bits_ignored")
            << b.build() << imageOf({{0xff405060, 0xff405060, 0xff405060}}) << true;
    }
    const QImage rgb =
        imageOf({{0xff112233, 0xff445566, 0xff778899}, {0xffaabbcc, 0xffddeeff, 0xff010203}});
    QTest::newRow("bpp24_bottom_up") << valid24().build() << rgb << false;
    {
        Bmp b = valid24();
        // Both the sign and the row order change, so the expected picture is the same as for the
        // bottom-up file.
        b.height = -2;
        b.pixels =
            packRows({{0x112233, 0x445566, 0x778899}, {0xaabbcc, 0xddeeff, 0x010203}}, 24, true);
        QTest::newRow("bpp24_top_down") << b.build() << rgb << false;
    }
    {
        Bmp b = valid24();
        // With 6 bytes in between, pixels read straight after the header would be wrong; the
        // offset in the file header has to be followed.
        b.gap = 6;
        b.pixels += "trailing bytes";
        QTest::newRow("bpp24_gap_before_pixels_and_trailing_bytes") << b.build() << rgb << false;
    }
    {
        Bmp b = valid24();
        b.bitCount = 32;
        // The top byte (alpha or unused) varies; the picture stays opaque.
        b.pixels = packRows(
            {{0x00112233, 0x80445566, 0xff778899}, {0x12aabbcc, 0x00ddeeff, 0x7f010203}}, 32);
        QTest::newRow("bpp32_alpha_ignored") << b.build() << rgb << false;
    }
    {
        Bmp b;
        b.bitCount = 16;
        b.width = 3;
        b.height = 1;
        // x-RRRRR-GGGGG-BBBBB; the top bit is unused.
        b.pixels = packRows({{0x7c00, 0x83e0, (16 << 10) | (8 << 5) | 1}}, 16);
        // 0x83e0 is pure green with the unused top bit set. In the third pixel, 16, 8 and 1 widen
        // to 132, 66 and 8.
        QTest::newRow("bpp16_default_555")
            << b.build()
            << imageOf({{red, green, qRgb(repeated(16, 5), repeated(8, 5), repeated(1, 5))}})
            << false;
    }
    {
        Bmp b;
        b.bitCount = 16;
        b.compression = 3;
        b.width = 3;
        b.height = 1;
        b.masksAfterHeader = {0xf800, 0x07e0, 0x001f};
        b.pixels = packRows({{0xf800, 0x07e0, (10 << 11) | (33 << 5) | 30}}, 16);
        // Green has 6 bits here and so widens differently from the others: 10, 33 and 30 become
        // 82, 134 and 247.
        QTest::newRow("bpp16_bitfields_565_after_info_header")
            << b.build()
            << imageOf({{red, green, qRgb(repeated(10, 5), repeated(33, 6), repeated(30, 5))}})
            << false;
    }
    {
        Bmp b;
        b.headerSize = 56;
        b.bitCount = 16;
        b.compression = 3;
        b.width = 2;
        b.height = 1;
        b.headerMasks = {0x0f00, 0x00f0, 0x000f, 0xf000};
        // In 0x1f80 the alpha digit is 1, red is f (255), green is 8 (10001000, 136) and blue is
        // 0. The expected pixel is opaque all the same.
        b.pixels = packRows({{0x1f80, 0xf00f}}, 16);
        QTest::newRow("bpp16_bitfields_444_in_v3_header")
            << b.build() << imageOf({{qRgb(255, repeated(8, 4), 0), blue}}) << false;
    }
    {
        // Red in the low byte: the masks, not the usual order, decide.
        Bmp b;
        b.headerSize = 124;
        b.bitCount = 32;
        b.compression = 3;
        b.width = 2;
        b.height = 2;
        b.headerMasks = {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000};
        // 0x00123456 has its low byte under the red mask, so it reads as red 0x56, green 0x34,
        // blue 0x12.
        b.pixels = packRows({{0x000000ff, 0x00ff0000}, {0x00123456, 0x0000ff00}}, 32);
        QTest::newRow("bpp32_bitfields_in_v5_header")
            << b.build() << imageOf({{red, blue}, {qRgb(0x56, 0x34, 0x12), green}}) << false;
    }
    {
        // 10-bit channels keep their top 8 bits.
        Bmp b;
        b.headerSize = 108;
        b.bitCount = 32;
        b.compression = 3;
        b.width = 1;
        b.height = 1;
        b.headerMasks = {0x3ff00000, 0x000ffc00, 0x000003ff, 0};
        // 1023, 512 and 3 shifted right by 2 give 255, 128 and 0. The fourth mask is zero, which
        // is accepted: only the three colours need one.
        b.pixels = packRows({{(1023u << 20) | (512u << 10) | 3u}}, 32);
        QTest::newRow("bpp32_bitfields_10bit_in_v4_header")
            << b.build() << imageOf({{qRgb(255, 128, 0)}}) << false;
    }
    {
        const QList<QList<quint32>> idx = {{3, 1}, {0, 2}};
        Bmp b = valid8(idx, 0);
        b.headerSize = 12;
        // The 12-byte header has no colour count, so all 256 entries must be present for an 8-bit
        // picture. The pixels use the first four.
        b.palette = QList<QRgb>(256, 0xff000000);
        for (int i = 0; i < 4; ++i)
            b.palette[i] = sixteen[12 + i];
        QTest::newRow("core_header_three_byte_palette")
            << b.build() << paletteImage(idx, b.palette) << false;
    }
    {
        Bmp b = valid24();
        b.headerSize = 64;
        QTest::newRow("os2_header_24bpp") << b.build() << rgb << false;
    }
    {
        const QList<QList<quint32>> idx = {{1, 1}, {0, 1}};
        Bmp b = valid8(idx, 2);
        // The three masks inside this header are written as zeros. Without bit-field compression
        // they must not be looked at, or the file would be refused.
        b.headerSize = 52;
        QTest::newRow("v2_header_8bpp") << b.build() << paletteImage(idx, sixteen) << false;
    }
    {
        // Bottom row: run of 2 red, literal green-yellow-blue, end of line.
        // Next row: jump 1 right, run of 1 blue, end of picture (rest stays index 0, red).
        Bmp b = rle(1, 5, 3, bytes({2, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1}));
        // A literal with an odd number of bytes is followed by one pad byte, which is the 0 after
        // 1, 2, 3. Taking it for the start of a code would misread the rest of the stream.
        QTest::newRow("rle8_run_literal_delta_end") << b.build()
                                                    << imageOf({{red, red, red, red, red},
                                                                {red, blue, red, red, red},
                                                                {red, red, green, yellow, blue}})
                                                    << false;
    }
    {
        // Jump up two rows straight from the start, then a run reaching the row end.
        Bmp b = rle(1, 3, 3, bytes({0, 2, 0, 2, 3, 2, 0, 1}));
        // The jump 0, 2, 0, 2 moves 0 right and 2 up. The rows passed over count as filled with
        // index 0, so the picture is accepted and they come out red.
        QTest::newRow("rle8_delta_up")
            << b.build() << imageOf({{yellow, yellow, yellow}, {red, red, red}, {red, red, red}})
            << false;
    }
    {
        // Data ends without the end marker, but every row is complete.
        Bmp b = rle(1, 2, 2, bytes({2, 1, 0, 0, 2, 3}));
        // What makes the missing end code acceptable is that both rows are full; the same kind of
        // stream stopping after its first row is among the refused files.
        QTest::newRow("rle8_full_rows_without_end_marker")
            << b.build() << imageOf({{blue, blue}, {green, green}}) << false;
    }
    {
        // Run of 5 alternating blue (3) / green (1); literal of 3: yellow, red, blue (padded).
        Bmp b = rle(2, 5, 2, bytes({5, 0x31, 0, 0, 0, 3, 0x20, 0x30, 0, 1}));
        // The run byte 0x31 starts with its high half: 3, 1, 3, 1, 3. The literal's three halves
        // fill two bytes, already an even count, so no pad byte follows before the end code.
        QTest::newRow("rle4_run_and_literal")
            << b.build()
            << imageOf({{yellow, red, blue, red, red}, {blue, green, blue, green, blue}}) << false;
    }

    // Writers pad run-length rows past the picture's width: those pixels are dropped.
    QTest::newRow("rle8_run_past_row_end_is_clipped")
        << rle(1, 3, 2, bytes({4, 1, 0, 1})).build()
        << imageOf({{red, red, red}, {green, green, green}}) << false;
    // The fourth literal index is dropped from the picture but its byte must still be consumed, or
    // the end code would be read from the wrong place.
    QTest::newRow("rle8_literal_past_row_end_is_clipped")
        << rle(1, 3, 2, bytes({0, 4, 1, 2, 3, 1, 0, 1})).build()
        << imageOf({{red, red, red}, {green, yellow, blue}}) << false;
    // Rows padded to 4 pixels, an end of line after the last row, then the end of picture.
    QTest::newRow("rle8_padded_rows_and_end_of_line_after_last_row")
        << rle(1, 3, 2, bytes({2, 1, 2, 3, 0, 0, 0, 4, 2, 2, 1, 3, 0, 0, 0, 1})).build()
        << imageOf({{yellow, yellow, green}, {green, green, blue}}) << false;
    // The run of 5 fills the single row of 3, so the picture is complete although no end code
    // follows.
    QTest::newRow("rle8_clipped_last_row_without_end_marker")
        << rle(1, 3, 1, bytes({5, 2})).build() << imageOf({{yellow, yellow, yellow}}) << false;
    // 0x12 run four times gives 1, 2, 1, 2, and the last one falls outside the row.
    QTest::newRow("rle4_run_past_row_end_is_clipped")
        << rle(2, 3, 1, bytes({4, 0x12, 0, 1})).build() << imageOf({{green, yellow, green}})
        << false;
    // Five halves take three bytes, so one pad byte follows and the end code starts after it.
    // Indices 1, 2, 3 are kept.
    QTest::newRow("rle4_literal_past_row_end_is_clipped")
        << rle(2, 3, 1, bytes({0, 5, 0x12, 0x31, 0x20, 0, 0, 1})).build()
        << imageOf({{green, yellow, blue}}) << false;
    // A jump may reach the row's end; past it, or past the last row, it ends the picture.
    QTest::newRow("rle8_jump_to_row_end_goes_on")
        << rle(1, 3, 2, bytes({1, 3, 0, 2, 2, 0, 0, 0, 3, 2, 0, 1})).build()
        << imageOf({{yellow, yellow, yellow}, {blue, red, red}}) << false;
    // One pixel puts the position at 1. A jump of 3 leads to 4, beyond the width of 3, and the
    // later yellow run must not be drawn; the jump of 2 in the row before lands on 3 and goes on.
    QTest::newRow("rle8_jump_past_row_end_ends_picture")
        << rle(1, 3, 2, bytes({1, 3, 0, 2, 3, 0, 0, 0, 3, 2, 0, 1})).build()
        << imageOf({{red, red, red}, {blue, red, red}}) << false;
    // Two up from the bottom of a two-row picture lands outside it, so the run of index 2 that
    // follows leaves no mark.
    QTest::newRow("rle8_jump_past_last_row_ends_picture")
        << rle(1, 3, 2, bytes({1, 3, 0, 2, 0, 2, 2, 2, 0, 1})).build()
        << imageOf({{red, red, red}, {blue, red, red}}) << false;
    QTest::newRow("rle8_end_of_line_after_last_row_ends_picture")
        << rle(1, 1, 1, bytes({1, 1, 0, 0, 1, 2, 0, 1})).build() << imageOf({{green}}) << false;
    // The added zeros read as 1000 more end-of-line codes. The row position must not keep climbing
    // out of the picture, and no end code is needed because both rows are full.
    QTest::newRow("rle8_end_of_lines_after_last_row_are_ignored")
        << rle(1, 2, 2, bytes({2, 1, 0, 0, 2, 2}) + QByteArray(2000, '\0')).build()
        << imageOf({{yellow, yellow}, {green, green}}) << false;
    // The stated image size is not used: the stream runs to its end code.
    QTest::newRow("rle8_stated_size_past_end_is_ignored") << [] {
        Bmp b = rle(1, 2, 1, bytes({2, 1, 0, 1}));
        b.imageSize = 1000;
        return b.build();
    }() << imageOf({{green, green}}) << false;
    QTest::newRow("rle8_stated_size_too_small_is_ignored") << [] {
        Bmp b = rle(1, 2, 2, bytes({2, 1, 0, 0, 2, 2, 0, 1}));
        // Two bytes cover just the first run. Stopping there would leave the second row unfilled.
        b.imageSize = 2;
        return b.build();
    }() << imageOf({{yellow, yellow}, {green, green}}) << false;

    {
        // Every 16-bit value: each channel's bits repeated down to 8.
        Bmp b;
        b.bitCount = 16;
        b.compression = 3;
        b.width = 256;
        // Top-down, so value v sits at row v / 256 and column v % 256 in the file and in the
        // expected picture alike.
        b.height = -256;
        b.masksAfterHeader = {0xf800, 0x07e0, 0x001f};
        QList<QList<quint32>> values(256, QList<quint32>(256));
        QList<QList<QRgb>> colours(256, QList<QRgb>(256));
        for (quint32 v = 0; v < 65536; ++v) {
            values[v / 256][v % 256] = v;
            colours[v / 256][v % 256] =
                qRgb(repeated(v >> 11, 5), repeated((v >> 5) & 63, 6), repeated(v & 31, 5));
        }
        b.pixels = packRows(values, 16, true);
        QTest::newRow("bpp16_565_every_value_repeats_bits")
            << b.build() << imageOf(colours) << false;
    }
    {
        // A linked profile names a file elsewhere; it is not read, wherever it is said to be.
        Bmp b = valid24();
        b.headerSize = 124;
        b.colourSpace = 0x4c494e4b; // 'LINK'
        // Far past the end of the file. For an embedded profile such a range is refused, so
        // accepting it here shows that the colour space is looked at first.
        b.profileOffset = 0x7ffffff0;
        b.profileSize = 64;
        QTest::newRow("v5_linked_profile_not_read") << b.build() << rgb << false;
    }
    {
        Bmp b = valid24();
        b.headerSize = 124;
        b.colourSpace = 0x4d424544; // 'MBED'
        // Counted from the start of the info header: 124 + 24 = 148. It must be computed before
        // the profile is appended to the pixels, or it would point past the end of the file.
        b.profileOffset = 124 + quint32(b.pixels.size());
        b.profileSize = 16;
        b.pixels += QByteArray(16, 'p');
        QTest::newRow("v5_embedded_profile_after_pixels") << b.build() << rgb << false;
    }
}

void TestBmpDecoder::decodesValidFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    QFETCH(bool, monochrome);

    DecodedBitmap decoded;
    try {
        // Caught here so that a refusal is reported as a failure of this data row, with its name.
        decoded = decodeBmp(file);
    } catch (const InvalidBitmap &) {
        QFAIL("refused");
    }
    // The format comes first: the decoder has to return opaque 32-bit pixels whatever the depth of
    // the file, and the comparison that follows is about colours.
    QCOMPARE(decoded.image.format(), QImage::Format_RGB32);
    const QString diff = firstDifference(decoded.image, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(decoded.monochrome, monochrome);
}

void TestBmpDecoder::rejectsHostileFiles_data()
{
    QTest::addColumn<QByteArray>("file");

    // 14 + 40 + 24 = 78 bytes. The rows below cut it inside the file header, inside the info
    // header and at the very end.
    const QByteArray good = valid24().build();
    QTest::newRow("truncated_file_header") << good.left(10);
    QTest::newRow("truncated_info_header") << good.left(30);
    // The byte removed is padding of the last stored row, not a colour: that padding has to be
    // present too.
    QTest::newRow("truncated_pixel_data") << good.chopped(1);
    QTest::newRow("wrong_signature") << QByteArray("BA" + good.mid(2));
    {
        QByteArray b = good;
        // Byte 14 is the low byte of the info header's size, straight after the file header. 41 is
        // large enough for the basic fields, so the exact size has to be known.
        b[14] = 41;
        QTest::newRow("unknown_header_size") << b;
    }
    {
        QByteArray b = good;
        b[14] = 0;
        b[17] = 0x7f; // header size near 2 GB
        QTest::newRow("header_size_past_end") << b;
    }
    // Changes the valid picture before it is built, so the computed offset and file size follow
    // the change and the field under test is what is wrong.
    auto damaged = [](auto change) {
        Bmp b = valid24();
        change(b);
        return b.build();
    };
    QTest::newRow("huge_dimensions_100000") << damaged([](Bmp &b) { b.width = b.height = 100000; });
    // One past the largest side, which is 32768 and is accepted in the allocation tests.
    QTest::newRow("width_past_side_cap") << damaged([](Bmp &b) { b.width = 32769; });
    QTest::newRow("negative_width") << damaged([](Bmp &b) { b.width = -3; });
    QTest::newRow("zero_width") << damaged([](Bmp &b) { b.width = 0; });
    QTest::newRow("zero_height") << damaged([](Bmp &b) { b.height = 0; });
    // The one negative height that cannot be negated in 32 bits; turning it into a row count
    // without a prior check would overflow.
    QTest::newRow("height_int_min")
        << damaged([](Bmp &b) { b.height = std::numeric_limits<qint32>::min(); });
    QTest::newRow("planes_2") << damaged([](Bmp &b) { b.planes = 2; });
    QTest::newRow("bitcount_0") << damaged([](Bmp &b) { b.bitCount = 0; });
    QTest::newRow("bitcount_7") << damaged([](Bmp &b) { b.bitCount = 7; });
    QTest::newRow("bitcount_64") << damaged([](Bmp &b) { b.bitCount = 64; });
    QTest::newRow("core_header_16bpp") << damaged([](Bmp &b) {
        b.headerSize = 12;
        b.bitCount = 16;
    });
    QTest::newRow("offset_past_end") << damaged([](Bmp &b) { b.offset = 100000; });
    // The info header covers bytes 14 to 53, so pixels cannot start at 20.
    QTest::newRow("offset_inside_header") << damaged([](Bmp &b) { b.offset = 20; });
    // Read as a signed 32-bit number this would be -16, and adding a length to it in 32 bits could
    // wrap round to a small value.
    QTest::newRow("offset_near_4gb") << damaged([](Bmp &b) { b.offset = 0xfffffff0; });

    QTest::newRow("palette_longer_than_file") << [] {
        Bmp b = valid8({{0}}, 1);
        // 200 entries need 800 bytes, and the file holds one entry and 4 bytes of pixels.
        b.colorsUsed = 200;
        return b.build();
    }();
    // A 24-bit picture does not need its palette, yet the count is still checked. Multiplied by 4
    // in 32 bits it would wrap to 0xfffffffc.
    QTest::newRow("palette_huge_colours_used_24bpp")
        << damaged([](Bmp &b) { b.colorsUsed = 0xffffffff; });
    QTest::newRow("palette_longer_than_depth") << [] {
        Bmp b;
        b.bitCount = 4;
        b.colorsUsed = 17;
        // The seventeenth entry is really written, so the file is long enough and the count alone
        // exceeds what 4 bits can index.
        b.palette = sixteen + QList<QRgb>{0xff000000};
        b.pixels = bytes({0, 0, 0, 0});
        return b.build();
    }();
    QTest::newRow("offset_inside_palette") << [] {
        Bmp b = valid8({{0, 1}}, 2);
        // 58 lies after the first of the two palette entries, which end at 62.
        b.offset = 14 + 40 + 4;
        return b.build();
    }();
    QTest::newRow("palette_index_out_of_range_8bpp") << valid8({{0, 1}, {2, 0}}, 2).build();
    QTest::newRow("palette_index_out_of_range_1bpp") << [] {
        Bmp b;
        b.bitCount = 1;
        b.width = 8;
        b.colorsUsed = 1;
        b.palette = {0xff000000};
        // The lowest bit is the eighth pixel of a picture 8 wide, so this index 1 is a real pixel
        // and not padding; the palette has one entry.
        b.pixels = bytes({0x01, 0, 0, 0});
        return b.build();
    }();
    QTest::newRow("palette_index_out_of_range_4bpp") << [] {
        Bmp b;
        b.bitCount = 4;
        b.width = 2;
        b.colorsUsed = 15;
        b.palette = sixteen.mid(0, 15);
        // The second pixel has index 15 and the 15 entries end at 14. A short palette has to be
        // checked even though 4 bits cannot hold more than 15.
        b.pixels = bytes({0x0f, 0, 0, 0});
        return b.build();
    }();

    // At 16 bits the picture needs two rows of 8 bytes and the 24 bytes kept from the 24-bit one
    // are enough, so in these rows the masks decide, not the length.
    QTest::newRow("bitfields_zero_mask") << damaged([](Bmp &b) {
        b.bitCount = 16;
        b.compression = 3;
        b.masksAfterHeader = {0xf800, 0, 0x001f};
    });
    // 0x0fe0 and 0xf800 share bit 11.
    QTest::newRow("bitfields_overlapping") << damaged([](Bmp &b) {
        b.bitCount = 16;
        b.compression = 3;
        b.masksAfterHeader = {0xf800, 0x0fe0, 0x001f};
    });
    // 0x05e0 has bits 5 to 8 and 10 set but not bit 9.
    QTest::newRow("bitfields_non_contiguous") << damaged([](Bmp &b) {
        b.bitCount = 16;
        b.compression = 3;
        b.masksAfterHeader = {0xf800, 0x05e0, 0x001f};
    });
    // Bits 16 to 20 lie outside a 16-bit pixel.
    QTest::newRow("bitfields_mask_wider_than_pixel") << damaged([](Bmp &b) {
        b.bitCount = 16;
        b.compression = 3;
        b.masksAfterHeader = {0x1f0000, 0x07e0, 0x001f};
    });
    QTest::newRow("bitfields_on_24bpp") << damaged([](Bmp &b) {
        b.compression = 3;
        b.masksAfterHeader = {0xff0000, 0xff00, 0xff};
    });
    QTest::newRow("bitfields_masks_missing") << [] {
        // The file ends where the masks should start. Bytes 28 and 30 are the low bytes of the bit
        // count and of the compression.
        QByteArray b = valid24().build().left(14 + 40);
        b[14 + 14] = 16;
        b[14 + 16] = 3;
        return b;
    }();
    // Compression 3 means bit fields with the other headers but not with this 64-byte one, so the
    // header size has to be considered before the value is interpreted.
    QTest::newRow("os2_header_huffman") << damaged([](Bmp &b) {
        b.headerSize = 64;
        b.bitCount = 1;
        b.compression = 3;
        b.palette = {0xff000000, 0xffffffff};
    });
    QTest::newRow("v5_embedded_profile_past_end") << damaged([](Bmp &b) {
        b.headerSize = 124;
        b.colourSpace = 0x4d424544; // 'MBED'
        // The start is right, at the end of the pixels, but no profile bytes are appended, so the
        // 3000 stated ones are not there.
        b.profileOffset = 124 + quint32(b.pixels.size());
        b.profileSize = 3000;
    });
    // The masks are sound and the 24 bytes of pixels are just enough for 3 by 2 at 32 bits, which
    // leaves the compression value as the reason for refusal.
    QTest::newRow("alpha_bitfields") << damaged([](Bmp &b) {
        b.bitCount = 32;
        b.compression = 6;
        b.masksAfterHeader = {0xff0000, 0xff00, 0xff, 0xff000000};
    });
    {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        picture.save(&pngBuffer, "PNG");
        QByteArray jpeg;
        QBuffer jpegBuffer(&jpeg);
        jpegBuffer.open(QIODevice::WriteOnly);
        picture.save(&jpegBuffer, "JPEG");
        QTest::newRow("png_file_named_bmp") << png;
        QTest::newRow("jpeg_compressed_bmp") << [&] {
            // Real files say 0 bits a pixel; 24 makes the compression alone decide here.
            Bmp b = valid24();
            b.compression = 4;
            b.imageSize = quint32(jpeg.size());
            b.pixels = jpeg;
            return b.build();
        }();
        // Holds a complete PNG as its pixel data, so it must be refused for its compression and
        // not because the contents are damaged.
        QTest::newRow("png_compressed_bmp") << [&] {
            Bmp b = valid24();
            b.compression = 5;
            b.imageSize = quint32(png.size());
            b.pixels = png;
            return b.build();
        }();
    }
    {
        // A fixed seed gives the same bytes on each run, so a failure can be reproduced.
        QRandomGenerator random(20240611);
        QByteArray garbage(4096, '\0');
        for (char &c : garbage)
            c = char(random.bounded(256));
        QTest::newRow("random_garbage") << garbage;
        // The signature lets the file past the first check, so the random bytes are read as header
        // fields.
        QTest::newRow("signature_then_random_garbage") << QByteArray("BM" + garbage);
    }

    // Run-length streams on small pictures (4 colours: indices 0 to 3).
    QTest::newRow("rle8_literal_truncated") << rle(1, 8, 2, bytes({0, 6, 1, 1, 1})).build();
    // A jump takes two bytes, right and up, and the stream stops after one.
    QTest::newRow("rle8_delta_truncated") << rle(1, 3, 2, bytes({0, 2, 1})).build();
    QTest::newRow("rle8_ends_before_rows_filled") << rle(1, 2, 2, bytes({2, 1, 0, 0})).build();
    // The clipped run completes the bottom row, but the top row is not reached and there is no end
    // code.
    QTest::newRow("rle8_cut_short_after_clipped_run") << rle(1, 3, 2, bytes({5, 1})).build();
    // Clipping does not relax the index check: 7 is outside the four colours.
    QTest::newRow("rle8_clipped_run_index_out_of_range")
        << rle(1, 3, 1, bytes({5, 7, 0, 1})).build();
    // Five halves need three bytes and two are there. The three visible pixels could be read from
    // them, but the literal itself is incomplete.
    QTest::newRow("rle4_clipped_literal_truncated")
        << rle(2, 3, 2, bytes({0, 5, 0x12, 0x31})).build();
    QTest::newRow("rle8_index_out_of_range") << rle(1, 2, 1, bytes({2, 4, 0, 1})).build();
    QTest::newRow("rle8_literal_index_out_of_range")
        << rle(1, 4, 1, bytes({0, 3, 1, 9, 1, 0, 0, 1})).build();
    QTest::newRow("rle8_top_down") << rle(1, 2, -1, bytes({2, 1, 0, 1})).build();
    QTest::newRow("rle8_on_4bpp") << [] {
        Bmp b = rle(1, 2, 1, bytes({2, 1, 0, 1}));
        b.bitCount = 4;
        return b.build();
    }();
    // 0x14 alternates indices 1 and 4, so checking the first half alone would miss the bad one.
    QTest::newRow("rle4_second_nibble_out_of_range")
        << rle(2, 3, 1, bytes({2, 0x14, 0, 1})).build();
    // The literal's third index is the high half of 0x50, which is 5; the low half is filler.
    QTest::newRow("rle4_literal_odd_nibble_out_of_range")
        << rle(2, 3, 1, bytes({0, 3, 0x12, 0x50, 0, 1})).build();
}

void TestBmpDecoder::rejectsHostileFiles()
{
    QFETCH(QByteArray, file);
    QElapsedTimer timer;
    timer.start();
    try {
        const DecodedBitmap decoded = decodeBmp(file);
        // QFAIL returns from the slot rather than throwing, so it is not caught below. The size in
        // the message helps to tell which header field was accepted.
        QFAIL(qPrintable(QStringLiteral("decoded a %1x%2 picture")
                             .arg(decoded.image.width())
                             .arg(decoded.image.height())));
    } catch (const InvalidBitmap &e) {
        // The exact text is compared, so every cause of refusal has to give this same message.
        QCOMPARE(e.message(), QStringLiteral("L'image bitmap n'est pas valide."));
    }
    // Refused from the header alone: no large allocation, no long loop. Only
    // an optimised build without sanitizers runs at a speed worth timing.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && !QUIRO_HAS_ASAN
    QVERIFY2(timer.elapsed() < 50, qPrintable(QString::number(timer.elapsed()) + " ms"));
#endif
}

void TestBmpDecoder::emptyInputGivesNullImage()
{
    // Empty input is not an error: it returns a null image without throwing, which the corpus test
    // also allows for.
    const DecodedBitmap decoded = decodeBmp(QByteArray());
    QVERIFY(decoded.image.isNull());
    QVERIFY(!decoded.monochrome);
}

void TestBmpDecoder::honoursAllocationLimit_data()
{
    QTest::addColumn<int>("limitMb");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("accepted");

    // The limit counts 4 bytes a pixel whatever the file's depth.
    QTest::newRow("exactly_one_megabyte") << 1 << 512 << 512 << true;
    // 512 * 513 * 4 is 1050624 bytes, 2048 more than a megabyte; the row before takes exactly
    // 1048576.
    QTest::newRow("one_row_over_one_megabyte") << 1 << 512 << 513 << false;
    // A limit of 0 switches Qt's allocation check off, which leaves the decoder's own limit on
    // each side.
    QTest::newRow("no_limit_side_32768") << 0 << 32768 << 1 << true;
    QTest::newRow("no_limit_still_caps_side") << 0 << 1 << 32769 << false;
}

void TestBmpDecoder::honoursAllocationLimit()
{
    QFETCH(int, limitMb);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, accepted);

    const int saved = QImageReader::allocationLimit();
    // The setting is global to the process. It is read back below because the environment variable
    // takes precedence, and the rows would then test a different limit.
    QImageReader::setAllocationLimit(limitMb);
    // A guard, because the macros below return early on a skip or a failure and later tests must
    // find the former limit.
    const auto restore = qScopeGuard([saved] { QImageReader::setAllocationLimit(saved); });
    if (QImageReader::allocationLimit() != limitMb)
        QSKIP("QT_IMAGEIO_MAXALLOC overrides the limit set here");

    Bmp b;
    b.bitCount = 1;
    b.width = width;
    b.height = height;
    b.palette = {0xff000000, 0xffffffff};
    // Rows are rounded up to 4 bytes: a width of 512 gives 64 and a width of 1 gives 4. At 1 bit
    // the 512 by 512 file has 32 KB of pixels while the decoded image takes a megabyte.
    b.pixels = QByteArray(qsizetype((width + 31) / 32 * 4) * height, '\0');
    const QByteArray file = b.build();
    if (accepted) {
        const DecodedBitmap decoded = decodeBmp(file);
        QCOMPARE(decoded.image.size(), QSize(width, height));
    } else {
        QVERIFY_THROWS_EXCEPTION(InvalidBitmap, decodeBmp(file));
    }
}

void TestBmpDecoder::decodes300x300InUnderAMillisecond()
{
    Bmp b;
    b.width = 300;
    b.height = 300;
    // Filled with varied colours, masked to 24 bits so the top byte is clear for the comparison
    // below. The largest sum, 299 * 112648, still fits in an int.
    QList<QList<quint32>> rows(300, QList<quint32>(300));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            rows[y][x] = quint32(x * 7919 + y * 104729) & 0xffffff;
    b.pixels = packRows(rows, 24);
    const QByteArray file = b.build();

    // The fastest of several runs: other processes on the machine only ever slow a run down.
    qint64 fastest = std::numeric_limits<qint64>::max();
    QImage image;
    for (int run = 0; run < 30; ++run) {
        QElapsedTimer timer;
        timer.start();
        image = decodeBmp(file).image;
        fastest = qMin(fastest, timer.nsecsElapsed());
    }
    // The top right pixel comes from the last row stored, so this also shows that the timed
    // decoding reached the end and put the rows the right way up.
    QCOMPARE(image.pixel(299, 0), 0xff000000 | rows[0][299]);
    qInfo("fastest 300x300 24-bit decode: %lld us", fastest / 1000);
#if !defined(__OPTIMIZE__) || defined(__SANITIZE_ADDRESS__) || QUIRO_HAS_ASAN
    // Skipped after the pixel check and the printed time, so builds that are not timed still
    // verify the result.
    QSKIP("timing is only meaningful in an optimised build without sanitizers");
#endif
    QVERIFY2(fastest < 1'000'000, qPrintable(QString::number(fastest / 1000) + " us"));
}

// Every file written by the hostile-corpus generator must be refused, and its valid seeds
// decoded, so the corpus stays what its names say.
void TestBmpDecoder::rejectsWholeHostileCorpus()
{
#ifndef QUIRO_PYTHON
    // The interpreter's path is a build-time definition; without it the body below is not
    // compiled, since it needs that path as a string literal.
    QSKIP("no Python interpreter found at configure time");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess tool;
    tool.start(QStringLiteral(QUIRO_PYTHON),
               {QStringLiteral(QUIRO_HOSTILE_TOOL), QStringLiteral("--valid"), dir.path()});
    // Also false when the program could not be started, so the exit code is looked at after a real
    // run.
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);

    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    int hostile = 0;
    int valid = 0;
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // The file name alone decides which outcome is expected, so the generator's prefix and
        // this test must stay in step.
        if (name.startsWith(QLatin1String("valid_"))) {
            ++valid;
            QVERIFY2(!decodeBmp(data).image.isNull(), qPrintable(name));
            continue;
        }
        ++hostile;
        // Recorded in a flag because one file, the empty one, is allowed to come back without an
        // exception.
        bool refused = false;
        try {
            decodeBmp(data);
        } catch (const InvalidBitmap &) {
            refused = true;
        }
        QVERIFY2(refused || (name == QLatin1String("empty.bmp") && data.isEmpty()),
                 qPrintable(name + " was decoded"));
    }
    // The loop passes when it finds no files, so these minimum counts catch a generator that wrote
    // little or nothing.
    QVERIFY2(hostile >= 30, qPrintable(QString::number(hostile)));
    QVERIFY2(valid >= 5, qPrintable(QString::number(valid)));
#endif
}

// Runs without a GUI application, so no display is needed; QImage works without one. The moc
// output is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestBmpDecoder)
#include "tst_bmpdecoder.moc"
