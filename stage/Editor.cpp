/*
 * Turns presses, clicks and slider moves into changes of the layers, the sign board and the
 * exported picture. A catalogue press stores ElementCode, and while a hold control is down each
 * timer tick uses it to choose the layer to move or resize. The slider handler takes the snapshot
 * and the final size that the save handler then writes, so it has to run first for the stage to
 * appear in the file.
 */
#include "stage/Editor.h"

#include "stage/Desktop.h"
#include "catalogue/HitTest.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "output/SizeTable.h"
#include "stage/PartFile.h"

namespace quiro {

// Both coordinates are stored before the one signal, so a listener never sees half a move. As in
// the other setters, an unchanged value emits nothing, which ends a loop if a listener sets the
// same value again.
void SignBoard::setPlace(int left, int top)
{
    if (m_left == left && m_top == top)
        return;
    m_left = left;
    m_top = top;
    emit changed();
}

void SignBoard::setVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    emit changed();
}

void SignBoard::setLine1(const QString &text)
{
    if (m_line1 == text)
        return;
    m_line1 = text;
    emit changed();
}

void SignBoard::setLine2(const QString &text)
{
    if (m_line2 == text)
        return;
    m_line2 = text;
    emit changed();
}

Editor::Editor(Desktop &desktop, QObject *parent) : QObject(parent), m_desktop(desktop)
{
    for (const LayerSpec &layerDef : kLayerSpecs)
        m_layers[static_cast<int>(layerDef.id)] = new Layer(layerDef, this);
    m_timer1.setInterval(100);
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        // A tick changes boxes only; nothing in it can fail.
        Timer1Timer();
    });
}

Editor::~Editor() = default;

void Editor::setLabel7(const QString &text)
{
    if (m_label7 == text)
        return;
    m_label7 = text;
    emit label7Changed();
}

void Editor::loadPart(LayerId id, const QString &path)
{
    layer(id).setPicture(loadPartFile(path));
}

// The loads come last because they can throw: by then the flags, boxes and visibility are already
// reset. The timer is not stopped here; its ticks find no hold flag set and do nothing until a
// release stops it.
void Editor::BRazClick()
{
    ElementCode = 0;
    HoldGrow = 0;
    HoldShrink = 0;
    HideFlags.fill(0);
    HoldUp = 0;
    HoldDown = 0;
    HoldRight = 0;
    HoldLeft = 0;
    m_signBoard.setPlace(kSignBoardBox.left, kSignBoardBox.top);
    FinalWidth = kStageWidth;
    FinalHeight = kStageHeight;

    for (const ResetBox &r : kResetGeometry) {
        Layer &l = layer(r.id);
        // For Tete only the position is reset; its row's width and height are not used. For the
        // other layers kKeep marks a size to leave alone.
        if (r.id == LayerId::Tete) {
            l.setTop(r.top);
            l.setLeft(r.left);
            continue;
        }
        l.setLeft(r.left);
        l.setTop(r.top);
        if (r.height != kKeep)
            l.setHeight(r.height);
        if (r.width != kKeep)
            l.setWidth(r.width);
    }

    layer(LayerId::Main).setVisible(false);
    layer(LayerId::P2).setVisible(false);
    m_signBoard.setVisible(false);

    const QString blank = QString::fromLatin1(kBlankPart);
    for (LayerId id : kBlankedByReset)
        loadPart(id, blank);
}

// The default parts must load after the reset, which blanks and hides. The hand, the pole and the
// board are shown last, so they stay hidden if a load throws.
void Editor::FormActivate()
{
    FinalWidth = kStageWidth;
    FinalHeight = kStageHeight;
    BRazClick();
    for (const DefaultPart &part : kDefaultParts)
        loadPart(part.id, QString::fromLatin1(part.path));
    layer(LayerId::Main).setVisible(true);
    layer(LayerId::P2).setVisible(true);
    m_signBoard.setVisible(true);
}

void Editor::VuTousMouseDown(int x, int y)
{
    const CatalogueHit hit = catalogueHitTest(x, y);
    if (!hit.hit)
        return;
    // The selection changes before the load, so the new element stays selected if the load throws.
    // A hit without a layer only selects.
    ElementCode = hit.elementCode;
    setLabel7(hit.label);
    if (hit.layer)
        loadPart(*hit.layer, hit.partFile);
}

void Editor::PiMouseDown(int x, int y)
{
    const QString file = shoeHitTest(x, y);
    // ElementCode is left alone, so the hold controls keep acting on the element chosen before.
    if (!file.isEmpty())
        loadPart(LayerId::Sou, file);
}

namespace {

unsigned char &holdFlag(Editor &e, HoldAction action)
{
    switch (action) {
    case HoldAction::Grow:
        return e.HoldGrow;
    case HoldAction::Shrink:
        return e.HoldShrink;
    case HoldAction::Up:
        return e.HoldUp;
    case HoldAction::Down:
        return e.HoldDown;
    case HoldAction::Left:
        return e.HoldLeft;
    case HoldAction::Right:
        break;
    }
    return e.HoldRight;
}

// The order is a priority: Timer1Timer acts on the first flag set, so with Grow and Left both held
// only Grow steps. releaseAllHolds clears by this list too, so an action left out would neither
// step nor be cleared.
constexpr HoldAction kTickOrder[] = {HoldAction::Grow, HoldAction::Shrink, HoldAction::Up,
                                     HoldAction::Down, HoldAction::Left,   HoldAction::Right};

} // namespace

void Editor::holdPress(HoldAction action)
{
    holdFlag(*this, action) = 1;
    if (!m_timer1.isActive())
        m_timer1.start(); // first tick one interval after the press
}

// With Up and Left held, releasing Up also stops Left's steps; Left's flag stays 1 and counts
// again once the next press restarts the timer.
void Editor::holdRelease(HoldAction action)
{
    holdFlag(*this, action) = 0;
    m_timer1.stop(); // any release stops the one timer
}

void Editor::releaseAllHolds()
{
    for (HoldAction action : kTickOrder)
        holdFlag(*this, action) = 0;
    m_timer1.stop();
}

void Editor::Timer1Timer()
{
    const HoldAction *chosen = nullptr;
    for (const HoldAction &action : kTickOrder) {
        if (holdFlag(*this, action) == 1) {
            chosen = &action;
            break;
        }
    }
    if (!chosen)
        return;
    const std::optional<LayerId> id = adjustedLayer(ElementCode);
    if (!id)
        return;
    Layer &l = layer(*id);
    if (const std::optional<Box> next = adjustStep(ElementCode, *chosen, l.box()))
        l.setBox(*next);
}

void Editor::toggleClick(int slot)
{
    for (const ToggleSpec &toggle : kToggles) {
        if (toggle.slot != slot)
            continue;
        // The array is indexed only after a table row has matched, so an unknown slot does
        // nothing. Putting back loads the row's putBack part, not the one shown before.
        unsigned char &flag = HideFlags[size_t(slot)];
        // The flag changes first, so after a failed load the next click goes
        // the other way.
        if (flag == 0) {
            flag = 1;
            loadPart(toggle.layer, QString::fromLatin1(kBlankPart));
        } else {
            flag = 0;
            loadPart(toggle.layer, QString::fromLatin1(toggle.putBack));
        }
        return;
    }
}

void Editor::SpeedButton10Click()
{
    // The board follows the pole's state.
    const bool show = !layer(LayerId::P2).visible();
    layer(LayerId::P2).setVisible(show);
    m_signBoard.setVisible(show);
}

void Editor::SpeedButton11Click()
{
    Layer &hand = layer(LayerId::Main);
    hand.setVisible(!hand.visible());
}

void Editor::TrackBar1Change(int position)
{
    // A position without a size keeps the last final size. visuChanged is emitted before the
    // snapshot as well as after, so in between listeners see the new size with the old picture.
    if (const std::optional<QSize> size = finalSizeForPosition(position)) {
        FinalWidth = size->width();
        FinalHeight = size->height();
    }
    m_visuSize = QSize(FinalWidth, FinalHeight);
    emit visuChanged();

    const QImage snapshot = m_desktop.grabStage();
    m_desktop.setClipboardImage(snapshot);
    // The preview holds a copy of what went to the clipboard: always the
    // full snapshot, whatever the final size.
    m_visuPicture = snapshot;
    emit visuChanged();
}

void Editor::SavVisuClick(int sliderPosition, int formatIndex)
{
    if (sliderPosition == 0) {
        m_desktop.showMessage(QString::fromUtf8(kChooseSizeFirst));
        return;
    }
    if (formatIndex < 0 || formatIndex >= int(kFormats.size()))
        formatIndex = 0; // the group always has a selection; fall back to the first
    const FormatSpec &format = kFormats[size_t(formatIndex)];

    // The picture to write exists only inside this handler, so it is freed on
    // every path, a failed write included.
    const int width = std::max(1, FinalWidth);
    // FinalWidth and FinalHeight start at 0, and an image with a zero side would be null.
    const int height = std::max(1, FinalHeight);
    QImage exportImage;
    if (m_visuPicture.isNull()) {
        exportImage = QImage(width, height, QImage::Format_RGB32);
        exportImage.fill(Qt::white);
    } else {
        exportImage = stretchNearest(m_visuPicture, width, height);
    }

    writeFileSafely(QString::fromLatin1(format.fileName), encodeImage(exportImage, format.format));
    m_desktop.showMessage(QString::fromUtf8(kSavedMessage));
}

} // namespace quiro
