// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "adjust/LimitTable.h"
#include "app/PanelControl.h"

class QLabel;

namespace quiro {

// The adjustment panel "Pan": the current element's name, the four arrows and
// the grow and shrink buttons that adjust it while held, the with-or-without
// toggles, the hand and sign-board buttons and the reset. It builds its own
// controls, in the layout's order, and reports what the user does.
class AdjustPanel : public PanelControl
{
    Q_OBJECT

public:
    explicit AdjustPanel(QWidget *parent);

    // The text under "Elément en cours :".
    void setCurrentLabel(const QString &text);

signals:
    void holdStarted(HoldAction action);
    void holdEnded(HoldAction action);
    void toggleClicked(ToggleSlot slot);
    void resetClicked();
    void handClicked();
    void signBoardClicked();

private:
    void addHoldControls();
    void addToggle(ToggleSlot slot);

    QLabel *m_currentLabel = nullptr;
};

} // namespace quiro
