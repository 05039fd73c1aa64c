/*
 * Accessible node for a view's header strip. Its children are the band headers first, then the
 * shown column headers, and each group counts as zero when the view's options hide it. Child
 * interfaces are made on first request, registered with QAccessible and cached by kind and index.
 * The destructor releases them by id. Once the view is gone, window, parent and rect return null
 * or empty values.
 */
#include "GridHeaderAccessible.h"

#include "GridBandedTableView.h"
#include "GridViewAccessible.h"

#include <QWindow>

GridHeaderAccessible::GridHeaderAccessible(GridBandedTableView *view) : m_view(view) {}

GridHeaderAccessible::~GridHeaderAccessible()
{
    // The map holds registration ids, so each child is deleted through QAccessible.
    for (const auto &entry : m_items)
        QAccessible::deleteAccessibleInterface(entry.second);
}

QWindow *GridHeaderAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *GridHeaderAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

int GridHeaderAccessible::bandCount() const
{
    return m_view && m_view->options().bandHeaders ? m_view->bandCount() : 0;
}

int GridHeaderAccessible::columnCount() const
{
    return m_view && m_view->options().columnHeaders ? int(m_view->gridLayout().shownColumns().size()) : 0;
}

QAccessibleInterface *GridHeaderAccessible::item(Kind kind, int index) const
{
    // The key is the kind plus the index within that kind, so band 0 and column 0 are distinct.
    const auto key = std::make_pair(kind, index);
    const auto it = m_items.find(key);
    if (it != m_items.end())
        return QAccessible::accessibleInterface(it->second);
    auto *iface = new GridHeaderItemAccessible(m_view, const_cast<GridHeaderAccessible *>(this), kind, index);
    // Registration hands the object to QAccessible; the id kept here is what the cache and the
    // destructor use.
    m_items.emplace(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

QAccessibleInterface *GridHeaderAccessible::columnHeader(int column) const
{
    return column >= 0 && column < columnCount() ? item(Kind::Column, column) : nullptr;
}

int GridHeaderAccessible::childCount() const
{
    return bandCount() + columnCount();
}

QAccessibleInterface *GridHeaderAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const int bands = bandCount();
    // For example, with 2 bands and 3 columns, child 3 is column 1.
    return index < bands ? item(Kind::Band, index) : item(Kind::Column, index - bands);
}

int GridHeaderAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (const auto &entry : m_items) {
        if (QAccessible::accessibleInterface(entry.second) != child)
            continue;
        // The index is computed from the current counts, and a cached item that no longer fits
        // gives -1.
        const int index = entry.first.first == Kind::Band ? entry.first.second : bandCount() + entry.first.second;
        return index < childCount() ? index : -1;
    }
    return -1;
}

QAccessibleInterface *GridHeaderAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface *c = child(i);
        // child(i) is non-null for every i below childCount.
        if (c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

QRect GridHeaderAccessible::rect() const
{
    if (!m_view)
        return QRect();
    const GridLayout &layout = m_view->gridLayout();
    // The strip runs from headerTop down to rowsTop across the viewport's width. It is mapped to
    // global coordinates because accessibility works in screen coordinates.
    const QRect r(0, layout.headerTop(), m_view->viewport()->width(), layout.rowsTop() - layout.headerTop());
    return r.isEmpty() ? QRect() : QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
}
