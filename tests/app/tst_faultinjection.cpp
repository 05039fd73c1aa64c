// Every file operation of a small scripted run, in turn, made to fail (no space, an I/O error, no
// permission) or to end the process right there; then the next start is looked at. Whatever the
// fault, the calls it finds are those of a moment of the run no earlier than the last command
// that went through untold, and when a run that was not ended lost anything, the user was told.
// The script runs in a copy of this program: `--run FOLDER FAULT_AT KIND LOG`.
#include "data/FileOps.h"
#include "data/JournalFormat.h"
#include "data/UDM1.h"
#include "platform/grid/GridDataController.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum class Kind { Fail, End };
struct Fault
{
    const char *name;
    int error;             // 0: the process ends at the operation
    bool killedAfterwards; // and the run is killed before its save, so the journal must hold
    bool lasting;          // every later operation fails too, as on a disk that stays full
};
const Fault kFaults[] = {{"ENOSPC", ENOSPC, false, false}, {"EIO", EIO, false, false},
                         {"EACCES", EACCES, false, false}, {"end", 0, false, false},
                         {"EIO-then-killed", EIO, true, false}, {"disk-full-from-here", ENOSPC, false, true}};

constexpr int kEnded = 77;

QByteArray archiveOf(int calls)
{
    QByteArray a = "RagioneSociale\tLocalita\tdataointervento\tNumScad\r\n";
    const char *towns[] = {"MILANO", "ROMA", "NAPOLI"};
    for (int i = 0; i < calls; ++i)
        a += "Chiamata " + QByteArray::number(i) + "\t" + towns[i % 3] + "\t0" + QByteArray::number(1 + i % 9)
             + "/03/2024 10:00:00\t" + QByteArray::number(i) + "\r\n";
    return a;
}

// The calls as one value to compare: every stored field of each, in store order.
QByteArray stateOf(const TDM1 &dm)
{
    std::vector<const MemField *> fields;
    for (int i = 0; i < dm.ScadData->fieldCount(); ++i) {
        if (!dm.ScadData->field(i)->isCalculated())
            fields.push_back(dm.ScadData->field(i));
    }
    QByteArray all;
    for (quint32 id : dm.ScadData->recordOrder())
        all += JournalFormat::recordText(*dm.ScadData, id, fields) + '\n';
    return QByteArray::number(qHash(all), 16) + '-' + QByteArray::number(dm.ScadData->recordCount());
}

// The run's log, written past the seam so that no fault reaches it: a line a moment.
class Log
{
public:
    explicit Log(const QString &name) : m_fd(::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
    ~Log() { ::close(m_fd); }
    void line(const QByteArray &text)
    {
        const QByteArray l = text + '\n';
        if (::write(m_fd, l.constData(), size_t(l.size())) != l.size())
            std::abort();
    }

private:
    int m_fd;
};

void setTime(TDM1 &dm)
{
    dm.setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(9, 30, 15)); });
}

// One command; "told" when it ended in an error the user would see.
template<typename Command>
void step(Log &log, TDM1 &dm, const char *name, Command command)
{
    QByteArray outcome = "ok";
    try {
        command();
    } catch (const std::exception &e) {
        outcome = "told";
    }
    log.line(QByteArray("S ") + name + ' ' + outcome + ' ' + stateOf(dm));
}

void change(TDM1 &dm, const GridDataController &list, const char *town)
{
    if (!list.hasCurrentRecord())
        return;
    dm.ScadData->edit();
    dm.ScadDataLocalita->setAsString(QString::fromLatin1(town));
    dm.ScadData->post();
}

// The scripted run: a start, inserts, a filter, changes and deletes on the focused call, the save.
int scriptedRun(const QString &folder, int faultAt, const QString &kind, const QString &logName)
{
    int error = 0;
    bool killedBeforeSave = false;
    bool lasting = false;
    for (const Fault &f : kFaults) {
        if (kind == QLatin1String(f.name)) {
            error = f.error;
            killedBeforeSave = f.killedAfterwards;
            lasting = f.lasting;
        }
    }
    static std::atomic<int> operations{0};
    FileOps::setFault([faultAt, error, lasting](FileOps::Op, const QByteArray &) {
        const int n = ++operations;
        if (faultAt <= 0 || n < faultAt || (n > faultAt && !lasting))
            return 0;
        if (error == 0)
            ::_exit(kEnded);
        return error;
    });
    Log log(logName);
    {
        TDM1 dm;
        setTime(dm);
        dm.setExecutablePath(folder + QStringLiteral("/callistro"));
        step(log, dm, "start", [&] {
            dm.DataModuleCreate();
            // What the start tells (a journal it cannot use) counts as an error the user saw.
            const QString told = dm.OpenJournal();
            if (!told.isEmpty())
                throw DataError(told);
        });
        GridDataController list;
        list.setDataSource(dm.DSScad);
        auto insert = [&](const char *name) {
            dm.ScadData->append();
            dm.ScadDataRagioneSociale->setAsString(QString::fromLatin1(name));
            dm.ScadDataLocalita->setAsString(QStringLiteral("MILANO"));
            dm.ScadData->post();
        };
        step(log, dm, "insert", [&] { insert("NUOVA UNO"); });
        step(log, dm, "insert", [&] { insert("NUOVA DUE"); });
        const MemTable *t = dm.ScadData;
        const MemField *town = dm.ScadDataLocalita;
        list.setRowFilter([t, town](quint32 id) { return t->ansiText(id, town) == "MILANO"; });
        list.setFocusedRow(3);
        step(log, dm, "change", [&] { change(dm, list, "LODI"); }); // leaves the list
        step(log, dm, "delete", [&] { dm.ScadData->remove(); });
        list.changeSort(dm.ScadDataRagioneSociale, GridDataController::SortChange::Replace);
        list.setFocusedRow(0);
        step(log, dm, "change", [&] { change(dm, list, "COMO"); });
        list.setRowFilter({});
        step(log, dm, "insert", [&] { insert("NUOVA TRE"); });
        if (killedBeforeSave)
            ::_exit(kEnded);
        QByteArray outcome = "ok";
        try {
            dm.DataModuleDestroy();
        } catch (const std::exception &) {
            outcome = "told";
        }
        log.line("SAVE " + outcome);
    }
    log.line("OPS " + QByteArray::number(operations.load()));
    FileOps::setFault({});
    return 0;
}

struct Moment
{
    QByteArray state;
    bool told;
};

struct RunLog
{
    std::vector<Moment> moments;
    bool saved = false;
    bool saveTold = false;
    int operations = 0;
};

RunLog readLog(const QString &name)
{
    RunLog run;
    for (const QByteArray &line : TestFiles::readAll(name).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts[0] == "S" && parts.size() == 4)
            run.moments.push_back({parts[3], parts[2] == "told"});
        else if (parts[0] == "SAVE") {
            run.saved = true;
            run.saveTold = parts.value(1) == "told";
        } else if (parts[0] == "OPS")
            run.operations = parts.value(1).toInt();
    }
    return run;
}

} // namespace

class tst_FaultInjection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyOperationFailsOrEndsInTurn_data();
    void everyOperationFailsOrEndsInTurn();

private:
    // The calls the next start finds, as one value, and what it said.
    QByteArray restart(const QString &folder, QString *told) const;
};

QByteArray tst_FaultInjection::restart(const QString &folder, QString *told) const
{
    TDM1 dm;
    setTime(dm);
    dm.setExecutablePath(folder + QStringLiteral("/callistro"));
    try {
        dm.DataModuleCreate();
        // The user says yes to the previous archive when it is offered.
        const QString backup = dm.backupOffer();
        if (!backup.isEmpty()) {
            dm.useBackup(backup);
            *told += QStringLiteral("[previous archive offered] ");
        }
        *told += dm.OpenJournal();
    } catch (const std::exception &e) {
        *told += QStringLiteral("[start failed: %1]").arg(QString::fromUtf8(e.what()));
        return QByteArray();
    }
    return stateOf(dm);
}

void tst_FaultInjection::everyOperationFailsOrEndsInTurn_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("written beside and renamed") << false;
    QTest::newRow("written in place (read-only folder)") << true;
}

void tst_FaultInjection::everyOperationFailsOrEndsInTurn()
{
    QFETCH(bool, inPlace);
    if (inPlace && TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("everyOperationFailsOrEndsInTurn:written in place (read-only folder)");
    QTemporaryDir work;
    const QByteArray initial = archiveOf(300);
    const QString program = work.filePath("program");
    const auto prepare = [&] {
        QDir(program).removeRecursively();
        QDir(work.filePath("state")).removeRecursively();
        QVERIFY(QDir().mkpath(program));
        QVERIFY(TestFiles::writeAll(program + "/Chasdata.dat", initial));
        if (inPlace)
            QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    };
    const auto cleanUp = qScopeGuard([&] {
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    qputenv("XDG_STATE_HOME", QFile::encodeName(work.filePath("state")));
    const QString logName = work.filePath("run.log");
    const auto run = [&](int faultAt, const char *kind) {
        QProcess copy;
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QCoreApplication::applicationFilePath(),
                   {"--run", program, QString::number(faultAt), QString::fromLatin1(kind), logName});
        return copy.waitForFinished(60000) && copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -1;
    };

    // The run without a fault: its moments, and how many operations it makes.
    prepare();
    QCOMPARE(run(0, "EIO"), 0);
    const RunLog clean = readLog(logName);
    QVERIFY(clean.saved && !clean.saveTold);
    QVERIFY(clean.operations > 10);
    std::vector<QByteArray> moments;
    for (const Moment &m : clean.moments) {
        QVERIFY(!m.told);
        moments.push_back(m.state);
    }
    QString told;
    QCOMPARE(restart(program, &told), moments.back());

    QMap<QString, int> outcomes;
    int tried = 0;
    for (int at = 1; at <= clean.operations; ++at) {
        for (const Fault &fault : kFaults) {
            prepare();
            const int exit = run(at, fault.name);
            const bool ended = exit == kEnded;
            QVERIFY2(exit == 0 || ended, qPrintable(QString("operation %1, %2: exit %3").arg(at).arg(fault.name).arg(exit)));
            const RunLog faulty = readLog(logName);
            told.clear();
            const QByteArray found = restart(program, &told);
            const QString where = QString("operation %1 of %2, %3").arg(at).arg(clean.operations).arg(fault.name);
            // No earlier than the last command that went through untold.
            // A start that said the run has no journal promises nothing beyond the save.
            size_t earliest = 0;
            const bool startTold = !faulty.moments.empty() && faulty.moments[0].told;
            for (size_t i = 0; i < faulty.moments.size(); ++i) {
                QVERIFY2(faulty.moments[i].state == moments[i], qPrintable(where + ": the run went another way"));
                if (!faulty.moments[i].told && !startTold)
                    earliest = i;
            }
            const auto at_ = std::find(moments.begin() + qsizetype(earliest), moments.end(), found);
            QVERIFY2(at_ != moments.end(), qPrintable(where + ": the next start found calls of no moment of the run. " + told));
            // A run that ended by itself and lost something said so.
            const bool toldSomething = faulty.saveTold || std::any_of(faulty.moments.begin(), faulty.moments.end(),
                                                                      [](const Moment &m) { return m.told; });
            if (!ended && found != moments.back())
                QVERIFY2(toldSomething, qPrintable(where + ": calls lost without a word"));
            ++tried;
            QString outcome = ended ? "ended" : (faulty.saveTold ? "save told" : (toldSomething ? "command told" : "untold"));
            outcome += found == moments.back() ? ", all calls" : ", an earlier moment";
            if (!told.isEmpty())
                outcome += ", start said something";
            ++outcomes[outcome];
        }
    }
    qInfo("%d operations, %d fault points tried", clean.operations, tried);
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        qInfo("  %4d  %s", it.value(), qPrintable(it.key()));
    qunsetenv("XDG_STATE_HOME");
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--run") == 0)
        return scriptedRun(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QString::fromLatin1(argv[4]),
                           QString::fromLocal8Bit(argv[5]));
    tst_FaultInjection t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_faultinjection.moc"
