// SPDX-License-Identifier: GPL-3.0-or-later
// Random avatars, avatars from a word, locks, the keyboard control of the
// current element, and element colours, through the editor and the window.
#include "app/MainWindow.h"
#include "app/PartBrowser.h"
#include "catalogue/AvatarRecipe.h"
#include "editor/Editor.h"
#include "stage/Design.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QtTest>

#include <memory>

using namespace quiro;
using namespace quiro::test;

namespace {

using Session = WindowSession<>;

// The parts of a recipe as "key=Part" words, colours as "key=#rrggbb", in
// element order: compact enough to pin whole avatars in a table.
QString describe(const AvatarRecipe &recipe)
{
    QStringList words;
    // Every element gets a word, a blank one as "Rien", so a part that is wrongly missing shows in
    // the comparison.
    for (int e = 0; e < kAvatarElementCount; ++e)
        words << QStringLiteral("%1=%2").arg(QLatin1String(kAvatarElements[size_t(e)].key),
                                             recipe.parts[size_t(e)].text());
    // A colour is added just for elements that have one, after all the parts. The same key can
    // thus occur twice, as in "chapeau=Ca6 ... chapeau=#6a3cb0".
    for (int e = 0; e < kAvatarElementCount; ++e)
        if (recipe.colours[size_t(e)])
            words << QStringLiteral("%1=%2").arg(QLatin1String(kAvatarElements[size_t(e)].key),
                                                 QColor(*recipe.colours[size_t(e)]).name());
    return words.join(u' ');
}

// The number in a part name of the family, or 0.
int numberIn(const QString &part, const char *prefix)
{
    // "Ch48" with prefix "Ch" gives 48. "Rien" lacks the prefix and gives 0, and so does a name
    // whose rest is not a number, which lets callers treat 0 as not in this family.
    const QString p = QLatin1String(prefix);
    return part.startsWith(p) ? part.mid(p.size()).toInt() : 0;
}

} // namespace

// The tests that need an editor or a window each build their own Session, so parts, locks, colours
// and undo steps do not carry over from one test to the next.
class TestAvatars : public QObject
{
    Q_OBJECT

private slots:
    void wordGivesAFixedAvatar_data();
    void wordGivesAFixedAvatar();
    void randomAvatarsStayInTheirFamilies();
    void randomAvatarKeepsLockedAndTakenOffElements();
    void wordAvatarIsOneStepAndStoredInTheDesign();
    void keysMirrorTheHoldSteps_data();
    void keysMirrorTheHoldSteps();
    void burstOfKeysIsOneStep();
    void pageKeysLoadNeighbourParts_data();
    void pageKeysLoadNeighbourParts();
    void colourBelongsToTheElement();
    void colourDialogStartsFromThePartsOwnColour();
    void menuOffersTheAvatarCommands();
    void everyControlHasAFrenchAccessibleName();
    void pickersSayWhatIsUnderThePointer_data();
    void pickersSayWhatIsUnderThePointer();
    void partBrowserPicksAtTheResetBoxInOneStep();
};

void TestAvatars::wordGivesAFixedAvatar_data()
{
    // Pinned for good: the same word must give the same avatar in every later
    // version. A change of the derivation fails here.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("avatar");
    // A null word is valid input and has its own fixed avatar; it is neither refused nor made
    // random.
    QTest::newRow("empty") << QString()
                           << "tete=Face6 yeux=Oe14 sourcils=So16 bouche=Bo14 barbe=Rien "
                              "cheveux=Ch5 chapeau=Ca6 accessoire=Rien lunettes=Lu2 "
                              "pieds=Souliers chapeau=#6a3cb0";
    QTest::newRow("ascii") << "Bienvenue"
                           << "tete=Face6 yeux=Oe3 sourcils=So9 bouche=Bo5 barbe=Rien cheveux=Ch5 "
                              "chapeau=Rien accessoire=Di16 lunettes=Rien pieds=Souliers "
                              "cheveux=#3f7fe6";
    // A letter outside ASCII, and an avatar without any colour: describe() then adds no colour
    // words.
    QTest::newRow("accent") << QStringLiteral("Zoé")
                            << "tete=Face7 yeux=Oe12 sourcils=So12 bouche=Bo9 barbe=Rien "
                               "cheveux=Ch1 chapeau=Rien accessoire=Rien lunettes=Rien "
                               "pieds=Souliers";
    // The emoji takes two UTF-16 units, so this row pins how such a character enters the
    // derivation.
    QTest::newRow("emoji") << QStringLiteral("émoticône 😀")
                           << "tete=Face2 yeux=Oe16 sourcils=So4 bouche=Bo11 barbe=Rien "
                              "cheveux=Ch13 chapeau=Ca7 accessoire=Di13 lunettes=Lu2 "
                              "pieds=Souliers2";
    QTest::newRow("ten_thousand_characters")
        << QString(10000, u'x')
        << "tete=Face1 yeux=Oe5 sourcils=So19 bouche=Bo11 barbe=Rien cheveux=Ch21 chapeau=Rien "
           "accessoire=Di16 lunettes=Rien pieds=Souliers2 cheveux=#2f2b30";
    QTest::newRow("skin_and_hat_colours")
        << "Quiro"
        << "tete=Face9 yeux=Oe9 sourcils=So9 bouche=Bo5 barbe=Rien cheveux=Ch10 chapeau=Ca7 "
           "accessoire=Rien lunettes=Rien pieds=Souliers tete=#fde6d3 chapeau=#1fb5a8";
    // Differs from the row before in its first letter alone, yet other parts and another head
    // colour must come out.
    QTest::newRow("case_matters")
        << "quiro"
        << "tete=Face4 yeux=Oe19 sourcils=So7 bouche=Bo2 barbe=Rien cheveux=Ch8 chapeau=Rien "
           "accessoire=Rien lunettes=Rien pieds=Souliers2 tete=#6fc3f0";
}

void TestAvatars::wordGivesAFixedAvatar()
{
    QFETCH(QString, word);
    QFETCH(QString, avatar);
    // The derivation is called directly, with no editor or window, so a failure here lies in the
    // recipe and not in how it is applied.
    QCOMPARE(describe(avatarFromWord(word)), avatar);
}

void TestAvatars::randomAvatarsStayInTheirFamilies()
{
    // What a random draw may give for one layer: prefix1 up to prefix followed by count, or "Rien"
    // where mayBeBlank is set. The two arrays after the table are matched to it by index, so all
    // three must keep the same order.
    struct Family
    {
        LayerId layer;
        const char *prefix;
        int count;
        bool mayBeBlank;
    };
    // Every part of each family, the ones after the strip's included.
    const Family families[] = {
        {LayerId::Tete, "Face", 9, false}, {LayerId::Oe, "Oe", 25, false},
        {LayerId::So, "So", 25, false},    {LayerId::Bo, "Bo", 25, false},
        {LayerId::Ch, "Ch", 48, false},    {LayerId::Ba, "Ba", 15, true},
        {LayerId::Ca, "Ca", 30, true},     {LayerId::Di, "Di", 30, true},
        {LayerId::Lu, "Lu", 15, true},
    };
    // The strip's last part of each family: a random avatar reaches past it.
    const int stripLast[] = {9, 20, 20, 20, 27, 9, 19, 17, 8};
    int pastTheStrip = 0;
    // Each box is left, top, width, height, in the order of the families. The head's size is given
    // as 0 because just its position is compared.
    const Box resetBoxes[] = {{88, 122, 0, 0},    {100, 196, 166, 36}, {102, 176, 166, 34},
                              {141, 256, 81, 45}, {50, 56, 273, 304},  {83, 183, 201, 148},
                              {20, 60, 327, 256}, {16, 240, 320, 145}, {82, 168, 203, 81}};
    Session s;
    QSet<QString> hairs;
    // Forty rounds make 360 draws over nine families, enough for the limits on variety below to
    // hold by a wide margin.
    for (int round = 0; round < 40; ++round) {
        // Moved first, so the random avatar must put every box back.
        s.editor().selectElement(Element::Hair);
        s.editor().nudge(HoldAction::Right);
        s.editor().makeRandomAvatar();
        for (size_t i = 0; i < std::size(families); ++i) {
            const Family &f = families[i];
            const QString part = s.layer(f.layer).partName().text();
            // A blank part gives 0, which fails the range and passes just through the mayBeBlank
            // branch.
            const int n = numberIn(part, f.prefix);
            QVERIFY2((n >= 1 && n <= f.count) || (f.mayBeBlank && part == QLatin1String("Rien")),
                     qPrintable(part));
            // Adds 1 when the number is beyond the strip's last. Blanks count as 0, and the head
            // never counts because both of its limits are 9.
            pastTheStrip += n > stripLast[i];
            const Box box = s.layer(f.layer).box();
            QCOMPARE(box.left, resetBoxes[i].left);
            QCOMPARE(box.top, resetBoxes[i].top);
            // The head's left and top were compared above; its width and height are not checked.
            if (f.layer != LayerId::Tete)
                QCOMPARE(box, resetBoxes[i]);
        }
        // The shoes have two names and no numbered family, so they are checked apart from the
        // table.
        const QString shoes = s.layer(LayerId::Sou).partName().text();
        QVERIFY(shoes == QLatin1String("Souliers") || shoes == QLatin1String("Souliers2"));
        // A random avatar changes the face and clothes but must leave the text of the sign board
        // alone.
        QCOMPARE(s.editor().signBoard().line(0), QStringLiteral("Bienvenue ! sur le forum !!!!"));
        hairs.insert(s.layer(LayerId::Ch).partName().text());
    }
    QVERIFY2(hairs.size() > 5, "random avatars should differ");
    QVERIFY2(pastTheStrip > 10, qPrintable(QString::number(pastTheStrip)));
    // A hair of the user's own, numbered after the stock ones, is drawn too.
    s.folder.writePart(QStringLiteral("Ch60"), 273, 304, qRgb(10, 120, 230));
    // With 49 hairs drawn evenly, the chance of missing one in 1000 draws is about one in a
    // thousand million. The loop ends at the first hit.
    bool ownHairDrawn = false;
    // Calls the recipe function itself, which is given no session or folder and must still find a
    // part file written a moment ago.
    for (int round = 0; round < 1000 && !ownHairDrawn; ++round)
        ownHairDrawn = randomAvatar().parts[size_t(AvatarElement::Hair)].text() == u"Ch60";
    QVERIFY(ownHairDrawn);
    QVERIFY(s.desktop.errors.isEmpty());
}

void TestAvatars::randomAvatarKeepsLockedAndTakenOffElements()
{
    Session s;
    // The lock is set through the menu's action, whose object name is "lock_" plus the element's
    // key, so the link from menu to editor is tested as well.
    s.window->findChild<QAction *>(QStringLiteral("lock_chapeau"))->setChecked(true);
    s.editor().selectElement(Element::Hat);
    // The hat is moved and coloured before the draws: at its reset box and in its own colour, a
    // lock that kept the part but lost the rest would pass.
    s.editor().nudge(HoldAction::Right);
    s.editor().setCurrentElementColour(QColor(10, 200, 30));
    const Box hatBox = s.layer(LayerId::Ca).box();
    s.editor().toggleSlot(ToggleSlot::Hair); // the hair taken off
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Rien"));
    // Repeated because a single draw could pick the same hat by luck and hide a lock that does
    // nothing.
    for (int round = 0; round < 10; ++round) {
        s.editor().makeRandomAvatar();
        QCOMPARE(s.layer(LayerId::Ca).partName().text(), QStringLiteral("Ca9"));
        QCOMPARE(s.layer(LayerId::Ca).box(), hatBox);
        QCOMPARE(s.editor().elementColour(AvatarElement::Hat), QColor(10, 200, 30));
        // The hair is not locked but taken off, and that alone must keep it off.
        QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Rien"));
    }
    s.window->findChild<QAction *>(QStringLiteral("lock_chapeau"))->setChecked(false);
    QVERIFY(!s.editor().isLocked(AvatarElement::Hat));
}

void TestAvatars::wordAvatarIsOneStepAndStoredInTheDesign()
{
    Session s;
    const QImage before = s.editor().stage().render();
    const int steps = s.editor().history().count();
    s.desktop.words = {QStringLiteral("Quiro")};
    s.action("avatarFromWord")->trigger();
    QCOMPARE(s.desktop.asked, QStringList{QStringLiteral("word")});
    // Several parts and two colours change, but the user must be able to take it all back at once.
    QCOMPARE(s.editor().history().count(), steps + 1);
    // The hair and the head colour are those pinned for "Quiro" in the table of fixed avatars, so
    // the menu command leads to the same derivation.
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch10"));
    QCOMPARE(s.editor().elementColour(AvatarElement::Head), QColor(0xfd, 0xe6, 0xd3));
    QCOMPARE(s.editor().design().word, QStringLiteral("Quiro"));
    const QByteArray json = designToJson(s.editor().design());
    // The JSON is checked as text, which pins the key names and the spacing that design files use.
    QVERIFY(json.contains("\"word\": \"Quiro\""));
    QVERIFY(json.contains("\"tete\": \"#fde6d3\""));
    // The same word again changes nothing, so it is no step.
    s.editor().makeAvatarFromWord(QStringLiteral("Quiro"));
    QCOMPARE(s.editor().history().count(), steps + 1);
    // A single undo must bring back both the picture and the empty word.
    s.editor().undo();
    QVERIFY(firstDifference(s.editor().stage().render(), before).isEmpty());
    QVERIFY(s.editor().design().word.isEmpty());
    // Cancelled: nothing happens.
    s.action("avatarFromWord")->trigger();
    // The undone step is still counted, since it stays available for redo.
    QCOMPARE(s.editor().history().count(), steps + 1);
}

void TestAvatars::keysMirrorTheHoldSteps_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<Box>("end");
    // The same limits and steps as the hold controls.
    QTest::newRow("eyes_right_moves_2") << 1 << int(Qt::Key_Right) << 3 << Box{106, 196, 166, 36};
    // The eyes start at top 196 and stop 60 pixels higher, at 136. Forty presses are more than
    // that takes, so the later ones must change nothing.
    QTest::newRow("eyes_up_stops_at_136") << 1 << int(Qt::Key_Up) << 40 << Box{100, 136, 166, 36};
    // The mouth moves by 1 a press, 141 to 143, where the eyes move by 2, 100 to 106: the step
    // belongs to the element.
    QTest::newRow("mouth_right_moves_1") << 3 << int(Qt::Key_Right) << 2 << Box{143, 256, 81, 45};
    // Growing keeps the centre: width 273 and height 304 each gain 30 while left and top go back
    // 15, from 50 and 56 to 35 and 41. The limit is tested before a step, so the end width can lie
    // just past it.
    QTest::newRow("hair_grow_stops_past_302")
        << 5 << int(Qt::Key_Plus) << 20 << Box{35, 41, 303, 334};
    // Two presses take 4 from each side, 320 to 316 and 145 to 141, and move left and top by 2, so
    // shrinking keeps the centre too.
    QTest::newRow("item_shrink_by_minus") << 7 << int(Qt::Key_Minus) << 2 << Box{18, 242, 316, 141};
    QTest::newRow("glasses_down") << 8 << int(Qt::Key_Down) << 1 << Box{82, 170, 203, 81};
    // The head cannot be moved, so its key presses must be harmless.
    QTest::newRow("head_colour_does_nothing") << 0 << int(Qt::Key_Left) << 3 << Box{88, 122, 0, 0};
}

void TestAvatars::keysMirrorTheHoldSteps()
{
    QFETCH(int, element);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(Box, end);
    Session s;
    s.window->show();
    s.window->activateWindow();
    // Until the window is active no widget has the focus, and focusWidget() below would return
    // null.
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    s.editor().selectElement(Element(element));
    const LayerId id = layerOf(Element(element));
    const Box start = s.layer(id).box();
    // Whatever control has the focus: the slider has it at start.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(focus, Qt::Key(key), Qt::AltModifier);
    // For the head the box must equal the one read before the presses; its size in the table is a
    // placeholder of zeros.
    if (element == 0) {
        QCOMPARE(s.layer(id).box(), start);
        return;
    }
    QCOMPARE(s.layer(id).box(), end);
}

void TestAvatars::burstOfKeysIsOneStep()
{
    Session s;
    s.editor().selectElement(Element::Eyes);
    const Box start = s.layer(LayerId::Oe).box();
    const int steps = s.editor().history().count();
    // Eight nudges of two different kinds on the same element must merge into one undo step.
    for (int i = 0; i < 5; ++i)
        s.editor().nudge(HoldAction::Left);
    for (int i = 0; i < 3; ++i)
        s.editor().nudge(HoldAction::Grow);
    QCOMPARE(s.editor().history().count(), steps + 1);
    s.editor().selectElement(Element::Hair);
    s.editor().nudge(HoldAction::Down); // another element: a new step
    QCOMPARE(s.editor().history().count(), steps + 2);
    // The first undo takes back the hair's move, the second the whole burst, so the eyes return to
    // where they were before any of the eight nudges.
    s.editor().undo();
    s.editor().undo();
    QCOMPARE(s.layer(LayerId::Oe).box(), start);
}

void TestAvatars::pageKeysLoadNeighbourParts_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    // The default avatar wears Face3, Oe9, Ch5, Lu5, and the item Di4.
    QTest::newRow("next_eyes") << 1 << int(Qt::Key_PageDown) << "Oe10";
    QTest::newRow("previous_hair") << 5 << int(Qt::Key_PageUp) << "Ch4";
    QTest::newRow("next_head_colour") << 0 << int(Qt::Key_PageDown) << "Face4";
    QTest::newRow("glasses_wrap_after_last") << 8 << int(Qt::Key_PageDown) << "Lu6";
}

void TestAvatars::pageKeysLoadNeighbourParts()
{
    QFETCH(int, element);
    QFETCH(int, key);
    QFETCH(QString, expected);
    Session s;
    s.window->show();
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    s.editor().selectElement(Element(element));
    // Sent to whatever has the focus, with Alt, so the command must work without the stage being
    // focused first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    const LayerId id = layerOf(Element(element));
    QCOMPARE(s.layer(id).partName().text(), expected);
    // Changing the part must not change which element is current, or the next key press would act
    // on another one.
    QCOMPARE(int(s.editor().currentElement()), element);
    QCOMPARE(s.editor().currentLabel(), QString::fromUtf8(elementSpec(Element(element)).label));
    // On past the strip's last glasses (Lu8) to the ones drawn after it,
    // and wrapping both ways: from the last glasses to the first and back.
    if (element == 8) {
        // The key press has already led from Lu5 to Lu6, so two more picks reach Lu8.
        s.editor().pickNeighbourPart(+1);
        s.editor().pickNeighbourPart(+1);
        QCOMPARE(s.layer(id).partName().text(), QStringLiteral("Lu8"));
        s.editor().pickNeighbourPart(+1);
        QCOMPARE(s.layer(id).partName().text(), QStringLiteral("Lu9"));
        // Six picks go from Lu9 to Lu15, the last stock pair.
        for (int i = 0; i < 6; ++i)
            s.editor().pickNeighbourPart(+1);
        QCOMPARE(s.layer(id).partName().text(), QStringLiteral("Lu15"));
        s.editor().pickNeighbourPart(+1);
        QCOMPARE(s.layer(id).partName().text(), QStringLiteral("Lu1"));
        s.editor().pickNeighbourPart(-1);
        QCOMPARE(s.layer(id).partName().text(), QStringLiteral("Lu15"));
        // A part of the user's own numbered after them comes next, in number
        // order; a file not named as a part does not.
        s.folder.writePart(QStringLiteral("Lu20"), 203, 81, qRgb(10, 120, 230));
        // The leading zero makes this no part name: were it accepted as number 17, it would come
        // between Lu15 and Lu20 in the next pick.
        s.folder.writePart(QStringLiteral("Lu017"), 203, 81, qRgb(10, 120, 230));
        // Both files were written after the session started, so the neighbours must be looked up
        // in the folder at the time of the pick and not from an earlier list.
        s.editor().pickNeighbourPart(+1);
        QCOMPARE(s.layer(id).partName().text(), QStringLiteral("Lu20"));
        // The wrap now happens after the user's own part, and Lu15 is no longer the end.
        s.editor().pickNeighbourPart(+1);
        QCOMPARE(s.layer(id).partName().text(), QStringLiteral("Lu1"));
    }
}

void TestAvatars::colourBelongsToTheElement()
{
    Session s;
    s.editor().toggleSlot(ToggleSlot::Hat); // the hat off, so the hair shows at (60, 70)
    s.editor().pickFromCatalogue(20, 20);   // the first hair
    // The picture with the hair's own colours, kept to show that the chosen colour really changes
    // it.
    const QImage own = s.editor().stage().render();
    const QColor blue(40, 90, 230);
    // The colour dialog is answered from this list: one entry, so one accepted dialog.
    s.desktop.colours = {blue};
    s.action("elementColour")->trigger();
    QCOMPARE(s.editor().elementColour(AvatarElement::Hair), blue);
    const QImage blueHair = s.editor().stage().render();
    QVERIFY(blueHair != own);
    // The test parts are one solid colour: the hair now shows the new one.
    QCOMPARE(QColor(blueHair.pixel(60, 70)), blue);

    s.editor().pickFromCatalogue(60, 20); // a new hair takes the colour too
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch2"));
    QCOMPARE(QColor(s.editor().stage().render().pixel(60, 70)), blue);
    // Taken off and put back: the colour is kept with the element while it wears nothing.
    s.editor().toggleSlot(ToggleSlot::Hair);
    s.editor().toggleSlot(ToggleSlot::Hair); // the put-back hair, still blue
    QCOMPARE(s.editor().elementColour(AvatarElement::Hair), blue);
    QCOMPARE(QColor(s.editor().stage().render().pixel(60, 70)), blue);

    // Through a design file and back.
    const QString path = s.folder.path() + QStringLiteral("/bleu.quiro");
    s.editor().saveDesignFile(path);
    // Rendered before the reset, as the picture that the reopened file must reproduce.
    const QImage saved = s.editor().stage().render();
    s.editor().reset(); // clears every colour
    // An invalid QColor means the element has no colour set and the part shows its own.
    QVERIFY(!s.editor().elementColour(AvatarElement::Hair).isValid());
    s.editor().openDesignFile(path);
    QCOMPARE(s.editor().elementColour(AvatarElement::Hair), blue);
    QVERIFY(firstDifference(s.editor().stage().render(), saved).isEmpty());

    // Undo and redo of the colour itself; "Couleur d'origine" gives the part
    // its own colours back.
    s.action("ownColour")->trigger();
    QVERIFY(!s.editor().elementColour(AvatarElement::Hair).isValid());
    // Setting and clearing a colour are undo steps of their own, so undo brings the blue back and
    // redo clears it again.
    s.editor().undo();
    QCOMPARE(s.editor().elementColour(AvatarElement::Hair), blue);
    s.editor().redo();
    QVERIFY(!s.editor().elementColour(AvatarElement::Hair).isValid());
}

void TestAvatars::colourDialogStartsFromThePartsOwnColour()
{
    Session s;
    s.editor().pickFromCatalogue(150, 160); // a hat
    s.action("elementColour")->trigger();   // cancelled
    // With no colour set on the hat, the dialog must start from the colour of the part's own
    // picture, which the test folder knows.
    QCOMPARE(s.desktop.colourShown,
             QColor(s.folder.colourOf(s.layer(LayerId::Ca).partName().text())));
    QVERIFY(!s.editor().elementColour(AvatarElement::Hat).isValid());
    // The one step is the picking of the hat; a cancelled dialog must not add an empty step.
    QCOMPARE(s.editor().history().count(), 1);
}

void TestAvatars::menuOffersTheAvatarCommands()
{
    Session s;
    QStringList texts;
    // Separators have no text to compare and are skipped. The texts are then matched in full,
    // ellipsis character included.
    for (QAction *a : s.window->contextMenu()->actions())
        if (!a->isSeparator())
            texts << a->text();
    QVERIFY(texts.contains(QStringLiteral("Avatar au hasard")));
    QVERIFY(texts.contains(QStringLiteral("Avatar d'après un mot…")));
    QVERIFY(texts.contains(QStringLiteral("Garder")));
    QVERIFY(texts.contains(QStringLiteral("Couleur de l'élément…")));
    QVERIFY(texts.contains(QStringLiteral("Couleur d'origine")));
    QVERIFY(texts.contains(QStringLiteral("Fond transparent (PNG et GIF)")));
    QStringList locks;
    // The submenu is found by its object name. Its entries must be checkable and follow the
    // element order, which the exact list below pins.
    for (QAction *a : s.window->findChild<QMenu *>(QStringLiteral("locks"))->actions()) {
        QVERIFY(a->isCheckable());
        locks << a->text();
    }
    QCOMPARE(locks, QStringList({"Tête", "Yeux", "Sourcils", "Bouche", "Barbe", "Cheveux",
                                 "Chapeau", "Accessoire", "Lunettes", "Pieds"}));
    QCOMPARE(s.action("randomAvatar")->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    QCOMPARE(s.action("avatarFromWord")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    QCOMPARE(s.action("elementColour")->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
}

void TestAvatars::everyControlHasAFrenchAccessibleName()
{
    Session s;
    int controls = 0;
    for (QWidget *w : s.window->findChildren<QWidget *>()) {
        const QByteArray type = w->metaObject()->className();
        // Widgets count as controls by Qt class or, for the program's own types, by the class name
        // as a string, so renaming one of those would drop it from the check. A plain QWidget
        // counts when it has an object name and is not a scroll area's viewport.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                             qobject_cast<QSlider *>(w) || qobject_cast<QGroupBox *>(w) ||
                             type == "quiro::SpeedButton" || type == "quiro::PictureControl" ||
                             type == "QWidget" && !w->objectName().isEmpty() &&
                                 w->objectName() != QLatin1String("qt_scrollarea_viewport");
        // Unnamed widgets, and those Qt creates inside its own controls with names starting "qt_",
        // are not the program's to name.
        if (!control || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        ++controls;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    // Without a lower limit, a loop that recognised no control would pass with nothing checked.
    QVERIFY2(controls >= 50, qPrintable(QString::number(controls)));
    // The loop above shows that a name exists; this table pins what some controls say and the role
    // a screen reader announces.
    const struct
    {
        const char *control;
        const char *name;
        QAccessible::Role role;
    } expected[] = {
        {"Ela", "Grossir", QAccessible::Button},
        {"MAI", "Maigrir", QAccessible::Button},
        {"Image1", "Déplacer vers la gauche", QAccessible::Graphic},
        {"SpeedButton2", "Avec ou sans : Cheveux", QAccessible::Button},
        {"SpeedButton12", "Avec ou sans : Pieds", QAccessible::Button},
        {"SpeedButton15", "Fermer", QAccessible::Button},
        {"VuTous", "Catalogue des parties", QAccessible::Graphic},
        {"TrackBar1", "Taille de l'image finale", QAccessible::Slider},
        {"Edit2", "Ligne 2 de la pancarte", QAccessible::EditableText},
    };
    for (const auto &e : expected) {
        QWidget *w = s.window->findChild<QWidget *>(QLatin1String(e.control));
        QVERIFY2(w, e.control);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(e.name));
        QCOMPARE(a->role(), e.role);
    }
}

void TestAvatars::pickersSayWhatIsUnderThePointer_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("said");
    QTest::newRow("seventh_hat") << "VuTous" << QPoint(400, 150) << QStringLiteral("Chapeau n° 7");
    // The point is in the lower part of the eyes band, where the count goes on from the upper part
    // and does not start again at 1.
    QTest::newRow("lower_eyes_start_at_11")
        << "VuTous" << QPoint(130, 105) << QStringLiteral("Yeux n° 11");
    // Heads are stacked downwards, so here it is the height of the pointer that decides the
    // number.
    QTest::newRow("head_colour_row_9")
        << "VuTous" << QPoint(10, 227) << QStringLiteral("Tête n° 9");
    // Inside the hair band but beyond its last tile: the band is named without a number, so no
    // part is promised that a click would not give.
    QTest::newRow("hair_past_the_last_tile")
        << "VuTous" << QPoint(985, 10) << QStringLiteral("Cheveux");
    // Outside every band the description falls back to the general hint.
    QTest::newRow("nothing_there") << "VuTous" << QPoint(560, 240)
                                   << QStringLiteral("Cliquez sur une vignette pour la mettre "
                                                     "sur l'avatar.");
    QTest::newRow("blue_shoes") << "Pi" << QPoint(60, 20) << QStringLiteral("Souliers bleus");
    QTest::newRow("red_shoes") << "Pi" << QPoint(10, 20) << QStringLiteral("Souliers rouges");
}

void TestAvatars::pickersSayWhatIsUnderThePointer()
{
    QFETCH(QString, picker);
    QFETCH(QPoint, at);
    QFETCH(QString, said);
    Session s;
    QWidget *w = s.window->findChild<QWidget *>(picker);
    QVERIFY(w);
    // Starting elsewhere makes the next move a real change of place, so a description left over
    // from the start cannot pass.
    QTest::mouseMove(w, QPoint(1, 30)); // somewhere else first
    // The event is built by hand with no button pressed and given to the widget directly, so the
    // result does not depend on where the real pointer is. The window is not shown in this test.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent returns after the widget has handled the event, so the description can be read on
    // the next line.
    QCoreApplication::sendEvent(w, &move);
    QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description), said);
}

// The part browser: every hair in number order, the user's own after the
// stock ones, the worn one marked, each named for screen readers; Enter on a
// thumbnail puts the part on at the hair's reset box, in one undo step.
void TestAvatars::partBrowserPicksAtTheResetBoxInOneStep()
{
    Session s;
    // Written before the browser is built, so that its list includes the file.
    s.folder.writePart(QStringLiteral("Ch60"), 273, 304, qRgb(10, 120, 230));
    s.editor().selectElement(Element::Hair);
    s.editor().nudge(HoldAction::Right);
    const Box moved = s.layer(LayerId::Ch).box();
    // Makes sure the hair has left its reset box; otherwise the later check that picking puts it
    // back there would prove nothing.
    QVERIFY(moved != (Box{50, 56, 273, 304}));

    // The browser lives on the stack but has the window as parent. It is declared after the
    // session, so it is destroyed first and leaves the window's children before the window deletes
    // them.
    PartBrowser browser(s.editor(), s.desktop, s.desktop, s.window.get());
    // It opens on the editor's current element, which is the hair selected above.
    QCOMPARE(browser.element(), AvatarElement::Hair);
    const QList<PartName> parts = browser.shownParts();
    // 48 stock hairs and the one written above. In number order Ch48 is at index 47 and Ch60 comes
    // last, although the numbers between are missing.
    QCOMPARE(parts.size(), 49);
    QCOMPARE(parts.front().text(), QStringLiteral("Ch1"));
    QCOMPARE(parts[47].text(), QStringLiteral("Ch48"));
    QCOMPARE(parts.back().text(), QStringLiteral("Ch60"));
    auto *grid = browser.findChild<QListWidget *>(QStringLiteral("partGrid"));
    QVERIFY(grid);
    QCOMPARE(grid->currentItem()->text(), QStringLiteral("Ch5")); // the default hair
    // Rows count from 0, so row 27 is Ch28, and row 29 below is Ch30. The spoken name uses the
    // element's French name, not the file's.
    QCOMPARE(grid->item(27)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Cheveux 28"));

    grid->setCurrentRow(29);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch30"));
    QCOMPARE(s.layer(LayerId::Ch).box(), (Box{50, 56, 273, 304}));
    // The mark must follow the pick while the browser stays open.
    QCOMPARE(grid->currentItem()->text(), QStringLiteral("Ch30"));
    s.editor().undo();
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch5"));
    // One undo must restore the part and its box together, back to the moved position and not to
    // the reset box.
    QCOMPARE(s.layer(LayerId::Ch).box(), moved);

    // Another element's tab, by keyboard from the grid.
    QTest::keyClick(grid, Qt::Key_PageDown, Qt::ControlModifier);
    // The hat follows the hair in the browser's tab order, and its list shows the 30 stock hats,
    // with nothing left of the 49 hairs.
    QCOMPARE(browser.element(), AvatarElement::Hat);
    QCOMPARE(browser.shownParts().size(), 30);
    // None of the picking, undoing or changing of tabs may have raised an error message.
    QVERIFY(s.desktop.errors.isEmpty());
}

QTEST_MAIN(TestAvatars)
#include "tst_avatars.moc"
