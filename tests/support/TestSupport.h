// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowDialogs.h"
#include "base/QuiroError.h"
#include "editor/Desktop.h"
#include "editor/Editor.h"
#include "stage/Design.h"
#include "stage/PartName.h"
#include "stage/StageTables.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

namespace quiro {
// Failure messages print part names and the element enumerations readably.
inline char *toString(const PartName &part)
{
    return QTest::toString(part.text());
}
inline char *toString(Element element)
{
    return QTest::toString(QStringLiteral("Element %1").arg(int(element)));
}
inline char *toString(ToggleSlot slot)
{
    return QTest::toString(QStringLiteral("ToggleSlot %1").arg(int(slot)));
}
inline char *toString(AvatarElement element)
{
    return QTest::toString(QStringLiteral("AvatarElement %1").arg(int(element)));
}

// Test set-up that no user can make and no operation of the editor gives (a
// picture made in memory, a sign board away from its place), put straight on
// the stage behind the history. Tests set everything else up through the
// editor's own operations.
struct EditorTestAccess
{
    static Stage &stage(Editor &editor) { return editor.m_stage; }
};

} // namespace quiro

namespace quiro::test {

// Records what the editor shows and what the window asks instead of opening
// modal boxes: one object for both, as the real QtDesktop is.
class RecordingDesktop : public Desktop, public WindowDialogs
{
public:
    void showMessage(const QString &text) override { messages << text; }
    void showError(const QString &text) override { errors << text; }
    void setClipboardImage(const QImage &image) override
    {
        if (clipboardBusy)
            throw QuiroError(QStringLiteral("Le presse-papiers est occupé."));
        clipboard = image;
    }
    QImage clipboardImage() override { return clipboard; }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return handlerStarts;
    }
    // The file dialogs answer with the next prepared answer (empty: cancel).
    QString chooseDesignToOpen() override { return answer(QStringLiteral("open")); }
    QString chooseDesignToSave() override { return answer(QStringLiteral("save")); }
    QString choosePictureToSave(const QString &folder, const QString &name,
                                const QString &filter) override
    {
        pictureDialog = {folder, name, filter};
        return answer(QStringLiteral("picture"));
    }
    std::optional<QString> askWord() override
    {
        asked << QStringLiteral("word");
        return words.isEmpty() ? std::nullopt : std::optional<QString>(words.takeFirst());
    }
    std::optional<QColor> askColour(const QColor &initial) override
    {
        asked << QStringLiteral("colour");
        colourShown = initial;
        return colours.isEmpty() ? std::nullopt : std::optional<QColor>(colours.takeFirst());
    }
    QString choosePictureToImport() override { return answer(QStringLiteral("import")); }
    // Answers with the next prepared answer (none: "Annuler").
    bool confirm(const QString &question, const QString &yes) override
    {
        questions << question;
        Q_UNUSED(yes);
        return !confirmations.isEmpty() && confirmations.takeFirst();
    }
    QString answer(const QString &question)
    {
        asked << question;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList asked;
    QStringList answers;
    QStringList words;
    QList<QColor> colours;
    QList<bool> confirmations;
    QStringList questions;
    QColor colourShown;
    QStringList messages;
    QStringList errors;
    QList<QUrl> opened;
    bool handlerStarts = true; // what openUrl answers
    QStringList pictureDialog; // the last picture dialog's folder, name and filter
    QImage clipboard;
    bool clipboardBusy = false;
};

// Writes a 24-bit bottom-up BMP of the image.
void writeBmp24(const QString &path, const QImage &image);
// Writes a 1-bit BMP: true pixels take the second palette colour.
void writeBmp1(const QString &path, int width, int height, QRgb colour0, QRgb colour1,
               const std::vector<bool> &pixels);
// A w x h part: key colour background with a filled rectangle of colour.
QImage makePartImage(int w, int h, QRgb key, QRect drawn, QRgb colour);

// Sets the stage up as a user can: the editor's design as it is now, changed
// by `change`, opened as one step, as "Ouvrir un modèle" opens a design file.
// Inline: the support library links the stage only, and only the tests that
// call this link the editor.
inline void openChangedDesign(Editor &editor, const std::function<void(Design &)> &change)
{
    Design design = editor.design();
    change(design);
    editor.openDesign(design);
}

// A temporary working folder with a Faces/ folder, made current for the
// object's lifetime.
class WorkingFolder
{
public:
    WorkingFolder();
    ~WorkingFolder();
    QString facesPath(const QString &name) const;
    // Writes "Faces/<name>.bmp" as a part of w x h filled with one colour on a key.
    void writePart(const QString &name, int w, int h, QRgb colour);
    // Writes "Faces/<name>.bmp" holding the picture, for the editor to load as
    // a part.
    void writePicture(const QString &name, const QImage &picture);
    // The 225 part files, every one a solid distinct colour on its own key.
    void writeAllParts();
    void remove(const QString &name);
    // The colour writePart() drew the named part in.
    QRgb colourOf(const QString &name) const { return m_colours.value(name); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QHash<QString, QRgb> m_colours;
    QString m_previous;
};

} // namespace quiro::test
