// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include "app/AccessibleNames.h"
#include "app/AdjustPanel.h"
#include "app/BuiltinPicture.h"
#include "app/Controls.h"
#include "app/ExportDialog.h"
#include "app/FinishPanel.h"
#include "app/InstalledData.h"
#include "app/LayerView.h"
#include "app/PanelControl.h"
#include "app/PartBrowser.h"
#include "app/PictureControl.h"
#include "app/RecentDesigns.h"
#include "app/SignBoardView.h"
#include "app/SpeedButton.h"
#include "catalogue/CatalogueTable.h"
#include "stage/BuiltinImage.h"
#include "stage/Fonts.h"
#include "stage/PartFile.h"
#include "stage/Recolour.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QUrl>
#include <QWindow>

#include <future>
#include <tuple>

#ifndef QUIRO_AUTHOR_URL
#define QUIRO_AUTHOR_URL "https://quiro-avatars.example.net/"
#endif

namespace quiro {

MainWindow::MainWindow(Desktop &desktop, WindowDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_desktop(desktop), m_dialogs(dialogs),
      m_editor(std::make_unique<Editor>(desktop))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quiro-Editeur Avatars-Emoticones"));
    setWindowIcon(QIcon(QPixmap::fromImage(builtinImage(QLatin1StringView("icon.png")))));
    setFixedSize(kWidth, kHeight);
    if (const QScreen *s = screen())
        move(openingPosition(s->availableGeometry()));
    else
        move(kPosition);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(uiFont(11));

    // The strip is the largest picture to decode: do it on another core while
    // the controls are built, and take it before the first paint.
    auto strip =
        std::async(std::launch::async, [] { return builtinImage(QLatin1StringView("strip.jpg")); });
    // Meanwhile a third core, where there is one, makes the first activation
    // quick: the font database is read, and the default avatar's part files
    // are decoded (the activation still reads every file; only their decoding
    // is spared).
    m_warmUp = std::async(std::launch::async, [] {
        for (const QFont &font : {uiFont(11), comicFont(24, true)})
            QFontMetrics(font).height();
        prefetchPartFile(PartName(kBlankPart));
        for (const DefaultPart &part : kDefaultParts)
            prefetchPartFile(PartName(part.part));
    });

    // Creation order is stacking order: pictures, labels and buttons first,
    // then the panels, which lie above them all.
    buildStageAndStrip();
    buildFrame();
    m_adjustPanel = new AdjustPanel(this);
    auto *board = new SignBoardView(m_editor->signBoard(), this);
    board->setObjectName(QStringLiteral("PP1"));
    m_stageViews.append(board);
    m_finishPanel = new FinishPanel(this);
    auto *closeBox = new PanelControl(QColor(255, 128, 128), false, this);
    closeBox->setObjectName(QStringLiteral("Panel3"));
    closeBox->setGeometry(950, 0, 45, 27);
    m_closeButton = makeButton(closeBox, "SpeedButton15", QString(), QRect(0, 0, 45, 25),
                               uiFont(11), Qt::black);
    m_closeButton->setGlyph(keyedBuiltin("close.bmp"));
    m_closeButton->setToolTip(QStringLiteral("Fermer"));
    // Made last, after the layout's controls. Said under the preview while the stage has changed
    // since its snapshot: the save button and the clipboard hold the older picture until the slider
    // is moved again.
    m_outdatedNote = makeLabel(this, "previewOutdatedNote",
                               QStringLiteral("Déplacez le curseur pour mettre à jour"),
                               QRect(508, 0, 330, 15), uiFont(11), QColor(214, 226, 234));
    m_outdatedNote->hide();

    m_strip->setPicture(strip.get(), true);
    nameControlsForScreenReaders(this);
    wireControls();
    buildCommands();
    setAcceptDrops(true);
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    if (m_warmUp.valid())
        m_warmUp.wait();
    qApp->removeEventFilter(this);
    // The views hold references into the editor's stage: they go before it.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

QPoint MainWindow::openingPosition(const QRect &available)
{
    const int x =
        std::max(available.left(), std::min(kPosition.x(), available.right() + 1 - kWidth));
    const int y =
        std::max(available.top(), std::min(kPosition.y(), available.bottom() + 1 - kHeight));
    return {x, y};
}

void MainWindow::buildStageAndStrip()
{
    m_preview = new PictureControl(this);
    m_preview->setObjectName(QStringLiteral("Visu"));
    m_preview->setGeometry(504, 0, 17, 17);
    m_preview->setFitted(true);

    m_strip = new PictureControl(this);
    m_strip->setObjectName(QStringLiteral("VuTous"));
    m_strip->setGeometry(8, 408, kStripWidth, kStripHeight);

    m_shoePicker = new PictureControl(this);
    m_shoePicker->setObjectName(QStringLiteral("Pi"));
    m_shoePicker->setGeometry(912, 368, 82, 41);
    m_shoePicker->setPicture(builtinImage(QLatin1StringView("shoes.bmp")), true);

    QLabel *shoesCaption = makeLabel(this, "Label6", QStringLiteral("SOULIERS"),
                                     QRect(843, 389, 63, 13), uiFont(11, true), Qt::black);
    shoesCaption->setAutoFillBackground(true);
    QPalette lp = shoesCaption->palette();
    lp.setColor(QPalette::Window, Qt::white);
    shoesCaption->setPalette(lp);

    for (const LayerSpec &layerDef : kLayerSpecs) {
        auto *view = new LayerView(m_editor->layer(layerDef.id), this);
        view->setObjectName(QLatin1String(layerDef.name));
        m_stageViews.append(view);
    }
}

void MainWindow::buildFrame()
{
    // The credit keeps to its box: it lies over the strip's bottom row, and a
    // wider label would take presses meant for the strip.
    makeLabel(this, "Label2", QStringLiteral("Quiro-Editeur, libre"), QRect(480, 670, 113, 13),
              uiFont(11), kLime);

    m_siteButton =
        makeButton(this, "SpeedButton16", QString(), QRect(816, 0, 45, 25), uiFont(11), Qt::black);
    m_siteButton->setGlyph(keyedBuiltin("web.bmp"));
    m_siteButton->setToolTip(QStringLiteral("Site de l'Auteur"));

    m_moveButton =
        makeButton(this, "SpeedButton17", QString(), QRect(861, 0, 45, 25), uiFont(11), Qt::black);
    m_moveButton->setGlyph(keyedBuiltin("move.bmp"));
    m_moveButton->setToolTip(QStringLiteral("Déplacement"));
}

void MainWindow::wireControls()
{
    Editor &editor = *m_editor;

    connect(m_strip, &PictureControl::mouseDown, this,
            guarded([&editor](int x, int y) { editor.pickFromCatalogue(x, y); }));
    connect(m_shoePicker, &PictureControl::mouseDown, this,
            guarded([&editor](int x, int y) { editor.pickShoes(x, y); }));
    // Screen readers say which part the pointer is on.
    for (auto [picker, describe] : {std::pair{m_strip, &stripPlaceDescription},
                                    std::pair{m_shoePicker, &shoePlaceDescription}}) {
        picker->setMouseTracking(true);
        const QString general = picker->accessibleDescription();
        connect(picker, &PictureControl::hovered, picker,
                [picker, describe, general](int x, int y) {
                    const QString place = describe(x, y);
                    const QString text = place.isEmpty() ? general : place;
                    if (text == picker->accessibleDescription())
                        return;
                    picker->setAccessibleDescription(text);
                    QAccessibleEvent event(picker, QAccessible::DescriptionChanged);
                    QAccessible::updateAccessibility(&event);
                });
    }
    connect(&editor, &Editor::previewChanged, m_preview, [this, &editor] {
        m_preview->resize(editor.previewSize());
        m_preview->setPicture(editor.previewPicture(), false);
        showPreviewOutdated(editor.previewIsOutdated());
    });
    connect(&editor, &Editor::previewOutdatedChanged, this, &MainWindow::showPreviewOutdated);

    connect(m_siteButton, &SpeedButton::clicked, this, guarded([this] { openAuthorSite(); }));
    // The move starts as the button goes down, as on a title bar, so a press
    // and drag on it moves the window.
    connect(m_moveButton, &SpeedButton::mouseDown, this,
            [this] { beginWindowMove(m_moveButton->pressedButton(), QCursor::pos()); });
    connect(m_closeButton, &SpeedButton::clicked, this, &MainWindow::closeProgram);

    AdjustPanel *adjust = m_adjustPanel;
    connect(adjust, &AdjustPanel::holdStarted, this,
            guarded([&editor](HoldAction action) { editor.startHold(action); }));
    connect(adjust, &AdjustPanel::holdEnded, this,
            guarded([&editor](HoldAction action) { editor.endHold(action); }));
    connect(adjust, &AdjustPanel::toggleClicked, this,
            guarded([&editor](ToggleSlot slot) { editor.toggleSlot(slot); }));
    connect(adjust, &AdjustPanel::resetClicked, this, guarded([&editor] { editor.reset(); }));
    connect(adjust, &AdjustPanel::handClicked, this, guarded([&editor] { editor.toggleHand(); }));
    connect(adjust, &AdjustPanel::signBoardClicked, this,
            guarded([&editor] { editor.toggleSignBoard(); }));
    connect(&editor, &Editor::currentLabelChanged, adjust,
            [adjust, &editor] { adjust->setCurrentLabel(editor.currentLabel()); });

    FinishPanel *finish = m_finishPanel;
    connect(finish, &FinishPanel::helpClicked, this, guarded([this] { openHelp(); }));
    connect(finish, &FinishPanel::sizeReported, this,
            guarded([&editor](int position) { editor.reportSize(position); }));
    connect(finish, &FinishPanel::saveClicked, this, [this] { savePicture(); });
    connect(
        finish, &FinishPanel::signLineEdited, this,
        guarded([&editor](int index, const QString &text) { editor.setSignLine(index, text); }));
    // Undo, redo and an opened design change the lines: the boxes show them.
    connect(&editor, &Editor::signLinesRestored, finish, [finish, &editor] {
        for (int i = 0; i < 2; ++i)
            finish->showSignText(i, editor.signBoard().line(i));
    });
}

QAction *MainWindow::addCommand(const QString &text, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    m_contextMenu->addAction(action);
    return action;
}

void MainWindow::buildCommands()
{
    Editor &editor = *m_editor;
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));

    QAction *undo = addCommand(QStringLiteral("Annuler"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    undo->setObjectName(QStringLiteral("undo"));
    undo->setEnabled(false);
    connect(&editor.history(), &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undo, &QAction::triggered, this,
            [this] { runGuarded(m_desktop, [this] { m_editor->undo(); }); });

    QAction *redo =
        addCommand(QStringLiteral("Rétablir"), {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    redo->setObjectName(QStringLiteral("redo"));
    redo->setEnabled(false);
    connect(&editor.history(), &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(redo, &QAction::triggered, this,
            [this] { runGuarded(m_desktop, [this] { m_editor->redo(); }); });

    m_contextMenu->addSeparator();
    QAction *open =
        addCommand(QStringLiteral("Ouvrir un modèle…"), {QKeySequence(Qt::CTRL | Qt::Key_O)});
    open->setObjectName(QStringLiteral("openDesign"));
    connect(open, &QAction::triggered, this, [this] { openDesign(); });
    QAction *save =
        addCommand(QStringLiteral("Enregistrer le modèle…"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    save->setObjectName(QStringLiteral("saveDesign"));
    connect(save, &QAction::triggered, this, [this] { saveDesign(); });
    QMenu *recent = m_contextMenu->addMenu(QStringLiteral("Modèles récents"));
    recent->setObjectName(QStringLiteral("recentDesigns"));
    recent->setToolTipsVisible(true);
    // Filled as the menu opens, so that it shows the list as it is now.
    connect(m_contextMenu, &QMenu::aboutToShow, this,
            [this, recent] { fillRecentDesigns(recent); });
    fillRecentDesigns(recent);
    QAction *savePictureCommand = addCommand(QStringLiteral("Sauve L'image"),
                                             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    savePictureCommand->setObjectName(QStringLiteral("savePicture"));
    connect(savePictureCommand, &QAction::triggered, this, [this] { savePicture(); });
    QAction *exportCommand =
        addCommand(QStringLiteral("Exporter l'image…"), {QKeySequence(Qt::CTRL | Qt::Key_E)});
    exportCommand->setObjectName(QStringLiteral("exportPicture"));
    connect(exportCommand, &QAction::triggered, this, [this] { openExportDialog(); });
    QAction *partsCommand =
        addCommand(QStringLiteral("Parties…"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    partsCommand->setObjectName(QStringLiteral("browseParts"));
    connect(partsCommand, &QAction::triggered, this, [this] { openPartBrowser(); });

    m_contextMenu->addSeparator();
    QAction *random =
        addCommand(QStringLiteral("Avatar au hasard"), {QKeySequence(Qt::CTRL | Qt::Key_R)});
    random->setObjectName(QStringLiteral("randomAvatar"));
    connect(random, &QAction::triggered, this,
            [this] { runGuarded(m_desktop, [this] { m_editor->makeRandomAvatar(); }); });
    QAction *fromWord = addCommand(QStringLiteral("Avatar d'après un mot…"),
                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)});
    fromWord->setObjectName(QStringLiteral("avatarFromWord"));
    connect(fromWord, &QAction::triggered, this, [this] {
        runGuarded(m_desktop, [this] {
            if (const std::optional<QString> word = m_dialogs.askWord())
                m_editor->makeAvatarFromWord(*word);
        });
    });
    QMenu *locks = m_contextMenu->addMenu(QStringLiteral("Garder"));
    locks->setObjectName(QStringLiteral("locks"));
    for (const AvatarElementSpec &element : kAvatarElements) {
        QAction *lock = locks->addAction(QString::fromUtf8(element.name));
        lock->setObjectName(QStringLiteral("lock_") + QLatin1String(element.key));
        lock->setCheckable(true);
        connect(lock, &QAction::toggled, this,
                [&editor, e = element.element](bool locked) { editor.setLocked(e, locked); });
    }

    m_contextMenu->addSeparator();
    QAction *colour =
        addCommand(QStringLiteral("Couleur de l'élément…"), {QKeySequence(Qt::CTRL | Qt::Key_K)});
    colour->setObjectName(QStringLiteral("elementColour"));
    connect(colour, &QAction::triggered, this, [this] {
        runGuarded(m_desktop, [this] {
            const AvatarElement element = avatarElementOf(m_editor->currentElement());
            QColor shown = m_editor->elementColour(element);
            if (!shown.isValid()) {
                // The dialog starts from the part's own main colour.
                const Layer &l = m_editor->layer(avatarElementSpec(element).layer);
                shown = mainColour(l.picture(), l.transparentColor());
            }
            if (const std::optional<QColor> chosen = m_dialogs.askColour(shown))
                m_editor->setCurrentElementColour(*chosen);
        });
    });
    QAction *ownColour = addCommand(QStringLiteral("Couleur d'origine"), {});
    ownColour->setObjectName(QStringLiteral("ownColour"));
    connect(ownColour, &QAction::triggered, this, [this] {
        runGuarded(m_desktop, [this] { m_editor->setCurrentElementColour(QColor()); });
    });

    buildElementCommands(m_contextMenu->addMenu(QStringLiteral("Élément en cours")));
    m_contextMenu->addSeparator();
    QAction *transparent = addCommand(QStringLiteral("Fond transparent (PNG et GIF)"), {});
    transparent->setObjectName(QStringLiteral("transparentBackground"));
    transparent->setCheckable(true);
    // Remembered from one run to the next.
    QSettings settings;
    transparent->setChecked(settings.value(QStringLiteral("export/transparent"), false).toBool());
    editor.setTransparentBackground(transparent->isChecked());
    connect(transparent, &QAction::toggled, this, [&editor](bool on) {
        editor.setTransparentBackground(on);
        QSettings().setValue(QStringLiteral("export/transparent"), on);
    });

    m_contextMenu->addSeparator();
    QAction *help = addCommand(QStringLiteral("Aide (S.O.S)"), {QKeySequence(Qt::Key_F1)});
    help->setObjectName(QStringLiteral("help"));
    connect(help, &QAction::triggered, this,
            [this] { runGuarded(m_desktop, [this] { openHelp(); }); });
    QAction *quit = addCommand(QStringLiteral("Quitter"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    quit->setObjectName(QStringLiteral("quit"));
    connect(quit, &QAction::triggered, this, &MainWindow::closeProgram);

    // Shift+F10 opens the menu as the Menu key does, over the stage.
    auto *menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this,
            [this] { showContextMenu(mapToGlobal(QPoint(kStageWidth / 2, kStageHeight / 2))); });
}

void MainWindow::buildElementCommands(QMenu *menu)
{
    menu->setObjectName(QStringLiteral("elementCommands"));
    // The current element from the keyboard, whatever control has the focus:
    // one step of the hold controls per key press (a held key repeats), and
    // the next or previous part. The menu shows the keys.
    struct Nudge
    {
        const char *text; // UTF-8
        QList<QKeySequence> keys;
        HoldAction action;
    };
    const Nudge nudges[] = {
        {"Vers la gauche", {QKeySequence(Qt::ALT | Qt::Key_Left)}, HoldAction::Left},
        {"Vers la droite", {QKeySequence(Qt::ALT | Qt::Key_Right)}, HoldAction::Right},
        {"Vers le haut", {QKeySequence(Qt::ALT | Qt::Key_Up)}, HoldAction::Up},
        {"Vers le bas", {QKeySequence(Qt::ALT | Qt::Key_Down)}, HoldAction::Down},
        {"Agrandir",
         {QKeySequence(Qt::ALT | Qt::Key_Plus), QKeySequence(Qt::ALT | Qt::Key_Equal)},
         HoldAction::Grow},
        {"Rétrécir", {QKeySequence(Qt::ALT | Qt::Key_Minus)}, HoldAction::Shrink},
    };
    for (const Nudge &nudge : nudges) {
        auto *command = new QAction(QString::fromUtf8(nudge.text), this);
        command->setShortcuts(nudge.keys);
        command->setShortcutContext(Qt::WindowShortcut);
        addAction(command);
        menu->addAction(command);
        connect(command, &QAction::triggered, this, [this, action = nudge.action] {
            runGuarded(m_desktop, [&] { m_editor->nudge(action); });
        });
    }
    menu->addSeparator();
    for (const auto &[text, keys, direction] :
         {std::tuple{"Partie suivante", Qt::ALT | Qt::Key_PageDown, 1},
          std::tuple{"Partie précédente", Qt::ALT | Qt::Key_PageUp, -1}}) {
        auto *neighbour = new QAction(QString::fromUtf8(text), this);
        neighbour->setShortcut(QKeySequence(keys));
        neighbour->setShortcutContext(Qt::WindowShortcut);
        addAction(neighbour);
        menu->addAction(neighbour);
        connect(neighbour, &QAction::triggered, this, [this, direction = direction] {
            runGuarded(m_desktop, [&] { m_editor->pickNeighbourPart(direction); });
        });
    }
}

void MainWindow::fillRecentDesigns(QMenu *menu)
{
    menu->clear();
    const QStringList paths = recentDesigns();
    for (const QString &path : paths) {
        QAction *entry = menu->addAction(QFileInfo(path).fileName());
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, path] { openRecentDesign(path); });
    }
    menu->menuAction()->setEnabled(!paths.isEmpty());
}

void MainWindow::showContextMenu(const QPoint &globalPos)
{
    m_editor->endAllHolds();
    m_contextMenu->popup(globalPos);
}

void MainWindow::openDesign()
{
    runGuarded(m_desktop, [this] {
        const QString path = m_dialogs.chooseDesignToOpen();
        if (path.isEmpty())
            return;
        m_editor->openDesignFile(path);
        rememberRecentDesign(path);
    });
}

void MainWindow::saveDesign()
{
    runGuarded(m_desktop, [this] {
        const QString path = m_dialogs.chooseDesignToSave();
        if (path.isEmpty())
            return;
        m_editor->saveDesignFile(path);
        rememberRecentDesign(path);
    });
}

void MainWindow::openDesignFile(const QString &path)
{
    runGuarded(m_desktop, [this, &path] {
        m_editor->openDesignFile(path);
        rememberRecentDesign(path);
    });
}

void MainWindow::openRecentDesign(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        forgetRecentDesign(path);
        m_desktop.showMessage(
            QStringLiteral("Le modèle « %1 » n'existe plus ; il est retiré des modèles récents.")
                .arg(path));
        return;
    }
    openDesignFile(path);
}

void MainWindow::openExportDialog()
{
    m_editor->endAllHolds();
    ExportDialog dialog(*m_editor, m_desktop, m_dialogs, this);
    dialog.exec();
}

void MainWindow::openPartBrowser()
{
    m_editor->endAllHolds();
    PartBrowser browser(*m_editor, m_desktop, m_dialogs, this);
    // Beside the stage rather than centred over it. The browser's frame is
    // not known before it shows; the window's own is the best guess.
    const QSize frame = frameGeometry().size() - size();
    const QRect stage(mapToGlobal(QPoint(0, 0)), QSize(kStageWidth, kStageHeight));
    if (const QScreen *shown = screen()) {
        const QRect place = PartBrowser::placeBesideStage(
            stage, browser.size() + frame, browser.minimumSizeHint().width() + frame.width(),
            shown->availableGeometry());
        browser.resize(place.size() - frame);
        browser.move(place.topLeft());
    }
    browser.exec();
}

void MainWindow::savePicture()
{
    runGuarded(m_desktop, [this] {
        m_editor->saveImage(m_finishPanel->sliderPosition(), m_finishPanel->formatIndex());
    });
}

void MainWindow::showPreviewOutdated(bool outdated)
{
    // The older picture is veiled in the window's colour, and the note says
    // how to bring it up to date.
    QColor veil = kWindowColour;
    veil.setAlpha(150);
    m_preview->setVeil(outdated ? veil : QColor());
    m_outdatedNote->move(m_outdatedNote->x(), m_preview->y() + m_preview->height() + 2);
    m_outdatedNote->setVisible(outdated);
}

namespace {

// The one local file of a drag, if it is a design or a PNG.
QString droppedDesign(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return {};
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("quiro") || suffix == QLatin1String("png") ? path : QString();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedDesign(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedDesign(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openDesignFile(path);
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // The Menu key, from any control that has no menu of its own.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showContextMenu(mapToGlobal(QPoint(kStageWidth / 2, kStageHeight / 2)));
        event->accept();
    }
}

bool MainWindow::isStageView(QObject *object) const
{
    return object->isWidgetType() && m_stageViews.contains(static_cast<QWidget *>(object));
}

// --- Window commands ------------------------------------------------------

void MainWindow::closeProgram()
{
    // Ends the program at once: no question, nothing saved.
    QCoreApplication::quit();
}

void MainWindow::openAuthorSite()
{
    m_dialogs.openUrl(QUrl(QStringLiteral(QUIRO_AUTHOR_URL)));
}

void MainWindow::openHelp()
{
    // The help page in the working directory, or else the installed one,
    // opened by the desktop's handler for its type. Without a page nothing
    // is shown.
    const QString page = helpPagePath(installedDataFolder());
    if (!page.isEmpty() && !m_dialogs.openUrl(QUrl::fromLocalFile(page)))
        m_desktop.showError(QStringLiteral("Aucun navigateur n'a pu ouvrir l'aide. Ouvrez le "
                                           "fichier %1 dans votre navigateur.")
                                .arg(QDir::toNativeSeparators(page)));
}

void MainWindow::beginWindowMove(Qt::MouseButton button, const QPoint &globalPos)
{
    // The window manager's own move follows the first button only; with any
    // other button, or with no window manager, the window follows the mouse
    // itself until that button is released.
    if (button == Qt::LeftButton) {
        if (QWindow *w = windowHandle(); w && w->startSystemMove()) {
            // The release goes to the window manager, not to the button.
            m_moveButton->cancelPress();
            return;
        }
    }
    m_dragButton = button;
    m_dragOffset = globalPos - pos();
}

void MainWindow::followDrag(const QPoint &globalPos)
{
    move(globalPos - m_dragOffset);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // Only the bare background starts a move; presses on controls stop there.
    if (childAt(event->position().toPoint()) == nullptr) {
        event->accept();
        beginWindowMove(event->button(), event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

// --- Activation -----------------------------------------------------------

void MainWindow::activateOnce()
{
    if (m_activated)
        return;
    m_activated = true;
    if (m_warmUp.valid())
        m_warmUp.wait();
    runGuarded(m_desktop, [this] { m_editor->activate(); });
    // The file the program was started with opens over the default avatar,
    // as "Ouvrir un modèle…" would open it.
    if (!m_designAtStart.isEmpty())
        openDesignFile(std::exchange(m_designAtStart, QString()));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            activateOnce();
        else
            m_editor->endAllHolds(); // a hold never outlives the focus
    }
    QWidget::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        // Our own drag: the pressed widget (the window or the move button)
        // keeps the mouse until the release, so its moves come here.
        if (isDragging())
            followDrag(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (isDragging() && static_cast<QMouseEvent *>(event)->button() == m_dragButton)
            m_dragButton = Qt::NoButton;
        break;
    case QEvent::UngrabMouse:
    case QEvent::WindowBlocked:
        // The mouse was taken away from a held control (a popup, a broken
        // grab): the hold ends as if released, and so does a drag.
        m_editor->endAllHolds();
        m_dragButton = Qt::NoButton;
        break;
    case QEvent::MouseButtonPress:
        // A window shown without the focus (no window manager) is activated
        // by the user's first click, and the default avatar is composed
        // before that click is handled.
        // The same without a window manager whenever the window lost the
        // keyboard (to a closed dialog, say): a click gives it back.
        if (watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if ((widget == this || isAncestorOf(widget)) && !isActiveWindow()) {
                activateWindow();
                activateOnce();
            }
        }
        // A right press on the stage's pictures opens the window's menu.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton &&
            isStageView(watched)) {
            showContextMenu(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quiro
