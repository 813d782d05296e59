// SPDX-License-Identifier: GPL-3.0-or-later
// With-or-without toggles, the sign board with its two lines, the pole and
// the hand, driven through the real widgets of the main window.
#include "app/MainWindow.h"
#include "app/PictureControl.h"
#include "app/SignLineEdit.h"
#include "app/SpeedButton.h"
#include "app/ToggleButtons.h"
#include "editor/Editor.h"
#include "stage/Design.h"
#include "stage/Layer.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <QtTest>

#include <memory>

using namespace quiro;
using namespace quiro::test;

namespace {

// Each prompt is 30 characters long, over the 25 that a box takes from the keyboard, so a box
// starts above its own limit. The captions are what the board shows at first. The box therefore
// reads kPrompt1 while the board still reads kCaption1, until the box's text changes.
const QString kPrompt1 = QStringLiteral("    Ecrivez ICI, votre ligne 1");
const QString kPrompt2 = QStringLiteral("    Ecrivez ICI, votre ligne 2");
const QString kCaption1 = QStringLiteral("Bienvenue ! sur le forum !!!!");
const QString kCaption2 = QStringLiteral("Présentez-vous, Participez.");
const QRgb kBlankKey = qRgb(255, 0, 255); // what the test's blank part is drawn in

// A shown main window over a working folder holding all 225 parts, with the
// default avatar composed by its first activation.
struct SignStage
{
    // Members are destroyed in reverse order, so the window goes first, then the desktop it was
    // built on, then the folder with the part files. Keep the window last.
    WorkingFolder folder;
    RecordingDesktop desktop;
    std::unique_ptr<MainWindow> window;

    SignStage()
    {
        // The parts must be on disk before the window is shown, because its first activation
        // composes the default avatar from them.
        folder.writeAllParts();
        window = std::make_unique<MainWindow>(desktop);
        window->show();
        window->activateWindow();
    }
    // The first activation composes the default avatar; it may come a little
    // after the window is exposed.
    bool ready()
    {
        // Exposure is waited for first, then activation. Tests that read layers, pixels or the
        // board call this before anything else, since the avatar does not exist until activated()
        // turns true.
        return QTest::qWaitForWindowExposed(window.get()) &&
               QTest::qWaitFor([this] { return window->activated(); });
    }
    Editor &editor() { return window->editor(); }
    SpeedButton *button(const char *name) { return window->findChild<SpeedButton *>(name); }
    void click(const char *name)
    {
        // A missing button records a failure and returns from this helper only; the calling test
        // goes on to its next statement.
        SpeedButton *b = button(name);
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The grab covers the whole window, and callers index it with stage coordinates directly, so
    // stage and window share their top left corner. RGB32 has no transparency, so equal colours
    // compare equal pixel by pixel.
    QImage shot() { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The colour a part layer shows in its box: the test parts are solid.
QRgb shownColour(const Layer &layer)
{
    // The centre pixel stands for the whole solid part. The alpha bits are forced on so that the
    // result compares equal to qRgb() values. A null picture gives 0, which has no alpha and so
    // matches no part colour and not kBlankKey either.
    const QImage &p = layer.picture();
    return p.isNull() ? 0 : p.pixel(p.width() / 2, p.height() / 2) | 0xff000000u;
}

// Both images must contain the rectangle. An empty rectangle has no pixel to compare and gives
// true, so a "same" check on it proves nothing, while a "differs" check on it fails.
bool sameIn(const QImage &a, const QImage &b, const QRect &r)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// True when text can be had from whole by deleting characters.
bool isLeftOverOf(const QString &text, const QString &whole)
{
    // One greedy pass: each character is searched from just after the previous match, so order
    // counts. "abd" comes from "abcd" by matches at 0, 1 and 3; "ba" fails, because after b at 1
    // no a follows. Empty text is accepted.
    qsizetype at = 0;
    for (QChar c : text) {
        at = whole.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

// Characters as a reader sees them: grapheme clusters, counted here apart
// from the program's own count.
qsizetype clustersIn(const QString &text)
{
    // The finder starts at position 0 and returns the position of each cluster end, then -1. For e
    // followed by U+0301 it gives 2, then -1, so the count is 1; empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Plays a small key script on a widget: "{Name}" is a key or a shortcut,
// "[text]" one key press that brings text (an accent alone, an emoji, a flag,
// as an input method or a character picker sends them), any other character
// is typed. after() runs after every step.
void play(QWidget *w, const QString &script, const std::function<void()> &after)
{
    // Names usable between braces. "ShiftLeft" selects one character to the left, which the
    // scripts use to type or paste over it.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
        {"End", {Qt::Key_End, Qt::NoModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"Back", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Del", {Qt::Key_Delete, Qt::NoModifier}},
        {"ShiftLeft", {Qt::Key_Left, Qt::ShiftModifier}},
        {"All", {Qt::Key_A, Qt::ControlModifier}},
        {"Paste", {Qt::Key_V, Qt::ControlModifier}},
        {"ShiftIns", {Qt::Key_Insert, Qt::ShiftModifier}},
        {"Cut", {Qt::Key_X, Qt::ControlModifier}},
        {"Undo", {Qt::Key_Z, Qt::ControlModifier}},
        {"Redo", {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}},
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] == u'{') {
            // The name runs up to the closing brace. "{End}z" looks up "End", presses that key,
            // moves i to the brace, and the loop's own increment then lands on z.
            const qsizetype close = script.indexOf(u'}', i);
            const auto key = keys.value(script.mid(i + 1, close - i - 1));
            // An unknown name yields a default pair whose key is 0, so a misspelt script stops
            // here with the rest of the script as the message.
            QVERIFY2(key.first != 0, qPrintable(script.mid(i)));
            QTest::keyClick(w, key.first, key.second);
            i = close;
        } else if (script[i] == u'[') {
            // The whole bracketed text travels in one key event, so a flag of four UTF-16 units
            // arrives as one insertion and not as four. Qt::Key_unknown leaves only the text to
            // act on.
            const qsizetype close = script.indexOf(u']', i);
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, script.mid(i + 1, close - i - 1),
                                Qt::NoModifier);
            i = close;
        } else {
            // Only Latin-1 characters can be typed this way; accents alone, emoji and flags have
            // to be in brackets. A literal { or [ cannot be typed, since both open a special step.
            QTest::keyClick(w, script[i].toLatin1());
        }
        // Called once per key press and not once per script, so a rule broken for a moment in the
        // middle of a script is caught even if a later key would hide it.
        after();
    }
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the one of the same name. Each run builds its own window, so toggles, layers and lines
// start fresh. The clipboard outlives a run, which is why tests that paste set it first.
class TestSign : public QObject
{
    Q_OBJECT

private slots:
    void darkThemeLeavesThePictureAlone();
    void toggleCourse_data();
    void toggleCourse();
    void failedTakeOffTriesPutBackNext();
    void togglesAreIndependent();
    void afterResetFirstClickShowsNoChange();
    void pickWhileTakenOffThenPutBack();
    void controlsOfThePanels_data();
    void controlsOfThePanels();
    void signTextFromKeys_data();
    void signTextFromKeys();
    void promptGivesWayToTheFirstKey_data();
    void promptGivesWayToTheFirstKey();
    void signLineCountsCharactersAsRead_data();
    void signLineCountsCharactersAsRead();
    void contextMenuKeepsTheLimit();
    void longLineShownByTheProgramRefusesGrowth_data();
    void longLineShownByTheProgramRefusesGrowth();
    void boardPoleAndHandInPixels();
    void signLinesDrawnInTheirBoxes();
};

void TestSign::toggleCourse_data()
{
    // The enums travel as int columns and are cast back in toggleCourse(). The part put back is
    // fixed for each toggle and need not be the one shown before: the default hat is Ca9, yet its
    // toggle puts back Ca1.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("slotValue");
    QTest::addColumn<int>("layer");
    QTest::addColumn<QString>("putBack");
    auto row = [](const char *name, const char *button, ToggleSlot slot, LayerId layer,
                  const char *putBack) {
        QTest::newRow(name) << QString::fromLatin1(button) << int(slot) << int(layer)
                            << QString::fromLatin1(putBack);
    };
    row("hair_puts_back_Ch18", "SpeedButton2", ToggleSlot::Hair, LayerId::Ch, "Ch18");
    row("eyebrows_put_back_So1", "SpeedButton3", ToggleSlot::Eyebrows, LayerId::So, "So1");
    row("eyes_put_back_Oe9", "SpeedButton4", ToggleSlot::Eyes, LayerId::Oe, "Oe9");
    row("mouth_puts_back_Bo1", "SpeedButton5", ToggleSlot::Mouth, LayerId::Bo, "Bo1");
    row("beard_puts_back_Ba1", "SpeedButton6", ToggleSlot::Beard, LayerId::Ba, "Ba1");
    row("hat_puts_back_Ca1", "SpeedButton7", ToggleSlot::Hat, LayerId::Ca, "Ca1");
    row("item_puts_back_Di1", "SpeedButton8", ToggleSlot::Item, LayerId::Di, "Di1");
    row("glasses_put_back_Lu1", "SpeedButton9", ToggleSlot::Glasses, LayerId::Lu, "Lu1");
    row("feet_put_back_Souliers2", "SpeedButton12", ToggleSlot::Feet, LayerId::Sou, "Souliers2");
}

// Off, back with the fixed part, then a failed put-back: the slot has flipped,
// the layer keeps the blank, the error names the file, the next click goes on.
void TestSign::toggleCourse()
{
    QFETCH(QString, button);
    QFETCH(int, slotValue);
    QFETCH(int, layer);
    QFETCH(QString, putBack);
    // One row makes five clicks. The slot goes 1, 0, 1, 0, 1, while the layer shows blank, fixed
    // part, blank, blank, blank; the fourth click is the one whose file is gone.
    const ToggleSlot slot = ToggleSlot(slotValue);
    SignStage s;
    QVERIFY(s.ready());
    Editor &e = s.editor();
    const Layer &l = e.layer(LayerId(layer));
    const QByteArray name = button.toLatin1();
    // Another element is current: the toggle acts on its own layer anyway.
    e.selectElement(Element::Hat);
    // Kept from before the first click, to check that putting the part back does not move or
    // resize the layer.
    const Box box = l.box();
    // Without a visible part to begin with, the blank found after the first click would prove
    // nothing.
    QVERIFY(shownColour(l) != kBlankKey);

    s.click(name);
    QCOMPARE(int(e.isTakenOff(slot)), 1);
    QCOMPARE(shownColour(l), kBlankKey);
    // The button springs back after each click; whether a part is off is held by the editor's
    // slot, not by the button's look.
    QVERIFY(!s.button(name)->isDown());

    s.click(name);
    QCOMPARE(int(e.isTakenOff(slot)), 0);
    QCOMPARE(shownColour(l), s.folder.colourOf(putBack));
    QVERIFY(!s.button(name)->isDown());
    QCOMPARE(l.box(), box);
    QVERIFY(l.visible());
    // The toggle must not change which element is being edited: Hat and its label stay current
    // even when the click was for another layer.
    QCOMPARE(e.currentElement(), Element::Hat);
    QCOMPARE(e.currentLabel(), QStringLiteral("Chapeau"));
    // Covers the toggle just clicked as well as the other eight, so putting one part back leaves
    // no slot set.
    for (const ToggleSpec &other : kToggles)
        QCOMPARE(int(e.isTakenOff(other.slot)), 0);
    QVERIFY(s.desktop.errors.isEmpty());

    // Removed only now, after one successful put-back, so the failure that follows can come only
    // from the missing file. The next take-off still works, because it loads the blank part and
    // not this one.
    s.folder.remove(putBack);
    s.click(name); // off again
    s.click(name); // the put-back file is missing
    // The slot flips even though the load failed. Slot and picture now disagree: the slot says the
    // part is on, the layer still shows the blank.
    QCOMPARE(int(e.isTakenOff(slot)), 0);
    QCOMPARE(shownColour(l), kBlankKey);
    QCOMPARE(s.desktop.errors.size(), 1);
    QVERIFY2(s.desktop.errors[0].contains(QDir::cleanPath(s.folder.facesPath(putBack))),
             qPrintable(s.desktop.errors[0]));
    QVERIFY(!s.button(name)->isDown());

    s.click(name); // the slot is clear, so this takes the part off
    QCOMPARE(int(e.isTakenOff(slot)), 1);
    QCOMPARE(shownColour(l), kBlankKey);
    // Still the single error from the failed put-back: taking the part off does not need the
    // removed file.
    QCOMPARE(s.desktop.errors.size(), 1);
}

void TestSign::failedTakeOffTriesPutBackNext()
{
    SignStage s;
    QVERIFY(s.ready());
    Editor &e = s.editor();
    const Layer &hat = e.layer(LayerId::Ca);
    QCOMPARE(shownColour(hat), s.folder.colourOf("Ca9"));
    // "Rien" is the blank part that a take-off loads, so removing it makes the next take-off fail
    // while the put-back files stay available.
    s.folder.remove(QStringLiteral("Rien"));

    s.click("SpeedButton7");
    // The mirror of the failed put-back in toggleCourse(): the slot says off although the old hat
    // is still shown.
    QCOMPARE(int(e.isTakenOff(ToggleSlot::Hat)), 1);
    QCOMPARE(shownColour(hat), s.folder.colourOf("Ca9"));
    QCOMPARE(s.desktop.errors.size(), 1);
    QVERIFY(s.desktop.errors[0].contains(QDir::cleanPath(s.folder.facesPath("Rien"))));

    // The slot is set, so this click puts Ca1 back instead of trying the blank again. Ca9 gives
    // way to Ca1 and the error count stays at 1.
    s.click("SpeedButton7");
    QCOMPARE(int(e.isTakenOff(ToggleSlot::Hat)), 0);
    QCOMPARE(shownColour(hat), s.folder.colourOf("Ca1"));
    QCOMPARE(s.desktop.errors.size(), 1);
}

// Every part taken off, one after the other, then every part put back: a
// click on one toggle never decides what another one does.
void TestSign::togglesAreIndependent()
{
    SignStage s;
    QVERIFY(s.ready());
    Editor &e = s.editor();
    QCOMPARE(kToggles.size(), size_t(9));
    // All nine are taken off before any is put back, so the second loop starts with every slot set
    // and every layer blank.
    for (const ToggleButton &b : kToggleButtons) {
        s.click(b.objectName);
        QCOMPARE(shownColour(e.layer(layerOf(b.slot))), kBlankKey);
    }
    for (const ToggleSpec &t : kToggles)
        QCOMPARE(int(e.isTakenOff(t.slot)), 1);
    for (const ToggleButton &b : kToggleButtons) {
        const ToggleSpec &t = toggleSpec(b.slot);
        s.click(b.objectName);
        QCOMPARE(int(e.isTakenOff(t.slot)), 0);
        // Slots above the current one have not been clicked again and must still be blank. This
        // relies on kToggleButtons going by ascending slot: a higher slot put back earlier would
        // already show its part and fail here.
        for (const ToggleSpec &later : kToggles)
            if (later.slot > t.slot)
                QCOMPARE(shownColour(e.layer(layerOf(later.slot))), kBlankKey);
        QCOMPARE(shownColour(e.layer(layerOf(t.slot))),
                 s.folder.colourOf(QLatin1String(t.putBack)));
    }
    QVERIFY(s.desktop.errors.isEmpty());
}

void TestSign::afterResetFirstClickShowsNoChange()
{
    SignStage s;
    QVERIFY(s.ready());
    Editor &e = s.editor();
    s.click("SpeedButton2"); // hair off: the reset must clear this slot
    // The reset blanks the layers and clears the slots. That is the reverse of a normal take-off,
    // where a blank layer goes with a set slot.
    s.click("BRaz");
    QCOMPARE(shownColour(e.layer(LayerId::Ch)), kBlankKey);
    const QImage before = s.shot();
    // Each slot is clear, so this first round loads the blank over a blank: the slots change and
    // the picture does not. Had the hair slot stayed set, its click would have put Ch18 back and
    // left the slot at 0.
    for (const ToggleButton &b : kToggleButtons)
        s.click(b.objectName);
    for (const ToggleSpec &t : kToggles)
        QCOMPARE(int(e.isTakenOff(t.slot)), 1);
    QVERIFY(sameIn(before, s.shot(), QRect(0, 0, kStageWidth, kStageHeight)));

    // The second round finds every slot set, so it brings in the fixed parts, and only now does
    // the stage change.
    for (const ToggleButton &b : kToggleButtons) {
        const ToggleSpec &t = toggleSpec(b.slot);
        s.click(b.objectName);
        QCOMPARE(shownColour(e.layer(layerOf(t.slot))),
                 s.folder.colourOf(QLatin1String(t.putBack)));
    }
    QVERIFY(!sameIn(before, s.shot(), QRect(0, 0, kStageWidth, kStageHeight)));
    QVERIFY(s.desktop.errors.isEmpty());
}

void TestSign::pickWhileTakenOffThenPutBack()
{
    SignStage s;
    QVERIFY(s.ready());
    Editor &e = s.editor();
    const Layer &hair = e.layer(LayerId::Ch);
    s.click("SpeedButton2");
    QCOMPARE(shownColour(hair), kBlankKey);

    // The second hair of the strip, picked while the hair is off.
    QWidget *strip = s.window->findChild<QWidget *>("VuTous");
    QVERIFY(strip);
    // The pick changes the layer but not the slot: Ch2 is shown while the hair still counts as
    // taken off. The next toggle click therefore replaces Ch2 with Ch18, and the one after that
    // gives the blank.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(50, 20));
    QCOMPARE(shownColour(hair), s.folder.colourOf("Ch2"));
    QCOMPARE(int(e.isTakenOff(ToggleSlot::Hair)), 1);

    s.click("SpeedButton2"); // the slot is set: this puts the fixed hair back
    QCOMPARE(shownColour(hair), s.folder.colourOf("Ch18"));
    QCOMPARE(int(e.isTakenOff(ToggleSlot::Hair)), 0);
    s.click("SpeedButton2");
    QCOMPARE(shownColour(hair), kBlankKey);
    QVERIFY(s.desktop.errors.isEmpty());
}

void TestSign::controlsOfThePanels_data()
{
    // The first column is both the row's name and the object name to look up. Rectangles are left,
    // top, width, height.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect"); // within the parent
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    auto row = [](const char *name, QRect rect, const char *parent, const QString &text, int px,
                  bool bold) {
        QTest::newRow(name) << QString::fromLatin1(name) << rect << QString::fromLatin1(parent)
                            << text << px << bold;
    };
    // Neighbouring buttons share an edge: this one covers x from 8 to 80 and the next starts at
    // 80, and the row below starts at 304, the last pixel row of 288 + 17. Check both neighbours
    // before changing a size.
    row("SpeedButton2", {8, 288, 73, 17}, "Pan", "Cheveux", 13, false);
    row("SpeedButton7", {80, 288, 65, 17}, "Pan", "Chapeaux", 13, false);
    row("SpeedButton9", {8, 304, 73, 17}, "Pan", "Lunettes", 13, false);
    row("SpeedButton5", {80, 304, 65, 17}, "Pan", "Bouches", 13, false);
    row("SpeedButton4", {8, 320, 41, 17}, "Pan", "Yeux", 13, false);
    row("SpeedButton6", {48, 320, 41, 17}, "Pan", "Barbe", 13, false);
    row("SpeedButton3", {88, 320, 57, 17}, "Pan", "Sourcils", 13, false);
    row("SpeedButton8", {64, 336, 81, 17}, "Pan", "Accessoires", 13, false);
    row("SpeedButton12", {8, 352, 57, 19}, "Pan", "Pieds", 13, false);
    row("SpeedButton10", {64, 352, 81, 19}, "Pan", "Pancarte", 13, false);
    row("SpeedButton11", {8, 336, 57, 17}, "Pan", "MainG", 13, false);
    row("Label1", {36, 272, 88, 13}, "Pan", "Avec ou Sans :", 11, true);
    row("Label3", {8, 37, 130, 26}, "Panel1",
        QStringLiteral("Pancarte : de 2 lignes\r\nde 17 à 25 caractères."), 11, true);
    // The two boxes overlap as well: the first ends at 66 + 21 = 87 and the second starts at 85.
    row("Edit1", {0, 66, 143, 21}, "Panel1", kPrompt1, 11, false);
    row("Edit2", {0, 85, 143, 21}, "Panel1", kPrompt2, 11, false);
}

void TestSign::controlsOfThePanels()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, parent);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    // There is no wait for ready() here: what is read below are properties of the widgets, not the
    // composed avatar.
    SignStage s;
    QWidget *w = s.window->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // geometry() is relative to the parent widget, which is why the parent is checked along with
    // it.
    QCOMPARE(w->geometry(), rect);
    QCOMPARE(w->font().family(), QStringLiteral("Liberation Sans"));
    // pixelSize() returns -1 for a font sized in points, so this also holds the fonts to pixel
    // sizes, which do not vary with the screen's resolution.
    QCOMPARE(w->font().pixelSize(), pixelSize);
    QCOMPARE(w->font().bold(), bold);
    // Each kind of control keeps its text behind a different call. A control of any other kind
    // ends in the failure below, so a new kind needs its own branch here.
    if (auto *b = qobject_cast<SpeedButton *>(w))
        QCOMPARE(b->caption(), text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(240, 240, 240));
    } else
        QFAIL("unexpected kind of control");
}

void TestSign::signTextFromKeys_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    // The alphabet has 40 characters and the word 30, both beyond the limit of 25, so where a text
    // is cut can be seen in what remains.
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    const QString word = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCD"); // 30 letters
    auto row = [](const char *name, int box, const QString &clip, const QString &script,
                  const QString &expected) {
        QTest::newRow(name) << box << clip << script << expected;
    };
    // The prompt goes from 30 to 29, still above 25: deleting is allowed over the limit. {End}
    // comes first to drop any selection, so that the backspace takes one character and not the
    // whole prompt.
    row("deleting_last_prompt_char_keeps_29_with_leading_spaces", 1, {}, "{End}{Back}",
        kPrompt1.left(29));
    row("select_all_and_one_letter", 1, {}, "{All}Q", "Q");
    // The 30 letters are typed one by one; the first 25 stay and the last 5 are refused.
    row("typing_stops_at_25", 1, {}, "{All}" + word, word.left(25));
    row("letter_at_end_of_whole_prompt_refused", 1, {}, "{End}z", kPrompt1);
    // Replacing one selected character leaves 30 - 1 + 1 = 30, over 25, so the key is refused and
    // the selected character stays in the text.
    row("letter_over_one_char_of_prompt_refused", 1, {}, "{End}{ShiftLeft}z", kPrompt1);
    // Here the result would be 30 - 2 + 1 = 29, shorter than before yet still over 25. What counts
    // is the length after the key, not whether the text shrinks.
    row("letter_over_two_chars_of_prompt_refused", 1, {}, "{End}{ShiftLeft}{ShiftLeft}z", kPrompt1);
    // Five deletions bring 30 down to exactly 25, which leaves no room for z.
    row("prompt_cut_to_25_takes_no_more", 1, {}, "{End}{Back}{Back}{Back}{Back}{Back}z",
        kPrompt1.left(25));
    // Six deletions leave 24, so z is taken as the 25th character and y is refused.
    row("prompt_cut_to_24_takes_one", 1, {}, "{End}{Back}{Back}{Back}{Back}{Back}{Back}zy",
        kPrompt1.left(24) + "z");
    row("paste_stops_at_25", 1, alphabet, "{All}{Paste}", alphabet.left(25));
    row("shift_insert_paste_stops_at_25", 1, alphabet, "{All}{ShiftIns}", alphabet.left(25));
    row("paste_into_30_char_prompt_adds_nothing", 1, alphabet, "{End}{Paste}", kPrompt1);
    // Three typed letters leave 25 - 3 = 22 places, and the paste is cut to that instead of being
    // refused as a whole.
    row("paste_fills_the_room_left", 1, alphabet, "{All}abc{Paste}", "abc" + alphabet.left(22));
    row("paste_takes_the_first_line", 1, "ab\ncd", "{All}{Paste}", "ab");
    // Each emoji is a pair of UTF-16 units but one character. After 24 x there is room for one, so
    // the first emoji goes in with both its units and the second is left out.
    row("paste_takes_a_surrogate_pair_whole_or_not_at_all", 1,
        QString(24, u'x') + QStringLiteral("\U0001F600\U0001F600"), "{All}{Paste}",
        QString(24, u'x') + QStringLiteral("\U0001F600"));
    row("spaces_copied_verbatim", 1, {}, "{All}  a  b  ", "  a  b  ");
    row("emptied_box_gives_empty_line", 1, {}, "{All}{Back}", "");
    // {Home}{Del} first makes a plain change, down to 29 characters; the cut then empties the box,
    // and the board has to follow at that very step.
    row("cut_copies_at_once", 1, {}, "{Home}{Del}{All}{Cut}", "");
    // Undo may bring back all 30 characters, since they were there before, but that gives no right
    // to type more.
    row("undo_of_a_deletion_then_typing_still_refused", 1, {}, "{End}{Back}{Undo}z", kPrompt1);
    row("second_box_sets_line_2_only", 2, {}, "{All}Salut tout le monde", "Salut tout le monde");
    row("second_box_typing_stops_at_25", 2, {}, "{All}" + word, word.left(25));
}

void TestSign::signTextFromKeys()
{
    QFETCH(int, box);
    QFETCH(QString, clipboard);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    SignStage s;
    QVERIFY(s.ready());
    // Set for each row, even to empty text, so nothing remains from an earlier paste.
    QGuiApplication::clipboard()->setText(clipboard);
    auto *edit = s.window->findChild<QLineEdit *>(box == 1 ? "Edit1" : "Edit2");
    QVERIFY(edit);
    edit->setFocus();
    const QString prompt = box == 1 ? kPrompt1 : kPrompt2;
    // A reference to the editor's own board, not a copy, so the lambdas below read its current
    // lines at each step.
    const SignBoard &board = s.editor().signBoard();
    auto line = [&] { return box == 1 ? board.line(0) : board.line(1); };
    auto otherLine = [&] { return box == 1 ? board.line(1) : board.line(0); };
    const QString otherCaption = box == 1 ? kCaption2 : kCaption1;
    QCOMPARE(edit->text(), prompt);
    QCOMPARE(line(), box == 1 ? kCaption1 : kCaption2);
    // Starts counting after the checks of the initial state, so an empty spy means that the script
    // has not changed the text yet.
    QSignalSpy changes(edit, &QLineEdit::textChanged);

    play(edit, script, [&] {
        // Each change is on the board at once, verbatim.
        if (!changes.isEmpty())
            QCOMPARE(line(), edit->text());
        // The rule at each step is at most 25 characters, or what is left of the prompt after
        // deletions. The second half lets the 29 characters after one backspace through, but not a
        // letter added to them.
        QVERIFY2(clustersIn(edit->text()) <= 25 || isLeftOverOf(edit->text(), prompt),
                 qPrintable(edit->text()));
        QCOMPARE(otherLine(), otherCaption);
    });
    QCOMPARE(edit->text(), expected);
    // When the expected text is the prompt itself, the board may hold either of two things: the
    // caption if each key was refused, or the prompt after a deletion and its undo. Hence no check
    // in that case.
    if (expected != prompt)
        QCOMPARE(line(), expected);
}

// A box that still holds its prompt selects it all when it gets the focus,
// so the first key typed replaces it; a box holding the user's own text
// keeps the cursor where the click put it.
void TestSign::promptGivesWayToTheFirstKey_data()
{
    // An empty ownText means that the box still holds its prompt. Only the last row gives the box
    // text of its own, and there the new letters must follow the old ones instead of replacing
    // them.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("ownText");
    QTest::addColumn<QString>("expected");
    QTest::newRow("click_on_the_prompt") << "click" << QString() << "Salut";
    QTest::newRow("click_with_a_shaky_hand") << "shaky" << QString() << "Salut";
    QTest::newRow("tab_from_the_slider") << "tab" << QString() << "Salut";
    QTest::newRow("click_after_own_text") << "click"
                                          << "Bonjour"
                                          << "BonjourSalut";
}

void TestSign::promptGivesWayToTheFirstKey()
{
    QFETCH(QString, focus);
    QFETCH(QString, ownText);
    QFETCH(QString, expected);
    SignStage s;
    QVERIFY(s.ready());
    auto *edit = s.window->findChild<SignLineEdit *>("Edit1");
    auto *slider = s.window->findChild<QWidget *>("TrackBar1");
    QVERIFY(edit && slider);
    // The user's text is typed over the prompt first. The focus then moves to the slider, so that
    // the box really gains it again in the step under test.
    if (!ownText.isEmpty()) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, ownText);
        QCOMPARE(edit->text(), ownText);
    }
    slider->setFocus();
    QTRY_VERIFY(slider->hasFocus());
    // Past the end of a short text: the cursor lands after it.
    const QPoint at(edit->width() - 10, edit->height() / 2);
    if (focus == QLatin1String("tab")) {
        QTest::keyClick(slider, Qt::Key_Tab);
    } else if (focus == QLatin1String("shaky")) {
        // A press, a small drag with the button held, then a release. An ordinary line edit would
        // select only the stretch dragged over. Here the whole prompt has to stay selected, or
        // "Salut" would replace just a piece of it.
        QTest::mousePress(edit, Qt::LeftButton, {}, at);
        // The event carries no button of its own but lists the left one as held, which is what
        // marks a drag. With the box at 143 by 21, the pointer goes from (133, 10) to (73, 9).
        QMouseEvent move(QEvent::MouseMove, QPointF(at - QPoint(60, 1)),
                         edit->mapToGlobal(QPointF(at - QPoint(60, 1))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QTest::mouseRelease(edit, Qt::LeftButton, {}, at - QPoint(60, 1));
    } else {
        QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    }
    QTRY_VERIFY(edit->hasFocus());
    // Something is selected exactly when the box held its prompt; own text must come through the
    // click with no selection.
    QCOMPARE(edit->hasSelectedText(), ownText.isEmpty());
    QTest::keyClicks(edit, QStringLiteral("Salut"));
    QCOMPARE(edit->text(), expected);
    QCOMPARE(s.editor().signBoard().line(0), expected);
}

void TestSign::signLineCountsCharactersAsRead_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    const QString accented = QStringLiteral("e\u0301");            // 2 units, 1 character
    const QString emoji = QStringLiteral("\U0001F600");            // 2 units
    const QString france = QStringLiteral("\U0001F1EB\U0001F1F7"); // 4 units
    const QString germany = QStringLiteral("\U0001F1E9\U0001F1EA");
    const QString italy = QStringLiteral("\U0001F1EE\U0001F1F9");
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 8 units
    const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD"); // with a skin tone, 4 units
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // Builds one key press per cluster: typed("x", 3) gives "[x][x][x]". Pasting, by contrast,
    // brings the whole clipboard in at once.
    auto typed = [](const QString &cluster, int times) {
        return QString(u'[' + cluster + u']').repeated(times);
    };
    auto row = [](const char *name, const QString &clip, const QString &script,
                  const QString &expected) { QTest::newRow(name) << clip << script << expected; };
    // Each letter and its accent are two key presses, 50 in all, giving 50 units but 25
    // characters. A limit counted in units would stop halfway.
    row("typing_25_accented_letters_keeps_them_all", {},
        "{All}" + QString("e[\u0301]").repeated(25), accented.repeated(25));
    row("letter_after_25_accented_letters_refused", {},
        "{All}" + QString("e[\u0301]").repeated(25) + "x", accented.repeated(25));
    // The accent merges with the letter before it, so the box goes to 26 units but stays at 25
    // characters. A full box can thus still take a key that adds no character.
    row("accent_typed_on_the_25th_letter_joins_it", {}, "{All}" + letters.left(25) + "[\u0301]",
        letters.left(25) + QChar(0x0301));
    row("typing_emoji_stops_at_25", {}, "{All}" + typed(emoji, 26), emoji.repeated(25));
    row("typing_flags_stops_at_25", {}, "{All}" + typed(france, 26), france.repeated(25));
    // The family is three emoji tied by two joiners, 2 + 1 + 2 + 1 + 2 = 8 units, and counts as
    // one. It is the 25th character after the 24 letters, so x is refused.
    row("zwj_family_typed_as_the_25th_character", {},
        "{All}" + letters.left(24) + typed(family, 1) + "x", letters.left(24) + family);
    // Shift and Left must select both units of the last emoji. The replacement then gives 24 + 1 =
    // 25; selecting half of it would leave a broken pair.
    row("emoji_typed_over_a_selected_emoji_replaces_it", {},
        "{All}" + typed(emoji, 25) + "{ShiftLeft}" + typed(thumb, 1), emoji.repeated(24) + thumb);
    row("paste_of_accented_letters_stops_at_25", accented.repeated(30), "{All}{Paste}",
        accented.repeated(25));
    row("paste_of_emoji_fills_the_room_left", emoji.repeated(30), "{All}abc{Paste}",
        "abc" + emoji.repeated(22));
    // 23 letters leave two places. The flags are 4 units each, so France and Germany go in whole
    // and Italy stays out, with no half flag left at the end.
    row("paste_never_splits_a_flag", france + germany + italy,
        "{All}" + letters.left(23) + "{Paste}", letters.left(23) + france + germany);
    row("paste_keeps_a_skin_tone_with_its_emoji", thumb.repeated(3),
        "{All}" + letters.left(23) + "{Paste}", letters.left(23) + thumb + thumb);
    row("paste_of_zwj_families_into_the_last_room", family + family,
        "{All}" + letters.left(24) + "{Paste}", letters.left(24) + family);
    row("paste_never_parts_a_letter_from_its_accent", accented.repeated(3),
        "{All}" + letters.left(24) + "{Paste}", letters.left(24) + accented);
    // The paste counterpart of the typed accent: the box is full, but the pasted mark joins the
    // 25th letter and the count stays at 25.
    row("accent_pasted_after_the_25th_letter_joins_it", QString(QChar(0x0301)),
        "{All}" + letters.left(25) + "{Paste}", letters.left(25) + QChar(0x0301));
    // Selected text frees its place before the paste is measured: 25 - 1 leaves one place, so x
    // goes in and yz does not.
    row("paste_over_a_selected_emoji_takes_its_room", "xyz",
        "{All}" + typed(emoji, 25) + "{ShiftLeft}{Paste}", emoji.repeated(24) + "x");
    // A cluster counts once per 32 UTF-16 units begun.
    row("paste_takes_a_letter_with_31_marks_as_one", u'e' + QString(31, QChar(0x0301)),
        "{All}" + letters.left(24) + "{Paste}",
        letters.left(24) + u'e' + QString(31, QChar(0x0301)));
    // One mark more makes 33 units, which count as 2. With the 24 letters that would be 26, so the
    // whole cluster is left out and the marks are not trimmed to fit.
    row("paste_leaves_out_a_letter_with_32_marks", u'e' + QString(32, QChar(0x0301)),
        "{All}" + letters.left(24) + "{Paste}", letters.left(24));
}

void TestSign::signLineCountsCharactersAsRead()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    SignStage s;
    QVERIFY(s.ready());
    QGuiApplication::clipboard()->setText(clipboard);
    auto *edit = s.window->findChild<QLineEdit *>("Edit1");
    QVERIFY(edit);
    edit->setFocus();
    const SignBoard &board = s.editor().signBoard();
    play(edit, script, [&] {
        // Skipped while the prompt is untouched, since the board then still shows the caption.
        // {All} only selects, so the first step of each script is such a case.
        if (edit->text() != kPrompt1)
            QCOMPARE(board.line(0), edit->text());
        // Stricter than in signTextFromKeys(): only the whole prompt may be over the limit. These
        // scripts replace it in one go, so no shortened prompt can occur.
        QVERIFY2(clustersIn(edit->text()) <= 25 || edit->text() == kPrompt1,
                 qPrintable(edit->text()));
    });
    QCOMPARE(edit->text(), expected);
    QCOMPARE(board.line(0), expected);
    QCOMPARE(board.line(1), kCaption2);
}

// Opens the box's own context menu and triggers the entry of that caption.
static void triggerFromMenu(QLineEdit *edit, const char *caption)
{
    // The event needs the same point twice, in the box's own coordinates and in those of the
    // screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    QMenu *menu = nullptr;
    // The menu is found as the active popup, not as a child of the box, and retried because it may
    // take a moment to show.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QAction *chosen = nullptr;
    // Matched by its beginning because Qt's line edit entries can carry the shortcut after the
    // caption. The & of the mnemonic is part of the text, so callers have to write it too.
    for (QAction *a : menu->actions())
        if (a->text().startsWith(QString::fromUtf8(caption)))
            chosen = a;
    // A disabled entry also fails here: triggering it would do nothing, and the caller's checks
    // would then point to the wrong cause.
    QVERIFY2(chosen && chosen->isEnabled(), caption);
    chosen->trigger();
    menu->close();
}

void TestSign::contextMenuKeepsTheLimit()
{
    SignStage s;
    QVERIFY(s.ready());
    auto *edit = s.window->findChild<QLineEdit *>("Edit2");
    QVERIFY(edit);
    edit->setFocus();

    // The menu's undo brings the whole prompt back; typing stays refused.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(s.editor().signBoard().line(1), kPrompt2.left(29));
    triggerFromMenu(edit, "&Annuler");
    QCOMPARE(edit->text(), kPrompt2);
    QCOMPARE(s.editor().signBoard().line(1), kPrompt2);
    // The undone prompt is back at 30 characters, so this key is refused as it was before the
    // deletion.
    QTest::keyClick(edit, Qt::Key_Z);
    QCOMPARE(edit->text(), kPrompt2);

    // The menu's paste inserts only what fits.
    const QString clip = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    QGuiApplication::clipboard()->setText(clip);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Replaces the selected prompt with 3 characters, which leaves 22 places for the 36 characters
    // on the clipboard. The paste therefore ends at the letter l.
    QTest::keyClicks(edit, QStringLiteral("Yo "));
    triggerFromMenu(edit, "C&oller");
    QCOMPARE(edit->text(), QStringLiteral("Yo ") + clip.left(22));
    QCOMPARE(s.editor().signBoard().line(1), edit->text());
    QCOMPARE(s.editor().signBoard().line(0), kCaption1);
}

using LineChange = std::function<void(SignStage &)>;

void TestSign::longLineShownByTheProgramRefusesGrowth_data()
{
    QTest::addColumn<LineChange>("change"); // brings a long line 2 into its box
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("afterBackspace");
    const QString accented = QStringLiteral("e\u0301");
    QTest::newRow("welcome_line_brought_back_by_the_window_s_undo")
        << LineChange([](SignStage &s) {
               // Typing "Yo" replaces the prompt in the box and the welcome line on the board. One
               // undo() of the editor takes back both letters, and the box then shows the welcome
               // line of 27 characters, not the prompt it had at first.
               auto *edit = s.window->findChild<QLineEdit *>("Edit2");
               QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
               QTest::keyClicks(edit, QStringLiteral("Yo"));
               s.editor().undo();
           })
        << QStringLiteral("Présentez-vous, Participez.") // 27 characters
        << QStringLiteral("Présentez-vous, Participez");
    auto fromDesign = [](const QString &line) {
        // The line is captured by value because the function runs later, inside the test, when
        // this data function and its locals are gone.
        return LineChange([line](SignStage &s) {
            Design design = s.editor().design();
            design.lines[1] = line;
            const QString path = s.folder.path() + QStringLiteral("/long.quiro");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(designToJson(design));
            // Closed before it is opened by the editor, so that buffered bytes are on disk when it
            // is read.
            file.close();
            s.editor().openDesignFile(path);
        });
    };
    // The line has 128 units in 64 characters. The backspace removes one unit, the last accent,
    // and leaves a bare e, so there are still 64 characters and z is refused afterwards.
    QTest::newRow("design_line_of_64_accented_letters")
        << fromDesign(accented.repeated(64)) << accented.repeated(64)
        << accented.repeated(63) + u'e'; // the backspace takes the accent
    // Here the backspace removes both units of the last emoji. That leaves exactly 25 characters,
    // a full box, so z is refused just the same.
    QTest::newRow("design_line_of_26_emoji")
        << fromDesign(QStringLiteral("\U0001F600").repeated(26))
        << QStringLiteral("\U0001F600").repeated(26) << QStringLiteral("\U0001F600").repeated(25);
}

// A line longer than the box takes, put there by the program, stays as it
// is; the user can shorten it, never lengthen it.
void TestSign::longLineShownByTheProgramRefusesGrowth()
{
    QFETCH(LineChange, change);
    QFETCH(QString, shown);
    QFETCH(QString, afterBackspace);
    SignStage s;
    QVERIFY(s.ready());
    auto *edit = s.window->findChild<QLineEdit *>("Edit2");
    QVERIFY(edit);
    edit->setFocus();
    change(s);
    // If the design did not open, its message appears here, before the text comparison fails with
    // a less useful one.
    QVERIFY2(s.desktop.errors.isEmpty(), qPrintable(s.desktop.errors.join('\n')));
    QCOMPARE(edit->text(), shown);
    QCOMPARE(s.editor().signBoard().line(1), shown);

    // {End} drops any selection, so both keys would have to add to the line. One plain letter and
    // one emoji are tried, and neither may change the box or the board.
    play(edit, "{End}x[\U0001F600]", [] {});
    QCOMPARE(edit->text(), shown);
    QCOMPARE(s.editor().signBoard().line(1), shown);
    play(edit, "{Back}", [] {});
    QCOMPARE(edit->text(), afterBackspace);
    QCOMPARE(s.editor().signBoard().line(1), afterBackspace);
    // Shortening by one step is not enough to gain room: the rows now stand at 26, 64 and 25
    // characters.
    play(edit, "z", [] {});
    QCOMPARE(edit->text(), afterBackspace);
}

// Compared with the stage without extras, so nothing depends on the artwork.
void TestSign::boardPoleAndHandInPixels()
{
    SignStage s;
    QVERIFY(s.ready());
    Editor &e = s.editor();
    s.click("BRaz"); // parts blank, board, pole and hand hidden
    QVERIFY(!e.layer(LayerId::P2).visible() && !e.layer(LayerId::Main).visible());
    QVERIFY(!e.signBoard().visible());
    const QRect stage(0, 0, kStageWidth, kStageHeight);
    const QRect board(kSignBoardBox.left, kSignBoardBox.top, kSignBoardBox.width,
                      kSignBoardBox.height);
    const Box p2 = e.layer(LayerId::P2).box();
    // The pole below the board and left of the head.
    const QRect pole = QRect(p2.left, p2.top, p2.width, p2.height)
                           .intersected(QRect(0, board.bottom() + 1, 88, kStageHeight));
    const Box m = e.layer(LayerId::Main).box();
    const QRect hand(m.left, m.top, m.width, m.height);
    // The reference picture: each later shot is compared with this one or with the one before,
    // region by region.
    const QImage bare = s.shot();

    s.click("SpeedButton10");
    QVERIFY(e.layer(LayerId::P2).visible() && e.signBoard().visible());
    const QImage signUp = s.shot();
    QVERIFY(!sameIn(bare, signUp, board));
    QVERIFY(!sameIn(bare, signUp, pole));
    // The sign button must leave the hand's area alone; the hand has its own button, checked next.
    QVERIFY(sameIn(bare, signUp, hand));

    s.click("SpeedButton11");
    QVERIFY(e.layer(LayerId::Main).visible());
    const QImage both = s.shot();
    QVERIFY(!sameIn(signUp, both, hand));
    QVERIFY(sameIn(signUp, both, board));
    QVERIFY(sameIn(signUp, both, pole));

    s.click("SpeedButton10"); // board and pole go together, the hand stays
    QVERIFY(!e.layer(LayerId::P2).visible() && !e.signBoard().visible());
    const QImage handOnly = s.shot();
    QVERIFY(sameIn(bare, handOnly, board));
    QVERIFY(sameIn(bare, handOnly, pole));
    // Compared with the shot where both were shown, so the hand has to look the same with the
    // board as without it.
    QVERIFY(sameIn(both, handOnly, hand));

    s.click("SpeedButton11");
    // With both hidden again, the whole stage must equal the reference, which also covers the
    // pixels outside the three regions.
    QVERIFY(sameIn(bare, s.shot(), stage));
    // The stage snapshot follows the same rule: shown again, the board is back.
    s.click("SpeedButton10");
    QVERIFY(sameIn(signUp, s.shot(), stage));
    QVERIFY(!s.button("SpeedButton10")->isDown() && !s.button("SpeedButton11")->isDown());
}

void TestSign::signLinesDrawnInTheirBoxes()
{
    SignStage s;
    QVERIFY(s.ready());
    auto *edit1 = s.window->findChild<QLineEdit *>("Edit1");
    auto *edit2 = s.window->findChild<QLineEdit *>("Edit2");
    QVERIFY(edit1 && edit2);
    const int left = kSignBoardBox.left;
    // Rows only line 1 reaches, rows only line 2 reaches, and the board's
    // right margin beyond both lines' boxes.
    const QRect line1Only(left, 0, kSignBoardBox.width, 27);
    const QRect line2Only(left, 34, kSignBoardBox.width, 24);
    // The text boxes start 8 pixels inside the board and are 313 wide, so the margin begins at
    // left + 321. Both numbers must follow if the lines' boxes change.
    const QRect rightMargin(left + 8 + 313, 0, kSignBoardBox.width - 8 - 313, 58);

    const QImage start = s.shot();
    // Sent straight to the widget. The first change makes the board follow the box, so emptying
    // the prompt also wipes the welcome line on the board.
    QTest::keyClick(edit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit1, Qt::Key_Backspace);
    const QImage noLine1 = s.shot();
    QVERIFY(!sameIn(start, noLine1, line1Only));
    QVERIFY(sameIn(start, noLine1, line2Only));

    // Far wider than the box: cut at its right edge, never wrapped below.
    QTest::keyClicks(edit1, QString(25, u'W'));
    // Makes sure that all 25 letters were taken; fewer might fit the box, and the checks on its
    // edges would then show nothing.
    QCOMPARE(s.editor().signBoard().line(0), QString(25, u'W'));
    const QImage wide = s.shot();
    QVERIFY(!sameIn(noLine1, wide, line1Only));
    QVERIFY(sameIn(noLine1, wide, line2Only));
    // Compared with the empty line, not with the start, so any difference in the margin could come
    // only from the wide text.
    QVERIFY(sameIn(noLine1, wide, rightMargin));

    QTest::keyClick(edit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit2, Qt::Key_Backspace);
    const QImage noLine2 = s.shot();
    QVERIFY(!sameIn(wide, noLine2, line2Only));
    QVERIFY(sameIn(wide, noLine2, line1Only));

    // Hidden and shown again, the board keeps its text.
    s.click("SpeedButton10");
    s.click("SpeedButton10");
    QVERIFY(sameIn(noLine2, s.shot(), QRect(0, 0, kStageWidth, kStageHeight)));
}

void TestSign::darkThemeLeavesThePictureAlone()
{
    // A dark desktop theme gives light window text; the sign lines and the
    // whole saved picture must not change with it.
    auto snapshotUnder = [](const QPalette &palette) {
        // The palette belongs to the whole application. It is saved here and put back before
        // returning, so that neither the next call nor the next test runs under the dark one.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(palette);
        // Created after setPalette(), so the window is built under the palette being tested.
        WindowSession<> session;
        const RecordingDesktop &desktop = session.desktop;
        MainWindow &window = *session.window;
        // The picture is read from the recording desktop's clipboard after this call.
        window.editor().reportSize(1);
        // And the window's own drawing of the stage, which the screen shows.
        QImage drawn(345, 385, QImage::Format_RGB32);
        window.render(&drawn, QPoint(), QRegion(0, 0, 345, 385));
        QApplication::setPalette(before);
        // Both images are copied into the pair before the session ends, since the desktop holding
        // the snapshot is local to this lambda.
        return std::make_pair(desktop.clipboard, drawn);
    };
    QPalette dark;
    // Light text on dark surfaces: anything drawn with a palette colour instead of a fixed one
    // would differ strongly between the two runs.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(235, 235, 235));
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(30, 30, 30));

    const auto [plainSnapshot, plainDrawn] = snapshotUnder(QApplication::palette());
    const auto [darkSnapshot, darkDrawn] = snapshotUnder(dark);
    QVERIFY(!plainSnapshot.isNull());
    // firstDifference() gives an empty text for equal images, otherwise the message to print. The
    // plain snapshot is the reference in all three comparisons, so saved picture and screen
    // drawing are held to each other as well as to the theme.
    QVERIFY2(firstDifference(darkSnapshot, plainSnapshot).isEmpty(),
             qPrintable(firstDifference(darkSnapshot, plainSnapshot)));
    QVERIFY2(firstDifference(darkDrawn, plainSnapshot).isEmpty(),
             qPrintable(firstDifference(darkDrawn, plainSnapshot)));
    QVERIFY2(firstDifference(plainDrawn, plainSnapshot).isEmpty(),
             qPrintable(firstDifference(plainDrawn, plainSnapshot)));
    // The lines really are black on the board.
    bool black = false;
    // Stops at the first pure black pixel in the top 33 rows of the board, starting 8 pixels in
    // where the text begins. Without it, two pictures with equally wrong text colours would pass
    // the comparisons above. The mask drops the alpha bits.
    for (int y = kSignBoardBox.top; y < kSignBoardBox.top + 33 && !black; ++y)
        for (int x = kSignBoardBox.left + 8; x < kSignBoardBox.left + 200 && !black; ++x)
            black = (plainSnapshot.pixel(x, y) & 0xffffff) == 0;
    QVERIFY(black);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSign)
#include "tst_sign.moc"
