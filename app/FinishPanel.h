// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PanelControl.h"

#include <array>

class QLabel;
class QRadioButton;
class QSlider;

namespace quiro {

class SignLineEdit;

// The finish panel "Panel1": the help button, the two sign-line edit boxes,
// the final-size slider with its size list, the format choice and the save
// button. It builds its own controls, in the layout's order, and reports
// what the user does.
class FinishPanel : public PanelControl
{
    Q_OBJECT

public:
    explicit FinishPanel(QWidget *parent);

    int sliderPosition() const;
    // The selected item of "Choix pour sauvegardes", or -1 for none.
    int formatIndex() const;
    QSlider *slider() const { return m_slider; }
    SignLineEdit *signEdit(int index) const { return m_edits[size_t(index)]; }
    // Shows a sign line's text in its edit box without reporting it as typed.
    void showSignText(int index, const QString &text);

signals:
    void helpClicked();
    // The slider reports its position: at every change, and once more when a
    // drag, a click or a key press ends.
    void sizeReported(int position);
    void saveClicked();
    void signLineEdited(int index, const QString &text);

private:
    void addSlider();
    void layOutSizeList();

    QSlider *m_slider = nullptr;
    std::array<SignLineEdit *, 2> m_edits{};
    std::array<QRadioButton *, 4> m_formats{};
    std::array<QLabel *, 5> m_sizeLabels{};
    bool m_showingText = false;
};

} // namespace quiro
