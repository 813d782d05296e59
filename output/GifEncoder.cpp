// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/GifEncoder.h"

#include "output/EncoderSupport.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include <gif_lib.h>
#include <libimagequant.h>

namespace quiro {

using namespace encoding;

namespace {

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
    void operator()(liq_histogram *p) const { liq_histogram_destroy(p); }
    void operator()(liq_image *p) const { liq_image_destroy(p); }
    void operator()(liq_result *p) const { liq_result_destroy(p); }
};

// The opaque palette entry nearest a colour; -1 when there is none.
int nearestOpaqueEntry(const liq_palette *palette, QRgb c)
{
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
    return best;
}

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
                const int best = nearestOpaqueEntry(palette, pixels.opaque(x, y));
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

namespace {

// A frame's pixels for the palette: RGBA bytes, the clear pixels (less than
// half opaque) all (0, 0, 0, 0), the others opaque.
std::vector<unsigned char> rgbaForPalette(const QImage &argb, bool &anyClear)
{
    std::vector<unsigned char> rgba(std::size_t(argb.width()) * std::size_t(argb.height()) * 4);
    unsigned char *p = rgba.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = row[x];
            if (qAlpha(c) < 128) {
                anyClear = true;
                p[0] = p[1] = p[2] = p[3] = 0;
            } else {
                p[0] = qRed(c);
                p[1] = qGreen(c);
                p[2] = qBlue(c);
                p[3] = 255;
            }
            p += 4;
        }
    }
    return rgba;
}

// The frame stored in the file: its rectangle, its indices there, and what
// is done with it before the next frame.
struct GifFrame
{
    QRect area;
    std::vector<GifByteType> indices;
    int disposal = DISPOSE_DO_NOT;
    int delayCs = 10;
};

void putLoopForever(GifFileType *gif)
{
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0}; // sub-block 1, 0 repeats: forever
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
        gifFailure(gif->Error);
}

// The bits GIF's LZW coding takes for a frame's indices (8-bit codes, the
// code table cleared when full, as giflib writes it): to choose the smaller
// of two ways of storing a frame without writing both.
std::size_t lzwBits(const std::vector<GifByteType> &data)
{
    constexpr int kClear = 256;
    constexpr int kFirstFree = 258;
    constexpr int kMaxCode = 4095;
    std::unordered_map<std::uint32_t, int> table;
    table.reserve(4096);
    int codeSize = 9;
    int next = kFirstFree;
    std::size_t bits = codeSize; // the clear code at the start
    int prefix = -1;
    for (const GifByteType byte : data) {
        if (prefix < 0) {
            prefix = byte;
            continue;
        }
        const std::uint32_t key = std::uint32_t(prefix) << 8 | byte;
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        bits += codeSize;
        if (next <= kMaxCode) {
            table.emplace(key, next++);
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            bits += codeSize; // a clear code, and the table starts again
            table.clear();
            next = kFirstFree;
            codeSize = 9;
        }
        prefix = byte;
    }
    (void)kClear;
    return bits + 2 * std::size_t(codeSize); // the last code and the end code
}

QRect boundsOf(const std::vector<bool> &marked, int w, int h)
{
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (marked[std::size_t(y) * w + x]) {
                if (top < 0)
                    top = y;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QByteArray encodeAnimatedGif(const Animation &frames)
{
    if (frames.empty() || frames.front().image.isNull())
        encodeFailure("GIF", QStringLiteral("une animation sans image."));
    const QSize size = frames.front().image.size();
    const int w = size.width();
    const int h = size.height();
    const std::size_t count = std::size_t(w) * std::size_t(h);

    // One palette over every frame.
    std::vector<QImage> pictures;
    std::vector<std::vector<unsigned char>> rgba;
    bool anyClear = false;
    for (const AnimationFrame &frame : frames) {
        if (frame.image.size() != size)
            encodeFailure("GIF", QStringLiteral("les images d'une animation n'ont pas la même "
                                                "taille."));
        pictures.push_back(frame.image.convertToFormat(QImage::Format_ARGB32));
        if (pictures.back().isNull())
            encodeFailure("GIF", QStringLiteral("mémoire insuffisante."));
        rgba.push_back(rgbaForPalette(pictures.back(), anyClear));
    }
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        encodeFailure("GIF", QStringLiteral("mémoire insuffisante."));
    liq_set_quality(attr.get(), 0, 100);
    // The transparent entry: one of the palette's when some pixel is clear,
    // else the 256th, used only for the pixels a frame leaves as they were.
    liq_set_max_colors(attr.get(), anyClear ? 256 : 255);
    std::unique_ptr<liq_histogram, LiqDeleter> histogram(liq_histogram_create(attr.get()));
    std::vector<std::unique_ptr<liq_image, LiqDeleter>> images;
    for (auto &bytes : rgba) {
        images.emplace_back(liq_image_create_rgba(attr.get(), bytes.data(), w, h, 0));
        if (!histogram || !images.back() ||
            liq_histogram_add_image(histogram.get(), attr.get(), images.back().get()) != LIQ_OK)
            encodeFailure("GIF", QStringLiteral("la réduction des couleurs a échoué."));
    }
    if (anyClear &&
        liq_histogram_add_fixed_color(histogram.get(), liq_color{0, 0, 0, 0}, 0) != LIQ_OK)
        encodeFailure("GIF", QStringLiteral("la réduction des couleurs a échoué."));
    liq_result *rawResult = nullptr;
    const liq_error quantized = liq_histogram_quantize(histogram.get(), attr.get(), &rawResult);
    std::unique_ptr<liq_result, LiqDeleter> result(rawResult);
    if (quantized != LIQ_OK || !result)
        encodeFailure(
            "GIF",
            QStringLiteral("la réduction des couleurs a échoué (code %1).").arg(int(quantized)));
    liq_set_dithering_level(result.get(), 0.5f);

    // Every frame remapped; a pixel whose colour is the same as in the frame
    // before keeps that frame's entry, so the dithering does not shimmer
    // where nothing moves.
    std::vector<std::vector<GifByteType>> indexed(frames.size(), std::vector<GifByteType>(count));
    for (std::size_t f = 0; f < frames.size(); ++f)
        if (liq_write_remapped_image(result.get(), images[f].get(), indexed[f].data(), count) !=
            LIQ_OK)
            encodeFailure("GIF", QStringLiteral("la réduction des couleurs a échoué."));
    const liq_palette *palette = liq_get_palette(result.get());
    std::vector<GifColorType> table(256, GifColorType{0, 0, 0});
    int transparent = anyClear ? -1 : int(palette->count);
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color &c = palette->entries[i];
        table[i] = GifColorType{c.r, c.g, c.b};
        if (anyClear && transparent < 0 && c.a == 0)
            transparent = int(i);
    }
    if (transparent < 0)
        encodeFailure("GIF", QStringLiteral("la réduction des couleurs a perdu la transparence."));
    auto nearestOpaque = [&](const unsigned char *p) {
        return GifByteType(std::max(0, nearestOpaqueEntry(palette, qRgb(p[0], p[1], p[2]))));
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char *p = rgba[f].data() + 4 * i;
            GifByteType &index = indexed[f][i];
            if (p[3] == 0)
                index = GifByteType(transparent);
            else if (f > 0 && std::memcmp(p, rgba[f - 1].data() + 4 * i, 4) == 0)
                index = indexed[f - 1][i];
            else if (index == transparent || palette->entries[index].a != 255)
                index = nearestOpaque(p);
        }
    }

    // The rectangles. A frame stores where it differs from the one before;
    // a pixel that turns clear needs the frame before to be cleared to the
    // background (disposal 2) over a rectangle holding it, and the frame
    // after a clearing redraws the whole cleared rectangle.
    std::vector<GifFrame> stored(frames.size());
    stored[0].area = QRect(0, 0, w, h);
    for (std::size_t f = 1; f < frames.size(); ++f) {
        std::vector<bool> changed(count), cleared(count);
        for (std::size_t i = 0; i < count; ++i) {
            changed[i] = indexed[f][i] != indexed[f - 1][i];
            cleared[i] = changed[i] && indexed[f][i] == transparent;
        }
        QRect area = boundsOf(changed, w, h);
        const QRect clearing = boundsOf(cleared, w, h);
        if (!clearing.isEmpty()) {
            stored[f - 1].disposal = DISPOSE_BACKGROUND;
            stored[f - 1].area |= clearing;
        }
        if (stored[f - 1].disposal == DISPOSE_BACKGROUND)
            area |= stored[f - 1].area;
        stored[f].area = area.isEmpty() ? QRect(0, 0, 1, 1) : area;
    }

    // The indices each frame stores, against what a viewer shows when it
    // comes: the transparent entry wherever that is already right.
    // Of the two ways to store a frame (the pixels it leaves as they are
    // transparent, or every pixel of its rectangle as it is), the one LZW
    // codes smaller: long runs of the transparent entry pay off in some
    // frames, the picture's own runs in others.
    std::vector<int> shown(count, transparent);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        GifFrame &frame = stored[f];
        frame.delayCs = std::clamp((frames[f].delayMs + 5) / 10, 0, 65535);
        // A third way mixes them: a pixel left as it is continues the run
        // before it, its own colour or the transparent entry.
        std::vector<GifByteType> keeping, whole, mixed;
        bool wholeIsRight = true; // no pixel to clear that is not cleared already
        for (int y = frame.area.top(); y <= frame.area.bottom(); ++y)
            for (int x = frame.area.left(); x <= frame.area.right(); ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                const int want = indexed[f][i];
                const bool asItIs = want == shown[i] || want == transparent;
                keeping.push_back(GifByteType(asItIs ? transparent : want));
                whole.push_back(GifByteType(want));
                wholeIsRight = wholeIsRight && (want != transparent || shown[i] == transparent);
                const bool continuesRun = !mixed.empty() && mixed.back() == want;
                mixed.push_back(GifByteType(asItIs && !continuesRun ? transparent : want));
            }
        std::vector<GifByteType> *best = &keeping;
        std::size_t bestBits = lzwBits(keeping);
        for (std::vector<GifByteType> *other : {&mixed, &whole}) {
            if (other == &whole && !wholeIsRight)
                continue;
            const std::size_t bits = lzwBits(*other);
            if (bits < bestBits) {
                best = other;
                bestBits = bits;
            }
        }
        frame.indices = std::move(*best);
        for (int y = frame.area.top(); y <= frame.area.bottom(); ++y)
            for (int x = frame.area.left(); x <= frame.area.right(); ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                const int want = indexed[f][i];
                shown[i] = want == transparent && shown[i] != transparent ? shown[i] : want;
            }
        if (frame.disposal == DISPOSE_BACKGROUND)
            for (int y = frame.area.top(); y <= frame.area.bottom(); ++y)
                for (int x = frame.area.left(); x <= frame.area.right(); ++x)
                    shown[std::size_t(y) * w + x] = transparent;
    }

    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> colourMap(
        GifMakeMapObject(256, table.data()), &GifFreeMapObject);
    if (!colourMap)
        encodeFailure("GIF", QStringLiteral("mémoire insuffisante."));
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, &appendGifBytes, &error);
    if (!gif)
        gifFailure(error);
    try {
        EGifSetGifVersion(gif, true);
        if (EGifPutScreenDesc(gif, w, h, 8, 0, colourMap.get()) == GIF_ERROR)
            gifFailure(gif->Error);
        putLoopForever(gif);
        for (const GifFrame &frame : stored) {
            GraphicsControlBlock control{};
            control.DisposalMode = frame.disposal;
            control.UserInputFlag = false;
            control.DelayTime = frame.delayCs;
            control.TransparentColor = transparent;
            GifByteType extension[4];
            const size_t length = EGifGCBToExtension(&control, extension);
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) ==
                    GIF_ERROR ||
                EGifPutImageDesc(gif, frame.area.left(), frame.area.top(), frame.area.width(),
                                 frame.area.height(), false, nullptr) == GIF_ERROR)
                gifFailure(gif->Error);
            for (int row = 0; row < frame.area.height(); ++row)
                if (EGifPutLine(gif,
                                const_cast<GifByteType *>(frame.indices.data()) +
                                    std::size_t(row) * frame.area.width(),
                                frame.area.width()) == GIF_ERROR)
                    gifFailure(gif->Error);
        }
    } catch (...) {
        EGifCloseFile(gif, nullptr);
        throw;
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        gifFailure(error);
    return out;
}

} // namespace quiro
