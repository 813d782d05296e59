// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PartBrowser.h"

#include "app/WindowDialogs.h"
#include "base/QuiroError.h"
#include "catalogue/CatalogueTable.h"
#include "editor/Editor.h"
#include "editor/Guard.h"
#include "editor/UserParts.h"
#include "stage/KeyColour.h"
#include "stage/PartFile.h"
#include "stage/PartFolder.h"

#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace quiro {

namespace {

// Shows the parts of one avatar element at a time as thumbnails, from which the user puts a part
// on, imports a picture or moves a user's own part to the trash. The selected tab is the only
// record of which element is shown: changing it runs fillGrid, which lists the parts, marks the
// worn one and updates the buttons. Grid items carry their part name under kNameRole, and picking,
// marking and trashing read it back from there. Editor changes and file operations run guarded,
// and afterwards the grid is matched again to the editor or rebuilt.
constexpr int kThumbnail = 72;
constexpr int kNameRole = Qt::UserRole;

// The local files among what is dragged onto the browser.
QStringList localFilesOf(const QMimeData *data)
{
    // Missing data and addresses that are not local files give an empty list, which both drag
    // handlers treat as nothing to import.
    QStringList files;
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

// The part drawn on a square of the thumbnail's size, its key colour left
// out, cut to what it draws, scaled to fit; an empty square when the file
// cannot be read.
QIcon thumbnailOf(const PartName &part)
{
    QImage square(kThumbnail, kThumbnail, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    try {
        const DecodedBitmap bitmap = loadPartFile(part);
        // The key comes from the whole image, before the crop, and the same key then finds the
        // drawn bounds and clears the background.
        const QRgb key = keyColourOf(bitmap.image, bitmap.monochrome);
        const QRect drawn = drawnBounds(bitmap.image, key);
        if (!drawn.isEmpty()) {
            // The key colour is cleared before the smooth scaling, which would otherwise blend it
            // into the part's edges. The longer side becomes 68 pixels, small parts being enlarged
            // too: a 100 x 50 part becomes 68 x 34 and is drawn at (2, 19).
            const QImage picture = clearKeyColour(bitmap.image.copy(drawn), key)
                                       .scaled(kThumbnail - 4, kThumbnail - 4, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation);
            QPainter p(&square);
            p.drawImage((kThumbnail - picture.width()) / 2, (kThumbnail - picture.height()) / 2,
                        picture);
        }
    } catch (const QuiroError &) {
        // Left empty: the name under it still says which part it is.
    }
    // The same picture when selected: the mark is the name's highlight, the
    // part keeps its colours.
    QIcon icon;
    const QPixmap pixmap = QPixmap::fromImage(square);
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

// "Cheveux 28", "Pieds 2": what a screen reader says of a thumbnail.
QString spokenName(AvatarElement element, const PartName &part)
{
    const QString elementName = QString::fromUtf8(avatarElementSpec(element).name);
    const int number = part.number();
    // A part whose number is zero or less is spoken as number 1.
    return elementName + QLatin1Char(' ') + QString::number(number > 0 ? number : 1);
}

} // namespace

PartBrowser::PartBrowser(Editor &editor, Desktop &desktop, WindowDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_editor(editor), m_desktop(desktop), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("partBrowser"));
    setWindowTitle(QStringLiteral("Parties"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("partFamilies"));
    m_tabs->setAccessibleName(QStringLiteral("Éléments"));
    // Tabs follow the order of kAvatarElements, because element() uses the tab index as an index
    // into that table.
    for (const AvatarElementSpec &row : kAvatarElements)
        m_tabs->addTab(QString::fromUtf8(row.name));
    layout->addWidget(m_tabs);

    m_grid = new QListWidget(this);
    m_grid->setObjectName(QStringLiteral("partGrid"));
    m_grid->setAccessibleName(QStringLiteral("Parties"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(kThumbnail, kThumbnail));
    m_grid->setGridSize(QSize(kThumbnail + 16, kThumbnail + 24));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Five thumbnails across at least, eight when the screen has the room.
    m_grid->setMinimumSize(5 * (kThumbnail + 16) + 24, 3 * (kThumbnail + 24) + 8);
    layout->addWidget(m_grid);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("Fermer"));
    m_import =
        buttons->addButton(QStringLiteral("Importer une image…"), QDialogButtonBox::ActionRole);
    m_import->setObjectName(QStringLiteral("partImport"));
    m_import->setToolTip(QStringLiteral("Fait d'une image (PNG, JPEG, SVG, WebP ou BMP) une "
                                        "nouvelle partie de cet élément. Vous pouvez aussi "
                                        "déposer l'image ici."));
    m_trash =
        buttons->addButton(QStringLiteral("Mettre à la corbeille…"), QDialogButtonBox::ActionRole);
    m_trash->setObjectName(QStringLiteral("partTrash"));
    m_trash->setToolTip(QStringLiteral("Met à la corbeille la partie choisie, si c'est l'une "
                                       "des vôtres (Suppr)."));
    // Enter in the grid puts a part on and leaves the browser open (Escape
    // closes it): no button may take Enter for itself.
    for (QPushButton *button : {close, m_import, m_trash}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, &PartBrowser::chooseAndImportPicture);
    connect(m_trash, &QPushButton::clicked, this, &PartBrowser::trashSelectedPart);
    layout->addWidget(buttons);
    // A picture file dropped anywhere on the browser is imported.
    setAcceptDrops(true);

    // Enter on a thumbnail (or a double click) puts the part on.
    connect(m_grid, &QListWidget::itemActivated, this, &PartBrowser::pick);
    // Connected only after the tabs are added: the first addTab already changes the current index,
    // at a time when m_grid does not exist yet.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { fillGrid(); });
    connect(m_grid, &QListWidget::currentItemChanged, this, [this] { updateButtons(); });
    // From the grid, Ctrl+Page Down and Ctrl+Page Up go to the next and the
    // previous element, as tabs do elsewhere (eventFilter).
    m_grid->installEventFilter(this);

    const Element current = m_editor.currentElement();
    // This also fills the grid for the first time, whether or not the wanted tab is already the
    // current one.
    showElement(avatarElementOf(current));
    m_grid->setFocus();
    // Adds three more columns of 88 pixels to the minimum width, which has room for five.
    resize(minimumSizeHint() + QSize(3 * (kThumbnail + 16), 0));
}

bool PartBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->key() == Qt::Key_PageDown ? 1 : key->key() == Qt::Key_PageUp ? -1 : 0;
        if (step != 0 && key->modifiers() == Qt::ControlModifier) {
            const int count = m_tabs->count();
            // Adding count keeps the left side of % from going negative, so the tabs wrap both
            // ways: with 5 tabs, going back from tab 0 gives (0 - 1 + 5) % 5 = 4.
            m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
            // Returning true keeps the list from handling the same key as its own scrolling.
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            trashSelectedPart();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

AvatarElement PartBrowser::element() const
{
    // QTabBar gives -1 when it has no current tab; the clamp turns that into the first element.
    return kAvatarElements[size_t(std::max(0, m_tabs->currentIndex()))].element;
}

QList<PartName> PartBrowser::shownParts() const
{
    QList<PartName> parts;
    for (int row = 0; row < m_grid->count(); ++row)
        parts << PartName(m_grid->item(row)->data(kNameRole).toString());
    return parts;
}

void PartBrowser::showElement(AvatarElement element)
{
    // The enumerator's value is used as the tab index, so the enum and kAvatarElements must keep
    // the same order.
    const int index = int(element);
    // Setting the index a tab bar already has emits no currentChanged, so the grid is filled
    // directly in that case.
    if (m_tabs->currentIndex() == index)
        fillGrid();
    else
        m_tabs->setCurrentIndex(index);
}

// Elements with a numbered family list the numbers familyPartNumbers returns; the one on layer Sou
// has its two fixed shoe parts instead, and any other gives an empty list.
QList<PartName> PartBrowser::partsOf(AvatarElement element)
{
    QList<PartName> parts;
    if (const PartFamily *family = numberedFamilyOf(element)) {
        for (const int n : familyPartNumbers(QString::fromLatin1(family->prefix), family->count))
            parts << PartName::numbered(family->prefix, n);
    } else if (avatarElementSpec(element).layer == LayerId::Sou) {
        parts << PartName(kShoesLeft) << PartName(kShoesRight);
    }
    return parts;
}

// Puts the browser to the right of the stage, narrowed if need be, but lets it overlap the stage
// when less than `narrowest` is left. With a stage ending at pixel 499, x is 508; for a preferred
// width of 700 and a narrowest of 464, a screen 1000 wide from 0 leaves 492, which becomes the
// width. A screen 900 wide leaves only 392, so the width stays 700 and x moves back to 200.
QRect PartBrowser::placeBesideStage(const QRect &stage, const QSize &preferred, int narrowest,
                                    const QRect &available)
{
    constexpr int kGap = 8;
    int x = stage.right() + 1 + kGap;
    const int room = available.right() + 1 - x;
    const int width = room >= narrowest ? std::min(preferred.width(), room) : preferred.width();
    x = std::max(available.left(), std::min(x, available.right() + 1 - width));
    // The outer max wins when the browser is taller than the available area, so its top edge stays
    // on the screen.
    const int y = std::max(available.top(),
                           std::min(stage.top(), available.bottom() + 1 - preferred.height()));
    return {x, y, width, preferred.height()};
}

void PartBrowser::fillGrid()
{
    // Deletes the items, so no item pointer may be used after a call to fillGrid.
    m_grid->clear();
    const AvatarElement shown = element();
    for (const PartName &part : partsOf(shown)) {
        // Giving the grid as parent both inserts the item at the end and hands its ownership to
        // the grid.
        auto *item = new QListWidgetItem(thumbnailOf(part), part.text(), m_grid);
        item->setData(kNameRole, part.text());
        item->setData(Qt::AccessibleTextRole, spokenName(shown, part));
        item->setToolTip(spokenName(shown, part));
    }
    markWornPart();
    // Needed even though a change of current item does the same: between two empty grids no item
    // changes, yet the import button depends on the tab.
    updateButtons();
}

void PartBrowser::updateButtons()
{
    m_import->setEnabled(numberedFamilyOf(element()) != nullptr);
    // Null when the grid is empty, which disables the trash button.
    const QListWidgetItem *item = m_grid->currentItem();
    m_trash->setEnabled(item && isUserPart(PartName(item->data(kNameRole).toString())));
}

void PartBrowser::markWornPart()
{
    const PartName worn = m_editor.layer(avatarElementSpec(element()).layer).partName();
    for (int row = 0; row < m_grid->count(); ++row)
        if (m_grid->item(row)->data(kNameRole).toString() == worn.text()) {
            m_grid->setCurrentRow(row);
            m_grid->scrollToItem(m_grid->item(row));
            return;
        }
    // The worn part is not listed: the first thumbnail becomes current, giving the keyboard a
    // starting point, but is not shown as selected. An empty grid gets row -1, meaning no current
    // item.
    m_grid->setCurrentRow(m_grid->count() > 0 ? 0 : -1);
    m_grid->clearSelection();
}

void PartBrowser::pick(QListWidgetItem *item)
{
    if (!item)
        return;
    const AvatarElement shown = element();
    const PartName part(item->data(kNameRole).toString());
    runGuarded(m_desktop, [&] { m_editor.pickPart(shown, part); });
    // Asks the editor again instead of trusting the click, so after a failed pick the mark returns
    // to the part still worn.
    markWornPart();
}

void PartBrowser::importPictures(const QStringList &paths)
{
    const AvatarElement shown = element();
    // dropEvent does not test the element itself, so this check is what keeps pictures out of
    // elements without a numbered family.
    if (!numberedFamilyOf(shown))
        return;
    PartName last;
    // Each file has its own guard, so one failure does not stop the rest. `last` keeps the latest
    // success: if the third of three files fails, the second is put on.
    for (const QString &path : paths)
        runGuarded(m_desktop, [&] { last = importPictureAsPart(path, shown); });
    if (!last.isNull())
        runGuarded(m_desktop, [&] { m_editor.pickPart(shown, last); });
    // Runs after the pick, so that the rebuilt grid marks the new part as worn.
    fillGrid();
}

void PartBrowser::chooseAndImportPicture()
{
    const QString path = m_dialogs.choosePictureToImport();
    if (!path.isEmpty())
        importPictures({path});
}

void PartBrowser::trashSelectedPart()
{
    const QListWidgetItem *item = m_grid->currentItem();
    if (!item)
        return;
    // The name is copied out of the item, because the question and the move still need it and
    // fillGrid deletes the item.
    const PartName part(item->data(kNameRole).toString());
    // The Delete key comes here whatever the state of the trash button, so the part is tested
    // again.
    if (!isUserPart(part))
        return;
    const QString question =
        QStringLiteral("Mettre votre partie « %1 » à la corbeille ?").arg(part.text());
    if (!m_dialogs.confirm(question, QStringLiteral("Mettre à la corbeille")))
        return;
    runGuarded(m_desktop, [&] { moveUserPartToTrash(part); });
    // Rebuilt whether or not the move succeeded, so the grid shows the parts that are really
    // there.
    fillGrid();
}

void PartBrowser::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers no drop for a drag that was not accepted on entry, so elements without a
    // numbered family refuse the files here already.
    if (numberedFamilyOf(element()) && !localFilesOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PartBrowser::dropEvent(QDropEvent *event)
{
    const QStringList files = localFilesOf(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    importPictures(files);
}

} // namespace quiro
