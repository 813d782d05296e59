// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FinishPanel.h"

#include "app/BuiltinPicture.h"
#include "app/Controls.h"
#include "app/SignLineEdit.h"
#include "app/SliderEndFilter.h"
#include "app/SpeedButton.h"
#include "output/Encoders.h"
#include "output/SizeTable.h"
#include "stage/Fonts.h"
#include "stage/StageTables.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace quiro {

FinishPanel::FinishPanel(QWidget *parent) : PanelControl(kPanelColour, true, parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setGeometry(850, 32, 144, 330);

    // Label4: one entry per slider position, each level with its tick, saying
    // the size that position really gives.
    for (int p = 0; p <= kSliderMaximum; ++p) {
        const QString text = p == 0 ? QStringLiteral("Choisissez ICI")
                                    : QStringLiteral("%1 X %2 pix")
                                          .arg(kFinalSizes[size_t(p)].width())
                                          .arg(kFinalSizes[size_t(p)].height());
        m_sizeLabels[size_t(p)] = makeLabel(this, p == 0 ? "Label4" : "Label4Entry", text,
                                            QRect(4, 142, 92, 13), uiFont(11), kAqua);
        m_sizeLabels[size_t(p)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    SpeedButton *save = makeButton(this, "SavVisu", QStringLiteral("Sauve L'image"),
                                   QRect(8, 296, 129, 25), uiFont(11), Qt::black);
    save->setFlat(false);
    save->setGlyph(keyedBuiltin("floppy.bmp"));
    connect(save, &SpeedButton::clicked, this, &FinishPanel::saveClicked);

    makeLabel(this, "Label5", QStringLiteral("Choix de la taille de l'image finale"),
              QRect(22, 110, 99, 26), uiFont(11, true), kLime)
        ->setWordWrap(true);
    makeLabel(this, "Label3", QStringLiteral("Pancarte : de 2 lignes\r\nde 17 à 25 caractères."),
              QRect(8, 37, 130, 26), uiFont(11, true), kLime)
        ->setWordWrap(true);

    SpeedButton *help = makeButton(this, "SpeedButton1", QStringLiteral(" S.O.S"),
                                   QRect(8, 9, 129, 22), uiFont(11), Qt::black);
    help->setFlat(false);
    help->setGlyph(keyedBuiltin("sos.bmp"));
    connect(help, &SpeedButton::clicked, this, &FinishPanel::helpClicked);

    addSlider();

    const QString prompts[] = {QStringLiteral("    Ecrivez ICI, votre ligne 1"),
                               QStringLiteral("    Ecrivez ICI, votre ligne 2")};
    for (int i = 0; i < 2; ++i) {
        auto *edit = new SignLineEdit(prompts[i], kMaxSignLineLength, this);
        edit->setObjectName(i == 0 ? QStringLiteral("Edit1") : QStringLiteral("Edit2"));
        edit->setGeometry(0, 66 + 19 * i, 143, 21);
        edit->setFont(uiFont(11));
        QPalette ep = edit->palette();
        ep.setColor(QPalette::Base, QColor(240, 240, 240)); // the button face
        ep.setColor(QPalette::Text, Qt::black);
        edit->setPalette(ep);
        edit->setCursorPosition(0);
        connect(edit, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (!m_showingText)
                emit signLineEdited(i, text);
        });
        m_edits[size_t(i)] = edit;
    }

    auto *group = new QGroupBox(QStringLiteral("Choix pour sauvegardes"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    group->setGeometry(9, 240, 128, 50);
    group->setFont(uiFont(11));
    QPalette gp = group->palette();
    gp.setColor(QPalette::WindowText, Qt::white);
    group->setPalette(gp);
    for (size_t i = 0; i < m_formats.size(); ++i) {
        // Two columns, filled column by column: Gif, Png | Jpg, Bmp.
        auto *radio = new QRadioButton(QString::fromLatin1(kFormats[i].item), group);
        radio->setObjectName(QStringLiteral("RadioGroup1_") +
                             QString::fromLatin1(kFormats[i].item));
        radio->setFont(uiFont(11));
        radio->setPalette(gp);
        radio->setGeometry(8 + int(i / 2) * 60, 16 + int(i % 2) * 15, 56, 15);
        m_formats[i] = radio;
    }
    m_formats[0]->setChecked(true);

    // Tab order: the slider first, so it has the keyboard focus at start.
    setTabOrder(m_slider, m_edits[0]);
    setTabOrder(m_edits[0], m_edits[1]);
    setTabOrder(m_edits[1], m_formats[0]);
    m_slider->setFocus();
}

void FinishPanel::addSlider()
{
    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setObjectName(QStringLiteral("TrackBar1"));
    m_slider->setGeometry(96, 151, 25, 79);
    m_slider->setRange(0, kSliderMaximum);
    m_slider->setPageStep(1);
    m_slider->setSingleStep(1);
    m_slider->setTickPosition(QSlider::TicksBothSides);
    m_slider->setTickInterval(1);
    m_slider->setInvertedAppearance(true); // position 0 at the top
    m_slider->setInvertedControls(true);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    // Fusion draws the ticks in the palette's window colour darkened, or in
    // its highlight colour darkened while the slider has the focus (which it
    // has from the start). From the window's colour or the default blue they
    // vanish into the dark panel; from white and aqua they come out light grey
    // and the aqua of the size list.
    QPalette sp = m_slider->palette();
    sp.setColor(QPalette::Window, Qt::white);
    sp.setColor(QPalette::Highlight, kAqua);
    m_slider->setPalette(sp);
    connect(m_slider, &QSlider::valueChanged, this, &FinishPanel::sizeReported);
    new SliderEndFilter(m_slider, [this] { emit sizeReported(m_slider->value()); });
    layOutSizeList();
}

void FinishPanel::layOutSizeList()
{
    // Each entry of Label4 sits level with its tick: the centre of the
    // slider's handle at that position.
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.orientation = Qt::Vertical;
    option.minimum = m_slider->minimum();
    option.maximum = m_slider->maximum();
    option.upsideDown = !m_slider->invertedAppearance();
    option.tickPosition = m_slider->tickPosition();
    option.tickInterval = m_slider->tickInterval();
    option.rect = QRect(QPoint(), m_slider->size());
    for (int p = 0; p <= kSliderMaximum; ++p) {
        option.sliderPosition = p;
        option.sliderValue = p;
        const QRect handle = m_slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                               QStyle::SC_SliderHandle, m_slider);
        const int y = m_slider->y() + handle.center().y();
        m_sizeLabels[size_t(p)]->setGeometry(0, y - 7, 94, 14);
    }
}

void FinishPanel::showSignText(int index, const QString &text)
{
    SignLineEdit *edit = m_edits.at(size_t(index));
    if (edit->text() == text)
        return;
    m_showingText = true;
    edit->showText(text);
    m_showingText = false;
}

int FinishPanel::sliderPosition() const
{
    return m_slider->value();
}

int FinishPanel::formatIndex() const
{
    for (size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i]->isChecked())
            return int(i);
    return -1;
}

} // namespace quiro
