#pragma once

#include <QLineEdit>

namespace quiro {

// An edit box whose user can never make the text longer than maxUserLength
// characters, by typing, pasting or dropping, while a longer text already in
// the box (the prompt) is never cut: deleting from it is always allowed.
// QLineEdit::setMaxLength would truncate the existing text, so the limit is
// kept by a validator that compares each edit with the text before it.
class SignLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    SignLineEdit(const QString &text, int maxUserLength, QWidget *parent = nullptr);
    int maxUserLength() const { return m_maxUserLength; }
    // Inserts what fits of the clipboard's text in place of the selection.
    void pasteWithinLimit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int m_maxUserLength;
};

} // namespace quiro
