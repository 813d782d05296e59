// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Picture comparisons shared by the tests: where two pictures first differ,
// and how close a lossy one is.

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace quiro::test {

// How two pictures of different sizes differ.
inline QString sizeDifference(const QImage &a, const QImage &b)
{
    return QStringLiteral("sizes %1x%2 and %3x%4")
        .arg(a.width())
        .arg(a.height())
        .arg(b.width())
        .arg(b.height());
}

// Empty when the pictures have the same size and colours, else where and how
// they first differ. Colours only; alpha is not compared.
inline QString firstDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return sizeDifference(x, y);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if ((x.pixel(col, row) & 0xffffff) != (y.pixel(col, row) & 0xffffff))
                return QStringLiteral("pixel (%1, %2): #%3 and #%4")
                    .arg(col)
                    .arg(row)
                    .arg(x.pixel(col, row) & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(y.pixel(col, row) & 0xffffff, 6, 16, QLatin1Char('0'));
    return {};
}

// Empty when the pictures have the same size and format and the same bytes in
// every pixel (alpha included), else where and how they first differ. For
// 32-bit formats.
inline QString firstPixelDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return sizeDifference(a, b);
    if (a.format() != b.format())
        return QStringLiteral("formats %1 and %2").arg(int(a.format())).arg(int(b.format()));
    for (int row = 0; row < a.height(); ++row) {
        const auto *x = reinterpret_cast<const quint32 *>(a.constScanLine(row));
        const auto *y = reinterpret_cast<const quint32 *>(b.constScanLine(row));
        for (int col = 0; col < a.width(); ++col)
            if (x[col] != y[col])
                return QStringLiteral("pixel (%1, %2): #%3 and #%4")
                    .arg(col)
                    .arg(row)
                    .arg(x[col], 8, 16, QLatin1Char('0'))
                    .arg(y[col], 8, 16, QLatin1Char('0'));
    }
    return {};
}

// Empty when `back` shows `expected` (any pixel format): alpha 0 exactly
// where expected has alpha 0, and the same colour and alpha elsewhere.
// `colourTolerance` is the largest difference allowed per colour channel.
inline QString firstAlphaDifference(const QImage &expected, const QImage &back,
                                    int colourTolerance = 0)
{
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = back.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size())
        return sizeDifference(a, b);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const bool same = qAlpha(p) == 0
                                  ? qAlpha(q) == 0
                                  : qAlpha(q) == qAlpha(p) &&
                                        std::abs(qRed(p) - qRed(q)) <= colourTolerance &&
                                        std::abs(qGreen(p) - qGreen(q)) <= colourTolerance &&
                                        std::abs(qBlue(p) - qBlue(q)) <= colourTolerance;
            if (!same)
                return QStringLiteral("pixel (%1, %2): #%3 and #%4")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16, QLatin1Char('0'))
                    .arg(q, 8, 16, QLatin1Char('0'));
        }
    return {};
}

// Peak signal-to-noise ratio over the three colour channels, in dB; 99 for
// identical pictures.
inline double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace quiro::test
