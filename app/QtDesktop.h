#pragma once

#include "stage/Desktop.h"

class QWidget;

namespace quiro {

// The real desktop: message boxes owned by the window, a rendering of the
// window for the stage snapshot, and the system clipboard.
class QtDesktop : public Desktop
{
public:
    void setWindow(QWidget *window) { m_window = window; }
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    QImage grabStage() override;
    void setClipboardImage(const QImage &image) override;
    QImage clipboardImage() override;
    void openUrl(const QUrl &url) override;

private:
    QWidget *m_window = nullptr;
};

// The program's title: the executable's name without its extension.
QString programTitle();

} // namespace quiro
