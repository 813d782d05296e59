// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SliderEndFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quiro {

namespace {

bool movesSlider(int key)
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

} // namespace

// The slider becomes the filter's parent, so the filter is deleted with it and needs no other
// owner.
SliderEndFilter::SliderEndFilter(QObject *slider, std::function<void()> ended)
    : QObject(slider), m_ended(std::move(ended))
{
    slider->installEventFilter(this);
}

bool SliderEndFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::LeftButton || button == Qt::MiddleButton)
            m_ended();
    } else if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key may send a release for every automatic repeat; only the real release counts
        // as the end of the move.
        if (!key->isAutoRepeat() && movesSlider(key->key()))
            m_ended();
    }
    // False hands the event on to the slider, which therefore handles the release after the
    // callback has run, not before.
    return false;
}

} // namespace quiro
