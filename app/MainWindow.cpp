#include "app/MainWindow.h"

#include "app/Widgets.h"
#include "stage/Desktop.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QUrl>
#include <QWindow>

#ifndef QUIRO_AUTHOR_URL
#define QUIRO_AUTHOR_URL "https://quiro-avatars.example.net/"
#endif

namespace quiro {

namespace {

const QColor kWindowColor(82, 104, 118);
const QColor kPanelColor(38, 66, 80);
const QColor kLime(0, 255, 0);
const QColor kAqua(0, 255, 255);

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

    buildStageAndStrip();
    buildFrame();
    buildPan();
    m_pan->raise();
    new SignBoardView(m_editor.signBoard(), this);
    buildPanel1();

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

    m_vuTous = new PictureControl(this);
    m_vuTous->setObjectName(QStringLiteral("VuTous"));
    m_vuTous->setGeometry(8, 408, 986, 263);
    m_vuTous->setPicture(QImage(QStringLiteral(":/builtin/strip.jpg")), true);

    m_pi = new PictureControl(this);
    m_pi->setObjectName(QStringLiteral("Pi"));
    m_pi->setGeometry(912, 368, 82, 41);
    m_pi->setPicture(QImage(QStringLiteral(":/builtin/shoes.bmp")), true);

    QLabel *label6 = makeLabel(this, "Label6", QStringLiteral("SOULIERS"), QRect(843, 389, 63, 13),
                               uiFont(11, true), palette().color(QPalette::WindowText));
    label6->setAutoFillBackground(true);
    QPalette lp = label6->palette();
    lp.setColor(QPalette::Window, Qt::white);
    lp.setColor(QPalette::WindowText, Qt::black);
    label6->setPalette(lp);

    for (const LayerSpec &spec : kLayerSpecs) {
        Layer &layer = m_editor.layer(spec.id);
        if (spec.builtin)
            layer.setPicture(QImage(QStringLiteral(":/builtin/") + QLatin1String(spec.builtin)));
        auto *view = new LayerView(layer, this);
        view->setObjectName(QLatin1String(spec.name));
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

    makeLabel(m_pan, "Label11", QStringLiteral("Elément en cours :"), QRect(24, 16, 105, 17),
              uiFont(11, true), kLime);

    m_label7 = makeLabel(m_pan, "Label7", m_editor.label7(), QRect(38, 32, 81, 16),
                         uiFont(13, true), kAqua);
    m_label7->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label7->setAutoFillBackground(true);
    QPalette lp = m_label7->palette();
    lp.setColor(QPalette::Window, Qt::yellow);
    m_label7->setPalette(lp);
    connect(&m_editor, &Editor::label7Changed, m_label7,
            [this] { m_label7->setText(m_editor.label7()); });

    SpeedButton *braz = makeButton(m_pan, "BRaz", QStringLiteral("Remise à Zéro"),
                                   QRect(8, 376, 137, 19), blackFont(13), Qt::white);
    connect(braz, &SpeedButton::clicked, this,
            [this] { dispatch([this] { m_editor.BRazClick(); }); });
}

void MainWindow::buildPanel1()
{
    m_panel1 = new PanelControl(kPanelColor, true, this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setGeometry(850, 32, 144, 330);

    SpeedButton *sos = makeButton(m_panel1, "SpeedButton1", QStringLiteral(" S.O.S"),
                                  QRect(8, 9, 129, 22), uiFont(11), Qt::black);
    sos->setFlat(false);
    sos->setGlyph(keyedPicture(QStringLiteral(":/builtin/sos.bmp")));
    connect(sos, &SpeedButton::clicked, this, [this] { dispatch([this] { SpeedButton1Click(); }); });

    m_panel3 = new PanelControl(QColor(255, 128, 128), false, this);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    m_panel3->setGeometry(950, 0, 45, 27);
    SpeedButton *close = makeButton(m_panel3, "SpeedButton15", QString(), QRect(0, 0, 45, 25),
                                    uiFont(11), Qt::black);
    close->setGlyph(keyedPicture(QStringLiteral(":/builtin/close.bmp")));
    close->setToolTip(QStringLiteral("Fermer"));
    connect(close, &SpeedButton::clicked, this, [this] { SpeedButton15Click(); });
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activateOnce();
    QWidget::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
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
