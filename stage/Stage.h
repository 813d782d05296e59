// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stage/Layer.h"
#include "stage/SignBoard.h"
#include "stage/StageTables.h"

#include <QImage>
#include <QObject>

#include <array>

class QPainter;

namespace quiro {

enum class StageBackground
{
    WindowColour, // as the window shows it
    Transparent,  // nothing where no layer, board, pole or hand draws
};

// The avatar's stage: the twelve layers in stacking order and the sign board
// above them, with the built-in pictures of the head, the pole, the hand and
// the board. It knows no widget: the window shows it through views, and a
// snapshot or a picture written without any window is a rendering of it.
class Stage : public QObject
{
    Q_OBJECT

public:
    explicit Stage(QObject *parent = nullptr);

    Layer &layer(LayerId id) { return *m_layers[static_cast<size_t>(id)]; }
    const Layer &layer(LayerId id) const { return *m_layers[static_cast<size_t>(id)]; }
    SignBoard &signBoard() { return m_signBoard; }
    const SignBoard &signBoard() const { return m_signBoard; }
    // The picture built into a layer (the default head, the pole, the hand),
    // or a null picture for a layer without one.
    QImage builtinPicture(LayerId id) const { return m_builtins[static_cast<size_t>(id)]; }

    // Draws every visible layer in stacking order, each clipped to its box,
    // then the board, with the stage's top-left corner at the painter's origin.
    // False when a layer or the board could not be drawn whole (memory ran
    // out); the others are drawn all the same.
    bool paint(QPainter &painter) const;
    // The stage's 345 x 385 pixels: RGB32 on the window's colour, or
    // premultiplied ARGB that is fully transparent wherever nothing is drawn.
    // Throws QuiroError rather than give a picture that lacks something.
    QImage render(StageBackground background = StageBackground::WindowColour) const;

private:
    std::array<Layer *, kLayerCount> m_layers{};
    std::array<QImage, kLayerCount> m_builtins;
    SignBoard m_signBoard;
};

} // namespace quiro
