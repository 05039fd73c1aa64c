// Figures for the grid on generated calls: building the rows, sorting, grouping, moving the focus,
// painting a screen, filtering, opening a filter drop-down, and the same sort and filters through
// QSortFilterProxyModel for comparison.
// Usage: bench_grid [record counts...] [--no-proxy] [--png file-prefix]   (default 100000 1000000)

#include "platform/grid/GridBand.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridLevel.h"
#include "platform/grid/GridFilterDropDown.h"
#include "platform/grid/GridFilterValueModel.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <cstdio>
#include "GeneratedCalls.h"

#include <functional>
#include <memory>

using namespace GeneratedCalls;

namespace {

// The peer: a plain table model over the same records, sorted by a proxy.
class TableModel : public QAbstractTableModel
{
public:
    // The model only points at the table and does not own it. In both places it is built, the
    // table lives in a TDM1 declared earlier in the same scope, so the table outlives the model.
    explicit TableModel(const MemTable *table) : m_table(table) {}
    // A flat table: any valid parent has no children, so the proxy sees one level with one row per
    // record in the table.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_table->recordCount(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_table->fieldCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display role is answered, and any other role gets an empty QVariant. The
        // proxy's sort and the filter predicates below both read this role.
        if (role != Qt::DisplayRole)
            return {};
        const MemField *field = m_table->field(index.column());
        // Each row is looked up in recordOrder to find the record id that text and number then
        // read. Row i is therefore the i-th entry of that order, not a row of the grid's own
        // sorting.
        const quint32 id = m_table->recordOrder()[size_t(index.row())];
        // Date-times as their plain number: the cheapest form a proxy can compare.
        if (field->kind() == FieldKind::DateTime)
            return m_table->number(id, field);
        // Every kind other than DateTime is handed to the proxy as text.
        return m_table->text(id, field);
    }

private:
    const MemTable *m_table;
};

// nsecsElapsed is divided by 1e6 to give fractional milliseconds: 1,500,000 ns prints as 1.50 ms.
double timeMs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char *what, int count, double ms)
{
    // Flushing after each line makes every figure appear as soon as it is measured, even when
    // stdout is a pipe.
    std::printf("  %-52s %9d  %10.2f ms\n", what, count, ms);
    std::fflush(stdout);
}

// run calls this before its definition, which comes after FilterProxy.
void benchFilters(const TDM1 &dm, GridBandedTableView *view, bool withProxy);

void run(int count, const QString &png, bool withProxy)
{
    TDM1 dm;
    MemTable &table = *dm.ScadData;
    std::printf("%d records\n", count);
    // Only the store is timed here. Its reserved bytes are read straight after, before any grid
    // holds rows, for the per-record comparison printed later.
    report("fill the table (not the grid)", count, timeMs([&] { fill(dm, count); }));
    const qsizetype tableBytes = table.bytesReserved();

    CallList list(dm);
    GridBandedTableView *view = list.view;
    // The grid is shown and events are processed before binding, so creating the window stays out
    // of the bind figure.
    list.grid.resize(1280, 800);
    list.grid.show();
    QApplication::processEvents();

    GridDataController *c = view->controller();
    const MemField *name = dm.ScadDataRagioneSociale;
    const MemField *date = dm.ScadDatadataorichiesta;
    const MemField *prov = dm.ScadDataProvincia;
    const MemField *maker = dm.ScadDataproduttore;

    report("bind the grid (rows in store order)", count, timeMs([&] { view->setDataSource(dm.DSScad); }));
    report("sort by Nome (text)", count, timeMs([&] { c->setSortKeys({{name, Qt::AscendingOrder}}); }));
    // This step is timed right after the ascending sort on name, and its label calls it the
    // reverse of that sort.
    report("sort by Nome, other way", count, timeMs([&] { c->changeSort(name, GridDataController::SortChange::Replace); }));
    report("sort by D.H.Richiesta (date)", count, timeMs([&] { c->setSortKeys({{date, Qt::AscendingOrder}}); }));
    report("sort by PR, then Nome (shift)", count, timeMs([&] {
               c->setSortKeys({{prov, Qt::AscendingOrder}, {name, Qt::AscendingOrder}});
           }));
    // The sort is reset to name alone, so the grouping figures start from the same sort whatever
    // the previous step left.
    c->setSortKeys({{name, Qt::AscendingOrder}});
    report("group by PR", count, timeMs([&] { c->groupBy(prov, 0); }));
    report("expand every group", count, timeMs([&] { c->setAllGroupsExpanded(true); }));
    report("regroup by Produttore", count, timeMs([&] { c->setGroupKeys({{maker, Qt::AscendingOrder}}); }));
    // This moves the table's cursor, not the grid's focus.
    report("cursor to the last record, its group opens", count, timeMs([&] { table.last(); }));
    report("focus the first row, cursor stays", count, timeMs([&] { c->setFocusedRow(0); }));
    // This is read after grouping, expanding and moving the focus, so the per-record figure
    // describes the grouped, expanded state. For example, 48,000,000 bytes over 1,000,000 records
    // prints 48.0.
    const qsizetype gridBytes = c->bytesUsed();

    std::printf("  %-52s %9d  %10.1f bytes a record (table %.1f)\n", "memory held by the grid's rows", count,
                double(gridBytes) / count, double(tableBytes) / count);

    // One image the size of the viewport is reused by every render below.
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view->viewport()->render(&image); // warm up fonts and caches
    const int frames = 30;
    // Each of the 30 frames scrolls the top row down by 7, a total of 210 rows, then renders. The
    // total time is divided by the frame count to give the mean.
    const double paint = timeMs([&] {
        for (int i = 0; i < frames; ++i) {
            view->setTopRow(view->topRow() + 7);
            view->viewport()->render(&image);
        }
    });
    report("scroll and paint one screen (mean of 30)", count, paint / frames);
    if (!png.isEmpty())
        image.save(png + QStringLiteral("-grouped.png"));
    // An empty key list removes the grouping.
    report("ungroup", count, timeMs([&] { c->setGroupKeys({}); }));
    report("focus the last record (Ctrl+End), cursor follows", count, timeMs([&] { c->setFocusedRow(c->rowCount() - 1); }));
    report("cursor to the first record, focus follows", count, timeMs([&] { table.first(); }));
    // This starts the paint in the middle of the table: at 100,000 records the top row is 50,000.
    view->setTopRow(count / 2);
    report("paint one screen, ungrouped, mid-table", count, timeMs([&] { view->viewport()->render(&image); }));
    if (!png.isEmpty())
        image.save(png + QStringLiteral("-rows.png"));
    // The filters run on the same view, now ungrouped.
    benchFilters(dm, view, withProxy);

    if (!withProxy)
        return;
    TableModel model(&table);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // A column of -1 keeps the source order, so this figure is only the proxy building its mapping
    // over every row.
    report("QSortFilterProxyModel: set source", count, timeMs([&] { proxy.sort(-1); }));
    // The field's index can serve as the model column because data reads field(index.column()) and
    // columnCount is fieldCount.
    report("QSortFilterProxyModel: sort by Nome", count, timeMs([&] { proxy.sort(name->index(), Qt::AscendingOrder); }));
    report("QSortFilterProxyModel: sort by date", count, timeMs([&] { proxy.sort(date->index(), Qt::AscendingOrder); }));

}

// The peer of the grid's filter: a proxy whose filterAcceptsRow asks the model, as an ordinary
// item view would.
class FilterProxy : public QSortFilterProxyModel
{
public:
    using Accepts = std::function<bool(const QAbstractItemModel *model, int row)>;
    void setAccepts(Accepts accepts)
    {
        m_accepts = std::move(accepts);
        // invalidateFilter makes the proxy discard its old result, so the next rowCount runs the
        // new predicate over every row.
        invalidateFilter();
    }

protected:
    // With no predicate set, every row passes.
    bool filterAcceptsRow(int row, const QModelIndex &) const override { return !m_accepts || m_accepts(sourceModel(), row); }

private:
    Accepts m_accepts;
};

void benchFilters(const TDM1 &dm, GridBandedTableView *view, bool withProxy)
{
    const MemTable &table = *dm.ScadData;
    const int count = table.recordCount();
    GridDataController *c = view->controller();
    // The sort keys are cleared first, so the filters are timed on rows in store order.
    c->setSortKeys({});
    const MemField *name = dm.ScadDataRagioneSociale;
    const MemField *date = dm.ScadDatadataorichiesta;
    // filterColumnOf turns the view's column into the column number that FilterCondition expects.
    const int nameColumn = view->filterColumnOf(view->columnByField(name->fieldName()));
    const int dateColumn = view->filterColumnOf(view->columnByField(date->fieldName()));
    const QDate low(2021, 1, 1), high(2021, 6, 30);

    FilterCriteria contains;
    // The % on both sides makes Like match 'ab' anywhere in the name.
    contains.root().addCondition(FilterCondition(nameColumn, FilterOperator::Like, {FilterValue(QStringLiteral("%ab%"))}));
    FilterCriteria range;
    range.root().addCondition(FilterCondition(dateColumn, FilterOperator::Between, {FilterValue(low), FilterValue(high)}));

    report("filter: Nome contains 'ab'", count, timeMs([&] { view->setFilterCriteria(contains); }));
    // Each count is read straight after its filter, while that filter is still the active one.
    const int containsCount = c->recordCount();
    report("filter: D.H.Richiesta between two dates", count, timeMs([&] { view->setFilterCriteria(range); }));
    const int rangeCount = c->recordCount();
    // These three steps run in this order on the date filter, which was the last one set.
    report("filter: switched off", count, timeMs([&] { view->setFilterEnabled(false); }));
    report("filter: switched on", count, timeMs([&] { view->setFilterEnabled(true); }));
    report("filter: cleared", count, timeMs([&] { view->clearFilter(); }));
    std::printf("  %-52s %9d  %10d / %d records pass\n", "(filters let through)", count, containsCount, rangeCount);

    // This is the view column showing the name field, or -1 if no column shows it.
    const int nameViewColumn = [&] {
        for (int i = 0; i < view->columnCount(); ++i)
            if (view->column(i)->field() == name)
                return i;
        return -1;
    }();
    // processEvents is inside the timing, so the drop-down's showing is counted, not just its
    // building.
    const double open = timeMs([&] {
        view->showFilterDropDown(nameViewColumn);
        QApplication::processEvents();
    });
    report(qPrintable(QStringLiteral("open the Nome drop-down (%1 distinct values)")
                          .arg(view->filterDropDown()->model()->valueCount())),
           count, open);
    // The drop-down is hidden so it does not stay open during the proxy figures.
    view->filterDropDown()->hide();

    if (!withProxy)
        return;
    TableModel model(&table);
    FilterProxy proxy;
    proxy.setSourceModel(&model);
    const int nameIndex = name->index();
    const int dateIndex = date->index();
    const qint64 lowKey = DateTimeKey::fromDateTime(QDateTime(low, QTime(0, 0)));
    // The upper bound is midnight starting 2021-07-01, and the predicate compares with <, so a
    // call at any time on 30 June passes.
    const qint64 highKey = DateTimeKey::fromDateTime(QDateTime(high.addDays(1), QTime(0, 0)));
    report("QSortFilterProxyModel: Nome contains 'ab'", count, timeMs([&] {
               proxy.setAccepts([nameIndex](const QAbstractItemModel *m, int row) {
                   // The match is case-insensitive, on the display text.
                   return m->data(m->index(row, nameIndex)).toString().contains(QLatin1String("ab"), Qt::CaseInsensitive);
               });
               (void)proxy.rowCount(); // the proxy filters when first asked
           }));
    const int proxyContains = proxy.rowCount();
    report("QSortFilterProxyModel: date between", count, timeMs([&] {
               proxy.setAccepts([dateIndex, lowKey, highKey](const QAbstractItemModel *m, int row) {
                   const QVariant v = m->data(m->index(row, dateIndex));
                   const qint64 key = v.toLongLong();
                   // Data that is not valid would become 0 under toLongLong, so it is rejected
                   // explicitly.
                   return v.isValid() && key >= lowKey && key < highKey;
               });
               (void)proxy.rowCount();
           }));
    // Prints the name count and the date count, to compare with the grid's counts printed above.
    std::printf("  %-52s %9d  %10d / %d records pass\n", "(proxy lets through)", count, proxyContains, proxy.rowCount());
}

// A column whose every value differs: what its filter drop-down costs to open.
void benchDropDown(int distinct)
{
    // A separate table holding a single text field of size 70, so the drop-down cost depends on
    // one column alone.
    MemTable table;
    MemField *name = table.addField(QStringLiteral("RagioneSociale"), FieldKind::Text, 70);
    table.open();
    QRandomGenerator rng(7);
    // Controls and events are off during the appends and are switched back on afterwards. first()
    // then puts the cursor on the first record.
    table.disableControls();
    table.setEventsEnabled(false);
    for (int i = 0; i < distinct; ++i) {
        table.append();
        // The number suffix keeps every value distinct even when the random word repeats: the
        // record at i = 42 gets "Xxxxxx 42".
        name->setAsAnsi(QByteArray(randomWord(rng, 6) + ' ' + QByteArray::number(i)));
        table.post();
    }
    table.setEventsEnabled(true);
    table.first();
    table.enableControls();
    DataSource source;
    source.setTable(&table);
    GridControl grid;
    // The smallest grid that can show the column: one level, one banded view, one 400-wide band
    // and one column bound by field name.
    GridBandedTableView *view = grid.createLevel(QStringLiteral("level"))->createBandedTableView(QStringLiteral("view"));
    view->createBand()->setWidth(400);
    GridColumn *column = view->createColumn();
    column->setFieldName(name->fieldName());
    column->setWidth(400);
    view->setDataSource(&source);
    grid.resize(800, 600);
    grid.show();
    QApplication::processEvents();
    // The second pass is labelled ", again", to show what reopening costs once the first opening
    // has been done.
    for (int pass = 0; pass < 2; ++pass) {
        const double ms = timeMs([&] {
            view->showFilterDropDown(0);
            QApplication::processEvents();
        });
        report(qPrintable(QStringLiteral("open a drop-down of %1 distinct values%2")
                              .arg(view->filterDropDown()->model()->valueCount())
                              .arg(pass ? QStringLiteral(", again") : QString())),
               distinct, ms);
        view->filterDropDown()->hide();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless one is already set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> counts;
    QString png;
    bool withProxy = true;
    const QStringList args = app.arguments().mid(1);
    // Arguments that are neither flags nor positive numbers are ignored, and so is a --png with
    // nothing after it.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--no-proxy"))
            withProxy = false;
        else if (args[i] == QLatin1String("--png") && i + 1 < args.size())
            png = args[++i];
        else if (args[i].toInt() > 0)
            counts << args[i].toInt();
    }
    if (counts.isEmpty())
        counts = {100000, 1000000};
    // Each count gets a full run, and the distinct-value drop-down is measured once afterwards at
    // 100,000 values.
    for (int n : counts)
        run(n, png, withProxy);
    std::printf("filter drop-down\n");
    benchDropDown(100000);
    return 0;
}
