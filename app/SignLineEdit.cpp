#include "app/SignLineEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QValidator>

namespace quiro {

namespace {

class GrowthLimit : public QValidator
{
public:
    explicit GrowthLimit(int limit) : m_limit(limit) {}

    State validate(QString &input, int &) const override
    {
        // Shorter than before is always fine: deleting from a long prompt.
        if (input.size() <= m_limit || input.size() < m_previous)
            return Acceptable;
        return Invalid;
    }

    void remember(const QString &text) { m_previous = text.size(); }

private:
    int m_limit;
    qsizetype m_previous = 0;
};

} // namespace

SignLineEdit::SignLineEdit(const QString &text, int maxUserLength, QWidget *parent)
    : QLineEdit(text, parent), m_maxUserLength(maxUserLength)
{
    auto *limit = new GrowthLimit(maxUserLength);
    limit->setParent(this);
    limit->remember(text);
    setValidator(limit);
    connect(this, &QLineEdit::textChanged, this,
            [limit](const QString &now) { limit->remember(now); });
}

void SignLineEdit::pasteWithinLimit()
{
    if (isReadOnly())
        return;
    QString clip = QGuiApplication::clipboard()->text();
    // One line only: what follows a line break is not part of the paste.
    const qsizetype eol = clip.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (eol >= 0)
        clip.truncate(eol);
    const qsizetype remaining = text().size() - selectedText().size();
    const qsizetype room = std::max<qsizetype>(0, m_maxUserLength - remaining);
    if (clip.size() > room)
        clip.truncate(room);
    if (!clip.isEmpty() || hasSelectedText())
        insert(clip);
}

void SignLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Paste) {
        pasteWithinLimit();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SignLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &SignLineEdit::pasteWithinLimit);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace quiro
