// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping an avatar: design files written and opened again, the checks that
// keep a bad file from changing anything, the history of steps with undo and
// redo, and the window's menu and shortcuts for them.
#include "app/FinishPanel.h"
#include "app/MainWindow.h"
#include "app/RecentDesigns.h"
#include "app/SpeedButton.h"
#include "base/QuiroError.h"
#include "editor/Editor.h"
#include "output/DesignFile.h"
#include "output/PngText.h"
#include "output/SizeTable.h"
#include "stage/Design.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quiro;
using namespace quiro::test;

namespace {

// Shorthand over WindowSession. These helpers call the editor directly rather than through mouse
// or key events, so a test can set up an avatar without depending on the window being shown.
struct Session : WindowSession<>
{
    using WindowSession::WindowSession;
    // A picture of the stage. Tests compare it as well as the Design, because an equal Design
    // alone would not show that the stage was drawn again from it.
    QImage snapshot() { return editor().stage().render(); }
    // A press on the strip at strip pixels, as the user makes it.
    void pick(int x, int y)
    {
        // An error thrown by the pick does not reach the test but ends up in desktop.errors, as
        // failedPickLeavesNoEntry relies on. A test that needs the pick to succeed has to look
        // there.
        runGuarded(desktop, [&] { editor().pickFromCatalogue(x, y); });
    }
    // A button held for a given number of ticks. The ticks are made by hand, so the distance moved
    // is exact, and the history gets its entry at endHold, not before. Leaving out endHold would
    // leave the move unrecorded.
    void hold(HoldAction action, int ticks)
    {
        editor().startHold(action);
        for (int i = 0; i < ticks; ++i)
            editor().step();
        editor().endHold(action);
    }
};

using Change = std::function<void(Session &)>;

// Bytes that are not a JSON object give an empty object here, not an error, so this is for bytes
// the program has just written, not for checking a file.
QJsonObject jsonOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// The opposite of jsonOf, used to turn an edited object back into bytes for the reader.
QByteArray bytesOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// The JSON of the design with one layer's field replaced.
QJsonObject withLayerField(QJsonObject root, const QString &layer, const QString &key,
                           const QJsonValue &value)
{
    // Qt's JSON arrays and objects are values, so what is edited below is a copy. It has to be put
    // back twice, the layer into the array and the array into the root, or the change would be
    // lost.
    QJsonArray layers = root.value(QStringLiteral("layers")).toArray();
    for (int i = 0; i < layers.size(); ++i) {
        QJsonObject l = layers[i].toObject();
        if (l.value(QStringLiteral("layer")).toString() == layer) {
            // A value of QJsonValue::Undefined removes the key instead of storing it. The
            // "missing_layer_field" row uses this to drop "shown".
            l.insert(key, value);
            layers[i] = l;
        }
    }
    root.insert(QStringLiteral("layers"), layers);
    return root;
}

// QVERIFY and QCOMPARE return from the function they stand in, which must therefore be void. A
// failure here is recorded, but the calling test goes on to its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed when this function returns, so a caller can open the path at once.
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// One slot for each behaviour, run by Qt Test. A slot ending in _data fills the rows for the slot
// of the same name, which then runs once for each row. Tests build their own session or editor, so
// no avatar or history passes from one to the next, but QSettings is shared between them.
class TestDesign : public QObject
{
    Q_OBJECT

private slots:
    void roundTripGivesTheSameStage_data();
    void roundTripGivesTheSameStage();
    void fileNamesEveryPartPlainly();
    void boxRangeEndsOpenUnchanged();
    void exportedPngCarriesItsDesign();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void textsCountCharactersAsRead_data();
    void textsCountCharactersAsRead();
    void everyStepUndoesAndRedoes_data();
    void everyStepUndoesAndRedoes();
    void holdOfFifteenTicksIsOneStep();
    void typingBurstIsOneStepPerLine();
    void failedPickLeavesNoEntry();
    void historyIsBounded();
    void ctrlZInAFocusedEditBoxUndoesItsTextFirst();
    void menuOffersUndoRedoOpenSave();
    void shortcutsSaveAndOpenThroughTheDialog();
    void recentDesignsKeepTheLastTen();
    void recentDesignsFromTheMenu();
    void designGivenAtStartOpensOverTheDefaultAvatar();
    void everyShortcutShowsInTheMenu();
};

// The rows hold functions, not finished designs, so that a change is made in the session of the
// test that checks it. They cover what a design has to keep: boxes, hidden parts, sign lines, and
// parts that can be put back.
void TestDesign::roundTripGivesTheSameStage_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("default_avatar") << Change([](Session &) {});
    QTest::newRow("moved_and_resized_parts") << Change([](Session &s) {
        s.pick(300, 150); // a hat
        s.hold(HoldAction::Grow, 12);
        s.hold(HoldAction::Left, 5);
        s.pick(130, 85);                // eyes
        s.hold(HoldAction::Shrink, 20); // height below zero
        s.hold(HoldAction::Down, 7);
    });
    QTest::newRow("hidden_parts_and_extras") << Change([](Session &s) {
        s.editor().toggleSlot(ToggleSlot::Hair);
        s.editor().toggleSlot(ToggleSlot::Item);
        s.editor().toggleHand();
        s.editor().toggleSignBoard();
    });
    // One line with nothing in it and one with an accent, so that an empty text has to come back
    // empty and a character of two UTF-8 bytes has to come back whole.
    QTest::newRow("empty_and_25_character_lines") << Change([](Session &s) {
        s.editor().setSignLine(0, QString());
        s.editor().setSignLine(1, QStringLiteral("Vingt-cinq caractères !!!"));
    });
    QTest::newRow("after_a_reset_with_a_new_head") << Change([](Session &s) {
        s.editor().reset();
        s.pick(10, 120); // a head colour
        s.editor().toggleSlot(ToggleSlot::Hat);
        s.editor().toggleSlot(ToggleSlot::Hat); // the hat comes back as the put-back part
    });
}

// Saves the changed avatar, moves the same editor well away from it and opens the file again, then
// opens it in a second editor. Design and picture are both compared.
void TestDesign::roundTripGivesTheSameStage()
{
    QFETCH(Change, change);
    Session s;
    change(s);
    // A pick that failed would leave the default avatar in place, and the row would then pass
    // without testing its change.
    QVERIFY2(s.desktop.errors.isEmpty(), qPrintable(s.desktop.errors.join('\n')));
    const QImage saved = s.snapshot();
    // Taken before the save and kept by value, so it does not follow the editor through the reset
    // below.
    const Design design = s.editor().design();
    const QString path = s.folder.path() + QStringLiteral("/avatar.quiro");
    s.editor().saveDesignFile(path);

    // Something else entirely, then the file again.
    s.editor().reset();
    s.pick(500, 10);
    s.editor().setSignLine(0, QStringLiteral("autre"));
    // Without this check, an openDesignFile that did nothing could pass the comparisons that
    // follow.
    QVERIFY(s.snapshot() != saved);
    s.editor().openDesignFile(path);

    QCOMPARE(s.editor().design(), design);
    QVERIFY2(firstDifference(s.snapshot(), saved).isEmpty(),
             qPrintable(firstDifference(s.snapshot(), saved)));
    // A new editor opens it the same.
    Session other;
    // This editor has not seen the changes, so whatever it shows beyond its default avatar came
    // from the file.
    other.editor().openDesignFile(path);
    QVERIFY2(firstDifference(other.snapshot(), saved).isEmpty(),
             qPrintable(firstDifference(other.snapshot(), saved)));
}

void TestDesign::fileNamesEveryPartPlainly()
{
    // The format as other programs see it: version, the twelve layers with
    // their part names, boxes and visibility, the sign, the toggles, the
    // current element.
    Session s;
    s.pick(124, 62); // So11
    // Read with Qt's own JSON classes, not with designFromJson: a key renamed in both the writer
    // and the reader would still make the round trip, but it would break files already saved.
    const QJsonObject root = jsonOf(designToJson(s.editor().design()));
    QCOMPARE(root.value("format").toString(), QStringLiteral("quiro-design"));
    QCOMPARE(root.value("version").toInt(), 1);
    const QJsonArray layers = root.value("layers").toArray();
    QCOMPARE(layers.size(), 12);
    QStringList names, parts;
    for (const QJsonValue &v : layers) {
        names << v.toObject().value("layer").toString();
        // A layer without a part is written as JSON null. It is shown as "-" here so that it
        // cannot be mistaken for a part with an empty name.
        parts << (v.toObject().value("part").isNull() ? QStringLiteral("-")
                                                      : v.toObject().value("part").toString());
    }
    // The order counts as well as the names: the test below takes "Di" by its index, 11.
    QCOMPARE(names, QStringList({"P2", "Sou", "Tete", "Oe", "Bo", "So", "Ba", "Ch", "Lu", "Ca",
                                 "Main", "Di"}));
    // Layer "So" holds the part picked above. "P2" and "Main" name no part file, so theirs are
    // null.
    QCOMPARE(parts, QStringList({"-", "Souliers2", "Face3", "Oe9", "Bo3", "So11", "Ba2", "Ch5",
                                 "Lu5", "Ca9", "-", "Di4"}));
    const QJsonObject di = layers[11].toObject();
    QCOMPARE(di.value("left").toInt(), 16);
    QCOMPARE(di.value("top").toInt(), 240);
    QCOMPARE(di.value("width").toInt(), 320);
    QCOMPARE(di.value("height").toInt(), 145);
    QCOMPARE(di.value("shown").toBool(), true);
    QCOMPARE(root.value("sign").toObject().value("line1").toString(),
             QStringLiteral("Bienvenue ! sur le forum !!!!"));
    QCOMPARE(root.value("sign").toObject().value("shown").toBool(), true);
    // Only the number of entries is checked here. What they hold is covered by the round trip of
    // the hidden parts.
    QCOMPARE(root.value("takenOff").toObject().keys().size(), 9);
    QCOMPARE(root.value("current").toObject().value("element").toInt(), 2);
    QCOMPARE(root.value("current").toObject().value("label").toString(), QStringLiteral("Sourcil"));
}

void TestDesign::exportedPngCarriesItsDesign()
{
    Session s;
    s.pick(300, 150);
    s.hold(HoldAction::Grow, 4);
    // The accented letter takes two bytes in UTF-8 and the emoji lies outside the 16-bit range,
    // taking two QChars. Text stored in the PNG as Latin-1 would lose the emoji.
    s.editor().setSignLine(0, QStringLiteral("Élodie 😀"));
    const QImage saved = s.snapshot();
    runGuarded(s.desktop, [&] {
        // The size is reported before the save. In everyShortcutShowsInTheMenu, a save asked for
        // with no size reported yet only gives the message kChooseSizeFirst.
        s.editor().reportSize(2);
        s.editor().saveImage(2, 1); // PNG, 256 x 300
    });
    QVERIFY2(s.desktop.errors.isEmpty(), qPrintable(s.desktop.errors.join('\n')));
    // A relative name: the picture is saved in the current folder, which is also where the lines
    // below look for it.
    QFile file(QStringLiteral("Image01.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    // Other programs read the picture as ever.
    QCOMPARE(QImage::fromData(png).size(), QSize(256, 300));
    const std::optional<QString> text = readPngText(png, "quiro-design");
    // Checked before the text is used, since reading an empty optional through -> is undefined.
    QVERIFY(text);
    QCOMPARE(designFromJson(text->toUtf8()), s.editor().design());

    // Opened, then dropped on the window: the avatar comes back.
    s.editor().reset();
    // The same call opens a plain design file and a PNG that carries one.
    s.editor().openDesignFile(QStringLiteral("Image01.png"));
    QVERIFY(firstDifference(s.snapshot(), saved).isEmpty());
    // Reset once more, or the picture left by the open above would satisfy the check after the
    // drop.
    s.editor().reset();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath("Image01.png"))});
    // Sent straight to the window, in the order a real drag has: first the enter, which the window
    // must accept, then the drop. The events keep a pointer to the mime data, so it has to outlive
    // them.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(s.window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(s.window.get(), &drop);
    QVERIFY(firstDifference(s.snapshot(), saved).isEmpty());
    QVERIFY(s.desktop.errors.isEmpty());
    // Anything else dropped is not taken.
    mime.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath("notes.txt"))});
    // A new event is needed, because the first one still carries its accepted mark.
    QDragEnterEvent other(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(s.window.get(), &other);
    QVERIFY(!other.isAccepted());
}

// The rows start from a design the program wrote itself and change one thing in it, so the message
// expected belongs to that change and not to some other error in the file.
void TestDesign::badFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // a part of the error shown

    Session s;
    const QJsonObject good = jsonOf(designToJson(s.editor().design()));
    auto row = [](const char *name, const QByteArray &bytes, const QString &message) {
        QTest::newRow(name) << bytes << message;
    };
    row("not_json", "ceci n'est pas du JSON", "JSON");
    row("json_array_not_object", "[1, 2, 3]", "objet JSON");
    QJsonObject other = good;
    other.insert("version", 2);
    row("another_version", bytesOf(other), "version 2");
    QJsonObject noSign = good;
    noSign.remove("sign");
    row("missing_sign", bytesOf(noSign), "« sign » manque");
    // Undefined takes the key out of the layer, so this file lacks "shown" altogether instead of
    // holding a wrong value for it.
    row("missing_layer_field", bytesOf(withLayerField(good, "Ch", "shown", QJsonValue::Undefined)),
        "« shown » manque");
    // A part name becomes the name of a file to load, so whatever could lead to another folder, or
    // is no plain name, is refused with one and the same message before a file is looked for.
    for (const auto &[name, part] : std::initializer_list<std::pair<const char *, QString>>{
             {"part_with_slash", "../Faces/Ch5"},
             {"part_with_backslash", "..\\Ch5"},
             {"part_with_dots", "Ch..5"},
             {"part_absolute", "/etc/passwd"},
             {"part_with_control_character", QStringLiteral("Ch\n5")},
             {"part_of_65_characters", QString(65, u'C')},
             {"part_empty", QString()}})
        row(name, bytesOf(withLayerField(good, "Ch", "part", part)), "simple nom de fichier");
    // "Ch5" is a good name on layer "Ch", so what is refused here is the layer it is put on: the
    // hand takes a built-in picture, not a file.
    row("part_on_the_hand", bytesOf(withLayerField(good, "Main", "part", QStringLiteral("Ch5"))),
        "image intégrée");
    // The name is well formed and passes the check on names. The error comes from the missing file
    // and has to say which one it is.
    row("part_file_missing", bytesOf(withLayerField(good, "Ch", "part", QStringLiteral("Ch99"))),
        "Ch99.bmp");
    // This names a file that the test writes into its own session's folder. It could not be
    // written here, as this session belongs to the data function.
    row("part_file_not_a_bitmap",
        bytesOf(withLayerField(good, "Ca", "part", QStringLiteral("notabitmap"))),
        "notabitmap.bmp\" n'est pas une image bitmap valide");
    // One past the upper end, and the next row one past the lower end. The ends themselves are
    // accepted, as boxRangeEndsOpenUnchanged shows.
    row("number_above_32767", bytesOf(withLayerField(good, "Oe", "left", 32768)),
        "sort des bornes -32768 à 32767");
    row("number_below_minus_32768", bytesOf(withLayerField(good, "Oe", "height", -32769)),
        "sort des bornes -32768 à 32767");
    // A fraction has to be refused, not rounded: 1.5 would otherwise open as 1 or 2 and be written
    // back changed.
    row("number_not_whole", bytesOf(withLayerField(good, "Oe", "top", 1.5)), "nombre entier");
    // Renaming "Ch" also leaves the file without that layer, but the message expected is the one
    // about the unknown name.
    row("unknown_layer", bytesOf(withLayerField(good, "Ch", "layer", QStringLiteral("Zz"))),
        "« Zz » n'existe pas");
    QJsonObject current = good;
    // The highest element code is 8, so 9 is the first one refused.
    current.insert("current", QJsonObject{{"element", 9}, {"label", "x"}});
    row("element_past_8", bytesOf(current), "0 à 8");
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A valid picture with no design text in it. It has the PNG signature, so it must get the
        // message about a missing design and not the one about JSON.
        QImage(20, 20, QImage::Format_RGB32).save(&buffer, "PNG");
        row("png_without_a_design", buffer.data(), "ne contient pas de modèle");
    }
    // White space after a JSON document is allowed, so the content is still good. The 1,048,576
    // spaces put the file over the limit by the length of the design itself, and size is the sole
    // reason to refuse it.
    row("file_over_one_mebibyte", designToJson(s.editor().design()) + QByteArray(1024 * 1024, ' '),
        "1 Mio");
}

// Opens the bad file over an avatar that has been worked on, then checks that the error is shown
// once and that design, picture and history are as they were. A reader that applied layers one by
// one before finding the error would be caught here.
void TestDesign::badFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Session s;
    {
        // Written for the "part_file_not_a_bitmap" row and harmless to the others. The braces
        // close the file before anything tries to load it.
        QFile notABitmap(s.folder.facesPath("notabitmap"));
        QVERIFY(notABitmap.open(QIODevice::WriteOnly));
        // It starts with "BM", as a real bitmap does, so a check of the first two bytes alone
        // would let it through.
        notABitmap.write("BM pas une image");
    }
    s.pick(300, 150);
    // With a hat picked and resized, falling back to the default avatar would also count as a
    // change.
    s.hold(HoldAction::Grow, 3);
    const QImage before = s.snapshot();
    const Design design = s.editor().design();
    const int steps = s.editor().history().count();
    const QString path = s.folder.path() + QStringLiteral("/bad.quiro");
    writeFile(path, bytes);

    // Opened through the window, not the editor, because the window is what catches the error and
    // shows it.
    s.window->openDesignFile(path);
    QCOMPARE(s.desktop.errors.size(), 1);
    QVERIFY2(s.desktop.errors[0].contains(message), qPrintable(s.desktop.errors[0]));
    QCOMPARE(s.editor().design(), design);
    QVERIFY(firstDifference(s.snapshot(), before).isEmpty());
    QCOMPARE(s.editor().history().count(), steps);
}

// The limit is 64 characters as a reader sees them, not 64 QChars or code points. The rows come
// mostly in pairs, 64 accepted and 65 refused, for letters that take different numbers of units.
void TestDesign::textsCountCharactersAsRead_data()
{
    QTest::addColumn<QString>("section"); // the object holding the text
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    const QString accented = QStringLiteral("e\u0301");          // 2 units, 1 character
    const QString emoji = QStringLiteral("\U0001F600");          // 2 units
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7"); // 4 units
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 8 units
    const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD"); // with a skin tone, 4 units
    auto row = [](const char *name, const char *section, const char *key, const QString &text,
                  bool accepted) {
        QTest::newRow(name) << QString::fromLatin1(section) << QString::fromLatin1(key) << text
                            << accepted;
    };
    row("line1_of_64_letters_accepted", "sign", "line1", QString(64, u'a'), true);
    row("line1_of_65_letters_refused", "sign", "line1", QString(65, u'a'), false);
    // 64 letters of two units make 128 units, so a limit on QString::size() would wrongly refuse
    // this row.
    row("line1_of_64_accented_letters_accepted", "sign", "line1", accented.repeated(64), true);
    row("line1_of_65_accented_letters_refused", "sign", "line1", accented.repeated(65), false);
    row("line2_of_64_emoji_accepted", "sign", "line2", emoji.repeated(64), true);
    row("line2_of_65_emoji_refused", "sign", "line2", emoji.repeated(65), false);
    row("line1_of_64_flags_accepted", "sign", "line1", flag.repeated(64), true);
    row("line1_of_65_flags_refused", "sign", "line1", flag.repeated(65), false);
    // The longest text accepted here: a family is three emoji of two units and two joiners, 8
    // units, so 64 of them come to 512 units.
    row("line2_of_64_zwj_families_accepted", "sign", "line2", family.repeated(64), true);
    row("line2_of_64_skin_toned_emoji_accepted", "sign", "line2", thumb.repeated(64), true);
    // Letters and a family in one text: 63 + 1 = 64 characters.
    row("line2_of_63_letters_and_a_family_accepted", "sign", "line2", QString(63, u'a') + family,
        true);
    // A letter with 31 marks is 32 units, one character; with 32 marks it
    // counts as two.
    row("letter_with_31_marks_counts_once", "sign", "line1",
        QString(63, u'a') + u'e' + QString(31, QChar(0x0301)), true);
    row("letter_with_32_marks_counts_twice", "sign", "line1",
        QString(63, u'a') + u'e' + QString(32, QChar(0x0301)), false);
    // To a reader this is a single letter, but counting at most 32 units as one character stops
    // it: 5001 units come to 157 characters. Without that rule, a text of one character could be
    // as long as the file allows.
    row("thousands_of_marks_on_one_letter_refused", "sign", "line2",
        u'e' + QString(5000, QChar(0x0301)), false);
    row("the_window_s_own_lines_accepted", "sign", "line1",
        QStringLiteral("    Ecrivez ICI, votre ligne 1"), true);
    // The label of the current element is held to the same limit as the sign lines.
    row("label_of_64_accented_letters_accepted", "current", "label", accented.repeated(64), true);
    row("label_of_65_accented_letters_refused", "current", "label", accented.repeated(65), false);
}

void TestDesign::textsCountCharactersAsRead()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // No session is needed: writing and reading the JSON loads no part file, so a Design filled in
    // by hand is enough.
    Design design;
    design.lines = {QStringLiteral("Bonjour"), QStringLiteral("à tous")};
    design.currentLabel = QStringLiteral("- - -");
    QJsonObject root = jsonOf(designToJson(design));
    QJsonObject object = root.value(section).toObject();
    object.insert(key, text);
    // The section was taken out as a copy and has to be put back with its new text.
    root.insert(section, object);
    try {
        const Design read = designFromJson(bytesOf(root));
        // Reaching this line means the text was read, which is wrong for a row that expects a
        // refusal.
        QVERIFY2(accepted, "a text over 64 characters as read was accepted");
        // Picks the field the row has changed. It must come back exactly, neither shortened nor
        // normalised to another form of the same characters.
        QCOMPARE(section == QLatin1String("current") ? read.currentLabel
                 : key == QLatin1String("line1")     ? read.lines[0]
                                                     : read.lines[1],
                 text);
    } catch (const QuiroError &error) {
        QVERIFY2(!accepted, qPrintable(error.message()));
        // The message must name the key, so that an error about some other field does not pass for
        // this one.
        QVERIFY2(error.message().contains(QStringLiteral("« %1 » dépasse 64 caractères").arg(key)),
                 qPrintable(error.message()));
    }
}

// One row for each kind of step. A row must make exactly one history entry and must change the
// design, or the test fails.
void TestDesign::everyStepUndoesAndRedoes_data()
{
    QTest::addColumn<Change>("step");
    QTest::newRow("catalogue_pick") << Change([](Session &s) { s.pick(300, 150); });
    QTest::newRow("select_only_pick") << Change([](Session &s) { s.pick(985, 10); });
    QTest::newRow("shoe_pick") << Change([](Session &s) { s.editor().pickShoes(10, 10); });
    QTest::newRow("toggle") << Change([](Session &s) { s.editor().toggleSlot(ToggleSlot::Beard); });
    QTest::newRow("sign_board") << Change([](Session &s) { s.editor().toggleSignBoard(); });
    QTest::newRow("hand") << Change([](Session &s) { s.editor().toggleHand(); });
    QTest::newRow("reset") << Change([](Session &s) { s.editor().reset(); });
    QTest::newRow("typing") << Change(
        [](Session &s) { s.editor().setSignLine(1, QStringLiteral("Salut")); });
    // The second session builds the other avatar, so that opening its file is the one thing done
    // to the editor under test, and counts as one step however many parts it changes.
    QTest::newRow("opened_design") << Change([](Session &s) {
        Session other;
        other.pick(600, 20);
        other.editor().toggleSlot(ToggleSlot::Glasses);
        const QString path = s.folder.path() + QStringLiteral("/other.quiro");
        other.editor().saveDesignFile(path);
        s.editor().openDesignFile(path);
    });
}

void TestDesign::everyStepUndoesAndRedoes()
{
    QFETCH(Change, step);
    Session s;
    s.pick(130, 85); // something before, so an undo has a state to go back to
    const QImage before = s.snapshot();
    const Design designBefore = s.editor().design();
    const int steps = s.editor().history().count();

    step(s);
    QVERIFY2(s.desktop.errors.isEmpty(), qPrintable(s.desktop.errors.join('\n')));
    // Exactly one more: with none, the undo would go back too far, and with two it would stop
    // halfway.
    QCOMPARE(s.editor().history().count(), steps + 1);
    const QImage after = s.snapshot();
    const Design designAfter = s.editor().design();
    // If the step changed nothing, the undo below would have nothing to prove.
    QVERIFY(!(designAfter == designBefore));

    s.editor().undo();
    // The design is compared first and then the picture, as the data could be put back without the
    // stage being drawn again.
    QCOMPARE(s.editor().design(), designBefore);
    QVERIFY2(firstDifference(s.snapshot(), before).isEmpty(),
             qPrintable(firstDifference(s.snapshot(), before)));
    s.editor().redo();
    QCOMPARE(s.editor().design(), designAfter);
    QVERIFY2(firstDifference(s.snapshot(), after).isEmpty(),
             qPrintable(firstDifference(s.snapshot(), after)));
}

void TestDesign::holdOfFifteenTicksIsOneStep()
{
    Session s;
    s.pick(300, 150); // a hat, element 6
    // A copy of the box, so it keeps the size from before the hold.
    const Box start = s.editor().layer(LayerId::Ca).box();
    const int steps = s.editor().history().count();
    s.editor().startHold(HoldAction::Grow);
    for (int i = 0; i < 15; ++i)
        s.editor().step();
    QCOMPARE(s.editor().history().count(), steps); // nothing recorded while held
    s.editor().endHold(HoldAction::Grow);
    QCOMPARE(s.editor().history().count(), steps + 1);
    // A tick of Grow moves left and top by -1 and adds 2 to width and height, which keeps the
    // centre in place. Fifteen ticks give -15 and +30.
    QCOMPARE(s.editor().layer(LayerId::Ca).box(),
             (Box{start.left - 15, start.top - 15, start.width + 30, start.height + 30}));
    s.editor().undo();
    QCOMPARE(s.editor().layer(LayerId::Ca).box(), start);
    // A hold that moved nothing (the head colour has no adjustment) is no step.
    s.pick(10, 60);
    // Counted after the pick, which is a step of its own. The hold must add nothing to it.
    const int afterPick = s.editor().history().count();
    s.hold(HoldAction::Grow, 5);
    QCOMPARE(s.editor().history().count(), afterPick);
}

// Types into the real edit boxes, since the grouping has to hold for text that arrives one key at
// a time.
void TestDesign::typingBurstIsOneStepPerLine()
{
    Session s;
    QLineEdit *edit1 = s.window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QLineEdit *edit2 = s.window->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    QVERIFY(edit1 && edit2);
    const int steps = s.editor().history().count();
    edit1->clear();
    QTest::keyClicks(edit1, QStringLiteral("Bonjour"));
    QCOMPARE(s.editor().signBoard().line(0), QStringLiteral("Bonjour"));
    // Clearing the box and typing seven letters changed the line eight times, yet they make one
    // entry.
    QCOMPARE(s.editor().history().count(), steps + 1);
    edit2->clear();
    QTest::keyClicks(edit2, QStringLiteral("a tous"));
    // Going to the other line begins a new entry, even with no pause between the two.
    QCOMPARE(s.editor().history().count(), steps + 2);

    s.editor().undo(); // the whole second line
    QCOMPARE(s.editor().signBoard().line(1), QStringLiteral("Présentez-vous, Participez."));
    QCOMPARE(s.editor().signBoard().line(0), QStringLiteral("Bonjour"));
    // The edit box shows what the board shows.
    QCOMPARE(edit2->text(), QStringLiteral("Présentez-vous, Participez."));
    // This takes back the clearing together with the letters, so the board returns to its first
    // line and not to an empty one.
    s.editor().undo();
    QCOMPARE(s.editor().signBoard().line(0), QStringLiteral("Bienvenue ! sur le forum !!!!"));
    s.editor().redo();
    QCOMPARE(s.editor().signBoard().line(0), QStringLiteral("Bonjour"));
    QCOMPARE(edit1->text(), QStringLiteral("Bonjour"));
}

void TestDesign::failedPickLeavesNoEntry()
{
    Session s;
    // Removed before the pick, which then fails when it needs the file.
    s.folder.remove(QStringLiteral("Ca7"));
    s.pick(330, 150); // the fifth hat
    // Counted after a good pick, so there is a step that the failed one could damage.
    const int steps = s.editor().history().count();
    s.pick(388, 150); // Ca7: missing
    QCOMPARE(s.desktop.errors.size(), 1);
    QCOMPARE(s.editor().history().count(), steps);
    // The step before it is still the one undone.
    s.editor().undo();
    // One undo goes from the fifth hat to the default one. An entry left by the failed pick would
    // have used it up.
    QCOMPARE(s.editor().layer(LayerId::Ca).partName().text(), QStringLiteral("Ca9"));
}

void TestDesign::historyIsBounded()
{
    Session s;
    for (int i = 0; i < 400; ++i)
        s.editor().toggleHand();
    // The history keeps 300 steps, so the oldest 100 of the 400 are gone.
    QCOMPARE(s.editor().history().count(), 300);
    int undone = 0;
    while (s.editor().history().canUndo()) {
        s.editor().undo();
        ++undone;
    }
    // The entries kept can all be undone, and canUndo turns false after the last of them, which
    // also ends the loop.
    QCOMPARE(undone, 300);
}

void TestDesign::ctrlZInAFocusedEditBoxUndoesItsTextFirst()
{
    Session s;
    s.window->show();
    s.window->activateWindow();
    // Key presses reach the focused box, and a box has focus only in an active window, so the test
    // waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    s.pick(300, 150); // a step before the typing
    QLineEdit *edit = s.window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // With the text selected, the first letter typed replaces it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Salut"));
    QCOMPARE(s.editor().signBoard().line(0), QStringLiteral("Salut"));

    // Ctrl+Z in the box: its own text comes back first, and the board follows.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // The box starts with its own prompt, while the board starts with another line. Undoing the
    // text therefore puts the prompt on the board, not the line the board had at first.
    QCOMPARE(edit->text(), QStringLiteral("    Ecrivez ICI, votre ligne 1"));
    QCOMPARE(s.editor().signBoard().line(0), QStringLiteral("    Ecrivez ICI, votre ligne 1"));
    // The hat has not moved: the first Ctrl+Z went to the box alone.
    QCOMPARE(s.editor().layer(LayerId::Ca).partName().text(), QStringLiteral("Ca4"));
    // With nothing left to undo in the box, Ctrl+Z undoes the window's steps.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // Two presses are needed, one for the typing and one for the hat pick before it, which brings
    // back the default hat, Ca9.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.editor().layer(LayerId::Ca).partName().text(), QStringLiteral("Ca9"));
}

void TestDesign::menuOffersUndoRedoOpenSave()
{
    Session s;
    QMenu *menu = s.window->contextMenu();
    QVERIFY(menu);
    QStringList texts;
    // Separators have no text and would shift the positions compared below.
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    QCOMPARE(texts.mid(0, 4), QStringList({QStringLiteral("Annuler"), QStringLiteral("Rétablir"),
                                           QStringLiteral("Ouvrir un modèle…"),
                                           QStringLiteral("Enregistrer le modèle…")}));
    QAction *undo = s.action("undo");
    QAction *redo = s.action("redo");
    // Composing the default avatar is not a step, so there is nothing to undo at the start.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    s.pick(300, 150);
    // The actions follow the history at once, without the menu having to be opened.
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(s.editor().layer(LayerId::Ca).partName().text(), QStringLiteral("Ca9"));

    // A right press on a stage picture opens it; on the background it moves the window.
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    QWidget *head = s.window->findChild<QWidget *>(QStringLiteral("Tete"));
    QTest::mousePress(head, Qt::RightButton, {}, QPoint(20, 20));
    // The menu may take a few turns of the event loop to appear, so this waits for it.
    QTRY_VERIFY(menu->isVisible());
    // Closed before the press on the background, or the check that no menu is visible would fail
    // for the wrong reason.
    menu->close();
    QTest::mouseRelease(head, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mousePress(s.window.get(), Qt::RightButton, {}, QPoint(700, 390));
    QVERIFY(!menu->isVisible());
    QVERIFY(s.window->isDragging());
    // Ends the drag begun by the press.
    QTest::mouseRelease(s.window.get(), Qt::RightButton, {}, QPoint(700, 390));
}

void TestDesign::shortcutsSaveAndOpenThroughTheDialog()
{
    Session s;
    s.window->show();
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    s.pick(300, 150);
    const QImage saved = s.snapshot();
    const QString path = s.folder.path() + QStringLiteral("/par-clavier.quiro");

    s.desktop.answers = {path};
    QTest::keyClick(s.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(s.desktop.asked, QStringList{QStringLiteral("save")});
    QVERIFY(QFile::exists(path));

    s.editor().reset();
    s.desktop.answers = {path};
    QTest::keyClick(s.window.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(s.desktop.asked.last(), QStringLiteral("open"));
    QVERIFY(firstDifference(s.snapshot(), saved).isEmpty());

    // Cancelling either dialog does nothing.
    const int steps = s.editor().history().count();
    // Each dialog above used up its answer, and one that finds no answer left counts as cancelled.
    QTest::keyClick(s.window.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(s.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(s.editor().history().count(), steps);
    QVERIFY(s.desktop.errors.isEmpty());
}

// withRecentDesign returns a new list and leaves the one given to it alone, so its result has to
// be assigned.
void TestDesign::recentDesignsKeepTheLastTen()
{
    QStringList list;
    for (int i = 1; i <= 12; ++i)
        list = withRecentDesign(list, QStringLiteral("/m/%1.quiro").arg(i));
    QCOMPARE(list.size(), 10);
    QCOMPARE(list.first(), QStringLiteral("/m/12.quiro"));
    // Twelve paths were added and ten are kept, so 1 and 2 have dropped off the end.
    QCOMPARE(list.last(), QStringLiteral("/m/3.quiro"));
    // One already listed moves up instead of showing twice.
    list = withRecentDesign(list, QStringLiteral("/m/7.quiro"));
    // The old place of 7 is given up when it moves to the front, so the list stays at ten and
    // nothing is pushed out.
    QCOMPARE(list.size(), 10);
    QCOMPARE(list.first(), QStringLiteral("/m/7.quiro"));
    QCOMPARE(list.count(QStringLiteral("/m/7.quiro")), 1);
    QCOMPARE(list[1], QStringLiteral("/m/12.quiro"));
}

// Designs saved and opened, by the dialogs or by a drop, are listed newest
// first under "Modèles récents"; a file that failed to open is not; a
// listed file that is gone leaves the list with a message.
void TestDesign::recentDesignsFromTheMenu()
{
    // The list is kept in the settings, which outlive a session. It is emptied before the window
    // is made, so designs listed by earlier tests do not show.
    QSettings().remove(QStringLiteral("designs/recent"));
    Session s;
    QMenu *recent = s.window->findChild<QMenu *>(QStringLiteral("recentDesigns"));
    QVERIFY(recent);
    auto shown = [&] {
        // The list is filled when the context menu is about to show. Sending the signal by hand
        // does this without opening it, and must be done before recent->actions() is read, as the
        // old entries would still be there.
        emit s.window->contextMenu()->aboutToShow();
        QStringList names;
        for (QAction *a : recent->actions())
            names << a->text();
        return names;
    };
    QCOMPARE(shown(), QStringList());
    QVERIFY(!recent->menuAction()->isEnabled());

    const QString first = s.folder.path() + QStringLiteral("/premier.quiro");
    const QString second = s.folder.path() + QStringLiteral("/second.quiro");
    s.desktop.answers = {first};
    s.window->saveDesign();
    s.pick(300, 150); // a hat
    const QImage withHat = s.snapshot();
    s.desktop.answers = {second};
    s.window->saveDesign();
    QCOMPARE(shown(), (QStringList{"second.quiro", "premier.quiro"}));
    QVERIFY(recent->menuAction()->isEnabled());
    // The entry shows just the file name, so the full path, which tells apart two files of the
    // same name, is in the tool tip.
    QCOMPARE(recent->actions().first()->toolTip(), second);

    s.desktop.answers = {first};
    s.window->openDesign();
    QCOMPARE(shown(), (QStringList{"premier.quiro", "second.quiro"}));
    const QString broken = s.folder.path() + QStringLiteral("/abime.quiro");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("pas un modèle");
    file.close();
    s.window->openDesignFile(broken);
    QCOMPARE(s.desktop.errors.size(), 1);
    QCOMPARE(shown(), (QStringList{"premier.quiro", "second.quiro"}));

    // Picking an entry opens it, as "Ouvrir un modèle…" does.
    recent->actions().at(1)->trigger();
    QVERIFY(firstDifference(s.snapshot(), withHat).isEmpty());
    QCOMPARE(shown(), (QStringList{"second.quiro", "premier.quiro"}));

    QVERIFY(QFile::remove(first));
    const int steps = s.editor().history().count();
    // After the last open, entry 1 is premier.quiro, the file just removed.
    recent->actions().at(1)->trigger();
    QCOMPARE(s.editor().history().count(), steps);
    // A listed file that is gone gives a message, not an error. The error count stays with the
    // broken file above.
    QCOMPARE(s.desktop.messages.size(), 1);
    QVERIFY2(s.desktop.messages.first().contains(first), qPrintable(s.desktop.messages.first()));
    QCOMPARE(shown(), QStringList{"second.quiro"});
    // Remembered for the next run.
    QCOMPARE(recentDesigns(), QStringList{second});
}

// A design file given when the program starts opens once the default avatar
// is composed, as one step; a bad one shows the error over the default avatar.
void TestDesign::designGivenAtStartOpensOverTheDefaultAvatar()
{
    // A folder apart from the sessions, since these files are opened by sessions made after the
    // one that writes them has ended.
    QTemporaryDir keep;
    const QString path = keep.filePath(QStringLiteral("depart.quiro"));
    const QString bad = keep.filePath(QStringLiteral("abime.quiro"));
    QImage defaultAvatar;
    QImage withHat;
    {
        Session first;
        defaultAvatar = first.snapshot();
        first.pick(300, 150);
        withHat = first.snapshot();
        first.editor().saveDesignFile(path);
    }
    // If the two pictures were equal, the checks below could not tell an opened file from an
    // ignored one.
    QVERIFY(!firstDifference(defaultAvatar, withHat).isEmpty());
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"quiro-design\", \"version\": 99}");
    file.close();

    {
        // The function is given to the session's constructor, so the path is handed over while the
        // session is being set up, as it would be when the program starts.
        Session s([&](MainWindow &w) { w.openAtStart(path); });
        QVERIFY(firstDifference(s.snapshot(), withHat).isEmpty());
        // Just the opening counts as a step; composing the default avatar under it does not.
        QCOMPARE(s.editor().history().count(), 1);
        QVERIFY(s.desktop.errors.isEmpty());
        // value(0) gives an empty string if the list is empty, so a missing entry fails the
        // comparison instead of stopping the program.
        QCOMPARE(recentDesigns().value(0), path);
    }
    {
        Session s([&](MainWindow &w) { w.openAtStart(bad); });
        QCOMPARE(s.desktop.errors.size(), 1);
        QVERIFY(firstDifference(s.snapshot(), defaultAvatar).isEmpty());
        QCOMPARE(s.editor().history().count(), 0);
    }
}

// Every key the window answers is written beside its command in the menu
// (the Menu key's stand-in, Shift+F10, opens the menu itself), and
// Ctrl+Shift+S does what "Sauve L'image" does.
void TestDesign::everyShortcutShowsInTheMenu()
{
    Session s;
    QList<QAction *> inMenu;
    // A std::function, because the lambda has to call itself by name to go down into the submenus.
    std::function<void(QMenu *)> collect = [&](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            inMenu << a;
            if (a->menu())
                collect(a->menu());
        }
    };
    collect(s.window->contextMenu());
    QList<QKeySequence> keys;
    for (QAction *a : s.window->actions()) {
        // Actions without a key have nothing to show, and Shift+F10 opens the menu, so it has no
        // place inside it.
        if (a->shortcuts().isEmpty() || a->shortcut() == QKeySequence(Qt::SHIFT | Qt::Key_F10))
            continue;
        QVERIFY2(inMenu.contains(a), qPrintable(a->shortcut().toString()));
        QVERIFY2(!a->text().isEmpty(), qPrintable(a->shortcut().toString()));
        keys += a->shortcuts();
    }
    // A sample of the keys that must exist. Without it, the loop above would pass even if the
    // window had no shortcuts at all.
    for (const char *key : {"F1", "Ctrl+Q", "Ctrl+Shift+S", "Alt+Left", "Alt+PgDown", "Ctrl+Z"})
        QVERIFY2(keys.contains(QKeySequence(QString::fromLatin1(key))), key);
    QCOMPARE(s.action("quit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    s.window->show();
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QTest::keyClick(s.window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // No size has been chosen yet, so the save is refused with this one message.
    QCOMPARE(s.desktop.messages, QStringList{QString::fromUtf8(kChooseSizeFirst)});
    s.editor().reportSize(4);
    // The slider is set as well as the editor, so that the window and the editor agree on size 4
    // when the save reads it.
    s.window->findChild<QWidget *>(QStringLiteral("TrackBar1"))->setProperty("value", 4);
    QTest::keyClick(s.window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(s.desktop.messages.last(), QString::fromUtf8(kSavedMessage));
    QCOMPARE(QImage(QStringLiteral("Image01.gif")).size(), QSize(115, 128));
}

// The ends of the ranges a design allows open as they are written: no box
// value is clamped, no element code moved.
void TestDesign::boxRangeEndsOpenUnchanged()
{
    // Uses an Editor with no window. The parts are written before activate, and the folder and
    // desktop are declared first so that they outlive the editor using them.
    WorkingFolder folder;
    folder.writeAllParts();
    RecordingDesktop desktop;
    Editor editor(desktop);
    editor.activate();
    QJsonObject root = QJsonDocument::fromJson(designToJson(editor.design())).object();
    QJsonArray layers = root.value(QLatin1String("layers")).toArray();
    for (qsizetype i = 0; i < layers.size(); ++i) {
        QJsonObject layer = layers[i].toObject();
        if (layer.value(QLatin1String("layer")).toString() != QLatin1String("Ca"))
            continue;
        // Both ends of the 16-bit range, in positions and in sizes. A negative height is allowed,
        // as a part can be shrunk below zero.
        layer.insert(QStringLiteral("left"), 32767);
        layer.insert(QStringLiteral("top"), -32768);
        layer.insert(QStringLiteral("width"), 32767);
        layer.insert(QStringLiteral("height"), -32768);
        layers[i] = layer;
    }
    root.insert(QStringLiteral("layers"), layers);
    QJsonObject current = root.value(QLatin1String("current")).toObject();
    // The highest element code, which has to come back as Glasses and not be moved down by one.
    current.insert(QStringLiteral("element"), 8);
    root.insert(QStringLiteral("current"), current);

    const Design design = designFromJson(QJsonDocument(root).toJson());
    const Box hatBox{32767, -32768, 32767, -32768};
    // The box is checked three times: as read, on the layer once opened, and in the design the
    // editor gives back. Clamping at one of these stages would show which one did it.
    QCOMPARE(design.layers[size_t(LayerId::Ca)].box, hatBox);
    QCOMPARE(design.currentElement, Element::Glasses);
    editor.openDesign(design);
    QCOMPARE(editor.layer(LayerId::Ca).box(), hatBox);
    QCOMPARE(editor.currentElement(), Element::Glasses);
    QCOMPARE(editor.design().layers[size_t(LayerId::Ca)].box, hatBox);
}

// Makes the main function and the application object the widgets need. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestDesign)
#include "tst_design.moc"
