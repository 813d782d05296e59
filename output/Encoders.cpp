// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Encoders.h"

#include "base/QuiroError.h"
#include "output/PngDeflate.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <libimagequant.h>
#include <zlib.h>

namespace quiro {

const std::array<FormatSpec, 4> kFormats = {{
    {ExportFormat::Gif, "Gif", "Image01.gif"},
    {ExportFormat::Png, "Png", "Image01.png"},
    {ExportFormat::Jpg, "Jpg", "Image01.jpg"},
    {ExportFormat::Bmp, "Bmp", "Image01.bmp"},
}};

QString extensionOf(ExportFormat format)
{
    for (const FormatSpec &row : kFormats)
        if (row.format == format)
            return QString::fromLatin1(row.fileName).section(u'.', -1);
    return {};
}

namespace {

// Largest side any encoder accepts: keeps every size computation below in
// 32 bits (a 16384 x 16384 BMP is 768 MiB) and far above the 345 x 385 stage.
constexpr int kMaxSide = 16384;

[[noreturn]] void encodeFailure(const char *format, const QString &detail)
{
    throw QuiroError(QStringLiteral("Impossible d'encoder l'image au format %1 : %2")
                         .arg(QLatin1String(format), detail));
}

void checkPicture(const QImage &image, const char *format)
{
    if (image.isNull())
        encodeFailure(format, QStringLiteral("l'image est vide."));
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        encodeFailure(format, QStringLiteral("l'image est trop grande (%1 x %2 pixels).")
                                  .arg(image.width())
                                  .arg(image.height()));
}

// The picture as opaque 0xffRRGGBB pixels, whatever its format or alpha.
QImage opaqueRgb(const QImage &image, const char *format)
{
    checkPicture(image, format);
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        encodeFailure(format, QStringLiteral("mémoire insuffisante."));
    return rgb;
}

// The picture as straight (not premultiplied) ARGB32 when it has an alpha
// channel and at least one pixel is not fully opaque; else a null image, and
// the picture is written as opaque RGB.
QImage transparentArgb(const QImage &image, const char *format)
{
    checkPicture(image, format);
    if (!image.hasAlphaChannel())
        return {};
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        encodeFailure(format, QStringLiteral("mémoire insuffisante."));
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return argb;
    }
    return {};
}

// The pixels of a 32-bit picture, read straight from its rows: the encoders
// visit every pixel, and a call into QImage for each would cost more than
// the work done with it.
class Pixels
{
public:
    explicit Pixels(const QImage &picture)
        : m_bits(picture.constBits()), m_stride(picture.bytesPerLine())
    {
    }
    QRgb raw(int x, int y) const
    {
        return reinterpret_cast<const QRgb *>(m_bits + qsizetype(y) * m_stride)[x];
    }
    // A pixel of an opaqueRgb picture, with its (unused) alpha byte set.
    QRgb opaque(int x, int y) const { return raw(x, y) | 0xff000000u; }
    // A pixel of a transparentArgb picture, every fully transparent pixel made
    // the same 0x00000000: their colour is never seen, so they share one entry.
    QRgb straight(int x, int y) const
    {
        const QRgb c = raw(x, y);
        return qAlpha(c) == 0 ? 0u : c;
    }

private:
    const uchar *m_bits;
    qsizetype m_stride;
};

// The picture as palette indices, when maxColours colours are enough to hold
// it exactly. Colours are numbered in order of first appearance.
struct ExactPalette
{
    std::vector<QRgb> colours;
    std::vector<std::uint8_t> indices; // one per pixel, row after row
};

// pixel(x, y) gives the colour that decides the index, alpha included.
template <typename PixelOf>
bool findExactPalette(int w, int h, int maxColours, PixelOf pixel, ExactPalette &out)
{
    QHash<QRgb, std::uint8_t> lookup;
    out.colours.clear();
    out.indices.assign(std::size_t(w) * std::size_t(h), 0);
    std::size_t at = 0;
    // Flat art repeats the same colour along a row; the cache spares the hash.
    QRgb lastColour = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixel(x, y);
            if (!haveLast || c != lastColour) {
                auto it = lookup.constFind(c);
                if (it == lookup.constEnd()) {
                    if (int(out.colours.size()) == maxColours)
                        return false;
                    it = lookup.insert(c, std::uint8_t(out.colours.size()));
                    out.colours.push_back(c);
                }
                lastColour = c;
                lastIndex = it.value();
                haveLast = true;
            }
            out.indices[at++] = lastIndex;
        }
    }
    return true;
}

bool findExactPalette(const QImage &rgb, int maxColours, ExactPalette &out)
{
    const Pixels pixels(rgb);
    return findExactPalette(
        rgb.width(), rgb.height(), maxColours,
        [&pixels](int x, int y) { return pixels.opaque(x, y); }, out);
}

// ---------------------------------------------------------------- GIF

int appendGifBytes(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *out = static_cast<QByteArray *>(gif->UserData);
    try {
        out->append(reinterpret_cast<const char *>(bytes), length);
    } catch (...) {
        return 0; // giflib reports a write error
    }
    return length;
}

[[noreturn]] void gifFailure(int error)
{
    const char *text = GifErrorString(error);
    encodeFailure("GIF", QStringLiteral("erreur %1 de la bibliothèque GIF (%2).")
                             .arg(error)
                             .arg(QString::fromLatin1(text ? text : "?")));
}

struct LiqDeleter
{
    void operator()(liq_attr *p) const { liq_attr_destroy(p); }
    void operator()(liq_image *p) const { liq_image_destroy(p); }
    void operator()(liq_result *p) const { liq_result_destroy(p); }
};

// Quantizes a picture of more than 256 colours with libimagequant. Cartoon
// art is mostly flat areas, which come out exact either way; half-strength
// dithering smooths the antialiased edges and gradients without speckling the
// flat areas next to them. With a transparency picture, its fully transparent
// pixels take one palette entry reserved for them, numbered `transparent` on
// return, and no other pixel takes it; else `transparent` is -1.
void quantizeForGif(const QImage &rgb, const QImage &argb, ExactPalette &out, int &transparent)
{
    constexpr float kDithering = 0.5f;
    const int w = rgb.width();
    const int h = rgb.height();
    const bool withAlpha = !argb.isNull();
    const Pixels pixels(rgb);
    const Pixels alphas(argb);
    auto isClear = [&](int x, int y) { return withAlpha && qAlpha(alphas.raw(x, y)) == 0; };
    std::vector<unsigned char> rgba(std::size_t(w) * std::size_t(h) * 4);
    unsigned char *p = rgba.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (isClear(x, y)) {
                // All the same, so the clear areas dither no error around.
                for (int i = 0; i < 4; ++i)
                    *p++ = 0;
                continue;
            }
            const QRgb c = pixels.opaque(x, y);
            *p++ = qRed(c);
            *p++ = qGreen(c);
            *p++ = qBlue(c);
            *p++ = 255;
        }
    }

    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        encodeFailure("GIF", QStringLiteral("mémoire insuffisante."));
    // Minimum quality 0: never refuse, take the best 256 colours there are.
    liq_set_quality(attr.get(), 0, 100);
    liq_set_max_colors(attr.get(), 256);
    std::unique_ptr<liq_image, LiqDeleter> image(
        liq_image_create_rgba(attr.get(), rgba.data(), w, h, 0));
    if (!image)
        encodeFailure("GIF", QStringLiteral("la réduction des couleurs a échoué."));
    // The transparent entry is always there, leaving 255 for the rest.
    if (withAlpha && liq_image_add_fixed_color(image.get(), liq_color{0, 0, 0, 0}) != LIQ_OK)
        encodeFailure("GIF", QStringLiteral("la réduction des couleurs a échoué."));
    liq_result *rawResult = nullptr;
    const liq_error quantized = liq_image_quantize(image.get(), attr.get(), &rawResult);
    std::unique_ptr<liq_result, LiqDeleter> result(rawResult);
    if (quantized != LIQ_OK || !result)
        encodeFailure(
            "GIF",
            QStringLiteral("la réduction des couleurs a échoué (code %1).").arg(int(quantized)));
    liq_set_dithering_level(result.get(), kDithering);

    out.indices.assign(std::size_t(w) * std::size_t(h), 0);
    if (liq_write_remapped_image(result.get(), image.get(), out.indices.data(),
                                 out.indices.size()) != LIQ_OK)
        encodeFailure("GIF", QStringLiteral("la réduction des couleurs a échoué."));
    // Read after remapping: the palette gets its final touches during it.
    const liq_palette *palette = liq_get_palette(result.get());
    out.colours.clear();
    transparent = -1;
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color &c = palette->entries[i];
        out.colours.push_back(qRgb(c.r, c.g, c.b));
        if (withAlpha && transparent < 0 && c.a == 0)
            transparent = int(i);
    }
    if (!withAlpha)
        return;
    if (transparent < 0)
        encodeFailure("GIF", QStringLiteral("la réduction des couleurs a perdu la transparence."));
    // The remapping weighs alpha like a colour; make sure that exactly the
    // clear pixels are transparent, each other one taking its nearest opaque
    // entry should dithering have sent it to a see-through one.
    std::size_t at = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, ++at) {
            std::uint8_t &index = out.indices[at];
            if (isClear(x, y)) {
                index = std::uint8_t(transparent);
            } else if (palette->entries[index].a != 255) {
                const QRgb c = pixels.opaque(x, y);
                int best = -1;
                int bestDistance = 0;
                for (unsigned i = 0; i < palette->count; ++i) {
                    const liq_color &e = palette->entries[i];
                    if (e.a != 255)
                        continue;
                    const int dr = e.r - qRed(c), dg = e.g - qGreen(c), db = e.b - qBlue(c);
                    const int distance = dr * dr + dg * dg + db * db;
                    if (best < 0 || distance < bestDistance) {
                        best = int(i);
                        bestDistance = distance;
                    }
                }
                if (best < 0)
                    encodeFailure("GIF", QStringLiteral("la réduction des couleurs a échoué."));
                index = std::uint8_t(best);
            }
        }
    }
}

} // namespace

QByteArray encodeGif(const QImage &image)
{
    const QImage rgb = opaqueRgb(image, "GIF");
    // The other pixels keep the colours an opaque picture would have.
    const QImage argb = transparentArgb(image, "GIF");
    ExactPalette indexed;
    int transparent = -1;
    if (argb.isNull()) {
        if (!findExactPalette(rgb, 256, indexed))
            quantizeForGif(rgb, argb, indexed, transparent);
    } else {
        // The clear pixels share the colour 0x00000000, opaque ones never
        // have alpha 0: one entry for them among the 256.
        const Pixels pixels(rgb);
        const Pixels alphas(argb);
        const auto keyOf = [&](int x, int y) {
            return qAlpha(alphas.raw(x, y)) == 0 ? QRgb(0) : pixels.opaque(x, y);
        };
        if (findExactPalette(rgb.width(), rgb.height(), 256, keyOf, indexed)) {
            const auto clear = std::find(indexed.colours.begin(), indexed.colours.end(), QRgb(0));
            transparent = int(clear - indexed.colours.begin());
            *clear = qRgb(0, 0, 0);
        } else {
            quantizeForGif(rgb, argb, indexed, transparent);
        }
    }

    // A GIF colour table holds a power of two entries, 2 at least; the extra
    // entries are black and never used.
    const int tableSize = 1 << GifBitSize(int(indexed.colours.size()));
    std::vector<GifColorType> table(tableSize, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < indexed.colours.size(); ++i) {
        const QRgb c = indexed.colours[i];
        table[i] =
            GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> colourMap(
        GifMakeMapObject(tableSize, table.data()), &GifFreeMapObject);
    if (!colourMap)
        encodeFailure("GIF", QStringLiteral("mémoire insuffisante."));

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, &appendGifBytes, &error);
    if (!gif)
        gifFailure(error);
    const int w = rgb.width();
    const int h = rgb.height();
    // EGifCloseFile frees gif on every path, so it is called exactly once.
    auto closeAfterFailure = [&gif]() {
        const int failed = gif->Error;
        EGifCloseFile(gif, nullptr);
        gifFailure(failed);
    };
    // Transparency needs the 1989 version of the format and its graphic
    // control extension; an opaque picture keeps the 1987 version.
    if (transparent >= 0)
        EGifSetGifVersion(gif, true);
    // The screen descriptor copies the colour map, which is ours to free.
    if (EGifPutScreenDesc(gif, w, h, 8, 0, colourMap.get()) == GIF_ERROR)
        closeAfterFailure();
    if (transparent >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            closeAfterFailure();
    }
    if (EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR)
        closeAfterFailure();
    for (int y = 0; y < h; ++y) {
        if (EGifPutLine(gif, indexed.indices.data() + std::size_t(y) * w, w) == GIF_ERROR)
            closeAfterFailure();
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        gifFailure(error);
    return out;
}

// ---------------------------------------------------------------- PNG

namespace {

// PNG colour types.
constexpr std::uint8_t kPngRgb = 2;
constexpr std::uint8_t kPngPalette = 3;
constexpr std::uint8_t kPngRgba = 6;

// The pixels as PNG stores them, before compression: the header fields, the
// PLTE and tRNS data when there are any, and every row behind its filter byte.
struct PngPixels
{
    int width = 0;
    int height = 0;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = kPngRgb;
    QByteArray palette;      // PLTE: 3 bytes an entry
    QByteArray transparency; // tRNS: alphas of the first entries, or the RGB key
    std::vector<std::uint8_t> rows;
};

// Room for the rows, each behind its filter byte. Every row is left
// unfiltered (filter byte 0): on flat art with antialiased edges, the other
// filters turn long runs of one colour into runs of zeros only to break them
// at every edge, and each of them, alone or chosen row by row, came out larger
// on the avatars we write.
std::uint8_t *allocateRows(PngPixels &png, std::size_t rowBytes)
{
    png.rows.assign((rowBytes + 1) * std::size_t(png.height), 0);
    return png.rows.data();
}

// Indices packed at the smallest bit depth that holds them, leftmost pixel in
// the high bits.
void packIndices(PngPixels &png, const ExactPalette &indexed)
{
    const int count = int(indexed.colours.size());
    png.colourType = kPngPalette;
    png.bitDepth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
    const int perByte = 8 / png.bitDepth;
    const std::size_t rowBytes = (std::size_t(png.width) + perByte - 1) / perByte;
    std::uint8_t *out = allocateRows(png, rowBytes);
    for (int y = 0; y < png.height; ++y) {
        std::uint8_t *row = out + (rowBytes + 1) * y + 1;
        const std::uint8_t *index = indexed.indices.data() + std::size_t(y) * png.width;
        for (int x = 0; x < png.width; ++x) {
            const int shift = 8 - png.bitDepth * (x % perByte + 1);
            row[x / perByte] |= std::uint8_t(index[x] << shift);
        }
    }
}

void appendRgb(QByteArray &to, QRgb c)
{
    to.append(char(qRed(c)));
    to.append(char(qGreen(c)));
    to.append(char(qBlue(c)));
}

PngPixels opaquePngPixels(const QImage &rgb)
{
    PngPixels png;
    png.width = rgb.width();
    png.height = rgb.height();
    ExactPalette indexed;
    if (findExactPalette(rgb, 256, indexed)) {
        for (QRgb c : indexed.colours)
            appendRgb(png.palette, c);
        packIndices(png, indexed);
        return png;
    }
    const std::size_t rowBytes = std::size_t(png.width) * 3;
    std::uint8_t *out = allocateRows(png, rowBytes);
    const Pixels source(rgb);
    for (int y = 0; y < png.height; ++y) {
        std::uint8_t *p = out + (rowBytes + 1) * y + 1;
        for (int x = 0; x < png.width; ++x) {
            const QRgb c = source.opaque(x, y);
            *p++ = std::uint8_t(qRed(c));
            *p++ = std::uint8_t(qGreen(c));
            *p++ = std::uint8_t(qBlue(c));
        }
    }
    return png;
}

// A colour that no pixel of the picture has, to stand for the transparent
// ones, or nothing when the picture uses all 16,777,216 colours.
std::optional<QRgb> unusedColour(const QImage &argb)
{
    std::vector<std::uint64_t> used((1u << 24) / 64, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            const std::uint32_t rgb = row[x] & 0xffffffu;
            used[rgb / 64] |= std::uint64_t(1) << (rgb % 64);
        }
    }
    for (std::size_t word = 0; word < used.size(); ++word)
        if (used[word] != ~std::uint64_t(0))
            for (int bit = 0; bit < 64; ++bit)
                if (!(used[word] & (std::uint64_t(1) << bit)))
                    return QRgb(0xff000000u | std::uint32_t(word * 64 + bit));
    return std::nullopt;
}

// A picture with transparency: a palette with the alphas in tRNS when at most
// 256 colours (fully transparent pixels count as one); else RGB with one
// colour no pixel uses marked transparent in tRNS, when every pixel is either
// opaque or fully transparent; else RGBA.
PngPixels transparentPngPixels(const QImage &argb)
{
    PngPixels png;
    png.width = argb.width();
    png.height = argb.height();
    const Pixels source(argb);
    ExactPalette indexed;
    if (findExactPalette(
            png.width, png.height, 256, [&source](int x, int y) { return source.straight(x, y); },
            indexed)) {
        // Entries that are not opaque go first, so that tRNS lists only them.
        const int count = int(indexed.colours.size());
        std::vector<int> order(count);
        for (int i = 0; i < count; ++i)
            order[i] = i;
        std::stable_partition(order.begin(), order.end(), [&indexed](int i) {
            return qAlpha(indexed.colours[std::size_t(i)]) != 255;
        });
        std::vector<std::uint8_t> newIndex(count);
        ExactPalette sorted;
        for (int i = 0; i < count; ++i) {
            newIndex[std::size_t(order[i])] = std::uint8_t(i);
            const QRgb c = indexed.colours[std::size_t(order[i])];
            sorted.colours.push_back(c);
            appendRgb(png.palette, c);
            if (qAlpha(c) != 255)
                png.transparency.append(char(qAlpha(c)));
        }
        sorted.indices = std::move(indexed.indices);
        for (std::uint8_t &index : sorted.indices)
            index = newIndex[index];
        packIndices(png, sorted);
        return png;
    }

    bool opaqueOrClear = true;
    for (int y = 0; y < png.height && opaqueOrClear; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < png.width; ++x)
            if (qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255) {
                opaqueOrClear = false;
                break;
            }
    }
    const std::optional<QRgb> key = opaqueOrClear ? unusedColour(argb) : std::nullopt;
    if (key) {
        // tRNS for RGB: the key's three samples as 16-bit numbers.
        for (const int sample : {qRed(*key), qGreen(*key), qBlue(*key)}) {
            png.transparency.append('\0');
            png.transparency.append(char(sample));
        }
        const std::size_t rowBytes = std::size_t(png.width) * 3;
        std::uint8_t *out = allocateRows(png, rowBytes);
        for (int y = 0; y < png.height; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            std::uint8_t *p = out + (rowBytes + 1) * y + 1;
            for (int x = 0; x < png.width; ++x) {
                const QRgb c = qAlpha(row[x]) == 0 ? *key : row[x];
                *p++ = std::uint8_t(qRed(c));
                *p++ = std::uint8_t(qGreen(c));
                *p++ = std::uint8_t(qBlue(c));
            }
        }
        return png;
    }

    png.colourType = kPngRgba;
    const std::size_t rowBytes = std::size_t(png.width) * 4;
    std::uint8_t *out = allocateRows(png, rowBytes);
    for (int y = 0; y < png.height; ++y) {
        std::uint8_t *p = out + (rowBytes + 1) * y + 1;
        for (int x = 0; x < png.width; ++x) {
            const QRgb c = source.straight(x, y);
            *p++ = std::uint8_t(qRed(c));
            *p++ = std::uint8_t(qGreen(c));
            *p++ = std::uint8_t(qBlue(c));
            *p++ = std::uint8_t(qAlpha(c));
        }
    }
    return png;
}

void putBigEndian(char *at, std::uint32_t v)
{
    at[0] = char(v >> 24);
    at[1] = char((v >> 16) & 0xff);
    at[2] = char((v >> 8) & 0xff);
    at[3] = char(v & 0xff);
}

// Ends the chunk whose length field starts at `start`: fills in the length
// and appends the checksum of its type and data.
void closeChunk(QByteArray &out, qsizetype start)
{
    const qsizetype length = out.size() - start - 8;
    putBigEndian(out.data() + start, std::uint32_t(length));
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(out.constData() + start + 4),
              uInt(length + 4));
    char stored[4];
    putBigEndian(stored, std::uint32_t(crc));
    out.append(stored, 4);
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    const qsizetype start = out.size();
    out.append(8, '\0');
    std::memcpy(out.data() + start + 4, type, 4);
    out += data;
    closeChunk(out, start);
}

// Palette pictures (flat art of a few colours, a few kilobytes of rows) go
// through zlib at its strongest level, with its default window and hash
// memory: on them it is as small as optipng -o2 and takes a few milliseconds.
constexpr int kZlibLevel = 9;
constexpr int kZlibWindowBits = 15;
constexpr int kZlibMemLevel = 8;

void zlibCompress(const std::vector<std::uint8_t> &rows, std::vector<std::uint8_t> &stream)
{
    z_stream z{};
    if (deflateInit2(&z, kZlibLevel, Z_DEFLATED, kZlibWindowBits, kZlibMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        encodeFailure("PNG", QStringLiteral("mémoire insuffisante."));
    // A whole picture's rows (1 GiB at most) and their bound fit in a chunk.
    const uLong bound = deflateBound(&z, uLong(rows.size()));
    bool grown = true;
    try {
        stream.resize(bound);
    } catch (...) {
        grown = false;
    }
    if (!grown) {
        deflateEnd(&z);
        encodeFailure("PNG", QStringLiteral("mémoire insuffisante."));
    }
    z.next_in = const_cast<Bytef *>(rows.data());
    z.avail_in = uInt(rows.size());
    z.next_out = stream.data();
    z.avail_out = uInt(bound);
    const int status = deflate(&z, Z_FINISH);
    const uLong written = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        encodeFailure("PNG", QStringLiteral("la compression a échoué (code %1).").arg(status));
    stream.resize(written);
}

// Compresses the rows into an IDAT chunk at the end of out. Pictures of many
// colours (RGB and RGBA, the avatars with their antialiased edges and text)
// go through our own DEFLATE encoder, made for such rows: at most as large as
// zlib 9 and optipng -o2 on the avatars we write, in a fraction of the time.
void appendImageData(QByteArray &out, const PngPixels &png)
{
    std::vector<std::uint8_t> stream;
    if (png.colourType == kPngPalette) {
        zlibCompress(png.rows, stream);
    } else {
        const int pixelBytes = png.colourType == kPngRgba ? 4 : 3;
        const std::size_t stride = std::size_t(png.width) * std::size_t(pixelBytes) + 1;
        try {
            deflatePngRows(png.rows.data(), png.rows.size(), stride, pixelBytes, stream);
        } catch (const std::bad_alloc &) {
            encodeFailure("PNG", QStringLiteral("mémoire insuffisante."));
        }
    }
    const qsizetype start = out.size();
    out.append(8, '\0');
    std::memcpy(out.data() + start + 4, "IDAT", 4);
    out.append(reinterpret_cast<const char *>(stream.data()), qsizetype(stream.size()));
    closeChunk(out, start);
}

} // namespace

QByteArray encodePng(const QImage &image, const QList<PngText> &texts)
{
    // Checked first, so that a bad keyword costs no compression.
    QList<QByteArray> textChunks;
    for (const PngText &text : texts)
        textChunks.append(pngTextChunkData(text));

    const QImage argb = transparentArgb(image, "PNG");
    const PngPixels png =
        argb.isNull() ? opaquePngPixels(opaqueRgb(image, "PNG")) : transparentPngPixels(argb);

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    putBigEndian(header.data(), std::uint32_t(png.width));
    putBigEndian(header.data() + 4, std::uint32_t(png.height));
    header[8] = char(png.bitDepth);
    header[9] = char(png.colourType);
    // Compression, filter method and interlacing stay 0: deflate, the five
    // standard filters, no interlacing.
    appendChunk(out, "IHDR", header);
    if (!png.palette.isEmpty())
        appendChunk(out, "PLTE", png.palette);
    if (!png.transparency.isEmpty())
        appendChunk(out, "tRNS", png.transparency);
    for (const QByteArray &chunk : textChunks)
        appendChunk(out, "iTXt", chunk);
    appendImageData(out, png);
    appendChunk(out, "IEND", {});
    return out;
}

// ---------------------------------------------------------------- JPEG

namespace {

struct FreeDeleter
{
    void operator()(unsigned char *p) const { std::free(p); }
};

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegError(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg's default prints warnings on stderr; a GUI program has nowhere to
// show them and none of them spoils the written file.
void jpegSilence(j_common_ptr) {}

struct JpegJob
{
    int quality = 90;
    int width = 0;
    int height = 0;
    unsigned char *const *rows = nullptr; // RGB, 3 bytes a pixel
    unsigned char *buffer = nullptr;      // grown by libjpeg if too small
    unsigned long size = 0;
    JpegErrors errors;
};

// Same rule as for libpng: no C++ object with a destructor in this frame,
// since libjpeg reports errors by longjmp.
bool runJpegJob(JpegJob &job)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = jpegError;
    job.errors.manager.output_message = jpegSilence;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job.buffer, &job.size);
    cinfo.image_width = JDIMENSION(job.width);
    cinfo.image_height = JDIMENSION(job.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job.quality, TRUE);
    // Full colour resolution (4:4:4): the default halves the chroma, which
    // smears the thin coloured outlines of cartoon art.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = job.rows[cinfo.next_scanline];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage &image, int quality)
{
    const QImage rgb = opaqueRgb(image, "JPEG");
    const int w = rgb.width();
    const int h = rgb.height();
    std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 3);
    std::vector<unsigned char *> rows(h);
    const Pixels source(rgb);
    for (int y = 0; y < h; ++y) {
        unsigned char *p = pixels.data() + std::size_t(y) * w * 3;
        rows[y] = p;
        for (int x = 0; x < w; ++x) {
            const QRgb c = source.opaque(x, y);
            *p++ = qRed(c);
            *p++ = qGreen(c);
            *p++ = qBlue(c);
        }
    }

    // Give libjpeg a buffer larger than any quality-90 file of this picture,
    // so that it never has to grow it: the buffer it would grow into is lost if
    // an error follows, since libjpeg keeps no public pointer to it.
    const unsigned long capacity = (unsigned long)(pixels.size()) + 65536;
    std::unique_ptr<unsigned char, FreeDeleter> initial(
        static_cast<unsigned char *>(std::malloc(capacity)));
    if (!initial)
        encodeFailure("JPEG", QStringLiteral("mémoire insuffisante."));
    JpegJob job;
    job.quality = quality;
    job.width = w;
    job.height = h;
    job.rows = rows.data();
    job.buffer = initial.get();
    job.size = capacity;
    if (!runJpegJob(job))
        encodeFailure("JPEG", QStringLiteral("erreur de la bibliothèque JPEG (%1).")
                                  .arg(QString::fromLocal8Bit(job.errors.message)));
    // After a successful run job.buffer is the buffer holding the file.
    std::unique_ptr<unsigned char, FreeDeleter> grown(job.buffer != initial.get() ? job.buffer
                                                                                  : nullptr);
    return QByteArray(reinterpret_cast<const char *>(job.buffer), qsizetype(job.size));
}

// ---------------------------------------------------------------- BMP

namespace {

void putU16(char *at, std::uint16_t v)
{
    at[0] = char(v & 0xff);
    at[1] = char(v >> 8);
}

void putU32(char *at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xff);
}

// File header and BITMAPINFOHEADER of an uncompressed bottom-up bitmap whose
// rows hold `stride` bytes, followed by its colour table.
QByteArray bmpHeaders(int w, int h, int bitCount, const QList<QRgb> &palette, std::uint32_t stride)
{
    const std::uint32_t headers = 14 + 40 + 4 * std::uint32_t(palette.size());
    const std::uint32_t imageSize = stride * std::uint32_t(h);
    QByteArray out(qsizetype(headers + imageSize), '\0');
    char *d = out.data();
    // File header.
    d[0] = 'B';
    d[1] = 'M';
    putU32(d + 2, headers + imageSize);
    putU32(d + 10, headers); // offset of the pixels
    // BITMAPINFOHEADER.
    putU32(d + 14, 40);
    putU32(d + 18, std::uint32_t(w));
    putU32(d + 22, std::uint32_t(h)); // positive height: bottom row first
    putU16(d + 26, 1);                // planes
    putU16(d + 28, std::uint16_t(bitCount));
    putU32(d + 30, 0); // BI_RGB, no compression
    putU32(d + 34, imageSize);
    putU32(d + 38, 3780); // 96 dots per inch, in dots per metre
    putU32(d + 42, 3780);
    putU32(d + 46, std::uint32_t(palette.size())); // colours used; 0 means none or all
    // Important colours stay 0.
    char *entry = d + 54;
    for (QRgb c : palette) {
        entry[0] = char(qBlue(c));
        entry[1] = char(qGreen(c));
        entry[2] = char(qRed(c));
        entry[3] = 0;
        entry += 4;
    }
    return out;
}

} // namespace

QByteArray encodeBmp(const QImage &image)
{
    const QImage rgb = opaqueRgb(image, "BMP");
    const int w = rgb.width();
    const int h = rgb.height();
    // Rows are padded to a multiple of 4 bytes.
    const std::uint32_t stride = (std::uint32_t(w) * 3 + 3) & ~3u;
    QByteArray out = bmpHeaders(w, h, 24, {}, stride);
    char *pixels = out.data() + 54;
    const Pixels source(rgb);
    for (int y = 0; y < h; ++y) {
        char *row = pixels + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = source.opaque(x, y);
            *row++ = char(qBlue(c));
            *row++ = char(qGreen(c));
            *row++ = char(qRed(c));
        }
    }
    return out;
}

QByteArray encodeIndexedBmp(const QImage &indexed)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.colorCount() < 1 ||
        indexed.colorCount() > 256)
        encodeFailure("BMP", QStringLiteral("une image à palette de 256 couleurs au plus est "
                                            "attendue."));
    if (indexed.width() > kMaxSide || indexed.height() > kMaxSide)
        encodeFailure("BMP", QStringLiteral("l'image est trop grande."));
    const int w = indexed.width();
    const int h = indexed.height();
    const std::uint32_t stride = (std::uint32_t(w) + 3) & ~3u;
    const QList<QRgb> palette = indexed.colorTable();
    QByteArray out = bmpHeaders(w, h, 8, palette, stride);
    char *pixels = out.data() + 54 + 4 * palette.size();
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + std::size_t(h - 1 - y) * stride, indexed.constScanLine(y),
                    std::size_t(w));
    return out;
}

QByteArray encodeImage(const QImage &image, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Gif:
        return encodeGif(image);
    case ExportFormat::Png:
        return encodePng(image);
    case ExportFormat::Jpg:
        return encodeJpeg(image);
    case ExportFormat::Bmp:
        return encodeBmp(image);
    }
    throw QuiroError(QStringLiteral("Format d'image inconnu (%1).").arg(int(format)));
}

// Target pixel (x, y) takes source pixel (x * srcW / w, y * srcH / h), in
// integer arithmetic rounding down. Shrinking drops whole source rows and
// columns, enlarging repeats them; the first target row and column take the
// first source ones, and no target pixel reaches past the source's last.
QImage stretchNearest(const QImage &src, int w, int h)
{
    if (src.isNull())
        throw QuiroError(QStringLiteral("Impossible d'agrandir ou de réduire une image vide."));
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        throw QuiroError(
            QStringLiteral("Taille d'image finale impossible : %1 x %2 pixels.").arg(w).arg(h));
    // Straight ARGB keeps alpha; premultiplied input becomes straight, the
    // form the encoders read.
    const QImage::Format format =
        src.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage rgb = src.convertToFormat(format);
    // The first final size is the snapshot's own: every pixel maps to itself.
    if (rgb.width() == w && rgb.height() == h)
        return rgb;
    QImage dst(w, h, format);
    if (rgb.isNull() || dst.isNull())
        throw QuiroError(QStringLiteral("Mémoire insuffisante pour l'image finale."));
    const std::int64_t srcW = rgb.width();
    const std::int64_t srcH = rgb.height();
    std::vector<int> column(w);
    for (int x = 0; x < w; ++x)
        column[x] = int(x * srcW / w);
    for (int y = 0; y < h; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(rgb.constScanLine(int(y * srcH / h)));
        auto *to = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] = from[column[x]];
    }
    return dst;
}

} // namespace quiro
