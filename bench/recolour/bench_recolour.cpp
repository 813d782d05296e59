// SPDX-License-Identifier: GPL-3.0-or-later
// Times recolour() on every part file of a Faces folder (the build's by
// default), each to a dark, a mid and a light colour, and prints the median
// time per call over all parts, the slowest part, and mainColour() alone.
#include "stage/KeyColour.h"
#include "stage/PartFile.h"
#include "stage/Recolour.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quiro;

namespace {

constexpr int kRounds = 21; // odd, so the median is one measurement

// Median time of one call, in microseconds.
template <typename Call> double medianMicroseconds(Call call)
{
    std::vector<qint64> times;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        call();
        times.push_back(timer.nsecsElapsed());
    }
    std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
    return times[kRounds / 2] / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    const QString faces =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUIRO_RUN_DIR "/Faces");
    const QStringList files = QDir(faces).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    if (files.isEmpty()) {
        std::fprintf(stderr, "bench_recolour: no part file in %s\n", qPrintable(faces));
        return 1;
    }
    const QColor targets[] = {QColor(47, 43, 48), QColor(47, 143, 232), QColor(253, 230, 211)};
    std::vector<double> recolourTimes, mainTimes;
    double slowest = 0;
    QString slowestName;
    QSize slowestSize;
    volatile int sink = 0; // keeps the results alive
    for (const QString &file : files) {
        const DecodedBitmap decoded = loadBitmapFile(faces + QLatin1Char('/') + file);
        const QImage picture = decoded.image.convertToFormat(QImage::Format_RGB32);
        const QRgb key = keyColourOf(picture, decoded.monochrome);
        for (const QColor &target : targets) {
            const double t =
                medianMicroseconds([&] { sink = sink + recolour(picture, key, target).width(); });
            recolourTimes.push_back(t);
            if (t > slowest) {
                slowest = t;
                slowestName = file;
                slowestSize = picture.size();
            }
        }
        mainTimes.push_back(
            medianMicroseconds([&] { sink = sink + mainColour(picture, key).red(); }));
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    std::printf("bench_recolour: %lld parts x %d colours, median of %d calls each\n",
                qint64(files.size()), int(std::size(targets)), kRounds);
    std::printf("  recolour    median %.0f us, slowest %.0f us (%s, %d x %d)\n",
                median(recolourTimes), slowest, qPrintable(slowestName), slowestSize.width(),
                slowestSize.height());
    std::printf("  mainColour  median %.0f us, slowest %.0f us\n", median(mainTimes),
                *std::max_element(mainTimes.begin(), mainTimes.end()));
    return 0;
}
