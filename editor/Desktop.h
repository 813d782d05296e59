// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace quiro {

// What the editor needs from the desktop around it. The application passes
// the real one; tests pass a recorder, so no test ever blocks on a modal box.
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
    // Opens a document or an address with the desktop's default handler.
    // Failures are silent: the program reports nothing of its own.
    virtual void openUrl(const QUrl &url) = 0;
    // The file dialog for a design to open (a .quiro file or a PNG) or for the
    // name to save one under; an empty string when the user cancels.
    virtual QString chooseDesignToOpen() = 0;
    virtual QString chooseDesignToSave() = 0;
    // Asks for the word an avatar is made from; nothing when the user
    // cancels (an empty word is a word).
    virtual std::optional<QString> askWord() = 0;
    // The colour dialog, starting from `initial`; nothing when cancelled.
    virtual std::optional<QColor> askColour(const QColor &initial) = 0;
};

} // namespace quiro
