// SPDX-License-Identifier: GPL-3.0-or-later
// Times a square picture of the default avatar inside one process, as the
// command line makes it: the drawing (renderScalable), the PNG file of it
// (exportScalable), both together, and the SVG file, each the median of 15
// after one warm-up. Run it in a working folder with Faces/ and Dessins/.
#include "MedianTime.h"

#include "base/QuiroError.h"
#include "render/AvatarRenderer.h"
#include "render/PartDrawings.h"

#include <QGuiApplication>

#include <cstdio>

using namespace quiro;

int main(int argc, char **argv)
{
    // Fonts and the SVG renderer need a GUI application; no window opens.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int width = argc > 1 ? std::atoi(argv[1]) : 1024;
    try {
        AvatarRenderer renderer;
        renderer.showDefaultAvatar();
        ScalableOptions options;
        options.width = width;
        options.framing = Framing::Square;
        volatile qsizetype sink = 0; // keeps the results alive
        sink = sink + renderer.scalableFile(options, ExportFormat::Png).size(); // warm-up
        QImage picture;
        const double draw = medianMs([&] { picture = renderScalable(renderer.stage(), options); });
        const double png = medianMs([&] {
            sink = sink +
                   exportScalable(picture, renderer.design(), ExportFormat::Png, options.background)
                       .size();
        });
        const double both = medianMs(
            [&] { sink = sink + renderer.scalableFile(options, ExportFormat::Png).size(); });
        const double svg = medianMs(
            [&] { sink = sink + renderer.scalableFile(options, ExportFormat::Svg).size(); });
        std::printf("bench_anysize: %d x %d square, default avatar, median of 15\n", width, width);
        std::printf("  drawing %.1f ms, PNG file %.1f ms, both %.1f ms; SVG file %.1f ms\n", draw,
                    png, both, svg);
    } catch (const QuiroError &error) {
        std::fprintf(stderr, "bench_anysize: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
