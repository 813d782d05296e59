// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/StripComposer.h"

#include "catalogue/CatalogueTable.h"
#include "stage/KeyColour.h"
#include "tools/AssetRaster.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace quiro::assets {

namespace {

// Paints two catalogue pictures from part images fetched through a lookup: the long strip of part
// tiles and the small two-shoe picker. The strip is built in layers on one painter: tile bands,
// head-colour column, captions, then rules and outer frame, so later steps cover the edges of
// earlier ones. Positions come from the shared catalogue table and layout constants, and
// thumbnails in both pictures go through the same scaling helper. Helpers that switch on
// antialiasing switch it off again, which keeps the frame lines sharp.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGround(244, 242, 232);    // tiles of every band but the hair
const QColor kHairGround(92, 114, 150); // slate blue behind the hairstyles
const QColor kHeadPanel(252, 244, 214); // the head-colour column
const QColor kCaptionBlue(22, 44, 190);
const QColor kCaptionRed(150, 22, 22);

// The band's frame line at its right: the black column to the right of the
// caption column is the left edge of every band starting at X 124.
constexpr int kBandsLeftLine = kCaptionColumnLast;

// Both ends are included, since a QRect built from two points contains both corners. Filling a
// rectangle also makes the line independent of the painter's current pen.
void hLine(QPainter &p, int y, int x0, int x1, const QColor &c = kBlack)
{
    p.fillRect(QRect(QPoint(x0, y), QPoint(x1, y)), c);
}

void vLine(QPainter &p, int x, int y0, int y1, const QColor &c = kBlack)
{
    p.fillRect(QRect(QPoint(x, y0), QPoint(x, y1)), c);
}

// The part's drawing, cut to its drawn pixels, scaled to fit `area` with its
// proportions, centred, the key colour left out.
void drawThumbnail(QPainter &p, const KeyedPicture &part, const QRect &area)
{
    const QRect drawn = drawnBounds(part.image, part.key);
    if (drawn.isEmpty() || area.isEmpty())
        return;
    // The key becomes transparent before scaling. Smooth scaling of the raw picture would blend
    // the key colour into the edges and leave a coloured fringe.
    const QImage cut = clearKeyColour(part.image.copy(drawn), part.key)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A very thin part could scale down to nothing: 200 by 1 into a 50 by 50 area gives 50 by 0,
    // which is raised to 50 by 1.
    const QSize size =
        drawn.size().scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QImage scaled = cut.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2, scaled);
}

// The index counts from 0 within the band, so a band whose first number is 5 names its third tile
// with 7.
QString partName(const CatalogueBand &band, int index)
{
    return QString::fromLatin1(band.prefix) + QString::number(band.firstNumber + index);
}

// Draws the tiles of one band of columns: a thumbnail in each, a frame line on
// each bound and on the band's last row.
void drawColumnBand(QPainter &p, const CatalogueBand &band, const PartLookup &parts,
                    const QColor &ground)
{
    // The left frame line sits in the column before the band, except at X 0, where there is none
    // and the line takes the band's own first column.
    const int leftLine = band.xFirst == 0 ? 0 : band.xFirst - 1;
    const int lastBound = band.bounds.back();
    p.fillRect(QRect(QPoint(leftLine + 1, band.yFirst), QPoint(lastBound - 1, band.yLast - 1)),
               ground);
    int first = band.xFirst;
    for (std::size_t i = 0; i < band.bounds.size(); ++i) {
        const int bound = band.bounds[i];
        // Keeps the first tile off the frame line when the band starts at X 0. Elsewhere the
        // tile's own start already lies past the line.
        const int cellLeft = std::max(first, leftLine + 1);
        // Leaves one blank pixel between frame and thumbnail. A tile starting at 125 with its
        // bound at 160 gets columns 126 to 158.
        const QRect area(QPoint(cellLeft + 1, band.yFirst + 1), QPoint(bound - 2, band.yLast - 2));
        drawThumbnail(p, parts(partName(band, int(i))), area);
        // A bound is the column of the frame line itself, so the next tile begins one past it.
        first = bound + 1;
    }
    vLine(p, leftLine, band.yFirst, band.yLast);
    for (int bound : band.bounds)
        vLine(p, bound, band.yFirst, band.yLast);
    hLine(p, band.yLast, leftLine, lastBound);
}

// Tries sizes from the largest down and stops at the first that fits. With a maximum of 11 the
// last try is 7, which is kept even when the text is still too wide.
QFont captionFont(const QString &text, int maxWidth, int maxPixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    for (int px = maxPixels; px > 6; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(text) <= maxWidth)
            break;
    }
    return font;
}

// The mark drawn between a caption and its tiles: a filled triangle, a level arrow, or an arrow
// rising to the lower edge of the first band.
enum class Pointer
{
    Triangle,
    Line,
    SlantUp
};

// A framed caption with its pointer toward the tiles on its right.
void drawCaption(QPainter &p, const QString &text, const QRect &box, const QColor &ink,
                 Pointer pointer, int pointerEnd)
{
    p.fillRect(box, kWhite);
    p.setPen(Qt::NoPen);
    hLine(p, box.top(), box.left(), box.right());
    hLine(p, box.bottom(), box.left(), box.right());
    vLine(p, box.left(), box.top(), box.bottom());
    vLine(p, box.right(), box.top(), box.bottom());

    p.setFont(captionFont(text, box.width() - 5, 11));
    p.setPen(ink);
    p.drawText(box.adjusted(1, 1, -1, 0), Qt::AlignCenter, text);

    p.setRenderHint(QPainter::Antialiasing, true);
    const int cy = box.center().y();
    // The pointer starts after one blank column beside the box.
    const int x0 = box.right() + 2;
    switch (pointer) {
    case Pointer::Triangle: {
        QPainterPath tri;
        // The half pixels centre the shape on the middle of row cy: the corners lie 6 above and 6
        // below cy + 0.5.
        tri.moveTo(x0, cy - 5.5);
        tri.lineTo(pointerEnd + 1, cy + 0.5);
        tri.lineTo(x0, cy + 6.5);
        tri.closeSubpath();
        p.fillPath(tri, kBlack);
        break;
    }
    case Pointer::Line: {
        p.setPen(QPen(kBlack, 1.5));
        p.drawLine(QPointF(x0, cy + 0.5), QPointF(pointerEnd, cy + 0.5));
        p.drawLine(QPointF(pointerEnd - 4, cy - 3.5), QPointF(pointerEnd, cy + 0.5));
        p.drawLine(QPointF(pointerEnd - 4, cy + 4.5), QPointF(pointerEnd, cy + 0.5));
        break;
    }
    case Pointer::SlantUp: {
        // Up past the eyebrow tiles' corner to the hair band above them.
        const QPointF tip(pointerEnd, kCatalogueBands[0].yLast + 1.5);
        p.setPen(QPen(kBlack, 1.5));
        p.drawLine(QPointF(x0, cy + 0.5), tip);
        p.drawLine(tip, tip + QPointF(-4.5, 1.0));
        p.drawLine(tip, tip + QPointF(-0.5, 4.5));
        break;
    }
    }
    // Callers draw frame lines after this, so the painter goes back to hard edges and no pen.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
}

void drawHeadColumn(QPainter &p, const PartLookup &parts)
{
    const CatalogueBand &head = band(Band::Head);
    // The column starts just under the first band, which spans the width above it.
    const int top = kCatalogueBands[0].yLast + 1;
    p.fillRect(QRect(QPoint(0, top), QPoint(head.xLast - 1, kStripHeight - 1)), kHeadPanel);

    // The caption, one letter under the other, over the whole column.
    const QString caption = QStringLiteral("COULEUR DE LA TETE");
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(kCaptionBlue);
    // The height is shared equally among the 18 characters, spaces included, so the words stay
    // apart. A span of 360 pixels would give 20 to each.
    const double step = double(head.bounds.back() - top) / caption.size();
    for (int i = 0; i < caption.size(); ++i) {
        const QRectF cell(1, top + 1 + i * step, kDiscStackLeft - 1, step);
        p.drawText(cell, Qt::AlignCenter, caption.mid(i, 1));
    }
    p.setPen(Qt::NoPen);

    // One disc per row in the colour of its head part.
    p.setRenderHint(QPainter::Antialiasing, true);
    int first = head.yFirst;
    for (std::size_t i = 0; i < head.bounds.size(); ++i) {
        const int bound = head.bounds[i];
        const KeyedPicture &face = parts(partName(head, int(i)));
        // The key is left out of the count, so a large background can't decide the disc's colour.
        // A part with no other colour gives a disc in the key colour.
        const QColor colour = QColor::fromRgb(dominantColour(face.image, face.key));
        const QRectF cell(QPointF(kDiscStackLeft + 1, first), QPointF(kDiscStackRight, bound));
        // The smaller side sets the diameter, less 3 pixels to keep the outline clear of the
        // frame. A cell 20 wide and 14 high gives 11.
        const double d = std::min(cell.width(), cell.height()) - 3.0;
        const QRectF disc(cell.center().x() - d / 2, cell.center().y() - d / 2, d, d);
        p.setPen(QPen(colour.darker(170), 1.0));
        p.setBrush(colour);
        p.drawEllipse(disc);
        first = bound + 1;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);

    // Frame of the stack: a line on every row's bound.
    hLine(p, kDiscStackTopLine, kDiscStackLeft, kDiscStackRight);
    for (int bound : head.bounds)
        hLine(p, bound, kDiscStackLeft, kDiscStackRight);
    vLine(p, kDiscStackLeft, kDiscStackTopLine, head.bounds.back());
    vLine(p, kDiscStackRight, kDiscStackTopLine, head.bounds.back());
}

void drawCaptions(QPainter &p)
{
    struct Caption
    {
        const char *text;
        int yFirst, yLast; // the rows the caption is level with
        Pointer pointer;
    };
    const Caption captions[] = {
        {"CHEVEUX", band(Band::UpperEyebrows).yFirst, band(Band::UpperEyebrows).yLast,
         Pointer::SlantUp},
        {"SOURCILS", band(Band::LowerEyebrows).yFirst, band(Band::LowerEyebrows).yLast,
         Pointer::Line},
        {"YEUX", band(Band::UpperEyes).yFirst, band(Band::LowerEyes).yLast, Pointer::Triangle},
        {"BOUCHES", band(Band::Mouths).yFirst, band(Band::Mouths).yLast, Pointer::Triangle},
        {"CHAPEAUX", band(Band::Hats).yFirst, band(Band::Hats).yLast, Pointer::Triangle},
        {"DIVERS", band(Band::Miscellaneous).yFirst, band(Band::Miscellaneous).yLast,
         Pointer::Triangle},
        {"LUNETTES", band(Band::Glasses).yFirst, band(Band::Glasses).yLast, Pointer::Triangle},
    };
    // The boxes share one left and one right edge, leaving a gap before the tiles where the
    // pointers run.
    const int left = band(Band::Head).xLast + 3;
    const int right = kBandsLeftLine - 19;
    int n = 0;
    for (const Caption &c : captions) {
        // At most 17 pixels high, less in a low band, and centred on its rows. Rows 100 to 130
        // give height 17 and top 107, with 7 free rows above and below.
        const int height = std::min(17, c.yLast - c.yFirst - 2);
        const int top = (c.yFirst + c.yLast + 1 - height) / 2;
        drawCaption(p, QString::fromLatin1(c.text), QRect(left, top, right - left + 1, height),
                    n % 2 == 0 ? kCaptionBlue : kCaptionRed, c.pointer, kBandsLeftLine - 3);
        // The count sets the alternating ink, and carries on to the last caption: after seven in
        // the loop, "BARBES" comes out red.
        ++n;
    }

    // "BARBES" between the glasses and the beards, pointing at the beards.
    const CatalogueBand &glasses = band(Band::Glasses);
    const CatalogueBand &beards = band(Band::Beards);
    // This box lies in the glasses' rows, between the two bands, so its edges come from their X
    // ranges rather than the caption column.
    const int boxLeft = glasses.xLast + 3;
    const int boxRight = beards.xFirst - 15;
    const int height = 17;
    const int top = (glasses.yFirst + glasses.yLast + 1 - height) / 2;
    drawCaption(p, QStringLiteral("BARBES"), QRect(boxLeft, top, boxRight - boxLeft + 1, height),
                n % 2 == 0 ? kCaptionBlue : kCaptionRed, Pointer::Triangle, beards.xFirst - 3);
}

} // namespace

QImage composeStrip(const PartLookup &parts)
{
    QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB32);
    strip.fill(kGround);
    QPainter p(&strip);
    p.setPen(Qt::NoPen);

    const int frameRight = kStripWidth - 2; // the last bound of every full-width band
    for (const CatalogueBand &b : kCatalogueBands) {
        // Bands laid out along the other axis are skipped here; the head column is drawn by its
        // own function below.
        if (b.axis == BandAxis::Columns)
            drawColumnBand(p, b, parts, qstrcmp(b.name, "hair") == 0 ? kHairGround : kGround);
    }
    hLine(p, 0, 0, frameRight);
    drawHeadColumn(p, parts);
    drawCaptions(p);

    // Black, white and black under the miscellaneous items, across everything
    // right of the head-colour column.
    const int ruleTop = band(Band::Miscellaneous).yLast + 1;
    const int ruleLeft = band(Band::Head).xLast + 1;
    hLine(p, ruleTop, ruleLeft, frameRight);
    hLine(p, ruleTop + 1, ruleLeft, frameRight, kWhite);
    hLine(p, ruleTop + 2, ruleLeft, frameRight);

    // Outer frame, and the white margin column at the far right.
    vLine(p, 0, 0, kStripHeight - 1);
    hLine(p, kStripHeight - 1, 0, frameRight);
    vLine(p, frameRight, 0, kStripHeight - 1);
    vLine(p, kStripWidth - 1, 0, kStripHeight - 1, kWhite);
    // The painter must release the image before it is returned.
    p.end();
    return strip;
}

QImage composeShoePicker(const PartLookup &parts)
{
    QImage picker(kShoePickerWidth, kShoePickerHeight, QImage::Format_RGB32);
    picker.fill(kWhite);
    QPainter p(&picker);
    // The frame stands one pixel inside the picture, leaving a white margin on each side.
    const int right = kShoePickerWidth - 2;
    const int bottom = kShoePickerHeight - 2;
    // Each shoe keeps one blank pixel from the frame and from the divider, so the lines drawn
    // afterwards don't cut into it.
    drawThumbnail(p, parts(QStringLiteral("Souliers")),
                  QRect(QPoint(3, 3), QPoint(kShoeDividerX - 2, bottom - 2)));
    drawThumbnail(p, parts(QStringLiteral("Souliers2")),
                  QRect(QPoint(kShoeDividerX + 2, 3), QPoint(right - 2, bottom - 2)));
    hLine(p, 1, 1, right);
    hLine(p, bottom, 1, right);
    vLine(p, 1, 1, bottom);
    vLine(p, right, 1, bottom);
    vLine(p, kShoeDividerX, 1, bottom);
    p.end();
    return picker;
}

} // namespace quiro::assets
