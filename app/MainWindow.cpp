#include "app/MainWindow.h"

#include "app/SignLineEdit.h"
#include "app/Widgets.h"
#include "output/Encoders.h"
#include "output/SizeTable.h"
#include "stage/Desktop.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <future>

#ifndef QUIRO_AUTHOR_URL
#define QUIRO_AUTHOR_URL "https://quiro-avatars.example.net/"
#endif

namespace quiro {

namespace {

const QColor kWindowColor(82, 104, 118);
const QColor kPanelColor(38, 66, 80);
const QColor kLime(0, 255, 0);
const QColor kAqua(0, 255, 255);

// Tells when the user lets go of the size slider: the left or middle mouse
// button (a drag, a click on the thumb or the groove) or a key that moves it.
// The slider reports its position once more at that moment, so a click on
// the thumb refreshes the preview without changing the size.
class SliderEndFilter : public QObject
{
public:
    SliderEndFilter(QObject *slider, std::function<void()> ended)
        : QObject(slider), m_ended(std::move(ended))
    {
        slider->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            if (button == Qt::LeftButton || button == Qt::MiddleButton)
                m_ended();
        } else if (event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat() && movesSlider(key->key()))
                m_ended();
        }
        return false;
    }

private:
    static bool movesSlider(int key)
    {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
        }
    }

    std::function<void()> m_ended;
};

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &rect,
                  const QFont &font, const QColor &color, bool autoSize = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    if (autoSize)
        label->adjustSize();
    return label;
}

SpeedButton *makeButton(QWidget *parent, const char *name, const QString &caption,
                        const QRect &rect, const QFont &font, const QColor &color)
{
    auto *button = new SpeedButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(font);
    button->setTextColor(color);
    button->setGeometry(rect);
    return button;
}

} // namespace

MainWindow::MainWindow(Desktop &desktop, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_desktop(desktop),
      m_editor(desktop)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quiro-Editeur Avatars-Emoticones"));
    setWindowIcon(QIcon(QStringLiteral(":/builtin/icon.png")));
    setFixedSize(kWidth, kHeight);
    move(kPosition);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColor);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(uiFont(11));

    // The strip is the largest picture to decode: do it on another core while
    // the controls are built, and take it before the first paint.
    auto strip = std::async(std::launch::async,
                            [] { return QImage(QStringLiteral(":/builtin/strip.jpg")); });

    buildStageAndStrip();
    buildFrame();
    buildPan();
    m_pan->raise();
    new SignBoardView(m_editor.signBoard(), this);
    buildPanel1();

    m_vuTous->setPicture(strip.get(), true);
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

void MainWindow::buildStageAndStrip()
{
    m_visu = new PictureControl(this);
    m_visu->setObjectName(QStringLiteral("Visu"));
    m_visu->setGeometry(504, 0, 17, 17);
    m_visu->setFitted(true);
    connect(&m_editor, &Editor::visuChanged, m_visu, [this] {
        m_visu->resize(m_editor.visuSize());
        m_visu->setPicture(m_editor.visuPicture(), false);
    });

    m_vuTous = new PictureControl(this);
    m_vuTous->setObjectName(QStringLiteral("VuTous"));
    m_vuTous->setGeometry(8, 408, 986, 263);
    connect(m_vuTous, &PictureControl::mouseDown, this, [this](int x, int y) {
        dispatch([&] { m_editor.VuTousMouseDown(x, y); });
    });

    m_pi = new PictureControl(this);
    m_pi->setObjectName(QStringLiteral("Pi"));
    m_pi->setGeometry(912, 368, 82, 41);
    m_pi->setPicture(QImage(QStringLiteral(":/builtin/shoes.bmp")), true);
    connect(m_pi, &PictureControl::mouseDown, this,
            [this](int x, int y) { dispatch([&] { m_editor.PiMouseDown(x, y); }); });

    QLabel *label6 = makeLabel(this, "Label6", QStringLiteral("SOULIERS"), QRect(843, 389, 63, 13),
                               uiFont(11, true), palette().color(QPalette::WindowText));
    label6->setAutoFillBackground(true);
    QPalette lp = label6->palette();
    lp.setColor(QPalette::Window, Qt::white);
    lp.setColor(QPalette::WindowText, Qt::black);
    label6->setPalette(lp);

    for (const LayerSpec &layerDef : kLayerSpecs) {
        Layer &layer = m_editor.layer(layerDef.id);
        if (layerDef.builtin)
            layer.setPicture(QImage(QStringLiteral(":/builtin/") + QLatin1String(layerDef.builtin)));
        auto *view = new LayerView(layer, this);
        view->setObjectName(QLatin1String(layerDef.name));
    }
}

void MainWindow::buildFrame()
{
    makeLabel(this, "Label2", QStringLiteral("Quiro-Editeur - logiciel libre"),
              QRect(480, 670, 113, 13), uiFont(11), kLime, true);

    SpeedButton *site = makeButton(this, "SpeedButton16", QString(), QRect(816, 0, 45, 25),
                                   uiFont(11), Qt::black);
    site->setGlyph(keyedPicture(QStringLiteral(":/builtin/web.bmp")));
    site->setToolTip(QStringLiteral("Site de l'Auteur"));
    connect(site, &SpeedButton::clicked, this, [this] { dispatch([this] { SpeedButton16Click(); }); });

    SpeedButton *mover = makeButton(this, "SpeedButton17", QString(), QRect(861, 0, 45, 25),
                                    uiFont(11), Qt::black);
    mover->setGlyph(keyedPicture(QStringLiteral(":/builtin/move.bmp")));
    mover->setToolTip(QStringLiteral("Déplacement"));
    // The move starts as the button goes down, as on a title bar, so a press
    // and drag on it moves the window.
    connect(mover, &SpeedButton::mouseDown, this, [this] { beginWindowMove(QCursor::pos()); });
}

void MainWindow::buildPan()
{
    // Drawn in the window's colour, so it hides whatever part of a layer
    // reaches under it.
    m_pan = new PanelControl(kWindowColor, false, this);
    m_pan->setObjectName(QStringLiteral("Pan"));
    m_pan->setGeometry(352, 1, 153, 400);
    m_pan->setFont(uiFont(13, true));

    const QColor silver(192, 192, 192);
    auto *shape1 = new ShapeControl(kPanelColor, silver, m_pan);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(2, 264, 151, 145);
    auto *shape2 = new ShapeControl(kPanelColor, silver, m_pan);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setGeometry(2, 8, 151, 255);

    buildHoldControls();
    makeLabel(m_pan, "Label11", QStringLiteral("Elément en cours :"), QRect(24, 16, 105, 17),
              uiFont(11, true), kLime);
    makeLabel(m_pan, "Label12", QStringLiteral("Grossir"), QRect(58, 160, 40, 13),
              uiFont(11, true), kAqua, true);
    makeLabel(m_pan, "Label13", QStringLiteral("Maigrir"), QRect(58, 212, 39, 13),
              uiFont(11, true), kAqua, true);
    QLabel *label1 = makeLabel(m_pan, "Label1", QStringLiteral("Avec ou Sans :"),
                               QRect(36, 272, 88, 13), uiFont(11, true), kLime);
    label1->setWordWrap(true);

    m_label7 = makeLabel(m_pan, "Label7", m_editor.label7(), QRect(38, 32, 81, 16),
                         uiFont(13, true), kAqua);
    m_label7->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label7->setAutoFillBackground(true);
    QPalette lp = m_label7->palette();
    lp.setColor(QPalette::Window, Qt::yellow);
    m_label7->setPalette(lp);
    connect(&m_editor, &Editor::label7Changed, m_label7,
            [this] { m_label7->setText(m_editor.label7()); });

    buildToggles();
}

void MainWindow::buildHoldControls()
{
    struct Hold
    {
        const char *name;
        QRect rect;
        const char *picture;
        void (Editor::*down)();
        void (Editor::*up)();
        bool arrow;
    };
    const Hold holds[] = {
        {"Image1", {30, 89, 31, 30}, "image1.bmp", &Editor::Image1MouseDown, &Editor::Image1MouseUp, true},
        {"Image2", {92, 89, 31, 30}, "image2.bmp", &Editor::Image2MouseDown, &Editor::Image2MouseUp, true},
        {"Image3", {62, 58, 30, 31}, "image3.bmp", &Editor::Image3MouseDown, &Editor::Image3MouseUp, true},
        {"Image4", {62, 120, 30, 31}, "image4.bmp", &Editor::Image4MouseDown, &Editor::Image4MouseUp, true},
        {"Ela", {20, 176, 113, 30}, "ela.bmp", &Editor::ElaMouseDown, &Editor::ElaMouseUp, false},
        {"MAI", {20, 231, 113, 30}, "mai.bmp", &Editor::MAIMouseDown, &Editor::MAIMouseUp, false},
    };
    for (const Hold &h : holds) {
        const QImage picture = keyedPicture(QStringLiteral(":/builtin/") + QLatin1String(h.picture));
        QWidget *control = nullptr;
        if (h.arrow) {
            auto *image = new PictureControl(m_pan);
            image->setGeometry(h.rect);
            image->setPicture(picture, true);
            connect(image, &PictureControl::mouseDown, this,
                    [this, down = h.down](int, int) { dispatch([&] { (m_editor.*down)(); }); });
            connect(image, &PictureControl::mouseUp, this,
                    [this, up = h.up] { dispatch([&] { (m_editor.*up)(); }); });
            control = image;
        } else {
            auto *button = new SpeedButton(QString(), m_pan);
            button->setGeometry(h.rect);
            button->setGlyph(picture);
            connect(button, &SpeedButton::mouseDown, this,
                    [this, down = h.down] { dispatch([&] { (m_editor.*down)(); }); });
            connect(button, &SpeedButton::mouseUp, this,
                    [this, up = h.up] { dispatch([&] { (m_editor.*up)(); }); });
            control = button;
        }
        control->setObjectName(QLatin1String(h.name));
    }
}

void MainWindow::buildToggles()
{
    struct Place
    {
        const char *name;
        QRect rect;
    };
    // All in Liberation Sans 13 px, which stands in for MS Sans Serif and,
    // on the feet button, for Arial alike.
    const Place places[] = {
        {"SpeedButton2", {8, 288, 73, 17}},  {"SpeedButton7", {80, 288, 65, 17}},
        {"SpeedButton9", {8, 304, 73, 17}},  {"SpeedButton5", {80, 304, 65, 17}},
        {"SpeedButton4", {8, 320, 41, 17}},  {"SpeedButton6", {48, 320, 41, 17}},
        {"SpeedButton3", {88, 320, 57, 17}}, {"SpeedButton8", {64, 336, 81, 17}},
        {"SpeedButton12", {8, 352, 57, 19}},
    };
    // Created in the panel's order, the hand, board and reset buttons among them.
    auto addToggle = [this, &places](const char *name) {
        for (const ToggleSpec &toggle : kToggles) {
            if (qstrcmp(toggle.button, name) != 0)
                continue;
            for (const Place &place : places) {
                if (qstrcmp(place.name, name) != 0)
                    continue;
                SpeedButton *b = makeButton(m_pan, name, QString::fromUtf8(toggle.caption),
                                            place.rect, uiFont(13), kAqua);
                const int slot = toggle.slot;
                connect(b, &SpeedButton::clicked, this,
                        [this, slot] { dispatch([&] { m_editor.toggleClick(slot); }); });
            }
        }
    };
    addToggle("SpeedButton2");
    addToggle("SpeedButton7");
    addToggle("SpeedButton9");

    SpeedButton *braz = makeButton(m_pan, "BRaz", QStringLiteral("Remise à Zéro"),
                                   QRect(8, 376, 137, 19), blackFont(13), Qt::white);
    connect(braz, &SpeedButton::clicked, this,
            [this] { dispatch([this] { m_editor.BRazClick(); }); });

    for (const char *name : {"SpeedButton5", "SpeedButton4", "SpeedButton6", "SpeedButton3"})
        addToggle(name);
    SpeedButton *hand = makeButton(m_pan, "SpeedButton11", QStringLiteral("MainG"),
                                   QRect(8, 336, 57, 17), uiFont(13), kAqua);
    connect(hand, &SpeedButton::clicked, this,
            [this] { dispatch([this] { m_editor.SpeedButton11Click(); }); });
    addToggle("SpeedButton8");
    addToggle("SpeedButton12");
    SpeedButton *sign = makeButton(m_pan, "SpeedButton10", QStringLiteral("Pancarte"),
                                   QRect(64, 352, 81, 19), uiFont(13), kAqua);
    connect(sign, &SpeedButton::clicked, this,
            [this] { dispatch([this] { m_editor.SpeedButton10Click(); }); });
}

void MainWindow::buildPanel1()
{
    m_panel1 = new PanelControl(kPanelColor, true, this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setGeometry(850, 32, 144, 330);

    // Label4: one entry per slider position, each level with its tick, saying
    // the size that position really gives.
    for (int p = 0; p <= kSliderMaximum; ++p) {
        const QString text = p == 0 ? QStringLiteral("Choisissez ICI")
                                    : QStringLiteral("%1 X %2 pix")
                                          .arg(kFinalSizes[size_t(p)].width())
                                          .arg(kFinalSizes[size_t(p)].height());
        m_sizeLabels[p] = makeLabel(m_panel1, p == 0 ? "Label4" : "Label4Entry", text,
                                    QRect(4, 142, 92, 13), uiFont(11), kAqua);
        m_sizeLabels[p]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    SpeedButton *save = makeButton(m_panel1, "SavVisu", QStringLiteral("Sauve L'image"),
                                   QRect(8, 296, 129, 25), uiFont(11), Qt::black);
    save->setFlat(false);
    save->setGlyph(keyedPicture(QStringLiteral(":/builtin/floppy.bmp")));
    connect(save, &SpeedButton::clicked, this, [this] { dispatch([this] { SavVisuClick(); }); });

    QLabel *label5 = makeLabel(m_panel1, "Label5", QStringLiteral("Choix de la taille de l'image finale"),
                               QRect(22, 110, 99, 26), uiFont(11, true), kLime);
    label5->setWordWrap(true);
    QLabel *label3 = makeLabel(m_panel1, "Label3",
                               QStringLiteral("Pancarte : de 2 lignes\r\nde 17 à 25 caractères."),
                               QRect(8, 37, 130, 26), uiFont(11, true), kLime);
    label3->setWordWrap(true);

    SpeedButton *sos = makeButton(m_panel1, "SpeedButton1", QStringLiteral(" S.O.S"),
                                  QRect(8, 9, 129, 22), uiFont(11), Qt::black);
    sos->setFlat(false);
    sos->setGlyph(keyedPicture(QStringLiteral(":/builtin/sos.bmp")));
    connect(sos, &SpeedButton::clicked, this, [this] { dispatch([this] { SpeedButton1Click(); }); });

    m_trackBar1 = new QSlider(Qt::Vertical, m_panel1);
    m_trackBar1->setObjectName(QStringLiteral("TrackBar1"));
    m_trackBar1->setGeometry(96, 151, 25, 79);
    m_trackBar1->setRange(0, kSliderMaximum);
    m_trackBar1->setPageStep(1);
    m_trackBar1->setSingleStep(1);
    m_trackBar1->setTickPosition(QSlider::TicksBothSides);
    m_trackBar1->setTickInterval(1);
    m_trackBar1->setInvertedAppearance(true);  // position 0 at the top
    m_trackBar1->setInvertedControls(true);
    m_trackBar1->setFocusPolicy(Qt::StrongFocus);
    {
        // Fusion draws the ticks in the palette's window colour darkened, or
        // in its highlight colour darkened while the slider has the focus
        // (which it has from the start). From the window's colour or the
        // default blue they vanish into the dark panel; from white and aqua
        // they come out light grey and the aqua of the size list.
        QPalette sp = m_trackBar1->palette();
        sp.setColor(QPalette::Window, Qt::white);
        sp.setColor(QPalette::Highlight, kAqua);
        m_trackBar1->setPalette(sp);
    }
    connect(m_trackBar1, &QSlider::valueChanged, this,
            [this] { dispatch([this] { TrackBar1Change(); }); });
    // The slider reports once more when a drag, a click or a key press ends.
    new SliderEndFilter(m_trackBar1, [this] { dispatch([this] { TrackBar1Change(); }); });
    layOutSizeList();

    const QString prompts[] = {QStringLiteral("    Ecrivez ICI, votre ligne 1"),
                               QStringLiteral("    Ecrivez ICI, votre ligne 2")};
    QLineEdit **edits[] = {&m_edit1, &m_edit2};
    for (int i = 0; i < 2; ++i) {
        auto *edit = new SignLineEdit(prompts[i], 25, m_panel1);
        edit->setObjectName(i == 0 ? QStringLiteral("Edit1") : QStringLiteral("Edit2"));
        edit->setGeometry(0, 66 + 19 * i, 143, 21);
        edit->setFont(uiFont(11));
        QPalette ep = edit->palette();
        ep.setColor(QPalette::Base, QColor(240, 240, 240)); // the button face
        ep.setColor(QPalette::Text, Qt::black);
        edit->setPalette(ep);
        edit->setCursorPosition(0);
        *edits[i] = edit;
    }
    connect(m_edit1, &QLineEdit::textChanged, this,
            [this](const QString &t) { dispatch([&] { m_editor.Edit1Change(t); }); });
    connect(m_edit2, &QLineEdit::textChanged, this,
            [this](const QString &t) { dispatch([&] { m_editor.Edit2Change(t); }); });

    auto *group = new QGroupBox(QStringLiteral("Choix pour sauvegardes"), m_panel1);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    group->setGeometry(9, 240, 128, 50);
    group->setFont(uiFont(11));
    QPalette gp = group->palette();
    gp.setColor(QPalette::WindowText, Qt::white);
    group->setPalette(gp);
    for (int i = 0; i < 4; ++i) {
        // Two columns, filled column by column: Gif, Png | Jpg, Bmp.
        auto *radio = new QRadioButton(QString::fromLatin1(kFormats[size_t(i)].item), group);
        radio->setObjectName(QStringLiteral("RadioGroup1_") + QString::fromLatin1(kFormats[size_t(i)].item));
        radio->setFont(uiFont(11));
        radio->setPalette(gp);
        radio->setGeometry(8 + (i / 2) * 60, 16 + (i % 2) * 15, 56, 15);
        m_formats[i] = radio;
    }
    m_formats[0]->setChecked(true);

    // Tab order: the slider first, so it has the keyboard focus at start.
    setTabOrder(m_trackBar1, m_edit1);
    setTabOrder(m_edit1, m_edit2);
    setTabOrder(m_edit2, m_formats[0]);
    m_trackBar1->setFocus();

    m_panel3 = new PanelControl(QColor(255, 128, 128), false, this);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    m_panel3->setGeometry(950, 0, 45, 27);
    SpeedButton *close = makeButton(m_panel3, "SpeedButton15", QString(), QRect(0, 0, 45, 25),
                                    uiFont(11), Qt::black);
    close->setGlyph(keyedPicture(QStringLiteral(":/builtin/close.bmp")));
    close->setToolTip(QStringLiteral("Fermer"));
    connect(close, &SpeedButton::clicked, this, [this] { SpeedButton15Click(); });
}

void MainWindow::layOutSizeList()
{
    // Each entry of Label4 sits level with its tick: the centre of the
    // slider's handle at that position.
    QStyleOptionSlider option;
    option.initFrom(m_trackBar1);
    option.orientation = Qt::Vertical;
    option.minimum = m_trackBar1->minimum();
    option.maximum = m_trackBar1->maximum();
    option.upsideDown = !m_trackBar1->invertedAppearance();
    option.tickPosition = m_trackBar1->tickPosition();
    option.tickInterval = m_trackBar1->tickInterval();
    option.rect = QRect(QPoint(), m_trackBar1->size());
    for (int p = 0; p <= kSliderMaximum; ++p) {
        option.sliderPosition = p;
        option.sliderValue = p;
        const QRect handle = m_trackBar1->style()->subControlRect(
            QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_trackBar1);
        const int y = m_trackBar1->y() + handle.center().y();
        m_sizeLabels[p]->setGeometry(0, y - 7, 94, 14);
    }
}

void MainWindow::TrackBar1Change()
{
    m_editor.TrackBar1Change(m_trackBar1->value());
}

int MainWindow::formatIndex() const
{
    for (int i = 0; i < 4; ++i)
        if (m_formats[i]->isChecked())
            return i;
    return -1;
}

void MainWindow::SavVisuClick()
{
    m_editor.SavVisuClick(m_trackBar1->value(), formatIndex());
}

// --- Window commands ------------------------------------------------------

void MainWindow::SpeedButton15Click()
{
    // Ends the program at once: no question, nothing saved.
    QCoreApplication::quit();
}

void MainWindow::SpeedButton16Click()
{
    m_desktop.openUrl(QUrl(QStringLiteral(QUIRO_AUTHOR_URL)));
}

void MainWindow::SpeedButton1Click()
{
    // The help page beside the working directory, opened by the desktop's
    // handler for its type. Without the page nothing is shown.
    const QFileInfo page(QStringLiteral("QuiroAvatars.html"));
    if (page.isFile())
        m_desktop.openUrl(QUrl::fromLocalFile(page.absoluteFilePath()));
}

void MainWindow::beginWindowMove(const QPoint &globalPos)
{
    if (QWindow *w = windowHandle(); w && w->startSystemMove())
        return;
    // No window manager to do it: the window follows the mouse until release.
    m_dragging = true;
    m_dragOffset = globalPos - pos();
    grabMouse();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // Only the bare background starts a move; presses on controls stop there.
    if (childAt(event->position().toPoint()) == nullptr) {
        event->accept();
        beginWindowMove(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() == Qt::NoButton) {
        m_dragging = false;
        releaseMouse();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// --- Activation -----------------------------------------------------------

void MainWindow::activateOnce()
{
    if (m_activated)
        return;
    m_activated = true;
    dispatch([this] { m_editor.FormActivate(); });
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            activateOnce();
        else
            m_editor.releaseAllHolds(); // a hold never outlives the focus
    }
    QWidget::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The mouse was taken away from a held control (a popup, a broken grab):
    // the hold ends as if released.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowBlocked)
        m_editor.releaseAllHolds();
    // A window shown without the focus (no window manager) is activated by
    // the user's first click, and the default avatar is composed before that
    // click is handled.
    if (!m_activated && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == this || isAncestorOf(widget)) {
            activateWindow();
            activateOnce();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quiro
