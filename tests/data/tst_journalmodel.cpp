// Model-based test of what keeps calls safe between saves: random runs of inserts, changes and
// deletes, interleaved with the list's filter, sort, grouping, expansion and focus moves, over the
// real store, the real grid data controller and the real journal. Each run acts, as the user
// does, on the call the list has focused; a plain model follows it. At the end of each run the
// program is killed (or, now and then, ends with its save), and what the next start reads from
// the archive and the journal must be the model's calls, one by one.
//   CALLISTRO_JOURNAL_RUNS (default 1500) and CALLISTRO_JOURNAL_SEED (default 1) lengthen or vary it.
#include "data/JournalFormat.h"
#include "data/UDM1.h"
#include "platform/grid/GridDataController.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "tests/support/TestFiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

const char *const kNames[] = {"ALFA", "BETA", "GAMMA", "DELTA", "citt\xe0 bassa", "ZETA"};
const char *const kTowns[] = {"MILANO", "ROMA", "NAPOLI", ""};

// The calls as the user confirmed them: texts by record id, in store order.
struct Model
{
    std::vector<quint32> order;
    std::map<quint32, QByteArray> texts;

    std::vector<QByteArray> calls() const
    {
        std::vector<QByteArray> out;
        for (quint32 id : order)
            out.push_back(texts.at(id));
        return out;
    }
};

class Run
{
public:
    Run(const QString &folder, QRandomGenerator *random) : m_random(random)
    {
        m_dm.setExecutablePath(folder + QStringLiteral("/callistro"));
        // Whole seconds, as the archive writes them: a save keeps no milliseconds.
        m_dm.setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(9, 30, 15)); });
        m_dm.DataModuleCreate();
        m_told = m_dm.OpenJournal();
        m_list.setDataSource(m_dm.DSScad);
        for (int i = 0; i < m_dm.ScadData->fieldCount(); ++i) {
            if (!m_dm.ScadData->field(i)->isCalculated())
                m_fields.push_back(m_dm.ScadData->field(i));
        }
    }

    TDM1 &dm() { return m_dm; }
    const QString &told() const { return m_told; }

    Model model() const
    {
        Model m;
        m.order = m_dm.ScadData->recordOrder();
        for (quint32 id : m.order)
            m.texts[id] = JournalFormat::recordText(*m_dm.ScadData, id, m_fields);
        return m;
    }

    // One random command; the model follows what the user meant. Gives the command's name.
    const char *step(Model &model)
    {
        switch (m_random->bounded(10)) {
        case 0:
        case 1: insert(model); return "insert";
        case 2:
        case 3: change(model); return "change";
        case 4: remove(model); return "delete";
        case 5: filter(); return "filter";
        case 6: sort(); return "sort";
        case 7: group(); return "group";
        case 8: expand(); return "expand";
        default: focus(); return "focus";
        }
    }

private:
    QByteArray pick(const char *const *values, int count) { return values[m_random->bounded(count)]; }

    void fill()
    {
        m_dm.ScadDataRagioneSociale->setAsAnsi(pick(kNames, 6));
        m_dm.ScadDataLocalita->setAsAnsi(pick(kTowns, 4));
        const qint64 key = DateTimeKey::fromParts(QDate(2024, 1, 1).addDays(m_random->bounded(400)),
                                                  int(m_random->bounded(86400)) * 1000);
        m_dm.ScadDatadataointervento->setAsDateTimeKey(key);
        m_dm.ScadDataespletata->setAsAnsi(m_random->bounded(2) ? "E" : "N");
    }

    void insert(Model &model)
    {
        MemTable *t = m_dm.ScadData;
        t->append();
        fill();
        t->post();
        const quint32 id = t->recordOrder().back();
        model.order.push_back(id);
        model.texts[id] = JournalFormat::recordText(*t, id, m_fields);
    }

    // On the focused call, as Modifica does; nothing when the list focuses none.
    void change(Model &model)
    {
        const quint32 id = m_list.focusedRecordId();
        if (id == Bookmark::NoRecord)
            return;
        MemTable *t = m_dm.ScadData;
        t->edit();
        fill();
        t->post();
        model.texts[id] = JournalFormat::recordText(*t, id, m_fields);
    }

    void remove(Model &model)
    {
        const quint32 id = m_list.focusedRecordId();
        if (id == Bookmark::NoRecord)
            return;
        m_dm.ScadData->remove();
        model.order.erase(std::find(model.order.begin(), model.order.end(), id));
        model.texts.erase(id);
    }

    void filter()
    {
        const int choice = m_random->bounded(5);
        if (choice == 4) {
            m_list.setRowFilter({});
            return;
        }
        const QByteArray town = kTowns[choice];
        const MemTable *t = m_dm.ScadData;
        const MemField *f = m_dm.ScadDataLocalita;
        m_list.setRowFilter([t, f, town](quint32 id) { return t->ansiText(id, f) == QByteArrayView(town); });
    }

    const MemField *anyField()
    {
        const MemField *fields[] = {m_dm.ScadDataRagioneSociale, m_dm.ScadDataLocalita, m_dm.ScadDatadataointervento,
                                    m_dm.ScadDataespletata};
        return fields[m_random->bounded(4)];
    }

    void sort()
    {
        if (m_random->bounded(4) == 0) {
            m_list.setSortKeys({});
            return;
        }
        m_list.changeSort(anyField(), m_random->bounded(2) ? GridDataController::SortChange::Replace
                                                          : GridDataController::SortChange::Add);
    }

    void group()
    {
        if (m_random->bounded(3) == 0) {
            m_list.setGroupKeys({});
            return;
        }
        m_list.groupBy(anyField(), m_random->bounded(2));
    }

    void expand()
    {
        if (m_list.groupCount() == 0 || m_random->bounded(4) == 0) {
            m_list.setAllGroupsExpanded(m_random->bounded(2));
            return;
        }
        const int group = m_random->bounded(m_list.groupCount());
        m_list.setGroupExpanded(group, !m_list.isGroupExpanded(group));
    }

    void focus()
    {
        if (m_list.rowCount() > 0)
            m_list.setFocusedRow(m_random->bounded(m_list.rowCount()));
    }

    QRandomGenerator *m_random;
    TDM1 m_dm;
    QString m_told;
    GridDataController m_list;
    std::vector<const MemField *> m_fields;
};

} // namespace

class tst_JournalModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedRunsReplayAsTheUserLeftThem();
};

void tst_JournalModel::killedRunsReplayAsTheUserLeftThem()
{
    const int runs = setting("CALLISTRO_JOURNAL_RUNS", 1500);
    const quint32 seed = quint32(setting("CALLISTRO_JOURNAL_SEED", 1));
    QRandomGenerator random(seed);
    QTemporaryDir dir;
    QVERIFY(TestFiles::writeAll(dir.filePath("Chasdata.dat"),
                                "RagioneSociale\tLocalita\tNumScad\r\nALFA\tMILANO\t1\r\nBETA\tMILANO\t2\r\nGAMMA\tROMA\t3\r\n"));
    Model model;
    {
        Run first(dir.path(), &random);
        model = first.model();
    }
    int commands = 0, kills = 0, saves = 0;
    QStringList done;
    for (int run = 0; run < runs; ++run) {
        {
            Run current(dir.path(), &random);
            QVERIFY2(!current.told().contains("giornale delle modifiche"), qPrintable(current.told()));
            const std::vector<QByteArray> read = current.model().calls();
            if (read != model.calls()) {
                for (const QByteArray &c : read)
                    qInfo("read:  %s", c.constData());
                for (const QByteArray &c : model.calls())
                    qInfo("model: %s", c.constData());
            }
            QVERIFY2(read == model.calls(), qPrintable(QString("run %1 (seed %2), the start after: %3").arg(run).arg(seed)
                                                           .arg(done.join(u' '))));
            done.clear();
            model = current.model(); // ids are given anew at each start
            const int length = 1 + int(random.bounded(25));
            for (int i = 0; i < length; ++i)
                done << current.step(model);
            commands += length;
            QVERIFY2(current.model().calls() == model.calls(),
                     qPrintable(QString("run %1 (seed %2): the store left the model after %3").arg(run).arg(seed)
                                    .arg(done.join(u' '))));
            // Killed, mostly; now and then the run ends with its save, and the journal goes.
            if (random.bounded(8) == 0) {
                current.dm().DataModuleDestroy();
                ++saves;
            } else {
                ++kills;
            }
        }
        // Small archives keep the runs quick: start again from a fresh one now and then.
        if (model.order.size() > 40) {
            Run reset(dir.path(), &random);
            reset.dm().ScadData->close();
            reset.dm().ScadData->open();
            reset.dm().DataModuleDestroy();
            model = Model();
        }
    }
    qInfo("%d runs (seed %u), %d commands, %d kills, %d saves", runs, seed, commands, kills, saves);
}

QTEST_GUILESS_MAIN(tst_JournalModel)
#include "tst_journalmodel.moc"
