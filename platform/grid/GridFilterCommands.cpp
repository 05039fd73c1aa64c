/*
 * Turns what the user does on a banded view into changes of its GridViewFilter. The constructor
 * creates the drop-down and the filter box as children of the view and wires them. A pick in the
 * drop-down goes through onPicked(), the box's X, switch and customize button go to the filter or
 * to the builder, and each change of the filter or its source refreshes the box through
 * updateBox(). Writes made from picks and dialogs catch DataError and show its message over the
 * view.
 */
#include "GridFilterCommands.h"

#include "GridBandedTableView.h"
#include "GridColumn.h"
#include "GridFilterBox.h"
#include "GridFilterDropDown.h"
#include "GridFilterValueModel.h"
#include "GridViewFilter.h"

#include "platform/editors/MessageBoxes.h"
#include "platform/filter/FilterBuilder.h"
#include "platform/filter/FilterBuilderDialog.h"
#include "platform/filter/FilterCustomDialog.h"
#include "platform/memdata/DataError.h"

GridFilterCommands::GridFilterCommands(GridBandedTableView *view, GridViewFilter *filter)
    : QObject(view), m_view(view), m_filter(filter), m_dropDown(new GridFilterDropDown(view)), m_box(new GridFilterBox(view))
{
    // The box stays hidden until updateBox() finds a filter or a find to show.
    m_box->hide();
    connect(m_dropDown, &GridFilterDropDown::picked, this, &GridFilterCommands::onPicked);
    // The box shows the find beside the filter, and its X takes both away.
    connect(m_box, &GridFilterBox::removeRequested, this, [this] {
        m_filter->setFindText(QString());
        m_filter->setCriteria(FilterCriteria());
    });
    connect(m_box, &GridFilterBox::enabledToggled, m_filter, &GridViewFilter::setEnabled);
    connect(m_box, &GridFilterBox::customizeRequested, this, &GridFilterCommands::showBuilder);
    connect(m_filter, &GridViewFilter::changed, this, &GridFilterCommands::updateBox);
    connect(m_filter, &GridViewFilter::sourceChanged, this, &GridFilterCommands::updateBox);
}

void GridFilterCommands::updateBox()
{
    // A find alone is enough to show the box. For example, empty criteria with the find "abc"
    // still show it, so that its X can clear the find.
    const bool shown = !m_filter->criteria().isEmpty() || !m_filter->findText().isEmpty();
    // Texts are refreshed only while the box is shown; a hidden box keeps its last texts.
    if (shown)
        m_box->setFilter(m_filter->boxText(), m_filter->isEnabled());
    // isVisibleTo(m_view) answers from the box's own hidden state even while the view is not on
    // screen, so boxShownChanged fires only when that state really changes.
    if (shown != m_box->isVisibleTo(m_view)) {
        m_box->setVisible(shown);
        emit boxShownChanged();
    }
}

void GridFilterCommands::apply(const FilterCriteria &criteria)
{
    // Criteria arrive from the builder's applied signal. A DataError is shown over the view
    // instead of being passed back to the dialog.
    try {
        m_filter->setCriteria(criteria);
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), m_view);
    }
}

// --- the drop-down ---------------------------------------------------------------------------

void GridFilterCommands::showDropDown(int column)
{
    const GridColumn *c = m_view->column(column);
    // Nothing drops down for a column without a field, or while the view has no table.
    if (!c->field() || !m_view->controller()->table())
        return;
    const QRect header = m_view->gridLayout().columnHeaderRect(column);
    const QWidget *surface = m_view->viewport();
    // The list is a separate popup window, so it is placed in global coordinates, just under the
    // header's left edge.
    const QPoint below = surface->mapToGlobal(QPoint(header.left(), header.bottom() + 1));
    const QRect button = m_view->filterButtonRect(column);
    // The list is at least as wide as the header. The button's global rectangle lets the drop-down
    // recognise a second click on it.
    m_dropDown->popup(column, m_view->controller()->columnValues(c->field()), m_view->controller()->table(), below,
                      header.width(),
                      QRect(surface->mapToGlobal(button.topLeft()), button.size()));
    // This must come after popup(), because activeRow() searches the rows that popup() has just
    // filled.
    m_dropDown->highlight(activeRow(column));
}

int GridFilterCommands::activeRow(int column) const
{
    // The entry that stands for the column's condition: a value, the blanks or the non-blanks;
    // anything the list cannot show leaves "(All)".
    const int source = m_filter->sourceColumnOf(m_view->column(column));
    const QList<FilterCondition> conditions = m_filter->criteria().columnFilter(source).conditions;
    // No condition, or several, has no single entry in the list, so the list starts on (All).
    if (conditions.size() != 1)
        return GridFilterValueModel::All;
    const FilterCondition &c = conditions.first();
    switch (c.filterOperator()) {
    case FilterOperator::Blanks: return GridFilterValueModel::Blanks;
    case FilterOperator::NonBlanks: return GridFilterValueModel::NonBlanks;
    case FilterOperator::Equal: {
        const GridFilterValueModel *model = m_dropDown->model();
        // A linear search over the value rows that compares stored values, not displayed texts. A
        // value no longer in the list leaves (All).
        for (int row = GridFilterValueModel::FirstValue; row < model->rowCount(); ++row) {
            if (model->value(row).value() == c.value().value())
                return row;
        }
        return GridFilterValueModel::All;
    }
    default: return GridFilterValueModel::All;
    }
}

void GridFilterCommands::onPicked(int column, int row)
{
    const int source = m_filter->sourceColumnOf(m_view->column(column));
    // A view column with no source column cannot carry a filter.
    if (source < 0)
        return;
    QList<FilterCondition> conditions;
    switch (GridFilterValueModel::entryOf(row)) {
    // (All) writes an empty condition list for the column.
    case GridFilterValueModel::All: break;
    // Custom opens the dialog, which does its own writing, so nothing is written here.
    case GridFilterValueModel::Custom: showCustomDialog(column); return;
    case GridFilterValueModel::Blanks: conditions << FilterCondition(source, FilterOperator::Blanks); break;
    case GridFilterValueModel::NonBlanks: conditions << FilterCondition(source, FilterOperator::NonBlanks); break;
    case GridFilterValueModel::FirstValue:
        // entryOf() maps every value row to FirstValue, so row is still the model row to read the
        // value from.
        conditions << FilterCondition(source, FilterOperator::Equal, {m_dropDown->model()->value(row)});
        break;
    }
    try {
        m_filter->setColumnFilter(source, conditions);
        // The user just asked for this condition: a filter switched off in the box comes back on.
        m_filter->setEnabled(true);
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), m_view);
    }
}

// --- the dialogs -----------------------------------------------------------------------------

void GridFilterCommands::showCustomDialog(int column)
{
    const int source = m_filter->sourceColumnOf(m_view->column(column));
    // Both dialogs need the filter's source to list and compile columns against, so without one
    // they do not open.
    if (source < 0 || !m_filter->source())
        return;
    FilterCustomDialog dialog(*m_filter->source(), source, m_view);
    dialog.setCompileOptions(m_filter->compileOptions());
    dialog.setValueFormatter(m_filter->valueFormatter());
    const FilterCriteria &criteria = m_filter->criteria();
    const FilterCriteria::ColumnFilter current = criteria.columnFilter(source);
    // The dialog shows the column's filter only when it holds all of it in operators it offers
    // (a range or a list, or more than two conditions, it cannot show).
    bool shown = criteria.isColumnFilterWhole(source);
    for (const FilterCondition &c : current.conditions)
        shown = shown && dialog.offeredOperators().contains(c.filterOperator());
    if (shown && !current.conditions.isEmpty())
        dialog.setConditions(current.conditions, current.boolOperator);
    // A snapshot of the dialog's starting state, compared after OK to tell whether the user
    // changed anything.
    const QList<FilterCondition> untouched = dialog.conditions();
    const FilterBoolOperator untouchedOp = dialog.boolOperator();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // OK on a dialog that could not show the column's filter, left as it opened: nothing changes,
    // rather than the filter being dropped without a word.
    if (!shown && dialog.conditions() == untouched && dialog.boolOperator() == untouchedOp)
        return;
    try {
        m_filter->setColumnFilter(source, dialog.conditions(), dialog.boolOperator());
    } catch (const DataError &error) {
        MessageBoxes::showError(error.message(), m_view);
    }
}

void GridFilterCommands::showBuilder()
{
    if (!m_filter->source())
        return;
    FilterBuilderDialog dialog(*m_filter->source(), m_view);
    dialog.setCompileOptions(m_filter->compileOptions());
    dialog.setValueFormatter(m_filter->valueFormatter());
    dialog.setCriteria(m_filter->criteria());
    dialog.setFileChooser(m_fileChooser);
    // A new condition starts on the first column the user can see, not on a hidden one.
    for (int i = 0; i < m_filter->sourceColumnCount(); ++i) {
        // viewColumnOf() maps source column i back to its view column, and the first visible one
        // wins. With none visible, the builder keeps its own default.
        if (m_view->column(m_filter->viewColumnOf(i))->isVisible()) {
            dialog.builder()->setNewConditionColumn(i);
            break;
        }
    }
    // Every Apply in the builder goes through apply(), so an unfit filter reaches the error box.
    connect(&dialog, &FilterBuilderDialog::applied, this, &GridFilterCommands::apply);
    dialog.exec();
}
