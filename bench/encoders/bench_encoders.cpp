// Writes a cartoon-like 345 x 385 picture and our four encodings of it into a
// folder, and prints how long each encoder takes. compare.sh runs it and sets
// the results beside ImageMagick's and optipng's.
#include "output/Encoders.h"
#include "output/SafeWrite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quiro;

namespace {

// Flat shapes with dark outlines, a soft sky gradient and antialiased text:
// what an avatar with its sign board looks like.
QImage cartoonPicture()
{
    const int w = 345;
    const int h = 385;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(170 + y * 60 / h, 210 + y * 30 / h, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(245, 205, 160));
    p.drawEllipse(QRectF(60, 40, 200, 220)); // head
    p.setBrush(QColor(110, 60, 20));
    p.drawChord(QRectF(55, 30, 210, 140), 0, 180 * 16); // hair
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(105, 120, 45, 35));
    p.drawEllipse(QRectF(170, 120, 45, 35));
    p.setBrush(QColor(40, 120, 60));
    p.drawEllipse(QRectF(120, 128, 18, 20));
    p.drawEllipse(QRectF(185, 128, 18, 20));
    p.setBrush(QColor(200, 30, 40));
    p.drawChord(QRectF(115, 180, 90, 50), 180 * 16, 180 * 16); // mouth
    p.setBrush(QColor(230, 230, 80));
    p.drawRect(QRectF(20, 265, 305, 90)); // sign board
    p.setPen(QPen(QColor(20, 20, 120)));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(20, 270, 305, 40), Qt::AlignCenter,
               QStringLiteral("Bienvenue ! sur le forum"));
    font.setPixelSize(16);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRectF(20, 310, 305, 40), Qt::AlignCenter,
               QStringLiteral("Présentez-vous, Participez."));
    p.end();
    return image;
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Median of several runs, in milliseconds.
double medianMs(const QImage &image, ExportFormat format, QByteArray &out)
{
    constexpr int kRuns = 15;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        out = encodeImage(image, format);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        const QImage image = cartoonPicture();
        writeFileSafely(dir.filePath(QStringLiteral("in.bmp")), encodeBmp(image));
        std::printf("picture 345x385, %d colours\n", colourCount(image));
        const struct
        {
            ExportFormat format;
            const char *name;
        } rows[] = {{ExportFormat::Gif, "ours.gif"},
                    {ExportFormat::Png, "ours.png"},
                    {ExportFormat::Jpg, "ours.jpg"},
                    {ExportFormat::Bmp, "ours.bmp"}};
        for (const auto &row : rows) {
            QByteArray bytes;
            const double ms = medianMs(image, row.format, bytes);
            writeFileSafely(dir.filePath(QLatin1String(row.name)), bytes);
            std::printf("ours %-4s encode %8.2f ms  %7lld bytes\n",
                        kFormats[std::size_t(row.format)].item, ms, (long long)bytes.size());
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
