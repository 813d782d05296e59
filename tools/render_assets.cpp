// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time renderer: part files, built-in pictures, catalogue strip, shoe
// picker, the help page's picture, and on request a contact sheet for
// reviewing the artwork.
//
//   quiro-render-assets --parts DIR --faces DIR --builtin-src DIR --builtin-out DIR
//                       [--help-picture FILE] [--drawings DIR] [--placeholders]
//   quiro-render-assets --contact DIR --faces DIR [--seed N]
//   quiro-render-assets --part-sheets DIR --faces DIR
//   quiro-render-assets --icon SVG --icon-out DIR --icon-name NAME --icon-sizes 16,22,...
//                       [--icon-drawing N=SVG]...
//
// Everything is rendered in one run so the build starts one process only.

#include "base/QuiroError.h"
#include "catalogue/CatalogueTable.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "stage/KeyColour.h"
#include "stage/Palettes.h"
#include "stage/PartCache.h"
#include "stage/PartFile.h"
#include "stage/Recolour.h"
#include "stage/Stage.h"
#include "stage/StageTables.h"
#include "tools/AssetRaster.h"
#include "tools/StripComposer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QSvgRenderer>

#include <cstdio>
#include <map>
#include <memory>

using namespace quiro;
using namespace quiro::assets;

namespace {

// Key colour tried first for every part file; another is taken when the
// drawing uses it.
constexpr QRgb kPartKey = 0xffff00ff;
constexpr int kStripQuality = 95;

struct PartSpec
{
    QString name;
    LayerId layer;
    QSize canvas;
};

QList<PartSpec> partSpecs()
{
    QList<PartSpec> specs;
    auto canvasOf = [](LayerId id) {
        const Box b = resetBox(id);
        return QSize(b.width, b.height);
    };
    for (const PartFamily &f : kNumberedFamilies)
        for (int n = 1; n <= f.count; ++n)
            specs.append(
                {QString::fromLatin1(f.prefix) + QString::number(n), f.layer, canvasOf(f.layer)});
    specs.append({QStringLiteral("Souliers"), LayerId::Sou, canvasOf(LayerId::Sou)});
    specs.append({QStringLiteral("Souliers2"), LayerId::Sou, canvasOf(LayerId::Sou)});
    specs.append({QStringLiteral("Rien"), LayerId::Sou, QSize(8, 8)});
    return specs;
}

enum class Background
{
    FixedKey,
    FreeKey,
    Opaque,
    Alpha
};

struct BuiltinSpec
{
    const char *file; // resource name; the source is the same stem with ".svg"
    QSize size;
    Background background;
    QRgb key;
};

QSize boxSize(LayerId id)
{
    return {layerSpec(id).box.width, layerSpec(id).box.height};
}

QList<BuiltinSpec> builtinSpecs()
{
    const QRgb layerKey = 0xff000000u | kBuiltinKeyRgb;
    const QRgb arrowKey = qRgb(85, 109, 141);
    const QRgb glyphGrey = qRgb(242, 242, 242);
    return {
        {"tete.bmp", boxSize(LayerId::Tete), Background::FixedKey, layerKey},
        {"p2.bmp", boxSize(LayerId::P2), Background::FixedKey, layerKey},
        {"main.bmp", boxSize(LayerId::Main), Background::FixedKey, layerKey},
        {"p1.bmp", QSize(kSignBoardBox.width, kSignBoardBox.height), Background::Opaque, 0},
        {"image1.bmp", QSize(31, 30), Background::FixedKey, arrowKey},
        {"image2.bmp", QSize(31, 30), Background::FixedKey, arrowKey},
        {"image3.bmp", QSize(30, 31), Background::FixedKey, arrowKey},
        {"image4.bmp", QSize(30, 31), Background::FixedKey, arrowKey},
        {"ela.bmp", QSize(72, 20), Background::FixedKey, glyphGrey},
        {"mai.bmp", QSize(72, 20), Background::FixedKey, glyphGrey},
        {"close.bmp", QSize(45, 20), Background::FixedKey, qRgb(255, 128, 128)},
        {"web.bmp", QSize(16, 16), Background::FreeKey, kPartKey},
        {"move.bmp", QSize(45, 20), Background::FreeKey, kPartKey},
        {"sos.bmp", QSize(16, 16), Background::FreeKey, kPartKey},
        {"floppy.bmp", QSize(16, 16), Background::FixedKey, qRgb(255, 255, 255)},
        {"icon.png", QSize(48, 48), Background::Alpha, 0},
    };
}

QImage renderSvg(const QString &path, const QSize &expected)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        throw QuiroError(QStringLiteral("SVG illisible : %1").arg(path));
    if (renderer.defaultSize() != expected)
        throw QuiroError(QStringLiteral("%1 mesure %2 x %3 au lieu de %4 x %5")
                             .arg(path)
                             .arg(renderer.defaultSize().width())
                             .arg(renderer.defaultSize().height())
                             .arg(expected.width())
                             .arg(expected.height()));
    QImage image(expected, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&p);
    p.end();
    return image;
}

// Stand-in for a part whose source is not drawn yet: a dashed outline and the
// part's name, unmistakable on the stage and in the strip.
QImage placeholder(const PartSpec &part)
{
    QImage image(part.canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(part.canvas)).adjusted(1.5, 1.5, -1.5, -1.5);
    if (part.layer == LayerId::Tete) {
        p.setBrush(QColor(200, 200, 200));
        p.setPen(QPen(QColor(90, 90, 90), 3));
        p.drawEllipse(r);
    }
    if (part.name != QLatin1String("Rien")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(230, 30, 30), 2, Qt::DashLine));
        p.drawRect(r);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        font.setPixelSize(std::clamp(part.canvas.height() / 3, 8, 28));
        p.setFont(font);
        p.setPen(QColor(230, 30, 30));
        p.drawText(r, Qt::AlignCenter, part.name + QStringLiteral("?"));
    }
    p.end();
    return image;
}

struct Options
{
    QString parts, faces, builtinSrc, builtinOut, contact, partSheets, helpPicture;
    QString drawings; // the part drawings and the fingerprints of their files
    bool placeholders = false;
    quint32 seed = 1;
    QString icon, iconOut, iconName;
    QList<int> iconSizes;
    std::map<int, QString> iconDrawings; // size -> drawing made for that pixel grid
};

QList<int> sizeList(const QString &text)
{
    QList<int> sizes;
    for (const QString &item : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int size = item.toInt(&ok);
        if (!ok || size < 1 || size > 1024)
            throw QuiroError(QStringLiteral("Taille d'icône invalide : %1").arg(item));
        sizes.append(size);
    }
    return sizes;
}

// SIZE=SVG: the drawing made for that size.
void addIconDrawing(Options &o, const QString &arg)
{
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    const QList<int> size = eq > 0 ? sizeList(arg.left(eq)) : QList<int>();
    if (size.size() != 1 || eq + 1 == arg.size())
        throw QuiroError(QStringLiteral("--icon-drawing attend TAILLE=SVG : %1").arg(arg));
    o.iconDrawings[size.front()] = arg.mid(eq + 1);
}

Options parseArgs(const QStringList &args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&]() {
            if (i + 1 >= args.size())
                throw QuiroError(QStringLiteral("Valeur manquante après %1").arg(a));
            return args[++i];
        };
        if (a == QLatin1String("--parts"))
            o.parts = value();
        else if (a == QLatin1String("--faces"))
            o.faces = value();
        else if (a == QLatin1String("--builtin-src"))
            o.builtinSrc = value();
        else if (a == QLatin1String("--builtin-out"))
            o.builtinOut = value();
        else if (a == QLatin1String("--contact"))
            o.contact = value();
        else if (a == QLatin1String("--part-sheets"))
            o.partSheets = value();
        else if (a == QLatin1String("--help-picture"))
            o.helpPicture = value();
        else if (a == QLatin1String("--drawings"))
            o.drawings = value();
        else if (a == QLatin1String("--seed"))
            o.seed = value().toUInt();
        else if (a == QLatin1String("--icon"))
            o.icon = value();
        else if (a == QLatin1String("--icon-out"))
            o.iconOut = value();
        else if (a == QLatin1String("--icon-name"))
            o.iconName = value();
        else if (a == QLatin1String("--icon-sizes"))
            o.iconSizes = sizeList(value());
        else if (a == QLatin1String("--icon-drawing"))
            addIconDrawing(o, value());
        else if (a == QLatin1String("--placeholders"))
            o.placeholders = true;
        else
            throw QuiroError(QStringLiteral("Option inconnue : %1").arg(a));
    }
    return o;
}

void makeDir(const QString &path)
{
    if (!QDir().mkpath(path))
        throw QuiroError(QStringLiteral("Impossible de créer le dossier %1").arg(path));
}

// ---- The help page's picture ---------------------------------------------------

// An avatar from the chosen pictures, each layer at its reset box, drawn as
// the stage draws it, on the window's colour or on nothing.
QImage composeAvatar(const std::map<LayerId, KeyedPicture> &chosen,
                     StageBackground background = StageBackground::WindowColour)
{
    Stage stage;
    stage.signBoard().setVisible(false);
    for (const LayerSpec &layerDef : kLayerSpecs) {
        Layer &layer = stage.layer(layerDef.id);
        const auto it = chosen.find(layerDef.id);
        layer.setVisible(it != chosen.end());
        if (it == chosen.end())
            continue;
        layer.setPicture(it->second.image);
        layer.setBox(resetBox(layerDef.id));
    }
    return stage.render(background);
}

KeyedPicture recoloured(const KeyedPicture &part, QRgb colour)
{
    return {recolour(part.image, part.key, QColor::fromRgb(colour)), part.key};
}

// Smallest rectangle holding every pixel that is not fully transparent.
QRect opaqueBounds(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QRect bounds;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 0)
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

// The default avatar, without its hat and its accessory so that the hair
// shows whole, in three colours of the hair palette (dark brown, blond,
// ginger) on its hair, beard and eyebrows: what "Couleur de l'élément…" does.
// Each avatar is cut to the drawing and shown at full size on the window's
// colour, its colour's name below it.
QImage hairColoursPicture(const PartLookup &parts)
{
    std::map<LayerId, KeyedPicture> avatar;
    for (const DefaultPart &d : kDefaultParts)
        if (d.id != LayerId::Ca && d.id != LayerId::Di)
            avatar[d.id] = parts(QString::fromLatin1(d.part));
    const LayerId hairy[] = {LayerId::Ch, LayerId::Ba, LayerId::So};
    const int shown[] = {1, 5, 4};

    QList<QImage> avatars;
    QRect drawn;
    for (const int index : shown) {
        std::map<LayerId, KeyedPicture> chosen = avatar;
        for (const LayerId layer : hairy)
            chosen[layer] = recoloured(avatar.at(layer), kHairPalette[size_t(index)].rgb);
        drawn |= opaqueBounds(composeAvatar(chosen, StageBackground::Transparent));
        avatars.append(composeAvatar(chosen));
    }
    if (drawn.isEmpty())
        throw QuiroError(QStringLiteral("L'avatar de l'image d'aide est vide"));

    constexpr int margin = 14, gap = 10, captionHeight = 34;
    const QRect cut = drawn.adjusted(-margin, -margin, margin, margin)
                          .intersected(QRect(0, 0, kStageWidth, kStageHeight));
    QImage picture(cut.width() * int(std::size(shown)) + gap * int(std::size(shown) - 1),
                   cut.height() + captionHeight, QImage::Format_RGB32);
    picture.fill(QColor(28, 50, 62)); // the help page's darkest panel
    QPainter p(&picture);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(19);
    font.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(font);
    p.setPen(Qt::white);
    for (int i = 0; i < avatars.size(); ++i) {
        const int left = i * (cut.width() + gap);
        p.drawImage(QPoint(left, 0), avatars[i], cut);
        p.drawText(QRect(left, cut.height(), cut.width(), captionHeight), Qt::AlignCenter,
                   QString::fromUtf8(kHairPalette[size_t(shown[i])].name));
    }
    p.end();
    return picture;
}

void writeHelpPicture(const QString &path, const PartLookup &parts)
{
    makeDir(QFileInfo(path).absolutePath());
    writeFileSafely(path, encodePng(hairColoursPicture(parts)));
}

int renderAll(const Options &o)
{
    if (o.parts.isEmpty() || o.faces.isEmpty() || o.builtinSrc.isEmpty() || o.builtinOut.isEmpty())
        throw QuiroError(
            QStringLiteral("--parts, --faces, --builtin-src et --builtin-out sont requis"));
    const QList<PartSpec> specs = partSpecs();
    if (specs.size() != kPartFileCount)
        throw QuiroError(QStringLiteral("La liste des fichiers de parties est incomplète"));

    QStringList missing;
    for (const PartSpec &s : specs)
        if (!QFileInfo::exists(o.parts + QLatin1Char('/') + s.name + QStringLiteral(".svg")))
            missing.append(s.name + QStringLiteral(".svg"));
    if (!missing.isEmpty() && !o.placeholders) {
        std::fprintf(stderr, "quiro-render-assets: %lld source(s) manquante(s) dans %s :\n  %s\n",
                     qint64(missing.size()), qPrintable(o.parts),
                     qPrintable(missing.join(QLatin1Char(' '))));
        return 1;
    }
    makeDir(o.faces);
    makeDir(o.builtinOut);
    if (!o.drawings.isEmpty())
        makeDir(o.drawings);
    QByteArray fingerprints;

    std::map<QString, KeyedPicture> parts;
    for (const PartSpec &s : specs) {
        const QString svg = o.parts + QLatin1Char('/') + s.name + QStringLiteral(".svg");
        const QImage drawing = QFileInfo::exists(svg) ? renderSvg(svg, s.canvas) : placeholder(s);
        const QImage thresholded = thresholdAlpha(drawing);
        const QRgb key = chooseFreeKey(thresholded, kPartKey);
        KeyedPicture keyed{flattenOnKey(thresholded, key), key};
        if (s.name == QLatin1String("Rien") && !drawnBounds(keyed.image, key).isEmpty())
            throw QuiroError(QStringLiteral("Rien.svg doit rester vide"));
        const QByteArray bmp = encodeBmp(keyed.image);
        writeFileSafely(o.faces + QLatin1Char('/') + s.name + QStringLiteral(".bmp"), bmp);
        // The drawing beside the fingerprint of the file made from it: pictures
        // at any size draw a part from its drawing while its file is this one.
        if (!o.drawings.isEmpty() && QFileInfo::exists(svg)) {
            QFile source(svg);
            if (!source.open(QIODevice::ReadOnly))
                throw QuiroError(QStringLiteral("Impossible de lire %1").arg(svg));
            writeFileSafely(o.drawings + QLatin1Char('/') + s.name + QStringLiteral(".svg"),
                            source.readAll());
            fingerprints += s.name.toUtf8() + ' ' + partFingerprint(bmp) + '\n';
        }
        parts.emplace(s.name, std::move(keyed));
    }
    if (!o.drawings.isEmpty())
        writeFileSafely(o.drawings + QStringLiteral("/empreintes.txt"), fingerprints);

    for (const BuiltinSpec &b : builtinSpecs()) {
        const QString file = QString::fromLatin1(b.file);
        const QString stem = QFileInfo(file).completeBaseName();
        const QImage drawing =
            renderSvg(o.builtinSrc + QLatin1Char('/') + stem + QStringLiteral(".svg"), b.size);
        const QString out = o.builtinOut + QLatin1Char('/') + file;
        switch (b.background) {
        case Background::FixedKey:
            writeFileSafely(out, encodeBmp(flattenOnKey(thresholdAlpha(drawing), b.key)));
            break;
        case Background::FreeKey: {
            const QImage t = thresholdAlpha(drawing);
            writeFileSafely(out, encodeBmp(flattenOnKey(t, chooseFreeKey(t, b.key))));
            break;
        }
        case Background::Opaque: {
            QImage flat(drawing.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter p(&flat);
            p.drawImage(0, 0, drawing);
            p.end();
            writeFileSafely(out, encodeBmp(flat));
            break;
        }
        case Background::Alpha:
            if (!drawing.convertToFormat(QImage::Format_ARGB32).save(out, "PNG"))
                throw QuiroError(QStringLiteral("Impossible d'écrire %1").arg(out));
            break;
        }
    }

    const PartLookup lookup = [&parts](const QString &name) -> const KeyedPicture & {
        const auto it = parts.find(name);
        if (it == parts.end())
            throw QuiroError(QStringLiteral("Partie inconnue dans le catalogue : %1").arg(name));
        return it->second;
    };
    const QByteArray strip = encodeJpeg(composeStrip(lookup), kStripQuality);
    writeFileSafely(o.builtinOut + QStringLiteral("/strip.jpg"), strip);
    writeFileSafely(o.builtinOut + QStringLiteral("/shoes.bmp"),
                    encodeIndexedBmp(toIndexed8(composeShoePicker(lookup))));
    const qint64 stripBytes = strip.size();
    if (!o.helpPicture.isEmpty())
        writeHelpPicture(o.helpPicture, lookup);

    std::printf("quiro-render-assets: %d parties (%lld provisoires), strip.jpg %lld octets "
                "(qualité %d, 4:4:4)\n",
                kPartFileCount, qint64(missing.size()), stripBytes, kStripQuality);
    if (!missing.isEmpty())
        std::printf("quiro-render-assets: PROVISOIRE pour : %s\n",
                    qPrintable(missing.join(QLatin1Char(' '))));
    return 0;
}

// ---- Program icon -------------------------------------------------------------

// The program's icon at each size, square, in the layout of an icon theme:
// DIR/<n>x<n>/apps/NAME.png. The main drawing is scaled from its own size to
// every size that has no drawing of its own. The small sizes have their own
// (--icon-drawing N=SVG), drawn on an N x N grid with edges on pixel
// boundaries: shrunk, the main drawing's thin lines and small shapes turn to
// blur. Such a drawing is rendered 1:1, so its view box must be exactly N x N.
int renderIcons(const Options &o)
{
    if (o.iconOut.isEmpty() || o.iconName.isEmpty() || o.iconSizes.isEmpty())
        throw QuiroError(QStringLiteral("--icon-out, --icon-name et --icon-sizes sont requis"));
    auto load = [](const QString &file) {
        auto renderer = std::make_unique<QSvgRenderer>(file);
        if (!renderer->isValid())
            throw QuiroError(QStringLiteral("SVG illisible : %1").arg(file));
        return renderer;
    };
    const std::unique_ptr<QSvgRenderer> main = load(o.icon);
    for (const auto &[size, file] : o.iconDrawings)
        if (!o.iconSizes.contains(size))
            throw QuiroError(
                QStringLiteral("%1 dessinée pour %2 px, taille absente de --icon-sizes")
                    .arg(file)
                    .arg(size));
    for (const int size : o.iconSizes) {
        std::unique_ptr<QSvgRenderer> own;
        if (const auto it = o.iconDrawings.find(size); it != o.iconDrawings.end()) {
            own = load(it->second);
            if (own->viewBoxF() != QRectF(0, 0, size, size))
                throw QuiroError(
                    QStringLiteral("%1 : viewBox attendue 0 0 %2 %2").arg(it->second).arg(size));
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        (own ? *own : *main).render(&p, QRectF(0, 0, size, size));
        p.end();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(o.iconOut).arg(size);
        makeDir(dir);
        const QString out = dir + QLatin1Char('/') + o.iconName + QStringLiteral(".png");
        if (!image.convertToFormat(QImage::Format_ARGB32).save(out, "PNG"))
            throw QuiroError(QStringLiteral("Impossible d'écrire %1").arg(out));
    }
    std::printf("quiro-render-assets: icône %s en %lld tailles, %lld dessinées à la taille\n",
                qPrintable(o.iconName), qint64(o.iconSizes.size()), qint64(o.iconDrawings.size()));
    return 0;
}

// ---- Contact sheet -----------------------------------------------------------

KeyedPicture loadPart(const QString &faces, const QString &name)
{
    const QImage image = loadBitmapFile(faces + QLatin1Char('/') + name + QStringLiteral(".bmp"))
                             .image.convertToFormat(QImage::Format_RGB32);
    return {image, keyColourOf(image)};
}

void saveSheet(const QImage &sheet, const QString &path)
{
    if (!sheet.save(path, "PNG"))
        throw QuiroError(QStringLiteral("Impossible d'écrire %1").arg(path));
    std::printf("%s\n", qPrintable(path));
}

// Recolouring review. For every hair, hat and head: the part as drawn, then in
// three colours of its palette (a dark, a light and a bright or natural one),
// two parts to a row, six parts to a sheet, at full size. Then the default avatar with its
// hair (beard and eyebrows too), head or hat in every colour of the palette,
// to choose the tones in context.
void recolourSheets(const Options &o, const QHash<QString, KeyedPicture> &parts, const QFont &font)
{
    struct Review
    {
        const char *prefix;
        int count;
        const PaletteColour *palette;
        std::array<int, 3> shown; // indices into the palette
    };
    const Review reviews[] = {
        {"Ch", 27, kHairPalette.data(), {0, 5, 8}},
        {"Ca", 19, kHatPalette.data(), {0, 7, 2}},
        {"Face", 9, kSkinPalette.data(), {1, 4, 6}},
    };
    constexpr int partsPerRow = 2, rowsPerSheet = 3;
    for (const Review &r : reviews) {
        const QString prefix = QString::fromLatin1(r.prefix);
        const QSize canvas = parts.value(prefix + QStringLiteral("1")).image.size();
        // Full size, so outlines and edges can be judged pixel by pixel.
        const QSize cell(canvas.width() + 10, canvas.height() + 24);
        const int perSheet = partsPerRow * rowsPerSheet;
        for (int first = 1, page = 1; first <= r.count; first += perSheet, ++page) {
            const int shownParts = std::min(perSheet, r.count - first + 1);
            const int rows = (shownParts + partsPerRow - 1) / partsPerRow;
            QImage sheet(cell.width() * 4 * partsPerRow, cell.height() * rows,
                         QImage::Format_RGB32);
            sheet.fill(QColor(150, 150, 150));
            QPainter p(&sheet);
            p.setFont(font);
            for (int i = 0; i < shownParts; ++i) {
                const QString name = prefix + QString::number(first + i);
                const KeyedPicture &part = parts.value(name);
                for (int column = 0; column < 4; ++column) {
                    const PaletteColour *colour =
                        column == 0 ? nullptr : &r.palette[r.shown[size_t(column - 1)]];
                    const KeyedPicture shown = colour ? recoloured(part, colour->rgb) : part;
                    const QImage picture = clearKeyColour(shown.image, shown.key);
                    const QPoint at(((i % partsPerRow) * 4 + column) * cell.width() + 5,
                                    (i / partsPerRow) * cell.height() + 5);
                    p.setPen(QColor(120, 120, 120));
                    p.drawRect(QRect(at, picture.size()).adjusted(-1, -1, 0, 0));
                    p.drawImage(at, picture);
                    p.setPen(Qt::black);
                    p.drawText(at.x(), at.y() + picture.height() + 14,
                               colour ? QString::fromUtf8(colour->name) : name);
                }
            }
            p.end();
            saveSheet(sheet,
                      o.contact + QStringLiteral("/recolour-%1-%2.png").arg(prefix).arg(page));
        }
    }

    std::map<LayerId, KeyedPicture> withHat;
    for (const DefaultPart &d : kDefaultParts)
        withHat[d.id] = parts.value(QString::fromLatin1(d.part));
    std::map<LayerId, KeyedPicture> bareHeaded = withHat;
    bareHeaded.erase(LayerId::Ca);
    // Each avatar of a sheet has the listed layers in one colour of the palette.
    auto avatarSheet = [&](const QString &file, const std::map<LayerId, KeyedPicture> &avatar,
                           const QList<LayerId> &layers, const PaletteColour *palette,
                           const QList<int> &shown, int columns) {
        const int rows = int((shown.size() + columns - 1) / columns);
        QImage sheet(kStageWidth * columns, (kStageHeight + 20) * rows, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.setFont(font);
        for (int i = 0; i < shown.size(); ++i) {
            std::map<LayerId, KeyedPicture> chosen = avatar;
            const PaletteColour &colour = palette[shown[i]];
            for (LayerId layer : layers)
                chosen[layer] = recoloured(avatar.at(layer), colour.rgb);
            const QPoint at((i % columns) * kStageWidth, (i / columns) * (kStageHeight + 20));
            p.drawImage(at, composeAvatar(chosen));
            p.setPen(Qt::black);
            p.drawText(at.x() + 8, at.y() + kStageHeight + 15, QString::fromUtf8(colour.name));
        }
        p.end();
        saveSheet(sheet, o.contact + QLatin1Char('/') + file);
    };
    auto everyIndex = [](size_t size) {
        QList<int> all;
        for (int i = 0; i < int(size); ++i)
            all.append(i);
        return all;
    };
    const QList<LayerId> hairy = {LayerId::Ch, LayerId::Ba, LayerId::So};
    avatarSheet(QStringLiteral("palette-hair.png"), bareHeaded, hairy, kHairPalette.data(),
                everyIndex(kHairPalette.size()), 4);
    avatarSheet(QStringLiteral("palette-skin.png"), bareHeaded, {LayerId::Tete},
                kSkinPalette.data(), everyIndex(kSkinPalette.size()), 4);
    avatarSheet(QStringLiteral("palette-hats.png"), withHat, {LayerId::Ca}, kHatPalette.data(),
                everyIndex(kHatPalette.size()), 4);
}

// Every part of a family with its name under it, scaled so that the family's
// widest box is at most `widest` pixels across, `perRow` to a row, on a mid
// grey so both light and dark drawings show.
QImage familySheet(const QHash<QString, KeyedPicture> &parts, const QStringList &names,
                   const QFont &font, double widest, int perRow)
{
    const QSize canvas = parts.value(names.first()).image.size();
    const double scale = std::min(1.0, widest / canvas.width());
    const QSize cell(int(canvas.width() * scale) + 10, int(canvas.height() * scale) + 24);
    const int columns = std::min<int>(perRow, int(names.size()));
    const int rows = int((names.size() + columns - 1) / columns);
    QImage sheet(cell.width() * columns, cell.height() * rows, QImage::Format_RGB32);
    sheet.fill(QColor(150, 150, 150));
    QPainter p(&sheet);
    p.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
        const KeyedPicture &part = parts.value(names[i]);
        const QPoint at((i % columns) * cell.width() + 5, (i / columns) * cell.height() + 5);
        const QImage shown =
            clearKeyColour(part.image, part.key)
                .scaled(part.image.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.setPen(QColor(120, 120, 120));
        p.drawRect(QRect(at, shown.size()).adjusted(-1, -1, 0, 0));
        p.drawImage(at, shown);
        p.setPen(Qt::black);
        p.drawText(at.x(), at.y() + shown.height() + 14, names[i]);
    }
    return sheet;
}

// The names of every family's parts, the shoes last, by the family's prefix.
QList<std::pair<QString, QStringList>> familyNames()
{
    QList<std::pair<QString, QStringList>> families;
    for (const PartFamily &f : kNumberedFamilies) {
        QStringList names;
        for (int n = 1; n <= f.count; ++n)
            names.append(QString::fromLatin1(f.prefix) + QString::number(n));
        families.append({QString::fromLatin1(f.prefix), names});
    }
    families.append(
        {QStringLiteral("Souliers"), {QStringLiteral("Souliers"), QStringLiteral("Souliers2")}});
    return families;
}

// Every part file rendered in --faces, by name.
QHash<QString, KeyedPicture> loadEveryPart(const Options &o)
{
    if (o.faces.isEmpty())
        throw QuiroError(QStringLiteral("--faces est requis"));
    QHash<QString, KeyedPicture> parts;
    for (const PartSpec &s : partSpecs())
        parts.insert(s.name, loadPart(o.faces, s.name));
    return parts;
}

// The names under the parts of a sheet.
QFont sheetFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    return font;
}

// The sheets the documentation shows: every part of each family, small.
int partSheets(const Options &o)
{
    const QHash<QString, KeyedPicture> parts = loadEveryPart(o);
    makeDir(o.partSheets);
    const QFont font = sheetFont();
    for (const auto &[prefix, names] : familyNames())
        saveSheet(familySheet(parts, names, font, 110.0, 8),
                  o.partSheets + QStringLiteral("/parties-") + prefix + QStringLiteral(".png"));
    return 0;
}

int contactSheet(const Options &o)
{
    const QHash<QString, KeyedPicture> parts = loadEveryPart(o);
    makeDir(o.contact);

    // One sheet per family: every part at a scale where the family fits 6 across.
    const QFont font = sheetFont();
    for (const auto &[prefix, names] : familyNames())
        saveSheet(familySheet(parts, names, font, 200.0, 6),
                  o.contact + QStringLiteral("/family-") + prefix + QStringLiteral(".png"));

    // A dozen avatars from random parts, in the default head geometry.
    QRandomGenerator rng(o.seed);
    auto pick = [&](const char *prefix, int count, bool mayBeBlank) {
        if (mayBeBlank && rng.bounded(3) == 0)
            return parts.value(QStringLiteral("Rien"));
        return parts.value(QString::fromLatin1(prefix) + QString::number(1 + rng.bounded(count)));
    };
    const int columns = 4, rows = 3;
    QImage sheet(kStageWidth * columns, kStageHeight * rows, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int i = 0; i < columns * rows; ++i) {
        std::map<LayerId, KeyedPicture> chosen;
        for (const PartFamily &f : kNumberedFamilies) {
            const bool optional = f.layer == LayerId::Ba || f.layer == LayerId::Ca ||
                                  f.layer == LayerId::Di || f.layer == LayerId::Lu;
            chosen[f.layer] = pick(f.prefix, f.count, optional);
        }
        chosen[LayerId::Sou] =
            parts.value(rng.bounded(2) ? QStringLiteral("Souliers") : QStringLiteral("Souliers2"));
        p.drawImage((i % columns) * kStageWidth, (i / columns) * kStageHeight,
                    composeAvatar(chosen));
    }
    p.end();
    saveSheet(sheet, o.contact + QStringLiteral("/avatars.png"));

    recolourSheets(o, parts, font);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts need the platform plugin (offscreen)
    try {
        const Options o = parseArgs(app.arguments());
        QElapsedTimer timer;
        timer.start();
        const int rc = !o.icon.isEmpty()         ? renderIcons(o)
                       : !o.contact.isEmpty()    ? contactSheet(o)
                       : !o.partSheets.isEmpty() ? partSheets(o)
                                                 : renderAll(o);
        if (rc == 0)
            std::printf("quiro-render-assets: %lld ms\n", timer.elapsed());
        return rc;
    } catch (const QuiroError &e) {
        std::fprintf(stderr, "quiro-render-assets: %s\n", e.what());
        return 1;
    }
}
