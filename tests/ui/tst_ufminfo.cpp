/*
 * Tests the information dialog and the main window's two hidden document buttons, with the program
 * folder pointed at a temporary directory and every ShellOpen call recorded through a watcher
 * instead of reaching the desktop. initTestCase builds one TFFMAIN and one TFFINFO and publishes
 * them through the FFMAIN and FFINFO globals, which TFFMAIN::openDocument reads. init and cleanup
 * reset the recorded openings and the folder's contents around every test and every data row. Each
 * check then shows, clicks or reads that single shared dialog and compares layout, colours, texts
 * and the recorded openings.
 */
#include "app/ShellOpen.h"
#include "data/UDM1.h"
#include "platform/editors/BevelPanel.h"
#include "platform/editors/HyperLinkEdit.h"
#include "ui/CalStart.h"
#include "ui/UFMINFO.h"

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

class tst_UFMINFO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void window();
    void documents_data();
    void documents();
    void linkOpensOnOneClick();
    void memoShowsItsFourLinesWhole();
    void escapeLeavesItOpen();
    void stripsInTheLightEdgeColour();

private:
    QStringList m_opened;
    QTemporaryDir m_dir;
    std::unique_ptr<TFFMAIN> m_main;
    std::unique_ptr<TFFINFO> m_info;
};

void tst_UFMINFO::initTestCase()
{
    // The trailing slash matters because openDocument builds paths as ProgramFolder + name, so
    // "calhelp.pdf" becomes a file inside the temporary directory.
    ProgramFolder = m_dir.path() + u'/';
    m_main = std::make_unique<TFFMAIN>();
    FFMAIN = m_main.get();
    m_info = std::make_unique<TFFINFO>();
    FFINFO = m_info.get();
    // Each call is stored as one string "file|params|dir|show", so a test can compare a whole
    // call, empty fields included, in one QCOMPARE.
    setShellOpenWatcher([this](const QString &f, const QString &p, const QString &d, int show) {
        m_opened << QStringList{f, p, d, QString::number(show)}.join(u'|');
    });
}

void tst_UFMINFO::cleanupTestCase()
{
    // The watcher and globals are cleared here, before the members destroy the two windows, so
    // nothing reaches the windows through the globals afterwards.
    setShellOpenWatcher({});
    FFINFO = nullptr;
    FFMAIN = nullptr;
}

void tst_UFMINFO::init()
{
    // Each test, and each data row, sees only the openings its own clicks caused.
    m_opened.clear();
}

void tst_UFMINFO::cleanup()
{
    QDir dir(m_dir.path());
    // removeRecursively deletes the directory itself too, so it is made again and the next row
    // starts from an empty program folder.
    dir.removeRecursively();
    QDir().mkpath(m_dir.path());
}

void tst_UFMINFO::window()
{
    QCOMPARE(FFINFO->windowTitle(), QString("DOCUMENTAZIONE - INFORMATIVE"));
    QVERIFY(FFINFO->isModal());
    FFINFO->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFINFO));
    // The client height matches the panels' fixed heights: 9 + 39 + 102 = 150.
    QCOMPARE(FFINFO->size(), QSize(391, 150)); // 399 x 184 with its frame
    QCOMPARE(FFINFO->Panel1->height(), 9);
    QCOMPARE(FFINFO->Panel2->height(), 39);
    QCOMPARE(FFINFO->Panel3->height(), 102);
    const QStringList lines = FFINFO->Memo1->toPlainText().split(u'\n');
    QCOMPARE(lines, (QStringList{"La documentazione e le informative relative ",
                                 "alle evoluzioni dell'callistro sono residenti",
                                 "nel ns. sito web (causa frequenti", "evoluzioni del software)."}));
    for (QTextBlock b = FFINFO->Memo1->document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(!FFINFO->Memo1->isReadOnly());
    QCOMPARE(FFINFO->Memo1->font().pixelSize(), 19);
    QCOMPARE(FFINFO->Memo1->palette().color(QPalette::Text), QColor(117, 117, 117));
    QCOMPARE(FFINFO->Memo1->palette().color(QPalette::Base), QColor(242, 240, 227));
    QCOMPARE(FFINFO->cxHyperLinkEdit4->geometry(), QRect(57, 8, 272, 24));
    QCOMPARE(FFINFO->cxHyperLinkEdit4->focusPolicy(), Qt::NoFocus);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A tolerance of one pixel allows for rounding when the window and screen widths differ by an
    // odd amount.
    QVERIFY(qAbs(FFINFO->geometry().center().x() - screen.center().x()) <= 1);
    FFINFO->hide();
}

void tst_UFMINFO::documents_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("present"); // what lies in the program folder
    // A trailing '/' in "present" makes the test create a directory of that name instead of a
    // file.
    QTest::addColumn<QString>("opened");  // empty: the information window is shown instead
    QTest::newRow("? with the manual") << "BBHelp" << "calhelp.pdf" << "calhelp.pdf";
    QTest::newRow("? without it") << "BBHelp" << "calinfo.pdf" << "";
    QTest::newRow("i with the sheet") << "BBInforma" << "calinfo.pdf" << "calinfo.pdf";
    QTest::newRow("i without it") << "BBInforma" << "calhelp.pdf" << "";
    QTest::newRow("a folder counts as missing") << "BBHelp" << "calhelp.pdf/" << "";
}

void tst_UFMINFO::documents()
{
    QFETCH(QString, button);
    QFETCH(QString, present);
    QFETCH(QString, opened);
    if (present.endsWith(u'/'))
        QVERIFY(QDir(m_dir.path()).mkdir(present.chopped(1)));
    else
        QVERIFY(QFile(m_dir.filePath(present)).open(QIODevice::WriteOnly));

    bool infoShown = false;
    // The zero timer fires inside exec's event loop when the dialog is shown modally; it records
    // whether FFINFO is the active modal widget and closes it so exec returns and click() comes
    // back.
    QTimer::singleShot(0, [&] {
        infoShown = QApplication::activeModalWidget() == FFINFO;
        FFINFO->close();
    });
    auto *b = FFMAIN->findChild<QPushButton *>(button);
    QVERIFY(b);
    // click() still emits clicked on a hidden button, so the handlers can be driven although no
    // user can reach them.
    QVERIFY(!b->isVisible() && !b->isVisibleTo(FFMAIN)); // nothing makes them visible
    b->click();
    if (opened.isEmpty()) {
        QVERIFY(infoShown);
        QVERIFY(m_opened.isEmpty());
    } else {
        QVERIFY(!infoShown);
        // Expected call: the bare document name, empty parameters, the program folder as the
        // working directory and the show value the code passes.
        QCOMPARE(m_opened, QStringList{opened + "||" + ProgramFolder + "|5"});
    }
    // The lambda captures infoShown by reference, so it has to run here, while that local still
    // exists, and not after the function returns.
    QCoreApplication::processEvents(); // let the pending timer of the opened case run out
}

void tst_UFMINFO::linkOpensOnOneClick()
{
    FFINFO->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFINFO));
    QTest::mouseClick(FFINFO->cxHyperLinkEdit4, Qt::LeftButton);
    // The link opens the documentation address with empty parameters and directory and a show
    // value of 3.
    QCOMPARE(m_opened, QStringList{TFFINFO::DocumentationAddress + "|||3"});
    QTest::mouseDClick(FFINFO->cxHyperLinkEdit4, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1); // the second press of a double click opens nothing
    FFINFO->hide();
}

void tst_UFMINFO::memoShowsItsFourLinesWhole()
{
    FFINFO->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFINFO));
    QTextEdit *memo = FFINFO->Memo1;
    QCOMPARE(QFontInfo(memo->font()).family(), QString("Liberation Serif")); // Times New Roman's metrics
    QCOMPARE(QFontInfo(memo->font()).pixelSize(), 19);
    // Each line within the width the memo lays text out in, all four within its height.
    const QFontMetricsF metrics(memo->font());
    const qreal margin = memo->document()->documentMargin();
    // The room is the viewport width less the document margin on both sides, the width one
    // unwrapped line may take.
    const qreal room = memo->viewport()->width() - 2 * margin;
    for (const QString &line : memo->toPlainText().split(u'\n')) {
        const qreal width = metrics.horizontalAdvance(line);
        QVERIFY2(width <= room, qPrintable(QString("%1 > %2: %3").arg(width).arg(room).arg(line)));
    }
    // Four line spacings plus top and bottom margins must fit in the viewport height, or the last
    // line would be cut or scrolled.
    QVERIFY(4 * metrics.lineSpacing() + 2 * margin <= memo->viewport()->height());
    // And so the memo itself, as laid out without wrapping: nothing wider or taller than its
    // viewport, nothing to scroll to.
    const QSizeF laidOut = memo->document()->documentLayout()->documentSize();
    QVERIFY2(laidOut.height() <= memo->viewport()->height(), qPrintable(QString::number(laidOut.height())));
    QVERIFY2(memo->document()->idealWidth() <= memo->viewport()->width(), qPrintable(QString::number(memo->document()->idealWidth())));
    QVERIFY(!memo->verticalScrollBar()->isVisible());
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    // A maximum of zero means there is nothing to scroll to, even if a scroll bar could be shown
    // later.
    QCOMPARE(memo->verticalScrollBar()->maximum(), 0);
    FFINFO->hide();
}

void tst_UFMINFO::escapeLeavesItOpen()
{
    FFINFO->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFINFO));
    FFINFO->Memo1->setFocus();
    // Escape is sent first to the focused memo and then to the dialog itself, and neither closes
    // it.
    QTest::keyClick(FFINFO->Memo1, Qt::Key_Escape);
    QVERIFY(FFINFO->isVisible());
    QTest::keyClick(FFINFO, Qt::Key_Escape);
    QVERIFY(FFINFO->isVisible());
    FFINFO->close(); // the close box
    QVERIFY(!FFINFO->isVisible());
}

void tst_UFMINFO::stripsInTheLightEdgeColour()
{
    const QPalette &pal = FFINFO->palette();
    // The two roles must differ, or the checks below could not tell whether the strips use
    // Midlight or Light.
    QVERIFY(pal.color(QPalette::Midlight) != pal.color(QPalette::Light));
    QCOMPARE(FFINFO->Panel1->color(), pal.color(QPalette::Midlight));
    QCOMPARE(FFINFO->Panel2->color(), pal.color(QPalette::Midlight));
    QCOMPARE(FFINFO->Panel3->color(), pal.color(QPalette::Button));
}

QTEST_MAIN(tst_UFMINFO)
#include "tst_ufminfo.moc"
