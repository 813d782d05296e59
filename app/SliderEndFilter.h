// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

namespace quiro {

// Tells when the user lets go of a slider: the left or middle mouse button (a
// drag, a click on the thumb or the groove) or a key that moves it. The size
// slider reports its position once more at that moment, so a click on the
// thumb refreshes the preview without changing the size.
class SliderEndFilter : public QObject
{
public:
    SliderEndFilter(QObject *slider, std::function<void()> ended);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_ended;
};

} // namespace quiro
