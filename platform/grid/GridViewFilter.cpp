/*
 * Keeps a grid view's filter criteria and find text and installs them together as a single row
 * filter on the data controller. setColumns builds a GridFilterSource from the view columns bound
 * to a field and records which view column each source column came from. setCriteria, setEnabled,
 * setFindText and setFindFields end in install, which compiles the criteria against that source
 * and hands the controller closures. The closures hold the compiled predicate and the shared
 * GridFind, so they stay alive until the next install replaces them. A change to the criteria,
 * their switch or the find text emits changed, and a new source emits sourceChanged.
 */
#include "GridViewFilter.h"

#include "GridColumn.h"
#include "GridDataController.h"
#include "GridFilterSource.h"
#include "GridFind.h"

#include "platform/filter/FilterPredicate.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/FilterTexts.h"
#include "platform/texts/GridTexts.h"

#include <QScopedValueRollback>

GridViewFilter::GridViewFilter(GridDataController *rows, QObject *parent)
    : QObject(parent), m_rows(rows), m_find(std::make_shared<GridFind>(rows))
{
}

GridViewFilter::~GridViewFilter() = default;

void GridViewFilter::setColumns(const std::vector<GridColumn *> &viewColumns)
{
    // Every view column is kept, bound or not, so that the view indexes stored in m_viewColumns
    // can be looked up here by sourceColumnOf.
    m_columns.assign(viewColumns.begin(), viewColumns.end());
    const MemTable *table = m_rows->table();
    std::vector<GridFilterSource::Column> columns;
    std::vector<int> bound;
    // Example: view columns A (with field), B (no field), C (with field) give source columns A and
    // C and bound {0, 2}, so source column 1 is view column 2.
    for (size_t c = 0; c < viewColumns.size(); ++c) {
        const GridColumn *column = viewColumns[c];
        if (column->field()) {
            columns.push_back({column->field(), column->displayCaption()});
            bound.push_back(int(c));
        }
    }
    // Columns send their changes often (a width while it is dragged); only a new set of fields
    // needs a new source and a new pass over the records.
    if (m_source && table == m_source->table() && bound == m_viewColumns && m_source->sameColumns(columns)) {
        m_source->setColumns(std::move(columns)); // captions may differ
        return;
    }
    m_viewColumns = std::move(bound);
    // Without a table there is no source: install then compiles nothing and ignores the find, and
    // text() returns empty.
    m_source = table ? std::make_unique<GridFilterSource>(table, std::move(columns)) : nullptr;
    if (m_source)
        m_source->setKeptValues(m_rows);
    // With neither criteria nor an active find there is nothing to compile against the new source.
    if (!m_criteria.isEmpty() || m_find->isActive()) {
        try {
            install();
        } catch (const DataError &) {
            // The columns no longer fit the filter: drop it rather than filter on the wrong ones.
            m_criteria.clear();
            // With the criteria cleared nothing is compiled, so this call cannot throw again; it
            // installs only the find, or removes the row filter.
            install();
        }
    }
    // Emitted even when the criteria were dropped; changed is not emitted here.
    emit sourceChanged();
}

const FilterValueSource *GridViewFilter::source() const
{
    return m_source.get();
}

int GridViewFilter::sourceColumnOf(const GridColumn *column) const
{
    // Linear search over the bound columns only, so a column without a field, or one not in the
    // view, gives -1.
    for (size_t i = 0; i < m_viewColumns.size(); ++i) {
        if (m_columns[size_t(m_viewColumns[i])] == column)
            return int(i);
    }
    return -1;
}

bool GridViewFilter::isColumnFiltered(const GridColumn *column) const
{
    const int source = sourceColumnOf(column);
    return source >= 0 && m_criteria.filtersColumn(source);
}

FilterCompileOptions GridViewFilter::compileOptions() const
{
    FilterCompileOptions options;
    const MemTable *table = m_rows->table();
    if (!table)
        return options;
    // Dates typed by the user read as the store reads them; a date alone stands for its day.
    options.dateFromText = [table](int, const QString &text) -> QVariant {
        const std::optional<qint64> key = table->regionalSettings().parse(QStringView(text).trimmed());
        // Text the settings cannot parse gives a null QVariant.
        if (!key)
            return {};
        const QDateTime dt = DateTimeKey::toDateTime(*key);
        if (!text.contains(QLatin1Char(':')) && dt.time() == QTime(0, 0))
            return dt.date();
        return dt;
    };
    return options;
}

FilterValueFormatter GridViewFilter::valueFormatter() const
{
    const MemTable *table = m_rows->table();
    // The captured table may be null; every value then falls through to toString.
    return [table](int, const FilterValue &value) -> QString {
        const QVariant &v = value.value();
        if (table && v.typeId() == QMetaType::QDateTime)
            return table->regionalSettings().format(DateTimeKey::fromDateTime(v.toDateTime()));
        if (table && v.typeId() == QMetaType::QDate)
            return table->regionalSettings().format(DateTimeKey::fromDate(v.toDate()));
        return v.toString();
    };
}

QString GridViewFilter::text() const
{
    if (!m_source)
        return QString();
    // Values are written back through valueFormatter, so dates read in the table's regional form.
    return FilterText::render(m_criteria, *m_source, valueFormatter());
}

void GridViewFilter::setCriteria(const FilterCriteria &criteria)
{
    // A filter that does not fit is refused and leaves the one before.
    QScopedValueRollback keep(m_criteria, criteria);
    // If compiling throws DataError, the rollback restores the previous m_criteria, the installed
    // row filter is left untouched, and changed is not emitted.
    install();
    keep.commit();
    emit changed();
}

void GridViewFilter::setColumnFilter(int sourceColumn, const QList<FilterCondition> &conditions, FilterBoolOperator op)
{
    // A copy, so that a refused column filter leaves m_criteria as it was.
    FilterCriteria criteria = m_criteria;
    criteria.setColumnFilter(sourceColumn, conditions, op);
    setCriteria(criteria);
}

void GridViewFilter::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    install();
    emit changed();
}

void GridViewFilter::setFindText(const QString &text)
{
    // The same text again neither reinstalls nor signals.
    if (text == m_find->text())
        return;
    m_find->setText(text);
    install();
    emit changed();
}

QString GridViewFilter::findText() const
{
    return m_find->text();
}

void GridViewFilter::setFindFields(std::vector<const MemField *> fields)
{
    if (fields == m_find->fields())
        return;
    m_find->setFields(std::move(fields));
    // No changed is emitted: neither the criteria nor the find text differ.
    if (m_find->isActive()) {
        // The same text over other fields: searched anew.
        const QString text = m_find->text();
        m_find->setText(QString());
        m_find->setText(text);
        install();
    }
}

QString GridViewFilter::boxText() const
{
    const QString box = text();
    if (!m_find->isActive())
        return box;
    // The find part is the find caption followed by the find text in double quotes; a filter text
    // is put in parentheses before it, joined by the And text.
    const QString find = ComponentTexts::text(GridTexts::FindCaption) + QStringLiteral(" \"") + m_find->text()
                       + QLatin1Char('"');
    if (box.isEmpty())
        return find;
    return QLatin1Char('(') + box + QStringLiteral(") ") + ComponentTexts::text(FilterTexts::And) + QLatin1Char(' ') + find;
}

void GridViewFilter::install()
{
    std::shared_ptr<FilterPredicate> predicate;
    // Empty criteria or no source leave no predicate.
    if (!m_criteria.isEmpty() && m_source) {
        // Compiled even while switched off, so a filter that does not fit is refused at once.
        predicate = std::make_shared<FilterPredicate>(FilterPredicate::compile(m_criteria, *m_source, compileOptions()));
        // A disabled filter, or one that accepts every record, is dropped so the controller does
        // not call it for each record.
        if (!m_enabled || predicate->acceptsAll())
            predicate.reset();
    }
    // The find is ignored while there is no source.
    const std::shared_ptr<const GridFind> find = m_find->isActive() && m_source ? m_find : nullptr;
    if (!predicate && !find) {
        // The controller's filter is cleared only when one is installed.
        if (m_rows->hasRowFilter())
            m_rows->setRowFilter({});
        return;
    }
    if (!find) {
        m_rows->setRowFilter([predicate](quint32 id) { return predicate->accepts(int(id)); });
        return;
    }
    // Passed only when the find takes part, so GridFind is told of each stored change and whether
    // the record was removed.
    const auto follow = [find](quint32 id, bool removed) { find->followStoredChange(id, removed); };
    if (!predicate)
        m_rows->setRowFilter([find](quint32 id) { return find->accepts(id); }, follow);
    else
        m_rows->setRowFilter([predicate, find](quint32 id) { return find->accepts(id) && predicate->accepts(int(id)); }, follow);
}
