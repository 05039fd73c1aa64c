// The main window's commands act on the row the user sees: the focused call, or nothing on a
// group row or an empty list.

#include "app/ShellOpen.h"
#include "data/UDM1.h"
#include "platform/editors/DBEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/editors/OfficeButton.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridDataController.h"
#include "platform/grid/GridFilterDropDown.h"
#include "platform/grid/GridStyle.h"
#include "platform/grid/GridQuickCustomizationPopup.h"
#include "platform/editors/SplitDropDownButton.h"
#include "platform/editors/BevelPanel.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ProgramWindows.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"
#include "ui/UFMINFO.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using RowKind = GridDataController::RowKind;

// Runs over one ProgramWindows for the whole run; init empties the store and cleanup resets the
// view's filter, grouping and sorting between cases.
class tst_CalStartFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void groupRowFocused_data();
    void groupRowFocused();
    void insertWithAGroupRowFocused_data();
    void insertWithAGroupRowFocused();
    void nothingListed_data();
    void nothingListed();
    void callEditedOutOfTheFilter();
    void deleteInASortedList();
    void printsLeaveAGroupRowFocused();
    void countUnderANomeGrouping();
    void headersKeepTheirFilterButton_data();
    void headersKeepTheirFilterButton();
    void popupsLetGo_data();
    void popupsLetGo();
    void columnListTicksFromTheKeyboard();

private:
    GridBandedTableView *view() const { return FFMAIN->cxGrid1DBTableView1; }
    GridDataController *list() const { return view()->controller(); }
    void addCall(const QString &name, const QString &prov, const QString &town = QString());
    QString focusedText() const;
    void clickRow(int row);

    // Created once in initTestCase, unlike in the find tests, so any view state a case changes
    // outside cleanup's reach must be undone by that case.
    std::unique_ptr<ProgramWindows> m_program;
    QTemporaryDir m_dir;
    // Every message box asked, as caption|text; a case that expects no question checks that this
    // stays empty.
    QStringList m_boxes;
    // Yes by default, so any delete question would be confirmed; an empty m_boxes then proves no
    // question was asked at all.
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::Yes;
};

namespace {

// Every call in the store's own order, whether or not the view lists it, so deletes and filters
// can be told apart.
QStringList names()
{
    QStringList out;
    for (quint32 id : DM1->ScadData->recordOrder())
        out << DM1->ScadData->text(id, DM1->ScadDataRagioneSociale);
    return out;
}

// True when a modal window showed up while work ran; it is closed again.
bool opensAModalWindow(const std::function<void()> &work)
{
    bool shown = false;
    // Queued before the work starts. If the work opens a modal window, its event loop runs this
    // timer, which finds and closes the window; otherwise qWait below runs it and finds nothing.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    work();
    // Lets the timer fire when no modal window blocked, so shown is final before it is read.
    QTest::qWait(20);
    return shown;
}

// Every call's values by its identity.
QMap<quint32, QStringList> allCalls()
{
    MemTable *store = DM1->ScadData;
    QMap<quint32, QStringList> out;
    for (quint32 id : store->recordOrder()) {
        QStringList values;
        for (int f = 0; f < store->fieldCount(); ++f)
            values << store->text(id, store->field(f));
        out.insert(id, values);
    }
    return out;
}

QByteArray printed()
{
    QFile f(ProgramFolder + PrintFileName);
    // An empty array when the print file cannot be opened, so a contains check then fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void tst_CalStartFocus::initTestCase()
{
    m_program = std::make_unique<ProgramWindows>(m_dir.filePath("callistro"));
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &caption, const QString &text) {
        m_boxes << caption + u'|' + text;
        return m_answer;
    });
    setShellOpenWatcher([](const QString &, const QString &, const QString &, int) {});
    // Without this, closing the main window in popupsLetGo would end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    FFMAIN->show();
    FFMAIN->move(-300, 0); // room on the small test screen for the menus to open where they should
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
}

void tst_CalStartFocus::cleanupTestCase()
{
    MessageBoxes::setAnswerer({});
    setShellOpenWatcher({});
    m_program.reset();
}

void tst_CalStartFocus::init()
{
    m_boxes.clear();
    m_answer = MessageBoxes::Answer::Yes;
    // Close then open leaves the store with no calls; the cases rely on it, e.g. groupRowFocused
    // expects exactly ALFA and GAMMA afterwards.
    DM1->ScadData->close();
    DM1->ScadData->open();
}

void tst_CalStartFocus::cleanup()
{
    // Each case starts from the list as the program opens it.
    GridBandedTableView *v = view();
    // Filter, grouping and sorting stay on the view between cases because the program is not
    // rebuilt.
    v->clearFilter();
    list()->setGroupKeys({});
    list()->setSortKeys({});
}

void tst_CalStartFocus::addCall(const QString &name, const QString &prov, const QString &town)
{
    DM1->ScadData->append();
    DM1->ScadDataRagioneSociale->setAsString(name);
    DM1->ScadDataProvincia->setAsString(prov);
    DM1->ScadDataLocalita->setAsString(town);
    DM1->ScadData->post();
}

QString tst_CalStartFocus::focusedText() const
{
    // -1 when no row has the focus, as in an empty list.
    const int row = list()->focusedRow();
    if (row < 0)
        return QString();
    // A group row gives its caption, such as PR : XX, so the cases can tell a focused group from a
    // focused call.
    if (list()->rowKind(row) == RowKind::Group)
        return view()->groupRowText(list()->rowGroup(row));
    return DM1->ScadData->text(list()->rowRecordId(row), DM1->ScadDataRagioneSociale);
}

// A real click on the middle of a row on screen.
void tst_CalStartFocus::clickRow(int row)
{
    for (const GridLayout::RowGeometry &g : view()->rowsOnScreen()) {
        if (g.row == row) {
            // The x of 200 lies inside the row; y is the row's vertical middle, so the click
            // cannot land on a row edge.
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(200, g.top + g.height / 2));
            return;
        }
    }
    // Only rows laid out on screen can be clicked; a collapsed or scrolled-away row fails the case
    // here.
    QFAIL("the row is not on screen");
}

void tst_CalStartFocus::groupRowFocused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Modifica") << "modifica";
    QTest::newRow("Cancella") << "cancella";
    QTest::newRow("Del") << "del";
}

void tst_CalStartFocus::groupRowFocused()
{
    QFETCH(QString, command);
    addCall("ALFA", "AA");
    addCall("GAMMA", "XX");
    // With ALFA current in the store, a command that wrongly used the store's cursor would act on
    // ALFA, and that would show in the checks below.
    DM1->ScadData->first(); // ALFA is the store's current call
    view()->groupByColumn(view()->columnByField("Provincia"), 0);
    list()->setAllGroupsExpanded(false);
    // [PR : AA] /1 [PR : XX] /1: the group that holds only GAMMA.
    clickRow(2);
    QCOMPARE(focusedText(), QString("PR : XX"));
    // A group row is focused, so the list has no current record for the commands to use.
    QVERIFY(!list()->hasCurrentRecord());

    bool opened = false;
    if (command == "modifica") {
        opened = opensAModalWindow([] { FFMAIN->BBModifica->click(); });
    } else if (command == "cancella") {
        FFMAIN->BBCancella->click();
    } else {
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Delete);
    }
    QVERIFY(!opened);
    // Even Cancella and Del must not ask, since m_answer Yes would confirm at once.
    QVERIFY(m_boxes.isEmpty()); // not even the question
    QCOMPARE(names(), (QStringList{"ALFA", "GAMMA"}));
    QCOMPARE(focusedText(), QString("PR : XX"));
}

void tst_CalStartFocus::insertWithAGroupRowFocused_data()
{
    QTest::addColumn<QString>("cursorOn");
    QTest::addColumn<QString>("prov");
    // The store's cursor rests on a call of another group, or of the focused one; the new call
    // goes into the focused group, into another, or into one of its own.
    QTest::newRow("cursor elsewhere, new call in the focused group") << "ALFA" << "XX";
    QTest::newRow("cursor elsewhere, new call in the cursor's group") << "ALFA" << "AA";
    QTest::newRow("cursor elsewhere, new call in a group of its own") << "ALFA" << "ZZ";
    QTest::newRow("cursor inside, new call in the focused group") << "GAMMA" << "XX";
    QTest::newRow("cursor inside, new call in a group of its own") << "GAMMA" << "ZZ";
}

void tst_CalStartFocus::insertWithAGroupRowFocused()
{
    QFETCH(QString, cursorOn);
    QFETCH(QString, prov);
    addCall("ALFA", "AA");
    addCall("BETA", "AA");
    addCall("GAMMA", "XX");
    addCall("DELTA", "XX");
    MemTable *store = DM1->ScadData;
    for (int i = 0; i < store->recordCount(); ++i) {
        // Finds the named call by its position in the store's order and moves the store's cursor
        // there; the names are unique, so at most one moves it.
        if (store->text(store->recordOrder()[size_t(i)], DM1->ScadDataRagioneSociale) == cursorOn)
            store->moveTo(i);
    }
    view()->groupByColumn(view()->columnByField("Provincia"), 0);
    list()->setAllGroupsExpanded(false);
    // [PR : AA] /2 [PR : XX] /2
    clickRow(2);
    QCOMPARE(focusedText(), QString("PR : XX"));
    QVERIFY(!list()->hasCurrentRecord());
    const QMap<quint32, QStringList> before = allCalls();

    // FMFSCAD as context ties the callback to the form; it runs inside the modal loop that the
    // click below starts.
    QTimer::singleShot(0, FMFSCAD, [prov] {
        FMFSCAD->EDITRagioneSociale->setFocus();
        // Typed as "nuova"; the check below expects NUOVA stored.
        QTest::keyClicks(FMFSCAD->EDITRagioneSociale, "nuova");
        FMFSCAD->EDITPR->setFocus();
        QTest::keyClicks(FMFSCAD->EDITPR, prov);
        QTest::mouseClick(FMFSCAD->BBInserisci, Qt::LeftButton);
        QTest::mouseClick(FMFSCAD->BBEsci, Qt::LeftButton);
        // A fallback so a form still open after Esci cannot block the case.
        if (FMFSCAD->isVisible())
            FMFSCAD->reject();
    });
    QTest::mouseClick(FFMAIN->BBInserisci, Qt::LeftButton);
    QVERIFY(!FMFSCAD->isVisible());
    // Browse means the insert was either posted or cancelled, not left pending.
    QCOMPARE(store->state(), MemTable::State::Browse);

    // One call more, and every other one as it was.
    QMap<quint32, QStringList> after = allCalls();
    QCOMPARE(after.size(), before.size() + 1);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.take(it.key()), it.value());
    QCOMPARE(after.first().at(store->fieldByName("RagioneSociale")->index()), QString("NUOVA"));
    QCOMPARE(after.first().at(store->fieldByName("Provincia")->index()), prov);

    // Inserisci went back to its bookmark, the call the store's cursor rested on while the group
    // row had the focus: that call's row has the focus now (its group opened) and it is the
    // current call, for the list and for the store alike.
    QCOMPARE(focusedText(), cursorOn);
    QCOMPARE(list()->rowKind(list()->focusedRow()), RowKind::Record);
    QCOMPARE(store->currentRecordId(), list()->rowRecordId(list()->focusedRow()));
    QCOMPARE(list()->focusedRecordId(), store->currentRecordId());
}

void tst_CalStartFocus::nothingListed_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Modifica") << "modifica";
    QTest::newRow("Cancella") << "cancella";
}

void tst_CalStartFocus::nothingListed()
{
    QFETCH(QString, command);
    addCall("ALFA", "AA");
    addCall("BETA", "BB");
    FilterCriteria criteria;
    // Nothing is in ZZ, so the filter leaves no rows while both calls stay in the store.
    const int pr = view()->filterColumnOf(view()->columnByField("Provincia"));
    criteria.root().addCondition(FilterCondition(pr, FilterOperator::Equal, {FilterValue("ZZ")}));
    view()->setFilterCriteria(criteria);
    QCOMPARE(list()->rowCount(), 0);

    bool opened = false;
    if (command == "modifica")
        opened = opensAModalWindow([] { FFMAIN->BBModifica->click(); });
    else
        FFMAIN->BBCancella->click();
    QVERIFY(!opened);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(names(), (QStringList{"ALFA", "BETA"}));
}

void tst_CalStartFocus::callEditedOutOfTheFilter()
{
    addCall("ALFA", "MI", "MILANO");
    addCall("BETA", "RM", "ROMA");
    addCall("GAMMA", "MI", "MILANO");
    addCall("DELTA", "MI", "MILANO");
    FilterCriteria criteria;
    const int town = view()->filterColumnOf(view()->columnByField("Localita"));
    // MILANO lists ALFA, GAMMA and DELTA; BETA is in ROMA.
    criteria.root().addCondition(FilterCondition(town, FilterOperator::Equal, {FilterValue("MILANO")}));
    view()->setFilterCriteria(criteria);
    clickRow(0);
    QCOMPARE(focusedText(), QString("ALFA"));

    // Modifica moves ALFA to Lodi, out of the list.
    QTimer::singleShot(0, FMFSCAD, [] {
        FMFSCAD->EDITLOCALITA->setFocus();
        // selectAll makes the typed LODI replace MILANO rather than be appended to it.
        FMFSCAD->EDITLOCALITA->selectAll();
        QTest::keyClicks(FMFSCAD->EDITLOCALITA, "LODI");
        QTest::mouseClick(FMFSCAD->BBInserisci, Qt::LeftButton);
        if (FMFSCAD->isVisible())
            FMFSCAD->reject();
    });
    FFMAIN->BBModifica->click();
    // ALFA was added first, so it is first in the store's order.
    QCOMPARE(DM1->ScadData->text(DM1->ScadData->recordOrder()[0], DM1->ScadDataLocalita), QString("LODI"));
    // ALFA left the list, and the focus moves to the next listed call, GAMMA; the store follows.
    QCOMPARE(focusedText(), QString("GAMMA"));
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString("GAMMA"));

    // The next Modifica opens GAMMA, and Cancella deletes it.
    QString shown;
    QTimer::singleShot(0, FMFSCAD, [&shown] {
        shown = FMFSCAD->EDITRagioneSociale->text();
        FMFSCAD->reject();
    });
    FFMAIN->BBModifica->click();
    QCOMPARE(shown, QString("GAMMA"));
    FFMAIN->BBCancella->click();
    // GAMMA is gone; the answerer's Yes confirmed the delete.
    QCOMPARE(names(), (QStringList{"ALFA", "BETA", "DELTA"}));
    QCOMPARE(focusedText(), QString("DELTA"));
}

void tst_CalStartFocus::deleteInASortedList()
{
    for (const char *name : {"ALFA", "DELTA", "BETA", "GAMMA"})
        addCall(QString::fromLatin1(name), "MI");
    view()->sortByColumn(view()->columnByField("RagioneSociale"), {});
    clickRow(0);
    QCOMPARE(focusedText(), QString("ALFA"));
    FFMAIN->BBCancella->click();
    // Next on screen is BETA; next in the store would be DELTA.
    QCOMPARE(focusedText(), QString("BETA"));
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString("BETA"));
    view()->setFocus();
    // End goes to the last row on screen, GAMMA, which Del then deletes.
    QTest::keyClick(view(), Qt::Key_End);
    QTest::keyClick(view(), Qt::Key_Delete);
    // The last row went: the one above.
    QCOMPARE(names(), (QStringList{"DELTA", "BETA"}));
    QCOMPARE(focusedText(), QString("DELTA"));
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString("DELTA"));
}

void tst_CalStartFocus::printsLeaveAGroupRowFocused()
{
    addCall("ALFA", "AA");
    addCall("BETA", "AA");
    addCall("GAMMA", "XX");
    DM1->ScadData->first();
    view()->groupByColumn(view()->columnByField("Provincia"), 0);
    list()->setAllGroupsExpanded(false);
    // With both groups collapsed, row 2 is the PR : XX group holding only GAMMA.
    clickRow(2);
    QCOMPARE(focusedText(), QString("PR : XX"));

    FFMAIN->StampaHTMLselezione1->trigger();
    QCOMPARE(focusedText(), QString("PR : XX"));
    // Twice, so the first print must leave the group focused for the second to print the same
    // group.
    for (int pass = 0; pass < 2; ++pass) {
        FFMAIN->StampaHTMLSelezione2->trigger();
        QCOMPARE(focusedText(), QString("PR : XX"));
        const QByteArray page = printed();
        QVERIFY2(page.contains("GAMMA") && !page.contains("ALFA"), "the same group, each time");
    }
    // No print may make a record current while a group row has the focus.
    QVERIFY(!list()->hasCurrentRecord());
}

void tst_CalStartFocus::countUnderANomeGrouping()
{
    addCall("ALFA", "AA");
    // Two calls named ALFA, so the group ALFA counts 2 and BETA counts 1.
    addCall("ALFA", "BB");
    addCall("BETA", "AA");
    GridBandedTableView *v = view();
    GridColumn *nome = v->columnByField("RagioneSociale");
    GridColumn *first = v->columnByField("dataointervento");
    v->groupByColumn(nome, 0);
    // Nome left the rows: the count stands in the first cell of its band, under D.H.Prev.INT.
    QCOMPARE(v->footerColumnOf(nome), first);
    QCOMPARE(list()->groupCount(), 2);
    QCOMPARE(v->footerText(0, first), QString("2"));
    QCOMPARE(v->footerText(1, first), QString("1"));
    QVERIFY(v->footerText(0, nome).isNull());
    int index = -1;
    // The view column's position is needed because footerCellRect takes an index, not a column.
    for (int c = 0; c < v->columnCount(); ++c) {
        if (v->column(c) == first)
            index = c;
    }
    QVERIFY(!v->gridLayout().footerCellRect(index, 0, 0).isEmpty()); // a cell on screen
    // Grouped by PR the count stays under Nome.
    v->ungroupColumn(nome);
    v->groupByColumn(v->columnByField("Provincia"), 0);
    // Group 0 is AA, which holds ALFA and BETA, so its count is 2 and it stands under Nome again.
    QCOMPARE(v->footerText(0, nome), QString("2"));
    QVERIFY(v->footerText(0, first).isNull());
}

namespace {
// Declared here because the test below uses them; defined after it.
QWindow *mainWindow();
QPoint inMainWindow(const QWidget *w, QPoint pos);
void clickInMainWindow(QPoint pos);
} // namespace

void tst_CalStartFocus::headersKeepTheirFilterButton_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("captionFits");
    // True where the caption is expected to fit beside the filter button, false where the header
    // is too narrow for it.
    QTest::newRow("Espletata (E/N)") << "espletata" << false;
    QTest::newRow("In Garanzia (S/N)") << "ingaranzia" << false;
    QTest::newRow("PR") << "Provincia" << true;
    QTest::newRow("CAP") << "cap" << true;
    QTest::newRow("Nome") << "RagioneSociale" << true;
}

void tst_CalStartFocus::headersKeepTheirFilterButton()
{
    QFETCH(QString, field);
    QFETCH(bool, captionFits);
    addCall("ALFA", "AA");
    GridBandedTableView *v = view();
    GridColumn *column = v->columnByField(field);
    int index = -1;
    // The column's position in the view, which the header and button rectangles take.
    for (int c = 0; c < v->columnCount(); ++c) {
        if (v->column(c) == column)
            index = c;
    }
    const QRect header = v->gridLayout().columnHeaderRect(index);
    const QRect button = v->filterButtonRect(index);
    QVERIFY2(!button.isEmpty(), qPrintable(QString("header %1 px wide").arg(header.width())));
    QVERIFY(header.contains(button));
    // Clear of the sizing edge, so a press in its middle opens the drop-down.
    clickInMainWindow(inMainWindow(v->viewport(), button.center()));
    QTRY_VERIFY(v->filterDropDown()->isVisible());
    QTest::keyClick(mainWindow(), Qt::Key_Escape);
    QTRY_VERIFY(!v->filterDropDown()->isVisible());
    if (captionFits) {
        // Where the caption fits beside the button it is laid out there, uncovered.
        const QFont font = column->headerStyle()->font();
        const int caption = QFontMetrics(font).horizontalAdvance(column->displayCaption());
        // The caption, starting 3 px in from the header's left edge, must end before the button
        // starts.
        QVERIFY2(header.left() + 3 + caption < button.left(),
                 qPrintable(QString("caption %1 px, header %2..%3, button from %4")
                                .arg(caption).arg(header.left()).arg(header.right()).arg(button.left())));
    }
}

namespace {

QWindow *mainWindow() { return FFMAIN->windowHandle(); }

// Where a point of a widget lies in the main window, for events sent through the window system.
QPoint inMainWindow(const QWidget *w, QPoint pos) { return w->mapTo(FFMAIN, pos); }

// The click is given in main window coordinates, so callers first map widget points with
// inMainWindow.
void clickInMainWindow(QPoint pos)
{
    QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, pos);
}

} // namespace

void tst_CalStartFocus::popupsLetGo_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("how");
    // Three popups times four ways to close them make twelve rows.
    for (const char *popup : {"column list", "filter drop-down", "Stampa menu"}) {
        for (const char *how : {"Esc", "outside click", "opener again", "close box"})
            QTest::addRow("%s, %s", popup, how) << QString(popup) << QString(how);
    }
}

void tst_CalStartFocus::popupsLetGo()
{
    QFETCH(QString, popup);
    QFETCH(QString, how);
    addCall("ALFA", "AA");
    GridBandedTableView *v = view();
    QWidget *shown = nullptr;
    QPoint opener;
    if (popup == "column list") {
        shown = v->quickCustomizationPopup();
        opener = inMainWindow(v->viewport(), v->quickCustomizationButtonRect().center());
    } else if (popup == "filter drop-down") {
        shown = v->filterDropDown();
        int column = -1;
        for (int c = 0; c < v->columnCount(); ++c) {
            if (v->column(c) == v->columnByField("RagioneSociale"))
                column = c;
        }
        opener = inMainWindow(v->viewport(), v->filterButtonRect(column).center());
    } else {
        shown = FFMAIN->PopupMenu1;
        // The Stampa button opens its menu from its arrow strip, not from its face.
        opener = inMainWindow(FFMAIN->BBStampa, FFMAIN->BBStampa->arrowStrip().center());
    }
    clickInMainWindow(opener);
    QTRY_VERIFY(shown->isVisible());

    if (how == "Esc") {
        QTest::keyClick(mainWindow(), Qt::Key_Escape);
    } else if (how == "outside click") {
        clickInMainWindow(inMainWindow(FFMAIN->Panel1, QPoint(20, 20)));
    } else if (how == "opener again") {
        clickInMainWindow(opener);
    } else {
        // The close box: the window system asks the window to close, past the open popup.
        QVERIFY(QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(mainWindow()));
        QCoreApplication::processEvents();
        QVERIFY(!FFMAIN->isVisible());
        FFMAIN->show();
        QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
    }
    QTRY_VERIFY(!shown->isVisible());
    // A short wait so a popup that closed and then reopened, for example on a second click of its
    // opener, is caught.
    QTest::qWait(50);
    QVERIFY2(!shown->isVisible(), "it opened again");

    // The main window takes input again: Esci closes it.
    clickInMainWindow(inMainWindow(FFMAIN->BBEsci, FFMAIN->BBEsci->rect().center()));
    QTRY_VERIFY(!FFMAIN->isVisible());
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
}

void tst_CalStartFocus::columnListTicksFromTheKeyboard()
{
    GridBandedTableView *v = view();
    GridColumn *recId = v->columnByField("RecId");
    GridColumn *rif = v->columnByField("Riferimento1");
    QVERIFY(!recId->isVisible() && !rif->isVisible());
    clickInMainWindow(inMainWindow(v->viewport(), v->quickCustomizationButtonRect().center()));
    QTRY_VERIFY(v->quickCustomizationPopup()->isVisible());
    // The list opens on its first line, RecId; Riferimento is the seventh.
    QTest::keyClick(mainWindow(), Qt::Key_Space);
    QVERIFY(recId->isVisible());
    // Return toggles the same line again, so RecId is hidden once more.
    QTest::keyClick(mainWindow(), Qt::Key_Return);
    QVERIFY(!recId->isVisible());
    // Six steps down from the first line reach the seventh, Riferimento1.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(mainWindow(), Qt::Key_Down);
    QTest::keyClick(mainWindow(), Qt::Key_Space);
    QVERIFY(rif->isVisible());
    QVERIFY(v->quickCustomizationPopup()->isVisible()); // it stays open while the user ticks
    QTest::keyClick(mainWindow(), Qt::Key_Escape);
    QTRY_VERIFY(!v->quickCustomizationPopup()->isVisible());
    // The program is not rebuilt between cases and cleanup does not touch column visibility, so
    // the column is hidden again here.
    rif->setVisible(false);
}

QTEST_MAIN(tst_CalStartFocus)
#include "tst_calstartfocus.moc"
