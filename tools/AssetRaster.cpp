#include "tools/AssetRaster.h"

#include "stage/QuiroError.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace quiro::assets {

namespace {

constexpr QRgb kOpaque = 0xff000000u;

QRgb opaque(QRgb c)
{
    return c | kOpaque;
}

void putLe16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void putLe32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// File header and BITMAPINFOHEADER for an uncompressed bottom-up bitmap.
QByteArray bmpHeaders(int width, int height, int bitCount, int paletteSize, int imageBytes)
{
    const int offset = 14 + 40 + paletteSize * 4;
    QByteArray out;
    out.append("BM");
    putLe32(out, quint32(offset + imageBytes));
    putLe32(out, 0); // reserved
    putLe32(out, quint32(offset));
    putLe32(out, 40);
    putLe32(out, quint32(width));
    putLe32(out, quint32(height)); // positive: rows stored bottom-up
    putLe16(out, 1);               // planes
    putLe16(out, bitCount);
    putLe32(out, 0); // BI_RGB
    putLe32(out, quint32(imageBytes));
    putLe32(out, 3780); // 96 dpi in pixels per metre
    putLe32(out, 3780);
    putLe32(out, quint32(paletteSize));
    putLe32(out, 0);
    return out;
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw QuiroError(QStringLiteral("Impossible d'écrire %1 : %2").arg(path, f.errorString()));
}

} // namespace

QImage thresholdAlpha(const QImage &drawing)
{
    QImage src = drawing.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? opaque(line[x]) : 0u;
    }
    return src;
}

bool drawingUses(const QImage &thresholded, QRgb rgb)
{
    const QRgb wanted = opaque(rgb);
    for (int y = 0; y < thresholded.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(thresholded.constScanLine(y));
        for (int x = 0; x < thresholded.width(); ++x)
            if (line[x] == wanted)
                return true;
    }
    return false;
}

QRgb chooseFreeKey(const QImage &thresholded, QRgb preferred)
{
    const QImage img = thresholded.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> used;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) == 255)
                used.insert(line[x]);
    }
    QRgb key = opaque(preferred);
    // Step the blue channel down from the preferred key, then the green one up:
    // the first colour the drawing does not use wins, so the choice is stable.
    for (int g = 0; g < 256; ++g) {
        for (int b = 0; b < 256; ++b) {
            const QRgb candidate =
                qRgb(qRed(key), (qGreen(key) + g) % 256, (qBlue(key) + 256 - b) % 256);
            if (!used.contains(candidate))
                return candidate;
        }
    }
    throw QuiroError(QStringLiteral("Aucune couleur de fond libre pour ce dessin"));
}

QImage flattenOnKey(const QImage &thresholded, QRgb key)
{
    const QRgb k = opaque(key);
    const QImage src = thresholded.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (qAlpha(in[x]) < 128) {
                line[x] = k;
            } else if (opaque(in[x]) == k) {
                const int b = qBlue(k);
                line[x] = qRgb(qRed(k), qGreen(k), b == 255 ? 254 : b + 1);
            } else {
                line[x] = opaque(in[x]);
            }
        }
    }
    return out;
}

QImage keyToAlpha(const QImage &keyed, QRgb key)
{
    const QRgb k = opaque(key);
    QImage out = keyed.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (opaque(line[x]) == k)
                line[x] = 0u;
    }
    return out;
}

QRect drawnBounds(const QImage &keyed, QRgb key)
{
    const QRgb k = opaque(key);
    const QImage img = keyed.convertToFormat(QImage::Format_RGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (opaque(line[x]) == k)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QRgb dominantColour(const QImage &keyed, QRgb key)
{
    const QRgb k = opaque(key);
    const QImage img = keyed.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (opaque(line[x]) != k)
                ++counts[opaque(line[x])];
    }
    QRgb best = k;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

void writeBmp24(const QString &path, const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const int stride = (img.width() * 3 + 3) & ~3;
    QByteArray out = bmpHeaders(img.width(), img.height(), 24, 0, stride * img.height());
    out.reserve(out.size() + stride * img.height());
    for (int y = img.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        for (int pad = img.width() * 3; pad < stride; ++pad)
            out.append('\0');
    }
    writeWhole(path, out);
}

void writeBmp8(const QString &path, const QImage &indexed)
{
    if (indexed.format() != QImage::Format_Indexed8)
        throw QuiroError(QStringLiteral("Image à palette attendue pour %1").arg(path));
    const QList<QRgb> palette = indexed.colorTable();
    const int stride = (indexed.width() + 3) & ~3;
    QByteArray out = bmpHeaders(indexed.width(), indexed.height(), 8, int(palette.size()),
                                stride * indexed.height());
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    for (int y = indexed.height() - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char *>(indexed.constScanLine(y)), indexed.width());
        for (int pad = indexed.width(); pad < stride; ++pad)
            out.append('\0');
    }
    writeWhole(path, out);
}

qint64 writeJpeg(const QString &path, const QImage &image, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        throw QuiroError(QStringLiteral("Impossible d'écrire %1").arg(path));

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr); // libjpeg's default handler exits on a fatal error
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const long size = std::ftell(file);
    if (std::fclose(file) != 0)
        throw QuiroError(QStringLiteral("Impossible d'écrire %1").arg(path));
    return size;
}

QImage toIndexed8(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> index;
    QList<QRgb> palette;
    for (int y = 0; y < rgb.height() && palette.size() <= 256; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = opaque(line[x]);
            if (!index.contains(c)) {
                index.insert(c, int(palette.size()));
                palette.append(c);
            }
        }
    }
    if (palette.size() > 256)
        return rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            dst[x] = uchar(index.value(opaque(line[x])));
    }
    return out;
}

} // namespace quiro::assets
