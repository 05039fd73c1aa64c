/*
 * Presents a banded view to assistive technology as a table whose children are, in order, the
 * shown parts (group-by box, then header), one child per row the controller lists, then the filter
 * box and the find panel while each is visible. Row and part interfaces are made on first request,
 * registered with QAccessible and cached as ids. Rows are keyed by row number, so forgetRows()
 * drops them whenever rows renumber. Selection is the focused row alone: the table interface reads
 * and sets the controller's focused row, and never selects a column.
 */
#include "GridViewAccessible.h"

#include "GridBandedTableView.h"
#include "GridCellAccessible.h"
#include "GridColumn.h"
#include "GridFilterBox.h"
#include "GridFindPanel.h"
#include "GridGroupByBoxAccessible.h"
#include "GridHeaderAccessible.h"
#include "GridRowAccessible.h"

#include <algorithm>

GridViewAccessible::GridViewAccessible(GridBandedTableView *view) : QAccessibleWidget(view, QAccessible::Table) {}

GridViewAccessible::~GridViewAccessible()
{
    // The rows and parts registered here are deleted with the view's interface.
    forgetRows();
    for (const auto &entry : m_parts)
        QAccessible::deleteAccessibleInterface(entry.second);
}

GridBandedTableView *GridViewAccessible::view() const
{
    return static_cast<GridBandedTableView *>(widget());
}

GridRowAccessible *GridViewAccessible::row(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const auto it = m_rows.find(row);
    if (it != m_rows.end())
        return static_cast<GridRowAccessible *>(QAccessible::accessibleInterface(it->second));
    auto *iface = new GridRowAccessible(view(), row);
    m_rows.emplace(row, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void GridViewAccessible::forgetRows()
{
    // m_rows is emptied before any interface is deleted, so the cache never holds an id whose
    // interface is gone.
    const std::map<int, QAccessible::Id> rows = std::move(m_rows);
    m_rows.clear();
    for (const auto &entry : rows)
        QAccessible::deleteAccessibleInterface(entry.second);
}

std::vector<GridViewAccessible::Part> GridViewAccessible::parts() const
{
    std::vector<Part> shown;
    if (view()->options().groupByBox)
        shown.push_back(Part::GroupByBox);
    if (view()->options().columnHeaders || view()->options().bandHeaders)
        shown.push_back(Part::Header);
    return shown;
}

QAccessibleInterface *GridViewAccessible::part(Part part) const
{
    const auto it = m_parts.find(part);
    if (it != m_parts.end())
        return QAccessible::accessibleInterface(it->second);
    // A part is made on first request and kept while hidden, so the same interface comes back once
    // it is shown again.
    QAccessibleInterface *iface = part == Part::GroupByBox ? static_cast<QAccessibleInterface *>(new GridGroupByBoxAccessible(view()))
                                                           : new GridHeaderAccessible(view());
    m_parts.emplace(part, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

GridHeaderAccessible *GridViewAccessible::header() const
{
    const std::vector<Part> shown = parts();
    // A header made earlier is not returned while headers are hidden.
    if (std::find(shown.begin(), shown.end(), Part::Header) == shown.end())
        return nullptr;
    return static_cast<GridHeaderAccessible *>(part(Part::Header));
}

QAccessible::Role GridViewAccessible::role() const
{
    // A table also while grouped: a reader reads a tree's rows cell by cell without captions,
    // and the group rows say by their state that they open and close.
    return QAccessible::Table;
}

bool GridViewAccessible::showsFilterBox() const
{
    return view()->filterBox() && view()->filterBox()->isVisibleTo(view());
}

bool GridViewAccessible::showsFindPanel() const
{
    return view()->findPanel() && view()->findPanel()->isVisibleTo(view());
}

int GridViewAccessible::childCount() const
{
    // Counts in the same order child() hands them out.
    return int(parts().size()) + rowCount() + (showsFilterBox() ? 1 : 0) + (showsFindPanel() ? 1 : 0);
}

QAccessibleInterface *GridViewAccessible::child(int index) const
{
    const std::vector<Part> shown = parts();
    if (index < 0)
        return nullptr;
    if (index < int(shown.size()))
        return part(shown[size_t(index)]);
    // The filter box lies below the rows, and is read after them.
    const int afterRows = int(shown.size()) + rowCount();
    // With two parts and 10 rows, the rows sit at 2 to 11, the filter box at 12 and the find panel
    // at 13, or the find panel at 12 when there is no filter box.
    if (index == afterRows && showsFilterBox())
        return QAccessible::queryAccessibleInterface(view()->filterBox());
    // The find bar is read last, after the filter box it adds to.
    if (index == afterRows + (showsFilterBox() ? 1 : 0) && showsFindPanel())
        return QAccessible::queryAccessibleInterface(view()->findPanel());
    // Past the rows, an index that names neither box has no child.
    if (index >= afterRows)
        return nullptr;
    return row(index - int(shown.size()));
}

int GridViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    const std::vector<Part> shown = parts();
    // The boxes are matched by their widget, and give -1 while hidden, so that indexOfChild agrees
    // with child().
    if (child->object() && child->object() == view()->filterBox())
        return showsFilterBox() ? int(shown.size()) + rowCount() : -1;
    if (child->object() && child->object() == view()->findPanel())
        return showsFindPanel() ? int(shown.size()) + rowCount() + (showsFilterBox() ? 1 : 0) : -1;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto it = m_parts.find(shown[i]);
        if (it != m_parts.end() && QAccessible::accessibleInterface(it->second) == child)
            return int(i);
    }
    // Only cached rows are searched; a row's index is its row number counted after the parts.
    for (const auto &entry : m_rows) {
        if (QAccessible::accessibleInterface(entry.second) == child)
            return int(shown.size()) + entry.first;
    }
    return -1;
}

QAccessibleInterface *GridViewAccessible::childAt(int x, int y) const
{
    // The filter box and find panel are tested first, each in its own coordinates, before the
    // point has to lie in the viewport.
    if (showsFilterBox() && view()->filterBox()->rect().contains(view()->filterBox()->mapFromGlobal(QPoint(x, y))))
        return QAccessible::queryAccessibleInterface(view()->filterBox());
    if (showsFindPanel() && view()->findPanel()->rect().contains(view()->findPanel()->mapFromGlobal(QPoint(x, y))))
        return QAccessible::queryAccessibleInterface(view()->findPanel());
    const QPoint pos = view()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!view()->viewport()->rect().contains(pos))
        return nullptr;
    const GridLayout &layout = view()->gridLayout();
    if (layout.groupByBoxRect().contains(pos) && view()->options().groupByBox)
        return part(Part::GroupByBox);
    if (pos.y() < layout.rowsTop())
        return parts().empty() ? nullptr : part(Part::Header);
    // The point belongs to the on-screen row whose span from top to bottom holds it; a point in no
    // row's span has no child.
    for (const GridLayout::RowGeometry &g : view()->rowsOnScreen()) {
        if (pos.y() >= g.top && pos.y() < g.top + g.height)
            return row(g.row);
    }
    return nullptr;
}

QAccessibleInterface *GridViewAccessible::focusChild() const
{
    // row() turns away -1, so without a focused row there is no focus child.
    return row(view()->controller()->focusedRow());
}

void *GridViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *GridViewAccessible::cellAt(int row, int column) const
{
    GridRowAccessible *r = this->row(row);
    return r ? r->cell(column) : nullptr;
}

int GridViewAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> GridViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    // The selected cells are all the cells of the focused row, a single one for a group row.
    if (GridRowAccessible *r = row(view()->controller()->focusedRow())) {
        for (int i = 0; i < r->childCount(); ++i)
            cells << r->child(i);
    }
    return cells;
}

QString GridViewAccessible::columnDescription(int column) const
{
    const std::vector<int> shown = view()->gridLayout().shownColumns();
    if (column < 0 || column >= int(shown.size()))
        return QString();
    // The column is a position among the shown columns, mapped to the view's own column index to
    // find its caption.
    return view()->column(shown[size_t(column)])->displayCaption();
}

QString GridViewAccessible::rowDescription(int row) const
{
    GridRowAccessible *r = this->row(row);
    return r ? r->text(QAccessible::Name) : QString();
}

int GridViewAccessible::selectedRowCount() const
{
    return view()->controller()->focusedRow() >= 0 ? 1 : 0;
}

int GridViewAccessible::columnCount() const
{
    return int(view()->gridLayout().shownColumns().size());
}

int GridViewAccessible::rowCount() const
{
    return view()->controller()->rowCount();
}

QList<int> GridViewAccessible::selectedRows() const
{
    const int focused = view()->controller()->focusedRow();
    return focused >= 0 ? QList<int>{focused} : QList<int>{};
}

bool GridViewAccessible::isRowSelected(int row) const
{
    return row >= 0 && row == view()->controller()->focusedRow();
}

bool GridViewAccessible::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    view()->controller()->setFocusedRow(row);
    // The result tells whether the controller left the focus on that row.
    return view()->controller()->focusedRow() == row;
}

void GridViewAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    Q_UNUSED(event)
    // Rows are numbered as shown: any change renumbers them.
    forgetRows();
}
