// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SvgPicture.h"

#include "base/QuiroError.h"
#include "output/DesignFile.h"
#include "output/PngEncoder.h"
#include "render/PartDrawings.h"
#include "stage/KeyColour.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace quiro {

namespace {

// Writes the stage's avatar as a single SVG document that carries its drawings, bitmaps and
// lettering inside itself. SvgWriter streams the parts in painting order: optional design
// metadata, shared definitions, background, layers, then the sign board. A layer's drawing passes
// through DrawingCopier, which filters it, renames its ids and recolours it; a layer without a
// readable drawing becomes an embedded PNG. Coordinates stay in stage pixels, and the root's view
// box does the scaling. Start and end elements have to balance across the helpers, since openBox
// leaves a group open for its caller to close.
const QString kSvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString kXlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// Presentation attributes and style properties that hold a colour.
bool holdsColour(QStringView name)
{
    // The comparison is exact and case-sensitive. Names not listed here still get their url(#...)
    // references renamed, but no colour change.
    return name == u"fill" || name == u"stroke" || name == u"stop-color" ||
           name == u"flood-color" || name == u"lighting-color" || name == u"color";
}

// A number as SVG writes it: up to three decimals, no trailing zeros.
QString number(double value)
{
    QString text = QString::number(value, 'f', 3);
    // 12.500 becomes 12.5 and 3.000 becomes 3. The test for a point stops the loop once the point
    // itself is gone, so 100.000 ends as 100 and not as 1.
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    // A tiny negative value such as -0.0001 is rounded to -0.000 and trimmed to -0.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString colourText(const QColor &colour)
{
    // Opaque colours take the short #rrggbb form, which has no room for alpha. An alpha of 128
    // gives rgba(r,g,b,0.502).
    if (colour.alpha() == 255)
        return colour.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(number(colour.alphaF()));
}

// Turns a painter path into the text of a "d" attribute with absolute commands. No closing command
// is written: a fill closes open subpaths by itself.
QString pathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            d += QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement: {
            // QPainterPath stores a cubic curve as three elements: the first control point here,
            // then the second control point and the end point as data elements. If those two are
            // not there, the text ends with what is complete so far.
            if (i + 2 >= path.elementCount())
                return d;
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x),
                          number(end.y));
            // Together with the loop's own step this passes over both data elements, which have
            // just been written.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return d;
}

// Copies a drawing into the picture as a nested <svg> over `area`, stretched
// to fill it as the stage stretches a picture. Its ids and the references to
// them take `prefix`; its colours go through `rule`. Elements and attributes
// of other vocabularies (an editor's own) are left out, and so are its
// scripts and its metadata: the picture is the drawing and nothing else.
class DrawingCopier
{
public:
    // The writer and the rule are kept by reference and must outlive the copier; the prefix is the
    // copier's own.
    DrawingCopier(QXmlStreamWriter &out, QString prefix, const ColourRule &rule)
        : m_out(out), m_prefix(std::move(prefix)), m_rule(rule)
    {
    }

    // False when the drawing is no well-formed SVG; what was written of it is
    // then closed, so the picture stays well formed.
    bool copy(const QByteArray &svg, const QRectF &area)
    {
        QXmlStreamReader in(svg);
        // For an svg holding a g and then a script with one child, depth goes 1, 2, 1 while the g
        // opens and closes; skipDepth then goes 1, 2, 1, 0 over the script, and the last end tag
        // brings depth to 0. At most one of the two counters moves per token, which keeps end tags
        // paired with the right start.
        int depth = 0;     // elements open in the output
        int skipDepth = 0; // > 0 inside an element left out
        while (!in.atEnd()) {
            switch (in.readNext()) {
            case QXmlStreamReader::StartElement:
                if (skipDepth > 0) {
                    ++skipDepth;
                } else if (depth == 0) {
                    // A wrong root is refused before anything has been written, so there is
                    // nothing to close.
                    if (in.namespaceUri() != kSvgNamespace || in.name() != u"svg")
                        return false;
                    openRoot(in.attributes(), area);
                    ++depth;
                } else if (in.namespaceUri() != kSvgNamespace || leftOut(in.name())) {
                    // The whole subtree goes with the element: SVG elements nested in a foreign
                    // one are skipped too.
                    skipDepth = 1;
                } else {
                    m_out.writeStartElement(in.name().toString());
                    writeAttributes(in.attributes());
                    ++depth;
                }
                break;
            case QXmlStreamReader::EndElement:
                if (skipDepth > 0) {
                    --skipDepth;
                } else if (depth > 0) {
                    // The writer closes its innermost open element, which is the right one because
                    // skipped elements were never opened in it.
                    m_out.writeEndElement();
                    --depth;
                }
                break;
            case QXmlStreamReader::Characters:
                // Text of <text>, <title> and the like; the layout's blanks go.
                if (skipDepth == 0 && depth > 0 && !in.isWhitespace())
                    m_out.writeCharacters(in.text().toString());
                break;
            // Comments, processing instructions and the document type fall through here and are
            // not copied.
            default:
                break;
            }
        }
        // A file cut off in the middle sets the reader's error, as does empty input, so neither
        // counts as whole.
        const bool whole = !in.hasError() && depth == 0;
        for (; depth > 0; --depth)
            m_out.writeEndElement();
        return whole;
    }

private:
    static bool leftOut(QStringView name)
    {
        return name == u"script" || name == u"metadata" || name == u"foreignObject";
    }

    // Replaces the drawing's own placement with `area`. The view box keeps the drawing's inner
    // coordinates, so nothing inside it has to be recalculated.
    void openRoot(const QXmlStreamAttributes &attributes, const QRectF &area)
    {
        m_out.writeStartElement(QStringLiteral("svg"));
        m_out.writeAttribute(QStringLiteral("x"), number(area.x()));
        m_out.writeAttribute(QStringLiteral("y"), number(area.y()));
        m_out.writeAttribute(QStringLiteral("width"), number(area.width()));
        m_out.writeAttribute(QStringLiteral("height"), number(area.height()));
        QString viewBox = attributes.value(QStringLiteral("viewBox")).toString();
        if (viewBox.isEmpty()) {
            // A drawing without a view box is drawn in its own width and height.
            const double width = attributes.value(QStringLiteral("width")).toDouble();
            const double height = attributes.value(QStringLiteral("height")).toDouble();
            // Width 120 and height 80 give "0 0 120 80". Both must read as plain numbers above
            // zero; otherwise no view box is written.
            if (width > 0 && height > 0)
                viewBox = QStringLiteral("0 0 %1 %2").arg(number(width), number(height));
        }
        if (!viewBox.isEmpty())
            m_out.writeAttribute(QStringLiteral("viewBox"), viewBox);
        // Without this the drawing would keep its proportions and leave part of the area empty
        // whenever the two shapes differ.
        m_out.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
        QXmlStreamAttributes rest;
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringView name = attribute.name();
            // The placement attributes have been written above, and repeating a name on one
            // element would make the XML ill-formed.
            if (name != u"x" && name != u"y" && name != u"width" && name != u"height" &&
                name != u"viewBox" && name != u"preserveAspectRatio" && name != u"version")
                rest.append(attribute);
        }
        // What remains, such as an id, a style or a fill on the root, gets the same renaming and
        // recolouring as on inner elements.
        writeAttributes(rest);
    }

    void writeAttributes(const QXmlStreamAttributes &attributes)
    {
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QString name = attribute.name().toString();
            const QString value = attribute.value().toString();
            // The order of the branches matters: xlink:href has a namespace too, so it must be
            // caught before the next branch drops namespaced attributes.
            if (attribute.namespaceUri() == kXlinkNamespace && name == u"href") {
                m_out.writeAttribute(kXlinkNamespace, name, reference(value));
            } else if (!attribute.namespaceUri().isEmpty() || name.startsWith(u"on")) {
                continue; // another vocabulary's, or a script
            } else if (name == u"id") {
                // The drawings share one document, where ids have to be unique. Two layers that
                // both define "a" stay apart through their prefixes.
                m_out.writeAttribute(name, m_prefix + value);
            } else if (name == u"href") {
                m_out.writeAttribute(name, reference(value));
            } else if (name == u"style") {
                m_out.writeAttribute(name, style(value));
            } else if (holdsColour(name)) {
                m_out.writeAttribute(name, colour(value));
            } else {
                // Covers attributes such as clip-path, mask and filter, whose url(#...) must
                // follow the renamed ids. Values without such a reference pass unchanged.
                m_out.writeAttribute(name, references(value));
            }
        }
    }

    // A link inside the drawing takes the prefix; one to anything outside it
    // (another file, the web) is dropped, so the picture loads nothing.
    QString reference(const QString &value) const
    {
        // With the prefix "q-a-", "#g1" becomes "#q-a-g1", matching what writeAttributes does to
        // the id.
        if (value.startsWith(u'#'))
            return u'#' + m_prefix + value.mid(1);
        // A data address carries its content with it and so needs no loading.
        if (value.startsWith(QStringLiteral("data:")))
            return value;
        // The attribute is still written by the caller, with an empty value.
        return QString();
    }

    QString references(QString value) const
    {
        // Blanks inside the brackets are accepted and tidied away: "url( #g1 )" becomes
        // "url(#q-a-g1)" with the prefix "q-a-". The expression is static so that it is compiled
        // once and not for every attribute.
        static const QRegularExpression url(QStringLiteral(R"(url\(\s*#([^)\s]+)\s*\))"));
        return value.replace(url, QStringLiteral("url(#%1\\1)").arg(m_prefix));
    }

    QString colour(const QString &value) const
    {
        const QString trimmed = value.trimmed();
        // Parsing is also the test for a plain colour. Something like "none" or "url(#g1)" gives
        // an invalid QColor and goes on to have its references renamed.
        const QColor parsed = QColor::fromString(trimmed);
        // Keywords (none, currentColor), references and colours written as
        // functions stay as they are.
        if (!parsed.isValid() || !m_rule.changesColours())
            return references(value);
        // The rule works on the colour without its alpha, which is put back afterwards.
        // "transparent" thus keeps alpha 0 and is written in the rgba form.
        QColor moved = QColor::fromRgb(m_rule.apply(parsed.rgb()));
        moved.setAlpha(parsed.alpha());
        return colourText(moved);
    }

    // Takes a style attribute apart so that its declarations get the treatment the matching
    // attributes would. With the prefix "q-a-", "opacity:1; mask:url(#m)" becomes
    // "opacity:1;mask:url(#q-a-m)".
    QString style(const QString &value) const
    {
        QStringList declarations;
        for (const QString &declaration : value.split(u';', Qt::SkipEmptyParts)) {
            // The first colon ends the property name, so further colons stay part of the value. A
            // piece without a colon is no declaration and is dropped.
            const qsizetype colon = declaration.indexOf(u':');
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed();
            const QString text = declaration.mid(colon + 1).trimmed();
            if (text.contains(QStringLiteral("url(")) && !text.contains(QStringLiteral("url(#")))
                continue; // outside the picture
            declarations << property + u':' +
                                (holdsColour(property) ? colour(text) : references(text));
        }
        return declarations.join(u';');
    }

    QXmlStreamWriter &m_out;
    const QString m_prefix;
    const ColourRule &m_rule;
};

// Serves for one document: write appends to m_bytes and does not clear it. The size and the
// visible area are worked out once, so the root, the clips, the background and the colour sampling
// agree on them.
class SvgWriter
{
public:
    SvgWriter(const Stage &stage, const ScalableOptions &options)
        : m_stage(stage), m_options(options), m_size(scalableSize(options)),
          m_area(framedArea(stage, options.framing)), m_out(&m_bytes)
    {
    }

    QByteArray write(const QByteArray &designJson)
    {
        m_out.setAutoFormatting(true);
        m_out.setAutoFormattingIndent(1);
        m_out.writeStartDocument();
        // The namespaces are declared before the root starts, so they belong to it. Elements
        // written by bare name below then count as SVG, and xlink attributes can use the declared
        // prefix.
        m_out.writeDefaultNamespace(kSvgNamespace);
        m_out.writeNamespace(kXlinkNamespace, QStringLiteral("xlink"));
        m_out.writeStartElement(kSvgNamespace, QStringLiteral("svg"));
        m_out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
        m_out.writeAttribute(QStringLiteral("width"), QString::number(m_size.width()));
        m_out.writeAttribute(QStringLiteral("height"), QString::number(m_size.height()));
        // The view box is the visible part of the stage, so everything below is placed in stage
        // pixels whatever the output size. Its origin can be negative when a square reaches past
        // the left or top edge.
        m_out.writeAttribute(QStringLiteral("viewBox"),
                             QStringLiteral("%1 %2 %3 %4")
                                 .arg(number(m_area.x()), number(m_area.y()),
                                      number(m_area.width()), number(m_area.height())));
        // The picture's pixels are not quite the stage's shape: stretched,
        // as the bitmap pictures are.
        m_out.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
        // An empty design leaves the metadata element out altogether. Otherwise the JSON goes in
        // as text, which the writer escapes.
        if (!designJson.isEmpty()) {
            m_out.writeStartElement(QStringLiteral("metadata"));
            m_out.writeNamespace(QString::fromLatin1(kDesignNamespace), QStringLiteral("quiro"));
            m_out.writeTextElement(QString::fromLatin1(kDesignNamespace), QStringLiteral("design"),
                                   QString::fromUtf8(designJson));
            m_out.writeEndElement();
        }
        writeDefinitions();

        // Two nested groups, because the clips differ: the round one cuts the background and the
        // figure, the stage one just the figure. With a single group the background would end at
        // the stage's edge.
        m_out.writeStartElement(QStringLiteral("g"));
        if (m_options.framing == Framing::Round)
            m_out.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#q-round)"));
        // SVG paints in document order, so the background has to come before the figure.
        writeBackground();
        m_out.writeStartElement(QStringLiteral("g"));
        m_out.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#q-stage)"));
        // The order of kLayerSpecs is the stacking order, and the layer's name in the prefix keeps
        // the ids of different drawings apart.
        for (size_t i = 0; i < kLayerSpecs.size(); ++i)
            writeLayer(m_stage.layer(kLayerSpecs[i].id),
                       QStringLiteral("q-%1-").arg(QString::fromLatin1(kLayerSpecs[i].name)));
        // Written after the layers, so the board lies on top of them.
        writeBoard();
        m_out.writeEndElement();
        m_out.writeEndElement();

        m_out.writeEndElement();
        m_out.writeEndDocument();
        return m_bytes;
    }

private:
    void writeDefinitions()
    {
        m_out.writeStartElement(QStringLiteral("defs"));
        // Nothing outside the stage: a square reaching beyond it shows the
        // background there.
        m_out.writeStartElement(QStringLiteral("clipPath"));
        m_out.writeAttribute(QStringLiteral("id"), QStringLiteral("q-stage"));
        writeRect(QRectF(0, 0, kStageWidth, kStageHeight));
        m_out.writeEndElement();
        // The circle is defined only when the outer group refers to it; write tests the same
        // condition.
        if (m_options.framing == Framing::Round) {
            m_out.writeStartElement(QStringLiteral("clipPath"));
            m_out.writeAttribute(QStringLiteral("id"), QStringLiteral("q-round"));
            m_out.writeEmptyElement(QStringLiteral("ellipse"));
            // Centre and half sizes of the visible area make the ellipse touch its four sides. It
            // is a circle when the area is square.
            m_out.writeAttribute(QStringLiteral("cx"), number(m_area.center().x()));
            m_out.writeAttribute(QStringLiteral("cy"), number(m_area.center().y()));
            m_out.writeAttribute(QStringLiteral("rx"), number(m_area.width() / 2));
            m_out.writeAttribute(QStringLiteral("ry"), number(m_area.height() / 2));
            m_out.writeEndElement();
        }
        const PictureBackground &background = m_options.background;
        if (background.kind == PictureBackground::Kind::Gradient) {
            // A gradient's coordinates are by default fractions of the shape it fills: from 0,0 to
            // 0,1 runs from the top of the background rectangle to its bottom, whatever its size.
            m_out.writeStartElement(QStringLiteral("linearGradient"));
            m_out.writeAttribute(QStringLiteral("id"), QStringLiteral("q-background"));
            m_out.writeAttribute(QStringLiteral("x1"), QStringLiteral("0"));
            m_out.writeAttribute(QStringLiteral("y1"), QStringLiteral("0"));
            m_out.writeAttribute(QStringLiteral("x2"), QStringLiteral("0"));
            m_out.writeAttribute(QStringLiteral("y2"), QStringLiteral("1"));
            for (const auto &[offset, colour] :
                 {std::pair{0, background.top}, std::pair{1, background.bottom}}) {
                m_out.writeEmptyElement(QStringLiteral("stop"));
                m_out.writeAttribute(QStringLiteral("offset"), QString::number(offset));
                m_out.writeAttribute(QStringLiteral("stop-color"), colourText(colour));
            }
            m_out.writeEndElement();
        }
        m_out.writeEndElement();
    }

    void writeRect(const QRectF &rect)
    {
        // An empty element takes attributes until the next thing is written. Callers rely on this
        // to add a fill right after writeRect, and no end element belongs to it.
        m_out.writeEmptyElement(QStringLiteral("rect"));
        m_out.writeAttribute(QStringLiteral("x"), number(rect.x()));
        m_out.writeAttribute(QStringLiteral("y"), number(rect.y()));
        m_out.writeAttribute(QStringLiteral("width"), number(rect.width()));
        m_out.writeAttribute(QStringLiteral("height"), number(rect.height()));
    }

    void writeBackground()
    {
        const PictureBackground &background = m_options.background;
        QString fill;
        switch (background.kind) {
        case PictureBackground::Kind::Transparent:
            // No rectangle at all, which leaves the picture see-through behind the figure.
            return;
        case PictureBackground::Kind::WindowColour:
            fill = colourText(QColor::fromRgb(kWindowRgb));
            break;
        case PictureBackground::Kind::Colour:
            fill = colourText(background.top);
            break;
        case PictureBackground::Kind::Gradient:
            fill = QStringLiteral("url(#q-background)");
            break;
        }
        // Covers the visible area rather than the stage, so a square that reaches beyond the stage
        // is filled to its edges.
        writeRect(m_area);
        m_out.writeAttribute(QStringLiteral("fill"), fill);
    }

    // Opens a group at a box's corner, cut to the box when what it holds
    // reaches beyond it.
    void openBox(const QRectF &box, const QRectF &content, const QString &prefix)
    {
        const QRectF local(0, 0, box.width(), box.height());
        // `content` is measured from the box's corner. In a box of 100 by 50, content from -10 to
        // 110 across is not contained and gets a clip; content of exactly 100 by 50 needs none.
        if (!local.contains(content)) {
            m_out.writeStartElement(QStringLiteral("clipPath"));
            m_out.writeAttribute(QStringLiteral("id"), prefix + QStringLiteral("box"));
            writeRect(local);
            m_out.writeEndElement();
        }
        // The group stays open for the caller to fill and close. The clip is read in the group's
        // own coordinates, after the translation, which is why its rectangle starts at 0,0 and not
        // at the box's place on the stage.
        m_out.writeStartElement(QStringLiteral("g"));
        m_out.writeAttribute(
            QStringLiteral("transform"),
            QStringLiteral("translate(%1 %2)").arg(number(box.x()), number(box.y())));
        if (!local.contains(content))
            m_out.writeAttribute(QStringLiteral("clip-path"),
                                 QStringLiteral("url(#%1box)").arg(prefix));
    }

    // Where an area of a box at `corner` (in stage pixels) lies in the
    // picture, in its pixels, as renderScalable's painter maps it.
    QRectF devicePixels(const QPointF &corner, const QRectF &area) const
    {
        // The step added last acts first on a point: to stage pixels, then relative to the visible
        // area, then scaled. For a picture of 690 by 770 over a stage area of 345 by 385 at 0,0, a
        // 50 by 40 area in a box at 10,20 lands at 20,40 with 100 by 80 pixels.
        QTransform toPicture;
        toPicture.scale(m_size.width() / m_area.width(), m_size.height() / m_area.height());
        toPicture.translate(-m_area.x(), -m_area.y());
        toPicture.translate(corner.x(), corner.y());
        return toPicture.mapRect(area);
    }

    void writeLayer(const Layer &layer, const QString &prefix)
    {
        // Leaves before openBox, so an undrawn layer adds nothing and no group waits to be closed.
        if (!layerIsDrawn(layer))
            return;
        const Box box = layer.box();
        const QRectF target = layerPictureArea(layer);
        // The box gives the group's origin; `target`, where the picture goes, is relative to it
        // and can be larger than the box.
        openBox(QRectF(box.left, box.top, box.width, box.height), target, prefix);
        const QByteArray svg = drawingOfLayer(layer);
        bool drawn = false;
        if (!svg.isEmpty()) {
            // The colour rule worked out on the drawing as renderScalable
            // draws it, at the same pixels, so both pictures move the same
            // colours.
            const ColourRule rule =
                layer.colour().isValid()
                    ? drawingColourRule(
                          rasterOfDrawing(svg, devicePixels(QPointF(box.left, box.top), target)),
                          layer.colour())
                    : ColourRule(QImage(), 0, QColor());
            // Stays false when the drawing cannot be copied whole, which sends the layer to the
            // bitmap below.
            drawn = copyDrawing(svg, target, prefix, rule);
        }
        // The bitmap goes into the group already opened, so it has the same origin and clip as the
        // drawing would have had.
        if (!drawn)
            writeBitmap(layer, target);
        m_out.writeEndElement();
    }

    // Copies a drawing in when the whole of it can be read; false, with
    // nothing written, when it cannot.
    bool copyDrawing(const QByteArray &svg, const QRectF &area, const QString &prefix,
                     const ColourRule &rule)
    {
        // What has gone to the real output cannot be taken back, so the first copy goes to a
        // scratch buffer. A drawing that breaks off halfway then leaves no trace in the picture.
        // The price is that a good drawing is copied twice.
        QByteArray scratch;
        QXmlStreamWriter trial(&scratch);
        trial.writeStartElement(QStringLiteral("trial"));
        if (svg.isEmpty() || !DrawingCopier(trial, prefix, rule).copy(svg, area))
            return false;
        // Same input, prefix and rule as in the trial, so this run succeeds as well.
        return DrawingCopier(m_out, prefix, rule).copy(svg, area);
    }

    void writeBitmap(const Layer &layer, const QRectF &target)
    {
        const QImage shown =
            layer.colour().isValid()
                ? recolour(layer.picture(), layer.transparentColor(), layer.colour())
                : layer.picture();
        // Runs on the recoloured picture and looks for the same key colour that recolour was
        // given, so the order of the two steps has to stay.
        const QImage masked = clearKeyColour(shown, layer.transparentColor());
        // The exception abandons the document half written; renderSvg then returns nothing, and
        // the buffer goes with the writer.
        if (masked.isNull())
            throw QuiroError(QStringLiteral(
                "Mémoire insuffisante : l'image de l'avatar n'a pas pu être dessinée."));
        // The PNG keeps the bitmap's own pixels and is stretched over the target by whoever shows
        // the SVG, so enlarging the picture adds no size to the file.
        m_out.writeEmptyElement(QStringLiteral("image"));
        m_out.writeAttribute(QStringLiteral("x"), number(target.x()));
        m_out.writeAttribute(QStringLiteral("y"), number(target.y()));
        m_out.writeAttribute(QStringLiteral("width"), number(target.width()));
        m_out.writeAttribute(QStringLiteral("height"), number(target.height()));
        m_out.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
        m_out.writeAttribute(kXlinkNamespace, QStringLiteral("href"),
                             QStringLiteral("data:image/png;base64,") +
                                 QString::fromLatin1(encodePng(masked).toBase64()));
    }

    void writeBoard()
    {
        const SignBoard &board = m_stage.signBoard();
        if (!board.visible())
            return;
        // Box and content have the same size, so openBox writes no clip for the board.
        const QRectF boardBox(0, 0, kSignBoardBox.width, kSignBoardBox.height);
        const QString prefix = QStringLiteral("q-board-");
        openBox(QRectF(board.left(), board.top(), boardBox.width(), boardBox.height()), boardBox,
                prefix);
        // The longer prefix keeps the drawing's ids apart from the clip ids of the lines, such as
        // "q-board-line1".
        if (!copyDrawing(boardDrawing(), boardBox, prefix + QStringLiteral("drawing-"),
                         ColourRule(QImage(), 0, QColor()))) {
            // If the drawing cannot be read, a plain rectangle takes its place, so the lettering
            // still has a board behind it.
            writeRect(boardBox);
            m_out.writeAttribute(QStringLiteral("fill"), QStringLiteral("#a0c878"));
        }
        int index = 0;
        // The lines are written as outlines, so the picture looks the same where the sign's font
        // is not installed. Each has its own clip, which cuts a long line without touching the
        // other.
        for (const SignBoard::LineOutline &line : board.lineOutlines()) {
            const QString id = prefix + QStringLiteral("line%1").arg(++index);
            m_out.writeStartElement(QStringLiteral("clipPath"));
            m_out.writeAttribute(QStringLiteral("id"), id);
            writeRect(line.clip);
            m_out.writeEndElement();
            m_out.writeEmptyElement(QStringLiteral("path"));
            m_out.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(id));
            m_out.writeAttribute(QStringLiteral("fill"), QStringLiteral("#000000"));
            m_out.writeAttribute(QStringLiteral("d"), pathData(line.path));
        }
        // Closes the group from openBox. The lines had to come before this, since their paths and
        // clips are measured from the board's corner.
        m_out.writeEndElement();
    }

    const Stage &m_stage;
    // Kept by reference, like the stage: both must live until write has returned.
    const ScalableOptions &m_options;
    const QSize m_size;
    const QRectF m_area;
    // Must be declared before m_out, which is built on its address and writes into it; members are
    // constructed in the order of declaration.
    QByteArray m_bytes;
    QXmlStreamWriter m_out;
};

} // namespace

QByteArray renderSvg(const Stage &stage, const ScalableOptions &options,
                     const QByteArray &designJson)
{
    return SvgWriter(stage, options).write(designJson);
}

} // namespace quiro
