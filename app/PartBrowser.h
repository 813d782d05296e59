// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QListWidgetItem;
class QTabBar;

namespace quiro {

class Desktop;
class Editor;

// "Parties…": every part of an element's family found in the part folders,
// the ones the catalogue strip does not show and the user's own included, as
// a grid of thumbnails (key colour left out), a tab per element. Enter or a
// double click puts the part on, as the editor's pickPart does; the part the
// avatar wears is marked. Each thumbnail is named for screen readers
// ("Cheveux 28").
class PartBrowser : public QDialog
{
    Q_OBJECT

public:
    PartBrowser(Editor &editor, Desktop &desktop, QWidget *parent = nullptr);

    // The element shown, and the parts in the grid, in its order.
    AvatarElement element() const;
    QList<PartName> shownParts() const;
    void showElement(AvatarElement element);

    // The browser's order of an element's parts: every numbered part of its
    // family in the part folders, by number; the two pairs of shoes for the
    // feet.
    static QList<PartName> partsOf(AvatarElement element);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    void markWornPart();
    void pick(QListWidgetItem *item);

    Editor &m_editor;
    Desktop &m_desktop;
    QTabBar *m_tabs = nullptr;
    QListWidget *m_grid = nullptr;
};

} // namespace quiro
