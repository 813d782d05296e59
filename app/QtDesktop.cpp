#include "app/QtDesktop.h"

#include "base/QuiroError.h"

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

void QtDesktop::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace quiro
