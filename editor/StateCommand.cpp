// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/StateCommand.h"

namespace quiro {

StateCommand::StateCommand(const QString &text, EditorState before, EditorState after,
                           Restore restore, int mergeKey)
    : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
      m_restore(std::move(restore)), m_mergeKey(mergeKey)
{
}

void StateCommand::undo()
{
    m_restore(m_before);
}

void StateCommand::redo()
{
    if (m_done) {
        m_done = false;
        return;
    }
    m_restore(m_after);
}

bool StateCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const StateCommand *>(other);
    m_after = next->m_after;
    // A burst that came back to where it started is no step at all.
    setObsolete(m_after.sameAs(m_before));
    return true;
}

} // namespace quiro
