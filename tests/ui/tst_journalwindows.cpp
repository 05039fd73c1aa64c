// Calls entered, changed and deleted through the real windows while the list is filtered, sorted
// or grouped, then a run that ends without saving (as when it is killed): the next start, from
// the archive and the journal, must hold exactly the calls the user confirmed.
#include "data/UDM1.h"
#include "platform/editors/DBEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/editors/OfficeButton.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridDataController.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ProgramWindows.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray kArchive = "RagioneSociale\tLocalita\tNumScad\r\n"
                            "ALFA\tMILANO\t1\r\nBETA\tMILANO\t2\r\nGAMMA\tROMA\t3\r\n";

GridBandedTableView *view() { return FFMAIN->cxGrid1DBTableView1; }

void filterTown(const QString &town)
{
    FilterCriteria criteria;
    const int column = view()->filterColumnOf(view()->columnByField("Localita"));
    criteria.root().addCondition(FilterCondition(column, FilterOperator::Equal, {FilterValue(town)}));
    view()->setFilterCriteria(criteria);
}

void clickCall(const QString &name)
{
    GridDataController *list = view()->controller();
    for (const GridLayout::RowGeometry &g : view()->rowsOnScreen()) {
        if (g.row >= 0 && list->rowKind(g.row) == GridDataController::RowKind::Record
            && DM1->ScadData->text(list->rowRecordId(g.row), DM1->ScadDataRagioneSociale) == name) {
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(200, g.top + g.height / 2));
            return;
        }
    }
    QFAIL(qPrintable(name + " is not on screen"));
}

void typeInto(DBEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Runs the editor's part while it is open, then leaves it with Esci.
void inEditor(const std::function<void()> &work)
{
    QTimer::singleShot(0, FMFSCAD, [work] {
        work();
        if (FMFSCAD->isVisible())
            QTest::mouseClick(FMFSCAD->BBEsci, Qt::LeftButton);
    });
}

void confirm() { QTest::mouseClick(FMFSCAD->BBInserisci, Qt::LeftButton); }

// Each call as "name/town", in store order.
QStringList calls(const TDM1 &dm)
{
    QStringList out;
    for (quint32 id : dm.ScadData->recordOrder())
        out << dm.ScadData->text(id, dm.ScadDataRagioneSociale) + u'/' + dm.ScadData->text(id, dm.ScadDataLocalita);
    return out;
}

} // namespace

class tst_JournalWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void changedOutOfTheFilter();
    void insertedAndDeletedUnderFilterSortAndGroups();
    void journalThatCannotBeWritten();

private:
    void start();
    // Ends the run without saving, and starts the data module again on what is on disk.
    QStringList callsAfterAKill(QString *told = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramWindows> m_program;
    QStringList m_boxes;
};

void tst_JournalWindows::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &text) {
        m_boxes << text;
        return MessageBoxes::Answer::Yes;
    });
}

void tst_JournalWindows::init()
{
    m_boxes.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(TestFiles::writeAll(m_dir->filePath("Chasdata.dat"), kArchive));
    start();
}

void tst_JournalWindows::cleanup()
{
    m_program.reset();
}

void tst_JournalWindows::start()
{
    QString told;
    m_program = std::make_unique<ProgramWindows>(m_dir->filePath("callistro"), &told);
    QCOMPARE(told, QString());
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
}

QStringList tst_JournalWindows::callsAfterAKill(QString *told)
{
    m_program.reset();
    TDM1 dm;
    dm.setExecutablePath(m_dir->filePath("callistro"));
    dm.DataModuleCreate();
    const QString text = dm.OpenJournal();
    if (told)
        *told = text;
    return calls(dm);
}

void tst_JournalWindows::changedOutOfTheFilter()
{
    // Given the list filtered to MILANO, ALFA focused
    filterTown("MILANO");
    clickCall("ALFA");
    // When ALFA moves to NAPOLI (it leaves the list, and the focus goes to BETA)
    inEditor([] {
        typeInto(FMFSCAD->EDITLOCALITA, "NAPOLI");
        confirm();
    });
    FFMAIN->BBModifica->click();
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString("BETA"));
    // Then the next start holds ALFA in NAPOLI, and BETA untouched
    QString told;
    QCOMPARE(callsAfterAKill(&told), (QStringList{"ALFA/NAPOLI", "BETA/MILANO", "GAMMA/ROMA"}));
    QCOMPARE(told, QString("E' stata recuperata 1 modifica che l'ultima sessione non aveva salvato nell'archivio."));
    QCOMPARE(m_boxes, QStringList());
}

void tst_JournalWindows::insertedAndDeletedUnderFilterSortAndGroups()
{
    // Given a filtered list sorted by name the other way round
    filterTown("MILANO");
    GridDataController *list = view()->controller();
    list->changeSort(DM1->ScadDataRagioneSociale, GridDataController::SortChange::Replace);
    list->changeSort(DM1->ScadDataRagioneSociale, GridDataController::SortChange::Replace);
    // When two calls the filter hides are entered, one after the other
    inEditor([] {
        typeInto(FMFSCAD->EDITRagioneSociale, "NUOVA");
        confirm();
        typeInto(FMFSCAD->EDITRagioneSociale, "ANCORA");
        typeInto(FMFSCAD->EDITLOCALITA, "MILANO");
        confirm();
    });
    FFMAIN->BBInserisci->click();
    // and, grouped by town, the focused BETA is deleted with Cancella, and ALFA with Del
    list->groupBy(DM1->ScadDataLocalita, 0);
    list->setAllGroupsExpanded(true);
    clickCall("BETA");
    FFMAIN->BBCancella->click();
    clickCall("ALFA");
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Delete);
    const QStringList before = calls(*DM1);
    QCOMPARE(before, (QStringList{"GAMMA/ROMA", "NUOVA/", "ANCORA/MILANO"}));
    // Then the next start holds the same calls
    QString told;
    QCOMPARE(callsAfterAKill(&told), before);
    QCOMPARE(told, QString("Sono state recuperate 4 modifiche che l'ultima sessione non aveva salvato nell'archivio."));
}

void tst_JournalWindows::journalThatCannotBeWritten()
{
    // Given a disk that takes no more bytes (a file-size limit of nothing)
    FileSizeLimit full(0);
    QVERIFY(full.isSet());
    // When a call is confirmed
    inEditor([] {
        typeInto(FMFSCAD->EDITRagioneSociale, "UNO");
        confirm();
    });
    FFMAIN->BBInserisci->click();
    // Then the user is told which file failed and that the call is not yet safe, and it is listed
    const QString journal = QDir::toNativeSeparators(DM1->journalFileName());
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].startsWith(QString("Il giornale delle modifiche \"%1\" non si puo' scrivere (File too large)").arg(journal)),
             qPrintable(m_boxes[0]));
    QVERIFY(m_boxes[0].contains("non e' ancora al sicuro sul disco"));
    QVERIFY(calls(*DM1).contains("UNO/"));
    // When the disk takes bytes again, the next command writes what was missing too
    full.lift();
    filterTown("MILANO");
    clickCall("BETA");
    FFMAIN->BBCancella->click();
    QCOMPARE(m_boxes.size(), 2); // the question of Cancella, no error
    QCOMPARE(callsAfterAKill(), (QStringList{"ALFA/MILANO", "GAMMA/ROMA", "UNO/"}));
}

QTEST_MAIN(tst_JournalWindows)
#include "tst_journalwindows.moc"
