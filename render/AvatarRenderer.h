// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/ExportPicture.h"
#include "stage/Design.h"
#include "stage/Stage.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace quiro {

// Avatars made into pictures without a window and without an editor: a stage
// of its own, the design it shows, and the picture files of it. One renderer
// makes any number of pictures, one after the other; each thread of a batch
// has its own.
class AvatarRenderer
{
public:
    AvatarRenderer();

    // The avatar the editor opens with. Throws QuiroError when one of its
    // part files cannot be read.
    void showDefaultAvatar();
    // A design, with every part file it names read first: a QuiroError leaves
    // the avatar as it was.
    void showDesign(const Design &design);
    void showDesignFile(const QString &path);
    // The avatar a word gives, over the avatar shown; the design keeps the word.
    void showWordAvatar(const QString &word);

    // The sign's lines, the board, the hand and the element colours, changed
    // on the avatar shown.
    void setSignLine(int index, const QString &text);
    void hideSignBoard();
    void hideHand();
    void setElementColour(AvatarElement element, const QColor &colour);
    // Another part for an element, at its reset box. Throws QuiroError when
    // the part file cannot be read; the element keeps its part then.
    void setElementPart(AvatarElement element, const PartName &part);

    // The stage's pixels and the design they show.
    Snapshot snapshot(bool withTransparent) const;
    // The picture file of the avatar shown, as the editor's save writes one:
    // stretched to `size`, in `format`, transparent where nothing is drawn
    // when asked and the format keeps transparency; PNG carries the design.
    QByteArray pictureFile(QSize size, ExportFormat format, bool transparent,
                           std::optional<int> quality = std::nullopt) const;
    // The picture file of the avatar shown at any size (renderScalable).
    // With an animation, the animated file (GIF, PNG or WebP).
    QByteArray scalableFile(const ScalableOptions &options, ExportFormat format,
                            std::optional<int> quality = std::nullopt,
                            const AnimationChoice &animation = {}) const;

    // The animations the avatar has (a design's, or set here), kept in its
    // design.
    void setAnimation(const AnimationChoice &animation);
    AnimationChoice animation() const;

    const Stage &stage() const { return m_stage; }
    Design design() const;

private:
    Stage m_stage;
    // What a design holds besides the stage: toggles, current element and
    // label, word.
    Design m_fields;
};

} // namespace quiro
