// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace quiro {

class GrowthLimit;

// An edit box whose user can never make the text longer than maxUserLength
// characters as read (characterCount), by typing, pasting or dropping, while
// a longer text already in the box (the prompt) is never cut: deleting from
// it is always allowed. QLineEdit::setMaxLength would truncate the existing
// text, so the limit is kept by a validator that compares each edit with the
// text before it.
class SignLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    SignLineEdit(const QString &text, int maxUserLength, QWidget *parent = nullptr);
    int maxUserLength() const { return m_maxUserLength; }
    // Inserts, in place of the selection, as much of the first line of text
    // as the limit leaves room for; nothing changes when none of it fits.
    void insertWithinLimit(const QString &text);
    // The same with the clipboard's text: the keyboard and menu paste.
    void pasteWithinLimit();
    // Puts a text the program chose (a line brought back by the window's
    // undo, or read from a design) in the box as it is, even when longer
    // than the limit, which then holds for the edits after it.
    void showText(const QString &text);
    // The text the box was made with, which is kept until the user changes it.
    const QString &prompt() const { return m_prompt; }

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    template <typename Step> void restore(Step &&step);

    GrowthLimit *m_limit;
    int m_maxUserLength;
    QString m_prompt;
    // The press that gave the focus to a box showing its prompt: it selects
    // the whole prompt, and the moves until its release leave it selected.
    bool m_promptPress = false;
    bool m_holdingPromptSelection = false;
};

} // namespace quiro
