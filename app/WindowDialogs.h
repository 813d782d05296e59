// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

namespace quiro {

// What the main window asks of the desktop besides the editor's messages: its
// dialogs and the handler for documents and addresses. The application passes
// the real ones (QtDesktop); tests pass a recorder that answers as prepared.
class WindowDialogs
{
public:
    virtual ~WindowDialogs() = default;
    // Opens a document or an address with the desktop's default handler;
    // false when no handler could be started.
    virtual bool openUrl(const QUrl &url) = 0;
    // The file dialog for a design to open (a .quiro file or a PNG) or for the
    // name to save one under; an empty string when the user cancels.
    virtual QString chooseDesignToOpen() = 0;
    virtual QString chooseDesignToSave() = 0;
    // The save dialog for a picture: it starts in `folder` with `name`, offers
    // `filter`, and asks before replacing a file; an empty string when the
    // user cancels.
    virtual QString choosePictureToSave(const QString &folder, const QString &name,
                                        const QString &filter) = 0;
    // Asks for the word an avatar is made from; nothing when the user
    // cancels (an empty word is a word).
    virtual std::optional<QString> askWord() = 0;
    // The colour dialog, starting from `initial`; nothing when cancelled.
    virtual std::optional<QColor> askColour(const QColor &initial) = 0;
    // The file dialog for a picture to make a part of (PNG, JPEG, SVG, WebP
    // or BMP); an empty string when the user cancels.
    virtual QString choosePictureToImport() = 0;
    // Asks a question answered by `yes` or by "Annuler"; true for `yes`.
    virtual bool confirm(const QString &question, const QString &yes) = 0;
};

} // namespace quiro
