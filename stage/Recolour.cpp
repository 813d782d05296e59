// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/Recolour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quiro {

namespace {

// Every channel below this is an outline: the outline ink and the darkest
// shades drawn next to it. The darkest fills (black hair, black hats) start
// at about 46 and stay recolourable.
constexpr int kOutlineMaxChannel = 40;
// A colour whose saturation (max - min) / max is below this is a white or a
// grey: it cannot make a family on its own.
constexpr double kNeutralSaturation = 0.10;
// A colour joins the main family only with at least this much chroma
// (max - min): below it the hue is rounding noise of a pure grey.
constexpr int kMinFamilyChroma = 6;
// Hue distance (degrees, HSV hue) within which colours are one family. Shades
// scaled towards black and shines mixed towards white keep their HSV hue
// exactly, and so do the blends with the grey outline ink; hand-picked shades
// stay within a few degrees.
constexpr double kHueTolerance = 20.0;
// Perceptual lightness (OKLab L) distance below the main colour within which
// a shade keeps its exact difference; further down (rims, edges blending into
// the outline) the rest of the range to black is scaled to fit.
constexpr double kKeptLightnessStep = 0.15;
// A family colour's chroma relative to the main colour's is carried over up to
// this factor, so no moved colour has more chroma than the target. Pale and
// greyish fills (a cream head, grey hair) have rims and shades with much more
// chroma than themselves, which on a rich target would turn garish.
constexpr double kMaxChromaRatio = 1.0;

QRgb opaque(QRgb c)
{
    return c | 0xff000000u;
}

int maxChannel(QRgb c)
{
    return std::max({qRed(c), qGreen(c), qBlue(c)});
}

int chromaOf(QRgb c)
{
    return maxChannel(c) - std::min({qRed(c), qGreen(c), qBlue(c)});
}

// HSV hue in degrees [0, 360); meaningless for a colour without chroma.
double hueOf(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const int hi = std::max({r, g, b});
    const double chroma = chromaOf(c);
    if (chroma == 0)
        return 0;
    double h;
    if (hi == r)
        h = (g - b) / chroma;
    else if (hi == g)
        h = (b - r) / chroma + 2;
    else
        h = (r - g) / chroma + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

double hueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// sRGB channel value to linear light, for the 256 possible values.
const std::array<float, 256> &linearTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[i] = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

struct Oklab
{
    double L, a, b;
};

// OKLab (Björn Ottosson's published matrices): L is perceptual lightness in
// [0, 1], (a, b) the chroma plane.
Oklab oklabOf(QRgb c)
{
    const auto &lin = linearTable();
    const double r = lin[qRed(c)], g = lin[qGreen(c)], b = lin[qBlue(c)];
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Linear-light RGB of an OKLab colour; channels may fall outside [0, 1].
std::array<double, 3> linearOf(const Oklab &c)
{
    const double l_ = c.L + 0.3963377774 * c.a + 0.2158037573 * c.b;
    const double m_ = c.L - 0.1055613458 * c.a - 0.0638541728 * c.b;
    const double s_ = c.L - 0.0894841775 * c.a - 1.2914855480 * c.b;
    const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
    return {4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s};
}

bool inGamut(const std::array<double, 3> &rgb)
{
    constexpr double margin = 1e-6;
    return std::all_of(rgb.begin(), rgb.end(),
                       [](double v) { return v >= -margin && v <= 1 + margin; });
}

int srgbChannel(double linear)
{
    const double v =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return std::clamp(int(std::lround(v * 255)), 0, 255);
}

// The colour of lightness L and chroma (a, b), with its chroma reduced (hue
// and lightness kept) as far as needed to be shown in sRGB.
QRgb displayable(double L, double a, double b)
{
    L = std::clamp(L, 0.0, 1.0);
    Oklab c{L, a, b};
    if (!inGamut(linearOf(c))) {
        double lo = 0, hi = 1; // share of the chroma kept
        for (int i = 0; i < 16; ++i) {
            const double mid = (lo + hi) / 2;
            (inGamut(linearOf({L, a * mid, b * mid})) ? lo : hi) = mid;
        }
        c = {L, a * lo, b * lo};
    }
    const auto rgb = linearOf(c);
    return qRgb(srgbChannel(rgb[0]), srgbChannel(rgb[1]), srgbChannel(rgb[2]));
}

// Distinct colours of a picture with their pixel counts, in first-seen
// order. Part pictures hold a few hundred distinct colours (mostly the edge
// blends between shapes), so an open-addressing table keyed by colour
// replaces a lookup per pixel with a lookup per change of colour along a row.
struct ColourCounts
{
    std::vector<QRgb> colours;
    std::vector<int> counts;
    std::vector<int> table; // index into colours, -1 when free
    quint32 mask = 0;

    int find(QRgb c) const
    {
        for (quint32 i = (c * 2654435761u) >> 8 & mask;; i = (i + 1) & mask) {
            const int at = table[i];
            if (at < 0 || colours[size_t(at)] == c)
                return at;
        }
    }

    int add(QRgb c)
    {
        if (colours.size() * 2 >= table.size())
            grow();
        quint32 i = (c * 2654435761u) >> 8 & mask;
        while (table[i] >= 0 && colours[size_t(table[i])] != c)
            i = (i + 1) & mask;
        if (table[i] < 0) {
            table[i] = int(colours.size());
            colours.push_back(c);
            counts.push_back(0);
        }
        return table[i];
    }

    void grow()
    {
        const size_t size = std::max<size_t>(1024, table.size() * 2);
        table.assign(size, -1);
        mask = quint32(size - 1);
        for (size_t n = 0; n < colours.size(); ++n) {
            quint32 i = (colours[n] * 2654435761u) >> 8 & mask;
            while (table[i] >= 0)
                i = (i + 1) & mask;
            table[i] = int(n);
        }
    }
};

ColourCounts coloursOf(const QImage &rgb32)
{
    ColourCounts counted;
    counted.grow();
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0, h = rgb32.height(); y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb32.constScanLine(y));
        for (int x = 0, w = rgb32.width(); x < w; ++x) {
            const QRgb c = opaque(line[x]);
            if (c != last || lastIndex < 0) {
                last = c;
                lastIndex = counted.add(c);
            }
            ++counted.counts[size_t(lastIndex)];
        }
    }
    return counted;
}

// Whether a colour can belong to a family: anything but the key, outlines
// and pure greys (whose hue is rounding noise).
bool hasFamilyHue(QRgb c, QRgb key)
{
    const ColourRole role = colourRole(c, key);
    return (role == ColourRole::Coloured || role == ColourRole::Neutral) &&
           chromaOf(c) >= kMinFamilyChroma;
}

// Index of the main colour among the counted colours, or -1. Colours with a
// family hue are counted in a histogram of whole-degree hues; of the hue
// windows (+-tolerance) that hold at least one coloured (not neutral) colour,
// the one holding most pixels is the main family, and its most frequent
// colour the main colour. Tinted greys thus count with the colour they tint
// (grey hair with its blue-grey outline) but cannot make a family alone (a
// white hat's bluish shade).
int mainColourIndex(const ColourCounts &counted, QRgb key)
{
    std::array<qint64, 360> pixelsByHue{};
    std::array<qint64, 360> colouredByHue{};
    for (size_t i = 0; i < counted.colours.size(); ++i) {
        const QRgb c = counted.colours[i];
        if (!hasFamilyHue(c, key))
            continue;
        const size_t bin = size_t(int(hueOf(c)) % 360);
        pixelsByHue[bin] += counted.counts[i];
        if (colourRole(c, key) == ColourRole::Coloured)
            colouredByHue[bin] += counted.counts[i];
    }
    const int reach = int(kHueTolerance);
    int bestCentre = -1;
    qint64 bestTotal = 0;
    for (int centre = 0; centre < 360; ++centre) {
        qint64 total = 0, coloured = 0;
        for (int d = -reach; d <= reach; ++d) {
            const size_t bin = size_t((centre + d + 360) % 360);
            total += pixelsByHue[bin];
            coloured += colouredByHue[bin];
        }
        if (coloured > 0 && total > bestTotal) {
            bestTotal = total;
            bestCentre = centre;
        }
    }
    if (bestCentre < 0)
        return -1;
    int best = -1;
    for (size_t i = 0; i < counted.colours.size(); ++i) {
        const QRgb c = counted.colours[i];
        if (!hasFamilyHue(c, key) || hueDistance(int(hueOf(c)), bestCentre) > reach)
            continue;
        const int n = counted.counts[i];
        if (best < 0 || n > counted.counts[size_t(best)] ||
            (n == counted.counts[size_t(best)] && c < counted.colours[size_t(best)]))
            best = int(i);
    }
    return best;
}

// The new lightness of a family colour of lightness `l`, for a main colour of
// lightness `from` moving to `to`; increasing in `l`, inside [0, 1].
//
// Darker colours: within kKeptLightnessStep of the main colour (shades) the
// difference is kept as it is; further down (rims, edges blending into the
// outline) the rest of the way to black is scaled linearly, as a blend with
// the ink would be.
//
// Lighter colours (shines): the difference is scaled by the square root of
// the ratio of the room left above the target to the room above the main
// colour, halfway (geometrically) between keeping the difference and keeping
// its share of the room to white. A shine drawn on a pale fill, squeezed
// under white, thus still shows on a dark target, and a shine moved onto a
// paler target bends so white stays white.
double movedLightness(double l, double from, double to)
{
    if (l <= from) {
        const double step = std::min({kKeptLightnessStep, from / 2, to / 2});
        if (from - l <= step)
            return to - (from - l);
        return (to - step) * l / (from - step);
    }
    const double roomFrom = 1 - from, roomTo = 1 - to;
    if (roomTo <= 0 || roomFrom <= 0)
        return std::max(to, l);
    const double scale = std::sqrt(roomTo / roomFrom);
    const double share = std::min(1.0, (l - from) / roomFrom);
    if (scale >= 1)
        return to + scale * (l - from);
    // slope `scale` at the main colour, white at white
    return to + roomTo * (1 - std::pow(1 - share, scale * roomFrom / roomTo));
}

// A family colour moved to the target: the target's hue, the lightness moved
// as above, and the target's chroma scaled by the colour's chroma relative to
// the main colour's (a pale shine stays pale, an edge blending into the ink
// stays dull), brought into sRGB by displayable().
QRgb movedColour(const Oklab &colour, const Oklab &main, const Oklab &target)
{
    const double mainChroma = std::hypot(main.a, main.b);
    const double ratio =
        mainChroma > 0 ? std::min(kMaxChromaRatio, std::hypot(colour.a, colour.b) / mainChroma)
                       : 1.0;
    return displayable(movedLightness(colour.L, main.L, target.L), target.a * ratio,
                       target.b * ratio);
}

// One step away from the key colour on the blue channel, so a recoloured
// pixel never turns into a hole.
QRgb avoidKey(QRgb c, QRgb key)
{
    if (opaque(c) != opaque(key))
        return c;
    const int b = qBlue(c);
    return qRgb(qRed(c), qGreen(c), b < 255 ? b + 1 : b - 1);
}

} // namespace

ColourRole colourRole(QRgb colour, QRgb key)
{
    const QRgb c = opaque(colour);
    if (c == opaque(key))
        return ColourRole::Key;
    const int hi = maxChannel(c);
    if (hi < kOutlineMaxChannel)
        return ColourRole::Outline;
    if (chromaOf(c) < kNeutralSaturation * hi)
        return ColourRole::Neutral;
    return ColourRole::Coloured;
}

QColor mainColour(const QImage &picture, QRgb key)
{
    if (picture.isNull())
        return {};
    const ColourCounts counted = coloursOf(picture.convertToFormat(QImage::Format_RGB32));
    const int main = mainColourIndex(counted, key);
    return main < 0 ? QColor() : QColor::fromRgb(counted.colours[size_t(main)]);
}

ColourRule::ColourRule(QRgb main, QRgb key, QRgb target)
    : m_changes(true), m_main(opaque(main)), m_key(key), m_target(opaque(target)),
      m_mainHue(hueOf(main))
{
}

ColourRule::ColourRule(const QImage &picture, QRgb key, const QColor &target)
{
    if (picture.isNull() || !target.isValid())
        return;
    const ColourCounts counted = coloursOf(picture.convertToFormat(QImage::Format_RGB32));
    const int main = mainColourIndex(counted, key);
    if (main >= 0)
        *this = ColourRule(counted.colours[size_t(main)], key, target.rgb());
}

QRgb ColourRule::apply(QRgb colour) const
{
    const QRgb c = opaque(colour);
    if (!m_changes || !hasFamilyHue(c, m_key) || hueDistance(hueOf(c), m_mainHue) > kHueTolerance)
        return c;
    const QRgb shade =
        c == m_main ? m_target : movedColour(oklabOf(c), oklabOf(m_main), oklabOf(m_target));
    return avoidKey(shade, m_key);
}

QImage recolour(const QImage &picture, QRgb key, const QColor &target)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    if (out.isNull() || !target.isValid())
        return out;
    const ColourCounts counted = coloursOf(out);
    const int main = mainColourIndex(counted, key);
    if (main < 0)
        return out;
    const ColourRule rule(counted.colours[size_t(main)], key, target.rgb());

    // The new colour of every distinct colour; unchanged outside the family.
    std::vector<QRgb> moved(counted.colours.size());
    for (size_t i = 0; i < counted.colours.size(); ++i)
        moved[i] = rule.apply(counted.colours[i]);

    // The picture is still shared with its source: bits() copies it, and is
    // null when there is no memory for the copy.
    if (!out.bits())
        return {};
    QRgb last = 0, lastMoved = 0;
    bool haveLast = false;
    for (int y = 0, h = out.height(); y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0, w = out.width(); x < w; ++x) {
            const QRgb c = opaque(line[x]);
            if (!haveLast || c != last) {
                last = c;
                lastMoved = moved[size_t(counted.find(c))];
                haveLast = true;
            }
            line[x] = lastMoved;
        }
    }
    return out;
}

} // namespace quiro
