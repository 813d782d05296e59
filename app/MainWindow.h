#pragma once

#include "stage/Editor.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;

namespace quiro {

class Desktop;
class PictureControl;
class SpeedButton;

// The borderless main window: it composes every control in its creation
// order (which is the stacking order; panels come last and lie above) and
// wires each one to its handler in the editor, through the guarded dispatch.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1005;
    static constexpr int kHeight = 683;
    static constexpr QPoint kPosition{487, 96};

    explicit MainWindow(Desktop &desktop, QWidget *parent = nullptr);
    ~MainWindow() override;

    Editor &editor() { return m_editor; }
    bool activated() const { return m_activated; }

    // Runs a handler; a failure is shown in the error box and the program goes on.
    template<typename Handler>
    void dispatch(Handler &&handler);

    // First activation: compose the default avatar, once per run.
    void activateOnce();

    void SpeedButton15Click();
    void SpeedButton16Click();
    void SpeedButton1Click();
    // Starts moving the window with the mouse (background press, move button).
    void beginWindowMove(const QPoint &globalPos);
    bool isDragging() const { return m_dragging; }

    // The slider's report, as the size slider sends it.
    void TrackBar1Change();
    void SavVisuClick();
    int formatIndex() const;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildStageAndStrip();
    void buildFrame();
    void buildPan();
    void buildPanel1();
    void buildHoldControls();
    void buildToggles();
    void layOutSizeList();

    Desktop &m_desktop;
    Editor m_editor;
    bool m_activated = false;
    bool m_dragging = false;
    QPoint m_dragOffset;

    PictureControl *m_visu = nullptr;
    PictureControl *m_vuTous = nullptr;
    PictureControl *m_pi = nullptr;
    QWidget *m_pan = nullptr;
    QWidget *m_panel1 = nullptr;
    QWidget *m_panel3 = nullptr;
    QLabel *m_label7 = nullptr;
    QSlider *m_trackBar1 = nullptr;
    QLineEdit *m_edit1 = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QRadioButton *m_formats[4] = {};
    QLabel *m_sizeLabels[5] = {};
};

} // namespace quiro

#include "stage/Guard.h"

template<typename Handler>
void quiro::MainWindow::dispatch(Handler &&handler)
{
    runGuarded(m_desktop, std::forward<Handler>(handler));
}
