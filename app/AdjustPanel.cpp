// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AdjustPanel.h"

#include "app/BuiltinPicture.h"
#include "app/Controls.h"
#include "app/PictureControl.h"
#include "app/ShapeControl.h"
#include "app/SpeedButton.h"
#include "app/ToggleButtons.h"
#include "stage/Fonts.h"
#include "stage/StageTables.h"

#include <QLabel>

namespace quiro {

// Builds the adjustment panel's controls at fixed pixel positions and turns presses on them into
// the panel's signals. The constructor makes everything once, with addHoldControls and addToggle
// covering the repeated kinds, and the widgets belong to the panel through their parent. The panel
// applies no step, limit or toggle itself: it reports a click or a hold's start and end, and
// whoever listens does the work. The current element's label is kept in a member so that
// setCurrentLabel can change it later.
AdjustPanel::AdjustPanel(QWidget *parent) : PanelControl(kWindowColour, false, parent)
{
    // Drawn in the window's colour, so it hides whatever part of a layer
    // reaches under it.
    setObjectName(QStringLiteral("Pan"));
    setGeometry(352, 1, 153, 400);
    setFont(uiFont(13, true));

    const QColor silver(192, 192, 192);
    // The two frames are made first because Qt stacks later siblings above earlier ones; made
    // last, they would cover the buttons and labels.
    auto *shape1 = new ShapeControl(kPanelColour, silver, this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    // The frame runs from 264 to 409 while the panel is 400 high, so its last 9 rows are clipped.
    // Across, 2 + 151 brings it exactly to the panel's right edge at 153.
    shape1->setGeometry(2, 264, 151, 145);
    auto *shape2 = new ShapeControl(kPanelColour, silver, this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setGeometry(2, 8, 151, 255);

    addHoldControls();
    makeLabel(this, "Label11", QStringLiteral("Elément en cours :"), QRect(24, 16, 105, 17),
              uiFont(11, true), kLime);
    // adjustSize fits the label to its text, so the width and height given here are starting
    // values and the position is what lasts.
    makeLabel(this, "Label12", QStringLiteral("Grossir"), QRect(58, 160, 40, 13), uiFont(11, true),
              kAqua)
        ->adjustSize();
    makeLabel(this, "Label13", QStringLiteral("Maigrir"), QRect(58, 212, 39, 13), uiFont(11, true),
              kAqua)
        ->adjustSize();
    makeLabel(this, "Label1", QStringLiteral("Avec ou Sans :"), QRect(36, 272, 88, 13),
              uiFont(11, true), kLime)
        ->setWordWrap(true);

    addToggle(ToggleSlot::Hair);
    addToggle(ToggleSlot::Hat);
    addToggle(ToggleSlot::Glasses);
    SpeedButton *reset = makeButton(this, "BRaz", QStringLiteral("Remise à Zéro"),
                                    QRect(8, 376, 137, 19), blackFont(13), Qt::white);
    connect(reset, &SpeedButton::clicked, this, &AdjustPanel::resetClicked);

    m_currentLabel = makeLabel(this, "Label7", QStringLiteral("- - -"), QRect(38, 32, 81, 16),
                               uiFont(13, true), kAqua);
    m_currentLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A label leaves its background unpainted by default, so without this the yellow set as its
    // Window colour below would not show.
    m_currentLabel->setAutoFillBackground(true);
    QPalette lp = m_currentLabel->palette();
    lp.setColor(QPalette::Window, Qt::yellow);
    m_currentLabel->setPalette(lp);

    addToggle(ToggleSlot::Mouth);
    addToggle(ToggleSlot::Eyes);
    addToggle(ToggleSlot::Beard);
    addToggle(ToggleSlot::Eyebrows);
    // The hand button, like the sign button below, is made without a ToggleSlot and reports
    // through a signal of its own instead of toggleClicked.
    SpeedButton *hand = makeButton(this, "SpeedButton11", QStringLiteral("MainG"),
                                   QRect(8, 336, 57, 17), uiFont(13), kAqua);
    connect(hand, &SpeedButton::clicked, this, &AdjustPanel::handClicked);
    addToggle(ToggleSlot::Item);
    addToggle(ToggleSlot::Feet);
    SpeedButton *sign = makeButton(this, "SpeedButton10", QStringLiteral("Pancarte"),
                                   QRect(64, 352, 81, 19), uiFont(13), kAqua);
    connect(sign, &SpeedButton::clicked, this, &AdjustPanel::signBoardClicked);
}

void AdjustPanel::setCurrentLabel(const QString &text)
{
    m_currentLabel->setText(text);
}

void AdjustPanel::addHoldControls()
{
    struct Hold
    {
        const char *name;
        QRect box;
        const char *picture;
        HoldAction action;
        bool arrow; // a picture control; the others are flat buttons
    };
    static constexpr Hold kHolds[] = {
        {"Image1", {30, 89, 31, 30}, "image1.bmp", HoldAction::Left, true},
        {"Image2", {92, 89, 31, 30}, "image2.bmp", HoldAction::Right, true},
        {"Image3", {62, 58, 30, 31}, "image3.bmp", HoldAction::Up, true},
        {"Image4", {62, 120, 30, 31}, "image4.bmp", HoldAction::Down, true},
        {"Ela", {20, 176, 113, 30}, "ela.bmp", HoldAction::Grow, false},
        {"MAI", {20, 231, 113, 30}, "mai.bmp", HoldAction::Shrink, false},
    };
    for (const Hold &hold : kHolds) {
        const QImage picture = keyedBuiltin(hold.picture);
        // Copied out of the row so that both lambdas hold the action by value and need nothing
        // from the loop once it has ended.
        const HoldAction action = hold.action;
        QWidget *control = nullptr;
        // The two widget classes are wired separately because each has its own signals, but both
        // branches pair holdStarted with holdEnded for the same action, so a listener can match
        // the end to the start.
        if (hold.arrow) {
            auto *image = new PictureControl(this);
            image->setGeometry(hold.box);
            image->setPicture(picture, true);
            connect(image, &PictureControl::mouseDown, this,
                    [this, action] { emit holdStarted(action); });
            connect(image, &PictureControl::mouseUp, this,
                    [this, action] { emit holdEnded(action); });
            control = image;
        } else {
            auto *button = new SpeedButton(QString(), this);
            button->setGeometry(hold.box);
            button->setGlyph(picture);
            connect(button, &SpeedButton::mouseDown, this,
                    [this, action] { emit holdStarted(action); });
            connect(button, &SpeedButton::mouseUp, this,
                    [this, action] { emit holdEnded(action); });
            control = button;
        }
        control->setObjectName(QLatin1String(hold.name));
    }
}

void AdjustPanel::addToggle(ToggleSlot slot)
{
    // All in Liberation Sans 13 px, which stands in for MS Sans Serif and, on
    // the feet button, for Arial alike.
    const ToggleButton &toggle = toggleButton(slot);
    SpeedButton *button = makeButton(this, toggle.objectName, QString::fromUtf8(toggle.caption),
                                     toggle.box, uiFont(13), kAqua);
    // The slot is captured by value, so a single signal serves every toggle and its argument tells
    // the listener which one was clicked.
    connect(button, &SpeedButton::clicked, this, [this, slot] { emit toggleClicked(slot); });
}

} // namespace quiro
