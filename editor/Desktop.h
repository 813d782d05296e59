// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace quiro {

// What the editor needs from the desktop around it: its messages, its errors
// and the clipboard. The application passes the real one; tests pass a
// recorder, so no test ever blocks on a modal box. The dialogs (files, word,
// colour) are not asked by the editor: the window asks them and hands the
// editor the answers.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // The simple modal message box with one OK button.
    virtual void showMessage(const QString &text) = 0;
    // The error box: stop icon, one OK button, the program's name as caption.
    virtual void showError(const QString &text) = 0;
    // Puts a picture on the system clipboard; throws QuiroError when it cannot.
    virtual void setClipboardImage(const QImage &image) = 0;
    // The picture on the system clipboard, or a null image.
    virtual QImage clipboardImage() = 0;
};

} // namespace quiro
