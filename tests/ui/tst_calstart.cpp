/*
 * Drives the program's main window through its buttons, list, menus and prints, with the data
 * module, the editor and the info window reached through the globals DM1, FFMAIN, FMFSCAD and
 * FFINFO. The data module is made once for the whole run, while init makes new windows over an
 * emptied store for every test. Each message box goes to an answerer that records it as
 * "caption|text" and returns m_answer. Each shell-open request records its file name in m_opened.
 * Tests check these two lists, the store and the page printed at ProgramFolder + PrintFileName.
 */
#include "app/ShellOpen.h"
#include "data/UDM1.h"
#include "platform/editors/BevelPanel.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridStyle.h"
#include "platform/grid/GridDataController.h"
#include "platform/grid/GridQuickCustomizationPopup.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/RegionalSettings.h"
#include "platform/memdata/StopRequest.h"
#include "platform/editors/DBEdit.h"
#include "platform/editors/HyperLinkEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/editors/OfficeButton.h"
#include "platform/editors/SplitDropDownButton.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"
#include "tests/support/ModalWindow.h"
#include "ui/UFMINFO.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidgetItem>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_CalStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void window();
    void commands_data();
    void commands();
    void focusGoesToInserisciOnShow();
    void stampaDropsDownOnlyFromItsStrip();
    void emptyStoreCommandsDoNothing();
    void inserisciReturnsToTheFocusedCall();
    void inserisciOnAnEmptyStore();
    void modificaChangesTheFocusedCall();
    void listColumns_data();
    void listColumns();
    void dateColumnsShowTheWholeValue_data();
    void dateColumnsShowTheWholeValue();
    void listFollowsTheStore();
    void delInTheListDeletesAtOnce();
    void groupCountsUnderNome_data();
    void groupCountsUnderNome();
    void cancellaThroughTheRealBox_data();
    void cancellaThroughTheRealBox();
    void shownColumnIsHiddenAgainAfterARestart();
    void printTheList();
    void printTheSelectedCall();
    void printThatCannotBeWritten();
    void printCanceledKeepsEarlierPage_data();
    void printCanceledKeepsEarlierPage();
    void longPrintAsksFirst_data();
    void longPrintAsksFirst();
    void commandErrorEndsInTheErrorBox();
    void editorThatCannotOpenShowsTheError();
    void printInARealBrowser();
    void cancella_data();
    void cancella();

private:
    void addCalls(int n);
    void closeWindows();

    // The data module lasts for the whole run, while the three windows are remade in init for each
    // test.
    std::unique_ptr<TDM1> m_dm;
    std::unique_ptr<TFFMAIN> m_main;
    std::unique_ptr<TFMFSCAD> m_editor;
    std::unique_ptr<TFFINFO> m_info;
    QTemporaryDir m_dir;
    // Each box shown, in order, as "caption|text".
    QStringList m_boxes;
    QStringList m_opened;
    // Every recorded box gets this answer. init sets it back to No before each test.
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::No;
};

void tst_CalStart::initTestCase()
{
    m_dm = std::make_unique<TDM1>();
    DM1 = m_dm.get();
    // The executable path lies inside the test's temporary folder.
    m_dm->setExecutablePath(m_dir.filePath("callistro"));
    m_dm->DataModuleCreate();
    // Only the first argument, the file name, is kept.
    setShellOpenWatcher([this](const QString &f, const QString &, const QString &, int) { m_opened << f; });
}

void tst_CalStart::cleanupTestCase()
{
    // The windows go before the data module, the reverse of the order in which they were made.
    closeWindows();
    MessageBoxes::setAnswerer({});
    setShellOpenWatcher({});
    m_dm.reset();
    DM1 = nullptr;
}

// Each test starts on new windows over an empty store, whatever the one before left behind.
void tst_CalStart::init()
{
    closeWindows();
    m_boxes.clear();
    m_opened.clear();
    m_answer = MessageBoxes::Answer::No;
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &caption, const QString &text) {
        m_boxes << caption + u'|' + text;
        return m_answer;
    });
    // This puts back the normal handler, since editorThatCannotOpenShowsTheError installs one that
    // throws.
    DM1->ScadData->setAfterInsert([] { DM1->ScadDataAfterInsert(); });
    // Closing and reopening empties the store, so every test starts counting its calls from zero.
    DM1->ScadData->close();
    DM1->ScadData->open();
    const QFileInfo print(ProgramFolder + PrintFileName);
    // printThatCannotBeWritten leaves a folder where the print file goes. It must be removed here,
    // or later prints cannot write.
    if (print.isDir())
        QVERIFY(QDir().rmdir(print.filePath()));
    // Each window's global is set as soon as the window exists, before the next window is made.
    m_main = std::make_unique<TFFMAIN>();
    FFMAIN = m_main.get();
    m_editor = std::make_unique<TFMFSCAD>();
    FMFSCAD = m_editor.get();
    m_info = std::make_unique<TFFINFO>();
    FFINFO = m_info.get();
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
}

void tst_CalStart::closeWindows()
{
    // The windows go in the reverse of the order in which init makes them.
    m_info.reset();
    m_editor.reset();
    m_main.reset();
    FFINFO = nullptr;
    FMFSCAD = nullptr;
    FFMAIN = nullptr;
}

void tst_CalStart::addCalls(int n)
{
    // The names are "Call 0" to "Call n-1", so position k in the store holds "Call k". Tests that
    // use moveTo rely on this.
    for (int i = 0; i < n; ++i) {
        DM1->ScadData->append();
        DM1->ScadDataRagioneSociale->setAsString(QString("Call %1").arg(i));
        DM1->ScadData->post();
    }
}

void tst_CalStart::window()
{
    // The leading and trailing spaces are part of the expected title.
    QCOMPARE(FFMAIN->windowTitle(), QString("  CALLISTRO - Chiamate di assistenza tecnica (Versione freeware 1.0)   "));
    QCOMPARE(FFMAIN->Panel1->height(), 89);
    QCOMPARE(FFMAIN->Panel2->height(), 49);
    QCOMPARE(FFMAIN->Panel8->width(), 168);
    QCOMPARE(FFMAIN->Panel9->height(), 39);
    QCOMPARE(FFMAIN->Panel9->caption(), QString("Ch.Assistenza"));
    QCOMPARE(FFMAIN->Panel10->caption(), QString("Versione free 1.0"));
    QCOMPARE(FFMAIN->Panel5->width(), 142);
    QCOMPARE(FFMAIN->Panel7->width(), 170);
    QCOMPARE(FFMAIN->Panel4->width(), 210);
    QCOMPARE(FFMAIN->StaticText2->width(), 4);
    QCOMPARE(FFMAIN->cxHyperLinkEdit3->geometry(), QRect(25, 4, 176, 28));
    QCOMPARE(FFMAIN->Image1->pixmap().size(), QSize(742, 78));
    QVERIFY(!FFMAIN->BBHelp->isVisibleTo(FFMAIN));
    QVERIFY(!FFMAIN->BBInforma->isVisibleTo(FFMAIN));
    QCOMPARE(FFMAIN->PopupMenu1->actions(), (QList<QAction *>{FFMAIN->StampaHTMLselezione1, FFMAIN->StampaHTMLSelezione2}));
    QCOMPARE(FFMAIN->StampaHTMLselezione1->text(), QString("Stampa HTML (lista selezione)"));
    QCOMPARE(FFMAIN->StampaHTMLSelezione2->text(), QString("Stampa HTML (chiamata selezionata)"));

    // The maker's address is drawn whole in its field, inside the shadow and the margins.
    const QFontMetrics link(FFMAIN->cxHyperLinkEdit3->font());
    QVERIFY(link.horizontalAdvance(TFFMAIN::MakerAddress) <= FFMAIN->cxHyperLinkEdit3->width() - 6);
    // The panels, headers and footers take the colour of the light 3-D edge.
    const QColor light = FFMAIN->palette().color(QPalette::Midlight);
    // Light and Midlight must differ, or the comparisons below could not tell the two colours
    // apart.
    QVERIFY(light != FFMAIN->palette().color(QPalette::Light));
    for (const BevelPanel *p : {FFMAIN->Panel1, FFMAIN->Panel2, FFMAIN->Panel3, FFMAIN->Panel5, FFMAIN->Panel6, FFMAIN->Panel8})
        QCOMPARE(p->color(), light);
    for (const GridStyle *s : {FFMAIN->cxStyle1, FFMAIN->cxStyle3, FFMAIN->cxStyle13})
        QCOMPARE(s->background(), light);
}

void tst_CalStart::commands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("top");
    QTest::newRow("Inserisci") << "BBInserisci" << "Inserisci" << 8;
    QTest::newRow("Modifica") << "BBModifica" << "Modifica" << 40;
    QTest::newRow("Cancella") << "BBCancella" << "Cancella" << 72;
    QTest::newRow("Stampa") << "BBStampa" << "Stampa" << 104;
    QTest::newRow("Esci") << "BBEsci" << "Esci" << 160;
}

void tst_CalStart::commands()
{
    QFETCH(QString, name);
    QFETCH(int, top);
    auto *b = FFMAIN->Panel5->findChild<OfficeButton *>(name);
    QVERIFY(b);
    QTEST(b->text(), "caption");
    // Every button is 121 wide at x 8, and the tops step by 32, except Esci, which sits lower at
    // 160.
    QCOMPARE(b->geometry(), QRect(8, top, 121, 33));
    QCOMPARE(b->font().pixelSize(), 15);
}

void tst_CalStart::focusGoesToInserisciOnShow()
{
    FFMAIN->BBEsci->setFocus();
    FFMAIN->hide();
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
    QCOMPARE(FFMAIN->focusWidget(), static_cast<QWidget *>(FFMAIN->BBInserisci));
    // The tab order follows the column.
    QList<QWidget *> order;
    QWidget *w = FFMAIN->BBInserisci;
    // This walks the focus chain past any widget that is not a push button and keeps the first
    // five buttons it meets.
    for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) {
        while (!qobject_cast<QPushButton *>(w))
            w = w->nextInFocusChain();
        order << w;
    }
    QCOMPARE(order, (QList<QWidget *>{FFMAIN->BBInserisci, FFMAIN->BBModifica, FFMAIN->BBCancella, FFMAIN->BBStampa, FFMAIN->BBEsci}));
}

void tst_CalStart::stampaDropsDownOnlyFromItsStrip()
{
    addCalls(1);
    FFMAIN->move(-300, 0); // room on the small test screen for the menu to open where it should
    SplitDropDownButton *b = FFMAIN->BBStampa;
    // A click at x 20 hits the button's body. Neither that click nor Space or Return opens the
    // menu, and the empty m_opened shows that nothing was printed either.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 16));
    QVERIFY(!FFMAIN->PopupMenu1->isVisible());
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Return);
    QVERIFY(!FFMAIN->PopupMenu1->isVisible());
    QVERIFY(m_opened.isEmpty());

    // This is 7 pixels in from the right edge of the 121-wide button, inside the drop-down strip.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(121 - 7, 16));
    QTRY_VERIFY(FFMAIN->PopupMenu1->isVisible());
    const QRect menu = FFMAIN->PopupMenu1->geometry();
    const QPoint buttonBottom = b->mapToGlobal(QPoint(b->width() / 2, b->height()));
    QCOMPARE(menu.top(), buttonBottom.y());
    // The menu must be centred under the button to within one pixel.
    QVERIFY2(qAbs(menu.center().x() - buttonBottom.x()) <= 1, qPrintable(QString("%1 %2 %3").arg(menu.left()).arg(menu.width()).arg(buttonBottom.x())));
    FFMAIN->PopupMenu1->hide();

    b->setFocus();
    // Alt+Down and Shift+Up each open the menu from the keyboard.
    QTest::keyClick(b, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(FFMAIN->PopupMenu1->isVisible());
    FFMAIN->PopupMenu1->hide();
    QTest::keyClick(b, Qt::Key_Up, Qt::ShiftModifier);
    QTRY_VERIFY(FFMAIN->PopupMenu1->isVisible());
    FFMAIN->PopupMenu1->hide();
}

void tst_CalStart::emptyStoreCommandsDoNothing()
{
    bool dialogShown = false;
    // The timer fires while the clicks below would still be in any dialog. qWait(250) makes sure
    // it has fired before the checks.
    QTimer::singleShot(200, [&] {
        if (QApplication::activeModalWidget())
            dialogShown = true;
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    FFMAIN->BBModifica->click();
    FFMAIN->BBCancella->click();
    FFMAIN->StampaHTMLselezione1->trigger();
    FFMAIN->StampaHTMLSelezione2->trigger();
    QTest::qWait(250);
    QVERIFY(!dialogShown);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!QFile::exists(ProgramFolder + PrintFileName));
}

namespace {

// Runs driver inside the editor's modal loop.
void whileEditorOpen(const std::function<void()> &driver)
{
    whileModalOpen([driver](QWidget *window) {
        // If the modal window is not the editor, QCOMPARE leaves the lambda and driver never runs.
        QCOMPARE(window, static_cast<QWidget *>(FMFSCAD));
        driver();
    }, FMFSCAD);
}

void enterCall(const QString &name)
{
    FMFSCAD->EDITRagioneSociale->setFocus();
    FMFSCAD->EDITRagioneSociale->selectAll();
    QTest::keyClicks(FMFSCAD->EDITRagioneSociale, name);
    // Each Inserisci stores one call and the editor stays open, which is why two calls can be
    // entered in one visit. Stored names come back in upper case.
    QTest::mouseClick(FMFSCAD->BBInserisci, Qt::LeftButton);
}

QStringList names()
{
    QStringList out;
    // Names are listed in the store's record order, not in the list's display order.
    for (quint32 id : DM1->ScadData->recordOrder())
        out << DM1->ScadData->text(id, DM1->ScadDataRagioneSociale);
    return out;
}

} // namespace

void tst_CalStart::inserisciReturnsToTheFocusedCall()
{
    addCalls(3);
    // Position 1 holds "Call 1". After the two inserts the cursor must come back to it.
    DM1->ScadData->moveTo(1);
    whileEditorOpen([] {
        enterCall("nuova uno");
        enterCall("nuova due");
        QTest::mouseClick(FMFSCAD->BBEsci, Qt::LeftButton);
    });
    // click() returns only once the editor's modal loop has run the driver and closed.
    FFMAIN->BBInserisci->click();
    QCOMPARE(names(), (QStringList{"Call 0", "Call 1", "Call 2", "NUOVA UNO", "NUOVA DUE"}));
    QCOMPARE(DM1->ScadData->state(), MemTable::State::Browse);
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString("Call 1"));
}

void tst_CalStart::inserisciOnAnEmptyStore()
{
    whileEditorOpen([] {
        enterCall("prima");
        QTest::mouseClick(FMFSCAD->BBEsci, Qt::LeftButton);
    });
    FFMAIN->BBInserisci->click();
    QCOMPARE(names(), QStringList{"PRIMA"});
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString("PRIMA")); // where the editor left it
}

void tst_CalStart::modificaChangesTheFocusedCall()
{
    addCalls(3);
    DM1->ScadData->moveTo(2);
    // There is no Esci here, so the editor must close after its own Inserisci for click() to
    // return.
    whileEditorOpen([] { enterCall("cambiata"); });
    FFMAIN->BBModifica->click();
    QCOMPARE(names(), (QStringList{"Call 0", "Call 1", "CAMBIATA"}));
    // The changed call keeps its place and the cursor stays on it.
    QCOMPARE(DM1->ScadData->currentPosition(), 2);
}

void tst_CalStart::listColumns_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("visible");
    QTest::newRow("RecId") << "RecId" << "RecId" << false;
    QTest::newRow("Nome") << "RagioneSociale" << "Nome" << true;
    QTest::newRow("Indirizzo") << "Indirizzo" << "Indirizzo" << true;
    QTest::newRow("Riferimento") << "Riferimento1" << "Riferimento" << false;
    QTest::newRow("Fax") << "Fax1" << "Fax 1" << false;
    QTest::newRow("NumScad") << "NumScad" << "NumScad" << false;
    QTest::newRow("Espletata") << "espletata" << "Espletata (E/N)" << true;
    // An empty header marks a field that has no column at all.
    QTest::newRow("no column for email1") << "email1" << "" << false;
}

void tst_CalStart::listColumns()
{
    QFETCH(QString, field);
    QFETCH(QString, header);
    GridColumn *c = FFMAIN->cxGrid1DBTableView1->columnByField(field);
    if (header.isEmpty()) {
        QVERIFY(!c);
        return;
    }
    QVERIFY(c);
    QCOMPARE(c->objectName(), "cxGrid1DBTableView1" + field);
    QCOMPARE(c->displayCaption(), header);
    QTEST(c->isVisible(), "visible");
    // The full column count is checked on every row.
    QCOMPARE(FFMAIN->cxGrid1DBTableView1->columnCount(), 24);
}

void tst_CalStart::dateColumnsShowTheWholeValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("D.H.Prev.INT.") << "dataointervento";
    QTest::newRow("D.H.Richiesta") << "dataorichiesta";
    QTest::newRow("Data Acquisto") << "dataacquisto";
}

// A date with a time, at the widths the list opens with, in the face its cells are drawn with.
void tst_CalStart::dateColumnsShowTheWholeValue()
{
    QFETCH(QString, field);
    DM1->ScadData->append();
    // The value the store is given must come back in the cell unchanged and fit inside it.
    DM1->ScadData->fieldByName(field)->setAsString("05/02/2025 10:00:00");
    DM1->ScadData->post();
    GridBandedTableView *view = FFMAIN->cxGrid1DBTableView1;
    const GridColumn *column = view->columnByField(field);
    QVERIFY(column);
    const QString text = view->cellText(view->controller()->focusedRow(), column);
    QCOMPARE(text, QString("05/02/2025 10:00:00"));
    // The column's content style is used first, then the view's. The font comes from that style
    // only if the style sets one, and otherwise from the view.
    const GridStyle *style = column->contentStyle() ? column->contentStyle() : view->contentStyle();
    const QFont font = style && style->hasFont() ? style->font() : view->font();
    const int room = column->width() - 4; // the cell's margins
    QVERIFY2(QFontMetrics(font).horizontalAdvance(text) <= room,
             qPrintable(QString("%1 pixels in %2").arg(QFontMetrics(font).horizontalAdvance(text)).arg(room)));
}

void tst_CalStart::listFollowsTheStore()
{
    addCalls(3);
    GridDataController *list = FFMAIN->cxGrid1DBTableView1->controller();
    QCOMPARE(list->recordCount(), 3);
    DM1->ScadData->moveTo(2);
    QCOMPARE(list->focusedRecordId(), DM1->ScadData->currentRecordId());
    // Moving the list's focus to the first record moves the store's cursor to position 0.
    list->setFocusedRow(list->rowOfRecord(DM1->ScadData->recordOrder()[0]));
    QCOMPARE(DM1->ScadData->currentPosition(), 0); // the focus moves the cursor
    DM1->ScadData->first();
    // Deleting from the store updates the list with no call on the list.
    DM1->ScadData->remove();
    QCOMPARE(list->recordCount(), 2);
}

void tst_CalStart::delInTheListDeletesAtOnce()
{
    addCalls(3);
    DM1->ScadData->moveTo(1);
    GridBandedTableView *v = FFMAIN->cxGrid1DBTableView1;
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Insert); // the list creates nothing
    QCOMPARE(DM1->ScadData->recordCount(), 3);
    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(DM1->ScadData->recordCount(), 2);
    // Ctrl+Delete deletes as well, also without a question.
    QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(DM1->ScadData->recordCount(), 1);
    QVERIFY(m_boxes.isEmpty()); // no question
    QCOMPARE(names(), QStringList{"Call 0"});
}

void tst_CalStart::groupCountsUnderNome_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("count");
    QTest::newRow("PR") << "Provincia" << "2";
    QTest::newRow("Localita") << "Localita" << "2";
    QTest::newRow("Produttore") << "produttore" << "";
}

void tst_CalStart::groupCountsUnderNome()
{
    QFETCH(QString, field);
    // Two rows hold FC and one holds RA, which gives two groups. Group 0 has the two FC rows, so
    // its count under Nome is "2". When grouped by produttore, that footer is empty.
    for (const char *v : {"FC", "FC", "RA"}) {
        DM1->ScadData->append();
        DM1->ScadDataProvincia->setAsString(v);
        DM1->ScadDataLocalita->setAsString(v);
        DM1->ScadDataproduttore->setAsString(v);
        DM1->ScadData->post();
    }
    GridBandedTableView *v = FFMAIN->cxGrid1DBTableView1;
    GridColumn *grouped = v->columnByField(field);
    v->groupByColumn(grouped, 0);
    GridDataController *list = v->controller();
    QCOMPARE(list->groupCount(), 2);
    QTEST(v->footerText(0, v->columnByField("RagioneSociale")), "count");
}

void tst_CalStart::cancellaThroughTheRealBox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
    QTest::newRow("No") << "no";
    QTest::newRow("Yes") << "yes";
}

void tst_CalStart::cancellaThroughTheRealBox()
{
    QFETCH(QString, answer);
    addCalls(2);
    // With no answerer set, the real QMessageBox appears. The zero timer fires inside its modal
    // loop and answers it.
    MessageBoxes::setAnswerer({});
    QTimer::singleShot(0, [answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (answer == "esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == "close")
            box->close();
        else
            QTest::mouseClick(box->button(answer == "yes" ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
    FFMAIN->BBCancella->click();
    // Only Yes deletes. Esc, the close box and No all leave both calls.
    QCOMPARE(DM1->ScadData->recordCount(), answer == "yes" ? 1 : 2);
}

void tst_CalStart::shownColumnIsHiddenAgainAfterARestart()
{
    GridBandedTableView *v = FFMAIN->cxGrid1DBTableView1;
    v->showQuickCustomization();
    GridQuickCustomizationPopup *popup = v->quickCustomizationPopup();
    QTRY_VERIFY(popup->isVisible());
    QListWidgetItem *item = popup->itemForCaption("Riferimento");
    QVERIFY(item);
    // Clicking the middle of the "Riferimento" item shows that column.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(item).center());
    QVERIFY(v->columnByField("Riferimento1")->isVisible());
    popup->hide();

    // A new main window is made on the stack and goes away when the test ends. Its column is
    // hidden again.
    TFFMAIN restarted; // nothing of the layout is stored
    QVERIFY(!restarted.cxGrid1DBTableView1->columnByField("Riferimento1")->isVisible());
}

namespace {

QByteArray printed()
{
    QFile f(ProgramFolder + PrintFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void tst_CalStart::printTheList()
{
    // The second name holds markup and an ampersand. Both must appear escaped on the page.
    for (const char *name : {"Alfa", "<script>alert(1)</script> & Co", "Gamma"}) {
        DM1->ScadData->append();
        DM1->ScadDataRagioneSociale->setAsString(name);
        // Gamma is RA and the other two are FC, so grouping gives two groups, which are then
        // collapsed.
        DM1->ScadDataProvincia->setAsString(name[0] == 'G' ? "RA" : "FC");
        DM1->ScadData->post();
    }
    GridBandedTableView *v = FFMAIN->cxGrid1DBTableView1;
    GridColumn *pr = v->columnByField("Provincia");
    v->groupByColumn(pr, 0);
    v->controller()->setAllGroupsExpanded(false);
    const QDateTime before = QDateTime::currentDateTime();
    FFMAIN->StampaHTMLselezione1->trigger();
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(m_opened, QStringList{"ChasLst.html"});
    const QByteArray page = printed();
    // The heading names the moment of the print, to the second, in the regional form.
    bool dated = false;
    // The loop starts at the second in which the print began and tries every second up to the end.
    // For example, a print running from 10:00:00.700 to 10:00:01.100 tries 10:00:00 and 10:00:01.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after && !dated; t = t.addSecs(1)) {
        const QString when = DM1->ScadData->regionalSettings().format(DateTimeKey::fromDateTime(t));
        dated = page.contains(QString("Chiamate di assistenza tecnica - " + when + " - 3 chiamate").toUtf8());
    }
    QVERIFY2(dated, page.left(2000).constData());
    QVERIFY(page.contains("Alfa") && page.contains("Gamma"));
    QVERIFY(page.contains("&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co"));
    QVERIFY(!page.contains("<script>"));
    // The page names its own path in the local file-name encoding.
    QVERIFY(page.contains(QFile::encodeName(ProgramFolder + PrintFileName)));
    for (int g = 0; g < v->controller()->groupCount(); ++g)
        QVERIFY(v->controller()->isGroupExpanded(g)); // left expanded on screen
}

void tst_CalStart::printTheSelectedCall()
{
    addCalls(3);
    DM1->ScadData->moveTo(1);
    FFMAIN->StampaHTMLSelezione2->trigger();
    QCOMPARE(m_opened, QStringList{"ChasLst.html"});
    const QByteArray page = printed();
    QVERIFY(page.contains("Call 1"));
    QVERIFY(!page.contains("Call 0") && !page.contains("Call 2"));
}

void tst_CalStart::printThatCannotBeWritten()
{
    addCalls(1);
    QFile::remove(ProgramFolder + PrintFileName);
    // A folder at the print path makes creating the file fail.
    QVERIFY(QDir().mkdir(ProgramFolder + PrintFileName));
    try {
        // Calling the slot directly lets the DataError reach the test. Through trigger() it would
        // end in the error box, as commandErrorEndsInTheErrorBox shows.
        FFMAIN->StampaHTMLselezione1Click();
        QFAIL("the print was reported as written");
    } catch (const DataError &e) {
        QCOMPARE(e.message(), QString("Can't create the export output file"));
    }
    QVERIFY(m_opened.isEmpty()); // the desktop is not asked
}

void tst_CalStart::printCanceledKeepsEarlierPage_data()
{
    QTest::addColumn<bool>("stopRequested"); // a termination signal instead of Annulla
    QTest::newRow("Annulla") << false;
    QTest::newRow("stop request") << true;
}

void tst_CalStart::printCanceledKeepsEarlierPage()
{
    QFETCH(bool, stopRequested);
    addCalls(6);
    {
        QFile earlier(ProgramFolder + PrintFileName);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier page");
    }
    // The bar from the first call on, one row a step: the print is still going when it is answered.
    FFMAIN->setPrintLimits({1000, 0, 1});
    QString label;
    int maximum = 0;
    whileModalOpen([&](QWidget *window) {
        auto *bar = qobject_cast<QProgressDialog *>(window);
        QVERIFY(bar);
        QCOMPARE(bar->objectName(), QString("PrintProgress"));
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        label = bar->labelText();
        maximum = bar->maximum();
        if (stopRequested) {
            // The test returns without pressing Annulla, so it is the stop request that must end
            // the print.
            StopRequest::request();
            return;
        }
        QPushButton *cancel = bar->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QString("Annulla"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    FFMAIN->StampaHTMLselezione1->trigger();
    // The stop request and the limits are cleared before the checks, so that the print at the end
    // runs normally.
    StopRequest::clear();
    FFMAIN->setPrintLimits({});
    QCOMPARE(label, QString("Stampa in corso..."));
    // A maximum of 6 means one step per call.
    QCOMPARE(maximum, 6);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(printed(), QByteArray("earlier page"));
    QVERIFY(!QApplication::overrideCursor());
    // Only the earlier page is left: no other file, hidden or not, whose name holds "ChasLst".
    QCOMPARE(QDir(ProgramFolder).entryList(QDir::Files | QDir::Hidden).filter("ChasLst"), QStringList{"ChasLst.html"});
    // Nothing is left behind that stops the next print.
    FFMAIN->StampaHTMLselezione1->trigger();
    QCOMPARE(m_opened, QStringList{"ChasLst.html"});
    QVERIFY(printed().contains("Call 5"));
}

void tst_CalStart::longPrintAsksFirst_data()
{
    QTest::addColumn<int>("askAbove");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("above, No") << 2 << false << true << false;
    QTest::newRow("above, Yes") << 2 << true << true << true;
    // With three calls, a limit of 2 is exceeded and asks, while a limit of 3 is not exceeded and
    // does not ask.
    QTest::newRow("at the limit") << 3 << false << false << true;
}

void tst_CalStart::longPrintAsksFirst()
{
    QFETCH(int, askAbove);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    addCalls(3);
    QFile::remove(ProgramFolder + PrintFileName);
    FFMAIN->setPrintLimits({askAbove, 1000, 8192});
    m_answer = yes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No;
    FFMAIN->StampaHTMLselezione1->trigger();
    // The selected call alone never asks.
    const QStringList boxes = m_boxes;
    FFMAIN->setPrintLimits({});
    QCOMPARE(boxes.size(), asked ? 1 : 0);
    if (asked) {
        // Three calls come to "circa 1 pagine".
        QVERIFY2(boxes[0].startsWith("Confirm|La stampa comprende 3 chiamate, circa 1 pagine"), qPrintable(boxes[0]));
        QVERIFY(boxes[0].endsWith("Continuare ?"));
    }
    QCOMPARE(QFile::exists(ProgramFolder + PrintFileName), written);
    QCOMPARE(m_opened, written ? QStringList{"ChasLst.html"} : QStringList());
    // A limit of 0 would ask for any list print. The selected-call print must still not ask.
    FFMAIN->setPrintLimits({0, 1000, 8192});
    m_boxes.clear();
    FFMAIN->StampaHTMLSelezione2->trigger();
    FFMAIN->setPrintLimits({});
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(QFile::exists(ProgramFolder + PrintFileName));
}

void tst_CalStart::commandErrorEndsInTheErrorBox()
{
    addCalls(1);
    QFile::remove(ProgramFolder + PrintFileName);
    QVERIFY(QDir().mkdir(ProgramFolder + PrintFileName));
    FFMAIN->StampaHTMLselezione1->trigger();
    // The caption is the test program's name, and the error text gains a full stop.
    QCOMPARE(m_boxes, QStringList{"tst_calstart|Can't create the export output file."});
    QVERIFY(m_opened.isEmpty());
    // The program goes on: the next command works.
    QVERIFY(QDir().rmdir(ProgramFolder + PrintFileName));
    FFMAIN->StampaHTMLselezione1->trigger();
    QCOMPARE(m_opened, QStringList{"ChasLst.html"});
    QCOMPARE(m_boxes.size(), 1);
}

void tst_CalStart::editorThatCannotOpenShowsTheError()
{
    // Every insert now throws, so the editor cannot start its new call.
    DM1->ScadData->setAfterInsert([] { throw DataError("Archivio pieno"); });
    QStringList boxesWhileOpen;
    whileEditorOpen([&] { boxesWhileOpen = m_boxes; });
    FFMAIN->BBInserisci->click();
    // The error box was already recorded by the time the editor's modal loop ran the driver.
    // Afterwards the editor is hidden and no call was added.
    QCOMPARE(boxesWhileOpen, QStringList{"tst_calstart|Archivio pieno."});
    QVERIFY(!FMFSCAD->isVisible());
    QCOMPARE(DM1->ScadData->state(), MemTable::State::Browse);
    QCOMPARE(DM1->ScadData->recordCount(), 0);
}

void tst_CalStart::printInARealBrowser()
{
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (./test installs it)");
    addCalls(3);
    DM1->ScadData->append();
    DM1->ScadDataRagioneSociale->setAsString("<script>document.body.innerHTML='PWNED'</script>");
    DM1->ScadData->post();
    FFMAIN->StampaHTMLselezione1->trigger();

    QProcess browser;
    // --dump-dom prints the page's document as the browser holds it after any scripts have run.
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                             QUrl::fromLocalFile(ProgramFolder + PrintFileName).toString()});
    QVERIFY(browser.waitForFinished(60000));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    QVERIFY2(dom.contains("<table"), qPrintable(dom.left(300)));
    // Each of the three names appears exactly once as a cell's text.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(dom.count(QString(">Call %1<").arg(i)), 1);
    // The name is shown as text and its script never ran.
    QVERIFY(dom.contains("&lt;script&gt;document.body.innerHTML='PWNED'&lt;/script&gt;"));
    // If the script had run, the body would hold only PWNED.
    QVERIFY(!dom.contains("<body>PWNED"));
}

void tst_CalStart::cancella_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void tst_CalStart::cancella()
{
    QFETCH(bool, yes);
    addCalls(3);
    DM1->ScadData->moveTo(1);
    m_answer = yes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No;
    FFMAIN->BBCancella->click();
    // Exactly one question is asked, whatever the answer.
    QCOMPARE(m_boxes, QStringList{"Confirm|Confermi cancellazione nominativo ?"});
    QCOMPARE(DM1->ScadData->recordCount(), yes ? 2 : 3);
    // Yes removes "Call 1" and leaves the cursor on the call after it, "Call 2".
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString(yes ? "Call 2" : "Call 1"));
}

QTEST_MAIN(tst_CalStart)
#include "tst_calstart.moc"
