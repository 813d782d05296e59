// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures at any size: framings, backgrounds and formats through the
// command line, read back by Qt's own readers; parts drawn from their
// drawings only while their files are the stock ones; the user's own
// pictures scaled without a key-coloured fringe; the stage's own pictures
// unchanged.
#include "output/DesignFile.h"
#include "render/AvatarRenderer.h"
#include "render/ScalableRender.h"
#include "stage/Design.h"
#include "stage/PartCache.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

namespace {

const QRgb kKey = qRgb(255, 0, 255);

// The program, run in the working folder without a display. The stage's
// own pictures are pinned against the program before pictures at any size
// existed: QUIRO_TEST_PROGRAM names another program to print its checksums.
struct Run
{
    int status = -1;
    QString err;
};

QString program()
{
    const QString other = qEnvironmentVariable("QUIRO_TEST_PROGRAM");
    return other.isEmpty() ? QStringLiteral(QUIRO_PROGRAM) : other;
}

Run runProgram(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.start(program(), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// A drawing: a gradient over its top half, whose id ("shine") every such
// drawing shares, so two of them in one picture clash unless their ids are
// made unique; one colour over its bottom half, its main colour.
QByteArray gradientDrawing(const char *from, const char *to, const char *main)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
                      "<defs><linearGradient id=\"shine\"><stop offset=\"0\" stop-color=\"") +
           from + "\"/><stop offset=\"1\" stop-color=\"" + to +
           "\"/></linearGradient></defs><rect width=\"100\" height=\"25\" "
           "fill=\"url(#shine)\"/><rect y=\"25\" width=\"100\" height=\"25\" style=\"fill:" +
           main + "\"/></svg>";
}

// A part of the hat's reset size: a disc of `colour` on the key colour, so
// that its edge runs across the key at every angle.
QImage discPart(QRgb colour)
{
    QImage part(327, 256, QImage::Format_RGB32);
    part.fill(kKey);
    QPainter p(&part);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    p.drawEllipse(QRect(60, 20, 200, 200));
    return part;
}

// An SVG drawing of the hat's size filled with one colour.
QByteArray solidDrawing(const char *colour)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"327\" height=\"256\" "
                      "viewBox=\"0 0 327 256\"><rect width=\"327\" height=\"256\" fill=\"") +
           colour + "\"/></svg>";
}

} // namespace

class TestScalable : public QObject
{
    Q_OBJECT

private slots:
    void framingsBackgroundsAndFormats_data();
    void framingsBackgroundsAndFormats();
    void badValuesNameTheirOption_data();
    void badValuesNameTheirOption();
    void qualityOfJpeg();
    void webpAndAvifReadBack();
    void userPictureHasNoKeyFringe();
    void stockPartsFromTheirDrawingsOnly();
    void looksLikeTheStageAtItsOwnSize();
    void nothingBeyondTheStage();
    void pngCarriesTheDesign();
    void svgIsSelfContainedAndDrawsLikeThePng();
    void svgWithoutWidthTakesTheFinalSize();
    void stagePicturesUnchanged();
};

void TestScalable::framingsBackgroundsAndFormats_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");
    // Corner pixels as they must read back; an invalid colour checks nothing.
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomLeft");
    const QColor window(82, 104, 118);
    const QColor none(Qt::transparent);
    const QColor any;
    QTest::newRow("portrait_window_png")
        << QStringList{"--width", "512"} << "a.png" << QSize(512, 571) << false << window << window;
    QTest::newRow("portrait_gradient_png")
        << QStringList{"--width", "200", "--background", "#ff0000,#0000ff"} << "a.png"
        << QSize(200, 223) << false << QColor(255, 0, 0) << QColor(0, 0, 255);
    QTest::newRow("portrait_transparent_png")
        << QStringList{"--width", "100", "--background", "transparent"} << "a.png"
        << QSize(100, 112) << true << none << none;
    QTest::newRow("smallest_square_bmp") << QStringList{"--width", "16", "--frame", "carre"}
                                         << "a.bmp" << QSize(16, 16) << false << any << any;
    QTest::newRow("square_without_width_jpg")
        << QStringList{"--frame", "carre", "--background", "#336699"} << "a.jpg" << QSize(345, 345)
        << false << any << any;
    QTest::newRow("round_transparent_png")
        << QStringList{"--width", "300", "--frame", "rond", "--background", "transparent"}
        << "a.png" << QSize(300, 300) << true << none << none;
    QTest::newRow("round_window_png") << QStringList{"--width", "300", "--frame", "rond"} << "a.png"
                                      << QSize(300, 300) << true << none << none;
    QTest::newRow("round_colour_jpg")
        << QStringList{"--width", "300", "--frame", "rond", "--background", "#336699"} << "a.jpg"
        << QSize(300, 300) << false << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99);
    QTest::newRow("round_transparent_gif")
        << QStringList{"--width", "120", "--frame", "rond", "--background", "transparent"}
        << "a.gif" << QSize(120, 120) << true << none << none;
    QTest::newRow("round_transparent_bmp_takes_the_window_colour")
        << QStringList{"--width", "120", "--frame", "rond", "--background", "transparent"}
        << "a.bmp" << QSize(120, 120) << false << window << window;
}

void TestScalable::framingsBackgroundsAndFormats()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomLeft);
    WorkingFolder folder;
    folder.writeAllParts();
    const Run run = runProgram(options + QStringList{"--no-hand", "--output", file});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage picture(file);
    QCOMPARE(picture.size(), size);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    bool seeThrough = false;
    for (int y = 0; y < argb.height() && !seeThrough; ++y)
        for (int x = 0; x < argb.width() && !seeThrough; ++x)
            seeThrough = qAlpha(argb.pixel(x, y)) < 255;
    QCOMPARE(seeThrough, alpha);
    // The middle always shows the avatar, opaque.
    QCOMPARE(qAlpha(argb.pixel(size.width() / 2, size.height() / 2)), 255);
    const struct
    {
        QPoint at;
        QColor expected;
    } corners[] = {{QPoint(0, 0), topLeft}, {QPoint(0, size.height() - 1), bottomLeft}};
    for (const auto &corner : corners) {
        if (!corner.expected.isValid())
            continue;
        const QRgb got = argb.pixel(corner.at);
        if (corner.expected.alpha() == 0) {
            QCOMPARE(qAlpha(got), 0);
            continue;
        }
        QCOMPARE(qAlpha(got), 255);
        // JPEG and the gradient's first and last rows are near, not exact.
        QVERIFY2(distance(got, corner.expected.rgb()) <= 24,
                 qPrintable(QStringLiteral("%1 at %2,%3")
                                .arg(QColor(got).name())
                                .arg(corner.at.x())
                                .arg(corner.at.y())));
    }
}

void TestScalable::badValuesNameTheirOption_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("named");
    QTest::newRow("width_too_small") << QStringList{"--width", "15"} << "--width";
    QTest::newRow("width_too_large") << QStringList{"--width", "4097"} << "--width";
    QTest::newRow("width_not_a_number") << QStringList{"--width", "large"} << "--width";
    QTest::newRow("width_with_size") << QStringList{"--width", "64", "--size", "2"} << "--width";
    QTest::newRow("unknown_frame") << QStringList{"--frame", "ovale"} << "--frame";
    QTest::newRow("short_colour") << QStringList{"--background", "#12345"} << "--background";
    QTest::newRow("three_colours")
        << QStringList{"--background", "#111111,#222222,#333333"} << "--background";
    QTest::newRow("background_with_transparent")
        << QStringList{"--background", "#111111", "--transparent"} << "--background";
    QTest::newRow("frame_without_output") << QStringList{"--frame", "rond"} << "--frame";
    QTest::newRow("quality_zero") << QStringList{"--quality", "0"} << "--quality";
    QTest::newRow("quality_above_100") << QStringList{"--quality", "101"} << "--quality";
    QTest::newRow("quality_for_png") << QStringList{"--quality", "50"} << "--quality";
    QTest::newRow("unknown_extension") << QStringList{"--output", "a.tiff"} << "a.tiff";
}

void TestScalable::badValuesNameTheirOption()
{
    QFETCH(QStringList, options);
    QFETCH(QString, named);
    WorkingFolder folder;
    QStringList arguments = options;
    if (!options.contains("rond") && !options.contains("--output"))
        arguments << "--output"
                  << "a.png";
    const Run run = runProgram(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.section(u'\n', 0, 0).contains(named), qPrintable(run.err));
    QVERIFY(!QFile::exists("a.png"));
    QVERIFY(!QFile::exists("a.jpg"));
}

// --quality trades a JPEG's size for its faithfulness.
void TestScalable::qualityOfJpeg()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QVERIFY(runProgram({"--width", "400", "--output", "best.png"}).status == 0);
    QVERIFY(runProgram({"--width", "400", "--quality", "20", "--output", "low.jpg"}).status == 0);
    QVERIFY(runProgram({"--width", "400", "--output", "usual.jpg"}).status == 0);
    const QImage truth = QImage("best.png").convertToFormat(QImage::Format_RGB32);
    auto error = [&](const char *file) {
        const QImage jpeg = QImage(QString::fromLatin1(file)).convertToFormat(QImage::Format_RGB32);
        qint64 sum = 0;
        for (int y = 0; y < truth.height(); ++y)
            for (int x = 0; x < truth.width(); ++x)
                sum += distance(truth.pixel(x, y), jpeg.pixel(x, y));
        return double(sum) / (truth.width() * truth.height());
    };
    QVERIFY(readAll("low.jpg").size() < readAll("usual.jpg").size() * 2 / 3);
    QVERIFY2(error("low.jpg") > error("usual.jpg"),
             qPrintable(QStringLiteral("%1 %2").arg(error("low.jpg")).arg(error("usual.jpg"))));
}

// WebP (lossless unless a quality is given) and AVIF, read back by libwebp's
// and libavif's own tools: size, transparency outside the circle, and the
// design a WebP picture carries.
void TestScalable::webpAndAvifReadBack()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const QStringList round{"--word",  "Zoé",  "--width",      "256",
                            "--frame", "rond", "--background", "transparent"};
    QVERIFY(runProgram(round + QStringList{"--output", "a.webp"}).status == 0);
    QVERIFY(runProgram(round + QStringList{"--quality", "50", "--output", "b.webp"}).status == 0);
    QVERIFY(runProgram(round + QStringList{"--quality", "60", "--output", "c.avif"}).status == 0);
    auto tool = [](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(60000);
        return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput() +
                                                           process.readAllStandardError())
                                       : QString();
    };
    QVERIFY(tool("webpinfo", {"a.webp"}).contains("Format: Lossless"));
    QVERIFY(tool("webpinfo", {"b.webp"}).contains("Format: Lossy"));
    QVERIFY(tool("webpinfo", {"a.webp"}).contains("No error detected."));
    QVERIFY(!tool("webpinfo", {"a.webp"}).contains("warning"));
    QVERIFY(!tool("dwebp", {"a.webp", "-o", "a.png"}).isEmpty());
    QVERIFY(!tool("avifdec", {"c.avif", "c.png"}).isEmpty());
    for (const char *file : {"a.png", "c.png"}) {
        const QImage back = QImage(QLatin1String(file)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(back.size(), QSize(256, 256));
        QCOMPARE(qAlpha(back.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(back.pixel(255, 255)), 0);
        QCOMPARE(qAlpha(back.pixel(128, 128)), 255);
    }
    // The WebP picture opens again as its design, as a PNG does.
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    renderer.showWordAvatar(QStringLiteral("Zoé"));
    for (const char *file : {"a.webp", "b.webp"})
        QCOMPARE(designToJson(readDesignFile(QLatin1String(file))),
                 designToJson(renderer.design()));
}

// A picture of the user's own, scaled up four times: its edge blends the
// part's colour into what lies behind, never into the key colour.
void TestScalable::userPictureHasNoKeyFringe()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const QRgb blue = qRgb(20, 60, 220);
    folder.writePicture(QStringLiteral("Ca9"), discPart(blue));
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    // The hat alone on the window's colour.
    Design alone = renderer.design();
    for (size_t i = 0; i < alone.layers.size(); ++i)
        alone.layers[i].shown = LayerId(i) == LayerId::Ca;
    alone.signShown = false;
    renderer.showDesign(alone);
    ScalableOptions options;
    options.width = 4 * kStageWidth;
    const QImage picture =
        renderScalable(renderer.stage(), options).convertToFormat(QImage::Format_RGB32);
    const QRgb behind = kWindowRgb;
    // Every pixel around the disc (at (60, 20) in the hat's box at (20, 60),
    // 200 across) is a mix of its colour and the window's.
    const QRect disc(4 * (20 + 60) - 8, 4 * (60 + 20) - 8, 4 * 200 + 16, 4 * 200 + 16);
    int edge = 0;
    int offTheMix = 0;
    for (int y = disc.top(); y <= disc.bottom(); ++y)
        for (int x = disc.left(); x <= disc.right(); ++x) {
            const QRgb c = picture.pixel(x, y);
            int nearest = 1000;
            for (int step = 0; step <= 64; ++step) {
                const double t = step / 64.0;
                const QRgb mix = qRgb(int(qRed(blue) * t + qRed(behind) * (1 - t)),
                                      int(qGreen(blue) * t + qGreen(behind) * (1 - t)),
                                      int(qBlue(blue) * t + qBlue(behind) * (1 - t)));
                nearest = std::min(nearest, distance(c, mix));
            }
            offTheMix += nearest > 12;
            edge += distance(c, blue) > 20 && distance(c, behind) > 20;
        }
    QVERIFY2(edge > 500, qPrintable(QString::number(edge))); // the edge is smooth
    QCOMPARE(offTheMix, 0);
}

// A part is drawn from the drawing beside it while its file is the one the
// fingerprint names; any other file under that name is drawn from its bitmap.
void TestScalable::stockPartsFromTheirDrawingsOnly()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QVERIFY(QDir().mkpath(QStringLiteral("Dessins")));
    const QByteArray hatFile = readAll(folder.facesPath(QStringLiteral("Ca9")));
    QVERIFY(!hatFile.isEmpty());
    auto writeDrawings = [](const QByteArray &fingerprint) {
        QFile drawing(QStringLiteral("Dessins/Ca9.svg"));
        QVERIFY(drawing.open(QIODevice::WriteOnly));
        drawing.write(solidDrawing("#00ff00"));
        drawing.close();
        QFile list(QStringLiteral("Dessins/empreintes.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Ca9 " + fingerprint + "\n");
    };
    // The list is read once per folder and run: each case has a folder of its own.
    writeDrawings(partFingerprint(hatFile));
    const QPoint hatMiddle(2 * (20 + 327 / 2), 2 * (60 + 40));
    auto hatColour = [&] {
        AvatarRenderer renderer;
        renderer.showDefaultAvatar();
        ScalableOptions options;
        options.width = 2 * kStageWidth;
        return renderScalable(renderer.stage(), options).pixel(hatMiddle) | 0xff000000u;
    };
    QCOMPARE(QColor(hatColour()), QColor(0, 255, 0));

    // The same name with other bytes: the user's own picture.
    const QRgb own = qRgb(200, 30, 40);
    folder.writePart(QStringLiteral("Ca9"), 327, 256, own);
    QCOMPARE(QColor(hatColour()), QColor(own));
}

// At the stage's own width the picture shows what the stage shows, in the
// same places and colours; only edges and letters may be smoothed.
void TestScalable::looksLikeTheStageAtItsOwnSize()
{
    WorkingFolder folder;
    folder.writeAllParts();
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    renderer.setElementColour(AvatarElement::Hair, QColor(40, 200, 90));
    const QImage stage = renderer.stage().render();
    const QImage picture =
        renderScalable(renderer.stage(), {}).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), stage.size());
    qint64 near = 0;
    for (int y = 0; y < stage.height(); ++y)
        for (int x = 0; x < stage.width(); ++x)
            near += distance(stage.pixel(x, y), picture.pixel(x, y)) <= 30;
    const double share = double(near) / (stage.width() * stage.height());
    QVERIFY2(share > 0.97, qPrintable(QString::number(share)));
}

// A square may reach beyond the stage; a part pushed past the stage's edge
// is cut there, as on the stage, and the background shows beyond.
void TestScalable::nothingBeyondTheStage()
{
    WorkingFolder folder;
    folder.writeAllParts();
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    Design moved = renderer.design();
    moved.layers[size_t(LayerId::Ca)].box.left = -200; // the hat, mostly off the stage
    renderer.showDesign(moved);
    ScalableOptions options;
    options.width = 400;
    options.framing = Framing::Square;
    options.background.kind = PictureBackground::Kind::Transparent;
    const QRectF area = framedArea(renderer.stage(), Framing::Square);
    QVERIFY(area.left() < -20); // the hat drew the square past the stage's left edge
    const QImage picture = renderScalable(renderer.stage(), options);
    const double scale = options.width / area.width();
    const int outside = int((-10 - area.left()) * scale); // stage x = -10
    const Box hat = moved.layers[size_t(LayerId::Ca)].box;
    int drawn = 0;
    for (int y = int((hat.top - area.top()) * scale);
         y < int((hat.top + hat.height - area.top()) * scale); ++y)
        if (y >= 0 && y < picture.height())
            drawn += qAlpha(picture.pixel(outside, y)) != 0;
    QCOMPARE(drawn, 0);
}

// A PNG at any size opens again as its design.
void TestScalable::pngCarriesTheDesign()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const Run run = runProgram({"--word", "Zoé", "--line1", "Salut", "--width", "256", "--frame",
                                "rond", "--output", "zoe.png"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    renderer.showWordAvatar(QStringLiteral("Zoé"));
    renderer.setSignLine(0, QStringLiteral("Salut"));
    QCOMPARE(designToJson(readDesignFile(QStringLiteral("zoe.png"))),
             designToJson(renderer.design()));
}

// An SVG picture: well-formed XML whose ids are all unique and whose links
// all stay inside it (user pictures as PNG data with the key colour left
// out, no <text> needing our fonts); librsvg draws it as our PNG of the same
// size, round corners transparent; it opens again as its design.
void TestScalable::svgIsSelfContainedAndDrawsLikeThePng()
{
    WorkingFolder folder;
    folder.writeAllParts();
    // The hat and the mouth from drawings sharing an id, the rest from the
    // test's bitmaps. The hat is recoloured: its blue moves, its gradient
    // (hues far from blue) stays.
    QVERIFY(QDir().mkpath(QStringLiteral("Dessins")));
    QByteArray list;
    for (const auto &[part, from, to, main] :
         {std::tuple{"Ca9", "#ff0000", "#ffff00", "#2050d0"},
          std::tuple{"Bo3", "#00ff00", "#00ffff", "#ff8800"}}) {
        const QString name = QLatin1String(part);
        QFile drawing(QStringLiteral("Dessins/%1.svg").arg(name));
        QVERIFY(drawing.open(QIODevice::WriteOnly));
        drawing.write(gradientDrawing(from, to, main));
        list += QByteArray(part) + ' ' + partFingerprint(readAll(folder.facesPath(name))) + '\n';
    }
    QFile listFile(QStringLiteral("Dessins/empreintes.txt"));
    QVERIFY(listFile.open(QIODevice::WriteOnly));
    listFile.write(list);
    listFile.close();

    const QStringList options{
        "--line1",         "Salut à tous", "--colour", "tete=#3a7bd5", "--colour",
        "chapeau=#30c040", "--width",      "300",      "--frame",      "rond"};
    for (const char *file : {"a.svg", "a.png"}) {
        const Run run = runProgram(options + QStringList{"--output", QLatin1String(file)});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }
    const QByteArray svg = readAll("a.svg");

    QXmlStreamReader xml(svg);
    QStringList ids;
    QStringList links;
    int images = 0;
    int texts = 0;
    QStringList svgSizes;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"text")
            ++texts;
        if (xml.name() == u"svg" && svgSizes.isEmpty())
            svgSizes << xml.attributes().value("width").toString()
                     << xml.attributes().value("height").toString();
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            if (attribute.name() == u"id")
                ids << attribute.value().toString();
            if (attribute.name() != u"href") {
                static const QRegularExpression url(QStringLiteral(R"(url\(#([^)]+)\))"));
                for (auto match = url.globalMatch(attribute.value()); match.hasNext();)
                    links << match.next().captured(1);
                continue;
            }
            const QString target = attribute.value().toString();
            if (target.startsWith(u'#')) {
                links << target.mid(1);
                continue;
            }
            QVERIFY2(target.startsWith(QStringLiteral("data:image/png;base64,")),
                     qPrintable(target.left(40)));
            ++images;
            const QImage embedded =
                QImage::fromData(QByteArray::fromBase64(target.section(u',', 1).toLatin1()), "PNG");
            QVERIFY(!embedded.isNull());
            QVERIFY(embedded.hasAlphaChannel());
            const QImage argb = embedded.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < argb.height(); ++y)
                for (int x = 0; x < argb.width(); ++x)
                    QVERIFY(qAlpha(argb.pixel(x, y)) == 0 ||
                            (argb.pixel(x, y) & 0xffffffu) != (kKey & 0xffffffu));
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(svgSizes, QStringList({"300", "300"}));
    QCOMPARE(texts, 0);
    QVERIFY(images >= 5); // the test's bitmap parts
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    QCOMPARE(ids.count(QStringLiteral("q-Ca-shine")) + ids.count(QStringLiteral("q-Bo-shine")), 2);
    for (const QString &link : links)
        QVERIFY2(ids.contains(link), qPrintable(link));

    // librsvg's drawing against ours.
    QCOMPARE(QProcess::execute(QStringLiteral("rsvg-convert"), {"-o", "r.png", "a.svg"}), 0);
    const QImage theirs = QImage("r.png").convertToFormat(QImage::Format_ARGB32);
    const QImage ours = QImage("a.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(theirs.size(), ours.size());
    QCOMPARE(qAlpha(theirs.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(theirs.pixel(299, 299)), 0);
    qint64 sum = 0;
    qint64 far = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            const int d = distance(a, b) + std::abs(qAlpha(a) - qAlpha(b));
            sum += d;
            far += d > 60;
        }
    const double mean = double(sum) / (300 * 300);
    const double farShare = double(far) / (300 * 300);
    QVERIFY2(mean < 8 && farShare < 0.02,
             qPrintable(QStringLiteral("mean %1, far %2").arg(mean).arg(farShare)));

    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    renderer.setSignLine(0, QStringLiteral("Salut à tous"));
    renderer.setElementColour(AvatarElement::Head, QColor(0x3a, 0x7b, 0xd5));
    renderer.setElementColour(AvatarElement::Hat, QColor(0x30, 0xc0, 0x40));
    QCOMPARE(designToJson(readDesignFile(QStringLiteral("a.svg"))),
             designToJson(renderer.design()));
}

// Without --width an SVG picture takes the width of the final size, and
// refuses a quality, as PNG does.
void TestScalable::svgWithoutWidthTakesTheFinalSize()
{
    WorkingFolder folder;
    folder.writeAllParts();
    const Run run = runProgram({"--size", "4", "--output", "small.svg"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QXmlStreamReader xml(readAll("small.svg"));
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), u"svg");
    QCOMPARE(xml.attributes().value("width"), u"115");
    QCOMPARE(xml.attributes().value("height"), u"128");
    QCOMPARE(runProgram({"--quality", "50", "--output", "b.svg"}).status, 2);
    QVERIFY(!QFile::exists("b.svg"));
}

// The slider's four sizes and the stage's own pictures stay byte for byte
// what they were before pictures at any size existed (checksums taken with
// that program over the same test parts).
void TestScalable::stagePicturesUnchanged()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QStringList sums;
    for (int size = 1; size <= 4; ++size)
        for (const char *extension : {"png", "gif", "jpg", "bmp"}) {
            const QString file = QStringLiteral("a%1.%2").arg(size).arg(QLatin1String(extension));
            const Run run = runProgram({"--size", QString::number(size), "--output", file});
            QVERIFY2(run.status == 0, qPrintable(run.err));
            sums << QString::fromLatin1(
                QCryptographicHash::hash(readAll(file), QCryptographicHash::Sha1).toHex().left(12));
        }
    // Sizes 1 to 4, each as PNG, GIF, JPEG and BMP.
    const QStringList pinned{
        "b482fe410364", "d29b3206d9fa", "e289a1d013cb", "f9b8f7e3bfb0",
        "6996475baf3f", "380401c1fbc7", "30dcea646932", "1e5fe25671f4",
        "5da6ae71930e", "9dbb86e345b8", "84ec8a4db8f9", "b771c533b54b",
        "06fdc9ea9786", "17bbc431185d", "ba347562ef6a", "82c0e0194757",
    };
    if (!qEnvironmentVariableIsEmpty("QUIRO_TEST_PROGRAM"))
        qInfo("%s", qPrintable(sums.join(QStringLiteral("\", \""))));
    QCOMPARE(sums, pinned);
}

QTEST_MAIN(TestScalable)
#include "tst_scalable.moc"
