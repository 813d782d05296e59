#pragma once

#include "adjust/LimitTable.h"
#include "stage/Layer.h"
#include "stage/StageTables.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

namespace quiro {

class Desktop;

// The sign-board panel: a place, a visibility and its two text lines.
class SignBoard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    int left() const { return m_left; }
    int top() const { return m_top; }
    bool visible() const { return m_visible; }
    const QString &line1() const { return m_line1; }
    const QString &line2() const { return m_line2; }
    void setPlace(int left, int top);
    void setVisible(bool v);
    void setLine1(const QString &text);
    void setLine2(const QString &text);

signals:
    void changed();

private:
    int m_left = kSignBoardBox.left;
    int m_top = kSignBoardBox.top;
    bool m_visible = true;
    QString m_line1 = QStringLiteral("Bienvenue ! sur le forum !!!!");
    QString m_line2 = QStringLiteral("Présentez-vous, Participez.");
};

// The editor: every layer of the stage, the sign board and all editor state,
// with the handlers that change them. It knows no widget; the main window
// forwards presses, clicks and changes here and draws what it holds.
// Handlers throw QuiroError on failure; the caller shows it.
class Editor : public QObject
{
    Q_OBJECT

public:
    explicit Editor(Desktop &desktop, QObject *parent = nullptr);
    ~Editor() override;

    Layer &layer(LayerId id) { return *m_layers[static_cast<int>(id)]; }
    const Layer &layer(LayerId id) const { return *m_layers[static_cast<int>(id)]; }
    SignBoard &signBoard() { return m_signBoard; }
    const SignBoard &signBoard() const { return m_signBoard; }

    const QString &label7() const { return m_label7; }
    void setLabel7(const QString &text);

    // Loads a part file into a layer; the layer keeps its picture on failure.
    void loadPart(LayerId id, const QString &path);

    // Reset ("Remise à Zéro") and first activation of the window.
    void BRazClick();
    void FormActivate();

    // Catalogue strip and shoe picker presses, in their own pixels.
    void VuTousMouseDown(int x, int y);
    void PiMouseDown(int x, int y);

    // Hold controls: a press sets the flag and starts the timer, a release
    // clears it and stops the timer; each tick makes one adjustment step.
    void holdPress(HoldAction action);
    void holdRelease(HoldAction action);
    void ElaMouseDown() { holdPress(HoldAction::Grow); }
    void ElaMouseUp() { holdRelease(HoldAction::Grow); }
    void MAIMouseDown() { holdPress(HoldAction::Shrink); }
    void MAIMouseUp() { holdRelease(HoldAction::Shrink); }
    void Image3MouseDown() { holdPress(HoldAction::Up); }
    void Image3MouseUp() { holdRelease(HoldAction::Up); }
    void Image4MouseDown() { holdPress(HoldAction::Down); }
    void Image4MouseUp() { holdRelease(HoldAction::Down); }
    void Image1MouseDown() { holdPress(HoldAction::Left); }
    void Image1MouseUp() { holdRelease(HoldAction::Left); }
    void Image2MouseDown() { holdPress(HoldAction::Right); }
    void Image2MouseUp() { holdRelease(HoldAction::Right); }
    // Ends every hold as if released (the window lost the mouse or the focus).
    void releaseAllHolds();
    void Timer1Timer();
    QTimer &timer() { return m_timer1; }

    // With-or-without toggle of a HideFlags slot (1..9).
    void toggleClick(int slot);
    // "Pancarte": the sign board and its pole; "MainG": the hand.
    void SpeedButton10Click();
    void SpeedButton11Click();
    void Edit1Change(const QString &text) { m_signBoard.setLine1(text); }
    void Edit2Change(const QString &text) { m_signBoard.setLine2(text); }

    // Size slider report: final size, stage snapshot to the clipboard and the preview.
    void TrackBar1Change(int position);
    // Save button: the preview's picture stretched to the final size, written
    // in the chosen format to "Image01.<ext>" in the working directory.
    void SavVisuClick(int sliderPosition, int formatIndex);
    // The preview: its box size and the full snapshot it holds.
    QSize visuSize() const { return m_visuSize; }
    const QImage &visuPicture() const { return m_visuPicture; }

    // Editor state, read and written directly by the handlers.
    int ElementCode = 0;
    int FinalWidth = 0;
    int FinalHeight = 0;
    std::array<unsigned char, 10> HideFlags{}; // slots 1..9; slot 0 unused
    unsigned char HoldGrow = 0;
    unsigned char HoldShrink = 0;
    unsigned char HoldUp = 0;
    unsigned char HoldDown = 0;
    unsigned char HoldRight = 0;
    unsigned char HoldLeft = 0;

signals:
    void label7Changed();
    void visuChanged();

private:
    Desktop &m_desktop;
    std::array<Layer *, kLayerCount> m_layers{};
    SignBoard m_signBoard;
    QString m_label7 = QStringLiteral("- - -");
    QTimer m_timer1;
    QSize m_visuSize{17, 17};
    QImage m_visuPicture;
};

} // namespace quiro
