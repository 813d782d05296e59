// SPDX-License-Identifier: GPL-3.0-or-later
// The animations: each one's frames and delays, its first frame the still
// picture, and the frames changing only where that animation moves
// something; several together; the command line's --animation.
#include "base/QuiroError.h"
#include "output/DesignFile.h"
#include "render/Animations.h"
#include "render/AvatarRenderer.h"
#include "stage/PartCache.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

namespace {

QList<int> delaysOf(const Animation &frames)
{
    QList<int> delays;
    for (const AnimationFrame &frame : frames)
        delays << frame.delayMs;
    return delays;
}

// The smallest rectangle, in stage pixels (the pictures are drawn at the
// stage's width), holding every pixel where two pictures differ.
QRect changedArea(const QImage &a, const QImage &b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

int runProgram(const QStringList &arguments, QString *err = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUIRO_PROGRAM), arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestAnimations : public QObject
{
    Q_OBJECT

private slots:
    void eachAnimation_data();
    void eachAnimation();
    void severalTogetherShareOneLoop();
    void commandLine();
    void designsKeepTheirAnimation();
};

void TestAnimations::eachAnimation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("delays");
    // Where its frames may differ from the still picture, in stage pixels:
    // the eyes' box, the hand's box turned about its wrist, the board.
    QTest::addColumn<QRect>("moving");
    QTest::addColumn<bool>("stockEyes");
    const QRect eyes(100, 196, 166, 36);
    const QRect hand(244 - 40, 192 - 30, 86 + 80, 123 + 40);
    const QRect board(16, 0, 329, 58);
    QTest::newRow("cligne_own_eyes") << "cligne" << QList<int>{3040, 160} << eyes << false;
    QTest::newRow("cligne_stock_eyes") << "cligne" << QList<int>{3040, 160} << eyes << true;
    QTest::newRow("salue") << "salue" << QList<int>(10, 80) << hand << false;
    QTest::newRow("pancarte") << "pancarte" << QList<int>(20, 80) << QRect(0, 0, 345, 385) << false;
    QTest::newRow("saute") << "saute" << QList<int>{960, 80, 80, 80, 80, 80, 80, 80, 80}
                           << QRect(0, 0, 345, 385) << false;
    QTest::newRow("alterne") << "alterne" << QList<int>{1600, 1600} << board << false;
}

void TestAnimations::eachAnimation()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, delays);
    QFETCH(QRect, moving);
    QFETCH(bool, stockEyes);
    WorkingFolder folder;
    folder.writeAllParts();
    if (stockEyes) {
        // The eyes drawn from a drawing: their closed form is the stock one.
        QVERIFY(QDir().mkpath(QStringLiteral("Dessins")));
        QFile drawing(QStringLiteral("Dessins/Oe9.svg"));
        QVERIFY(drawing.open(QIODevice::WriteOnly));
        drawing.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"166\" height=\"36\">"
                      "<circle cx=\"48\" cy=\"18\" r=\"14\" fill=\"#ffffff\"/>"
                      "<circle cx=\"118\" cy=\"18\" r=\"14\" fill=\"#ffffff\"/></svg>");
        drawing.close();
        QFile list(QStringLiteral("Dessins/empreintes.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        QFile eyeFile(folder.facesPath(QStringLiteral("Oe9")));
        QVERIFY(eyeFile.open(QIODevice::ReadOnly));
        list.write("Oe9 " + partFingerprint(eyeFile.readAll()) + "\n");
    }
    AvatarRenderer renderer;
    renderer.showDefaultAvatar();
    QCOMPARE(renderer.stage().layer(LayerId::Oe).partName().text(), QStringLiteral("Oe9"));
    // The test's parts are opaque rectangles: only the head, the eyes, the
    // pole, the hand and the shoes are shown, so nothing covers what moves.
    Design shown = renderer.design();
    for (size_t i = 0; i < shown.layers.size(); ++i) {
        const LayerId id = LayerId(i);
        shown.layers[i].shown = id == LayerId::Tete || id == LayerId::Oe || id == LayerId::P2 ||
                                id == LayerId::Main || id == LayerId::Sou;
    }
    renderer.showDesign(shown);
    renderer.setElementColour(AvatarElement::Head, QColor(140, 90, 60));
    AnimationChoice choice;
    choice.kinds = {*animationOfName(name)};
    choice.moreLines = {QStringLiteral("Ligne trois"), QStringLiteral("Ligne quatre")};
    ScalableOptions options; // the stage's own width: stage pixels
    const Animation frames = renderAnimation(renderer.stage(), options, choice);
    QCOMPARE(delaysOf(frames), delays);
    const QImage still = renderScalable(renderer.stage(), options);
    QCOMPARE(frames.front().image, still);
    int moved = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        // A wave or a swing passes through the still pose halfway.
        const QRect changed = changedArea(still, frames[i].image);
        moved += !changed.isEmpty();
        QVERIFY2(changed.isEmpty() || moving.contains(changed),
                 qPrintable(QStringLiteral("frame %1 changed at %2,%3 %4x%5")
                                .arg(i)
                                .arg(changed.x())
                                .arg(changed.y())
                                .arg(changed.width())
                                .arg(changed.height())));
    }
    QVERIFY(moved >= int(frames.size()) - 2);
    if (name == u"cligne") {
        // The lids take the head's colour.
        const QImage closed = frames.back().image;
        int lid = 0;
        for (int y = 196; y < 232; ++y)
            for (int x = 100; x < 266; ++x)
                lid += closed.pixel(x, y) == qRgb(140, 90, 60) &&
                       still.pixel(x, y) != qRgb(140, 90, 60);
        QVERIFY2(lid > 100, qPrintable(QString::number(lid)));
    }
}

// Together, the loop lasts the longest period, 3.2 s, and each tick's pose
// combines every animation's.
void TestAnimations::severalTogetherShareOneLoop()
{
    AnimationChoice choice;
    choice.kinds = {AnimationKind::Wave, AnimationKind::Blink};
    QCOMPARE(loopTicks(choice), 40);
    const std::array<QString, 2> lines{QStringLiteral("a"), QStringLiteral("b")};
    const Pose last = poseAt(choice, 39, lines);
    QVERIFY(last.eyesClosed);
    QCOMPARE(last.handAngle, -12.0);
    QCOMPARE(poseAt(choice, 13, lines).handAngle, 18.0);
    QVERIFY(!poseAt(choice, 13, lines).eyesClosed);
    QCOMPARE(poseAt(choice, 0, lines), Pose());
}

void TestAnimations::commandLine()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QString err;
    QCOMPARE(runProgram({"--animation", "cligne,salue", "--size", "4", "--output", "a.png"}, &err),
             0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // An animated PNG: acTL before the pixels, as many frames as the loop.
    QFile file(QStringLiteral("a.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.indexOf("acTL") > 0 && bytes.indexOf("acTL") < bytes.indexOf("IDAT"));
    QCOMPARE(bytes.count("fcTL"), 40);
    QCOMPARE(QImage(QStringLiteral("a.png")).size(), QSize(115, 128));
    for (const QStringList &bad :
         {QStringList{"--animation", "danse", "--output", "b.gif"},
          QStringList{"--animation", "salue", "--output", "b.jpg"},
          QStringList{"--animation", "salue", "--output", "b.svg"},
          QStringList{"--animation", "salue", "--width", "1025", "--output", "b.gif"}}) {
        QCOMPARE(runProgram(bad, &err), 2);
        QVERIFY2(err.section(u'\n', 0, 0).contains("--animation"), qPrintable(err));
    }
    QVERIFY(!QFile::exists("b.gif") && !QFile::exists("b.jpg") && !QFile::exists("b.svg"));
}

// The animations and lines 3 and 4 go into the design a picture carries; a
// picture made from that design moves again; a design without them still
// opens, and one naming an unknown animation, or one twice, is refused.
void TestAnimations::designsKeepTheirAnimation()
{
    WorkingFolder folder;
    folder.writeAllParts();
    QString err;
    QCOMPARE(runProgram({"--animation", "alterne,cligne", "--line3", "Trois", "--line4", "Quatre",
                         "--size", "4", "--output", "a.webp"},
                        &err),
             0);
    const Design design = readDesignFile(QStringLiteral("a.webp"));
    QCOMPARE(design.animations, std::vector<QString>({"alterne", "cligne"}));
    QCOMPARE(design.moreLines, (std::array<QString, 2>{"Trois", "Quatre"}));
    QCOMPARE(designFromJson(designToJson(design)), design);

    QCOMPARE(runProgram({"--design", "a.webp", "--output", "b.png"}, &err), 0);
    QFile file(QStringLiteral("b.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("fcTL"), 3); // lines 1-2 open, 3-4 open, 3-4 closed
    QCOMPARE(readDesignFile(QStringLiteral("b.png")).animations, design.animations);

    Design still = design;
    still.animations.clear();
    still.moreLines = {};
    QVERIFY(!designToJson(still).contains("animation"));
    QByteArray json = designToJson(design);
    QVERIFY(json.contains("\"cligne\""));
    for (const QByteArray &bad : {QByteArray("\"danse\""), QByteArray("\"alterne\"")}) {
        QByteArray changed = json;
        changed.replace("\"cligne\"", bad);
        QVERIFY_THROWS_EXCEPTION(QuiroError, designFromJson(changed));
    }
}

QTEST_MAIN(TestAnimations)
#include "tst_animations.moc"
