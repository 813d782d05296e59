// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/AvatarRenderer.h"

#include "catalogue/AvatarRecipe.h"
#include "output/DesignFile.h"
#include "render/StagedDesign.h"

namespace quiro {

// Holds an avatar on a stage of its own and turns it into designs, snapshots and picture files.
// The stage has what is drawn, while m_fields has what a design must remember besides it;
// snapshotOf and designOfStage join the two whenever something is read out. Showing a design
// replaces both, so animations set earlier with setAnimation are lost and have to be set again
// afterwards.
AvatarRenderer::AvatarRenderer()
{
    m_fields.currentLabel = initialElementLabel();
}

void AvatarRenderer::showDefaultAvatar()
{
    // The qualifier is needed: inside the class, the plain name would find this method and not the
    // free function.
    quiro::showDefaultAvatar(m_stage);
}

void AvatarRenderer::showDesign(const Design &design)
{
    const StagedDesign staged = readDesignPictures(design, m_stage);
    showStagedDesign(m_stage, staged);
    // The fields come from the staged design, not from the argument, and only once the reading
    // that may throw is over, so stage and fields change together.
    m_fields.takenOff = staged.design.takenOff;
    m_fields.currentElement = staged.design.currentElement;
    m_fields.currentLabel = staged.design.currentLabel;
    m_fields.word = staged.design.word;
    m_fields.animations = staged.design.animations;
    m_fields.moreLines = staged.design.moreLines;
}

void AvatarRenderer::showDesignFile(const QString &path)
{
    showDesign(readDesignFile(path));
}

void AvatarRenderer::showWordAvatar(const QString &word)
{
    // The toggles of the avatar shown are handed to the recipe through takenOff.
    applyRecipe(m_stage, avatarFromWord(word), RecipeKeep{{}, m_fields.takenOff});
    // The limit counts UTF-16 units; a shorter word is kept whole.
    m_fields.word = word.left(kMaxWordLength);
}

void AvatarRenderer::setSignLine(int index, const QString &text)
{
    m_stage.signBoard().setLine(index, text);
}

void AvatarRenderer::hideSignBoard()
{
    // The call below is a toggle: without this test, hiding a hidden board would bring it back.
    if (m_stage.signBoard().visible())
        toggleSignBoard(m_stage);
}

void AvatarRenderer::hideHand()
{
    // The Main layer's visibility tells whether there is a hand to hide; a second call does
    // nothing.
    if (m_stage.layer(LayerId::Main).visible())
        toggleHand(m_stage);
}

void AvatarRenderer::setElementColour(AvatarElement element, const QColor &colour)
{
    quiro::setElementColour(m_stage, element, colour);
}

void AvatarRenderer::setElementPart(AvatarElement element, const PartName &part)
{
    loadPartAtReset(m_stage, avatarElementSpec(element).layer, part);
}

Snapshot AvatarRenderer::snapshot(bool withTransparent) const
{
    return snapshotOf(m_stage, m_fields, withTransparent);
}

QByteArray AvatarRenderer::pictureFile(QSize size, ExportFormat format, bool transparent,
                                       std::optional<int> quality) const
{
    // The transparent pixels are asked for only when the format can keep them; otherwise
    // exportPicture works from the opaque ones.
    return exportPicture(snapshot(transparent && keepsTransparency(format)), size, format,
                         transparent, quality);
}

QByteArray AvatarRenderer::scalableFile(const ScalableOptions &options, ExportFormat format,
                                        std::optional<int> quality,
                                        const AnimationChoice &animation) const
{
    // The animation comes from the argument alone: one stored by setAnimation goes into the design
    // but moves nothing here unless the caller passes animation().
    return exportScalableFile(m_stage, design(), options, format, quality, animation);
}

void AvatarRenderer::setAnimation(const AnimationChoice &animation)
{
    // Stored as names, the form a design keeps; animation() turns them back into kinds.
    m_fields.animations = animationNames(animation);
    m_fields.moreLines = animation.moreLines;
}

AnimationChoice AvatarRenderer::animation() const
{
    return animationOfDesign(m_fields);
}

Design AvatarRenderer::design() const
{
    return designOfStage(m_stage, m_fields);
}

} // namespace quiro
