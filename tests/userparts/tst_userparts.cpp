// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own parts: a picture imported as a part (fitted to its family's
// box, its transparency made a key colour the picture does not use, written
// under the next free number into the user's part folder), unreadable
// pictures refused with nothing written, and the part browser's import,
// drop, trash and place beside the stage.
#include "app/PartBrowser.h"
#include "base/QuiroError.h"
#include "editor/Editor.h"
#include "editor/UserParts.h"
#include "output/WebpEncoder.h"
#include "stage/KeyColour.h"
#include "stage/PartFile.h"
#include "stage/PartFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowSession.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

using namespace quiro;
using namespace quiro::test;

namespace {

using Session = WindowSession<>;

// The user's part folder for one test, not made yet; unset afterwards.
struct OwnPartFolder
{
    QTemporaryDir root;
    QString path = root.path() + QStringLiteral("/own/Faces");
    OwnPartFolder() { setUserPartFolder(path); }
    ~OwnPartFolder() { setUserPartFolder(QString()); }
    QStringList files() const { return QDir(path).entryList(QDir::Files); }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// 200 x 100: the left half opaque red with a 10 x 10 magenta square at
// (10, 10); the right half blue at alpha 100 above, green at alpha 200 below.
QImage pictureWithAlpha()
{
    QImage picture(200, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            QRgb c = qRgb(255, 0, 0);
            if (x >= 10 && x < 20 && y >= 10 && y < 20)
                c = qRgb(255, 0, 255);
            else if (x >= 100)
                c = y < 50 ? qRgba(0, 0, 255, 100) : qRgba(0, 160, 0, 200);
            picture.setPixel(x, y, c);
        }
    return picture;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

class TestUserParts : public QObject
{
    Q_OBJECT

private slots:
    void importedPictureIsKeyedAndFittedToTheBox();
    void importTakesTheNextFreeNumber();
    void importReadsEachPictureFormat_data();
    void importReadsEachPictureFormat();
    void unreadablePictureWritesNothing_data();
    void unreadablePictureWritesNothing();
    void browserImportsDropsAndTrashes();
    void browserOpensBesideTheStage_data();
    void browserOpensBesideTheStage();
};

void TestUserParts::importedPictureIsKeyedAndFittedToTheBox()
{
    Session s;
    OwnPartFolder own;
    const QString source = s.folder.path() + QStringLiteral("/chapeau.png");
    QVERIFY(pictureWithAlpha().save(source, "PNG"));

    const PartName part = importPictureAsPart(source, AvatarElement::Hat);
    QCOMPARE(part.text(), QStringLiteral("Ca31")); // after the 30 stock hats
    QCOMPARE(own.files(), QStringList{QStringLiteral("Ca31.bmp")});
    QFile file(own.path + QStringLiteral("/Ca31.bmp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(int(bytes[28]), 24); // bits per pixel

    const QImage image = loadBitmapFile(file.fileName()).image;
    QCOMPARE(image.size(), QSize(327, 256)); // the hat's reset box
    const QRgb key = keyColourOf(image);
    // The key is none of the picture's colours (magenta, its first choice, is
    // in the picture).
    for (const QRgb used : {qRgb(255, 0, 0), qRgb(255, 0, 255), qRgb(0, 160, 0)})
        QVERIFY(!near(key, used, 3));

    // A hat sits at the bottom of the top middle of its box, where hats
    // draw: from 20 % to 80 % across (65 to 260) and 5 % to 50 % down (12 to
    // 127). 200 x 100 fitted there is 196 x 98, from (65, 30); the blue
    // quarter (alpha 100) is left out.
    const QRect drawn = drawnBounds(image, key);
    QCOMPARE(drawn, QRect(65, 30, 196, 98));
    // Picture point p lands at (65, 30) + p * 0.98.
    auto at = [&](int x, int y) { return image.pixel(65 + int(x * 0.98), 30 + int(y * 0.98)); };
    QCOMPARE(at(50, 75), qRgb(255, 0, 0) | 0xff000000u);
    QCOMPARE(at(15, 15), qRgb(255, 0, 255) | 0xff000000u);
    QCOMPARE(at(150, 25), key);                     // alpha 100: transparent
    QVERIFY(near(at(150, 75), qRgb(0, 160, 0), 2)); // alpha 200: opaque green
    // Nothing of the opaque half turned into the key.
    for (int y = 1; y < 99; ++y)
        for (int x = 1; x < 99; ++x)
            QVERIFY(at(x, y) != key);

    // The editor loads it like any part.
    s.editor().pickPart(AvatarElement::Hat, part);
    QVERIFY(s.desktop.errors.isEmpty());
    QCOMPARE(s.layer(LayerId::Ca).partName().text(), QStringLiteral("Ca31"));
    QCOMPARE(s.layer(LayerId::Ca).box(), (Box{20, 60, 327, 256}));
}

// The next number is past every numbered part of the family in any folder,
// and past anything else holding a part's name, so the new file neither hides
// nor is hidden.
void TestUserParts::importTakesTheNextFreeNumber()
{
    Session s;
    OwnPartFolder own;
    const QString source = s.folder.path() + QStringLiteral("/lunettes.png");
    QVERIFY(pictureWithAlpha().save(source, "PNG"));
    QVERIFY(QDir().mkpath(own.path));
    writeBmp24(own.path + QStringLiteral("/Lu20.bmp"),
               makePartImage(6, 5, qRgb(255, 0, 255), QRect(1, 1, 4, 3), qRgb(1, 2, 3)));
    QCOMPARE(importPictureAsPart(source, AvatarElement::Glasses).text(), QStringLiteral("Lu21"));
    // A folder of the next name in the working Faces/ is skipped.
    QVERIFY(QDir().mkpath(s.folder.facesPath(QStringLiteral("Lu22"))));
    QCOMPARE(importPictureAsPart(source, AvatarElement::Glasses).text(), QStringLiteral("Lu23"));
    // An empty family starts after the stock count: the glasses have 15.
    QCOMPARE(importPictureAsPart(source, AvatarElement::Beard).text(), QStringLiteral("Ba16"));
    // The heads are a family too; the feet are not numbered.
    QCOMPARE(importPictureAsPart(source, AvatarElement::Head).text(), QStringLiteral("Face10"));
    QVERIFY_THROWS_EXCEPTION(QuiroError, importPictureAsPart(source, AvatarElement::Feet));
    QCOMPARE(partNumbersOf(QStringLiteral("Lu")).mid(14), (QList<int>{15, 20, 21, 23}));
}

void TestUserParts::importReadsEachPictureFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("png") << "orange.png" << QByteArray("png") << 0;
    QTest::newRow("jpeg") << "orange.jpg" << QByteArray("jpeg") << 12;
    QTest::newRow("bmp") << "orange.bmp" << QByteArray("bmp") << 0;
    QTest::newRow("webp") << "orange.webp" << QByteArray("webp") << 0;
    QTest::newRow("svg") << "orange.svg" << QByteArray("svg") << 0;
    // What is in the file decides, not its name.
    QTest::newRow("png_named_jpg") << "orange2.jpg" << QByteArray("png") << 0;
    QTest::newRow("svg_named_png") << "orange2.png" << QByteArray("svg") << 0;
}

// A 40 x 20 picture, its left half orange and its right half empty
// (transparent, or white where the format has no transparency), as a part of
// the glasses (203 x 81): the orange half drawn, the empty half left out
// where the format can say so. The drawn bounds of the formats without
// transparency take in the white half too: only top, height and left are
// the orange's.
void TestUserParts::importReadsEachPictureFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(int, tolerance);
    Session s;
    OwnPartFolder own;
    const QRgb orange = qRgb(255, 128, 0);
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, orange);
    const QString path = s.folder.path() + QLatin1Char('/') + name;
    if (format == "webp") {
        writeFile(path, encodeWebp(picture));
    } else if (format == "svg") {
        writeFile(path, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                        "width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
                        "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff8000\"/>"
                        "</svg>\n");
    } else {
        QImage written = picture;
        if (format != "png") {
            written = QImage(40, 20, QImage::Format_RGB32);
            written.fill(Qt::white);
            QPainter(&written).drawImage(0, 0, picture);
        }
        QVERIFY(written.save(path, format.constData()));
    }

    const PartName part = importPictureAsPart(path, AvatarElement::Glasses);
    QCOMPARE(part.text(), QStringLiteral("Lu16"));
    const QImage image = loadBitmapFile(own.path + QStringLiteral("/Lu16.bmp")).image;
    QCOMPARE(image.size(), QSize(203, 81));
    const QRgb key = keyColourOf(image);
    // Glasses sit at eye level: from 20 % to 90 % down their box (16 to 71),
    // all across it but its border (1 to 201). 40 x 20 fitted there is 112 x
    // 56, centred: from (45, 16).
    const QRect drawn = drawnBounds(image, key);
    QVERIFY2(drawn.top() == 16 && drawn.height() == 56 && drawn.left() == 45,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(drawn.x())
                            .arg(drawn.y())
                            .arg(drawn.width())
                            .arg(drawn.height())));
    QVERIFY2(near(image.pixel(70, 40), orange, tolerance),
             qPrintable(QColor(image.pixel(70, 40)).name()));
    QVERIFY(image.pixel(70, 40) != key);
    const bool hasAlpha = format == "png" || format == "webp" || format == "svg";
    if (hasAlpha)
        QCOMPARE(image.pixel(130, 40), key);
    else
        QVERIFY(near(image.pixel(130, 40), qRgb(255, 255, 255), tolerance));
}

void TestUserParts::unreadablePictureWritesNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // "missing": no file; "folder": a folder
    QTest::addColumn<QString>("said");
    const QString notAPicture = QStringLiteral("n'est pas une image valide.");
    QTest::newRow("missing") << QByteArray("missing")
                             << QStringLiteral("Impossible d'ouvrir le fichier");
    QTest::newRow("folder") << QByteArray("folder")
                            << QStringLiteral("Impossible d'ouvrir le fichier");
    QTest::newRow("empty") << QByteArray() << notAPicture;
    QTest::newRow("text") << QByteArray("Bonjour, ceci n'est pas une image.\n") << notAPicture;
    QTest::newRow("truncated_png")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18) << notAPicture;
    QTest::newRow("webp_header_only") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << notAPicture;
    QTest::newRow("markup_not_svg") << QByteArray("<html><body>Non</body></html>") << notAPicture;
    QTest::newRow("svg_without_size")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>")
        << notAPicture;
}

void TestUserParts::unreadablePictureWritesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    Session s;
    OwnPartFolder own;
    const QString path = s.folder.path() + QStringLiteral("/image.png");
    if (content == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (content != "missing")
        writeFile(path, content);

    QString message;
    try {
        importPictureAsPart(path, AvatarElement::Hair);
    } catch (const QuiroError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(said) && message.contains(path), qPrintable(message));
    QVERIFY(!QFileInfo::exists(own.path)); // not even the folder
    QCOMPARE(partNumbersOf(QStringLiteral("Ch")).size(), 48);
}

// "Importer une image…" makes the part and puts it on in one step; a drop of
// two files, the first unreadable, reports it and still brings the second in;
// a user's part goes to the trash after a confirmation, a stock one never.
void TestUserParts::browserImportsDropsAndTrashes()
{
    Session s;
    OwnPartFolder own;
    // The trash is the home folder's, where the part lies: both in the test's
    // own folder.
    const QByteArray home = qgetenv("HOME"), dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", own.root.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", own.root.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", dataHome);
    });
    const QString source = s.folder.path() + QStringLiteral("/coiffure.png");
    QVERIFY(pictureWithAlpha().save(source, "PNG"));
    s.editor().selectElement(Element::Hair);
    s.editor().nudge(HoldAction::Right);
    const Box moved = s.layer(LayerId::Ch).box();

    PartBrowser browser(s.editor(), s.desktop, s.desktop, s.window.get());
    auto *grid = browser.findChild<QListWidget *>(QStringLiteral("partGrid"));
    auto *import = browser.findChild<QPushButton *>(QStringLiteral("partImport"));
    auto *trash = browser.findChild<QPushButton *>(QStringLiteral("partTrash"));
    QVERIFY(grid && import && trash);
    QVERIFY(import->isEnabled());
    QVERIFY(!trash->isEnabled()); // Ch5, a stock part

    s.desktop.answers << source;
    import->click();
    QCOMPARE(s.desktop.asked.last(), QStringLiteral("import"));
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch49"));
    QCOMPARE(s.layer(LayerId::Ch).box(), (Box{50, 56, 273, 304}));
    QCOMPARE(browser.shownParts().size(), 49);
    QCOMPARE(grid->currentItem()->text(), QStringLiteral("Ch49"));
    QVERIFY(trash->isEnabled());
    s.editor().undo();
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch5"));
    QCOMPARE(s.layer(LayerId::Ch).box(), moved);
    // Cancelling the file dialog imports nothing.
    import->click();
    QCOMPARE(own.files(), QStringList{QStringLiteral("Ch49.bmp")});

    // A drop: the unreadable file is reported by name, the picture comes in.
    const QString broken = s.folder.path() + QStringLiteral("/cassé.png");
    writeFile(broken, "pas une image");
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(broken), QUrl::fromLocalFile(source)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&browser, &enter);
    QVERIFY(enter.isAccepted());
    QMimeData text;
    text.setText(QStringLiteral("Ch1"));
    QDragEnterEvent textEnter(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
    QCoreApplication::sendEvent(&browser, &textEnter);
    QVERIFY(!textEnter.isAccepted()); // only files are taken
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&browser, &drop);
    QCOMPARE(s.desktop.errors.size(), 1);
    QVERIFY(s.desktop.errors.first().contains(broken));
    QCOMPARE(s.layer(LayerId::Ch).partName().text(), QStringLiteral("Ch50"));
    QCOMPARE(browser.shownParts().size(), 50);

    // The trash: declined, then accepted; the part is in the desktop's trash.
    grid->setCurrentRow(48); // Ch49
    s.desktop.confirmations << false;
    trash->click();
    QCOMPARE(s.desktop.questions.last(),
             QStringLiteral("Mettre votre partie « Ch49 » à la corbeille ?"));
    QCOMPARE(own.files().size(), 2);
    s.desktop.confirmations << true;
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(own.files(), QStringList{QStringLiteral("Ch50.bmp")});
    QVERIFY(QFileInfo::exists(own.root.path() + QStringLiteral("/Trash/files/Ch49.bmp")));
    QCOMPARE(browser.shownParts().size(), 49);
    QCOMPARE(browser.shownParts().back().text(), QStringLiteral("Ch50"));
    // A stock part is never offered, even by the key.
    grid->setCurrentRow(0);
    QVERIFY(!trash->isEnabled());
    const qsizetype asked = s.desktop.questions.size();
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(s.desktop.questions.size(), asked);
    QVERIFY(QFileInfo::exists(s.folder.facesPath(QStringLiteral("Ch1"))));
    // The feet take no picture.
    browser.showElement(AvatarElement::Feet);
    QVERIFY(!import->isEnabled());
    QCOMPARE(s.desktop.errors.size(), 1);
}

void TestUserParts::browserOpensBesideTheStage_data()
{
    QTest::addColumn<QRect>("stage");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("place");
    // The browser likes 760 x 420 and can be as narrow as 500.
    QTest::newRow("room_beside") << QRect(100, 50, 345, 385) << QRect(0, 0, 1920, 1080)
                                 << QRect(453, 50, 760, 420);
    // Narrower, to fit the room right of the stage.
    QTest::newRow("narrowed") << QRect(300, 50, 345, 385) << QRect(0, 0, 1366, 768)
                              << QRect(653, 50, 713, 420);
    // Too little room even when narrowed: as wide as it likes, pushed back to
    // the screen's right edge.
    QTest::newRow("pushed_back_left")
        << QRect(500, 50, 345, 385) << QRect(0, 0, 1280, 1024) << QRect(520, 50, 760, 420);
    QTest::newRow("screen_narrower_than_it")
        << QRect(0, 0, 345, 385) << QRect(0, 0, 640, 480) << QRect(0, 0, 760, 420);
    QTest::newRow("pushed_up_from_the_bottom")
        << QRect(100, 500, 345, 385) << QRect(0, 24, 1920, 876) << QRect(453, 480, 760, 420);
    QTest::newRow("second_screen")
        << QRect(2000, 100, 345, 385) << QRect(1920, 0, 1280, 1024) << QRect(2353, 100, 760, 420);
}

void TestUserParts::browserOpensBesideTheStage()
{
    QFETCH(QRect, stage);
    QFETCH(QRect, available);
    QFETCH(QRect, place);
    QCOMPARE(PartBrowser::placeBesideStage(stage, QSize(760, 420), 500, available), place);
}

QTEST_MAIN(TestUserParts)
#include "tst_userparts.moc"
