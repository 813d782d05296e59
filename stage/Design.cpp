// SPDX-License-Identifier: GPL-3.0-or-later
#include "stage/Design.h"

#include "base/QuiroError.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

namespace quiro {

namespace {

// The with-or-without slots 1 to 9, by their key in the file.
constexpr const char *kSlotKeys[9] = {"hair", "eyebrows", "eyes",    "mouth", "beard",
                                      "hat",  "item",     "glasses", "feet"};
// Inclusive bounds for a layer's left, top, width and height, equal to the range of a signed
// 16-bit integer. The same range serves sizes, so a width of 0 or -5 passes readLayer.
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;

[[noreturn]] void invalid(const QString &why)
{
    throw QuiroError(why);
}

QString quoted(const QString &name)
{
    return QStringLiteral("« %1 »").arg(name);
}

// An absent key gives an undefined value and is refused, but a JSON null is a value and gets
// through; readLayer relies on that for a null part. The where text is empty or starts with its
// own space, such as " (pancarte)", because it is placed directly before the final full stop.
QJsonValue field(const QJsonObject &object, const char *name, const QString &where)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined())
        invalid(QStringLiteral("le champ %1 manque%2.").arg(quoted(QLatin1String(name)), where));
    return value;
}

QJsonObject objectField(const QJsonObject &object, const char *name, const QString &where)
{
    const QJsonValue value = field(object, name, where);
    if (!value.isObject())
        invalid(QStringLiteral("le champ %1 doit être un objet%2.")
                    .arg(quoted(QLatin1String(name)), where));
    return value.toObject();
}

bool boolField(const QJsonObject &object, const char *name, const QString &where)
{
    const QJsonValue value = field(object, name, where);
    if (!value.isBool())
        invalid(QStringLiteral("le champ %1 doit valoir true ou false%2.")
                    .arg(quoted(QLatin1String(name)), where));
    return value.toBool();
}

// JSON numbers arrive as doubles, so wholeness is tested by comparing with the floor: 12.0 is read
// as 12 while 12.5 is refused. Both bounds are inclusive.
int intField(const QJsonObject &object, const char *name, const QString &where, int min, int max)
{
    const QJsonValue value = field(object, name, where);
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::floor(number))
        invalid(QStringLiteral("le champ %1 doit être un nombre entier%2.")
                    .arg(quoted(QLatin1String(name)), where));
    // The range is tested on the double, before the cast: converting a double that does not fit an
    // int is undefined behaviour. In the message, the two-argument arg fills %1 and %2 in one
    // pass, then the chained calls fill %3, %4 and %5 in turn.
    if (number < min || number > max)
        invalid(QStringLiteral("la valeur %1 du champ %2 sort des bornes %3 à %4%5.")
                    .arg(QString::number(number, 'g', 17), quoted(QLatin1String(name)))
                    .arg(min)
                    .arg(max)
                    .arg(where));
    return int(number);
}

QString textField(const QJsonObject &object, const char *name, const QString &where)
{
    const QJsonValue value = field(object, name, where);
    if (!value.isString())
        invalid(QStringLiteral("le champ %1 doit être un texte%2.")
                    .arg(quoted(QLatin1String(name)), where));
    const QString text = value.toString();
    // The limit is tested with characterCount rather than QString's size, which counts UTF-16
    // units. A text of exactly kMaxDesignTextLength is accepted.
    if (characterCount(text) > kMaxDesignTextLength)
        invalid(QStringLiteral("le texte du champ %1 dépasse %2 caractères%3.")
                    .arg(quoted(QLatin1String(name)))
                    .arg(kMaxDesignTextLength)
                    .arg(where));
    return text;
}

LayerDesign readLayer(const QJsonObject &object, const LayerSpec &layerDef)
{
    const QString where = QStringLiteral(" (calque %1)").arg(QLatin1String(layerDef.name));
    LayerDesign layer;
    const QJsonValue part = field(object, "part", where);
    if (part.isString()) {
        const QString name = part.toString();
        if (!isPlainPartName(name))
            invalid(QStringLiteral("le nom de partie %1 n'est pas un simple nom de fichier%2.")
                        .arg(quoted(name.left(80)), where));
        layer.part = PartName(name);
        // A built-in layer must have a null part, with Tete as the one exception: it may name a
        // part or have null. Layers that are not built in may also have null.
        if (layerDef.builtin && layerDef.id != LayerId::Tete)
            invalid(
                QStringLiteral("ce calque a son image intégrée et aucune partie%1.").arg(where));
    } else if (!part.isNull()) {
        invalid(QStringLiteral("le champ %1 doit être un nom de partie ou null%2.")
                    .arg(quoted(QStringLiteral("part")), where));
    }
    layer.box.left = intField(object, "left", where, kMinCoordinate, kMaxCoordinate);
    layer.box.top = intField(object, "top", where, kMinCoordinate, kMaxCoordinate);
    layer.box.width = intField(object, "width", where, kMinCoordinate, kMaxCoordinate);
    layer.box.height = intField(object, "height", where, kMinCoordinate, kMaxCoordinate);
    layer.shown = boolField(object, "shown", where);
    return layer;
}

} // namespace

// The pattern is tested first because QColor's own parser also takes names such as "red" and short
// forms such as "#f80". The result is opaque: "#ff8000" gives 0xffff8000. The expression is
// static, so it is built once and reused.
std::optional<QRgb> colourFromHex(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return QColor(text).rgb();
}

// Nothing is validated here: the length and range limits are applied by designFromJson, so a
// design must already keep to them to be readable again. QJsonObject orders its keys itself, so
// the order of the inserts below does not affect the output.
QByteArray designToJson(const Design &design)
{
    QJsonArray layers;
    for (const LayerSpec &layerDef : kLayerSpecs) {
        // The entries follow kLayerSpecs but the data is looked up by id, and each entry carries
        // its layer's name, so neither order has to match the other.
        const LayerDesign &layer = design.layers[size_t(layerDef.id)];
        layers.append(QJsonObject{
            {QStringLiteral("layer"), QLatin1String(layerDef.name)},
            {QStringLiteral("part"),
             layer.part.isNull() ? QJsonValue() : QJsonValue(layer.part.text())},
            {QStringLiteral("left"), layer.box.left},
            {QStringLiteral("top"), layer.box.top},
            {QStringLiteral("width"), layer.box.width},
            {QStringLiteral("height"), layer.box.height},
            {QStringLiteral("shown"), layer.shown},
        });
    }
    // The index is zero-based: takenOff[0] is written as "hair". takenOff must not have more
    // entries than kSlotKeys, since its size drives the loop.
    QJsonObject takenOff;
    for (size_t slot = 0; slot < design.takenOff.size(); ++slot)
        takenOff.insert(QLatin1String(kSlotKeys[slot]), design.takenOff[slot]);
    QJsonObject root{
        {QStringLiteral("format"), QStringLiteral("quiro-design")},
        {QStringLiteral("version"), kDesignVersion},
        {QStringLiteral("layers"), layers},
        {QStringLiteral("sign"), QJsonObject{{QStringLiteral("line1"), design.lines[0]},
                                             {QStringLiteral("line2"), design.lines[1]},
                                             {QStringLiteral("shown"), design.signShown}}},
        {QStringLiteral("takenOff"), takenOff},
        {QStringLiteral("current"),
         QJsonObject{{QStringLiteral("element"), int(design.currentElement)},
                     {QStringLiteral("label"), design.currentLabel}}},
    };
    // Optional fields, written only when they say something.
    QJsonObject colours;
    // An element without a colour gets no key, which reads back as no colour. HexRgb drops the
    // alpha and gives the "#rrggbb" form that colourFromHex accepts. The index i serves both
    // arrays, so kAvatarElements must stay in AvatarElement order.
    for (size_t i = 0; i < design.colours.size(); ++i)
        if (design.colours[i])
            colours.insert(QLatin1String(kAvatarElements[i].key),
                           QColor::fromRgb(*design.colours[i]).name(QColor::HexRgb));
    if (!colours.isEmpty())
        root.insert(QStringLiteral("colours"), colours);
    if (!design.word.isEmpty())
        root.insert(QStringLiteral("word"), design.word);
    // One filled item is enough to write the whole block, and then all three fields are written,
    // even if empty, because designFromJson requires names, line3 and line4 whenever the block is
    // present.
    if (!design.animations.empty() || !design.moreLines[0].isEmpty() ||
        !design.moreLines[1].isEmpty()) {
        QJsonArray names;
        for (const QString &name : design.animations)
            names.append(name);
        root.insert(QStringLiteral("animation"),
                    QJsonObject{{QStringLiteral("names"), names},
                                {QStringLiteral("line3"), design.moreLines[0]},
                                {QStringLiteral("line4"), design.moreLines[1]}});
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks run from the outside in: size, syntax, format, version, then the fields, and the first
// problem throws. The design is built in a local, so a caller gets a complete one or none. Unknown
// keys are ignored, except inside "colours", where each key must name an element.
Design designFromJson(const QByteArray &json)
{
    if (json.size() > kMaxDesignBytes)
        invalid(QStringLiteral("il dépasse 1 Mio."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        invalid(QStringLiteral("ce n'est pas du JSON valide (%1, à l'octet %2).")
                    .arg(error.errorString())
                    .arg(error.offset));
    if (!document.isObject())
        invalid(QStringLiteral("ce n'est pas un objet JSON."));
    const QJsonObject root = document.object();
    const QString none;
    if (root.value(QLatin1String("format")) != QJsonValue(QStringLiteral("quiro-design")))
        invalid(QStringLiteral("ce n'est pas un modèle d'avatar (champ %1 absent ou autre).")
                    .arg(quoted(QStringLiteral("format"))));
    // The wide range lets other versions through to the next test, so a version 7 is answered with
    // the message about versions and not with one about bounds.
    const int version = intField(root, "version", none, 0, 1 << 30);
    if (version != kDesignVersion)
        invalid(QStringLiteral("la version %1 de ce modèle n'est pas connue (ce programme lit la "
                               "version %2).")
                    .arg(version)
                    .arg(kDesignVersion));

    Design design;
    const QJsonValue layersValue = field(root, "layers", none);
    if (!layersValue.isArray() || layersValue.toArray().size() != kLayerCount)
        invalid(QStringLiteral("le champ %1 doit lister les %2 calques.")
                    .arg(quoted(QStringLiteral("layers")))
                    .arg(kLayerCount));
    // Together with the size test above, this proves that the list is complete: kLayerCount
    // entries, each with a known name and none repeated, leave no layer at its defaults.
    std::array<bool, kLayerCount> seen{};
    for (const QJsonValue &value : layersValue.toArray()) {
        if (!value.isObject())
            invalid(QStringLiteral("chaque calque doit être un objet."));
        const QJsonObject object = value.toObject();
        const QString name = object.value(QLatin1String("layer")).toString();
        const LayerSpec *layerDef = nullptr;
        for (const LayerSpec &candidate : kLayerSpecs)
            if (name == QLatin1String(candidate.name))
                layerDef = &candidate;
        if (!layerDef)
            invalid(QStringLiteral("le calque %1 n'existe pas.").arg(quoted(name.left(80))));
        if (seen[size_t(layerDef->id)])
            invalid(QStringLiteral("le calque %1 est décrit deux fois.").arg(quoted(name)));
        seen[size_t(layerDef->id)] = true;
        design.layers[size_t(layerDef->id)] = readLayer(object, *layerDef);
    }

    const QJsonObject sign = objectField(root, "sign", none);
    const QString onSign = QStringLiteral(" (pancarte)");
    design.lines[0] = textField(sign, "line1", onSign);
    design.lines[1] = textField(sign, "line2", onSign);
    design.signShown = boolField(sign, "shown", onSign);

    const QJsonObject takenOff = objectField(root, "takenOff", none);
    const QString onToggles = QStringLiteral(" (avec ou sans)");
    for (size_t slot = 0; slot < design.takenOff.size(); ++slot)
        design.takenOff[slot] = boolField(takenOff, kSlotKeys[slot], onToggles);

    const QJsonObject current = objectField(root, "current", none);
    const QString onCurrent = QStringLiteral(" (élément en cours)");
    // The language does not check the cast to Element, so the bounds do it: 0 to kElementCount -
    // 1, both included.
    design.currentElement = Element(intField(current, "element", onCurrent, 0, kElementCount - 1));
    design.currentLabel = textField(current, "label", onCurrent);

    // Optional fields are looked up with contains: absence keeps the default, but a present field
    // of the wrong type, null included, is still refused.
    if (root.contains(QLatin1String("colours"))) {
        const QJsonObject colours = objectField(root, "colours", none);
        for (auto it = colours.begin(); it != colours.end(); ++it) {
            const std::optional<AvatarElement> element =
                avatarElementOfKey(it.key().toUtf8().toStdString());
            if (!element)
                invalid(QStringLiteral("l'élément %1 n'existe pas (couleurs).")
                            .arg(quoted(it.key().left(80))));
            const std::optional<QRgb> colour = colourFromHex(it.value().toString());
            if (!it.value().isString() || !colour)
                invalid(QStringLiteral("la couleur de %1 doit s'écrire #RRVVBB.")
                            .arg(quoted(it.key())));
            design.colours[size_t(*element)] = colour;
        }
    }
    if (root.contains(QLatin1String("word"))) {
        const QJsonValue word = root.value(QLatin1String("word"));
        // This limit counts UTF-16 units, unlike textField's: a character stored as a surrogate
        // pair counts twice, so 5000 of them fill the 10000.
        if (!word.isString() || word.toString().size() > kMaxWordLength)
            invalid(QStringLiteral("le champ %1 doit être un texte de %2 caractères au plus.")
                        .arg(quoted(QStringLiteral("word")))
                        .arg(kMaxWordLength));
        design.word = word.toString();
    }
    if (root.contains(QLatin1String("animation"))) {
        const QString onAnimation = QStringLiteral(" (animation)");
        const QJsonObject animation = objectField(root, "animation", none);
        const QJsonValue names = field(animation, "names", onAnimation);
        if (!names.isArray() || names.toArray().size() > qsizetype(kAnimationNames.size()))
            invalid(QStringLiteral("le champ %1 doit lister les animations.")
                        .arg(quoted(QStringLiteral("names"))));
        for (const QJsonValue &value : names.toArray()) {
            const QString name = value.toString();
            const bool known = std::any_of(kAnimationNames.begin(), kAnimationNames.end(),
                                           [&](const char *n) { return name == QLatin1String(n); });
            if (!value.isString() || !known)
                invalid(QStringLiteral("l'animation %1 n'existe pas.").arg(quoted(name.left(80))));
            if (std::find(design.animations.begin(), design.animations.end(), name) !=
                design.animations.end())
                invalid(QStringLiteral("l'animation %1 est donnée deux fois.").arg(quoted(name)));
            // The file's order is kept, and Design's == compares it: the same animations in
            // another order make an unequal design.
            design.animations.push_back(name);
        }
        design.moreLines[0] = textField(animation, "line3", onAnimation);
        design.moreLines[1] = textField(animation, "line4", onAnimation);
    }
    return design;
}

// Animations and moreLines are not compared either. The test is on the stored data, not on pixels:
// a hidden layer's box counts, and a colour set to the element's own colour differs from no colour
// at all.
bool drawsSameAvatar(const Design &a, const Design &b)
{
    return a.layers == b.layers && a.lines == b.lines && a.signShown == b.signShown &&
           a.colours == b.colours;
}

} // namespace quiro
