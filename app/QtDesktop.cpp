#include "app/QtDesktop.h"

#include "stage/QuiroError.h"
#include "stage/StageTables.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QWidget>

namespace quiro {

QString programTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QStringLiteral("quiro-avatars") : QFileInfo(path).completeBaseName();
}

void QtDesktop::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, programTitle(), text, QMessageBox::Ok, m_window);
    box.exec();
}

void QtDesktop::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, programTitle(), text, QMessageBox::Ok, m_window);
    box.exec();
}

QImage QtDesktop::grabStage()
{
    if (!m_window)
        return {};
    // A rendering of the window as drawn, so other windows over it never show.
    QImage image(kStageWidth, kStageHeight, QImage::Format_RGB32);
    image.fill(m_window->palette().color(QPalette::Window));
    m_window->render(&image, QPoint(), QRegion(0, 0, kStageWidth, kStageHeight),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

void QtDesktop::setClipboardImage(const QImage &image)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw QuiroError(QStringLiteral("Le presse-papiers n'est pas disponible."));
    clipboard->setImage(image);
}

QImage QtDesktop::clipboardImage()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

} // namespace quiro

namespace quiro {

void QtDesktop::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace quiro
