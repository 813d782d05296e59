// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtDesktop.h"

#include "base/QuiroError.h"

#include <QClipboard>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QWidget>

namespace quiro {

// Only the last extension is dropped: "/opt/quiro.app.bin" gives "quiro.app". The fixed name is
// used when Qt can't tell the executable's path.
QString programTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QStringLiteral("quiro-avatars") : QFileInfo(path).completeBaseName();
}

void QtDesktop::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, programTitle(), text, QMessageBox::Ok, m_window);
    // Names in a message are never read as markup ("<b>" in a file name).
    box.setTextFormat(Qt::PlainText);
    // Blocks until the box is closed, while the rest of the window keeps handling its events.
    box.exec();
}

void QtDesktop::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, programTitle(), text, QMessageBox::Ok, m_window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDesktop::setClipboardImage(const QImage &image)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard, copying throws so that the user's request doesn't fail silently,
    // whereas reading below just gives a null image.
    if (!clipboard)
        throw QuiroError(QStringLiteral("Le presse-papiers n'est pas disponible."));
    clipboard->setImage(image);
}

QImage QtDesktop::clipboardImage()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

bool QtDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

namespace {

// Qt's own file dialog, in French like the rest of the window, and the same
// on every desktop: a full path typed in its name field and Return opens it.
QString runFileDialog(QWidget *parent, QFileDialog::AcceptMode mode)
{
    // The mode decides everything that differs: the title, whether the file must already exist,
    // the filters and the proposed name.
    const bool open = mode == QFileDialog::AcceptOpen;
    QFileDialog dialog(parent, open ? QStringLiteral("Ouvrir un modèle")
                                    : QStringLiteral("Enregistrer le modèle"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Starts in the process's current directory, so a change of that directory elsewhere moves
    // where this dialog opens.
    dialog.setDirectory(QDir::current());
    if (open) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("Modèles et images d'avatar (*.quiro *.png)"),
                               QStringLiteral("Modèles (*.quiro)"),
                               QStringLiteral("Images PNG (*.png)")});
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QStringLiteral("Modèles (*.quiro)"));
        // A name typed without an extension gets this one: "Chat" comes back as "Chat.quiro".
        dialog.setDefaultSuffix(QStringLiteral("quiro"));
        dialog.selectFile(QStringLiteral("Avatar.quiro"));
    }
    // Cancelling gives an empty string, which callers must take as "no file chosen", not as a
    // path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtDesktop::chooseDesignToOpen()
{
    return runFileDialog(m_window, QFileDialog::AcceptOpen);
}

QString QtDesktop::chooseDesignToSave()
{
    return runFileDialog(m_window, QFileDialog::AcceptSave);
}

QString QtDesktop::choosePictureToSave(const QString &folder, const QString &name,
                                       const QString &filter)
{
    QFileDialog dialog(m_window, QStringLiteral("Enregistrer l'image"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(folder);
    dialog.setNameFilter(filter);
    // The extension follows the proposed name: with "Avatar.png", typing "moi" returns "moi.png".
    // The filter plays no part in this, so the caller has to pass a name and a filter that agree.
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDesktop::askWord()
{
    QInputDialog dialog(m_window);
    dialog.setWindowTitle(QStringLiteral("Avatar d'après un mot"));
    dialog.setLabelText(QStringLiteral("Un mot, un pseudonyme : le même mot donne toujours le "
                                       "même avatar."));
    dialog.setOkButtonText(QStringLiteral("Créer l'avatar"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // Cancelling gives nullopt, while accepting an empty field gives an empty string, so the
    // caller can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QColor> QtDesktop::askColour(const QColor &initial)
{
    // Qt's own dialog, in French with the rest of Qt's texts.
    QColorDialog dialog(initial, m_window);
    dialog.setWindowTitle(QStringLiteral("Couleur de l'élément"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Nullopt means the dialog was cancelled; the initial colour is not returned in that case, so
    // the caller can leave the element untouched.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

QString QtDesktop::choosePictureToImport()
{
    QFileDialog dialog(m_window, QStringLiteral("Importer une image"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The standard pictures location may be unset or name a folder that doesn't exist; the home
    // folder is used then.
    dialog.setDirectory(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
    // The second filter lets any file through, so the extension of the returned path proves
    // nothing about its content.
    dialog.setNameFilters({QStringLiteral("Images (*.png *.jpg *.jpeg *.svg *.svgz *.webp *.bmp)"),
                           QStringLiteral("Tous les fichiers (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool QtDesktop::confirm(const QString &question, const QString &yes)
{
    // Starts with no standard buttons because both are added by hand below, the accepting one with
    // the caller's own label.
    QMessageBox box(QMessageBox::Question, programTitle(), question, QMessageBox::NoButton,
                    m_window);
    box.setTextFormat(Qt::PlainText);
    QPushButton *accept = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    // Enter does not throw anything away by itself.
    box.setDefaultButton(cancel);
    // Escape and closing the box count as cancelling.
    box.setEscapeButton(cancel);
    box.exec();
    // With buttons added by hand, the value returned by exec() doesn't identify the choice, so the
    // clicked button is compared instead. Any way out other than the accepting button gives false.
    return box.clickedButton() == accept;
}

} // namespace quiro
