// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Controls.h"

#include "app/SpeedButton.h"

#include <QLabel>

namespace quiro {

// Builds labels and buttons for a layout without layout managers: each function makes the widget a
// child of the given parent, which owns and deletes it, then sets its name, font, colour and box,
// so the caller gets it ready to use.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &box,
                  const QFont &font, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    // The palette is copied, changed in one role and set back, which keeps the label's other
    // colours.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(box);
    return label;
}

SpeedButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &box,
                        const QFont &font, const QColor &colour)
{
    auto *button = new SpeedButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(font);
    button->setTextColor(colour);
    button->setGeometry(box);
    return button;
}

} // namespace quiro
