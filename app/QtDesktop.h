// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowDialogs.h"
#include "editor/Desktop.h"

class QWidget;

namespace quiro {

// The real desktop: message boxes and dialogs owned by the window, the system
// clipboard and the desktop's handler for documents and addresses.
class QtDesktop : public Desktop, public WindowDialogs
{
public:
    void setWindow(QWidget *window) { m_window = window; }
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    void setClipboardImage(const QImage &image) override;
    QImage clipboardImage() override;
    bool openUrl(const QUrl &url) override;
    QString chooseDesignToOpen() override;
    QString chooseDesignToSave() override;
    QString choosePictureToSave(const QString &folder, const QString &name,
                                const QString &filter) override;
    std::optional<QString> askWord() override;
    std::optional<QColor> askColour(const QColor &initial) override;
    QString choosePictureToImport() override;
    bool confirm(const QString &question, const QString &yes) override;

private:
    QWidget *m_window = nullptr;
};

// The program's title: the executable's name without its extension.
QString programTitle();

} // namespace quiro
