// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "adjust/LimitTable.h"
#include "editor/EditorState.h"
#include "render/ExportPicture.h"
#include "stage/Stage.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QUndoStack>

#include <array>
#include <optional>

namespace quiro {

class Desktop;
struct EditorTestAccess;

// The editor: the stage and all editor state, with the operations that change
// them and their history. It knows no widget; the main window forwards
// presses, clicks and changes here and its views draw what the stage holds.
// Operations throw QuiroError on failure: the steps before the failing one
// stay done, the history gets no entry, and the caller shows the message.
class Editor : public QObject
{
    Q_OBJECT

public:
    explicit Editor(Desktop &desktop, QObject *parent = nullptr);
    ~Editor() override;

    // The stage, read only: it changes through the operations below alone, so
    // that every change goes through the history.
    const Stage &stage() const { return m_stage; }
    const Layer &layer(LayerId id) const { return m_stage.layer(id); }
    const SignBoard &signBoard() const { return m_stage.signBoard(); }

    // The current element: the layer the hold controls adjust, and the text
    // that names it under "Elément en cours :".
    Element currentElement() const { return m_currentElement; }
    const QString &currentLabel() const { return m_currentLabel; }
    // The size the save button writes.
    QSize finalSize() const { return m_finalSize; }
    // With-or-without flag of a toggle: set while the toggle has taken its
    // part off.
    bool isTakenOff(ToggleSlot slot) const { return m_takenOff[size_t(slot)]; }
    bool isHeld(HoldAction action) const { return m_held[size_t(action)]; }

    // Loads a part into a layer; the layer keeps its picture on failure.
    void loadPart(LayerId id, const PartName &part);

    // The avatar as it is now, and the whole state with its pictures.
    Design design() const;
    EditorState state() const;
    // Opens a design as one step: every part file is read and checked first,
    // so a design that cannot be opened changes nothing.
    void openDesign(const Design &design);
    // A design file (.quiro) or a PNG this program wrote, opened as one step.
    void openDesignFile(const QString &path);
    // Writes the avatar as it is now to a design file.
    void saveDesignFile(const QString &path) const;

    // Undo and redo. Each pick, toggle, board or hand click, reset, opened
    // design, whole hold (press to release) and burst of typing in one sign
    // line is one step; the size slider and saved files are not steps.
    const QUndoStack &history() const { return m_history; }
    // Undo or redo one step; a hold under way ends first.
    void undo();
    void redo();

    // "Remise à Zéro": clears the editor state, puts the adjustable layers
    // back in place, takes every part but the head off and hides the hand,
    // the pole and the board.
    void reset();
    // The first activation of the window: the reset, then the default avatar.
    void activate();

    // A press on the catalogue strip or on the shoe picker, in its own pixels.
    void pickFromCatalogue(int x, int y);
    void pickShoes(int x, int y);
    // Makes an element current, with its own label, as a pick of it does.
    void selectElement(Element element);

    // Hold controls: a start sets the action's flag and starts the timer, an
    // end clears it and stops the timer; each tick makes one step.
    void startHold(HoldAction action);
    void endHold(HoldAction action);
    // Ends every hold, as if released (the window lost the mouse or the focus).
    void endAllHolds();
    // One tick of the hold timer: one adjustment step of the current element.
    void step();
    // One step of an action on the current element from the keyboard, with
    // the limits and steps of the hold controls. A burst of such steps on one
    // element is one step of the history.
    void nudge(HoldAction action);
    // The next (+1) or previous (-1) part of the current element, wrapping, as
    // a press on that tile would load it; the head colour for the head.
    void pickNeighbourPart(int direction);
    // A part chosen by name (the part browser): the element becomes the
    // current one and the part is loaded at the layer's reset box, one undo
    // step. Throws QuiroError when the file cannot be read.
    void pickPart(AvatarElement element, const PartName &part);
    QTimer &holdTimer() { return m_holdTimer; }

    // The colour an avatar element is shown in, or an invalid colour for its
    // parts' own colours.
    QColor elementColour(AvatarElement element) const;
    // "Couleur de l'élément…" and "Couleur d'origine": the current element's
    // colour (an invalid colour gives its own colours back), one step.
    void setCurrentElementColour(const QColor &colour);
    // The same for any avatar element.
    void setElementColour(AvatarElement element, const QColor &colour);

    // "Avatar au hasard" and "Avatar d'après un mot…": a part of every
    // element and some colours, each unlocked element at its reset box, the
    // sign lines kept, one step. Parts taken off by a toggle stay off.
    void makeRandomAvatar();
    void makeAvatarFromWord(const QString &word);
    // "Garder": a locked element keeps its part, colour and box through both
    // random commands.
    bool isLocked(AvatarElement element) const { return m_locked[size_t(element)]; }
    void setLocked(AvatarElement element, bool locked) { m_locked[size_t(element)] = locked; }

    // A with-or-without toggle: takes its part off, or puts its fixed part back.
    void toggleSlot(ToggleSlot slot);
    // "Pancarte": the board and its pole together; "MainG": the hand.
    void toggleSignBoard();
    void toggleHand();
    // The text of sign line 0 or 1, copied as typed.
    void setSignLine(int index, const QString &text);

    // The size slider's report: the final size, and a stage snapshot to the
    // clipboard and the preview.
    void reportSize(int sliderPosition);
    // The save button: the preview's picture stretched to the final size,
    // written in the chosen format to "Image01.<ext>" in the working directory.
    void saveImage(int sliderPosition, int formatIndex);
    // "Exporter l'image…": the avatar as it is now (not the last snapshot) at
    // any size, as a picture, and written to a file (PNG carrying the design).
    // In GIF, PNG and WebP the file moves when the avatar has animations.
    QImage pictureAtAnySize(const ScalableOptions &options) const;
    void writePictureAtAnySize(const QString &path, const ScalableOptions &options,
                               ExportFormat format, std::optional<int> quality) const;
    // The avatar's animations and lines 3 and 4, kept in its design (not an
    // undo step: they change no picture of the stage).
    AnimationChoice animation() const;
    void setAnimation(const AnimationChoice &animation);
    // The frames of the animation at any size, for a preview.
    Animation animationAtAnySize(const ScalableOptions &options) const;
    // "Fond transparent (PNG et GIF)": PNG and GIF files and the clipboard's
    // picture are transparent wherever nothing is drawn.
    bool transparentBackground() const { return m_transparentBackground; }
    void setTransparentBackground(bool on) { m_transparentBackground = on; }
    // The stage as it is now, as a size report takes it; the transparent
    // rendering only when asked for.
    Snapshot snapshot(bool withTransparent = true) const;
    // The preview: its box size and the full snapshot it holds.
    QSize previewSize() const { return m_previewSize; }
    const QImage &previewPicture() const { return m_preview.opaque; }
    // True while the avatar looks other than the preview's picture (the last
    // snapshot, which the save button writes and the clipboard holds); false
    // before the first snapshot.
    bool previewIsOutdated() const { return m_previewOutdated; }

signals:
    void currentLabelChanged();
    void previewChanged();
    void previewOutdatedChanged(bool outdated);
    // The sign lines were set by undo, redo or an opened design, not typed.
    void signLinesRestored();

private:
    // Tests put what no operation makes (a picture made in memory) on the
    // stage through this, in tests/support only.
    friend struct EditorTestAccess;

    void setCurrentLabel(const QString &text);
    // The reset's work, which the activation does too without a step.
    void resetStage();
    // What the reset and the activation set besides the stage.
    void resetEditorFields();
    // A design holding only what the editor keeps besides the stage: the
    // toggles, the current element and label, and the word.
    Design editorFields() const;
    void restore(const EditorState &state);
    // Runs an operation as one step of the history; no entry when it fails
    // or changes nothing.
    template <typename Operation>
    void recorded(const QString &text, Operation &&operation, int mergeKey = -1);
    void push(const QString &text, EditorState before, int mergeKey = -1);
    // Closes the step of a hold that is under way.
    void finishHoldStep();
    void applyRecipe(const struct AvatarRecipe &recipe, const QString &word);
    // Compares the stage with the preview's snapshot after any change of
    // either, and says when the answer changes.
    void checkPreviewOutdated();

    Desktop &m_desktop;
    Stage m_stage;
    Element m_currentElement = Element::Head;
    QString m_currentLabel = initialElementLabel();
    QSize m_finalSize{0, 0};
    std::array<bool, kToggleSlotCount> m_takenOff{}; // by ToggleSlot
    std::array<bool, 6> m_held{};                    // indexed by HoldAction
    QTimer m_holdTimer;
    QSize m_previewSize{17, 17};
    Snapshot m_preview;
    bool m_previewOutdated = false;
    QUndoStack m_history;
    std::array<bool, kAvatarElementCount> m_locked{}; // by AvatarElement
    bool m_transparentBackground = false;
    QString m_word;
    // Kept from an opened design for the next save (the export dialog's
    // animations are chosen there).
    std::vector<QString> m_animations;
    std::array<QString, 2> m_moreLines;
    // The state when the hold under way began.
    std::optional<EditorState> m_holdStart;
};

} // namespace quiro
