/*
 * Gives assistive technology one row of a banded view, as a row whose children are its cells: one
 * per shown column for a record row, a single cell for a group row. Cells are made on first
 * request, registered with QAccessible and cached by column in m_cells as ids. Name, rect and
 * state are read from the view's controller and its rows on screen at each call, so the object
 * follows scrolling and focus changes; only its row number is fixed. Its actions move the focus to
 * the row, or open and close a group.
 */
#include "GridRowAccessible.h"

#include "GridBandedTableView.h"
#include "GridCellAccessible.h"
#include "GridColumn.h"
#include "GridViewAccessible.h"

#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QWindow>

using RowKind = GridDataController::RowKind;

GridRowAccessible::GridRowAccessible(GridBandedTableView *view, int row) : m_view(view), m_row(row) {}

GridRowAccessible::~GridRowAccessible()
{
    // The cells this row registered are its own and are deleted with it, whether or not they are
    // still among its children.
    for (const auto &entry : m_cells)
        QAccessible::deleteAccessibleInterface(entry.second);
}

bool GridRowAccessible::isValid() const
{
    // A row number at or past the controller's current count stands for no row, for instance after
    // rows were removed; most queries below check this first.
    return m_view && m_row < m_view->controller()->rowCount();
}

bool GridRowAccessible::isGroup() const
{
    return isValid() && m_view->controller()->rowKind(m_row) == RowKind::Group;
}

QWindow *GridRowAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

GridCellAccessible *GridRowAccessible::cell(int column) const
{
    if (!isValid() || column < 0 || column >= int(m_view->gridLayout().shownColumns().size()))
        return nullptr;
    // A group row has one cell, so any column asks for it: columns 0 and 3 both return the same
    // cell.
    if (isGroup())
        column = 0;
    const auto it = m_cells.find(column);
    if (it != m_cells.end())
        return static_cast<GridCellAccessible *>(QAccessible::accessibleInterface(it->second));
    auto *iface = new GridCellAccessible(m_view, m_row, column);
    m_cells.emplace(column, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

QAccessibleInterface *GridRowAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

int GridRowAccessible::childCount() const
{
    if (!isValid())
        return 0;
    const int columns = int(m_view->gridLayout().shownColumns().size());
    // A group row has one child, or none while no column is shown.
    return isGroup() ? std::min(columns, 1) : columns;
}

QAccessibleInterface *GridRowAccessible::child(int index) const
{
    return index >= 0 && index < childCount() ? cell(index) : nullptr;
}

int GridRowAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (const auto &entry : m_cells) {
        if (QAccessible::accessibleInterface(entry.second) == child)
            return entry.first < childCount() ? entry.first : -1;
    }
    return -1;
}

QAccessibleInterface *GridRowAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface *c = child(i);
        if (c && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

QString GridRowAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name || !isValid())
        return QString();
    const GridDataController *controller = m_view->controller();
    if (controller->rowKind(m_row) == RowKind::Group) {
        const int group = controller->rowGroup(m_row);
        // A group row reads as its group text, then the count of its records, joined by a comma.
        return m_view->groupRowText(group) + QStringLiteral(", ")
               + ComponentTexts::text(GridTexts::GroupRowCount).arg(controller->groupRecordCount(group));
    }
    QStringList parts;
    for (int c = 0; c < childCount(); ++c) {
        const QString value = cell(c)->text(QAccessible::Name);
        // Empty cells are left out; every other cell reads as its caption and value, as in
        // "caption: value".
        if (!value.isEmpty())
            parts << cell(c)->caption() + QStringLiteral(": ") + value;
    }
    return parts.join(QStringLiteral(", "));
}

QRect GridRowAccessible::rect() const
{
    if (!isValid())
        return QRect();
    for (const GridLayout::RowGeometry &g : m_view->rowsOnScreen()) {
        if (g.row == m_row) {
            // Only a row on screen has a place: the viewport's full width at the row's own top and
            // height, in screen coordinates. A row scrolled out gets an empty rect, which state()
            // reports as offscreen.
            const QRect r(0, g.top, m_view->viewport()->width(), g.height);
            return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
    }
    return QRect();
}

QAccessible::Role GridRowAccessible::role() const
{
    return QAccessible::Row;
}

QAccessible::State GridRowAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const GridDataController *controller = m_view->controller();
    const RowKind kind = controller->rowKind(m_row);
    // Footer rows can take no focus, so they are neither selectable nor focusable; the focused row
    // is the selected one, and it counts as focused only while the view has keyboard focus.
    s.selectable = s.focusable = kind != RowKind::GroupFooter;
    s.selected = m_row == controller->focusedRow();
    s.focused = s.selected && m_view->hasFocus();
    if (rect().isEmpty())
        s.offscreen = s.invisible = true;
    if (kind == RowKind::Group) {
        s.expandable = true;
        const bool open = controller->isGroupExpanded(controller->rowGroup(m_row));
        s.expanded = open;
        s.collapsed = !open;
    }
    return s;
}

void *GridRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList GridRowAccessible::actionNames() const
{
    if (!isValid() || m_view->controller()->rowKind(m_row) == RowKind::GroupFooter)
        return {};
    QStringList names{setFocusAction()};
    if (isGroup())
        names << toggleAction();
    return names;
}

void GridRowAccessible::doAction(const QString &actionName)
{
    // A name this row does not offer is ignored, which also turns away footers and rows that no
    // longer exist.
    if (!actionNames().contains(actionName))
        return;
    GridDataController *controller = m_view->controller();
    if (actionName == toggleAction()) {
        // As a click on the expand button: the group row keeps the focus.
        const int group = controller->rowGroup(m_row);
        controller->setGroupExpanded(group, !controller->isGroupExpanded(group));
        controller->setFocusedRow(controller->rowOfGroup(group));
    } else {
        controller->setFocusedRow(m_row);
    }
}

QStringList GridRowAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == toggleAction() && isGroup())
        return {QStringLiteral("+"), QStringLiteral("-")};
    return {};
}
