/*
 * Checks how the editors look on screen. Face names a form asks for are mapped through FontFaces
 * to installed, scalable faces at the requested pixel size, and every face's candidate list must
 * end in an installed fallback. Bold must draw measurably more ink than regular. The caption box,
 * label and button must keep their fixed styling. The font tests compare the QFont that FontFaces
 * returns with the QFontInfo of what the system actually matched, so they depend on the fonts
 * installed on the machine.
 */
#include "platform/editors/CaptionBox.h"
#include "platform/editors/FontFaces.h"
#include "platform/editors/OfficeButton.h"
#include "platform/editors/TextLabel.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

class TestEditorLooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void facesMapToInstalledFaces_data();
    void facesMapToInstalledFaces();
    void everyFaceEndsInAnInstalledFace_data();
    void everyFaceEndsInAnInstalledFace();
    void boldIsVisiblyHeavier_data();
    void boldIsVisiblyHeavier();
    void captionBoxIsAFixedWhiteBoxWithoutFocus();
    void labelPaintsItsOwnBackground();
    void officeButtonIsNeverTheDefault();
};

// Rows whose family differs from face are substitutions; in every row drawn equals pixels, so no
// face is rescaled.
void TestEditorLooks::facesMapToInstalledFaces_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("family"); // the face drawn with
    QTest::addColumn<int>("drawn");      // the pixel size it is drawn at
    // The terminal face: a monospace face at the form's size (its cell 7.2 pixels wide).
    QTest::newRow("terminal") << QStringLiteral("HE_TERMINAL") << 12 << false << QStringLiteral("Liberation Mono") << 12;
    QTest::newRow("tahoma") << QStringLiteral("Tahoma") << 15 << false << QStringLiteral("Tahoma") << 15;
    // Wine's Tahoma Bold draws thin strokes: the bold face is one with its widths and heavy strokes.
    QTest::newRow("tahoma bold") << QStringLiteral("Tahoma") << 12 << true << QStringLiteral("DejaVu Sans Condensed") << 12;
    // Wine's MS Sans Serif has fixed sizes only: a scalable face stands in at every size.
    QTest::newRow("ms sans serif") << QStringLiteral("MS Sans Serif") << 11 << false << QStringLiteral("Liberation Sans") << 11;
    QTest::newRow("ms sans serif, larger") << QStringLiteral("MS Sans Serif") << 16 << false
                                           << QStringLiteral("Liberation Sans") << 16;
    QTest::newRow("times new roman") << QStringLiteral("Times New Roman") << 19 << false
                                     << QStringLiteral("Liberation Serif") << 19;
    QTest::newRow("arial") << QStringLiteral("Arial") << 12 << false << QStringLiteral("Liberation Sans") << 12;
    QTest::newRow("courier new") << QStringLiteral("Courier New") << 12 << false << QStringLiteral("Liberation Mono") << 12;
    QTest::newRow("a face of its own") << QStringLiteral("DejaVu Serif") << 14 << false << QStringLiteral("DejaVu Serif") << 14;
}

void TestEditorLooks::facesMapToInstalledFaces()
{
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, family);
    QFETCH(int, drawn);
    const QFont font = FontFaces::font(face, pixels, bold);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), drawn);
    QCOMPARE(font.bold(), bold);
    // QFontInfo reports the face the font database really matched, which differs from the request
    // when a family is not installed.
    const QFontInfo info(font);
    // A matched family may carry a bracketed foundry after a space, so a name starting with the
    // family followed by " [" is accepted too.
    QVERIFY2(info.family() == family || info.family().startsWith(family + " ["), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), drawn);
    QCOMPARE(info.bold(), bold);
    // Only a scalable face grows with the screen's scale.
    QVERIFY(QFontDatabase::isScalable(family));
}

void TestEditorLooks::everyFaceEndsInAnInstalledFace_data()
{
    QTest::addColumn<QString>("face");
    for (const char *face : {"HE_TERMINAL", "Tahoma", "MS Sans Serif", "Times New Roman", "Arial", "Courier New"})
        QTest::newRow(face) << QString::fromLatin1(face);
}

void TestEditorLooks::everyFaceEndsInAnInstalledFace()
{
    QFETCH(QString, face);
    // At least two entries means a fallback follows the first choice; the last must be installed,
    // so the list ends in a face the system has.
    const QStringList candidates = FontFaces::candidates(face);
    QVERIFY(candidates.size() >= 2);
    QVERIFY(candidates.constLast().startsWith("DejaVu"));
    QVERIFY(QFontDatabase::hasFamily(candidates.constLast()));
}

// The dark pixels of a word drawn black on white, as the screen would show it.
static int ink(const QFont &font, const QString &word)
{
    // The canvas is the word's bounding box plus 8 pixels each way, about 4 pixels of margin
    // around the centred text, so no stroke is clipped.
    QImage image(QFontMetrics(font).boundingRect(word).size() + QSize(8, 8), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, word);
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

void TestEditorLooks::boldIsVisiblyHeavier_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    // The column headers and group footers, the caption of the top bar, the ? and i buttons.
    QTest::newRow("tahoma 12") << QStringLiteral("Tahoma") << 12;
    QTest::newRow("tahoma 15") << QStringLiteral("Tahoma") << 15;
    QTest::newRow("tahoma 16") << QStringLiteral("Tahoma") << 16;
    QTest::newRow("ms sans serif 11") << QStringLiteral("MS Sans Serif") << 11;
    QTest::newRow("arial 12") << QStringLiteral("Arial") << 12;
    QTest::newRow("times new roman 19") << QStringLiteral("Times New Roman") << 19;
}

// The print shows bold texts bold: on screen their strokes carry clearly more ink than regular ones.
void TestEditorLooks::boldIsVisiblyHeavier()
{
    QFETCH(QString, face);
    QFETCH(int, pixels);
    const QString word = QStringLiteral("Ch.Assistenza");
    // The same word at the same size is drawn regular and then bold, so only the weight differs
    // between the two counts.
    const int regular = ink(FontFaces::font(face, pixels), word);
    const int bold = ink(FontFaces::font(face, pixels, true), word);
    QVERIFY(regular > 0);
    // bold * 4 >= regular * 5 asks for at least 25 percent more dark pixels in integer arithmetic:
    // with regular at 400, bold needs 500 or more.
    QVERIFY2(bold * 4 >= regular * 5, qPrintable(QString("bold %1 dark pixels, regular %2").arg(bold).arg(regular)));
}

// The box must keep its fixed 217 by 19 size even after a text far longer than it holds; it takes
// no focus and draws a plain one-pixel frame on white.
void TestEditorLooks::captionBoxIsAFixedWhiteBoxWithoutFocus()
{
    CaptionBox box;
    box.setFixedSize(217, 19);
    QCOMPARE(box.focusPolicy(), Qt::NoFocus);
    QCOMPARE(box.frameShape(), QFrame::Box);
    QCOMPARE(box.frameShadow(), QFrame::Plain);
    QCOMPARE(box.lineWidth(), 1);
    QVERIFY(box.autoFillBackground());
    QCOMPARE(box.palette().color(QPalette::Window), QColor(Qt::white));
    box.setText(QStringLiteral("A RATHER LONGER TEXT THAN THE BOX CAN HOLD AT ALL"));
    QCOMPARE(box.size(), QSize(217, 19));
}

void TestEditorLooks::labelPaintsItsOwnBackground()
{
    TextLabel label(QStringLiteral("Nominativo"));
    // The first colour goes to the text role and the second to the window role, which
    // autoFillBackground then paints.
    label.setColors(QColor(0, 128, 0), QColor(244, 243, 234));
    QVERIFY(label.autoFillBackground());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(label.palette().color(QPalette::Window), QColor(244, 243, 234));
}

void TestEditorLooks::officeButtonIsNeverTheDefault()
{
    // Neither autoDefault nor default, so Enter in a dialog does not press this button through
    // Qt's default-button handling.
    OfficeButton button(QStringLiteral("Conferma"));
    QVERIFY(!button.autoDefault());
    QVERIFY(!button.isDefault());
}

QTEST_MAIN(TestEditorLooks)
#include "tst_editorlooks.moc"
