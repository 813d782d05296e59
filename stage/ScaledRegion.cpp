// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/ScaledRegion.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace quiro {

// QImage::scaled() of a 32-bit picture (Qt 6 raster engine) zeroes a picture of
// the new size and draws the source into it through a QPainter with a scale
// transform. Which source pixel lands on each destination pixel then depends on
// which of three ways the engine takes, each rounding in its own way; they are
// followed here step for step, in the same double and 16.16 fixed-point
// arithmetic, so that any part of the scaled picture comes out byte for byte.
// tst_stage compares the two over a table of sizes: a Qt that rounds otherwise
// fails there, not in a picture.

namespace {

// The source column or row of each destination pixel along one side of the
// region, -1 where the engine leaves the pixel unwritten.
using SourceIndices = std::vector<int>;

// --- A 1 x 1 picture: filled as a solid colour over the whole scaled picture.

// The colour a one-pixel fill leaves: the engine fills with the pixel as
// QImage::pixel() reads it (opaque for RGB32), and a fully transparent
// colour draws nothing.
quint32 onePixelColour(const QImage &picture)
{
    const quint32 pixel = reinterpret_cast<const quint32 *>(picture.constScanLine(0))[0];
    if (picture.format() == QImage::Format_RGB32)
        return pixel | 0xff000000u;
    return qAlpha(pixel) == 0 ? 0u : pixel;
}

QImage onePixelRegion(const QImage &picture, qreal sx, qreal sy, int wd, int hd,
                      const QRect &region)
{
    QImage out(region.size(), picture.format());
    if (out.isNull())
        return {};
    std::memset(out.bits(), 0, size_t(out.sizeInBytes())); // raw 0, also in RGB32
    // The filled rectangle: the scaled pixel, rounded, cut to the picture.
    const QRect filled =
        QRect(0, 0, std::min(qRound(0.0 + sx), wd), std::min(qRound(0.0 + sy), hd)) & region;
    if (filled.isEmpty())
        return out;
    const quint32 colour = onePixelColour(picture);
    for (int y = filled.top(); y <= filled.bottom(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(out.scanLine(y - region.top()));
        std::fill(line + filled.left() - region.left(), line + filled.right() + 1 - region.left(),
                  colour);
    }
    return out;
}

// --- Factors below 512 and sides below 32768: the fixed-point scaler
// (qt_scale_image_32bit). It starts half a destination pixel in, rounded up
// in 1/65536ths, steps by the 16.16 ratio truncated, and leaves the last
// column or row unwritten when that rounding would read past the source.

SourceIndices fixedPointSide(int sourceLength, int rowLength, double scaledLength, int deviceLength,
                             int first, int count)
{
    const double ratio = sourceLength / scaledLength;
    const int step = int(0x00010000 * ratio);
    // The target rectangle rounded (QRectF::toRect) and cut to the picture.
    int written = std::min(qRound(scaledLength), deviceLength);
    const quint32 start = quint32(0) + quint32(qCeil(qreal(0.5) * ratio * 65536) - 1);
    if (written > 0) {
        const int last = int((start + quint32(step) * quint32(written - 1)) >> 16);
        if (last < 0 || last >= rowLength)
            --written;
    }
    SourceIndices indices(static_cast<size_t>(count), -1);
    for (int i = 0; i < count; ++i) {
        const int d = first + i;
        if (d >= 0 && d < written)
            indices[size_t(i)] = int((start + quint32(step) * quint32(d)) >> 16);
    }
    return indices;
}

// --- Larger factors or sides: the transformed texture fill. The engine
// inverts the transform (after a shift of 1/65536 "to round off correctly"),
// then fetches each row in runs of 2048 pixels; each run starts again from
// the run's first pixel centre, in 16.16 fixed point when the numbers fit,
// else in doubles, and clamps to the picture's edges.

constexpr int kFixedScale = 1 << 16;
constexpr int kRunLength = 2048;

struct Texture
{
    // The inverted matrix, with the terms a scale leaves at 0 and 1 kept, so
    // each sum below is the engine's, term for term.
    double m11 = 1, m12 = 0, m13 = 0;
    double m21 = 0, m22 = 1, m23 = 0;
    double dx = 0, dy = 0, m33 = 1;
    bool fastMatrix = false;
    int sourceWidth = 0;
    int sourceHeight = 0;
    int width = 0;  // columns filled from 0
    int height = 0; // rows filled from 0
};

Texture texture(const QImage &picture, double sx, double sy, int wd, int hd)
{
    Texture t;
    t.sourceWidth = picture.width();
    t.sourceHeight = picture.height();
    // translate(1/65536) * scale(sx, sy), then inverted.
    const double shift = 1.0 / 65536;
    const double p11 = 1.0 * sx;
    const double p22 = 1.0 * sy;
    const double p31 = shift * sx + 0.0;
    const double p32 = shift * sy + 0.0;
    t.m11 = 1. / p11;
    t.m22 = 1. / p22;
    t.dx = -p31 * t.m11;
    t.dy = -p32 * t.m22;
    const double f1 = t.m11 * t.m11 + t.m21 * t.m21;
    const double f2 = t.m12 * t.m12 + t.m22 * t.m22;
    t.fastMatrix = f1 < 1e4 && f2 < 1e4 && f1 > (1.0 / 65536) && f2 > (1.0 / 65536) &&
                   qAbs(t.dx) < 1e4 && qAbs(t.dy) < 1e4;
    // The filled rectangle: the scaled source rectangle, rounded, cut to the picture.
    t.width = std::min(qRound(0.0 + sx * double(t.sourceWidth)), wd);
    t.height = std::min(qRound(0.0 + sy * double(t.sourceHeight)), hd);
    return t;
}

bool fitsFixedPoint(const Texture &t, qreal cx, qreal cy, qsizetype length)
{
    if (!t.fastMatrix)
        return false;
    qreal fx = (t.m21 * cy + t.m11 * cx + t.dx) * kFixedScale;
    qreal fy = (t.m22 * cy + t.m12 * cx + t.dy) * kFixedScale;
    qreal minc = std::min(fx, fy);
    qreal maxc = std::max(fx, fy);
    fx += std::trunc(t.m11 * kFixedScale) * length;
    fy += std::trunc(t.m12 * kFixedScale) * length;
    minc = std::min(minc, std::min(fx, fy));
    maxc = std::max(maxc, std::max(fx, fy));
    return minc >= std::numeric_limits<int>::min() && maxc <= std::numeric_limits<int>::max();
}

// The source row of destination row y, fetched in the run starting at column x.
int textureRow(const Texture &t, int x, int y, bool fixedPoint)
{
    const qreal cx = x + qreal(0.5);
    const qreal cy = y + qreal(0.5);
    int py = 0;
    if (fixedPoint) {
        const int fy = int((t.m22 * cy + t.m12 * cx + t.dy) * kFixedScale);
        py = fy >> 16;
    } else {
        const qreal fy = t.m22 * cy + t.m12 * cx + t.dy;
        const qreal fw = t.m23 * cy + t.m13 * cx + t.m33;
        const qreal iw = fw == 0 ? 1 : 1 / fw;
        py = qFloor(fy * iw);
    }
    return std::clamp(py, 0, t.sourceHeight - 1);
}

// The source columns of the run starting at column `runStart`, for
// destination columns runStart + offset, offset in [0, count). A scale has no
// shear (m21 is 0), so they are the same for every row.
std::vector<int> textureColumns(const Texture &t, int runStart, int count, bool fixedPoint)
{
    const qreal cx = runStart + qreal(0.5);
    const qreal cy = qreal(0.5);
    std::vector<int> columns(static_cast<size_t>(count));
    if (fixedPoint) {
        const int fdx = int(t.m11 * kFixedScale);
        const int fx = int((t.m21 * cy + t.m11 * cx + t.dx) * kFixedScale);
        for (int i = 0; i < count; ++i) {
            // Stepped in int as the engine does; fitsFixedPoint() keeps it in range.
            const int at = int(quint32(fx) + quint32(fdx) * quint32(i));
            columns[size_t(i)] = std::clamp(at >> 16, 0, t.sourceWidth - 1);
        }
    } else {
        qreal fx = t.m21 * cy + t.m11 * cx + t.dx;
        qreal fw = t.m23 * cy + t.m13 * cx + t.m33;
        for (int i = 0; i < count; ++i) {
            const qreal iw = fw == 0 ? 1 : 1 / fw;
            columns[size_t(i)] = std::clamp(qFloor(fx * iw), 0, t.sourceWidth - 1);
            fx += t.m11;
            fw += t.m13;
            if (!fw)
                fw += t.m13;
        }
    }
    return columns;
}

QImage textureRegion(const QImage &picture, const Texture &t, const QRect &region)
{
    QImage out(region.size(), picture.format());
    if (out.isNull())
        return {};
    std::memset(out.bits(), 0, size_t(out.sizeInBytes())); // raw 0, also in RGB32
    const QRect filled = QRect(0, 0, t.width, t.height) & region;
    if (filled.isEmpty())
        return out;
    // Source columns per run and way of stepping, worked out when first needed.
    struct Run
    {
        std::array<std::optional<std::vector<int>>, 2> columns;
    };
    const int firstRun = filled.left() / kRunLength;
    const int lastRun = filled.right() / kRunLength;
    std::vector<Run> runs(size_t(lastRun - firstRun + 1));
    const bool transparentZero = picture.format() != QImage::Format_RGB32;

    for (int y = filled.top(); y <= filled.bottom(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(out.scanLine(y - region.top()));
        for (int run = firstRun; run <= lastRun; ++run) {
            const int runStart = run * kRunLength;
            const int runLength = std::min(kRunLength, t.width - runStart);
            const bool fixedPoint =
                fitsFixedPoint(t, runStart + qreal(0.5), y + qreal(0.5), runLength);
            std::optional<std::vector<int>> &columns =
                runs[size_t(run - firstRun)].columns[fixedPoint ? 1 : 0];
            const int from = std::max(runStart, filled.left());
            const int to = std::min(runStart + runLength, filled.right() + 1);
            if (!columns) // the same for every row: `to` depends on the run only
                columns = textureColumns(t, runStart, to - runStart, fixedPoint);
            const auto *source = reinterpret_cast<const quint32 *>(
                picture.constScanLine(textureRow(t, runStart, y, fixedPoint)));
            for (int x = from; x < to; ++x) {
                const quint32 pixel = source[(*columns)[size_t(x - runStart)]];
                line[x - region.left()] = transparentZero && qAlpha(pixel) == 0 ? 0u : pixel;
            }
        }
    }
    return out;
}

// The region from source indices along each side.
QImage indexedRegion(const QImage &picture, const QSize &regionSize, const SourceIndices &columns,
                     const SourceIndices &rows)
{
    QImage out(regionSize, picture.format());
    if (out.isNull())
        return {};
    const bool transparentZero = picture.format() != QImage::Format_RGB32;
    for (int y = 0; y < regionSize.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(out.scanLine(y));
        const int row = rows[size_t(y)];
        if (row < 0) {
            std::fill(line, line + regionSize.width(), 0u);
            continue;
        }
        const auto *source = reinterpret_cast<const quint32 *>(picture.constScanLine(row));
        for (int x = 0; x < regionSize.width(); ++x) {
            const int column = columns[size_t(x)];
            const quint32 pixel = column < 0 ? 0u : source[column];
            line[x] = transparentZero && qAlpha(pixel) == 0 ? 0u : pixel;
        }
    }
    return out;
}

// What copy() puts where the region leaves the scaled picture: QImage::fill(0),
// which is opaque black in RGB32. Inside, pixels the engine leaves unwritten
// stay 0 in every format.
void fillOutside(QImage &out, const QRect &region, int wd, int hd)
{
    if (out.format() != QImage::Format_RGB32)
        return;
    const QRect inside = QRect(0, 0, wd, hd) & region;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(out.scanLine(y - region.top()));
        auto *end = line + region.width();
        if (inside.isEmpty() || y < inside.top() || y > inside.bottom()) {
            std::fill(line, end, 0xff000000u);
            continue;
        }
        std::fill(line, line + (inside.left() - region.left()), 0xff000000u);
        std::fill(line + (inside.right() + 1 - region.left()), end, 0xff000000u);
    }
}

bool withinSource(const SourceIndices &indices, int length)
{
    return std::all_of(indices.begin(), indices.end(), [length](int i) { return i < length; });
}

QImage wholeScaledRegion(const QImage &picture, const QSize &size, const QRect &region)
{
    const QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.isNull() ? QImage() : scaled.copy(region);
}

} // namespace

QImage scaledRegion(const QImage &picture, const QSize &size, const QRect &region)
{
    if (picture.isNull() || size.isEmpty() || region.isEmpty())
        return {};
    if (size == picture.size())
        return picture.copy(region);
    const QImage::Format format = picture.format();
    // Other formats and high-density pictures take other ways through Qt; they
    // are not a layer's, so they are scaled whole.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        picture.devicePixelRatio() != 1)
        return wholeScaledRegion(picture, size, region);

    // QImage::scaled and QImage::transformed: the factors, and the size of the picture made.
    const int ws = picture.width();
    const int hs = picture.height();
    const qreal sx = qreal(size.width()) / ws;
    const qreal sy = qreal(size.height()) / hs;
    const int wd = qRound(qAbs(sx) * ws);
    const int hd = qRound(qAbs(sy) * hs);
    if (wd == 0 || hd == 0)
        return {};

    const qreal scaledWidth = sx * qreal(ws);
    const qreal scaledHeight = sy * qreal(hs);
    // QRasterPaintEngine::drawImage: beyond these its fixed-point scaler is not used.
    const bool exceedsPrecision = ws > 0x7fff || hs > 0x7fff || scaledWidth > 0x7fff ||
                                  scaledHeight > 0x7fff || sx >= 512 || sy >= 512;
    QImage out;
    if (ws == 1 && hs == 1) {
        out = onePixelRegion(picture, sx, sy, wd, hd, region);
    } else if (exceedsPrecision) {
        out = textureRegion(picture, texture(picture, sx, sy, wd, hd), region);
    } else {
        const SourceIndices columns = fixedPointSide(
            ws, int(picture.bytesPerLine() / 4), scaledWidth, wd, region.left(), region.width());
        const SourceIndices rows =
            fixedPointSide(hs, hs, scaledHeight, hd, region.top(), region.height());
        // Qt reads wherever its rounding leads; should that ever be past the
        // picture, only Qt's own scaling can say what it draws.
        if (!withinSource(columns, ws) || !withinSource(rows, hs))
            return wholeScaledRegion(picture, size, region);
        out = indexedRegion(picture, region.size(), columns, rows);
    }
    if (!out.isNull())
        fillOutside(out, region, wd, hd);
    return out;
}

} // namespace quiro
