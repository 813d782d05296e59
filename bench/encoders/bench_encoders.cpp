// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a cartoon-like 345 x 385 picture and our four encodings of it into a
// folder, and prints how long each encoder takes. Then renders real avatars
// with the editor (opaque and on a transparent background, with and without
// text on the sign board), stretches each to the four final sizes, adds two
// flat pictures of a few colours, and writes into <folder>/avatars/, per
// picture, our PNG, a BMP of the same pixels (with alpha, written by
// ImageMagick, for the transparent ones) and a line of pngs.tsv: name, size,
// colours, alpha, our PNG's bytes, the median time of our encodePng call and
// the median wall-clock time of "convert NAME.bmp out.png", in milliseconds.
// compare.sh runs it and sets the results beside optipng's.
// Usage: bench_encoders OUTPUT_FOLDER [Faces folder]
#include "base/QuiroError.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "output/SizeTable.h"
#include "render/AvatarRenderer.h"

#include "MedianTime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

double medianMs(const QImage &image, ExportFormat format, QByteArray &out)
{
    return ::medianMs([&] { out = encodeImage(image, format); });
}

// The editor needs a desktop; nothing here is shown or copied.
struct BenchAvatar
{
    const char *name;
    std::vector<std::pair<LayerId, const char *>> parts; // over the default avatar
    bool signBoard;
    const char *lines[2];
};

// Another avatar: parts loaded over the default one.
const std::vector<std::pair<LayerId, const char *>> kOtherParts = {
    {LayerId::Ch, "Ch12"}, {LayerId::Ca, "Ca3"}, {LayerId::Lu, "Lu2"}, {LayerId::Bo, "Bo7"},
    {LayerId::Oe, "Oe4"},  {LayerId::Ba, "Ba5"}, {LayerId::Di, "Di9"}};

// The default avatar, and one of other parts; each with the board blank or
// hidden (flat colours only) and with two lines of antialiased text on it
// (more than 256 colours).
const BenchAvatar kAvatars[] = {
    {"defaut", {}, true, {"", ""}},
    {"defaut_texte", {}, true, {"Bienvenue sur le forum !", "Présentez-vous, participez."}},
    {"autre", kOtherParts, false, {"", ""}},
    {"autre_texte", kOtherParts, true, {"Salut à tous !", "Élodie, modératrice"}},
};

bool hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255)
                return true;
    return false;
}

// Flat shapes without antialiasing, on the window's colour or on nothing: a
// handful of colours, the palette case.
QImage flatPicture(bool clearBackground)
{
    QImage image(345, 385, QImage::Format_ARGB32);
    image.fill(clearBackground ? QColor(Qt::transparent) : QColor(82, 104, 118));
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(245, 205, 160));
    p.drawEllipse(QRect(60, 40, 200, 220));
    p.setBrush(QColor(110, 60, 20));
    p.drawChord(QRect(55, 30, 210, 140), 0, 180 * 16);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(105, 120, 45, 35));
    p.drawEllipse(QRect(170, 120, 45, 35));
    p.setBrush(QColor(200, 30, 40));
    p.drawChord(QRect(115, 180, 90, 50), 180 * 16, 180 * 16);
    p.setBrush(QColor(230, 230, 80));
    p.drawRect(QRect(20, 265, 305, 90));
    p.end();
    return clearBackground ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Wall-clock time of one run of a program, its output thrown away, in
// milliseconds; negative when it cannot start or fails.
double runMs(const std::vector<std::string> &command)
{
    std::vector<char *> args;
    for (const std::string &a : command)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

struct Picture
{
    QString name;
    QImage image;
};

// Every avatar on both backgrounds at the four final sizes, stretched as the
// export stretches them, and the two flat pictures.
std::vector<Picture> avatarPictures(const QString &facesFolder)
{
    std::vector<Picture> pictures;
    const QString here = QDir::currentPath();
    if (!QDir::setCurrent(QFileInfo(facesFolder).absolutePath())) {
        std::fprintf(stderr, "no folder %s\n", qPrintable(facesFolder));
        return {};
    }
    AvatarRenderer renderer;
    for (const BenchAvatar &avatar : kAvatars) {
        try {
            renderer.showDefaultAvatar();
            Design design = renderer.design();
            for (const auto &[layer, file] : avatar.parts)
                design.layers[size_t(layer)].part = PartName(file);
            renderer.showDesign(design);
            if (!avatar.signBoard)
                renderer.hideSignBoard();
            for (int i = 0; i < 2; ++i)
                renderer.setSignLine(i, QString::fromUtf8(avatar.lines[i]));
        } catch (const QuiroError &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return {};
        }
        for (const StageBackground background :
             {StageBackground::WindowColour, StageBackground::Transparent}) {
            const QImage snapshot = renderer.stage().render(background);
            for (int position = 1; position <= kSliderMaximum; ++position) {
                const QSize size = kFinalSizes[size_t(position)];
                const QImage image = stretchNearest(snapshot, size.width(), size.height());
                pictures.push_back({QStringLiteral("%1%2_%3x%4")
                                        .arg(QLatin1String(avatar.name),
                                             QLatin1String(hasTransparency(image) ? "_alpha" : ""))
                                        .arg(size.width())
                                        .arg(size.height()),
                                    image});
            }
        }
    }
    QDir::setCurrent(here);
    pictures.push_back({QStringLiteral("aplat_345x385"), flatPicture(false)});
    pictures.push_back({QStringLiteral("aplat_alpha_345x385"), flatPicture(true)});
    return pictures;
}

// Writes the PNG set described at the top; our encoding and convert's run
// take turns, so that both see the same load on the machine.
bool writeAvatarSet(const QString &facesFolder, const QDir &out)
{
    const std::vector<Picture> pictures = avatarPictures(facesFolder);
    if (pictures.empty())
        return false;
    QFile table(out.filePath(QStringLiteral("pngs.tsv")));
    if (!table.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(table.fileName()));
        return false;
    }
    constexpr int kRuns = 15;
    for (const Picture &picture : pictures) {
        const bool alpha = hasTransparency(picture.image);
        const std::string png = out.filePath(picture.name + QStringLiteral(".png")).toStdString();
        const std::string bmp = out.filePath(picture.name + QStringLiteral(".bmp")).toStdString();
        const std::string converted = out.filePath(QStringLiteral("convert.png")).toStdString();
        QByteArray bytes = encodePng(picture.image);
        writeFileSafely(QString::fromStdString(png), bytes);
        // The other programs start from a BMP of the same pixels; our BMP has
        // no alpha, convert's keeps it.
        if (alpha) {
            if (runMs({"convert", png, bmp}) < 0) {
                std::fprintf(stderr, "convert cannot write %s\n", bmp.c_str());
                return false;
            }
        } else {
            writeFileSafely(QString::fromStdString(bmp), encodeBmp(picture.image));
        }
        std::vector<double> ours, theirs;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer timer;
            timer.start();
            bytes = encodePng(picture.image);
            ours.push_back(timer.nsecsElapsed() / 1e6);
            const double ms = runMs({"convert", bmp, converted});
            if (ms < 0) {
                std::fprintf(stderr, "convert fails on %s\n", bmp.c_str());
                return false;
            }
            theirs.push_back(ms);
        }
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        const QImage straight =
            picture.image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        table.write(QStringLiteral("%1\t%2x%3\t%4\t%5\t%6\t%7\t%8\n")
                        .arg(picture.name)
                        .arg(picture.image.width())
                        .arg(picture.image.height())
                        .arg(colourCount(straight))
                        .arg(alpha ? QStringLiteral("yes") : QStringLiteral("no"))
                        .arg(bytes.size())
                        .arg(ours[kRuns / 2], 0, 'f', 2)
                        .arg(theirs[kRuns / 2], 0, 'f', 2)
                        .toUtf8());
        table.flush();
    }
    QFile::remove(out.filePath(QStringLiteral("convert.png")));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [FACES_FOLDER]\n", argv[0]);
        return 2;
    }
    const QDir dir(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QString faces =
        argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(QUIRO_RUN_DIR "/Faces");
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
        if (!dir.mkpath(QStringLiteral("avatars")) ||
            !writeAvatarSet(faces, QDir(dir.filePath(QStringLiteral("avatars")))))
            return 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
