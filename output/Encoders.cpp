#include "output/Encoders.h"

#include "base/QuiroError.h"

#include <QHash>
#include <QString>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <libimagequant.h>
#include <png.h>

namespace quiro {

const std::array<FormatSpec, 4> kFormats = {{
    {ExportFormat::Gif, "Gif", "Image01.gif"},
    {ExportFormat::Png, "Png", "Image01.png"},
    {ExportFormat::Jpg, "Jpg", "Image01.jpg"},
    {ExportFormat::Bmp, "Bmp", "Image01.bmp"},
}};

namespace {

// Largest side any encoder accepts: keeps every size computation below in
// 32 bits (a 16384 x 16384 BMP is 768 MiB) and far above the 345 x 385 stage.
constexpr int kMaxSide = 16384;

[[noreturn]] void encodeFailure(const char *format, const QString &detail)
{
    throw QuiroError(QStringLiteral("Impossible d'encoder l'image au format %1 : %2")
                         .arg(QLatin1String(format), detail));
}

// The picture as opaque 0xffRRGGBB pixels, whatever its format or alpha.
QImage opaqueRgb(const QImage &image, const char *format)
{
    if (image.isNull())
        encodeFailure(format, QStringLiteral("l'image est vide."));
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        encodeFailure(format, QStringLiteral("l'image est trop grande (%1 x %2 pixels).")
                                  .arg(image.width())
                                  .arg(image.height()));
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        encodeFailure(format, QStringLiteral("mémoire insuffisante."));
    return rgb;
}

QRgb pixelAt(const QImage &rgb, int x, int y)
{
    return reinterpret_cast<const QRgb *>(rgb.constScanLine(y))[x] | 0xff000000u;
}

// The picture as palette indices, when maxColours colours are enough to hold
// it exactly. Colours are numbered in order of first appearance.
struct ExactPalette
{
    std::vector<QRgb> colours;
    std::vector<std::uint8_t> indices; // one per pixel, row after row
};

bool findExactPalette(const QImage &rgb, int maxColours, ExactPalette &out)
{
    const int w = rgb.width();
    const int h = rgb.height();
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
            const QRgb c = pixelAt(rgb, x, y);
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
// flat areas next to them.
void quantizeForGif(const QImage &rgb, ExactPalette &out)
{
    constexpr float kDithering = 0.5f;
    const int w = rgb.width();
    const int h = rgb.height();
    std::vector<unsigned char> rgba(std::size_t(w) * std::size_t(h) * 4);
    unsigned char *p = rgba.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixelAt(rgb, x, y);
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
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color &c = palette->entries[i];
        out.colours.push_back(qRgb(c.r, c.g, c.b));
    }
}

} // namespace

QByteArray encodeGif(const QImage &image)
{
    const QImage rgb = opaqueRgb(image, "GIF");
    ExactPalette indexed;
    if (!findExactPalette(rgb, 256, indexed))
        quantizeForGif(rgb, indexed);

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
    // The screen descriptor copies the colour map, which is ours to free.
    if (EGifPutScreenDesc(gif, w, h, 8, 0, colourMap.get()) == GIF_ERROR)
        closeAfterFailure();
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

struct PngJob
{
    QByteArray *out = nullptr;
    int width = 0;
    int height = 0;
    int colourType = 0;
    int bitDepth = 8;
    const png_color *palette = nullptr;
    int paletteSize = 0;
    png_bytep *rows = nullptr;
    char message[256] = {};
};

void pngError(png_structp png, png_const_charp message)
{
    auto *job = static_cast<PngJob *>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message ? message : "?");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngAppend(png_structp png, png_bytep data, png_size_t length)
{
    auto *job = static_cast<PngJob *>(png_get_io_ptr(png));
    bool appended = true;
    try {
        job->out->append(reinterpret_cast<const char *>(data), qsizetype(length));
    } catch (...) {
        appended = false;
    }
    // Jump out only once the catch block is left.
    if (!appended)
        png_error(png, "out of memory");
}

void pngFlush(png_structp) {}

// libpng reports errors by longjmp, which must not cross any C++ object with a
// destructor: everything with one lives in the caller, and this frame holds
// plain pointers only.
bool runPngJob(PngJob &job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, pngError, pngWarning);
    if (!png) {
        std::snprintf(job.message, sizeof job.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(job.message, sizeof job.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job, pngAppend, pngFlush);
    png_set_IHDR(png, info, png_uint_32(job.width), png_uint_32(job.height), job.bitDepth,
                 job.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (job.palette)
        png_set_PLTE(png, info, job.palette, job.paletteSize);
    // Flat art compresses best unfiltered: filters turn long runs of one
    // colour into runs of zeros only to break them at every edge.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, job.rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QByteArray encodePng(const QImage &image)
{
    const QImage rgb = opaqueRgb(image, "PNG");
    const int w = rgb.width();
    const int h = rgb.height();

    PngJob job;
    std::vector<png_color> palette;
    std::vector<png_byte> pixels;
    std::size_t stride = 0;
    ExactPalette indexed;
    if (findExactPalette(rgb, 256, indexed)) {
        const int count = int(indexed.colours.size());
        job.bitDepth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
        job.colourType = PNG_COLOR_TYPE_PALETTE;
        for (QRgb c : indexed.colours)
            palette.push_back(
                png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        job.palette = palette.data();
        job.paletteSize = count;
        // Pack the indices, leftmost pixel in the high bits.
        const int perByte = 8 / job.bitDepth;
        stride = (std::size_t(w) + perByte - 1) / perByte;
        pixels.assign(stride * h, 0);
        for (int y = 0; y < h; ++y) {
            png_byte *row = pixels.data() + stride * y;
            const std::uint8_t *index = indexed.indices.data() + std::size_t(y) * w;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - job.bitDepth * (x % perByte + 1);
                row[x / perByte] |= png_byte(index[x] << shift);
            }
        }
    } else {
        job.colourType = PNG_COLOR_TYPE_RGB;
        stride = std::size_t(w) * 3;
        pixels.resize(stride * h);
        png_byte *p = pixels.data();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = pixelAt(rgb, x, y);
                *p++ = png_byte(qRed(c));
                *p++ = png_byte(qGreen(c));
                *p++ = png_byte(qBlue(c));
            }
        }
    }
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y)
        rows[y] = pixels.data() + stride * y;

    QByteArray out;
    job.out = &out;
    job.width = w;
    job.height = h;
    job.rows = rows.data();
    if (!runPngJob(job))
        encodeFailure("PNG", QStringLiteral("erreur de la bibliothèque PNG (%1).")
                                 .arg(QString::fromLatin1(job.message)));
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
    for (int y = 0; y < h; ++y) {
        unsigned char *p = pixels.data() + std::size_t(y) * w * 3;
        rows[y] = p;
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixelAt(rgb, x, y);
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
QByteArray bmpHeaders(int w, int h, int bitCount, const QList<QRgb> &palette,
                      std::uint32_t stride)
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
    for (int y = 0; y < h; ++y) {
        char *row = pixels + std::size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixelAt(rgb, x, y);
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
    const QImage rgb = src.convertToFormat(QImage::Format_RGB32);
    QImage dst(w, h, QImage::Format_RGB32);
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
