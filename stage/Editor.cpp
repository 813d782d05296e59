#include "stage/Editor.h"

#include "stage/Desktop.h"
#include "stage/PartFile.h"

namespace quiro {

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
    for (const LayerSpec &spec : kLayerSpecs)
        m_layers[static_cast<int>(spec.id)] = new Layer(spec, this);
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

} // namespace quiro
