// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignLineEdit.h"

#include "stage/CharacterCount.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextBoundaryFinder>
#include <QValidator>

namespace quiro {

// Judges every change of the text against the text just before it. Within
// the limit (characters as read) anything goes; above it only a change that takes one run of
// characters out (a delete, a backspace, a cut) is let through, so a long
// prompt can shrink but nothing can be typed or pasted into it. An undo or a
// redo brings back a text the box already had, so it passes as it is; if it
// did not, the line control would remember an invalid state and stop
// refusing the edits after it.
class GrowthLimit : public QValidator
{
public:
    explicit GrowthLimit(int limit, QObject *parent) : QValidator(parent), m_limit(limit) {}

    State validate(QString &input, int &) const override
    {
        if (restoring || characterCount(input) <= m_limit || input == m_previous ||
            removesOneRun(m_previous, input))
            return Acceptable;
        return Invalid;
    }

    void remember(const QString &text) { m_previous = text; }
    bool restoring = false;

private:
    static bool removesOneRun(const QString &before, const QString &now)
    {
        if (now.size() >= before.size())
            return false;
        qsizetype head = 0;
        while (head < now.size() && now[head] == before[head])
            ++head;
        qsizetype tail = 0;
        while (tail < now.size() - head &&
               now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
            ++tail;
        return head + tail == now.size();
    }

    int m_limit;
    QString m_previous;
};

SignLineEdit::SignLineEdit(const QString &text, int maxUserLength, QWidget *parent)
    : QLineEdit(text, parent), m_limit(new GrowthLimit(maxUserLength, this)),
      m_maxUserLength(maxUserLength), m_prompt(text)
{
    m_limit->remember(text);
    setValidator(m_limit);
    // textChanged comes after every change that was kept, so the validator
    // always compares with the text the user sees.
    connect(this, &QLineEdit::textChanged, this,
            [limit = m_limit](const QString &now) { limit->remember(now); });
}

template <typename Step> void SignLineEdit::restore(Step &&step)
{
    const QScopedValueRollback<bool> pass(m_limit->restoring, true);
    step();
}

void SignLineEdit::insertWithinLimit(const QString &text)
{
    if (isReadOnly())
        return;
    QString piece = text;
    // One line only: what follows a line break is not part of the paste.
    const qsizetype eol = piece.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (eol >= 0)
        piece.truncate(eol);
    // The text the piece goes into: the box's text without the selection.
    QString around = this->text();
    const qsizetype at = hasSelectedText() ? selectionStart() : cursorPosition();
    around.remove(at, selectedText().size());
    auto fits = [&](qsizetype size) {
        return characterCount(QString(around).insert(at, piece.left(size))) <= m_maxUserLength;
    };
    // The piece is cut between two of its own clusters, never inside one
    // (nor inside a surrogate pair), as late as the limit allows. The result
    // is counted whole: an accent at the start of the piece joins the letter
    // before it and takes no room.
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, piece);
    qsizetype size = 0;
    for (qsizetype end = clusters.toNextBoundary(); end > 0 && fits(end);
         end = clusters.toNextBoundary())
        size = end;
    if (size > 0)
        insert(piece.left(size));
}

void SignLineEdit::pasteWithinLimit()
{
    insertWithinLimit(QGuiApplication::clipboard()->text());
}

void SignLineEdit::showText(const QString &text)
{
    // Passed like the box's own undo: judged against the text before it, a
    // long line would be refused, and the line control, left in an invalid
    // state, would then let every edit through, growing the line at will.
    restore([&] { setText(text); });
}

bool SignLineEdit::event(QEvent *event)
{
    // Undo and redo act on the box's own text first; with nothing of its own
    // left to undo or redo, the keys go to the window's undo and redo.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->matches(QKeySequence::Undo) && !isUndoAvailable()) ||
            (key->matches(QKeySequence::Redo) && !isRedoAvailable()) ||
            (key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y) && !isRedoAvailable())) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void SignLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The prompt is longer than the limit, so nothing typed after it would be
    // taken: with the whole prompt selected, the first key replaces it. The
    // press that gave the focus selects it once it has placed the cursor
    // (selected before, the press would land in a selection and start
    // dragging it). Only the user's own moves to the box count: the focus
    // coming back from a menu or with the window leaves the text as it was.
    m_promptPress = false;
    if (text() != m_prompt)
        return;
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        m_promptPress = true;
        break;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}

void SignLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_promptPress && event->button() == Qt::LeftButton && text() == m_prompt) {
        selectAll();
        m_holdingPromptSelection = true;
    }
    m_promptPress = false;
}

void SignLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    // A hand that shakes during the click must not shrink the selection.
    if (m_holdingPromptSelection) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void SignLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        if (!isReadOnly())
            pasteWithinLimit();
        event->accept();
        return;
    }
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        restore([&] { QLineEdit::keyPressEvent(event); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SignLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard menu's actions carry no object names; they are known by
    // their caption before the shortcut, in QLineEdit's own translation, and
    // are given French captions, the language of the whole window.
    struct Entry
    {
        const char *caption;
        const char *french; // UTF-8
    };
    static constexpr Entry kEntries[] = {
        {"&Undo", "&Annuler"},
        {"&Redo", "&Rétablir"},
        {"Cu&t", "Co&uper"},
        {"&Copy", "&Copier"},
        {"&Paste", "C&oller"},
        {"Delete", "Supprimer"},
        {"Select All", "Tout sélectionner"},
    };
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        const QString caption = action->text().section(u'\t', 0, 0);
        const QString shortcut = action->text().section(u'\t', 1);
        const Entry *entry = nullptr;
        for (const Entry &e : kEntries)
            if (caption == QLineEdit::tr(e.caption))
                entry = &e;
        if (!entry)
            continue;
        action->setText(QString::fromUtf8(entry->french) +
                        (shortcut.isEmpty() ? QString() : u'\t' + shortcut));
        if (qstrcmp(entry->caption, "&Paste") == 0) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, &SignLineEdit::pasteWithinLimit);
        } else if (qstrcmp(entry->caption, "&Undo") == 0) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, [this] { restore([this] { undo(); }); });
        } else if (qstrcmp(entry->caption, "&Redo") == 0) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, [this] { restore([this] { redo(); }); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void SignLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_holdingPromptSelection && event->button() == Qt::LeftButton) {
        m_holdingPromptSelection = false;
        event->accept();
        return;
    }
    // The middle-button paste of the X11 selection follows the same limit.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        insertWithinLimit(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace quiro
