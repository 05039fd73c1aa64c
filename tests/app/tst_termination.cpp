// A termination signal that comes while the GUI thread is busy: this test program, copied into a
// program folder and started with --drive, runs the real main block, changes a call, then opens a
// filter file in the filter builder; the signal comes as the file is chosen, so the whole reading
// and showing of the file lies between the signal and the event loop. The program must give the
// work up and end the ordinary way, its save included.
#include "app/CallistroApplication.h"
#include "app/Program.h"
#include "data/UDM1.h"
#include "platform/editors/DBEdit.h"
#include "platform/editors/OfficeButton.h"
#include "platform/filter/FilterBuilder.h"
#include "platform/filter/FilterBuilderDialog.h"
#include "platform/filter/FilterFile.h"
#include "platform/grid/GridBandedTableView.h"
#include "tests/support/TestFiles.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

using TestFiles::readAll;

int g_signal = SIGTERM; // what the driven copy receives
const QString kFilter = QStringLiteral("lungo.flt");
const QString kOpened = QStringLiteral("opened.txt");

QByteArray archiveOfThree()
{
    return "RagioneSociale\tNumScad\r\nAlfa\t1\r\nBeta\t2\r\nGamma\t3\r\n";
}

// As many conditions as a file may hold: the longest reading and showing there is.
QByteArray longestFilter()
{
    QByteArrayList items;
    for (int i = 0; i < FilterFile::MaxConditions; ++i)
        items << R"({"column": "RagioneSociale", "operator": "like", "values": [{"text": "%)" + QByteArray::number(i) + R"(%"}]})";
    return R"({"format": "Callistro filter", "version": 1, "root": {"operator": "and", "items": [)" + items.join(",\n") + "]}}";
}

void changeFirstCall()
{
    QTimer::singleShot(0, FMFSCAD, [] {
        FMFSCAD->EDITRagioneSociale->setFocus();
        FMFSCAD->EDITRagioneSociale->selectAll();
        QTest::keyClicks(FMFSCAD->EDITRagioneSociale, "cambiata");
        QTest::mouseClick(FMFSCAD->BBInserisci, Qt::LeftButton);
    });
    FFMAIN->BBModifica->click();
}

// In the driven copy: once the main window is up, the first call changed through Modifica; then
// Apri... of the filter builder, with a chooser that is interrupted by the signal as it answers.
// What the builder then holds goes to a file beside.
void drive()
{
    if (!FFMAIN || !FFMAIN->isVisible() || QApplication::activeModalWidget()) {
        QTimer::singleShot(50, drive);
        return;
    }
    changeFirstCall();
    GridBandedTableView *list = FFMAIN->cxGrid1DBTableView1;
    list->setFilterFileChooser([](QWidget *, const FilterFileRequest &) {
        ::raise(g_signal);
        return ProgramFolder + kFilter;
    });
    QTimer::singleShot(0, list, [] {
        auto *dialog = qobject_cast<FilterBuilderDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTest::mouseClick(dialog->findChild<QPushButton *>("openButton"), Qt::LeftButton);
        const int conditions = dialog->builder()->criteria().root().count();
        TestFiles::writeAll(ProgramFolder + kOpened, QByteArray::number(conditions));
    });
    list->showFilterBuilder();
}

void installDriver()
{
    QTimer::singleShot(0, drive);
}

} // namespace

class tst_Termination : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalDuringALongLoadEndsWithTheSave_data();
    void signalDuringALongLoadEndsWithTheSave();
};

void tst_Termination::signalDuringALongLoadEndsWithTheSave_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_Termination::signalDuringALongLoadEndsWithTheSave()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), dir.filePath("callistro")));
    QVERIFY(TestFiles::writeAll(dir.filePath("Chasdata.dat"), archiveOfThree()));
    QVERIFY(TestFiles::writeAll(dir.filePath(kFilter), longestFilter()));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_STATE_HOME", dir.filePath("state"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(dir.filePath("callistro"), {"--drive", QString::number(signal)});
    QVERIFY(p.waitForStarted());
    // Far more than an ordinary end takes; a program still reading the file when asked to end
    // would not be done by then.
    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY2(ended, "the program went on after the signal");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The reading was given up: the builder was left without the file's conditions.
    QCOMPARE(readAll(dir.filePath(kOpened)), QByteArray("0"));
    // The ordinary end: the archive written with the change, the journal done with.
    const QByteArray saved = readAll(dir.filePath("Chasdata.dat"));
    QVERIFY2(saved.contains("\r\nCAMBIATA\t"), saved.constData());
    QVERIFY(!saved.contains("\r\nAlfa\t"));
    QVERIFY(!QFile::exists(dir.filePath("Chasdata.jnl")));
}

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--drive") == 0) {
        g_signal = std::atoi(argv[2]);
        qAddPreRoutine(installDriver);
        return runProgram(1, argv);
    }
    CallistroApplication app(argc, argv);
    tst_Termination t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_termination.moc"
