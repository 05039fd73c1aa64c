// What the user waits for at each step of work on the list of many calls, beside sqlite3 doing the
// same work on the same archive in memory: program time, sqlite3 time and their ratio, each the
// median of five runs, and the peak memory as a share of the archive's size. Each size is made
// first, then measured in a process of its own that reads the archive as the program does.
// Usage: bench_interactions [record counts...]   (default 100000 1000000)

#include "../ProcessStatus.h"
#include "../SqlitePeer.h"
#include "GeneratedCalls.h"

#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridFilterDropDown.h"
#include "platform/grid/GridFind.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace GeneratedCalls;

namespace {

// One timed user action. prepare runs before each run and is not timed; work is timed. sqlite is
// the statement handed to the sqlite3 peer, or empty when the step has none.
struct Step
{
    const char *what;
    QString sqlite;    // the same work for sqlite3; empty where it has no peer
    // May be empty, and medianMs then skips it. Each run's prepare must put the list back in the
    // state the step's label assumes.
    std::function<void()> prepare;
    std::function<void()> work;
};

// Runs prepare and then work, timing only work, for each run. The first run's time goes to *first
// before the times are sorted. The median is the element at size/2. For example, runs of 12, 5, 7,
// 6 and 9 ms give first 12; sorted they are 5, 6, 7, 9, 12, and index 2 gives 7.
double medianMs(const Step &step, int runs, double *first)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        if (step.prepare)
            step.prepare();
        QElapsedTimer timer;
        timer.start();
        step.work();
        // Nanoseconds divided by 1e6 give fractional milliseconds.
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    *first = times.front();
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

GridColumn *columnOf(GridBandedTableView *view, const MemField *field)
{
    return view->columnByField(field->fieldName());
}

// A linear search that gives -1 when the column is not among the view's columns.
// showFilterDropDown needs this position rather than the column.
int indexOf(GridBandedTableView *view, const GridColumn *column)
{
    for (int i = 0; i < view->columnCount(); ++i) {
        if (view->column(i) == column)
            return i;
    }
    return -1;
}

// In the child: reads the archive and times each step; prints "what<TAB>first<TAB>median" lines.
int measure(const QString &file)
{
    // The baseline that peak subtracts from the high-water mark, so the figure counts only what
    // loading the archive and building the list add.
    const qint64 rssBefore = processStatusKb("VmRSS:");
    TDM1 dm;
    dm.ScadData->open();
    dm.LoadArchive(file);
    MemTable &table = *dm.ScadData;
    CallList list(dm);
    GridBandedTableView *view = list.view;
    // The grid is sized and shown, and pending events processed, before any step is timed, so the
    // first show is not charged to the first step.
    list.grid.resize(1280, 800);
    list.grid.show();
    view->setDataSource(dm.DSScad);
    QApplication::processEvents();
    GridDataController *c = view->controller();
    // repaint paints the viewport at once, so every timed work includes drawing the result as the
    // user would wait for it.
    const auto shown = [view] { view->viewport()->repaint(); };

    GridColumn *name = columnOf(view, dm.ScadDataRagioneSociale);
    GridColumn *town = columnOf(view, dm.ScadDataLocalita);
    // The record count as loaded. It picks the middle record for the edit and delete steps and for
    // their sqlite3 rowids.
    const int count = table.recordCount();
    // The same '%ab%' pattern that the filter step's sqlite3 statement uses.
    FilterCriteria contains;
    contains.root().addCondition(FilterCondition(view->filterColumnOf(name), FilterOperator::Like,
                                                 {FilterValue(QStringLiteral("%ab%"))}));
    // Clears find, filter, grouping and sorting, so a step starts from the list in store order.
    const auto plain = [&] {
        view->setFindText(QString());
        view->clearFilter();
        c->setGroupKeys({});
        c->setSortKeys({});
    };
    // The find searches the shown columns; sqlite3 the same columns with LIKE.
    QStringList shownFields;
    for (int i = 0; i < view->columnCount(); ++i) {
        if (view->column(i)->isVisible() && view->column(i)->field())
            shownFields << view->column(i)->field()->fieldName();
    }
    // Builds one LIKE per shown column. With fields A and B and text "r", join gives "A like '%r%'
    // or B" and the tail adds " like '%r%'", so the result is "where A like '%r%' or B like
    // '%r%'".
    const auto like = [&shownFields](const char *table, const char *text) -> QString {
        return QStringLiteral("create temp table %1$RUN as select rowid from calls where ").arg(QLatin1String(table))
             + shownFields.join(QStringLiteral(" like '%%1%' or ").arg(QLatin1String(text))) + QStringLiteral(" like '%%1%'").arg(QLatin1String(text));
    };
    const auto findPlain = [&] {
        plain();
        view->setFindText(QString());
    };
    // Incremented by each Conferma prepare, so every run writes a new text ("Nuova 1", "Nuova 2",
    // ...) rather than the value already there.
    int changed = 0;
    // The order matters. The Del step's prepare keeps the sorting and grouping left by Conferma's
    // prepare. The peak before the find steps counts on the sort, group and filter steps having
    // run first.
    const std::vector<Step> steps = {
        {"click a header: sort by Nome",
         QStringLiteral("create temp table s$RUN as select rowid from calls order by RagioneSociale collate nocase"),
         plain, [&] { view->sortByColumn(name, Qt::NoModifier); shown(); }},
        {"click it again: the other way",
         QStringLiteral("create temp table r$RUN as select rowid from calls order by RagioneSociale collate nocase desc"),
         [&] { plain(); view->sortByColumn(name, Qt::NoModifier); }, [&] { view->sortByColumn(name, Qt::NoModifier); shown(); }},
        {"drag Localita into the group-by box",
         QStringLiteral("create temp table g$RUN as select Localita, count(*) from calls group by Localita collate nocase;"
                        "create temp table o$RUN as select rowid from calls order by Localita collate nocase"),
         plain, [&] { view->groupByColumn(town, 0); shown(); }},
        {"open the Nome filter drop-down",
         QStringLiteral("create temp table d$RUN as select distinct RagioneSociale from calls order by 1 collate nocase"),
         [&] { view->filterDropDown()->hide(); }, [&] { view->showFilterDropDown(indexOf(view, name)); QApplication::processEvents(); }},
        {"filter: Nome contains 'ab'",
         QStringLiteral("create temp table f$RUN as select rowid from calls where RagioneSociale like '%ab%'"),
         [&] { view->filterDropDown()->hide(); plain(); }, [&] { view->setFilterCriteria(contains); shown(); }},
        {"clear the filter, sorted by Nome",
         QStringLiteral("create temp table c$RUN as select rowid from calls order by RagioneSociale collate nocase"),
         [&] { plain(); view->sortByColumn(name, Qt::NoModifier); view->setFilterCriteria(contains); },
         [&] { view->clearFilter(); shown(); }},
        {"Conferma of a changed call (sorted, grouped)",
         QStringLiteral("update calls set Localita = 'Nuova$RUN' where rowid = %1").arg(count / 2),
         [&] {
             // Only sets up sorting and grouping when no grouping is in place. Later runs keep the
             // sorted, grouped list, and only the edit below is redone.
             if (c->groupKeys().empty()) {
                 plain();
                 view->sortByColumn(name, Qt::NoModifier);
                 view->groupByColumn(town, 0);
             }
             // Each run edits the record in the middle of the store and changes Localita, the
             // grouped column; the timed work only posts it.
             table.moveTo(count / 2);
             table.edit();
             dm.ScadDataLocalita->setAsAnsi(QByteArray(QByteArray("Nuova ") + QByteArray::number(++changed)));
         },
         [&] { table.post(); shown(); }},
        {"Del of a call (sorted, grouped)",
         QStringLiteral("delete from calls where rowid = %1 + $RUN").arg(count / 2),
         [&] { table.moveTo(table.recordCount() / 2); }, [&] { table.remove(); shown(); }},
        {"find: first key 'r'", like("k1", "r"), findPlain, [&] { view->setFindText(QStringLiteral("r")); shown(); }},
        {"find: next key 'ro' (narrows)", like("k2", "ro"),
         [&] { findPlain(); view->setFindText(QStringLiteral("r")); }, [&] { view->setFindText(QStringLiteral("ro")); shown(); }},
        {"find: next key 'ros'", like("k3", "ros"),
         [&] { findPlain(); view->setFindText(QStringLiteral("ro")); }, [&] { view->setFindText(QStringLiteral("ros")); shown(); }},
        {"find: next key '03' (in dates and times)", like("k6", "03"),
         [&] { findPlain(); view->setFindText(QStringLiteral("0")); }, [&] { view->setFindText(QStringLiteral("03")); shown(); }},
        {"find: a date part '03/2024' pasted", like("k4", "03/2024"), findPlain,
         [&] { view->setFindText(QStringLiteral("03/2024")); shown(); }},
        {"find: a text in no call 'qxz' pasted", like("k5", "qxz"), findPlain,
         [&] { view->setFindText(QStringLiteral("qxz")); shown(); }},
        {"find: Esc clears it", QString(),
         [&] { findPlain(); view->setFindText(QStringLiteral("ros")); }, [&] { view->closeFindPanel(); shown(); }},
    };
    const double fileBytes = double(QFileInfo(file).size());
    // Prints a line whose step name is "peak", with the ratio in the third field, 0 in the fourth
    // and the label in the fifth. For example, a rise of 51200 kB over a 41943040-byte archive
    // gives 51200 * 1024 / 41943040 = 1.25.
    const auto peak = [&](const char *when) {
        std::printf("peak\t\t%.3f\t0\t%s\n", double(processStatusKb("VmHWM:") - rssBefore) * 1024 / fileBytes, when);
    };
    bool found = false;
    for (const Step &step : steps) {
        // The list's own peak is told before the find runs, and again after.
        if (!found && QByteArray(step.what).startsWith("find:")) {
            peak("peak memory, sorted, grouped, filtered");
            found = true;
        }
        double first = 0;
        const double median = medianMs(step, 5, &first);
        std::printf("%s\t%s\t%.2f\t%.2f\n", step.what, qPrintable(step.sqlite), first, median);
    }
    // The high-water mark covers the whole process, so this figure also holds any peak the find
    // steps reached.
    peak("peak memory, after the find too");
    std::fflush(stdout);
    return 0;
}

// Generates the archive, measures it in a child process running this same program, times the
// sqlite3 peer on the same statements, and prints one table row per line the child wrote.
void runOne(const QString &self, int count)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Chasdata.dat"));
    {
        // The generating store lives only in this block, so its memory is released before the
        // child and the peer run.
        TDM1 dm;
        dm.ScadData->open();
        fill(dm, count);
        dm.SaveArchive(file);
    }
    QProcess child;
    // The child's errors reach this console directly. Its output is read only once it has
    // finished, with no time limit.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--measure"), file});
    child.waitForFinished(-1);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList work;
    for (const QString &line : lines)
        work << line.section(QLatin1Char('\t'), 1, 1);
    std::vector<double> peer = SqlitePeer(file).medianMs(work);
    std::printf("%d calls, archive %.1f MB%s\n", count, QFileInfo(file).size() / 1048576.0,
                peer.empty() ? "  (no sqlite3: no peer figures)" : "");
    std::printf("  %-46s %10s %10s %10s %10s\n", "step", "first ms", "median ms", "sqlite3 ms", "ratio");
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("peak")) {
            std::printf("  %-46s %10s %10.2f x the archive (target at most 1.3)\n", qPrintable(f.value(4)), "",
                        f.value(2).toDouble());
            continue;
        }
        const double median = f.value(3).toDouble();
        // -1 when the step has no statement or the peer gave no figure at that index. For example,
        // a median of 20 ms beside 100 ms for sqlite3 gives a ratio of 0.20.
        const double sqlite = !f.value(1).isEmpty() && size_t(i) < peer.size() ? peer[size_t(i)] : -1;
        // sqlite3 times to the millisecond: a step it does in less has no meaningful ratio.
        if (sqlite > 0)
            std::printf("  %-46s %10.2f %10.2f %10.2f %10.2f\n", qPrintable(f.value(0)), f.value(2).toDouble(), median, sqlite,
                        median / sqlite);
        else
            std::printf("  %-46s %10.2f %10.2f %10s %10s\n", qPrintable(f.value(0)), f.value(2).toDouble(), median, "-", "-");
    }
    // The targets are only printed, never checked against the figures.
    std::printf("  targets: every median under 100 ms, a first sort or grouping under 250 ms, ratios at most 0.25\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display the program runs offscreen unless a platform is already set. The child
    // inherits this environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The child's form is "--measure <archive file>", and measure is the only work it does.
    if (args.value(0) == QLatin1String("--measure"))
        return measure(args.value(1));
    QList<int> counts;
    for (const QString &a : args) {
        // toInt gives 0 for text that is not a number, so such arguments, like zero and negatives,
        // are dropped.
        if (a.toInt() > 0)
            counts << a.toInt();
    }
    if (counts.isEmpty())
        counts = {100000, 1000000};
    for (int n : counts)
        runOne(app.applicationFilePath(), n);
    return 0;
}
