// SPDX-License-Identifier: GPL-3.0-or-later
// "Exporter l'image…": the picture of the avatar as it is now, at the width,
// framing, background and format chosen, saved through the save dialog or
// copied, with the choices remembered.
#include "app/ExportDialog.h"
#include "output/DesignFile.h"
#include "stage/Design.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

namespace {

struct Exporting : WindowSession<>
{
    Exporting() { QSettings().remove(QStringLiteral("exportDialog")); }
    template <typename T> T *in(ExportDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }
    void click(ExportDialog &dialog, const char *name)
    {
        auto *button = in<QPushButton>(dialog, name);
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

class TestExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void savesTheAvatarAsItIsNow();
    void cancelledSaveWritesNothing();
    void copyAndQuality();
    void remembersItsChoices();
    void animationPlaysAndGoesIntoTheDesign();
};

// The file is the avatar with the change made after the last slider report,
// at the chosen width and framing; the next save starts in its folder.
void TestExportDialog::savesTheAvatarAsItIsNow()
{
    Exporting s;
    s.editor().reportSize(1);
    s.editor().pickFromCatalogue(300, 150); // a hat, after the snapshot
    QVERIFY(s.editor().previewIsOutdated());
    ExportDialog dialog(s.editor(), s.desktop, s.desktop);
    s.click(dialog, "exportWidth512");
    s.in<QComboBox>(dialog, "exportFrame")->setCurrentIndex(2);  // round
    s.in<QComboBox>(dialog, "exportFormat")->setCurrentIndex(0); // PNG
    QCOMPARE(dialog.options().width, 512);
    QCOMPARE(dialog.options().framing, Framing::Round);
    // The preview shows the same picture, smaller.
    QCOMPARE(dialog.preview().size(), QSize(240, 240));

    QVERIFY(QDir().mkdir(QStringLiteral("images")));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("images/rond.png"));
    s.desktop.answers = {path};
    s.click(dialog, "exportSave");
    QVERIFY(s.desktop.errors.isEmpty());
    QCOMPARE(s.desktop.pictureDialog.value(1), QStringLiteral("Avatar.png"));
    const QImage written(path);
    QCOMPARE(written.size(), QSize(512, 512));
    QCOMPARE(qAlpha(written.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(written.pixel(256, 256)), 255);
    QCOMPARE(designToJson(readDesignFile(path)), designToJson(s.editor().design()));
    // The new hat shows in it, the one of the snapshot does not.
    auto pixelsOf = [&](const char *part) {
        const QRgb colour = s.folder.colourOf(QLatin1String(part));
        int count = 0;
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x)
                count += (written.pixel(x, y) | 0xff000000u) == (colour | 0xff000000u);
        return count;
    };
    QCOMPARE(s.editor().layer(LayerId::Ca).partName().text(), QStringLiteral("Ca4"));
    QVERIFY2(pixelsOf("Ca4") > 1000, qPrintable(QString::number(pixelsOf("Ca4"))));
    QCOMPARE(pixelsOf("Ca9"), 0);

    s.desktop.answers = {QString()};
    s.click(dialog, "exportSave");
    QCOMPARE(s.desktop.pictureDialog.value(0), QFileInfo(path).absolutePath());

    // The same avatar as an SVG picture, which opens again as the design.
    s.in<QComboBox>(dialog, "exportFormat")->setCurrentIndex(6);
    QCOMPARE(dialog.format(), ExportFormat::Svg);
    const QString svg = QDir::current().absoluteFilePath(QStringLiteral("images/rond.svg"));
    s.desktop.answers = {svg};
    s.click(dialog, "exportSave");
    QVERIFY(s.desktop.errors.isEmpty());
    QCOMPARE(s.desktop.pictureDialog.value(1), QStringLiteral("Avatar.svg"));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<?xml"));
    QVERIFY(bytes.contains("width=\"512\" height=\"512\""));
    QCOMPARE(designToJson(readDesignFile(svg)), designToJson(s.editor().design()));
}

void TestExportDialog::cancelledSaveWritesNothing()
{
    Exporting s;
    ExportDialog dialog(s.editor(), s.desktop, s.desktop);
    const QStringList before = QDir::current().entryList(QDir::Files);
    s.click(dialog, "exportSave"); // no answer prepared: cancelled
    QCOMPARE(s.desktop.asked.last(), QStringLiteral("picture"));
    QCOMPARE(QDir::current().entryList(QDir::Files), before);
    QVERIFY(s.desktop.errors.isEmpty());
}

// "Copier" puts the picture on the clipboard; the quality applies to JPEG only.
void TestExportDialog::copyAndQuality()
{
    Exporting s;
    ExportDialog dialog(s.editor(), s.desktop, s.desktop);
    auto *width = s.in<QSpinBox>(dialog, "exportWidth");
    width->setValue(300);
    s.in<QComboBox>(dialog, "exportFrame")->setCurrentIndex(0); // portrait
    s.click(dialog, "exportCopy");
    QCOMPARE(s.desktop.clipboard.size(), QSize(300, 335));
    auto *format = s.in<QComboBox>(dialog, "exportFormat");
    auto *quality = s.in<QSpinBox>(dialog, "exportQuality");
    for (int i = 0; i < format->count(); ++i) {
        format->setCurrentIndex(i);
        QCOMPARE(quality->isEnabled(),
                 dialog.format() == ExportFormat::Jpg || dialog.format() == ExportFormat::Avif);
    }
}

void TestExportDialog::remembersItsChoices()
{
    Exporting s;
    {
        ExportDialog dialog(s.editor(), s.desktop, s.desktop);
        s.in<QSpinBox>(dialog, "exportWidth")->setValue(777);
        s.in<QComboBox>(dialog, "exportFrame")->setCurrentIndex(1);      // square
        s.in<QComboBox>(dialog, "exportBackground")->setCurrentIndex(3); // gradient
        s.desktop.colours = {QColor(10, 20, 30)};
        s.click(dialog, "exportColour2");
        s.in<QComboBox>(dialog, "exportFormat")->setCurrentIndex(1); // JPEG
        s.in<QSpinBox>(dialog, "exportQuality")->setValue(55);
        s.click(dialog, "exportCopy");
    }
    ExportDialog again(s.editor(), s.desktop, s.desktop);
    const ScalableOptions options = again.options();
    QCOMPARE(options.width, 777);
    QCOMPARE(options.framing, Framing::Square);
    QCOMPARE(options.background.kind, PictureBackground::Kind::Gradient);
    QCOMPARE(options.background.bottom, QColor(10, 20, 30));
    QCOMPARE(again.format(), ExportFormat::Jpg);
    QCOMPARE(again.quality(), 55);
}

// Checking animations plays them in the preview, puts them in the design
// and makes the saved GIF move; lines 3 and 4 wait for the alternation.
void TestExportDialog::animationPlaysAndGoesIntoTheDesign()
{
    Exporting s;
    ExportDialog dialog(s.editor(), s.desktop, s.desktop);
    // Small, so that the loop's forty frames draw quickly, also under the
    // sanitizers.
    s.in<QSpinBox>(dialog, "exportWidth")->setValue(64);
    s.in<QComboBox>(dialog, "exportFormat")->setCurrentIndex(2); // GIF
    QVERIFY(!s.in<QLineEdit>(dialog, "exportLine3")->isEnabled());
    QVERIFY(dialog.previewFrames().empty());
    s.in<QCheckBox>(dialog, "exportAnimation_salue")->setChecked(true);
    s.in<QCheckBox>(dialog, "exportAnimation_alterne")->setChecked(true);
    QVERIFY(s.in<QLineEdit>(dialog, "exportLine3")->isEnabled());
    s.in<QLineEdit>(dialog, "exportLine3")->setText(QStringLiteral("Trois"));
    QCOMPARE(dialog.previewFrames().size(), size_t(40));
    QCOMPARE(dialog.preview(), dialog.previewFrames().front().image);
    QCOMPARE(s.editor().design().animations, std::vector<QString>({"salue", "alterne"}));
    QCOMPARE(s.editor().design().moreLines[0], QStringLiteral("Trois"));
    // The preview moves on by itself.
    const QImage first = s.in<QLabel>(dialog, "exportPreview")->pixmap().toImage();
    QTRY_VERIFY(s.in<QLabel>(dialog, "exportPreview")->pixmap().toImage() != first);

    const QString path = QDir::current().absoluteFilePath(QStringLiteral("moving.gif"));
    s.desktop.answers = {path};
    s.click(dialog, "exportSave");
    QVERIFY(s.desktop.errors.isEmpty());
    QImageReader reader(path);
    QCOMPARE(reader.imageCount(), 40);

    // In JPEG the picture stays still, and the dialog says so.
    s.in<QComboBox>(dialog, "exportFormat")->setCurrentIndex(1);
    QVERIFY(dialog.previewFrames().empty());
    QVERIFY(s.in<QLabel>(dialog, "exportStatus")->text().contains("fixe"));
}

QTEST_MAIN(TestExportDialog)
#include "tst_export_dialog.moc"
