// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/Encoders.h"
#include "render/Animations.h"
#include "render/ScalableRender.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quiro {

class Desktop;
class Editor;
class WindowDialogs;

// "Exporter l'image…": the avatar as it is now, at any width, framed,
// on a background, in a format, with a preview of the picture it will write.
// "Enregistrer…" writes it through the save dialog, in the pictures folder
// at first; "Copier" puts it on the clipboard. Its choices and folder are
// remembered from one run to the next.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDialog(Editor &editor, Desktop &desktop, WindowDialogs &dialogs,
                 QWidget *parent = nullptr);

    ScalableOptions options() const;
    ExportFormat format() const;
    int quality() const;
    // The animations checked and lines 3 and 4, which go into the design.
    AnimationChoice animation() const;
    // The picture the preview shows, at the preview's size; the frames it
    // plays when the avatar moves.
    const QImage &preview() const { return m_preview; }
    const Animation &previewFrames() const { return m_frames; }

    // The buttons' work: each reports a failure in the error box.
    void save();
    void copy();

private:
    void chooseColour(int which);
    void showColours();
    void updatePreview();
    void showPreviewPicture(const QImage &picture);
    void showNextFrame();
    void animationChanged();
    void recall();
    void remember() const;

    Editor &m_editor;
    Desktop &m_desktop;
    WindowDialogs &m_dialogs;
    QSpinBox *m_width = nullptr;
    QComboBox *m_framing = nullptr;
    QComboBox *m_background = nullptr;
    QPushButton *m_colourButtons[2] = {};
    QColor m_colours[2];
    QComboBox *m_format = nullptr;
    QSpinBox *m_quality = nullptr;
    QLabel *m_previewLabel = nullptr;
    QLabel *m_size = nullptr;
    QLabel *m_status = nullptr;
    QCheckBox *m_animationBoxes[kAnimations.size()] = {};
    QLineEdit *m_moreLines[2] = {};
    QTimer *m_player = nullptr;
    QTimer *m_typingPause = nullptr;
    Animation m_frames;
    size_t m_shownFrame = 0;
    QImage m_preview;
    QString m_folder;
};

} // namespace quiro
