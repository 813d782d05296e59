// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportDialog.h"

#include "app/WindowDialogs.h"
#include "editor/Desktop.h"
#include "editor/Editor.h"
#include "editor/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace quiro {

namespace {

// The preview's box, in pixels: the picture is drawn at this width at most.
constexpr int kPreviewSide = 240;

// One row of the framing list. The row's position is also its index in the combo box, so options()
// and remember() index the table with currentIndex().
struct FramingChoice
{
    const char *text; // UTF-8
    const char *key;  // in the settings, as on the command line
    Framing framing;
};
// Rows may be reordered, since the settings hold the key and not the index. Changing a key makes a
// saved choice unknown, and recall() then takes the first row.
constexpr FramingChoice kFramings[] = {
    {"Portrait (toute la scène)", "portrait", Framing::Portrait},
    {"Carré (la tête)", "carre", Framing::Square},
    {"Rond (la tête dans un cercle)", "rond", Framing::Round},
};

// One row of the background list, matched to the combo box by position and to the settings by key,
// as for the framings.
struct BackgroundChoice
{
    const char *text; // UTF-8
    const char *key;
    PictureBackground::Kind kind;
    int colours; // how many colours it takes
};
// The last number drives showColours(): 0 hides both colour buttons, 1 shows the first (the top
// colour), 2 shows both.
constexpr BackgroundChoice kBackgrounds[] = {
    {"Couleur de la fenêtre", "fenetre", PictureBackground::Kind::WindowColour, 0},
    {"Transparent", "transparent", PictureBackground::Kind::Transparent, 0},
    {"Une couleur", "couleur", PictureBackground::Kind::Colour, 1},
    {"Dégradé de deux couleurs", "degrade", PictureBackground::Kind::Gradient, 2},
};

// One row of the format list, also matched by position. It has no key: the settings store
// extensionOf(format) instead. The lossy flag both enables the quality box and decides whether
// save() passes a quality on.
struct FormatChoice
{
    const char *text;
    ExportFormat format;
    const char *filter; // UTF-8
    bool lossy;
};
constexpr FormatChoice kFormatChoices[] = {
    {"PNG", ExportFormat::Png, "Images PNG (*.png)", false},
    {"JPEG", ExportFormat::Jpg, "Images JPEG (*.jpg *.jpeg)", true},
    {"GIF", ExportFormat::Gif, "Images GIF (*.gif)", false},
    {"BMP", ExportFormat::Bmp, "Images BMP (*.bmp)", false},
    // WebP without loss here; the command line's --quality makes it lossy.
    {"WebP", ExportFormat::Webp, "Images WebP (*.webp)", false},
    {"AVIF", ExportFormat::Avif, "Images AVIF (*.avif)", true},
    {"SVG", ExportFormat::Svg, "Images SVG (*.svg)", false},
};

// Prefix of this dialog's settings keys, as in "exportDialog/width". recall() and remember() must
// build their keys alike, or a choice is saved and not found again.
const QString kGroup = QStringLiteral("exportDialog/");

// The animations' check boxes, in the order of kAnimations.
constexpr const char *kAnimationTexts[] = {"Cligne des yeux", "Salue de la main",
                                           "Balance la pancarte", "Saute",
                                           "Alterne avec les lignes 3 et 4"};
// The texts and kAnimations are read with the same index, so a new animation without a text stops
// the build here. The order of the texts is not checked.
static_assert(std::size(kAnimationTexts) == kAnimations.size());

// A grey and white checkerboard, under a transparent preview.
void drawCheckerboard(QPainter &painter, const QRect &area)
{
    // Squares are counted from the area's own corner, and those at the right and bottom edges are
    // cut to fit. The square 8 pixels right of the corner gives (1 + 0) % 2 = 1, grey; the one 8
    // right and 8 down gives 2 % 2 = 0, white.
    constexpr int square = 8;
    for (int y = area.top(); y <= area.bottom(); y += square)
        for (int x = area.left(); x <= area.right(); x += square)
            painter.fillRect(QRect(x, y, square, square).intersected(area),
                             ((x - area.left()) / square + (y - area.top()) / square) % 2
                                 ? QColor(204, 204, 204)
                                 : QColor(255, 255, 255));
}

} // namespace

// Builds the controls, fills them, then connects them to the preview. Every later change ends in
// updatePreview(), which reads the controls afresh through options() and animation(); save() and
// copy() read them the same way, so the file matches what is shown. The animation goes into the
// editor's design, while the other choices live in the settings. The editor, desktop and dialogs
// are held by reference and must outlive this dialog.
ExportDialog::ExportDialog(Editor &editor, Desktop &desktop, WindowDialogs &dialogs,
                           QWidget *parent)
    : QDialog(parent), m_editor(editor), m_desktop(desktop), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(QStringLiteral("Exporter l'image"));

    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("exportWidth"));
    // The range also guards recall(): a stored width outside it is brought to the nearest limit by
    // setValue().
    m_width->setRange(kMinScalableWidth, kMaxScalableWidth);
    m_width->setSuffix(QStringLiteral(" pixels"));
    m_width->setAccessibleName(QStringLiteral("Largeur de l'image en pixels"));
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(m_width);
    for (const int quick : {256, 512, 1024}) {
        auto *button = new QPushButton(QString::number(quick), this);
        button->setObjectName(QStringLiteral("exportWidth%1").arg(quick));
        button->setAccessibleName(QStringLiteral("Largeur de %1 pixels").arg(quick));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter typed in a
        // field could then press this one.
        button->setAutoDefault(false);
        // Going through the spin box lets its valueChanged signal refresh the preview, so the
        // button needs no call of its own.
        connect(button, &QPushButton::clicked, m_width,
                [this, quick] { m_width->setValue(quick); });
        widthRow->addWidget(button);
    }

    m_framing = new QComboBox(this);
    m_framing->setObjectName(QStringLiteral("exportFrame"));
    m_framing->setAccessibleName(QStringLiteral("Cadrage"));
    for (const FramingChoice &choice : kFramings)
        m_framing->addItem(QString::fromUtf8(choice.text));

    m_background = new QComboBox(this);
    m_background->setObjectName(QStringLiteral("exportBackground"));
    m_background->setAccessibleName(QStringLiteral("Fond"));
    for (const BackgroundChoice &choice : kBackgrounds)
        m_background->addItem(QString::fromUtf8(choice.text));
    auto *backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(m_background, 1);
    // Button i edits m_colours[i]: 0 is the top colour, or the single one, and 1 is the bottom
    // colour of a gradient.
    for (int i = 0; i < 2; ++i) {
        m_colourButtons[i] = new QPushButton(this);
        m_colourButtons[i]->setObjectName(QStringLiteral("exportColour%1").arg(i + 1));
        m_colourButtons[i]->setAccessibleName(i == 0 ? QStringLiteral("Couleur du fond, en haut")
                                                     : QStringLiteral("Couleur du fond, en bas"));
        m_colourButtons[i]->setAutoDefault(false);
        m_colourButtons[i]->setFixedWidth(48);
        connect(m_colourButtons[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
        backgroundRow->addWidget(m_colourButtons[i]);
    }

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("exportFormat"));
    m_format->setAccessibleName(QStringLiteral("Format"));
    for (const FormatChoice &choice : kFormatChoices)
        m_format->addItem(QString::fromLatin1(choice.text));
    m_quality = new QSpinBox(this);
    m_quality->setObjectName(QStringLiteral("exportQuality"));
    m_quality->setAccessibleName(QStringLiteral("Qualité"));
    m_quality->setRange(1, 100);

    // The animations, kept in the avatar's design; the preview plays them.
    auto *animationBox = new QGroupBox(QStringLiteral("Animation"), this);
    animationBox->setObjectName(QStringLiteral("exportAnimation"));
    auto *animationGrid = new QGridLayout(animationBox);
    // The starting state comes from the design being edited, not from the settings, so recall()
    // and remember() leave the animation alone.
    const AnimationChoice current = m_editor.animation();
    for (size_t i = 0; i < kAnimations.size(); ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(kAnimationTexts[i]), animationBox);
        box->setObjectName(QStringLiteral("exportAnimation_%1").arg(kAnimations[i].name));
        // Set before the signal is connected. Otherwise animationChanged() would run here and read
        // check boxes and line fields that do not exist yet.
        box->setChecked(std::find(current.kinds.begin(), current.kinds.end(),
                                  kAnimations[i].kind) != current.kinds.end());
        connect(box, &QCheckBox::toggled, this, [this] { animationChanged(); });
        // Two boxes to a row: the fifth, index 4, lands in row 2, column 0. The line fields below
        // therefore start at row 3.
        animationGrid->addWidget(box, int(i) / 2, int(i) % 2);
        m_animationBoxes[i] = box;
    }
    m_typingPause = new QTimer(this);
    // Each start() during the wait begins the 300 ms again, so a burst of typing leads to one
    // redraw, 300 ms after the last change.
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(300);
    connect(m_typingPause, &QTimer::timeout, this, [this] { updatePreview(); });
    for (int i = 0; i < 2; ++i) {
        m_moreLines[i] = new QLineEdit(current.moreLines[size_t(i)], animationBox);
        m_moreLines[i]->setObjectName(QStringLiteral("exportLine%1").arg(i + 3));
        m_moreLines[i]->setMaxLength(kMaxSignLineLength);
        m_moreLines[i]->setAccessibleName(QStringLiteral("Ligne %1 de la pancarte").arg(i + 3));
        m_moreLines[i]->setPlaceholderText(QStringLiteral("Ligne %1 de la pancarte").arg(i + 3));
        // Typed lines go into the design at once; the preview, which draws
        // the whole loop, waits for a pause in the typing.
        connect(m_moreLines[i], &QLineEdit::textChanged, this, [this] {
            m_editor.setAnimation(animation());
            m_typingPause->start();
        });
        animationGrid->addWidget(m_moreLines[i], 3 + i, 0, 1, 2);
    }
    // Single shot because each frame has its own delay: showNextFrame() starts it again with the
    // delay of the frame it has just shown.
    m_player = new QTimer(this);
    m_player->setSingleShot(true);
    connect(m_player, &QTimer::timeout, this, &ExportDialog::showNextFrame);

    auto *form = new QFormLayout;
    // Each label's key (Alt and its underlined letter) goes to its control.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label(QStringLiteral("&Largeur :"), m_width), widthRow);
    form->addRow(label(QStringLiteral("&Cadrage :"), m_framing), m_framing);
    form->addRow(label(QStringLiteral("F&ond :"), m_background), backgroundRow);
    form->addRow(label(QStringLiteral("&Format :"), m_format), m_format);
    form->addRow(label(QStringLiteral("&Qualité :"), m_quality), m_quality);

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("exportPreview"));
    m_previewLabel->setAccessibleName(QStringLiteral("Aperçu de l'image exportée"));
    // The height follows the stage's proportions. Integer division drops any fraction of a pixel,
    // and the added 1 makes room for it.
    m_previewLabel->setFixedSize(kPreviewSide, kPreviewSide * kStageHeight / kStageWidth + 1);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("exportSize"));
    m_size->setAlignment(Qt::AlignCenter);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_previewLabel);
    previewColumn->addWidget(m_size);
    previewColumn->addStretch(1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("exportStatus"));
    m_status->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save =
        buttons->addButton(QStringLiteral("&Enregistrer…"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("exportSave"));
    QPushButton *copy = buttons->addButton(QStringLiteral("Co&pier"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("exportCopy"));
    QPushButton *close = buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("exportClose"));
    // The buttons' roles only place them: none of them closes the dialog but
    // "Fermer", so that a picture can be saved in several ways in a row.
    connect(save, &QPushButton::clicked, this, &ExportDialog::save);
    connect(copy, &QPushButton::clicked, this, &ExportDialog::copy);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *columns = new QHBoxLayout;
    columns->addLayout(previewColumn);
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(animationBox);
    right->addStretch(1);
    right->addWidget(m_status);
    columns->addLayout(right, 1);
    auto *whole = new QVBoxLayout(this);
    whole->addLayout(columns);
    whole->addWidget(buttons);

    // The saved choices are put in before the signals are connected, otherwise each changed value
    // would draw a preview of a half-restored state. The single updatePreview() at the end then
    // draws them all together.
    recall();
    for (QSpinBox *box : {m_width, m_quality})
        connect(box, &QSpinBox::valueChanged, this, [this] { updatePreview(); });
    for (QComboBox *box : {m_framing, m_background, m_format})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { updatePreview(); });
    updatePreview();
}

// Gathers the choices at full size; updatePreview() narrows a copy for its own drawing. A combo
// box with nothing selected has index -1, which std::max turns into the first row.
ScalableOptions ExportDialog::options() const
{
    ScalableOptions options;
    options.width = m_width->value();
    options.framing = kFramings[size_t(std::max(0, m_framing->currentIndex()))].framing;
    options.background.kind = kBackgrounds[size_t(std::max(0, m_background->currentIndex()))].kind;
    // Both colours are passed whatever the background; the kind tells how many of them count.
    options.background.top = m_colours[0];
    options.background.bottom = m_colours[1];
    return options;
}

// Reads the ticked kinds in the order of kAnimations. The two lines are included even when
// alternating is unticked, so the design keeps their text until the box is ticked again.
AnimationChoice ExportDialog::animation() const
{
    AnimationChoice choice;
    for (size_t i = 0; i < kAnimations.size(); ++i)
        if (m_animationBoxes[i]->isChecked())
            choice.kinds.push_back(kAnimations[i].kind);
    choice.moreLines = {m_moreLines[0]->text(), m_moreLines[1]->text()};
    return choice;
}

void ExportDialog::animationChanged()
{
    // The editor must have the new animation first: updatePreview() asks it for frames without
    // passing the animation along.
    m_editor.setAnimation(animation());
    updatePreview();
}

ExportFormat ExportDialog::format() const
{
    return kFormatChoices[size_t(std::max(0, m_format->currentIndex()))].format;
}

int ExportDialog::quality() const
{
    return m_quality->value();
}

// When the dialog returns no colour, the old one stays and nothing is redrawn.
void ExportDialog::chooseColour(int which)
{
    if (const std::optional<QColor> chosen = m_dialogs.askColour(m_colours[which])) {
        m_colours[which] = *chosen;
        updatePreview();
    }
}

// Shows as many colour buttons as the background takes and repaints their swatches. With "Une
// couleur" the count is 1, so button 0 is visible and button 1 hidden. A hidden button's colour is
// kept for when it is needed again.
void ExportDialog::showColours()
{
    const int colours = kBackgrounds[size_t(std::max(0, m_background->currentIndex()))].colours;
    for (int i = 0; i < 2; ++i) {
        m_colourButtons[i]->setVisible(i < colours);
        QPixmap swatch(24, 12);
        swatch.fill(m_colours[i]);
        m_colourButtons[i]->setIcon(swatch);
        m_colourButtons[i]->setToolTip(m_colours[i].name());
    }
}

// Brings all that depends on the choices up to date: enabled fields, swatches, size text, status
// and picture. It stops the running animation, then draws either a new set of frames or one still
// picture.
void ExportDialog::updatePreview()
{
    const FormatChoice &format = kFormatChoices[size_t(std::max(0, m_format->currentIndex()))];
    // A disabled quality keeps its value, so going from JPEG to PNG and back loses nothing.
    m_quality->setEnabled(format.lossy);
    showColours();
    const ScalableOptions chosen = options();
    // Computed from the full width chosen, before it is reduced for the preview, so the text gives
    // the size of the exported picture.
    const QSize size = scalableSize(chosen);
    m_size->setText(QStringLiteral("%1 × %2 pixels").arg(size.width()).arg(size.height()));
    const AnimationChoice moving = animation();
    const bool alternates = std::find(moving.kinds.begin(), moving.kinds.end(),
                                      AnimationKind::AlternateLines) != moving.kinds.end();
    for (QLineEdit *line : m_moreLines)
        line->setEnabled(alternates);
    // Set on each refresh, so it also clears the message left by an earlier save or copy as soon
    // as a choice changes.
    m_status->setText(!moving.isEmpty() && !isAnimatable(format.format)
                          ? QStringLiteral("Une image qui bouge s'écrit en GIF, PNG ou WebP ; "
                                           "en %1, l'image sera fixe.")
                                .arg(QString::fromLatin1(format.text))
                          : QString());
    // Done before drawing, so that the previous animation does not go on when the new picture is a
    // still one or the drawing throws.
    m_player->stop();
    m_frames.clear();
    runGuarded(m_desktop, [&] {
        // The same picture at the preview's width: framing, background and
        // colours as the file will have them; its frames when it moves.
        ScalableOptions small = chosen;
        // Keeps the drawing cheap: a chosen width of 1024 is drawn at 240. A width under 240 is
        // drawn as it is, and showPreviewPicture() enlarges it to fit the box.
        small.width = std::min(kPreviewSide, chosen.width);
        if (!moving.isEmpty() && isAnimatable(format.format))
            m_frames = m_editor.animationAtAnySize(small);
        // No frames means a still picture, either because no animation is ticked or because the
        // format cannot move. Otherwise the first frame is shown at once.
        m_preview = m_frames.empty() ? m_editor.pictureAtAnySize(small) : m_frames.front().image;
        m_shownFrame = 0;
        showPreviewPicture(m_preview);
        // A lone frame has nothing to follow it, so the timer stays stopped.
        if (m_frames.size() > 1)
            m_player->start(m_frames.front().delayMs);
    });
}

// Runs when the current frame's delay is over. With fewer than two frames it returns without
// starting the timer again, which ends the loop.
void ExportDialog::showNextFrame()
{
    if (m_frames.size() < 2)
        return;
    // Wraps to the start after the last frame: with 3 frames the index goes 0, 1, 2, 0.
    m_shownFrame = (m_shownFrame + 1) % m_frames.size();
    showPreviewPicture(m_frames[m_shownFrame].image);
    m_player->start(m_frames[m_shownFrame].delayMs);
}

// Draws the picture centred on a pixmap of the label's full size, so that pictures of different
// shapes all fill the same place in the dialog.
void ExportDialog::showPreviewPicture(const QImage &picture)
{
    QPixmap shown(m_previewLabel->size());
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    // Scales up or down to the largest size that fits. A 100 × 200 picture in a 240 × 300 box
    // becomes 150 × 300, with (240 - 150) / 2 = 45 pixels left free on the left.
    const QSize fitted = picture.size().scaled(shown.size(), Qt::KeepAspectRatio);
    const QRect place(
        QPoint((shown.width() - fitted.width()) / 2, (shown.height() - fitted.height()) / 2),
        fitted);
    // Must come before the picture, which is drawn over it and lets it show through. It covers
    // just the picture's rectangle, so the margins stay transparent.
    if (picture.hasAlphaChannel())
        drawCheckerboard(painter, place);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, picture);
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    m_previewLabel->setPixmap(shown);
}

// Asks for a path, writes the file at full size, and records the choices once the write has
// returned. If the write throws, the folder and the settings stay as they were.
void ExportDialog::save()
{
    runGuarded(m_desktop, [this] {
        const FormatChoice &choice = kFormatChoices[size_t(std::max(0, m_format->currentIndex()))];
        const QString extension = extensionOf(choice.format);
        QString folder = m_folder;
        // The remembered folder may have been removed since the last save. The pictures folder
        // comes next, then the home folder if that one is not there either.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        const QString path = m_dialogs.choosePictureToSave(
            folder, QStringLiteral("Avatar.") + extension, QString::fromUtf8(choice.filter));
        // No path was chosen: nothing is written or remembered, and the status line stays as it
        // is.
        if (path.isEmpty())
            return;
        // The format comes from the list and is passed beside the path. The quality goes along for
        // the lossy formats alone: JPEG gets the spin box's value, PNG gets none.
        m_editor.writePictureAtAnySize(path, options(), choice.format,
                                       choice.lossy ? std::optional<int>(quality()) : std::nullopt);
        m_folder = QFileInfo(path).absolutePath();
        remember();
        m_status->setText(
            QStringLiteral("Image enregistrée : %1").arg(QDir::toNativeSeparators(path)));
    });
}

// Copies one still picture at the full chosen size, even when an animation is ticked. The format
// and quality play no part, as no file is written.
void ExportDialog::copy()
{
    runGuarded(m_desktop, [this] {
        m_desktop.setClipboardImage(m_editor.pictureAtAnySize(options()));
        remember();
        m_status->setText(QStringLiteral("Image copiée dans le presse-papiers."));
    });
}

// Fills the controls from the settings, with a default for each value not stored yet. The
// constructor calls it once the lists are filled, since an index can be selected only if its row
// exists.
void ExportDialog::recall()
{
    const QSettings settings;
    // Text that is not a number reads as 0, which the spin box then brings into its range.
    m_width->setValue(settings.value(kGroup + QStringLiteral("width"), 512).toInt());
    // Finds the row whose key is stored: "rond" gives 2 among the framings. The fallback serves
    // when nothing is stored; a stored key that matches no row gives 0. So a first run starts on
    // "carre", but an unknown key leads to "portrait".
    auto indexOf = [&](const QString &key, auto &choices, const char *fallback) {
        const QString wanted =
            settings.value(kGroup + key, QString::fromLatin1(fallback)).toString();
        for (size_t i = 0; i < std::size(choices); ++i)
            if (wanted == QLatin1String(choices[i].key))
                return int(i);
        return 0;
    };
    m_framing->setCurrentIndex(indexOf(QStringLiteral("frame"), kFramings, "carre"));
    m_background->setCurrentIndex(indexOf(QStringLiteral("background"), kBackgrounds, "fenetre"));
    m_colours[0] = QColor(settings.value(kGroup + QStringLiteral("colour1"), "#ffe9a8").toString());
    m_colours[1] = QColor(settings.value(kGroup + QStringLiteral("colour2"), "#f29e4c").toString());
    // A stored text that is no colour gives an invalid QColor, replaced here by white so that the
    // swatches and the background have a real colour.
    for (QColor &colour : m_colours)
        if (!colour.isValid())
            colour = QColor(255, 255, 255);
    const QString format = settings.value(kGroup + QStringLiteral("format"), "png").toString();
    // If no format matches, the index stays at 0, the first row, which the combo box selected when
    // it was filled.
    for (size_t i = 0; i < std::size(kFormatChoices); ++i)
        if (format == extensionOf(kFormatChoices[i].format))
            m_format->setCurrentIndex(int(i));
    m_quality->setValue(
        settings.value(kGroup + QStringLiteral("quality"), kDefaultQuality).toInt());
    // Taken as stored: save() checks that the folder exists when it needs it.
    m_folder = settings.value(kGroup + QStringLiteral("folder")).toString();
}

// Writes what recall() reads back. It runs after a successful save or copy, so choices tried out
// and then left by closing the dialog are not kept.
void ExportDialog::remember() const
{
    QSettings settings;
    settings.setValue(kGroup + QStringLiteral("width"), m_width->value());
    settings.setValue(kGroup + QStringLiteral("frame"),
                      QLatin1String(kFramings[size_t(m_framing->currentIndex())].key));
    settings.setValue(kGroup + QStringLiteral("background"),
                      QLatin1String(kBackgrounds[size_t(m_background->currentIndex())].key));
    // name() gives the #rrggbb form, which recall() can hand straight to QColor. It holds no
    // opacity.
    settings.setValue(kGroup + QStringLiteral("colour1"), m_colours[0].name());
    settings.setValue(kGroup + QStringLiteral("colour2"), m_colours[1].name());
    settings.setValue(kGroup + QStringLiteral("format"), extensionOf(format()));
    settings.setValue(kGroup + QStringLiteral("quality"), m_quality->value());
    // A copy made before any save may have no folder to record, and then the key is left
    // untouched.
    if (!m_folder.isEmpty())
        settings.setValue(kGroup + QStringLiteral("folder"), m_folder);
}

} // namespace quiro
