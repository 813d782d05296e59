#include "editor/Editor.h"

#include "catalogue/HitTest.h"
#include "editor/Desktop.h"
#include "output/Encoders.h"
#include "output/SafeWrite.h"
#include "output/SizeTable.h"
#include "stage/PartFile.h"

namespace quiro {

namespace {

constexpr HoldAction kTickOrder[] = {HoldAction::Grow, HoldAction::Shrink, HoldAction::Up,
                                     HoldAction::Down, HoldAction::Left,   HoldAction::Right};

const QSize kStageSize(kStageWidth, kStageHeight);

} // namespace

Editor::Editor(Desktop &desktop, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_stage(this)
{
    m_holdTimer.setInterval(100);
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    // A tick changes boxes only; nothing in it can fail.
    connect(&m_holdTimer, &QTimer::timeout, this, &Editor::step);
}

Editor::~Editor() = default;

void Editor::setCurrentLabel(const QString &text)
{
    if (m_currentLabel == text)
        return;
    m_currentLabel = text;
    emit currentLabelChanged();
}

void Editor::loadPart(LayerId id, const QString &path)
{
    layer(id).setPicture(loadPartFile(path), partNameOf(path));
}

void Editor::reset()
{
    m_currentElement = 0;
    m_held.fill(false);
    m_takenOff.fill(false);
    signBoard().setPlace(kSignBoardBox.left, kSignBoardBox.top);
    m_finalSize = kStageSize;

    for (const ResetBox &r : kResetGeometry)
        layer(r.id).setBox(afterReset(r, layer(r.id).box()));

    layer(LayerId::Main).setVisible(false);
    layer(LayerId::P2).setVisible(false);
    signBoard().setVisible(false);

    const QString blank = QString::fromLatin1(kBlankPart);
    for (LayerId id : kBlankedByReset)
        loadPart(id, blank);
}

void Editor::activate()
{
    m_finalSize = kStageSize;
    reset();
    for (const DefaultPart &part : kDefaultParts)
        loadPart(part.id, QString::fromLatin1(part.path));
    layer(LayerId::Main).setVisible(true);
    layer(LayerId::P2).setVisible(true);
    signBoard().setVisible(true);
}

void Editor::pickFromCatalogue(int x, int y)
{
    const CatalogueHit hit = catalogueHitTest(x, y);
    if (!hit.hit)
        return;
    m_currentElement = hit.elementCode;
    setCurrentLabel(hit.label);
    if (hit.layer)
        loadPart(*hit.layer, hit.partFile);
}

void Editor::pickShoes(int x, int y)
{
    const QString file = shoeHitTest(x, y);
    if (!file.isEmpty())
        loadPart(LayerId::Sou, file);
}

void Editor::selectElement(int code)
{
    const ElementSpec &element = kElements.at(size_t(code));
    m_currentElement = element.code;
    setCurrentLabel(QString::fromUtf8(element.label));
}

void Editor::startHold(HoldAction action)
{
    m_held[size_t(action)] = true;
    if (!m_holdTimer.isActive())
        m_holdTimer.start(); // first tick one interval after the press
}

void Editor::endHold(HoldAction action)
{
    m_held[size_t(action)] = false;
    m_holdTimer.stop(); // any release stops the one timer
}

void Editor::endAllHolds()
{
    m_held.fill(false);
    m_holdTimer.stop();
}

void Editor::step()
{
    // Only the first held action in the tick order is tried, even when its
    // limit is reached and another held action could still move.
    for (HoldAction action : kTickOrder) {
        if (!m_held[size_t(action)])
            continue;
        const std::optional<LayerId> id = adjustedLayer(m_currentElement);
        if (!id)
            return;
        Layer &l = layer(*id);
        if (const std::optional<Box> next = adjustStep(m_currentElement, action, l.box()))
            l.setBox(*next);
        return;
    }
}

void Editor::toggleSlot(int slot)
{
    const ToggleSpec &toggle = toggleForSlot(slot);
    bool &takenOff = m_takenOff.at(size_t(slot - 1));
    // The flag changes first, so after a failed load the next click goes the
    // other way.
    takenOff = !takenOff;
    loadPart(toggle.layer, QString::fromLatin1(takenOff ? kBlankPart : toggle.putBack));
}

void Editor::toggleSignBoard()
{
    // The board follows the pole's state.
    const bool show = !layer(LayerId::P2).visible();
    layer(LayerId::P2).setVisible(show);
    signBoard().setVisible(show);
}

void Editor::toggleHand()
{
    Layer &hand = layer(LayerId::Main);
    hand.setVisible(!hand.visible());
}

void Editor::setSignLine(int index, const QString &text)
{
    signBoard().setLine(index, text);
}

void Editor::reportSize(int sliderPosition)
{
    if (const std::optional<QSize> size = finalSizeForPosition(sliderPosition))
        m_finalSize = *size;
    m_previewSize = m_finalSize;
    emit previewChanged();

    const QImage snapshot = m_stage.render();
    m_desktop.setClipboardImage(snapshot);
    // The preview holds a copy of what went to the clipboard: always the
    // full snapshot, whatever the final size.
    m_previewPicture = snapshot;
    emit previewChanged();
}

void Editor::saveImage(int sliderPosition, int formatIndex)
{
    if (sliderPosition == 0) {
        m_desktop.showMessage(QString::fromUtf8(kChooseSizeFirst));
        return;
    }
    if (formatIndex < 0 || formatIndex >= int(kFormats.size()))
        formatIndex = 0; // the group always has a selection; fall back to the first
    const FormatSpec &format = kFormats[size_t(formatIndex)];

    const int width = std::max(1, m_finalSize.width());
    const int height = std::max(1, m_finalSize.height());
    QImage exportImage;
    if (m_previewPicture.isNull()) {
        exportImage = QImage(width, height, QImage::Format_RGB32);
        exportImage.fill(Qt::white);
    } else {
        exportImage = stretchNearest(m_previewPicture, width, height);
    }

    writeFileSafely(QString::fromLatin1(format.fileName), encodeImage(exportImage, format.format));
    m_desktop.showMessage(QString::fromUtf8(kSavedMessage));
}

} // namespace quiro
