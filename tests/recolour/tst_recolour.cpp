// SPDX-License-Identifier: GPL-3.0-or-later
// Recolouring a part picture: the main colour family moves to the chosen
// colour with its shading, everything else stays exactly as it was.

#include "stage/KeyColour.h"
#include "stage/Palettes.h"
#include "stage/PartFile.h"
#include "stage/Recolour.h"
#include "stage/StageTables.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

using namespace quiro;

namespace {

constexpr QRgb kMagenta = qRgb(255, 0, 255);
constexpr QRgb kInk = qRgb(26, 26, 26);

// What a fixture pixel must become.
enum class Expect
{
    Same,    // exactly as it was
    Main,    // the target, within one step per channel
    Darker,  // darker than the moved main colour
    Lighter, // lighter than the moved main colour
};

struct Patch
{
    QRect rect;
    QRgb colour;
    Expect expect;
};
using Patches = QList<Patch>;

// Perceptual lightness (OKLab L), worked out here independently of the code
// under test.
double lightness(QRgb c)
{
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double r = linear(qRed(c)), g = linear(qGreen(c)), b = linear(qBlue(c));
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
}

int chroma(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
}

// Drawing shades the way the part pictures do: scaled towards black, or
// mixed towards white.
QRgb darkened(QRgb c, double k)
{
    return qRgb(int(std::lround(qRed(c) * k)), int(std::lround(qGreen(c) * k)),
                int(std::lround(qBlue(c) * k)));
}

QRgb lightened(QRgb c, double t)
{
    auto up = [t](int v) { return int(std::lround(v + (255 - v) * t)); };
    return qRgb(up(qRed(c)), up(qGreen(c)), up(qBlue(c)));
}

double hueDegrees(QRgb c)
{
    return QColor::fromRgb(c).hsvHueF() * 360;
}

// A 16 x 12 picture on the key colour; later patches paint over earlier ones,
// and so does their expectation. Pixels no patch covers must stay the key.
struct Fixture
{
    QImage picture;
    std::vector<Expect> expect;
};

Fixture paint(QRgb key, const Patches &patches)
{
    Fixture f{QImage(16, 12, QImage::Format_RGB32), std::vector<Expect>(16 * 12, Expect::Same)};
    f.picture.fill(key);
    for (const Patch &patch : patches)
        for (int y = patch.rect.top(); y <= patch.rect.bottom(); ++y)
            for (int x = patch.rect.left(); x <= patch.rect.right(); ++x) {
                f.picture.setPixel(x, y, patch.colour);
                f.expect[size_t(y * 16 + x)] = patch.expect;
            }
    return f;
}

// An ink frame round the whole picture with a 1-pixel key margin.
Patch inkFrame()
{
    return {QRect(1, 1, 14, 10), kInk, Expect::Same};
}

QString at(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

QString hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffffu, 6, 16, QLatin1Char('0'));
}

bool withinOneStep(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
           std::abs(qBlue(a) - qBlue(b)) <= 1;
}

// Fill, shade and shine of one colour inside an ink frame.
Patches shadedShape(QRgb fill)
{
    return {inkFrame(),
            {QRect(2, 2, 12, 8), fill, Expect::Main},
            {QRect(2, 7, 12, 3), darkened(fill, 0.7), Expect::Darker},
            {QRect(3, 3, 4, 2), lightened(fill, 0.5), Expect::Lighter}};
}

// Checks every pixel of the recoloured fixture against its expectation, and
// that the moved colours keep their order of lightness and stay as dull,
// relative to the main colour, as they were.
void checkRecoloured(const Fixture &f, QRgb key, QColor target)
{
    const QImage out = recolour(f.picture, key, target);
    QCOMPARE(out.size(), f.picture.size());
    const QRgb targetRgb = target.rgb();

    QRgb main = 0, movedMain = 0;
    bool haveMain = false;
    for (int i = 0; i < int(f.expect.size()) && !haveMain; ++i)
        if (f.expect[size_t(i)] == Expect::Main) {
            main = f.picture.pixel(i % 16, i / 16);
            movedMain = out.pixel(i % 16, i / 16);
            haveMain = true;
        }

    std::map<QRgb, QRgb> movedColours; // original -> recoloured, for the moved pixels
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb before = f.picture.pixel(x, y), after = out.pixel(x, y);
            const QString where =
                at(x, y) + QStringLiteral(": %1 -> %2").arg(hex(before), hex(after));
            switch (f.expect[size_t(y * 16 + x)]) {
            case Expect::Same:
                QVERIFY2(after == before, qPrintable(where + QStringLiteral(" changed")));
                continue;
            case Expect::Main:
                QVERIFY2(withinOneStep(after, targetRgb),
                         qPrintable(where + QStringLiteral(", not the target ") + hex(targetRgb)));
                break;
            case Expect::Darker:
                QVERIFY(haveMain);
                QVERIFY2(lightness(after) < lightness(movedMain) - 0.01,
                         qPrintable(where + QStringLiteral(", not darker than ") + hex(movedMain)));
                break;
            case Expect::Lighter:
                QVERIFY(haveMain);
                QVERIFY2(
                    lightness(after) > lightness(movedMain) + 0.01,
                    qPrintable(where + QStringLiteral(", not lighter than ") + hex(movedMain)));
                break;
            }
            QVERIFY2(after != (key | 0xff000000u),
                     qPrintable(where + QStringLiteral(" is the key")));
            // Moved colours take the target's hue (checked where hue is reliable)...
            if (target.hsvSaturation() > 60 && chroma(after) >= 24) {
                const double d = std::fabs(hueDegrees(after) - hueDegrees(targetRgb));
                QVERIFY2(std::min(d, 360 - d) <= 15,
                         qPrintable(where + QStringLiteral(", hue far from the target's")));
            }
            // ...and a colour much duller than the main colour (a shine, a
            // shade) stays duller than the moved main colour.
            if (chroma(movedMain) >= 24 && 4 * chroma(before) < 3 * chroma(main))
                QVERIFY2(chroma(after) < chroma(movedMain),
                         qPrintable(where + QStringLiteral(", as colourful as the main colour")));
            movedColours[before] = after;
        }

    for (const auto &[a, movedA] : movedColours)
        for (const auto &[b, movedB] : movedColours)
            if (lightness(a) + 0.05 < lightness(b))
                QVERIFY2(lightness(movedA) < lightness(movedB),
                         qPrintable(QStringLiteral("%1 darker than %2, but %3 not darker than %4")
                                        .arg(hex(a), hex(b), hex(movedA), hex(movedB))));
}

QString facePath(const QString &name)
{
    return QStringLiteral(QUIRO_FACES_DIR "/") + name + QStringLiteral(".bmp");
}

QStringList allPartNames()
{
    QStringList names;
    for (const PartFamily &f : kNumberedFamilies)
        for (int n = 1; n <= f.count; ++n)
            names << QString::fromLatin1(f.prefix) + QString::number(n);
    names << QStringLiteral("Souliers") << QStringLiteral("Souliers2") << QStringLiteral("Rien");
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Patches)

class TestRecolour : public QObject
{
    Q_OBJECT

private slots:
    void movesTheMainFamily_data()
    {
        QTest::addColumn<QRgb>("key");
        QTest::addColumn<Patches>("patches");
        QTest::addColumn<QColor>("target");

        const QRgb red = qRgb(216, 48, 60), green = qRgb(47, 174, 90), blue = qRgb(47, 143, 232);
        QTest::newRow("flat_fill_becomes_the_target")
            << kMagenta << Patches{inkFrame(), {QRect(2, 2, 12, 8), red, Expect::Main}}
            << QColor(blue);
        QTest::newRow("shade_stays_darker_and_shine_lighter")
            << kMagenta << shadedShape(red) << QColor(green);
        QTest::newRow("shading_survives_a_near_black_target")
            << kMagenta << shadedShape(red) << QColor(42, 42, 50);
        QTest::newRow("shading_survives_a_near_white_target")
            << kMagenta << shadedShape(red) << QColor(238, 236, 230);
        QTest::newRow("shading_survives_a_grey_target")
            << kMagenta << shadedShape(green) << QColor(128, 128, 128);
        // A rim and an edge far below a light fill, moved onto a near-black
        // target: they stay apart instead of both sinking into black.
        QTest::newRow("deep_rim_and_edge_stay_apart_on_a_dark_target")
            << kMagenta
            << Patches{inkFrame(),
                       {QRect(2, 2, 12, 8), qRgb(250, 220, 150), Expect::Main},
                       {QRect(2, 6, 12, 2), qRgb(200, 170, 110), Expect::Darker},
                       {QRect(2, 8, 12, 1), qRgb(150, 110, 60), Expect::Darker},
                       {QRect(2, 9, 12, 1), qRgb(110, 80, 45), Expect::Darker}}
            << QColor(47, 43, 48);
        QTest::newRow("outline_only_is_unchanged")
            << kMagenta
            << Patches{inkFrame(),
                       {QRect(4, 4, 8, 1), qRgb(10, 10, 10), Expect::Same},
                       {QRect(4, 6, 8, 1), qRgb(35, 30, 20), Expect::Same}}
            << QColor(blue);
        QTest::newRow("larger_family_moves_smaller_stays")
            << kMagenta
            << Patches{inkFrame(),
                       {QRect(2, 2, 12, 5), red, Expect::Main},
                       {QRect(2, 7, 12, 3), green, Expect::Same}}
            << QColor(blue);
        // Red in two colours (32 + 28 pixels) outweighs one blue of 40.
        QTest::newRow("family_total_beats_a_single_colour")
            << kMagenta
            << Patches{{QRect(0, 0, 8, 4), red, Expect::Main},
                       {QRect(8, 0, 7, 4), darkened(red, 0.75), Expect::Darker},
                       {QRect(0, 4, 10, 4), blue, Expect::Same}}
            << QColor(green);
        QTest::newRow("key_of_the_family_hue_stays_a_hole")
            << qRgb(190, 40, 40) << shadedShape(qRgb(224, 64, 64)) << QColor(blue);
        QTest::newRow("greys_and_whites_are_unchanged")
            << kMagenta
            << Patches{inkFrame(),
                       {QRect(2, 2, 12, 3), qRgb(255, 255, 255), Expect::Same},
                       {QRect(2, 5, 12, 2), qRgb(200, 200, 200), Expect::Same},
                       {QRect(2, 7, 12, 3), qRgb(128, 128, 128), Expect::Same}}
            << QColor(blue);
        // A white hat's bluish shade is a tint, not a colour of its own.
        QTest::newRow("white_with_a_bluish_shade_is_unchanged")
            << kMagenta
            << Patches{inkFrame(),
                       {QRect(2, 2, 12, 8), qRgb(251, 251, 251), Expect::Same},
                       {QRect(2, 8, 12, 2), qRgb(213, 219, 230), Expect::Same}}
            << QColor(red);
        // Grey hair: a blue-grey fill whose outline carries the hue.
        QTest::newRow("tinted_grey_moves_with_its_coloured_outline")
            << kMagenta
            << Patches{{QRect(1, 1, 14, 10), qRgb(69, 69, 79), Expect::Darker},
                       {QRect(2, 2, 12, 8), qRgb(189, 189, 198), Expect::Main},
                       {QRect(3, 3, 4, 2), qRgb(230, 230, 238), Expect::Lighter}}
            << QColor(132, 79, 40);
        // A pale head: hand-picked shade and rim, a few degrees of hue apart.
        QTest::newRow("pale_fill_with_hand_picked_shade_and_rim")
            << kMagenta
            << Patches{{QRect(1, 1, 14, 10), qRgb(181, 138, 82), Expect::Darker},
                       {QRect(2, 2, 12, 8), qRgb(252, 235, 204), Expect::Main},
                       {QRect(2, 8, 12, 2), qRgb(240, 212, 168), Expect::Darker}}
            << QColor(94, 56, 34);
        QTest::newRow("eye_white_and_pupil_stay_round_a_moved_iris")
            << kMagenta
            << Patches{inkFrame(),
                       {QRect(2, 2, 12, 8), qRgb(255, 255, 255), Expect::Same},
                       {QRect(5, 3, 6, 6), qRgb(47, 127, 214), Expect::Main},
                       {QRect(7, 5, 2, 2), kInk, Expect::Same}}
            << QColor(120, 80, 40);
    }

    void movesTheMainFamily()
    {
        QFETCH(QRgb, key);
        QFETCH(Patches, patches);
        QFETCH(QColor, target);
        checkRecoloured(paint(key, patches), key, target);
    }

    // A shade close to its fill stays darker by the same perceptual step,
    // whatever the lightness of the target.
    void shadeKeepsItsStep_data()
    {
        QTest::addColumn<QColor>("target");
        QTest::newRow("onto_a_dark_target") << QColor(94, 56, 34);
        QTest::newRow("onto_a_light_target") << QColor(253, 230, 211);
        QTest::newRow("onto_a_target_as_light") << QColor(47, 174, 90);
    }

    void shadeKeepsItsStep()
    {
        QFETCH(QColor, target);
        const QRgb fill = qRgb(216, 48, 60), shade = darkened(fill, 0.8);
        const QImage picture = paint(kMagenta, {inkFrame(),
                                                {QRect(2, 2, 12, 8), fill, Expect::Main},
                                                {QRect(2, 7, 12, 3), shade, Expect::Darker}})
                                   .picture;
        const QImage out = recolour(picture, kMagenta, target);
        const double step = lightness(fill) - lightness(shade);
        const double moved = lightness(out.pixel(10, 4)) - lightness(out.pixel(10, 8));
        QVERIFY2(std::fabs(moved - step) <= 0.02,
                 qPrintable(QStringLiteral("step %1 became %2").arg(step).arg(moved)));
    }

    void mainColour_data()
    {
        QTest::addColumn<QRgb>("key");
        QTest::addColumn<Patches>("patches");
        QTest::addColumn<QColor>("expected");

        const QRgb red = qRgb(216, 48, 60), blue = qRgb(47, 143, 232);
        QTest::newRow("flat_fill")
            << kMagenta << Patches{inkFrame(), {QRect(2, 2, 12, 8), red, Expect::Main}}
            << QColor(red);
        QTest::newRow("fill_beats_its_own_shade") << kMagenta << shadedShape(red) << QColor(red);
        QTest::newRow("family_total_beats_a_single_colour")
            << kMagenta
            << Patches{{QRect(0, 0, 8, 4), red, Expect::Main},
                       {QRect(8, 0, 7, 4), darkened(red, 0.75), Expect::Darker},
                       {QRect(0, 4, 10, 4), blue, Expect::Same}}
            << QColor(red);
        QTest::newRow("large_key_of_a_strong_colour_is_ignored")
            << qRgb(0, 200, 0) << Patches{{QRect(6, 4, 3, 3), red, Expect::Main}} << QColor(red);
        QTest::newRow("tinted_grey_fill_with_coloured_outline")
            << kMagenta
            << Patches{{QRect(1, 1, 14, 10), qRgb(69, 69, 79), Expect::Darker},
                       {QRect(2, 2, 12, 8), qRgb(189, 189, 198), Expect::Main}}
            << QColor(189, 189, 198);
        QTest::newRow("outline_only_has_none") << kMagenta << Patches{inkFrame()} << QColor();
        QTest::newRow("greys_and_whites_have_none")
            << kMagenta
            << Patches{inkFrame(),
                       {QRect(2, 2, 12, 4), qRgb(255, 255, 255), Expect::Same},
                       {QRect(2, 6, 12, 4), qRgb(150, 150, 150), Expect::Same}}
            << QColor();
    }

    void mainColour()
    {
        QFETCH(QRgb, key);
        QFETCH(Patches, patches);
        QFETCH(QColor, expected);
        QCOMPARE(quiro::mainColour(paint(key, patches).picture, key), expected);
    }

    // The outline threshold from both sides: a channel of 39 at most is ink
    // and never moves; from 40 on, a grey is a grey and a red is a colour.
    void outlineThresholdIsForty_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("role");
        QTest::newRow("grey_39_is_an_outline") << qRgb(39, 39, 39) << int(ColourRole::Outline);
        QTest::newRow("grey_40_is_a_grey") << qRgb(40, 40, 40) << int(ColourRole::Neutral);
        QTest::newRow("red_39_is_an_outline") << qRgb(39, 0, 0) << int(ColourRole::Outline);
        QTest::newRow("red_40_is_a_colour") << qRgb(40, 0, 0) << int(ColourRole::Coloured);
    }

    void outlineThresholdIsForty()
    {
        QFETCH(QRgb, colour);
        QFETCH(int, role);
        QCOMPARE(int(colourRole(colour, kMagenta)), role);
    }

    // The target itself is the key colour: the main colour takes the nearest
    // colour one step away instead of becoming a hole.
    void targetEqualToTheKeyIsNudged()
    {
        const Fixture f = paint(kMagenta, shadedShape(qRgb(216, 48, 60)));
        const QImage out = recolour(f.picture, kMagenta, QColor(kMagenta));
        const QRgb moved = out.pixel(10, 4); // fill only
        QVERIFY(moved != kMagenta);
        QVERIFY2(withinOneStep(moved, kMagenta), qPrintable(hex(moved)));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                if (f.picture.pixel(x, y) != kMagenta)
                    QVERIFY2(out.pixel(x, y) != kMagenta, qPrintable(at(x, y)));
    }

    // The key of a picture is exactly the colour its shade would be moved to:
    // the shade is nudged off it, and the key pixels stay.
    void shadeLandingOnTheKeyIsNudged()
    {
        const QRgb fill = qRgb(216, 48, 60);
        const QColor target(47, 143, 232);
        const Patches patches = shadedShape(fill);
        const QRgb shade = darkened(fill, 0.7);
        const QRgb landing =
            recolour(paint(kMagenta, patches).picture, kMagenta, target).pixel(10, 8);
        QVERIFY(landing != shade); // the shade did move

        const Fixture f = paint(landing, patches);
        const QImage out = recolour(f.picture, landing, target);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb before = f.picture.pixel(x, y), after = out.pixel(x, y);
                if (before == landing) {
                    QVERIFY2(after == landing, qPrintable(at(x, y) + QStringLiteral(" key moved")));
                } else {
                    QVERIFY2(after != landing, qPrintable(at(x, y) + QStringLiteral(" is a hole")));
                    if (before == shade)
                        QVERIFY2(withinOneStep(after, landing), qPrintable(hex(after)));
                }
            }
    }

    // Every palette colour, as a target, keeps a shape's shading readable.
    void paletteColoursKeepShading_data()
    {
        QTest::addColumn<QColor>("target");
        auto rows = [](const char *table, const auto &palette) {
            for (const PaletteColour &c : palette)
                QTest::addRow("%s %s", table, c.name) << QColor::fromRgb(c.rgb);
        };
        rows("hair", kHairPalette);
        rows("skin", kSkinPalette);
        rows("hat", kHatPalette);
    }

    void paletteColoursKeepShading()
    {
        QFETCH(QColor, target);
        checkRecoloured(paint(kMagenta, shadedShape(qRgb(216, 48, 60))), kMagenta, target);
        if (QTest::currentTestFailed())
            return;
        checkRecoloured(paint(kMagenta, shadedShape(qRgb(252, 235, 204))), kMagenta, target);
    }

    void palettesAreNamedAndDistinct()
    {
        auto check = [](const auto &palette) {
            QSet<QString> names;
            QSet<QRgb> colours;
            for (const PaletteColour &c : palette) {
                const QString name = QString::fromUtf8(c.name);
                QVERIFY(!name.trimmed().isEmpty());
                QVERIFY2(!names.contains(name), qPrintable(name));
                QVERIFY2(!colours.contains(c.rgb), qPrintable(name));
                names.insert(name);
                colours.insert(c.rgb);
            }
        };
        check(kHairPalette);
        check(kSkinPalette);
        check(kHatPalette);
    }

    // The rendered part files, each in a dark, a mid and a light colour: key
    // and outline pixels never change, no hole appears, and the main colour
    // becomes the target.
    void realPartsKeepKeyAndOutline_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : allPartNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void realPartsKeepKeyAndOutline()
    {
        QFETCH(QString, name);
        const DecodedBitmap decoded = loadBitmapFile(facePath(name));
        const QImage picture = decoded.image.convertToFormat(QImage::Format_RGB32);
        const QRgb key = keyColourOf(picture, decoded.monochrome);
        const QColor main = quiro::mainColour(picture, key);
        for (const QColor target :
             {QColor(40, 30, 60), QColor(46, 160, 90), QColor(250, 225, 200)}) {
            const QImage out = recolour(picture, key, target);
            QCOMPARE(out.size(), picture.size());
            for (int y = 0; y < picture.height(); ++y) {
                const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
                const auto *line = reinterpret_cast<const QRgb *>(out.constScanLine(y));
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb before = in[x] | 0xff000000u, after = line[x] | 0xff000000u;
                    auto where = [&](const char *what) {
                        return name + QLatin1Char(' ') + at(x, y) +
                               QStringLiteral(" %1 -> %2: ").arg(hex(before), hex(after)) +
                               QLatin1String(what);
                    };
                    const bool nearBlack =
                        qRed(before) < 40 && qGreen(before) < 40 && qBlue(before) < 40;
                    if (before == key || nearBlack ||
                        colourRole(before, key) == ColourRole::Outline) {
                        if (after != before)
                            QFAIL(qPrintable(where("key or outline changed")));
                    } else if (after == key) {
                        QFAIL(qPrintable(where("became the key")));
                    }
                    if (main.isValid() && before == main.rgb() && after != target.rgb())
                        QFAIL(qPrintable(where("main colour not the target")));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRecolour)
#include "tst_recolour.moc"
