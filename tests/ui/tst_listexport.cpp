/*
 * Drives the main window's export of the call list end to end. The test replaces the save dialog
 * with a chooser that records each proposed name in m_asked and returns m_answer. It replaces
 * message boxes with an answerer that keeps error texts in m_errors. Each test sets m_answer,
 * starts the export by Ctrl+E or the list's menu, and reads the written file back through an
 * external python3 process that prints JSON, using openpyxl for workbooks and the csv module for
 * semicolon files. init clears what was recorded, and cleanup undoes filter, sort and grouping and
 * checks that no progress dialog or wait cursor is left.
 */
#include "data/UDM1.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridContextMenu.h"
#include "platform/grid/GridSpreadsheetExport.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"
#include "tests/support/ModalWindow.h"
#include "ProgramWindows.h"
#include "ui/CalStart.h"
#include "ui/CallListExport.h"
#include "ui/ExportFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Read back by the system's python3 (the one Debian's modules are for), as JSON; a failure of
// the reader gives an empty object.
QJsonObject readBack(const char *script, const QString &file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // Runs python3 -c with the script and the file as sys.argv[1]; a timeout after 60 s, a crash
    // or a nonzero exit prints the reader's stderr as a warning and returns an empty object, which
    // callers test with isEmpty.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {};
    }
    // Output that is not a JSON object also gives an empty object here, so a reader that prints
    // nothing fails the same isEmpty check.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Every cell as [type, value, number format].
const char *const readXlsx = R"(
import json, sys, datetime, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def cell(c):
    v = c.value
    if isinstance(v, datetime.datetime):
        return ['datetime', v.isoformat(), c.number_format]
    return [type(v).__name__, v, c.number_format]
print(json.dumps({'title': sheet.title, 'rows': [[cell(c) for c in row] for row in sheet.iter_rows()]}))
)";

// Opening with utf-8-sig keeps a leading byte-order mark, if any, out of the first caption; every
// value comes back as a string, so the CSV test compares texts only, with no types or formats.
const char *const readCsv = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps({'rows': list(csv.reader(f, delimiter=';'))}))
)";

// Hidden entries and subfolders are listed too, so a leftover partial or temporary file also
// breaks the exact lists the tests expect.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Omitted time parts default to midnight, so key(2024, 3, 7) is a date with no time of day, which
// the workbook test relies on for VERDI.
qint64 key(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTimeKey::fromParts(QDate(y, m, d), QTime(h, mi, s));
}

// The captions of the shown columns, in their order on screen.
const QStringList allCaptions{"D.H.Prev.INT.", "Telefono", "Espletata (E/N)", "Nome", "Indirizzo", "CAP", "Localita",
                              "PR", "D.H.Richiesta", "Produttore", "Distributore", "Tipo Articolo", "Articolo",
                              "Matricola", "Partita Iva", "Codice Fiscale", "Descrizione del problema",
                              "In Garanzia (S/N)", "Data Acquisto", "Descrizione del difetto"};

} // namespace

// The export of the listed calls, reached by Ctrl+E and by the list's menu, on the main window.
class tst_ListExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void noProgressBarWhileNoExportRuns();
    void saveDialogOffersBothTypes();
    void workbookHoldsTheListAsShown();
    void csvFromTheListsMenu();
    void aRefusedFolderGivesTheBoxAndLeavesNothing_data();
    void aRefusedFolderGivesTheBoxAndLeavesNothing();
    void cancelLeavesNothingBehind();

private:
    // The grid that Ctrl+E, the context menu and the filter and sort calls in these tests all go
    // to.
    GridBandedTableView *view() const { return FFMAIN->cxGrid1DBTableView1; }
    void pressCtrlE() { QTest::keyClick(view(), Qt::Key_E, Qt::ControlModifier); }
    void addCall(const char *name, const char *cap, const char *pr, const char *phone, qint64 requested, qint64 bought);

    // Holds the program's data folder and the files most tests write; it lives for the whole test
    // case.
    QTemporaryDir m_dir;
    QTemporaryDir m_home; // the user's, with its documents folder
    // One program instance serves every test, so each test must leave the list as cleanup restores
    // it.
    std::unique_ptr<ProgramWindows> m_program;
    QString m_answer;     // what the save dialog answers
    QStringList m_asked;  // the names it proposed
    QStringList m_errors; // what the error boxes said
};

void tst_ListExport::initTestCase()
{
    installComponentTexts();
    installAddedTexts();
    QVERIFY(installQtTexts());
    // HOME and XDG_CONFIG_HOME point at the temporary home before the program starts, so the
    // proposed file lands in its Documents folder rather than the real user's.
    QVERIFY(QDir(m_home.path()).mkdir(QStringLiteral("Documents")));
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
    m_program = std::make_unique<ProgramWindows>(m_dir.filePath("callistro"));
    // Day-first dates and 24-hour times, so the CSV texts compared later, such as 05/03/2024
    // 09:07:30, do not depend on the machine's locale.
    DM1->ScadData->setRegionalSettings(RegionalSettings(QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss")));
    // Five calls in three provinces (RM twice, MI twice, TO once), each with its own CAP; ROSSI
    // has a time of day, VERDI only a date, and NERI's purchase date is a leap day.
    addCall("ROSSI", "00144", "RM", "06 5550123", key(2024, 3, 5, 9, 7, 30), key(2023, 12, 31));
    addCall("BIANCHI", "10121", "TO", "011 5550456", key(2024, 3, 6, 14, 0, 0), key(2022, 1, 2));
    addCall("VERDI", "20121", "MI", "02 5550789", key(2024, 3, 7), key(2021, 6, 30));
    addCall("NERI", "20122", "MI", "02 5550000", key(2024, 3, 8, 8, 30, 0), key(2020, 2, 29));
    addCall("GIALLI", "00118", "RM", "06 5551111", key(2024, 3, 9, 16, 45, 5), key(2019, 7, 14));
    FFMAIN->show();
    // The window must be active for the key clicks of the tests to reach the grid.
    QVERIFY(QTest::qWaitForWindowActive(FFMAIN));
    // The chooser stands in for the save dialog in every test except saveDialogOffersBothTypes,
    // which removes it for one export and then installs the same lambda again.
    FFMAIN->ListExport->setFileChooser([this](QWidget *, const QString &proposed) {
        m_asked << proposed;
        return m_answer;
    });
    // Every box is answered Ok at once, so no modal box blocks the run; only the texts of error
    // boxes are kept.
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind kind, const QString &, const QString &text) {
        if (kind == MessageBoxes::Kind::Error)
            m_errors << text;
        return MessageBoxes::Answer::Ok;
    });
}

void tst_ListExport::addCall(const char *name, const char *cap, const char *pr, const char *phone, qint64 requested,
                             qint64 bought)
{
    DM1->ScadData->append();
    DM1->ScadDataRagioneSociale->setAsString(QString::fromLatin1(name));
    DM1->ScadDatacap->setAsString(QString::fromLatin1(cap));
    DM1->ScadDataProvincia->setAsString(QString::fromLatin1(pr));
    DM1->ScadDataTelefono1->setAsString(QString::fromLatin1(phone));
    DM1->ScadDatadataorichiesta->setAsDateTimeKey(requested);
    // The intervention is always three days after the request, so VERDI's request on 7 March shows
    // as 2024-03-10T00:00:00 under D.H.Prev.INT. in the workbook.
    DM1->ScadDatadataointervento->setAsDateTimeKey(requested + 3 * DateTimeKey::MsPerDay);
    DM1->ScadDatadataacquisto->setAsDateTimeKey(bought);
    DM1->ScadData->post();
}

void tst_ListExport::init()
{
    // Clears what the previous test's chooser and boxes recorded, so each test counts from zero.
    m_answer.clear();
    m_asked.clear();
    m_errors.clear();
    // A test may leave focus in a dialog or popup, so the window is activated again and the grid
    // focused before any key is sent.
    FFMAIN->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FFMAIN));
    view()->setFocus();
    QVERIFY(view()->hasFocus());
}

void tst_ListExport::cleanup()
{
    // Undoes filter, sort and grouping, because the same program instance serves all tests and
    // each expects the plain list of five calls.
    view()->clearFilter();
    view()->controller()->setSortKeys({});
    view()->controller()->setGroupKeys({});
    // An export, finished, refused or cancelled, must leave no progress dialog shown and no
    // override cursor pushed.
    QVERIFY(!FFMAIN->ListExport->progressDialog()->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_ListExport::cleanupTestCase()
{
    // The answerer's lambda captures this test object, so it is cleared here rather than left
    // installed.
    MessageBoxes::setAnswerer({});
    m_program.reset();
}

// A progress dialog shows itself once its minimum duration (4 s unless set) has passed since it
// was made: the main window must not show the export's by itself.
void tst_ListExport::noProgressBarWhileNoExportRuns()
{
    // Waits half a second past the 4 s default minimum duration, by which time a progress dialog
    // made at startup and never reset would have shown itself.
    QTest::qWait(4500);
    // Any visible top-level window other than the main one fails the test, named by its
    // objectName.
    for (const QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() || w == FFMAIN, qPrintable(w->objectName() + QStringLiteral(" is shown")));
}

// The real dialog, as the program shows it: in Italian, both types, "Chiamate.xlsx" among the
// documents.
void tst_ListExport::saveDialogOffersBothTypes()
{
    // Without a chooser the export opens the real ExportFileDialog; whileModalOpen runs the checks
    // once that dialog is the modal window, which happens inside pressCtrlE below.
    FFMAIN->ListExport->setFileChooser({});
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Lista"));
    whileModalOpen([&](QWidget *window) {
        auto *dialog = qobject_cast<ExportFileDialog *>(window);
        QVERIFY2(dialog, "the export's save dialog is not the window open");
        QCOMPARE(dialog->nameFilters(), QStringList({"Cartella di lavoro Excel (*.xlsx)",
                                                     "CSV (separato da punto e virgola) (*.csv)"}));
        QCOMPARE(dialog->selectedNameFilter(), ExportFileDialog::WorkbookFilter);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Qt's own texts of the dialog in Italian too.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("&Nome del file:"));
        QStringList buttons;
        for (const QPushButton *b : dialog->findChildren<QPushButton *>())
            buttons << b->text();
        QCOMPARE(buttons, QStringList({"&Salva", "Annulla"}));
        // The proposed name is Chiamate.xlsx in the Documents folder made under the temporary home
        // in initTestCase.
        QCOMPARE(dialog->selectedFiles(), QStringList{m_home.filePath(QStringLiteral("Documents/Chiamate.xlsx"))});
        // A name without a suffix gets the chosen type's.
        dialog->selectNameFilter(ExportFileDialog::CsvFilter);
        // The signal is emitted by hand besides selecting the filter, so whatever reacts to a
        // user's choice of type runs as it would for a click.
        Q_EMIT dialog->filterSelected(ExportFileDialog::CsvFilter);
        // target has no suffix; the only file expected afterwards is Lista.csv, with the suffix of
        // the chosen CSV type.
        dialog->selectFile(target);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Return in the name field accepts the dialog and lets the export go on.
        QTest::keyClick(name, Qt::Key_Return);
    });
    pressCtrlE();
    // The same chooser as in initTestCase is put back, because the later tests rely on m_answer
    // and m_asked.
    FFMAIN->ListExport->setFileChooser([this](QWidget *, const QString &proposed) {
        m_asked << proposed;
        return m_answer;
    });
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    // Exactly one file, so nothing was written under another suffix beside it.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("Lista.csv")});
}

// Filtered, sorted and grouped: the calls in the list's order, each cell as the list shows it.
void tst_ListExport::workbookHoldsTheListAsShown()
{
    GridDataController *c = view()->controller();
    // Grouped by province, names sorted downwards and BIANCHI filtered out: 4 of the 5 calls stay.
    view()->groupByColumn(view()->columnByField(QStringLiteral("Provincia")), 0);
    c->setSortKeys({GridSortKey{DM1->ScadDataRagioneSociale, Qt::DescendingOrder}});
    FilterGroup root;
    root.addCondition(FilterCondition(view()->filterColumnOf(view()->columnByField(QStringLiteral("RagioneSociale"))),
                                      FilterOperator::NotEqual, {FilterValue(QStringLiteral("BIANCHI"))}));
    view()->setFilterCriteria(FilterCriteria(root));
    QCOMPARE(c->recordCount(), 4);

    const QString file = m_dir.filePath(QStringLiteral("Chiamate.xlsx"));
    m_answer = file;
    pressCtrlE();
    // The chooser was asked once, and with the proposed file.
    QCOMPARE(m_asked, QStringList{CallListExport::proposedFile()});
    QCOMPARE(CallListExport::proposedFile(), m_home.filePath(QStringLiteral("Documents/Chiamate.xlsx")));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));

    const QJsonObject read = readBack(readXlsx, file);
    QVERIFY2(!read.isEmpty(), "python3 with openpyxl could not read the workbook back");
    QCOMPARE(read["title"].toString(), QStringLiteral("Chiamate"));
    const QJsonArray rows = read["rows"].toArray();
    // One caption row plus the four calls; the group rows of the list are not written as rows of
    // the sheet.
    QCOMPARE(rows.size(), 5);
    QStringList captions;
    // Each cell reads back as [type, value, number format], so index 1 is the caption text.
    for (const QJsonValue &cell : rows[0].toArray())
        captions << cell.toArray()[1].toString();
    QStringList shown = allCaptions;
    shown.removeAll(QStringLiteral("PR")); // grouped by, so out of the rows
    QCOMPARE(captions, shown);
    // Looks a cell up by caption in the shown order without PR, which is the order of the sheet's
    // columns.
    const auto cell = [&rows, &shown](int row, const char *caption) {
        return rows[row].toArray()[shown.indexOf(QLatin1String(caption))].toArray();
    };
    // Groups MI then RM, names downwards inside each; BIANCHI filtered out.
    QStringList names;
    for (int r = 1; r < rows.size(); ++r)
        names << cell(r, "Nome")[1].toString();
    // Rows 1 to 4 are VERDI, NERI, ROSSI, GIALLI, so row 3 is ROSSI and row 1 VERDI below.
    QCOMPARE(names, QStringList({"VERDI", "NERI", "ROSSI", "GIALLI"}));
    // Texts stay texts, leading zeros and all.
    QCOMPARE(cell(3, "CAP"), QJsonArray({"str", "00144", "General"}));
    QCOMPARE(cell(3, "Telefono"), QJsonArray({"str", "06 5550123", "General"}));
    QCOMPARE(cell(4, "CAP")[1].toString(), QStringLiteral("00118"));
    // Date and time where some call has a time; dates alone where none has.
    QCOMPARE(cell(3, "D.H.Richiesta"), QJsonArray({"datetime", "2024-03-05T09:07:30", "dd/mm/yyyy hh:mm:ss"}));
    QCOMPARE(cell(1, "D.H.Richiesta"), QJsonArray({"datetime", "2024-03-07T00:00:00", "dd/mm/yyyy hh:mm:ss"}));
    QCOMPARE(cell(1, "D.H.Prev.INT."), QJsonArray({"datetime", "2024-03-10T00:00:00", "dd/mm/yyyy hh:mm:ss"}));
    // Every purchase date was given at midnight, so the column takes the date-only format; row 2,
    // NERI, checks that 29 February 2020 survives.
    QCOMPARE(cell(3, "Data Acquisto"), QJsonArray({"datetime", "2023-12-31T00:00:00", "dd/mm/yyyy"}));
    QCOMPARE(cell(2, "Data Acquisto"), QJsonArray({"datetime", "2020-02-29T00:00:00", "dd/mm/yyyy"}));
    // addCall never sets espletata, yet the sheet holds the N the list shows for it.
    QCOMPARE(cell(1, "Espletata (E/N)"), QJsonArray({"str", "N", "General"}));
}

// The list's menu, from the keys, writes CSV when the name asks for it; every column shown.
void tst_ListExport::csvFromTheListsMenu()
{
    // Sorted by CAP ascending, with no group or filter, so all five calls appear and row 2 is
    // ROSSI with 00144.
    view()->controller()->setSortKeys({GridSortKey{DM1->ScadDatacap, Qt::AscendingOrder}});
    const QString file = m_dir.filePath(QStringLiteral("Chiamate.csv"));
    m_answer = file;
    // Shift+F10 opens the list's context menu from the keyboard.
    QTest::keyClick(view(), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(QApplication::activePopupWidget(), view()->contextMenu());
    const QAction *entry = view()->contextMenu()->findChild<QAction *>(QStringLiteral("exportAction"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("Es&porta..."));
    // P is the mnemonic of Es&porta..., so this key both chooses the entry and closes the menu
    // before the export runs.
    QTest::keyClick(view()->contextMenu(), Qt::Key_P);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(m_asked.size(), 1);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));

    const QJsonObject read = readBack(readCsv, file);
    QVERIFY2(!read.isEmpty(), "python3 could not read the CSV file back");
    const QJsonArray rows = read["rows"].toArray();
    // Caption row plus five calls; PR is among the captions, since nothing is grouped.
    QCOMPARE(rows.size(), 6);
    QStringList captions;
    for (const QJsonValue &v : rows[0].toArray())
        captions << v.toString();
    QCOMPARE(captions, allCaptions);
    const auto cell = [&rows](int row, const char *caption) {
        return rows[row].toArray()[allCaptions.indexOf(QLatin1String(caption))].toString();
    };
    QStringList caps;
    for (int r = 1; r < rows.size(); ++r)
        caps << cell(r, "CAP");
    QCOMPARE(caps, QStringList({"00118", "00144", "10121", "20121", "20122"}));
    QCOMPARE(cell(2, "Nome"), QStringLiteral("ROSSI"));
    QCOMPARE(cell(2, "Telefono"), QStringLiteral("06 5550123"));
    // Dates are written as texts in the regional formats set in initTestCase, with the time only
    // where the column has one.
    QCOMPARE(cell(2, "D.H.Richiesta"), QStringLiteral("05/03/2024 09:07:30"));
    QCOMPARE(cell(2, "Data Acquisto"), QStringLiteral("31/12/2023"));
    QCOMPARE(cell(2, "PR"), QStringLiteral("RM"));
}

void tst_ListExport::aRefusedFolderGivesTheBoxAndLeavesNothing_data()
{
    // Each row names the file's suffix, so the refused folder is tried once with the workbook
    // writer and once with the CSV writer.
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << "Chiamate.xlsx";
    QTest::newRow("csv") << "Chiamate.csv";
}

// A folder that is a file, so that root cannot write in it either.
void tst_ListExport::aRefusedFolderGivesTheBoxAndLeavesNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString notFolder = dir.filePath(QStringLiteral("Documenti"));
    // Creates an empty regular file called Documenti; no file can be opened under that path,
    // whatever the user's rights.
    QVERIFY(QFile(notFolder).open(QIODevice::WriteOnly));
    m_answer = notFolder + u'/' + name;
    pressCtrlE();
    QCOMPARE(m_errors.size(), 1);
    // The message must start with the full path in native separators, in double quotes; what
    // follows the quote is not checked.
    QVERIFY2(m_errors[0].startsWith(QStringLiteral("Non e' stato possibile scrivere il file \"")
                                    + QDir::toNativeSeparators(m_answer) + u'"'),
             qPrintable(m_errors[0]));
    // Only Documenti remains, still empty: no partial or temporary file was left beside it and it
    // was not overwritten.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("Documenti")});
    QCOMPARE(QFileInfo(notFolder).size(), 0);
}

// Annulla on the progress bar of a long export: no file, no box, the window as it was.
void tst_ListExport::cancelLeavesNothingBehind()
{
    MemTable *store = DM1->ScadData;
    // Adds three times GridSpreadsheetExport::ProgressStep calls so the export is long enough to
    // report progress; controls are disabled meanwhile so the list is not updated row by row.
    store->disableControls();
    for (int i = 0; i < 3 * GridSpreadsheetExport::ProgressStep; ++i) {
        store->append();
        DM1->ScadDataRagioneSociale->setAsString(QStringLiteral("CLIENTE %1").arg(i));
        store->post();
    }
    store->enableControls();
    QProgressDialog *progress = FFMAIN->ListExport->progressDialog();
    progress->setMinimumDuration(0); // shown at once, whatever this machine's speed
    QTemporaryDir dir;
    m_answer = dir.filePath(QStringLiteral("Chiamate.xlsx"));
    bool seen = false;
    // The checks run while the progress dialog is the modal window, that is, in the middle of the
    // export.
    whileModalOpen([&](QWidget *window) {
        QCOMPARE(window, static_cast<QWidget *>(progress));
        QCOMPARE(progress->findChild<QPushButton *>()->text(), QStringLiteral("Annulla"));
        QCOMPARE(progress->findChild<QLabel *>()->text(), QStringLiteral("Esportazione delle chiamate in corso..."));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The command does not start again while it runs: its keys do not reach the window, and
        // the command itself refuses.
        pressCtrlE();
        // The action is triggered as well as Ctrl+E; m_asked still holding a single name shows
        // that neither started a second export.
        FFMAIN->Esporta1->trigger();
        QCOMPARE(m_asked.size(), 1);
        seen = true;
        // Escape cancels the progress dialog, as Annulla would.
        QTest::keyClick(progress, Qt::Key_Escape);
    });
    // The export starts here and the checks inside whileModalOpen run during it, so the lines
    // below see the cancelled result.
    pressCtrlE();
    QVERIFY2(seen, "the progress bar did not show");
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    // The folder stays empty: a cancelled workbook leaves no file, partial or temporary.
    QCOMPARE(filesIn(dir.path()), QStringList());
    QVERIFY(FFMAIN->isEnabled());
}

QTEST_MAIN(tst_ListExport)
#include "tst_listexport.moc"
