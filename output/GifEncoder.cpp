// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/GifEncoder.h"

#include "output/EncoderSupport.h"
#include "output/GifLzw.h"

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

// The frame stored in the file: its rectangle, its LZW data and the entries
// it codes, and what is done with it before the next frame.
struct GifFrame
{
    QRect area;
    std::vector<std::uint8_t> lzw;
    int minCodeSize = 8;
    int transparent = -1;
    int disposal = DISPOSE_DO_NOT;
    int delayCs = 10;
};

void putLittle16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// The whole file: header, screen and global palette, the endless loop, and
// each frame with its delay, disposal and transparent entry.
QByteArray writeAnimatedGif(QSize size, const std::vector<GifColorType> &table,
                            const std::vector<GifFrame> &frames)
{
    int tableBits = 1;
    while ((std::size_t(1) << tableBits) < table.size())
        ++tableBits;
    QByteArray out;
    out.append("GIF89a", 6);
    putLittle16(out, size.width());
    putLittle16(out, size.height());
    out.append(char(0x80 | 0x70 | (tableBits - 1))); // a global palette, 8-bit colour
    out.append(char(0));                             // background entry
    out.append(char(0));                             // square pixels
    for (std::size_t i = 0; i < (std::size_t(1) << tableBits); ++i) {
        const GifColorType c = i < table.size() ? table[i] : GifColorType{0, 0, 0};
        out.append(char(c.Red));
        out.append(char(c.Green));
        out.append(char(c.Blue));
    }
    // The application extension that makes viewers loop: 0 repeats, forever.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const GifFrame &frame : frames) {
        out.append("\x21\xf9\x04", 3);
        out.append(char((frame.disposal << 2) | (frame.transparent >= 0 ? 1 : 0)));
        putLittle16(out, frame.delayCs);
        out.append(char(std::max(0, frame.transparent)));
        out.append(char(0));
        out.append(char(0x2c));
        putLittle16(out, frame.area.left());
        putLittle16(out, frame.area.top());
        putLittle16(out, frame.area.width());
        putLittle16(out, frame.area.height());
        out.append(char(0)); // no palette of its own, not interlaced
        out.append(char(frame.minCodeSize));
        for (std::size_t at = 0; at < frame.lzw.size(); at += 255) {
            const std::size_t length = std::min<std::size_t>(255, frame.lzw.size() - at);
            out.append(char(length));
            out.append(reinterpret_cast<const char *>(frame.lzw.data() + at), qsizetype(length));
        }
        out.append(char(0));
    }
    out.append(char(0x3b));
    return out;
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

// The palette's entries in the order the file numbers them. A frame after
// the first codes its pixels with as few bits as its highest entry allows,
// so the colours the later frames draw come first: level by level (4, 8, ...
// 128 entries), as many frames as fit below the level, the most changed
// pixels first or the fewest colours first, whichever fits more changed
// pixels, have all their colours placed there. The rest follow by how
// many later frames draw them, then by their share of the later frames and
// of the first; the clear entry comes last.
std::vector<int> paletteOrder(const std::vector<std::vector<GifByteType>> &indexed, int entries,
                              int clear)
{
    const std::size_t count = indexed.front().size();
    std::vector<std::int64_t> drawnLater(std::size_t(entries), 0);
    std::vector<std::int64_t> inFirst(std::size_t(entries), 0);
    std::vector<std::int64_t> framesDrawing(std::size_t(entries), 0);
    for (std::size_t i = 0; i < count; ++i)
        ++inFirst[indexed[0][i]];
    struct Drawing
    {
        std::vector<bool> colours;
        int distinct = 0;
        std::int64_t pixels = 0;
    };
    std::vector<Drawing> drawings;
    for (std::size_t f = 1; f < indexed.size(); ++f) {
        Drawing d{std::vector<bool>(std::size_t(entries), false)};
        for (std::size_t i = 0; i < count; ++i) {
            const int e = indexed[f][i];
            if (e == indexed[f - 1][i] || e == clear)
                continue;
            ++drawnLater[std::size_t(e)];
            ++d.pixels;
            if (!d.colours[std::size_t(e)]) {
                d.colours[std::size_t(e)] = true;
                ++d.distinct;
                ++framesDrawing[std::size_t(e)];
            }
        }
        if (d.distinct > 0)
            drawings.push_back(std::move(d));
    }
    auto byUse = [&](int a, int b) {
        if ((a == clear) != (b == clear))
            return b == clear;
        if (framesDrawing[std::size_t(a)] != framesDrawing[std::size_t(b)])
            return framesDrawing[std::size_t(a)] > framesDrawing[std::size_t(b)];
        if (drawnLater[std::size_t(a)] != drawnLater[std::size_t(b)])
            return drawnLater[std::size_t(a)] > drawnLater[std::size_t(b)];
        return inFirst[std::size_t(a)] > inFirst[std::size_t(b)];
    };
    std::stable_sort(drawings.begin(), drawings.end(),
                     [](const Drawing &a, const Drawing &b) { return a.pixels > b.pixels; });

    // Frames in the order given, each taken whole when its colours still fit
    // below the level: what is then below it, and the changed pixels of the
    // frames that fit.
    auto pack = [&](const std::vector<const Drawing *> &candidates, const std::vector<bool> &placed,
                    int held, int level, std::int64_t &fitted) {
        std::vector<bool> below = placed;
        fitted = 0;
        for (const Drawing *d : candidates) {
            if (d->distinct >= level)
                continue;
            int added = 0;
            for (int e = 0; e < entries; ++e)
                added += d->colours[std::size_t(e)] && !below[std::size_t(e)];
            if (held + added > level)
                continue;
            for (int e = 0; e < entries; ++e)
                if (d->colours[std::size_t(e)])
                    below[std::size_t(e)] = true;
            held += added;
            fitted += d->pixels;
        }
        return below;
    };
    std::vector<const Drawing *> largestFirst, fewestColoursFirst;
    for (const Drawing &d : drawings)
        largestFirst.push_back(&d);
    fewestColoursFirst = largestFirst;
    std::stable_sort(fewestColoursFirst.begin(), fewestColoursFirst.end(),
                     [](const Drawing *a, const Drawing *b) { return a->distinct < b->distinct; });

    std::vector<int> order;
    std::vector<bool> placed(std::size_t(entries), false);
    for (int level = 4; level <= 128; level *= 2) {
        std::int64_t fittedLargest = 0, fittedFewest = 0;
        const int held = int(order.size());
        const std::vector<bool> byLargest = pack(largestFirst, placed, held, level, fittedLargest);
        const std::vector<bool> byFewest =
            pack(fewestColoursFirst, placed, held, level, fittedFewest);
        const std::vector<bool> &below = fittedFewest > fittedLargest ? byFewest : byLargest;
        std::vector<int> newcomers;
        for (int e = 0; e < entries; ++e)
            if (below[std::size_t(e)] && !placed[std::size_t(e)])
                newcomers.push_back(e);
        std::stable_sort(newcomers.begin(), newcomers.end(), byUse);
        for (const int e : newcomers) {
            order.push_back(e);
            placed[std::size_t(e)] = true;
        }
    }
    std::vector<int> rest;
    for (int e = 0; e < entries; ++e)
        if (!placed[std::size_t(e)])
            rest.push_back(e);
    std::stable_sort(rest.begin(), rest.end(), byUse);
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

// The shortest LZW coding found for a frame's pixels, trying several ways:
// the coder choosing pixel by pixel (two ways of settling ties), every pixel
// left as it is transparent, every one in its colour, and by stretches (a
// stretch of pixels left as they are that all have one colour goes on in that
// colour, a stretch of several colours is all transparent, so either way it
// is one run), each with the table starting again when full or a little
// before.
std::vector<std::uint8_t> smallestCoding(const GifPixels &pixels, int minCodeSize)
{
    const std::size_t count = pixels.entry.size();
    GifPixels transparentOnly{pixels.entry, {}};
    GifPixels inTheirColours{pixels.entry, {}};
    GifPixels byStretch{pixels.entry, {}};
    GifPixels choosingInOneColour = pixels;
    for (std::size_t i = 0; i < count;) {
        if (pixels.other[i] < 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        bool oneColour = true;
        while (end < count && pixels.other[end] >= 0) {
            oneColour = oneColour && pixels.other[end] == pixels.other[i];
            inTheirColours.entry[end] = std::uint8_t(pixels.other[end]);
            ++end;
        }
        for (std::size_t k = i; k < end; ++k) {
            if (oneColour)
                byStretch.entry[k] = std::uint8_t(pixels.other[i]);
            else
                choosingInOneColour.other[k] = -1;
        }
        i = end;
    }
    std::vector<std::uint8_t> best;
    for (const int tableLimit : {4096, 4000}) {
        const GifLzwWay otherFirst{GifTies::Other, tableLimit};
        const GifLzwWay entryFirst{GifTies::Entry, tableLimit};
        const std::pair<GifLzwWay, const GifPixels *> tries[] = {{otherFirst, &pixels},
                                                                 {entryFirst, &pixels},
                                                                 {otherFirst, &choosingInOneColour},
                                                                 {otherFirst, &transparentOnly},
                                                                 {otherFirst, &inTheirColours},
                                                                 {otherFirst, &byStretch}};
        for (const auto &[way, input] : tries) {
            std::vector<std::uint8_t> lzw = gifLzwCode(*input, minCodeSize, way);
            if (best.empty() || lzw.size() < best.size())
                best = std::move(lzw);
        }
    }
    return best;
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
    int transparent = anyClear ? -1 : int(palette->count);
    for (unsigned i = 0; i < palette->count; ++i)
        if (anyClear && transparent < 0 && palette->entries[i].a == 0)
            transparent = int(i);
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

    const int entries = int(palette->count);
    const std::vector<int> order = paletteOrder(indexed, entries, transparent);
    std::vector<GifByteType> renumbered(256);
    for (int e = 0; e < 256; ++e)
        renumbered[std::size_t(e)] = GifByteType(e);
    // Without clear pixels the transparent entry is the one after the
    // palette's, outside the order.
    std::vector<GifColorType> table(std::size_t(entries) + (anyClear ? 0 : 1),
                                    GifColorType{0, 0, 0});
    for (int place = 0; place < entries; ++place) {
        const int e = order[std::size_t(place)];
        renumbered[std::size_t(e)] = GifByteType(place);
        const liq_color &c = palette->entries[e];
        table[std::size_t(place)] = GifColorType{c.r, c.g, c.b};
    }
    for (std::vector<GifByteType> &frame : indexed)
        for (GifByteType &index : frame)
            index = renumbered[index];
    transparent = renumbered[std::size_t(transparent)];

    // The rectangles. A frame stores where it differs from the one before;
    // a pixel that turns clear needs the frame before to be cleared to the
    // background (disposal 2) over a rectangle holding it, and the frame
    // after a clearing draws again whatever is not clear in that rectangle.
    std::vector<GifFrame> stored(frames.size());
    stored[0].area = QRect(0, 0, w, h);
    for (std::size_t f = 1; f < frames.size(); ++f) {
        std::vector<bool> changed(count), cleared(count);
        for (std::size_t i = 0; i < count; ++i) {
            changed[i] = indexed[f][i] != indexed[f - 1][i];
            cleared[i] = changed[i] && indexed[f][i] == transparent;
        }
        const QRect clearing = boundsOf(cleared, w, h);
        if (!clearing.isEmpty()) {
            stored[f - 1].disposal = DISPOSE_BACKGROUND;
            stored[f - 1].area |= clearing;
        }
        const QRect cleaned =
            stored[f - 1].disposal == DISPOSE_BACKGROUND ? stored[f - 1].area : QRect();
        std::vector<bool> toDraw = std::move(changed);
        for (int y = cleaned.top(); y <= cleaned.bottom(); ++y)
            for (int x = cleaned.left(); x <= cleaned.right(); ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                toDraw[i] = indexed[f][i] != transparent;
            }
        const QRect area = boundsOf(toDraw, w, h);
        stored[f].area = area.isEmpty() ? QRect(0, 0, 1, 1) : area;
    }

    // What each frame stores, against what a viewer shows when it comes.
    // A pixel to change needs its entry; a pixel that stays as it is may be
    // the frame's transparent entry or the colour it already has, whichever
    // LZW codes shorter there; a pixel to clear is the transparent entry.
    // The transparent entry of a frame is the lowest one the frame does not
    // draw with, and its codes are as narrow as its highest entry allows:
    // the palette is ordered so the colours the later frames draw come first.
    std::vector<int> shown(count, transparent);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        GifFrame &frame = stored[f];
        frame.delayCs = std::clamp((frames[f].delayMs + 5) / 10, 0, 65535);
        std::vector<bool> drawn(256, false);
        for (int y = frame.area.top(); y <= frame.area.bottom(); ++y)
            for (int x = frame.area.left(); x <= frame.area.right(); ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                const int want = indexed[f][i];
                if (want != transparent && want != shown[i])
                    drawn[std::size_t(want)] = true;
            }
        // At most 255 entries are drawn: the palette has 255 colours, or 256
        // with the clear one, which no frame draws.
        int lowestFree = 0;
        while (lowestFree < 255 && drawn[std::size_t(lowestFree)])
            ++lowestFree;
        int highest = lowestFree;
        for (int e = 0; e < 256; ++e)
            if (drawn[std::size_t(e)])
                highest = std::max(highest, e);
        int minCodeSize = 2;
        while ((1 << minCodeSize) <= highest)
            ++minCodeSize;

        const int frameTransparent = lowestFree;
        GifPixels pixels;
        for (int y = frame.area.top(); y <= frame.area.bottom(); ++y)
            for (int x = frame.area.left(); x <= frame.area.right(); ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                const int want = indexed[f][i];
                const bool asItIs = want == shown[i] && want != transparent;
                pixels.entry.push_back(
                    std::uint8_t(want == transparent || asItIs ? frameTransparent : want));
                pixels.other.push_back(asItIs && want < (1 << minCodeSize) ? std::int16_t(want)
                                                                           : std::int16_t(-1));
            }
        frame.lzw = smallestCoding(pixels, minCodeSize);
        frame.transparent = frameTransparent;
        frame.minCodeSize = minCodeSize;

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
    return writeAnimatedGif(size, table, stored);
}

} // namespace quiro
