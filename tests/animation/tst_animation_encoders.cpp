// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIF, PNG and WebP: the files are read back by Pillow, which
// composes each frame as a viewer shows it; the frames, their delays and the
// endless loop must come back, exactly where the format is lossless, and a
// GIF keeps only what changed from frame to frame.
#include "base/QuiroError.h"
#include "output/GifEncoder.h"
#include "output/GifLzw.h"
#include "output/PngEncoder.h"
#include "output/WebpEncoder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <gif_lib.h>

using namespace quiro;

namespace {

// Four frames of 64 x 48: a ball moving right over a background (opaque
// blue, or transparent), a still square at the bottom left, and in the last
// frame the ball gone, so pixels turn back to the background.
Animation movingBall(bool transparentBackground)
{
    Animation frames;
    const int delays[] = {80, 120, 40, 200};
    for (int i = 0; i < 4; ++i) {
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(transparentBackground ? QColor(Qt::transparent) : QColor(40, 60, 200));
        QPainter p(&image);
        p.fillRect(QRect(2, 34, 12, 12), QColor(250, 200, 0));
        if (i < 3) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 30, 30));
            p.drawEllipse(QRect(10 + 14 * i, 8, 16, 16));
        }
        p.end();
        frames.push_back({image, delays[i]});
    }
    return frames;
}

struct ReadBack
{
    QList<QImage> frames; // as a viewer shows them, RGBA
    QList<int> delays;
    int loop = -1;
    QString error;
};

// Pillow's reading of an animation: every frame composed over the ones
// before, its duration and the loop count.
ReadBack readWithPillow(const QString &file, const QString &folder)
{
    const char *script = R"(
import json, sys
from PIL import Image
im = Image.open(sys.argv[1])
out = {"frames": im.n_frames, "delays": [], "loop": im.info.get("loop", -1)}
for i in range(im.n_frames):
    im.seek(i)
    im.load()
    out["delays"].append(im.info.get("duration", -1))
    im.convert("RGBA").save(f"{sys.argv[2]}/frame{i}.png")
print(json.dumps(out))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), file, folder});
    ReadBack back;
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        back.error = QString::fromUtf8(python.readAllStandardError());
        return back;
    }
    const QJsonObject info = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    back.loop = info.value("loop").toInt(-1);
    for (int i = 0; i < info.value("frames").toInt(); ++i) {
        back.frames << QImage(QStringLiteral("%1/frame%2.png").arg(folder).arg(i))
                           .convertToFormat(QImage::Format_ARGB32);
        back.delays << int(info.value("delays").toArray().at(i).toDouble());
    }
    return back;
}

// The largest difference of a channel between two pictures, transparent
// pixels counting by their alpha alone.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(largest, std::abs(qAlpha(p) - qAlpha(q)));
            if (qAlpha(p) == 0 || qAlpha(q) == 0)
                continue;
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

QByteArray encodeAs(const QString &format, const Animation &frames)
{
    if (format == u"gif")
        return encodeAnimatedGif(frames);
    if (format == u"png")
        return encodeAnimatedPng(frames);
    return encodeAnimatedWebp(frames);
}

// giflib's reading of LZW data as the only frame of a one-row GIF: the
// entries, or an empty list when giflib refuses it.
std::vector<int> readWithGiflib(const std::vector<std::uint8_t> &lzw, int minCodeSize, int width)
{
    QByteArray file("GIF89a", 6);
    auto put16 = [&](int v) {
        file.append(char(v & 0xff));
        file.append(char(v >> 8));
    };
    put16(width);
    put16(1);
    file.append(char(0xf7)); // a global palette of 256
    file.append(char(0));
    file.append(char(0));
    file.append(QByteArray(768, '\0'));
    file.append(char(0x2c));
    put16(0);
    put16(0);
    put16(width);
    put16(1);
    file.append(char(0));
    file.append(char(minCodeSize));
    for (std::size_t at = 0; at < lzw.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, lzw.size() - at);
        file.append(char(n));
        file.append(reinterpret_cast<const char *>(lzw.data() + at), qsizetype(n));
    }
    file.append(char(0));
    file.append(char(0x3b));

    struct Source
    {
        QByteArray bytes;
        qsizetype at = 0;
    } source{file};
    auto readBytes = [](GifFileType *gif, GifByteType *into, int n) {
        auto *s = static_cast<Source *>(gif->UserData);
        const int available = int(std::min<qsizetype>(n, s->bytes.size() - s->at));
        std::memcpy(into, s->bytes.constData() + s->at, std::size_t(available));
        s->at += available;
        return available;
    };
    int error = 0;
    GifFileType *gif = DGifOpen(&source, readBytes, &error);
    if (!gif)
        return {};
    std::vector<int> entries;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        const SavedImage &image = gif->SavedImages[0];
        for (int i = 0; i < width; ++i)
            entries.push_back(image.RasterBits[i]);
    }
    DGifCloseFile(gif, &error);
    return entries;
}

// Reads the codes of LZW data as a strict GIF reader does, tracking only the
// length of each string: true when the end code comes right after `pixels`
// pixels (giflib stops once it has every pixel and never reads it).
bool endsRightAfter(const std::vector<std::uint8_t> &lzw, int minCodeSize, int pixels)
{
    const int clearCode = 1 << minCodeSize, endCode = clearCode + 1;
    std::vector<int> length(4096, 1);
    int size = minCodeSize + 1, available = clearCode + 2, previous = -1, decoded = 0;
    std::size_t bit = 0;
    while (bit + std::size_t(size) <= lzw.size() * 8) {
        int code = 0;
        for (int k = 0; k < size; ++k, ++bit)
            code |= ((lzw[bit / 8] >> (bit % 8)) & 1) << k;
        if (code == clearCode) {
            size = minCodeSize + 1;
            available = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode)
            return decoded == pixels && lzw.size() == (bit + 7) / 8;
        if (code > available || (code == available && previous < 0) || decoded >= pixels)
            return false;
        const int stringLength =
            code < available ? length[size_t(code)] : length[size_t(previous)] + 1;
        if (previous >= 0 && available < 4096) {
            length[size_t(available)] = length[size_t(previous)] + 1;
            ++available;
            if (available >= (1 << size) && size < 12)
                ++size;
        }
        decoded += stringLength;
        previous = code;
    }
    return false;
}

} // namespace

class TestAnimationEncoders : public QObject
{
    Q_OBJECT

private slots:
    void framesDelaysAndLoopComeBack_data();
    void framesDelaysAndLoopComeBack();
    void gifStoresOnlyWhatChanged();
    void gifKeepsOnePaletteOverManyColours();
    void gifCodingReadsBackWithEveryChoiceKept_data();
    void gifCodingReadsBackWithEveryChoiceKept();
    void badAnimationsAreRefused();
};

void TestAnimationEncoders::framesDelaysAndLoopComeBack_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("transparent");
    for (const char *format : {"gif", "png", "webp"})
        for (const bool transparent : {false, true})
            QTest::addRow("%s_%s", format, transparent ? "transparent" : "opaque")
                << QString::fromLatin1(format) << transparent;
}

void TestAnimationEncoders::framesDelaysAndLoopComeBack()
{
    QFETCH(QString, format);
    QFETCH(bool, transparent);
    QTemporaryDir dir;
    const Animation frames = movingBall(transparent);
    const QString file = dir.filePath(QStringLiteral("a.") + format);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(encodeAs(format, frames));
    out.close();
    const ReadBack back = readWithPillow(file, dir.path());
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.frames.size(), 4);
    QCOMPARE(back.delays, QList<int>({80, 120, 40, 200}));
    QCOMPARE(back.loop, 0);
    for (int i = 0; i < 4; ++i) {
        const QImage expected = frames[size_t(i)].image.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(back.frames[i].size(), expected.size());
        // Exact: PNG and WebP are lossless, and these frames have so few
        // colours that the GIF palette holds them all.
        const int difference = largestDifference(back.frames[i], expected);
        QVERIFY2(difference == 0,
                 qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(difference)));
    }
}

// A frame after the first stores the rectangle where the picture changed,
// not the whole picture: the file is far smaller than four whole frames.
void TestAnimationEncoders::gifStoresOnlyWhatChanged()
{
    Animation frames;
    QImage still(200, 150, QImage::Format_ARGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            still.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256));
    for (int i = 0; i < 4; ++i) {
        QImage image = still;
        QPainter(&image).fillRect(QRect(20 + 10 * i, 20, 8, 8), Qt::black);
        frames.push_back({image, 100});
    }
    const QByteArray animated = encodeAnimatedGif(frames);
    const QByteArray one = encodeAnimatedGif({frames.front()});
    QVERIFY2(animated.size() < one.size() * 5 / 4,
             qPrintable(QStringLiteral("%1 against %2").arg(animated.size()).arg(one.size())));
}

// Over 256 colours, one palette made over every frame: a pixel that does not
// change keeps its colour in every frame.
void TestAnimationEncoders::gifKeepsOnePaletteOverManyColours()
{
    QTemporaryDir dir;
    Animation frames;
    QImage gradient(128, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            gradient.setPixel(x, y, qRgb(x * 2, y * 4, 255 - x));
    for (int i = 0; i < 3; ++i) {
        QImage image = gradient;
        QPainter(&image).fillRect(QRect(8 + 30 * i, 40, 20, 20), QColor(255, 255, 255));
        frames.push_back({image, 100});
    }
    const QString file = dir.filePath(QStringLiteral("g.gif"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(encodeAnimatedGif(frames));
    out.close();
    const ReadBack back = readWithPillow(file, dir.path());
    QVERIFY2(back.error.isEmpty(), qPrintable(back.error));
    QCOMPARE(back.frames.size(), 3);
    int moved = 0;
    for (int y = 0; y < 40; ++y) // above the white squares: never changes
        for (int x = 0; x < 128; ++x)
            moved += back.frames[0].pixel(x, y) != back.frames[1].pixel(x, y) ||
                     back.frames[1].pixel(x, y) != back.frames[2].pixel(x, y);
    QCOMPARE(moved, 0);
    for (int i = 0; i < 3; ++i)
        QVERIFY(largestDifference(back.frames[i], frames[size_t(i)].image.convertToFormat(
                                                      QImage::Format_ARGB32)) <= 48);
}

// Our LZW coder against giflib's reader: every code width from 2 to 8 bits,
// lengths across the points where codes widen and the table starts again,
// and pixels that may be one of two entries. Each pixel read back is its
// entry or its other one.
void TestAnimationEncoders::gifCodingReadsBackWithEveryChoiceKept_data()
{
    QTest::addColumn<int>("minCodeSize");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("tableLimit");
    QTest::addColumn<bool>("noisy");
    for (const int bits : {2, 3, 5, 8})
        for (const int length :
             {1, 2, 3, 5, 254, 255, 256, 257, 511, 512, 4093, 4094, 4095, 4096, 4097, 9000, 40000})
            for (const int limit : {4096, 4000})
                for (const bool noisy : {false, true})
                    QTest::addRow("%d bits, %d pixels, table %d, %s", bits, length, limit,
                                  noisy ? "noise" : "runs")
                        << bits << length << limit << noisy;
}

void TestAnimationEncoders::gifCodingReadsBackWithEveryChoiceKept()
{
    QFETCH(int, minCodeSize);
    QFETCH(int, length);
    QFETCH(int, tableLimit);
    QFETCH(bool, noisy);
    QRandomGenerator random(quint32(minCodeSize * 100003 + length * 7 + tableLimit + noisy));
    const int symbols = 1 << minCodeSize;
    GifPixels pixels;
    int current = 0;
    for (int i = 0; i < length; ++i) {
        // Noise, or long runs of four entries; a third of the pixels have a
        // choice.
        if (noisy)
            current = int(random.bounded(symbols));
        else if (random.bounded(32) == 0)
            current = int(random.bounded(std::min(symbols, 4)));
        pixels.entry.push_back(std::uint8_t(current));
        pixels.other.push_back(random.bounded(3) == 0 ? std::int16_t(random.bounded(symbols))
                                                      : std::int16_t(-1));
    }
    for (const GifTies ties : {GifTies::Other, GifTies::Entry}) {
        const std::vector<std::uint8_t> lzw =
            gifLzwCode(pixels, minCodeSize, GifLzwWay{ties, tableLimit});
        const std::vector<int> back = readWithGiflib(lzw, minCodeSize, length);
        QCOMPARE(int(back.size()), length);
        QVERIFY(endsRightAfter(lzw, minCodeSize, length));
        for (int i = 0; i < length; ++i)
            QVERIFY2(back[size_t(i)] == pixels.entry[size_t(i)] ||
                         back[size_t(i)] == pixels.other[size_t(i)],
                     qPrintable(QStringLiteral("pixel %1: %2").arg(i).arg(back[size_t(i)])));
        // Runs code far smaller than a byte a pixel.
        if (!noisy && length >= 9000)
            QVERIFY2(int(lzw.size()) < length / 4, qPrintable(QString::number(lzw.size())));
    }
}

void TestAnimationEncoders::badAnimationsAreRefused()
{
    Animation none;
    Animation mixed = movingBall(false);
    mixed.push_back({QImage(10, 10, QImage::Format_ARGB32), 100});
    for (const Animation *frames : {&none, &mixed})
        for (const char *format : {"gif", "png", "webp"})
            QVERIFY_THROWS_EXCEPTION(QuiroError, encodeAs(QLatin1String(format), *frames));
}

QTEST_MAIN(TestAnimationEncoders)
#include "tst_animation_encoders.moc"
