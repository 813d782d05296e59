// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ExportPicture.h"

#include "output/PngText.h"
#include "render/SvgPicture.h"

#include "base/QuiroError.h"

#include <QJsonDocument>
#include <QPainter>

namespace quiro {

namespace {

// The design in one line: a few hundred bytes in the file.
QByteArray compactDesign(const Design &design)
{
    // The JSON is parsed and written again only to drop its line breaks and indentation.
    return QJsonDocument::fromJson(designToJson(design)).toJson(QJsonDocument::Compact);
}

QByteArray pngWithDesign(const QImage &picture, const Design &design)
{
    // Compact JSON from Qt is UTF-8, so it is decoded as such for the text entry, which takes a
    // QString.
    return encodePng(picture,
                     {{QByteArray(kDesignKeyword), QString::fromUtf8(compactDesign(design))}});
}

QByteArray webpWithDesign(const QImage &picture, const Design &design, std::optional<int> quality)
{
    return encodeWebp(picture, quality, compactDesign(design));
}

} // namespace

QByteArray exportPicture(const Snapshot &snapshot, QSize size, ExportFormat format,
                         bool transparent, std::optional<int> quality)
{
    // A zero or negative side becomes 1, so a size of 0 x -5 still gives a picture of one pixel.
    const int width = std::max(1, size.width());
    const int height = std::max(1, size.height());
    // A snapshot taken without its transparent picture falls back to the opaque one, even when
    // transparency was asked for.
    const bool withAlpha =
        transparent && keepsTransparency(format) && !snapshot.transparent.isNull();
    const QImage &source = withAlpha ? snapshot.transparent : snapshot.opaque;
    QImage picture;
    // With no pixels to stretch, a white picture of the requested size is written, and PNG and
    // WebP still carry the design.
    if (source.isNull()) {
        picture = QImage(width, height, QImage::Format_RGB32);
        picture.fill(Qt::white);
    } else {
        picture = stretchNearest(source, width, height);
    }
    if (format == ExportFormat::Webp)
        return webpWithDesign(picture, snapshot.design, quality);
    // The remaining formats are encoded without the design. PNG, below, takes no quality.
    if (format != ExportFormat::Png)
        return encodeImage(picture, format, quality);
    return pngWithDesign(picture, snapshot.design);
}

QByteArray exportScalable(const QImage &picture, const Design &design, ExportFormat format,
                          const PictureBackground &background, std::optional<int> quality)
{
    // PNG, WebP and AVIF receive the picture with its alpha untouched, so they must return before
    // the steps below that cut or flatten it. AVIF gets no design.
    if (format == ExportFormat::Png)
        return pngWithDesign(picture, design);
    if (format == ExportFormat::Webp)
        return webpWithDesign(picture, design, quality);
    if (format == ExportFormat::Avif)
        return encodeImage(picture, format, quality);
    if (format == ExportFormat::Gif) {
        // One bit of transparency: a pixel is kept whole or left out.
        QImage cut = picture.convertToFormat(QImage::Format_ARGB32);
        // ARGB32 is not premultiplied, so raising the alpha to 255 leaves the colour as it is:
        // alpha 128 becomes fully opaque, while 127 turns the whole pixel into 0.
        for (int y = 0; y < cut.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(cut.scanLine(y));
            for (int x = 0; x < cut.width(); ++x)
                row[x] = qAlpha(row[x]) < 128 ? 0u : (row[x] | 0xff000000u);
        }
        return encodeImage(cut, format);
    }
    QImage flat(picture.size(), QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, not by throwing, so it is tested before
    // anything is painted.
    if (flat.isNull())
        throw QuiroError(
            QStringLiteral("Mémoire insuffisante : l'image de l'avatar n'a pas pu être écrite."));
    // A copy, because the caller's background is const and a transparent one has no colour to put
    // behind an opaque format.
    PictureBackground behind = background;
    if (behind.kind == PictureBackground::Kind::Transparent)
        behind.kind = PictureBackground::Kind::WindowColour;
    // The background goes first: a new QImage has uninitialised pixels, and the picture drawn over
    // it covers them only where it is opaque.
    fillPictureBackground(flat, behind);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    // The painter must finish with the image before it is encoded.
    painter.end();
    return encodeImage(flat, format, quality);
}

bool isAnimatable(ExportFormat format)
{
    // exportScalableFile relies on this list: after its GIF and WebP branches it writes PNG
    // without a further test, so a format added here needs a branch there.
    return format == ExportFormat::Gif || format == ExportFormat::Png ||
           format == ExportFormat::Webp;
}

QByteArray exportScalableFile(const Stage &stage, const Design &design,
                              const ScalableOptions &options, ExportFormat format,
                              std::optional<int> quality, const AnimationChoice &animation)
{
    if (!animation.isEmpty()) {
        if (!isAnimatable(format))
            throw QuiroError(QStringLiteral("Une animation s'écrit en GIF, en PNG ou en WebP, "
                                            "pas en %1.")
                                 .arg(extensionOf(format).toUpper()));
        // The width is computed from the options and tested before rendering, since
        // renderAnimation holds every frame in memory. A width of exactly 1024 passes.
        if (scalableSize(options).width() > kMaxAnimationWidth)
            throw QuiroError(QStringLiteral("Une image qui bouge a %1 pixels de large au plus.")
                                 .arg(kMaxAnimationWidth));
        const Animation frames = renderAnimation(stage, options, animation);
        // GIF takes neither the quality nor the design; WebP takes both, and PNG only the design.
        if (format == ExportFormat::Gif)
            return encodeAnimatedGif(frames);
        if (format == ExportFormat::Webp)
            return encodeAnimatedWebp(frames, quality, compactDesign(design));
        return encodeAnimatedPng(
            frames, {{QByteArray(kDesignKeyword), QString::fromUtf8(compactDesign(design))}});
    }
    // SVG is drawn from the stage itself and so leaves before renderScalable makes pixels.
    if (format == ExportFormat::Svg)
        return renderSvg(stage, options, compactDesign(design));
    // The background is passed along with the finished picture because formats without alpha need
    // it again for flattening.
    return exportScalable(renderScalable(stage, options), design, format, options.background,
                          quality);
}

} // namespace quiro
