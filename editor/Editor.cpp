// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Editor.h"

#include "catalogue/AvatarRecipe.h"
#include "catalogue/HitTest.h"
#include "editor/Desktop.h"
#include "editor/StateCommand.h"
#include "output/DesignFile.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "output/SizeTable.h"
#include "render/StagedDesign.h"
#include "stage/PartFile.h"
#include "stage/PartFolder.h"

namespace quiro {

namespace {

// A priority list, not a sequence: with Up and Left both held, a tick moves the element up and
// Left gets no turn.
constexpr HoldAction kTickOrder[] = {HoldAction::Grow, HoldAction::Shrink, HoldAction::Up,
                                     HoldAction::Down, HoldAction::Left,   HoldAction::Right};

// The final size that a reset or the activation sets; before either, m_finalSize is 0 by 0.
const QSize kStageSize(kStageWidth, kStageHeight);

// Steps of the same kind in a row that merge into one.
enum MergeKey
{
    TypingLine1 = 1,
    TypingLine2 = 2,
    // Element code 3 gives key 13, so keyboard steps on different elements have different keys and
    // stay clear of the two typing keys.
    KeyboardElement0 = 10, // plus the element code
};

// The history's length: far more than anyone undoes, and a few megabytes at
// most, since the steps share their pictures with the layers.
constexpr int kHistoryLimit = 300;

} // namespace

Editor::Editor(Desktop &desktop, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_stage(this)
{
    m_holdTimer.setInterval(100);
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    // A tick changes boxes only; nothing in it can fail.
    connect(&m_holdTimer, &QTimer::timeout, this, &Editor::step);
    // QUndoStack accepts a limit only while it is empty, so this has to come before the first
    // push.
    m_history.setUndoLimit(kHistoryLimit);
    for (const LayerSpec &layerDef : kLayerSpecs)
        connect(&m_stage.layer(layerDef.id), &Layer::changed, this, &Editor::checkPreviewOutdated);
    connect(&m_stage.signBoard(), &SignBoard::changed, this, &Editor::checkPreviewOutdated);
}

Editor::~Editor() = default;

void Editor::setCurrentLabel(const QString &text)
{
    if (m_currentLabel == text)
        return;
    m_currentLabel = text;
    emit currentLabelChanged();
}

void Editor::loadPart(LayerId id, const PartName &part)
{
    // The qualified name is needed because this member hides the free function. No history entry
    // is made here: operations that want one call this inside recorded().
    quiro::loadPart(m_stage, id, part);
}

Design Editor::design() const
{
    return designOfStage(m_stage, editorFields());
}

Design Editor::editorFields() const
{
    // Leaves the parts, boxes and colours unset. designOfStage() and snapshotOf() combine these
    // fields with the stage, while animation() needs nothing more than them.
    Design d;
    d.takenOff = m_takenOff;
    d.currentElement = m_currentElement;
    d.currentLabel = m_currentLabel;
    d.word = m_word;
    d.animations = m_animations;
    d.moreLines = m_moreLines;
    return d;
}

EditorState Editor::state() const
{
    EditorState s{design(), {}};
    for (const LayerSpec &layerDef : kLayerSpecs)
        s.pictures[size_t(layerDef.id)] = layer(layerDef.id).bitmap();
    return s;
}

void Editor::restore(const EditorState &state)
{
    const Design &d = state.design;
    // The final size, locks, held flags, transparent background and preview are not assigned here,
    // so undo and redo leave them as they are.
    showStagedDesign(m_stage, state);
    m_word = d.word;
    m_animations = d.animations;
    m_moreLines = d.moreLines;
    m_takenOff = d.takenOff;
    m_currentElement = d.currentElement;
    setCurrentLabel(d.currentLabel);
    emit signLinesRestored();
}

// Takes the state before and after the operation. If the operation throws, push() is not reached:
// what it had already changed stays, but no step is recorded.
template <typename Operation>
void Editor::recorded(const QString &text, Operation &&operation, int mergeKey)
{
    EditorState before = state();
    operation();
    push(text, std::move(before), mergeKey);
}

void Editor::push(const QString &text, EditorState before, int mergeKey)
{
    EditorState after = state();
    // Besides avoiding an empty step, returning here keeps the redo steps, which QUndoStack
    // discards on a push.
    if (after.sameAs(before))
        return;
    // The stack takes ownership of the command and calls its redo() during the push, when the
    // operation has already been carried out. The lambda captures this, which holds because the
    // history is a member of the editor.
    m_history.push(new StateCommand(
        text, std::move(before), std::move(after), [this](const EditorState &s) { restore(s); },
        mergeKey));
}

void Editor::undo()
{
    // A hold that has moved something becomes a step here, so that step is the one undone.
    endAllHolds();
    m_history.undo();
}

void Editor::redo()
{
    // If the hold under way changed anything, its step is pushed first and that discards the steps
    // that could have been redone.
    endAllHolds();
    m_history.redo();
}

void Editor::openDesign(const Design &design)
{
    // The hold must close before the state is taken below, or its adjustments would be folded into
    // the step that opens the design.
    endAllHolds();
    // Reading comes before restore(), so an exception from it leaves the stage and the history
    // untouched.
    const EditorState wanted = readDesignPictures(design, m_stage);
    EditorState before = state();
    restore(wanted);
    push(QStringLiteral("Ouvrir un modèle"), std::move(before));
}

void Editor::openDesignFile(const QString &path)
{
    openDesign(readDesignFile(path));
}

void Editor::saveDesignFile(const QString &path) const
{
    writeDesignFile(path, design());
}

void Editor::reset()
{
    // A hold under way ends its step here; its timer goes on ticking without
    // effect until the release, as the reset leaves the timer alone.
    finishHoldStep();
    recorded(QStringLiteral("Remise à zéro"), [this] { resetStage(); });
}

void Editor::resetEditorFields()
{
    m_currentElement = Element::Head;
    m_word.clear();
    m_animations.clear();
    m_moreLines = {};
    m_held.fill(false);
    m_takenOff.fill(false);
    // The final size is not part of EditorState, so undoing a reset does not bring the earlier
    // size back.
    m_finalSize = kStageSize;
}

void Editor::resetStage()
{
    resetEditorFields();
    resetStageLayers(m_stage);
}

void Editor::activate()
{
    resetEditorFields();
    showDefaultAvatar(m_stage);
}

void Editor::pickFromCatalogue(int x, int y)
{
    // For example, (300, 105) lies in the lower eyes band; the first column bound not below 300 is
    // the third, 380, and numbering starts at 11 there, so the part is "Oe13".
    const CatalogueHit hit = catalogueHitTest(x, y);
    if (!hit.hit)
        return;
    // The element and its label change before the load, so if the load throws, the new element is
    // current while its layer still shows the old part.
    recorded(QStringLiteral("Choisir une partie"), [&] {
        m_currentElement = hit.element;
        setCurrentLabel(QString::fromUtf8(elementSpec(hit.element).label));
        // A press can select without loading: at X 985 in the hair band it is past the last column
        // bound, 984, so hair becomes current and keeps its part.
        if (hit.part)
            loadPart(layerOf(hit.element), *hit.part);
    });
}

void Editor::pickShoes(int x, int y)
{
    // The current element and label are left alone. A press on row 0 or on X 41, between the two
    // tiles, gives no part and no step.
    if (const std::optional<PartName> shoes = shoeHitTest(x, y))
        recorded(QStringLiteral("Choisir les souliers"), [&] { loadPart(LayerId::Sou, *shoes); });
}

void Editor::selectElement(Element element)
{
    m_currentElement = element;
    setCurrentLabel(QString::fromUtf8(elementSpec(element).label));
}

void Editor::startHold(HoldAction action)
{
    // A second press during a hold keeps the first start state, so overlapping holds are recorded
    // together from the earliest press.
    if (!m_holdStart)
        m_holdStart = state();
    m_held[size_t(action)] = true;
    if (!m_holdTimer.isActive())
        m_holdTimer.start(); // first tick one interval after the press
}

void Editor::endHold(HoldAction action)
{
    m_held[size_t(action)] = false;
    m_holdTimer.stop(); // any release stops the one timer
    finishHoldStep();
}

void Editor::endAllHolds()
{
    m_held.fill(false);
    m_holdTimer.stop();
    finishHoldStep();
}

// The start state is emptied before the push, so calling this with no hold under way does nothing.
// A hold that moved nothing, such as one already at its limit, leaves no entry because push()
// finds equal states.
void Editor::finishHoldStep()
{
    // A whole hold, however many ticks it made, is one step.
    if (std::optional<EditorState> before = std::exchange(m_holdStart, std::nullopt))
        push(QStringLiteral("Ajuster l'élément"), std::move(*before));
}

void Editor::step()
{
    // Only the first held action in the tick order is tried, even when its
    // limit is reached and another held action could still move.
    for (HoldAction action : kTickOrder) {
        if (!m_held[size_t(action)])
            continue;
        const std::optional<LayerId> id = adjustedLayer(m_currentElement);
        if (!id)
            return;
        Layer &l = m_stage.layer(*id);
        // No box comes back when the action can go no further, and the layer is then left as it
        // is.
        if (const std::optional<Box> next = adjustStep(m_currentElement, action, l.box()))
            l.setBox(*next);
        return;
    }
}

void Editor::nudge(HoldAction action)
{
    const std::optional<LayerId> id = adjustedLayer(m_currentElement);
    if (!id)
        return;
    // The merge key depends on the element and not on the action, so moving left and then growing
    // the same element share a key. A nudge that changes nothing adds no entry.
    recorded(
        QStringLiteral("Ajuster l'élément"),
        [&] {
            Layer &l = m_stage.layer(*id);
            if (const std::optional<Box> next = adjustStep(m_currentElement, action, l.box()))
                l.setBox(*next);
        },
        KeyboardElement0 + int(m_currentElement));
}

void Editor::pickNeighbourPart(int direction)
{
    const PartFamily &family = familyOfElement(m_currentElement);
    const PartName &shown = layer(family.layer).partName();
    const bool ofFamily = shown.family() == QLatin1String(family.prefix);
    // Every part of the family in the part folders, in number order, the
    // user's own included.
    const QList<int> numbers = familyPartNumbers(QString::fromLatin1(family.prefix), family.count);
    // Gives -1 when the layer shows the blank part, a part of another family or a number no longer
    // in the list.
    const qsizetype at = ofFamily ? numbers.indexOf(shown.number()) : -1;
    const qsizetype count = numbers.size();
    // Adding count keeps the left side of % from going negative. With parts 1 to 20, previous from
    // part 1 gives (0 - 1 + 20) % 20 = 19, which is part 20; next from part 20 gives 40 % 20...
    const int next = at >= 0 ? numbers[(at + direction + count) % count]
                             : (direction > 0 ? numbers.front() : numbers.back());
    const ElementSpec &element = elementSpec(m_currentElement);
    recorded(QStringLiteral("Choisir une partie"), [&] {
        setCurrentLabel(QString::fromUtf8(element.label));
        loadPart(family.layer, PartName::numbered(family.prefix, next));
    });
}

void Editor::pickPart(AvatarElement element, const PartName &part)
{
    const AvatarElementSpec &row = avatarElementSpec(element);
    recorded(QStringLiteral("Choisir une partie"), [&] {
        // An avatar element with no matching Element still gets its part, but the current element
        // and label stay.
        if (row.asElement) {
            m_currentElement = *row.asElement;
            setCurrentLabel(QString::fromUtf8(elementSpec(*row.asElement).label));
        }
        loadPartAtReset(m_stage, row.layer, part);
    });
}

QColor Editor::elementColour(AvatarElement element) const
{
    return layer(avatarElementSpec(element).layer).colour();
}

void Editor::setCurrentElementColour(const QColor &colour)
{
    setElementColour(avatarElementOf(m_currentElement), colour);
}

void Editor::setElementColour(AvatarElement element, const QColor &colour)
{
    recorded(colour.isValid() ? QStringLiteral("Couleur de l'élément")
                              : QStringLiteral("Couleur d'origine"),
             [&] { quiro::setElementColour(m_stage, element, colour); });
}

void Editor::makeRandomAvatar()
{
    applyRecipe(randomAvatar(), QString());
}

void Editor::makeAvatarFromWord(const QString &word)
{
    // The whole word goes into the digest; the cut applies to the text kept in the design, so
    // letters past the limit still affect the avatar.
    applyRecipe(avatarFromWord(word), word.left(kMaxWordLength));
}

void Editor::applyRecipe(const AvatarRecipe &recipe, const QString &word)
{
    endAllHolds();
    const RecipeKeep keep{m_locked, m_takenOff};
    // A null string, as opposed to an empty one, marks the random avatar. Storing it below also
    // clears the word of an earlier avatar.
    recorded(word.isNull() ? QStringLiteral("Avatar au hasard")
                           : QStringLiteral("Avatar d'après un mot"),
             [&] {
                 quiro::applyRecipe(m_stage, recipe, keep);
                 m_word = word;
             });
}

void Editor::toggleSlot(ToggleSlot slot)
{
    const ToggleSpec &toggle = toggleSpec(slot);
    recorded(QStringLiteral("Avec ou sans"), [&] {
        bool &takenOff = m_takenOff[size_t(slot)];
        // The flag changes first, so after a failed load the next click goes
        // the other way.
        takenOff = !takenOff;
        loadPart(layerOf(slot), PartName(takenOff ? kBlankPart : toggle.putBack));
    });
}

void Editor::toggleSignBoard()
{
    recorded(QStringLiteral("Pancarte"), [this] { quiro::toggleSignBoard(m_stage); });
}

void Editor::toggleHand()
{
    recorded(QStringLiteral("Main"), [this] { quiro::toggleHand(m_stage); });
}

void Editor::setSignLine(int index, const QString &text)
{
    // Separate keys keep typing in one line from merging with typing in the other.
    recorded(
        QStringLiteral("Texte de la pancarte"), [&] { m_stage.signBoard().setLine(index, text); },
        index == 0 ? TypingLine1 : TypingLine2);
}

Snapshot Editor::snapshot(bool withTransparent) const
{
    return snapshotOf(m_stage, editorFields(), withTransparent);
}

void Editor::reportSize(int sliderPosition)
{
    // A position without a size keeps the previous final size, yet the snapshot, clipboard and
    // preview are still renewed.
    if (const std::optional<QSize> size = finalSizeForPosition(sliderPosition))
        m_finalSize = *size;
    m_previewSize = m_finalSize;
    emit previewChanged();

    Snapshot taken = snapshot();
    // If the clipboard throws, the preview keeps its earlier picture, although its box size has
    // already changed and been announced.
    m_desktop.setClipboardImage(m_transparentBackground ? taken.transparent : taken.opaque);
    // The preview holds a copy of what went to the clipboard: always the
    // full snapshot, whatever the final size.
    m_preview = std::move(taken);
    emit previewChanged();
    // Replacing the preview changes no layer, so no signal would trigger this comparison.
    checkPreviewOutdated();
}

QImage Editor::pictureAtAnySize(const ScalableOptions &options) const
{
    return renderScalable(m_stage, options);
}

AnimationChoice Editor::animation() const
{
    return animationOfDesign(editorFields());
}

void Editor::setAnimation(const AnimationChoice &animation)
{
    // Both fields belong to the design, so restore() sets them along with the rest.
    m_animations = animationNames(animation);
    m_moreLines = animation.moreLines;
}

Animation Editor::animationAtAnySize(const ScalableOptions &options) const
{
    return renderAnimation(m_stage, options, animation());
}

void Editor::writePictureAtAnySize(const QString &path, const ScalableOptions &options,
                                   ExportFormat format, std::optional<int> quality) const
{
    // A still picture is written when there is no animation or the format cannot hold one. In both
    // branches the file's content is complete before writeFileSafely() is called, so a failed
    // export writes nothing.
    if (!animation().isEmpty() && isAnimatable(format)) {
        writeFileSafely(
            path, exportScalableFile(m_stage, design(), options, format, quality, animation()));
        return;
    }
    writeFileSafely(path, exportScalableFile(m_stage, design(), options, format, quality));
}

void Editor::checkPreviewOutdated()
{
    // Compares designs, not pixels; a null picture means no snapshot has been taken yet.
    const bool outdated =
        !m_preview.opaque.isNull() && !drawsSameAvatar(designOfStage(m_stage), m_preview.design);
    // One operation can change several layers and run this each time, so the signal is limited to
    // real changes of the answer. Undoing back to the snapshot's avatar turns it false again.
    if (outdated == m_previewOutdated)
        return;
    m_previewOutdated = outdated;
    emit previewOutdatedChanged(outdated);
}

void Editor::saveImage(int sliderPosition, int formatIndex)
{
    if (sliderPosition == 0) {
        m_desktop.showMessage(QString::fromUtf8(kChooseSizeFirst));
        return;
    }
    if (formatIndex < 0 || formatIndex >= int(kFormats.size()))
        formatIndex = 0; // the group always has a selection; fall back to the first
    const FormatSpec &format = kFormats[size_t(formatIndex)];
    writeFileSafely(QString::fromLatin1(format.fileName),
                    exportPicture(m_preview, m_finalSize, format.format, m_transparentBackground));
    // Reached only when the export and the write did not throw, so the message never follows a
    // failure.
    m_desktop.showMessage(QString::fromUtf8(kSavedMessage));
}

} // namespace quiro
