// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer makes pictures without an editor; every avatar it shows must
// be the editor's to the pixel and to the design a PNG carries, or the
// command line and the window would disagree about the same avatar.

#include "base/QuiroError.h"
#include "editor/Editor.h"
#include "output/SizeTable.h"
#include "render/AvatarRenderer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

#include <functional>

using namespace quiro;
using namespace quiro::test;

using EditorChange = std::function<void(Editor &)>;
using RendererChange = std::function<void(AvatarRenderer &)>;
Q_DECLARE_METATYPE(EditorChange)
Q_DECLARE_METATYPE(RendererChange)

class TestRender : public QObject
{
    Q_OBJECT

private slots:
    void showsWhatTheEditorShows_data();
    void showsWhatTheEditorShows();
    void editedDesignShowsAsInTheEditor();
    void failedDesignLeavesTheAvatar();
    void pictureFileKeepsTransparencyOnlyWhereTheFormatDoes();
};

void TestRender::showsWhatTheEditorShows_data()
{
    QTest::addColumn<EditorChange>("inEditor");
    QTest::addColumn<RendererChange>("inRenderer");
    QTest::newRow("default_avatar")
        << EditorChange([](Editor &) {}) << RendererChange([](AvatarRenderer &) {});
    QTest::newRow("word_avatar") << EditorChange([](Editor &e) {
        e.makeAvatarFromWord(QStringLiteral("Quiro"));
    }) << RendererChange([](AvatarRenderer &r) { r.showWordAvatar(QStringLiteral("Quiro")); });
    QTest::newRow("two_words_in_a_row")
        << EditorChange([](Editor &e) { e.makeAvatarFromWord(QStringLiteral("Élodie")); })
        << RendererChange([](AvatarRenderer &r) {
               r.showWordAvatar(QStringLiteral("premier"));
               r.showWordAvatar(QStringLiteral("Élodie"));
           });
    QTest::newRow("no_sign_no_hand_lines_and_colour") << EditorChange([](Editor &e) {
        e.setSignLine(0, QStringLiteral("Salut à tous"));
        e.setSignLine(1, QString());
        e.toggleSignBoard();
        e.toggleHand();
        e.setElementColour(AvatarElement::Hair, QColor(10, 200, 30));
    }) << RendererChange([](AvatarRenderer &r) {
        r.setSignLine(0, QStringLiteral("Salut à tous"));
        r.setSignLine(1, QString());
        r.hideSignBoard();
        r.hideHand();
        r.hideHand(); // hidden already: stays hidden
        r.setElementColour(AvatarElement::Hair, QColor(10, 200, 30));
    });
}

void TestRender::showsWhatTheEditorShows()
{
    QFETCH(EditorChange, inEditor);
    QFETCH(RendererChange, inRenderer);
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    inEditor(editor);
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    inRenderer(renderer);

    const Snapshot expected = editor.snapshot(true);
    const Snapshot made = renderer.snapshot(true);
    QCOMPARE(designToJson(made.design), designToJson(expected.design));
    QVERIFY(firstDifference(made.opaque, expected.opaque).isEmpty());
    QVERIFY(firstDifference(made.transparent, expected.transparent).isEmpty());
    QVERIFY(desktop.errors.isEmpty());
}

// A design edited by hand in the editor (a pick, a hold, toggles, a colour),
// shown by a renderer: the same picture and the same design.
void TestRender::editedDesignShowsAsInTheEditor()
{
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    editor.pickFromCatalogue(300, 150); // a hat
    editor.startHold(HoldAction::Grow);
    for (int i = 0; i < 4; ++i)
        editor.step();
    editor.endHold(HoldAction::Grow);
    editor.toggleSlot(ToggleSlot::Glasses);
    editor.pickFromCatalogue(10, 120); // a head colour: the head takes its size
    editor.setCurrentElementColour(QColor(200, 100, 50));
    QVERIFY(desktop.errors.isEmpty());

    AvatarRenderer renderer;
    renderer.showDesign(editor.design());
    QCOMPARE(renderer.design(), editor.design());
    QVERIFY(
        firstDifference(renderer.snapshot(false).opaque, editor.snapshot(false).opaque).isEmpty());
    // A word over it keeps what is taken off, as the editor does.
    editor.makeAvatarFromWord(QStringLiteral("lunettes"));
    renderer.showWordAvatar(QStringLiteral("lunettes"));
    QCOMPARE(renderer.design(), editor.design());
    QCOMPARE(renderer.design().layers[size_t(LayerId::Lu)].part, PartName("Rien"));
}

void TestRender::failedDesignLeavesTheAvatar()
{
    WorkingFolder folder;
    folder.writeAllParts();
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    const Design before = renderer.design();
    Design wanted = before;
    wanted.layers[size_t(LayerId::Ch)].part = PartName("Ch3");
    wanted.layers[size_t(LayerId::Ca)].part = PartName("Ca4");
    folder.remove(QStringLiteral("Ca4"));
    try {
        renderer.showDesign(wanted);
        QFAIL("a design naming a missing part was shown");
    } catch (const QuiroError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("Ca4.bmp")), qPrintable(error.message()));
    }
    QCOMPARE(renderer.design(), before);
}

void TestRender::pictureFileKeepsTransparencyOnlyWhereTheFormatDoes()
{
    WorkingFolder folder;
    folder.writeAllParts();
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    const QSize size = kFinalSizes[4]; // 115 x 128
    for (const ExportFormat format :
         {ExportFormat::Gif, ExportFormat::Png, ExportFormat::Jpg, ExportFormat::Bmp}) {
        const QByteArray bytes = renderer.pictureFile(size, format, true);
        const QImage read = QImage::fromData(bytes);
        QVERIFY(!read.isNull());
        QCOMPARE(read.size(), size);
        // The corner (0, 0) is outside every layer on the stage's top-left.
        const bool transparentCorner = qAlpha(read.pixel(0, 0)) == 0;
        const bool alphaFormat = format == ExportFormat::Gif || format == ExportFormat::Png;
        QCOMPARE(transparentCorner, alphaFormat);
        // Without the request, every format is opaque.
        QCOMPARE(qAlpha(QImage::fromData(renderer.pictureFile(size, format, false)).pixel(0, 0)),
                 255);
    }
}

QTEST_MAIN(TestRender)
#include "tst_render.moc"
