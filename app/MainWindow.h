// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowDialogs.h"
#include "editor/Desktop.h"
#include "editor/Editor.h"
#include "editor/Guard.h"

#include <QPoint>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;

#include <concepts>
#include <future>
#include <utility>

namespace quiro {

class AdjustPanel;
class FinishPanel;
class PictureControl;
class SpeedButton;

// The borderless main window. It creates every control in the layout's
// order, which is the stacking order (the panels come last and lie above),
// and wires the controls to the editor in one place, each through the guard
// that shows a failure in the error box.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1005;
    static constexpr int kHeight = 683;
    static constexpr QPoint kPosition{487, 96};

    // `desktop` is the editor's (messages, errors, clipboard); `dialogs` are
    // the window's own questions and the handler for addresses.
    MainWindow(Desktop &desktop, WindowDialogs &dialogs, QWidget *parent = nullptr);
    // One object that is both, as the real QtDesktop is.
    template <typename DesktopAndDialogs>
    requires std::derived_from<DesktopAndDialogs, Desktop> &&
        std::derived_from<DesktopAndDialogs, WindowDialogs>
    explicit MainWindow(DesktopAndDialogs &desktop, QWidget *parent = nullptr)
        : MainWindow(static_cast<Desktop &>(desktop), static_cast<WindowDialogs &>(desktop), parent)
    {
    }
    ~MainWindow() override;

    Editor &editor() { return *m_editor; }
    bool activated() const { return m_activated; }

    // First activation: compose the default avatar, once per run, then open
    // the design given with openAtStart().
    void activateOnce();
    // A design to open as soon as the default avatar is composed (the file
    // the program was started with); a bad file leaves the default avatar.
    void openAtStart(const QString &path) { m_designAtStart = path; }

    // The window's own buttons: close, author's site, help page.
    void closeProgram();
    void openAuthorSite();
    void openHelp();
    // "Ouvrir un modèle…" and "Enregistrer le modèle…": the file dialog, then
    // the design opened or written; cancelling does nothing.
    void openDesign();
    void saveDesign();
    // Opens a dropped or chosen design file (.quiro or a PNG carrying one).
    void openDesignFile(const QString &path);
    // "Modèles récents": opens a listed design, or drops it from the list with
    // a message when the file is gone.
    void openRecentDesign(const QString &path);
    // "Sauve L'image" from the keyboard or the menu: as the button does.
    void savePicture();
    // "Exporter l'image…": the dialog for a picture at any size.
    void openExportDialog();
    // "Parties…": every part of an element, the browser's pick one undo step.
    void openPartBrowser();
    // The window's menu, opened by a right press on the stage's pictures, the
    // Menu key or Shift+F10.
    QMenu *contextMenu() const { return m_contextMenu; }
    void showContextMenu(const QPoint &globalPos);

    // Starts moving the window with the mouse, from a press of `button` on
    // the bare background or on the move button; the move ends when that
    // button is released.
    void beginWindowMove(Qt::MouseButton button, const QPoint &globalPos);
    bool isDragging() const { return m_dragButton != Qt::NoButton; }

    // The place the window opens at: (487, 96), moved left and up just enough
    // to fit in the screen's available area, never past its top-left corner.
    static QPoint openingPosition(const QRect &available);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // A slot that runs `action` guarded: a failure is shown in the error box
    // and the program goes on.
    template <typename Action> auto guarded(Action action)
    {
        return [this, action = std::move(action)](auto &&...args) {
            runGuarded(m_desktop, [&] { action(std::forward<decltype(args)>(args)...); });
        };
    }

    void buildStageAndStrip();
    void buildFrame();
    void wireControls();
    void buildCommands();
    void buildElementCommands(QMenu *menu);
    void fillRecentDesigns(QMenu *menu);
    void showPreviewOutdated(bool outdated);
    QAction *addCommand(const QString &text, const QList<QKeySequence> &keys);
    void followDrag(const QPoint &globalPos);
    bool isStageView(QObject *object) const;

    Desktop &m_desktop;
    WindowDialogs &m_dialogs;
    // Owned apart from the widgets, so that the views watching it are
    // destroyed before it (see the destructor).
    std::unique_ptr<Editor> m_editor;
    bool m_activated = false;
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPoint m_dragOffset;

    PictureControl *m_preview = nullptr;
    PictureControl *m_strip = nullptr;
    PictureControl *m_shoePicker = nullptr;
    SpeedButton *m_siteButton = nullptr;
    SpeedButton *m_moveButton = nullptr;
    SpeedButton *m_closeButton = nullptr;
    AdjustPanel *m_adjustPanel = nullptr;
    FinishPanel *m_finishPanel = nullptr;
    QList<QWidget *> m_stageViews;
    // Work done on another core before the first activation needs it.
    std::future<void> m_warmUp;
    QMenu *m_contextMenu = nullptr;
    // Under the preview while it shows an older avatar than the stage.
    QLabel *m_outdatedNote = nullptr;
    QString m_designAtStart;
};

} // namespace quiro
