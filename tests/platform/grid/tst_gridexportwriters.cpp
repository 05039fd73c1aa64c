/*
 * Tests the CSV and XLSX grid export writers by driving each through the same begin, text,
 * dateTime, endRow and finish calls. The system python3 then parses the written file, with the csv
 * module or openpyxl, and prints what it read as JSON for the checks to compare. The cases cover
 * quoting, the BOM and line endings, typed cells, header styling and column widths, and the
 * translation of Qt date formats into sheet number formats. They also check that an unwritable
 * path raises a DataError, and that cancelling or destroying an unfinished writer leaves an
 * earlier file untouched with nothing else beside it.
 */
#include "platform/grid/GridCsvWriter.h"
#include "platform/grid/GridXlsxWriter.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/DateTimeKey.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Kind = GridExportColumn::Kind;

// Header text, kind and width in pixels for each column; the workbook test expects these widths
// back unchanged, and CAP is Text so its leading zeros must survive.
const std::vector<GridExportColumn> columns{
    {QStringLiteral("Nome"), Kind::Text, 180},
    {QStringLiteral("CAP"), Kind::Text, 40},
    {QStringLiteral("D.H.Richiesta"), Kind::DateTime, 134},
    {QStringLiteral("Data Acquisto"), Kind::Date, 75},
};

// Builds a DateTimeKey from a date and the milliseconds since midnight; the time defaults give
// midnight, so key(2023, 12, 31) reads back from the workbook as 2023-12-31T00:00:00.
qint64 key(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTimeKey::fromParts(QDate(y, m, d), QTime(h, mi, s).msecsSinceStartOfDay());
}

// Two calls with the texts a spreadsheet gets wrong most easily.
void writeCalls(GridExportWriter &writer)
{
    writer.begin(columns);
    writer.text(QStringLiteral("Rossi; \"Figli\" S.r.l."));
    writer.text(QStringLiteral("00123"));
    // Each dateTime call passes both the key and its display text: the CSV check expects the text,
    // the workbook check a datetime cell built from the key.
    writer.dateTime(key(2024, 3, 5, 9, 7, 30), QStringLiteral("05/03/2024 09:07:30"));
    writer.dateTime(key(2023, 12, 31), QStringLiteral("31/12/2023"));
    writer.endRow();
    writer.text(QStringLiteral(" CITTÀ\nnuova"));
    // An empty text and a null key, which both checks expect as an empty field or an empty (None)
    // cell.
    writer.text(QString());
    writer.dateTime(DateTimeKey::Null, QString());
    // A date the workbook check expects to come back as the display text rather than as a
    // datetime.
    writer.dateTime(key(1850, 1, 2), QStringLiteral("02/01/1850"));
    writer.endRow();
    writer.finish();
}

// What the system's python3 (the one Debian's modules are for) reads from the file, as JSON; a
// failure of the reader fails the test.
QJsonObject readBack(const QString &script, const QString &file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    // Waits at most 60 seconds; on a timeout or a non-zero exit (for example, openpyxl not
    // installed) stderr is logged and an empty object returned, which the callers' QVERIFY2
    // reports.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Reads the raw bytes to detect the UTF-8 BOM and count CRLF pairs, then parses with ';' as the
// delimiter; utf-8-sig keeps the BOM out of the first header name.
const char *const readCsv = R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';'))
print(json.dumps({'bom': raw.startswith(b'\xef\xbb\xbf'), 'crlf': raw.count(b'\r\n'), 'rows': rows}))
)";

// Reports the sheet names, freeze pane, autofilter range, bold flags of row 1, column widths
// converted to pixels, and each cell's Python type and value, plus the number format for
// datetimes. For a width of 180 pixels the stored width must be (180 - 5) / 7 + 0.7109375 =
// 25.7109375.
const char *const readXlsx = R"(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
def cell(c):
    v = c.value
    if isinstance(v, datetime.datetime):
        return {'type': 'datetime', 'value': v.isoformat(), 'format': c.number_format}
    return {'type': type(v).__name__, 'value': v}
print(json.dumps({
    'sheets': book.sheetnames,
    'freeze': sheet.freeze_panes,
    'filter': sheet.auto_filter.ref,
    'bold': [c.font.b for c in sheet[1]],
    # In pixels, as the sheet shows a stored width (which carries its padding) in its default font.
    'widths': [round((sheet.column_dimensions[l].width - 0.7109375) * 7 + 5) for l in 'ABCD'],
    'rows': [[cell(c) for c in row] for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row)],
}))
)";

QStringList filesIn(const QString &folder)
{
    // Includes hidden entries so that a leftover dot-file would also show up; only names are
    // returned.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestGridExportWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvReadsBackInASpreadsheetsForm();
    void workbookReadsBackWithItsTypes();
    void numberFormat_data();
    void numberFormat();
    void aFolderThatCannotHoldTheFileFails_data();
    void aFolderThatCannotHoldTheFileFails();
    void cancelLeavesTheEarlierFileAndNothingElse_data();
    void cancelLeavesTheEarlierFileAndNothingElse();
};

void TestGridExportWriters::csvReadsBackInASpreadsheetsForm()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Chiamate.csv"));
    GridCsvWriter writer(file);
    writeCalls(writer);
    const QJsonObject read = readBack(QString::fromUtf8(readCsv), file);
    QVERIFY2(!read.isEmpty(), "python3 could not read the file back");
    QVERIFY(read[QStringLiteral("bom")].toBool());
    QCOMPARE(read[QStringLiteral("crlf")].toInt(), 3); // three records; the quoted line break is LF alone
    const QJsonArray rows = read[QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].toArray(), QJsonArray({"Nome", "CAP", "D.H.Richiesta", "Data Acquisto"}));
    // The semicolon and the double quotes inside the first field must survive quoting, and "00123"
    // keeps its zeros.
    QCOMPARE(rows[1].toArray(), QJsonArray({"Rossi; \"Figli\" S.r.l.", "00123", "05/03/2024 09:07:30", "31/12/2023"}));
    // The leading space and the embedded line break must come back intact inside one field.
    QCOMPARE(rows[2].toArray(), QJsonArray({" CITTÀ\nnuova", "", "", "02/01/1850"}));
}

void TestGridExportWriters::workbookReadsBackWithItsTypes()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Chiamate.xlsx"));
    GridXlsxWriter writer(file, QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
    writeCalls(writer);
    // After finish only the workbook itself may remain in the folder.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("Chiamate.xlsx")});
    const QJsonObject read = readBack(QString::fromUtf8(readXlsx), file);
    QVERIFY2(!read.isEmpty(), "python3 with openpyxl could not read the workbook back");
    QCOMPARE(read[QStringLiteral("sheets")].toArray(), QJsonArray({"Chiamate"}));
    QCOMPARE(read[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    // The filter spans the header and both data rows across the four columns.
    QCOMPARE(read[QStringLiteral("filter")].toString(), QStringLiteral("A1:D3"));
    QCOMPARE(read[QStringLiteral("bold")].toArray(), QJsonArray({true, true, true, true}));
    QCOMPARE(read[QStringLiteral("widths")].toArray(), QJsonArray({180, 40, 134, 75}));
    const QJsonArray rows = read[QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), 3);
    const auto cell = [&rows](int r, int c) { return rows[r].toArray()[c].toObject(); };
    QCOMPARE(cell(1, 0)[QStringLiteral("value")].toString(), QStringLiteral("Rossi; \"Figli\" S.r.l."));
    QCOMPARE(cell(1, 1)[QStringLiteral("type")].toString(), QStringLiteral("str"));
    QCOMPARE(cell(1, 1)[QStringLiteral("value")].toString(), QStringLiteral("00123"));
    QCOMPARE(cell(1, 2)[QStringLiteral("type")].toString(), QStringLiteral("datetime"));
    QCOMPARE(cell(1, 2)[QStringLiteral("value")].toString(), QStringLiteral("2024-03-05T09:07:30"));
    // The cell's format joins the date and time formats given to the constructor, as translated by
    // numberFormat.
    QCOMPARE(cell(1, 2)[QStringLiteral("format")].toString(), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    QCOMPARE(cell(1, 3)[QStringLiteral("value")].toString(), QStringLiteral("2023-12-31T00:00:00"));
    // The Date column gets the date format alone, without a time part.
    QCOMPARE(cell(1, 3)[QStringLiteral("format")].toString(), QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(cell(2, 0)[QStringLiteral("value")].toString(), QStringLiteral(" CITTÀ\nnuova"));
    QCOMPARE(cell(2, 1)[QStringLiteral("type")].toString(), QStringLiteral("NoneType"));
    QCOMPARE(cell(2, 2)[QStringLiteral("type")].toString(), QStringLiteral("NoneType"));
    // Before the sheet's first date: the list's text.
    QCOMPARE(cell(2, 3)[QStringLiteral("type")].toString(), QStringLiteral("str"));
    QCOMPARE(cell(2, 3)[QStringLiteral("value")].toString(), QStringLiteral("02/01/1850"));
}

// Each row maps a Qt pattern to the sheet's: MM becomes mm, HH becomes hh, AP becomes AM/PM, a
// single-quoted literal becomes double-quoted and zzz becomes 000.
void TestGridExportWriters::numberFormat_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("italian") << "dd/MM/yyyy HH:mm:ss" << "dd/mm/yyyy hh:mm:ss";
    QTest::newRow("american, twelve hours") << "M/d/yy h:mm:ss AP" << "m/d/yy h:mm:ss AM/PM";
    QTest::newRow("quoted literal") << "d 'de' MMMM yyyy" << "d \"de\" mmmm yyyy";
    QTest::newRow("milliseconds") << "HH:mm:ss.zzz" << "hh:mm:ss.000";
}

void TestGridExportWriters::numberFormat()
{
    QFETCH(QString, qt);
    QFETCH(QString, sheet);
    QCOMPARE(GridXlsxWriter::numberFormat(qt), sheet);
}

void TestGridExportWriters::aFolderThatCannotHoldTheFileFails_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::newRow("csv") << false;
    QTest::newRow("xlsx") << true;
}

// A folder that is a file (so that root cannot write in it either).
void TestGridExportWriters::aFolderThatCannotHoldTheFileFails()
{
    QFETCH(bool, workbook);
    QTemporaryDir dir;
    const QString notFolder = dir.filePath(QStringLiteral("Documenti"));
    // A plain file named Documenti takes the place of the folder, so the path below it cannot be
    // created.
    QVERIFY(QFile(notFolder).open(QIODevice::WriteOnly));
    const QString file = notFolder + QStringLiteral("/Chiamate.") + (workbook ? "xlsx" : "csv");
    std::unique_ptr<GridExportWriter> writer;
    if (workbook)
        writer = std::make_unique<GridXlsxWriter>(file, QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
    else
        writer = std::make_unique<GridCsvWriter>(file);
    QString message;
    try {
        writeCalls(*writer);
    } catch (const DataError &e) {
        message = e.message();
    }
    QVERIFY2(!message.isEmpty(), "no error for a file that cannot be written");
    // The error must name the target path in native separators.
    QVERIFY2(message.contains(QDir::toNativeSeparators(file)), qPrintable(message));
    QVERIFY(!QFile::exists(file));
    // The failed writer must leave nothing beside the blocking file.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("Documenti")});
}

void TestGridExportWriters::cancelLeavesTheEarlierFileAndNothingElse_data()
{
    // Runs for the same two rows, csv and xlsx.
    aFolderThatCannotHoldTheFileFails_data();
}

void TestGridExportWriters::cancelLeavesTheEarlierFileAndNothingElse()
{
    QFETCH(bool, workbook);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Chiamate.") + (workbook ? "xlsx" : "csv"));
    {
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // The first pass abandons the writer with cancel, the second only destroys it without finish
    // or cancel; both must leave the earlier file as it was.
    for (const bool byDestructor : {false, true}) {
        std::unique_ptr<GridExportWriter> writer;
        if (workbook)
            writer = std::make_unique<GridXlsxWriter>(file, QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss"));
        else
            writer = std::make_unique<GridCsvWriter>(file);
        writer->begin(columns);
        // Writes 20000 rows before the writer is abandoned.
        for (int i = 0; i < 20000; ++i) {
            writer->text(QStringLiteral("Rossi %1").arg(i));
            writer->text(QStringLiteral("00123"));
            writer->dateTime(key(2024, 3, 5, 9, 7, 30), QStringLiteral("05/03/2024 09:07:30"));
            writer->dateTime(key(2023, 12, 31), QStringLiteral("31/12/2023"));
            writer->endRow();
        }
        if (!byDestructor)
            writer->cancel();
        // Destroys the writer; in the second pass this is the only end it gets.
        writer.reset();
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The earlier content must be unchanged, and the folder must hold only that file.
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(file).fileName()});
    }
}

QTEST_GUILESS_MAIN(TestGridExportWriters)
#include "tst_gridexportwriters.moc"
