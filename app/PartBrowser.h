// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

class QDragEnterEvent;
class QDropEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabBar;

namespace quiro {

class Desktop;
class Editor;
class WindowDialogs;

// "Parties…": every part of an element's family found in the part folders,
// the ones the catalogue strip does not show and the user's own included, as
// a grid of thumbnails (key colour left out), a tab per element. Enter or a
// double click puts the part on, as the editor's pickPart does; the part the
// avatar wears is marked. Each thumbnail is named for screen readers
// ("Cheveux 28"). "Importer une image…", or a picture file dropped on the
// browser, makes a new part of the element's family from a picture and puts
// it on; "Mettre à la corbeille…" takes one of the user's parts away.
class PartBrowser : public QDialog
{
    Q_OBJECT

public:
    PartBrowser(Editor &editor, Desktop &desktop, WindowDialogs &dialogs,
                QWidget *parent = nullptr);

    // The element shown, and the parts in the grid, in its order.
    AvatarElement element() const;
    QList<PartName> shownParts() const;
    void showElement(AvatarElement element);

    // The browser's order of an element's parts: every numbered part of its
    // family in the part folders, by number; the two pairs of shoes for the
    // feet.
    static QList<PartName> partsOf(AvatarElement element);

    // Where a browser opens, frame included: just right of the stage, so that
    // the avatar it changes stays in sight, as wide as it likes or as the room
    // there allows (not narrower than `narrowest`), and moved back as far as
    // needed to stay on the screen's available area.
    static QRect placeBesideStage(const QRect &stage, const QSize &preferred, int narrowest,
                                  const QRect &available);

    // The buttons' work. Importing makes each picture a part of the shown
    // family and puts the last one on (one undo step); a picture that cannot
    // be read is reported in the error box and the others still come in.
    void importPictures(const QStringList &paths);
    void chooseAndImportPicture();
    // Asks, then moves the selected part to the trash when it is the user's.
    void trashSelectedPart();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fillGrid();
    void markWornPart();
    void pick(QListWidgetItem *item);
    void updateButtons();

    Editor &m_editor;
    Desktop &m_desktop;
    WindowDialogs &m_dialogs;
    QTabBar *m_tabs = nullptr;
    QListWidget *m_grid = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_trash = nullptr;
};

} // namespace quiro
