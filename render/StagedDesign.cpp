// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/StagedDesign.h"

#include "stage/PartFile.h"

namespace quiro {

// Turns designs into what a stage shows and back again. A design travels through
// readDesignPictures, which does the file reading that can throw, and then showStagedDesign, which
// puts the loaded pictures, colours, boxes and sign lines on the stage; designOfStage goes the
// other way. Arrays are indexed by the enum value of a layer or an avatar element, and an
// element's colour is stored on the layer that its spec names. A recipe also reads its files
// before it touches a layer, whereas the reset and the default avatar load part by part and can
// stop halfway.
bool StagedDesign::sameAs(const StagedDesign &other) const
{
    if (!(design == other.design))
        return false;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const DecodedBitmap &a = pictures[i];
        const DecodedBitmap &b = other.pictures[i];
        // A layer keeps its picture object until a load replaces it, so the
        // cheap key comparison settles almost every case.
        if (a.monochrome != b.monochrome ||
            (a.image.cacheKey() != b.image.cacheKey() && a.image != b.image))
            return false;
    }
    return true;
}

StagedDesign readDesignPictures(const Design &design, const Stage &stage)
{
    // The pictures start out null, so a layer with neither a part nor a built-in picture ends with
    // a null image and keeps the box the design gave it.
    StagedDesign staged{design, {}};
    for (const LayerSpec &layerDef : kLayerSpecs) {
        LayerDesign &l = staged.design.layers[size_t(layerDef.id)];
        DecodedBitmap &picture = staged.pictures[size_t(layerDef.id)];
        if (!l.part.isNull())
            picture = loadPartFile(l.part);
        else if (layerDef.builtin)
            picture = {stage.builtinPicture(layerDef.id), false};
        // A layer that takes its picture's size keeps only its place.
        if ((layerDef.settings & AutoSize) && !picture.image.isNull()) {
            // With a 40 by 30 picture, a box at 10,20 of 200 by 100 becomes 10,20 of 40 by 30.
            l.box.width = picture.image.width();
            l.box.height = picture.image.height();
        }
    }
    return staged;
}

void showStagedDesign(Stage &stage, const StagedDesign &staged)
{
    const Design &d = staged.design;
    // A default QColor is invalid. Layers without an avatar element, and elements without a colour
    // in the design, therefore pass an invalid colour below, which takes off a colour left from
    // the design shown before.
    std::array<QColor, kLayerCount> colours;
    for (const AvatarElementSpec &element : kAvatarElements)
        if (const std::optional<QRgb> rgb = d.colours[size_t(element.element)])
            colours[size_t(element.layer)] = QColor(*rgb);
    for (const LayerSpec &layerDef : kLayerSpecs) {
        Layer &l = stage.layer(layerDef.id);
        const LayerDesign &wanted = d.layers[size_t(layerDef.id)];
        const DecodedBitmap &picture = staged.pictures[size_t(layerDef.id)];
        const QColor &colour = colours[size_t(layerDef.id)];
        // A changed name alone also calls for setPicture, since that call is what hands the layer
        // its part name. Otherwise the layer already has this picture and needs just its colour.
        if (l.picture().cacheKey() != picture.image.cacheKey() || l.partName() != wanted.part)
            l.setPicture(picture, wanted.part, colour);
        else
            l.setColour(colour);
        // The box follows the picture, so the design's box has the last word whatever setPicture
        // did to it.
        l.setBox(wanted.box);
        l.setVisible(wanted.shown);
    }
    stage.signBoard().setLine(0, d.lines[0]);
    stage.signBoard().setLine(1, d.lines[1]);
    stage.signBoard().setVisible(d.signShown);
}

Design designOfStage(const Stage &stage, const Design &others)
{
    Design d;
    for (const LayerSpec &layerDef : kLayerSpecs) {
        const Layer &l = stage.layer(layerDef.id);
        d.layers[size_t(layerDef.id)] = {l.partName(), l.box(), l.visible()};
    }
    d.lines = {stage.signBoard().line(0), stage.signBoard().line(1)};
    d.signShown = stage.signBoard().visible();
    d.takenOff = others.takenOff;
    d.currentElement = others.currentElement;
    d.currentLabel = others.currentLabel;
    // An element whose layer has no valid colour keeps an empty optional, which showStagedDesign
    // turns back into an invalid colour.
    for (const AvatarElementSpec &element : kAvatarElements) {
        const QColor colour = stage.layer(element.layer).colour();
        if (colour.isValid())
            d.colours[size_t(element.element)] = colour.rgb();
    }
    d.word = others.word;
    d.animations = others.animations;
    d.moreLines = others.moreLines;
    return d;
}

void loadPart(Stage &stage, LayerId id, const PartName &part)
{
    stage.layer(id).setPicture(loadPartFile(part), part);
}

void loadPartAtReset(Stage &stage, LayerId id, const PartName &part)
{
    Layer &layer = stage.layer(id);
    // The file is read before setPicture is entered, so a throw leaves picture, colour and box as
    // they were.
    layer.setPicture(loadPartFile(part), part, layer.colour());
    for (const ResetBox &r : kResetGeometry)
        if (r.id == id)
            layer.setBox(afterReset(r, layer.box()));
}

void resetStageLayers(Stage &stage)
{
    for (const AvatarElementSpec &element : kAvatarElements)
        stage.layer(element.layer).setColour(QColor());
    stage.signBoard().setPlace(kSignBoardBox.left, kSignBoardBox.top);

    // Each new box is worked out from the layer's present one. Layers without an entry in
    // kResetGeometry keep theirs.
    for (const ResetBox &r : kResetGeometry)
        stage.layer(r.id).setBox(afterReset(r, stage.layer(r.id).box()));

    stage.layer(LayerId::Main).setVisible(false);
    stage.layer(LayerId::P2).setVisible(false);
    stage.signBoard().setVisible(false);

    // The loads come last because they can throw; by then colours, boxes and visibility are
    // already reset.
    const PartName blank(kBlankPart);
    for (LayerId id : kBlankedByReset)
        loadPart(stage, id, blank);
}

void showDefaultAvatar(Stage &stage)
{
    resetStageLayers(stage);
    for (const DefaultPart &part : kDefaultParts)
        loadPart(stage, part.id, PartName(part.part));
    // Reached only when every default part has loaded. After a throw these three stay hidden, as
    // the reset left them.
    stage.layer(LayerId::Main).setVisible(true);
    stage.layer(LayerId::P2).setVisible(true);
    stage.signBoard().setVisible(true);
}

void setElementColour(Stage &stage, AvatarElement element, const QColor &colour)
{
    // Going through rgb() drops the alpha, so half-transparent red is stored as opaque red. An
    // invalid colour needs its own branch, because its rgb() is black and would come back as a
    // valid colour.
    stage.layer(avatarElementSpec(element).layer)
        .setColour(colour.isValid() ? QColor(colour.rgb()) : QColor());
}

QString initialElementLabel()
{
    return QString::fromUtf8(elementSpec(Element::Head).label);
}

void toggleSignBoard(Stage &stage)
{
    // P2 alone decides. If it is visible while the board is hidden, the press hides both, so the
    // two agree afterwards whatever they were before.
    const bool show = !stage.layer(LayerId::P2).visible();
    stage.layer(LayerId::P2).setVisible(show);
    stage.signBoard().setVisible(show);
}

void toggleHand(Stage &stage)
{
    Layer &hand = stage.layer(LayerId::Main);
    hand.setVisible(!hand.visible());
}

void applyRecipe(Stage &stage, const AvatarRecipe &recipe, const RecipeKeep &keep)
{
    // An empty entry means that the element's picture stays: it is locked, or its toggle has taken
    // it off. Elements without a toggle cannot be taken off.
    std::array<std::optional<DecodedBitmap>, kAvatarElementCount> pictures;
    for (const AvatarElementSpec &element : kAvatarElements) {
        const size_t e = size_t(element.element);
        const bool takenOff = element.toggle && keep.takenOff[size_t(*element.toggle)];
        if (!keep.locked[e] && !takenOff)
            pictures[e] = loadPartFile(recipe.parts[e]);
    }
    for (const AvatarElementSpec &element : kAvatarElements) {
        const size_t e = size_t(element.element);
        if (keep.locked[e])
            continue;
        Layer &l = stage.layer(element.layer);
        const std::optional<QRgb> rgb = recipe.colours[e];
        const QColor colour = rgb ? QColor(*rgb) : QColor();
        if (pictures[e])
            l.setPicture(*pictures[e], recipe.parts[e], colour);
        else
            l.setColour(colour);
        // Done after setPicture, so afterReset starts from the box the layer has with its new
        // picture.
        for (const ResetBox &r : kResetGeometry)
            if (r.id == element.layer)
                l.setBox(afterReset(r, l.box()));
    }
}

Snapshot snapshotOf(const Stage &stage, const Design &others, bool withTransparent)
{
    // Without the transparent picture, the snapshot holds a null QImage in its place.
    return {stage.render(), withTransparent ? stage.render(StageBackground::Transparent) : QImage(),
            designOfStage(stage, others)};
}

} // namespace quiro
