// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the editor's hot paths, measured in-process with Google Benchmark:
//  - one adjustment tick with the synchronous repaint of the stage, after
//    0 to 100,000 ticks already made in the same session;
//  - the stage snapshot plus the export of each format at 345 x 385;
//  - ImageMagick's convert doing the PNG and GIF conversion from a BMP of the
//    same pixels, run side by side in the same process run.
// It prints the ratios against their targets at the end.
// Usage: bench_editor [Faces folder] [Google Benchmark flags]
// QUIRO_BENCH_KEEP=<folder> keeps the pictures it wrote.
// The Faces folder defaults to the one in the build's run/ folder.
#include "app/MainWindow.h"
#include "app/QtDesktop.h"
#include "output/Encoders.h"
#include "stage/Design.h"
#include "stage/StageTables.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace quiro;

namespace {

// The real desktop, except that the clipboard is a member: a benchmark must
// not fight the system clipboard, and the offscreen platform has none.
class BenchDesktop : public QtDesktop
{
public:
    void showMessage(const QString &) override {}
    void showError(const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ++errors;
    }
    void setClipboardImage(const QImage &image) override { clipboard = image; }
    QImage clipboardImage() override { return clipboard; }
    QImage clipboard;
    int errors = 0;
};

struct Session
{
    BenchDesktop desktop;
    std::unique_ptr<MainWindow> window;
    long long ticksMade = 0;
};
Session *session = nullptr;

constexpr HoldAction kCycle[] = {HoldAction::Grow, HoldAction::Left,  HoldAction::Shrink,
                                 HoldAction::Up,   HoldAction::Right, HoldAction::Down};

// One tick of the hold on the hair; the direction turns every 16 ticks so the
// hair keeps moving and resizing however many ticks are made.
void tick(Editor &editor)
{
    if (session->ticksMade % 16 == 0) {
        editor.endAllHolds();
        editor.startHold(kCycle[(session->ticksMade / 16) % 6]);
        editor.holdTimer().stop(); // the benchmark drives the ticks itself
    }
    editor.step();
    ++session->ticksMade;
}

const QRect kStageRect(0, 0, kStageWidth, kStageHeight);

// The hair's box when the first tick benchmark starts: each run starts from
// it, so the runs differ only in the ticks already made before them.
std::optional<Box> startBox;

void BM_TickWithRepaint(benchmark::State &state)
{
    MainWindow &window = *session->window;
    Editor &editor = window.editor();
    const Layer &hair = editor.layer(LayerId::Ch);
    editor.selectElement(Element::Hair); // the hair
    if (!startBox)
        startBox = hair.box();
    // Bring the session to the number of ticks already made (not timed), to
    // the start of a direction cycle, and the hair back to its first box.
    while (session->ticksMade < state.range(0) || session->ticksMade % 96 != 0) {
        tick(editor);
        if (session->ticksMade % 64 == 0)
            window.repaint(kStageRect);
    }
    // Put back as a design is opened, one step of the history like the ticks.
    Design design = editor.design();
    design.layers[size_t(LayerId::Ch)].box = *startBox;
    editor.openDesign(design);
    window.repaint(kStageRect);
    state.counters["ticks_before"] = double(session->ticksMade);
    for (auto _ : state) {
        tick(editor);
        window.repaint(kStageRect); // paints and flushes now, as a tick shows it
    }
}
// A fixed count of whole direction cycles, so every run makes the same moves.
BENCHMARK(BM_TickWithRepaint)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(96 * 20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_SnapshotExport(benchmark::State &state)
{
    Editor &editor = session->window->editor();
    const int format = int(state.range(0));
    state.SetLabel(kFormats[size_t(format)].fileName);
    for (auto _ : state) {
        editor.reportSize(1); // 345 x 385: snapshot, clipboard, preview
        editor.saveImage(1, format);
    }
    if (QImage(QString::fromLatin1(kFormats[size_t(format)].fileName)).size() != QSize(345, 385))
        state.SkipWithError("the saved picture is not 345 x 385");
}
BENCHMARK(BM_SnapshotExport)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// convert from a BMP of the snapshot's pixels to the same format, as a user
// would run it (process start included); "null" reads the BMP and writes nothing.
void BM_Convert(benchmark::State &state, const char *output)
{
    QFile::remove(QStringLiteral("same_pixels.bmp"));
    session->window->editor().reportSize(1);
    QFile bmp(QStringLiteral("same_pixels.bmp"));
    if (!bmp.open(QIODevice::WriteOnly) ||
        bmp.write(encodeImage(session->desktop.clipboard, ExportFormat::Bmp)) <= 0) {
        state.SkipWithError("cannot write same_pixels.bmp");
        return;
    }
    bmp.close();
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start(convert, {QStringLiteral("same_pixels.bmp"), QString::fromLatin1(output)});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("convert failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_Convert, png, "convert.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Convert, gif, "convert.gif")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Convert, read_only, "null:")->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each result's real time per iteration, in milliseconds, by name.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            // Repeated benchmarks report their median under the plain name.
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median")
                    continue;
                name = run.run_name.str();
            }
            const double ms = run.GetAdjustedRealTime() /
                              benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
            times[name] = ms;
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QImageReader::setAllocationLimit(64);

    QString faces = QStringLiteral(QUIRO_RUN_DIR "/Faces");
    if (argc > 1 && argv[1][0] != '-') {
        faces = QString::fromLocal8Bit(argv[1]);
        --argc;
        ++argv;
    }
    faces = QDir(faces).absolutePath();
    if (!QFileInfo(faces + QStringLiteral("/Face3.bmp")).isFile()) {
        std::fprintf(stderr, "no part files in %s\n", qPrintable(faces));
        return 2;
    }
    // Saves land in a scratch working folder whose Faces is the real one.
    QTemporaryDir work;
    if (!work.isValid() || !QFile::link(faces, work.filePath(QStringLiteral("Faces"))) ||
        !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "cannot make a working folder\n");
        return 2;
    }

    Session s;
    session = &s;
    s.window = std::make_unique<MainWindow>(s.desktop);
    s.desktop.setWindow(s.window.get());
    s.window->show();
    s.window->activateOnce();
    QCoreApplication::processEvents();
    if (s.desktop.errors != 0)
        return 2;

    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const auto &t = collector.times;
    // The time of the benchmark whose full name starts with the prefix.
    auto get = [&](const std::string &prefix) {
        for (const auto &[name, ms] : t)
            if (name.compare(0, prefix.size(), prefix) == 0)
                return ms;
        return -1.0;
    };
    std::printf("\nSummary (real time per iteration)\n");
    for (const char *arg : {"0", "1000", "10000", "100000"}) {
        const double ms = get(std::string("BM_TickWithRepaint/") + arg + "/");
        if (ms >= 0)
            std::printf("tick + stage repaint after %6s ticks (median of 3): %.3f ms = 1/%.0f of "
                        "the 100 ms "
                        "tick (target <= 2 ms = 1/50)\n",
                        arg, ms, 100.0 / ms);
    }
    const double first = get("BM_TickWithRepaint/0/");
    const double last = get("BM_TickWithRepaint/100000/");
    if (first > 0 && last > 0)
        std::printf("growth after 100000 ticks: %.2fx\n", last / first);
    for (int f = 0; f < 4; ++f) {
        const double ms = get("BM_SnapshotExport/" + std::to_string(f) + "/");
        if (ms >= 0)
            std::printf("snapshot + export %-11s 345x385: %7.2f ms\n", kFormats[size_t(f)].fileName,
                        ms);
    }
    const double readOnly = get("BM_Convert/read_only/");
    const struct
    {
        const char *ours, *theirs, *what;
    } pairs[] = {
        {"BM_SnapshotExport/0/", "BM_Convert/gif/", "GIF"},
        {"BM_SnapshotExport/1/", "BM_Convert/png/", "PNG"},
    };
    for (const auto &p : pairs) {
        const double ours = get(p.ours);
        const double theirs = get(p.theirs);
        if (ours > 0 && theirs > 0) {
            std::printf("%s: ours %.2f ms / convert %.2f ms = %.2fx (target <= 0.5x)", p.what, ours,
                        theirs, ours / theirs);
            if (readOnly > 0 && theirs > readOnly)
                std::printf("; against convert less its start-up and BMP read (%.2f ms): %.2fx",
                            readOnly, ours / (theirs - readOnly));
            std::printf("\n");
        }
    }
    // QUIRO_BENCH_KEEP=<folder> keeps the pictures written, to look at them.
    const QString keep = qEnvironmentVariable("QUIRO_BENCH_KEEP");
    if (!keep.isEmpty() && QDir().mkpath(keep)) {
        for (const QString &name : QDir().entryList({QStringLiteral("*.*")}, QDir::Files)) {
            QFile::remove(keep + u'/' + name);
            QFile::copy(name, keep + u'/' + name);
        }
    }
    benchmark::Shutdown();
    s.window.reset();
    return 0;
}
