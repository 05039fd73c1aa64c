/*
 * Compares the call list's rendering, grabbed from the grid on the main window, with SHA-256
 * digests kept in a text file, one picture per state. The states are plain, grouped, filtered and
 * dragging a header. Each test starts a fresh program on a new temporary folder holding the same
 * five-call archive, so no state passes between tests. The UTC zone and the C locale fix how dates
 * are drawn.
 */
#include "data/UDM1.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridDataController.h"
#include "platform/grid/GridFilterBox.h"
#include "platform/grid/GridLayout.h"
#include "platform/memdata/MemTable.h"
#include "ProgramWindows.h"
#include "tests/support/LocalZone.h"
#include "tests/support/TestFiles.h"
#include "ui/CalStart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

// The call list as the main window shows it, pixel for pixel, in the states a user meets most.
// The pictures are kept as digests of their pixels; CALLISTRO_RECORD_PICTURES=1 takes them anew.
// A picture that differs is saved as PNG, and its path printed, so that it can be looked at.

namespace {

// The digests live among the test data, so a recording run rewrites that kept file in place.
const QString DigestsFile = QStringLiteral(CALLISTRO_TEST_DATA "/listpictures.txt");

// Every shown field set, dates included, so nothing in the pictures depends on the day of the run.
const QByteArray kArchive =
    "RagioneSociale\tIndirizzo\tcap\tLocalita\tProvincia\tTelefono1\tdataointervento\tespletata\t"
    "dataorichiesta\tproduttore\tdistributore\ttipoarticolo\tarticolo\tmatricola\tPartitaIva\t"
    "CodiceFiscale\tdesproblema\tingaranzia\tdataacquisto\tdesdifetto\tNumScad\r\n"
    "ROSSI MARIO\tVIA ROMA 1\t20100\tMILANO\tMI\t02 1234567\t03/04/2024 09:30:00\tN\t"
    "01/04/2024 08:15:00\tACME\tDISTRIBUZIONE NORD\tSTAMPANTE\tLP-200\tSN0001\t01234567890\t"
    "RSSMRA70A01F205X\tNON STAMPA\tS\t15/01/2023\tRULLO CONSUMATO\t20240401081500\r\n"
    "BIANCHI LUCIA\tCORSO FRANCIA 22\t10100\tTORINO\tTO\t011 7654321\t05/04/2024\tE\t"
    "02/04/2024 14:00:00\tBETA SPA\tDISTRIBUZIONE OVEST\tMONITOR\tM-19\tSN0002\t09876543210\t"
    "BNCLCU80B41L219Y\tSCHERMO NERO\tN\t20/06/2020\tALIMENTATORE\t20240402140000\r\n"
    "VERDI GIUSEPPE\tVIA DANTE 3\t20121\tMILANO\tMI\t02 5550001\t06/04/2024 16:00:00\tN\t"
    "03/04/2024 10:45:30\tACME\tDISTRIBUZIONE NORD\tPC\tDESK-5\tSN0003\t11122233344\t"
    "VRDGPP65C03F205Z\tNON SI ACCENDE\tS\t01/02/2024\tSCHEDA MADRE\t20240403104530\r\n"
    "NERI ANNA\tPIAZZA DEL POPOLO 9\t00187\tROMA\tRM\t06 3210987\t08/04/2024 11:00:00\tN\t"
    "04/04/2024 09:00:00\tGAMMA SRL\tDISTRIBUZIONE CENTRO\tSCANNER\tSC-3\tSN0004\t55566677788\t"
    "NRENNA75D44H501W\tRIGHE SULLA SCANSIONE\tN\t10/10/2019\tVETRO GRAFFIATO\t20240404090000\r\n"
    "GIALLI PAOLO\tVIA ETNEA 120\t95100\tCATANIA\tCT\t095 111222\t09/04/2024 08:00:00\tE\t"
    "05/04/2024 17:20:00\tBETA SPA\tDISTRIBUZIONE SUD\tNOTEBOOK\tNB-14\tSN0005\t99988877766\t"
    "GLLPLA60E05C351V\tTASTIERA\tS\t30/03/2024\tTASTO BLOCCATO\t20240405172000\r\n";

// The pixels and the size of a picture, in one form whatever the screen's own.
QByteArray digestOf(const QImage &picture)
{
    // ARGB32 gives four bytes per pixel whatever the grab's format, so the same picture hashes the
    // same on any screen depth.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray size = QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) + '\n';
    // The size goes in first, so the same run of pixel bytes laid out at another width and height
    // gives another digest.
    hash.addData(size);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), qsizetype(image.width()) * 4));
    return hash.result().toHex();
}

QMap<QString, QByteArray> readDigests()
{
    QMap<QString, QByteArray> digests;
    // Each kept line is a name, one space and a digest; lines starting with # and lines without
    // exactly two parts are skipped.
    for (const QByteArray &line : TestFiles::readAll(DigestsFile).split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2 && !line.startsWith('#'))
            digests.insert(QString::fromLatin1(parts[0]), parts[1]);
    }
    return digests;
}

bool writeDigests(const QMap<QString, QByteArray> &digests)
{
    // The header line is written anew each time, and entries come out in the map's key order, so
    // the file stays sorted by name.
    QByteArray out = "# SHA-256 of each picture's size and ARGB32 pixels; CALLISTRO_RECORD_PICTURES=1 takes them anew.\n";
    for (auto it = digests.cbegin(); it != digests.cend(); ++it)
        out += it.key().toLatin1() + ' ' + it.value() + '\n';
    return TestFiles::writeAll(DigestsFile, out);
}

} // namespace

class tst_ListPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void plain();
    void grouped();
    void filtered();
    void draggingAHeader();

private:
    GridBandedTableView *view() const { return FFMAIN->cxGrid1DBTableView1; }
    GridColumn *column(const char *field) const { return view()->columnByField(QString::fromLatin1(field)); }
    // Compares the list as shown now with the picture kept under name.
    void comparePicture(const QString &name);

    // Held for the object's whole life, so every test runs in UTC.
    LocalZone m_zone{"UTC"};
    // Made anew in each init and dropped in cleanup, so every test starts from the same archive.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Reset before the folder in cleanup, so the program lets go of its files before they are
    // removed.
    std::unique_ptr<ProgramWindows> m_program;
};

void tst_ListPictures::initTestCase()
{
    // Each test's program and window are destroyed in cleanup; without this, closing the last
    // window could quit the application before the next test.
    QApplication::setQuitOnLastWindowClosed(false);
    // The dates as the regional settings of the other tests write them.
    qputenv("LC_ALL", "C.UTF-8");
    installComponentTexts();
    installAddedTexts();
}

void tst_ListPictures::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The archive is written before the program starts on that folder, and the count of 5 shows it
    // was read.
    QVERIFY(TestFiles::writeAll(m_dir->filePath("Chasdata.dat"), kArchive));
    m_program = std::make_unique<ProgramWindows>(m_dir->filePath("callistro"));
    QCOMPARE(DM1->ScadData->recordCount(), 5);
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
    // The restored window, so the list has the same size on every screen.
    QCOMPARE(FFMAIN->size(), QSize(966, 587));
}

void tst_ListPictures::cleanup()
{
    m_program.reset();
    m_dir.reset();
}

void tst_ListPictures::comparePicture(const QString &name)
{
    // Pending layout and paint events are handled first, so the grab shows the state just set.
    QApplication::processEvents();
    const QImage picture = FFMAIN->cxGrid1->grab().toImage();
    QVERIFY(!picture.isNull());
    const QByteArray digest = digestOf(picture);
    QMap<QString, QByteArray> kept = readDigests();
    // Recording adds or replaces only this picture's digest, keeps the others and lets the test
    // pass.
    if (qEnvironmentVariableIntValue("CALLISTRO_RECORD_PICTURES") == 1) {
        kept.insert(name, digest);
        QVERIFY(writeDigests(kept));
        return;
    }
    QVERIFY2(kept.contains(name), qPrintable(u"no picture kept for " + name));
    if (kept.value(name) == digest)
        return;
    // The folder is not removed automatically, so the PNG outlives the test for looking at.
    QTemporaryDir shown(QDir::temp().filePath(QStringLiteral("callistro-pictures-XXXXXX")));
    shown.setAutoRemove(false);
    const QString file = shown.filePath(name + u".png");
    QVERIFY(picture.save(file));
    QFAIL(qPrintable(u"the list's picture " + name + u" differs from the one kept; it is in " + file));
}

void tst_ListPictures::plain()
{
    comparePicture(QStringLiteral("plain"));
}

void tst_ListPictures::grouped()
{
    view()->groupByColumn(column("Provincia"), 0);
    GridDataController *list = view()->controller();
    // Four provinces, MI, TO, RM and CT; only groups 0 and 2 are expanded, so the picture holds
    // open and closed groups together.
    QCOMPARE(list->groupCount(), 4);
    list->setGroupExpanded(0, true);
    list->setGroupExpanded(2, true);
    list->setFocusedRow(0);
    comparePicture(QStringLiteral("grouped"));
}

void tst_ListPictures::filtered()
{
    FilterCriteria criteria;
    const int town = view()->filterColumnOf(column("Localita"));
    // Two of the five calls are in MILANO, as the count below checks.
    criteria.root().addCondition(FilterCondition(town, FilterOperator::Equal, {FilterValue(QStringLiteral("MILANO"))}));
    view()->setFilterCriteria(criteria);
    view()->sortColumn(column("RagioneSociale"), Qt::DescendingOrder);
    QCOMPARE(view()->controller()->rowCount(), 2);
    QVERIFY(view()->filterBox()->isVisible());
    comparePicture(QStringLiteral("filtered"));
}

void tst_ListPictures::draggingAHeader()
{
    // Finds the shown index of the RagioneSociale column, the index that columnHeaderRect takes.
    int name = 0;
    while (view()->column(name) != column("RagioneSociale"))
        ++name;
    const QRect header = view()->gridLayout().columnHeaderRect(name);
    QVERIFY(!header.isEmpty());
    QWidget *surface = view()->viewport();
    // The press and a move of 60 right and 40 down, with no release, put the header drag in
    // progress when the picture is taken.
    QTest::mousePress(surface, Qt::LeftButton, {}, header.center());
    QTest::mouseMove(surface, header.center() + QPoint(60, 40));
    comparePicture(QStringLiteral("dragging"));
    // Let go, so the next press starts afresh.
    QTest::mouseRelease(surface, Qt::LeftButton, {}, header.center() + QPoint(60, 40));
}

QTEST_MAIN(tst_ListPictures)
#include "tst_listpictures.moc"
