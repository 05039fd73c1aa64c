/*
 * Exposes one cell of the banded grid view to Qt's accessibility interfaces. The cell is addressed
 * by its row among the controller's visible rows and its position among the layout's shown
 * columns. No query caches anything: each reads the view, its controller and its layout afresh, so
 * one cell object stays usable across scrolling, regrouping and column changes, and reports itself
 * invalid once its row or column is gone. A group row counts as one cell spanning every shown
 * column, with no caption and no column header. Record and footer rows read their text column by
 * column.
 */
#include "GridCellAccessible.h"

#include "GridBandedTableView.h"
#include "GridColumn.h"
#include "GridHeaderAccessible.h"
#include "GridRowAccessible.h"
#include "GridViewAccessible.h"

#include <QWindow>

using RowKind = GridDataController::RowKind;

GridCellAccessible::GridCellAccessible(GridBandedTableView *view, int row, int column)
    : m_view(view), m_row(row), m_column(column)
{
}

bool GridCellAccessible::isValid() const
{
    // A row past the end after the rows were rebuilt, or a position beyond the shown columns,
    // makes the cell invalid; text, rect and state then report nothing.
    return m_view && m_row < m_view->controller()->rowCount() && viewColumn() >= 0;
}

// m_column counts shown columns only, and this maps it to the view's own column index: with shown
// columns 0, 3 and 4, position 1 becomes column 3. It gives -1 without a view or for a position
// past the shown list.
int GridCellAccessible::viewColumn() const
{
    if (!m_view)
        return -1;
    const std::vector<int> shown = m_view->gridLayout().shownColumns();
    return m_column < int(shown.size()) ? shown[size_t(m_column)] : -1;
}

bool GridCellAccessible::isGroupCell() const
{
    // A group row shows one text across the whole line, so callers use this to drop the caption
    // and header and to widen the extent.
    return m_view && m_row < m_view->controller()->rowCount() && m_view->controller()->rowKind(m_row) == RowKind::Group;
}

QString GridCellAccessible::caption() const
{
    const int column = viewColumn();
    return column < 0 || isGroupCell() ? QString() : m_view->column(column)->displayCaption();
}

QWindow *GridCellAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *GridCellAccessible::parent() const
{
    // The parent is the row object that the view's table interface hands out for this row, so the
    // hierarchy runs table, row, cell.
    auto *table = m_view ? static_cast<GridViewAccessible *>(QAccessible::queryAccessibleInterface(m_view.data())) : nullptr;
    return table ? table->row(m_row) : nullptr;
}

QString GridCellAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return QString();
    const GridDataController *controller = m_view->controller();
    const GridColumn *column = m_view->column(viewColumn());
    switch (t) {
    case QAccessible::Name:
    case QAccessible::Value:
        switch (controller->rowKind(m_row)) {
        // A group row shows the group's heading whatever the column, a footer shows the column's
        // text for its group, and a record shows the column's cell text.
        case RowKind::Group: return m_view->groupRowText(controller->rowGroup(m_row));
        case RowKind::GroupFooter: return m_view->footerText(controller->rowGroup(m_row), column);
        case RowKind::Record: return m_view->cellText(m_row, column);
        }
        return QString();
    default:
        return QString();
    }
}

QRect GridCellAccessible::rect() const
{
    if (!isValid())
        return QRect();
    const GridLayout &layout = m_view->gridLayout();
    const GridDataController *controller = m_view->controller();
    // Only rows laid out on screen have geometry; a scrolled-away row falls through to an empty
    // rectangle, which state() turns into offscreen.
    for (const GridLayout::RowGeometry &g : m_view->rowsOnScreen()) {
        if (g.row != m_row)
            continue;
        QRect r;
        switch (controller->rowKind(m_row)) {
        case RowKind::Group: r = layout.groupRowRect(controller->rowLevel(m_row), g.top); break;
        case RowKind::GroupFooter: r = layout.footerCellRect(viewColumn(), controller->rowLevel(m_row), g.top); break;
        case RowKind::Record: r = layout.cellRect(viewColumn(), g.top); break;
        }
        // Layout rectangles are in viewport coordinates and accessibility wants screen
        // coordinates, so only the corner is mapped and the size is kept.
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    return QRect();
}

QAccessible::State GridCellAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.readOnly = true;
    s.selectable = true;
    // Selection follows the focused row, so every cell of that row reads as selected.
    s.selected = isSelected();
    if (rect().isEmpty())
        s.offscreen = s.invisible = true;
    return s;
}

void *GridCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

bool GridCellAccessible::isSelected() const
{
    return m_view && m_row == m_view->controller()->focusedRow();
}

QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    const int column = viewColumn();
    if (column < 0 || isGroupCell())
        return {};
    auto *table = static_cast<GridViewAccessible *>(QAccessible::queryAccessibleInterface(m_view.data()));
    GridHeaderAccessible *header = table->header();
    // The header is asked by shown position, the same numbering as m_column, not by view column
    // index.
    QAccessibleInterface *cell = header ? header->columnHeader(m_column) : nullptr;
    return cell ? QList<QAccessibleInterface *>{cell} : QList<QAccessibleInterface *>{};
}

int GridCellAccessible::columnExtent() const
{
    // A group row's single cell spans all shown columns; every other cell spans one.
    return isGroupCell() && m_view ? int(m_view->gridLayout().shownColumns().size()) : 1;
}

QAccessibleInterface *GridCellAccessible::table() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}
