// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/EditorState.h"

#include <QUndoCommand>

#include <functional>

namespace quiro {

// One step of the history: the editor's state before and after it. Steps of
// the same kind in a row (a burst of typing in one sign line, a burst of key
// presses on one element) merge into one when they share a merge key.
class StateCommand : public QUndoCommand
{
public:
    using Restore = std::function<void(const EditorState &)>;

    StateCommand(const QString &text, EditorState before, EditorState after, Restore restore,
                 int mergeKey = -1);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    EditorState m_before;
    EditorState m_after;
    Restore m_restore;
    int m_mergeKey;
    // The step is done already when it is pushed: its first redo changes nothing.
    bool m_done = true;
};

} // namespace quiro
