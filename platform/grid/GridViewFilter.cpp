#include "GridViewFilter.h"

#include "GridBandedTableView.h"
#include "GridColumn.h"
#include "GridFilterBox.h"
#include "GridFilterDropDown.h"
#include "GridFilterSource.h"
#include "GridFilterValueModel.h"

#include "platform/editors/MessageBoxes.h"
#include "platform/filter/FilterBuilder.h"
#include "platform/filter/FilterBuilderDialog.h"
#include "platform/filter/FilterCustomDialog.h"
#include "platform/filter/FilterDateKey.h"
#include "platform/filter/FilterPredicate.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QScopedValueRollback>

GridViewFilter::GridViewFilter(GridBandedTableView *view)
    : QObject(view), m_view(view), m_dropDown(new GridFilterDropDown(view)), m_box(new GridFilterBox(view))
{
    m_box->hide();
    connect(m_dropDown, &GridFilterDropDown::picked, this, &GridViewFilter::onPicked);
    connect(m_box, &GridFilterBox::removeRequested, this, [this] { setCriteria(FilterCriteria()); });
    connect(m_box, &GridFilterBox::enabledToggled, this, &GridViewFilter::setEnabled);
    connect(m_box, &GridFilterBox::customizeRequested, this, &GridViewFilter::showBuilder);
}

GridViewFilter::~GridViewFilter() = default;

void GridViewFilter::rebuildSource()
{
    const MemTable *table = m_view->controller()->table();
    std::vector<GridFilterSource::Column> columns;
    std::vector<int> viewColumns;
    for (int c = 0; c < m_view->columnCount(); ++c) {
        const GridColumn *column = m_view->column(c);
        if (column->field()) {
            columns.push_back({column->field(), column->displayCaption()});
            viewColumns.push_back(c);
        }
    }
    // Columns send their changes often (a width while it is dragged); only a new set of fields
    // needs a new source and a new pass over the records.
    if (m_source && table == m_source->table() && viewColumns == m_viewColumns && m_source->sameColumns(columns)) {
        m_source->setColumns(std::move(columns)); // captions may differ
        return;
    }
    m_viewColumns = std::move(viewColumns);
    m_source = table ? std::make_unique<GridFilterSource>(table, std::move(columns)) : nullptr;
    if (!m_criteria.isEmpty()) {
        try {
            install();
        } catch (const DataError &) {
            // The columns no longer fit the filter: drop it rather than filter on the wrong ones.
            m_criteria.clear();
            install();
        }
    }
    updateBox();
}

const FilterValueSource *GridViewFilter::source() const
{
    return m_source.get();
}

int GridViewFilter::sourceColumnOf(const GridColumn *column) const
{
    for (size_t i = 0; i < m_viewColumns.size(); ++i) {
        if (m_view->column(m_viewColumns[i]) == column)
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
    const MemTable *table = m_view->controller()->table();
    if (!table)
        return options;
    // Dates typed by the user read as the store reads them; a date alone stands for its day.
    options.dateFromText = [table](int, const QString &text) -> QVariant {
        const std::optional<qint64> key = table->regionalSettings().parse(QStringView(text).trimmed());
        if (!key)
            return {};
        const QDateTime dt = FilterDateKey::toDateTime(*key);
        if (!text.contains(QLatin1Char(':')) && dt.time() == QTime(0, 0))
            return dt.date();
        return dt;
    };
    return options;
}

FilterValueFormatter GridViewFilter::valueFormatter() const
{
    const MemTable *table = m_view->controller()->table();
    return [table](int, const FilterValue &value) -> QString {
        const QVariant &v = value.value();
        if (table && v.typeId() == QMetaType::QDateTime)
            return table->regionalSettings().format(FilterDateKey::fromDateTime(v.toDateTime()));
        if (table && v.typeId() == QMetaType::QDate)
            return table->regionalSettings().format(FilterDateKey::fromDate(v.toDate()));
        return v.toString();
    };
}

QString GridViewFilter::text() const
{
    if (!m_source)
        return QString();
    return FilterText::render(m_criteria, *m_source, valueFormatter());
}

void GridViewFilter::setCriteria(const FilterCriteria &criteria)
{
    // A filter that does not fit is refused and leaves the one before.
    QScopedValueRollback keep(m_criteria, criteria);
    install();
    keep.commit();
    updateBox();
    emit changed();
}

bool GridViewFilter::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return false;
    m_enabled = enabled;
    install();
    updateBox();
    emit changed();
    return true;
}

void GridViewFilter::install()
{
    GridDataController *rows = m_view->controller();
    if (m_criteria.isEmpty() || !m_source) {
        if (rows->hasRowFilter())
            rows->setRowFilter({});
        return;
    }
    // Compiled even while switched off, so a filter that does not fit is refused at once.
    auto predicate = std::make_shared<FilterPredicate>(FilterPredicate::compile(m_criteria, *m_source, compileOptions()));
    if (!m_enabled || predicate->acceptsAll()) {
        if (rows->hasRowFilter())
            rows->setRowFilter({});
        return;
    }
    rows->setRowFilter([predicate](quint32 id) { return predicate->accepts(int(id)); });
}

void GridViewFilter::updateBox()
{
    const bool shown = !m_criteria.isEmpty();
    if (shown)
        m_box->setFilter(text(), m_enabled);
    if (shown != m_box->isVisibleTo(m_view)) {
        m_box->setVisible(shown);
        emit boxShownChanged();
    }
}

// A change the user asked for through one of the filter's controls; one that does not fit is told.
void GridViewFilter::apply(const FilterCriteria &criteria)
{
    try {
        setCriteria(criteria);
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), m_view);
    }
}

// --- the drop-down ---------------------------------------------------------------------------

void GridViewFilter::showDropDown(int column)
{
    const GridColumn *c = m_view->column(column);
    if (!c->field() || !m_view->controller()->table())
        return;
    const QRect header = m_view->gridLayout().columnHeaderRect(column);
    QWidget *surface = m_view->viewport();
    const QPoint below = surface->mapToGlobal(QPoint(header.left(), header.bottom() + 1));
    const QRect button = m_view->filterButtonRect(column);
    m_dropDown->popup(column, m_view->controller()->table(), c->field(), below, header.width(),
                      QRect(surface->mapToGlobal(button.topLeft()), button.size()));
    m_dropDown->highlight(activeRow(column));
}

int GridViewFilter::activeRow(int column) const
{
    // The entry that stands for the column's condition: a value, the blanks or the non-blanks;
    // anything the list cannot show leaves "(All)".
    const QList<FilterCondition> conditions = m_criteria.columnFilter(sourceColumnOf(m_view->column(column))).conditions;
    if (conditions.size() != 1)
        return GridFilterValueModel::All;
    const FilterCondition &c = conditions.first();
    switch (c.filterOperator()) {
    case FilterOperator::Blanks: return GridFilterValueModel::Blanks;
    case FilterOperator::NonBlanks: return GridFilterValueModel::NonBlanks;
    case FilterOperator::Equal: {
        const GridFilterValueModel *model = m_dropDown->model();
        for (int row = GridFilterValueModel::FirstValue; row < model->rowCount(); ++row) {
            if (model->value(row).value() == c.value().value())
                return row;
        }
        return GridFilterValueModel::All;
    }
    default: return GridFilterValueModel::All;
    }
}

void GridViewFilter::onPicked(int column, int row)
{
    const int source = sourceColumnOf(m_view->column(column));
    if (source < 0)
        return;
    QList<FilterCondition> conditions;
    switch (GridFilterValueModel::entryOf(row)) {
    case GridFilterValueModel::All: break;
    case GridFilterValueModel::Custom: showCustomDialog(column); return;
    case GridFilterValueModel::Blanks: conditions << FilterCondition(source, FilterOperator::Blanks); break;
    case GridFilterValueModel::NonBlanks: conditions << FilterCondition(source, FilterOperator::NonBlanks); break;
    case GridFilterValueModel::FirstValue:
        conditions << FilterCondition(source, FilterOperator::Equal, {m_dropDown->model()->value(row)});
        break;
    }
    FilterCriteria criteria = m_criteria;
    criteria.setColumnFilter(source, conditions);
    try {
        setCriteria(criteria);
        // The user just asked for this condition: a filter switched off in the box comes back on.
        setEnabled(true);
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), m_view);
    }
}

// --- the dialogs -----------------------------------------------------------------------------

void GridViewFilter::showCustomDialog(int column)
{
    const int source = sourceColumnOf(m_view->column(column));
    if (source < 0 || !m_source)
        return;
    FilterCustomDialog dialog(*m_source, source, m_view);
    dialog.setCompileOptions(compileOptions());
    dialog.setValueFormatter(valueFormatter());
    const FilterCriteria::ColumnFilter current = m_criteria.columnFilter(source);
    // The dialog shows the column's filter only when it holds all of it in operators it offers
    // (a range or a list, or more than two conditions, it cannot show).
    bool shown = m_criteria.isColumnFilterWhole(source);
    for (const FilterCondition &c : current.conditions)
        shown = shown && dialog.offeredOperators().contains(c.filterOperator());
    if (shown && !current.conditions.isEmpty())
        dialog.setConditions(current.conditions, current.boolOperator);
    const QList<FilterCondition> untouched = dialog.conditions();
    const FilterBoolOperator untouchedOp = dialog.boolOperator();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // OK on a dialog that could not show the column's filter, left as it opened: nothing changes,
    // rather than the filter being dropped without a word.
    if (!shown && dialog.conditions() == untouched && dialog.boolOperator() == untouchedOp)
        return;
    FilterCriteria criteria = m_criteria;
    criteria.setColumnFilter(source, dialog.conditions(), dialog.boolOperator());
    apply(criteria);
}

void GridViewFilter::showBuilder()
{
    if (!m_source)
        return;
    FilterBuilderDialog dialog(*m_source, m_view);
    dialog.setCompileOptions(compileOptions());
    dialog.setValueFormatter(valueFormatter());
    dialog.setCriteria(m_criteria);
    dialog.setFileChooser(m_fileChooser);
    // A new condition starts on the first column the user can see, not on a hidden one.
    for (size_t i = 0; i < m_viewColumns.size(); ++i) {
        if (m_view->column(m_viewColumns[i])->isVisible()) {
            dialog.builder()->setNewConditionColumn(int(i));
            break;
        }
    }
    connect(&dialog, &FilterBuilderDialog::applied, this, &GridViewFilter::apply);
    dialog.exec();
}
