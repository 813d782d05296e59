// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/AvatarRecipe.h"
#include "render/ExportPicture.h"
#include "stage/BmpDecoder.h"
#include "stage/Design.h"
#include "stage/Stage.h"

#include <array>

// The rules that put a design on a stage and read one back, shared by the
// editor (on the stage its window shows) and the renderer (on a stage of its
// own, without a window): what the reset, the default avatar, a recipe and the
// toggles do to the layers, and what a snapshot of a stage holds.

namespace quiro {

// A design and the pictures its layers show. The editor's history keeps one
// before and one after each step, so undo and redo never read a part file
// again.
struct StagedDesign
{
    Design design;
    std::array<DecodedBitmap, kLayerCount> pictures; // by LayerId

    // Same design, and the same picture in every layer.
    bool sameAs(const StagedDesign &other) const;
};

// Reads the part files a design names (a layer that names none shows its
// built-in picture, taken from `stage`); a layer that takes its picture's
// size gets that size in the design. Throws QuiroError naming the first file
// that cannot be read; nothing is shown yet.
StagedDesign readDesignPictures(const Design &design, const Stage &stage);

// Shows a staged design's layers, colours and sign board on a stage. The
// fields a stage does not hold (toggles, current element and label, word) are
// the caller's.
void showStagedDesign(Stage &stage, const StagedDesign &staged);

// The design a stage shows: parts, boxes, visibility, colours and the board;
// the fields a stage does not hold (toggles, current element and label, word)
// are taken from `others`.
Design designOfStage(const Stage &stage, const Design &others = {});

// Loads a part file into a layer. Throws QuiroError; the layer keeps its
// picture then.
void loadPart(Stage &stage, LayerId id, const PartName &part);
// Loads a part file into a layer as a catalogue press does: at the layer's
// reset box, in the colour the layer has. Throws QuiroError as loadPart.
void loadPartAtReset(Stage &stage, LayerId id, const PartName &part);

// The reset's work on the stage: no element colours, the reset boxes, the
// board at its place, the hand, pole and board hidden, the blank part in
// every layer the reset blanks (in order; a failed load stops there).
void resetStageLayers(Stage &stage);

// The avatar the editor opens with: the reset, then the default parts in
// order (a failed load stops there), then the hand, pole and board shown.
void showDefaultAvatar(Stage &stage);

// The colour an avatar element is shown in; an invalid colour gives the
// part its own colours back.
void setElementColour(Stage &stage, AvatarElement element, const QColor &colour);

// The label of the current element before any is chosen.
QString initialElementLabel();

// The board follows the pole: both shown, or both hidden.
void toggleSignBoard(Stage &stage);
void toggleHand(Stage &stage);

// What a recipe leaves alone: locked elements keep everything, elements
// taken off keep their (blank) part but take the recipe's colour and box.
struct RecipeKeep
{
    std::array<bool, kAvatarElementCount> locked{}; // by AvatarElement
    std::array<bool, kToggleSlotCount> takenOff{};  // by ToggleSlot
};

// Shows a recipe's parts and colours, each element at its reset box. Every
// part file is read before anything changes: a QuiroError leaves the stage
// as it was.
void applyRecipe(Stage &stage, const AvatarRecipe &recipe, const RecipeKeep &keep = {});

// The stage's pixels, opaque and (when asked) transparent, with the design
// they show (designOfStage(stage, others)).
Snapshot snapshotOf(const Stage &stage, const Design &others, bool withTransparent);

} // namespace quiro
