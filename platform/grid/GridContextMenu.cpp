/*
 * Fills a QMenu with the view's sorting, grouping, filtering and customisation commands. rebuild()
 * clears and refills it, so its lists and enabled states follow the view at that moment. Column
 * lists come from the layout's shown columns with the focused one moved to the front. A picked
 * entry calls back into the view with its column index, each command running through
 * CommandGuard::run. Every action and submenu gets an object name.
 */
#include "GridContextMenu.h"

#include "GridBandedTableView.h"
#include "GridColumn.h"

#include "platform/editors/CommandGuard.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <algorithm>
#include <functional>

GridContextMenu::GridContextMenu(GridBandedTableView *view) : QMenu(view), m_view(view)
{
    setObjectName(QStringLiteral("contextMenu"));
}

std::vector<int> GridContextMenu::columnsFocusedFirst() const
{
    // std::rotate moves only the focused column to the front and keeps the rest in layout order:
    // shown 3, 5, 7 with 7 focused give 7, 3, 5. A focused column that is not shown leaves the
    // list unchanged.
    std::vector<int> columns = m_view->gridLayout().shownColumns();
    const auto focused = std::find(columns.begin(), columns.end(), m_view->focusedColumn());
    if (focused != columns.end())
        std::rotate(columns.begin(), focused, focused + 1);
    return columns;
}

QAction *GridContextMenu::addCommand(const QString &title, const char *name, const std::function<void()> &command)
{
    QAction *action = addAction(title);
    action->setObjectName(QString::fromLatin1(name));
    // The command is copied into the lambda, so it outlives the caller's std::function.
    connect(action, &QAction::triggered, this, [command] { CommandGuard::run(command); });
    return action;
}

QMenu *GridContextMenu::addColumnMenu(const QString &title, const char *name, const std::vector<int> &columns,
                                      const std::function<void(int)> &command)
{
    QMenu *menu = addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    for (const int c : columns) {
        const GridColumn *column = m_view->column(c);
        QAction *action = menu->addAction(column->displayCaption());
        action->setObjectName(column->objectName());
        // Each action captures its own column index and its own copy of the command.
        connect(action, &QAction::triggered, this, [command, c] { CommandGuard::run([&] { command(c); }); });
    }
    // An empty list leaves the submenu in place, disabled, rather than dropping it.
    menu->setEnabled(!columns.empty());
    return menu;
}

void GridContextMenu::rebuild()
{
    clear();
    const std::vector<int> columns = columnsFocusedFirst();
    GridBandedTableView *view = m_view;
    const auto columnOf = [view](int c) { return view->column(c); };

    addColumnMenu(ComponentTexts::text(GridTexts::MenuSortAscending), "sortAscendingMenu", columns,
                  [view, columnOf](int c) { view->sortColumn(columnOf(c), Qt::AscendingOrder); });
    addColumnMenu(ComponentTexts::text(GridTexts::MenuSortDescending), "sortDescendingMenu", columns,
                  [view, columnOf](int c) { view->sortColumn(columnOf(c), Qt::DescendingOrder); });
    // Sorted columns are taken from all of the view's columns, shown or not, whose field is among
    // the sort keys. A field that is only a grouping key is not among them, so its column is not
    // listed.
    std::vector<int> sorted;
    for (int c = 0; c < view->columnCount(); ++c) {
        if (view->column(c)->field() && view->controller()->sortIndexOf(view->column(c)->field()) >= 0)
            sorted.push_back(c);
    }
    // Clearing goes through sortByColumn with the Ctrl modifier rather than editing the keys here.
    addColumnMenu(ComponentTexts::text(GridTexts::MenuClearSorting), "clearSortingMenu", sorted,
                  [view, columnOf](int c) { view->sortByColumn(columnOf(c), Qt::ControlModifier); });
    addSeparator();

    const std::vector<int> none;
    // The new level equals the current number of group keys, so the column becomes the innermost
    // group; with grouping switched off the submenu gets no columns and is disabled.
    addColumnMenu(ComponentTexts::text(GridTexts::MenuGroupBy), "groupByMenu", view->options().grouping ? columns : none,
                  [view, columnOf](int c) { view->groupByColumn(columnOf(c), int(view->controller()->groupKeys().size())); });
    std::vector<int> grouped;
    // Grouped columns are listed in level order, outermost first; a level for which the view names
    // no column adds nothing.
    for (int level = 0; level < int(view->controller()->groupKeys().size()); ++level) {
        if (const GridColumn *column = view->groupedColumn(level)) {
            for (int c = 0; c < view->columnCount(); ++c) {
                if (view->column(c) == column)
                    grouped.push_back(c);
            }
        }
    }
    addColumnMenu(ComponentTexts::text(GridTexts::MenuUngroup), "ungroupMenu", grouped,
                  [view, columnOf](int c) { view->ungroupColumn(columnOf(c)); });
    QAction *expand = addCommand(ComponentTexts::text(GridTexts::MenuExpandAll), "expandAllAction",
                                 [view] { view->controller()->setAllGroupsExpanded(true); });
    QAction *collapse = addCommand(ComponentTexts::text(GridTexts::MenuCollapseAll), "collapseAllAction",
                                   [view] { view->controller()->setAllGroupsExpanded(false); });
    // Expanding and collapsing are offered only while some grouped column was found.
    expand->setEnabled(!grouped.empty());
    collapse->setEnabled(!grouped.empty());
    addSeparator();

    addColumnMenu(ComponentTexts::text(GridTexts::MenuFilterColumn), "filterColumnMenu", columns,
                  [view](int c) { view->showFilterDropDown(c); });
    addCommand(ComponentTexts::text(GridTexts::MenuFilterBuilder), "filterBuilderAction",
               [view] { view->showFilterBuilder(); });
    addCommand(ComponentTexts::text(GridTexts::MenuColumns), "columnsAction", [view] { view->showQuickCustomization(); })
        ->setEnabled(view->options().columnsQuickCustomization);
    // Without an export command the separator is left out too, so the menu does not end on one.
    if (m_exportCommand) {
        addSeparator();
        addCommand(ComponentTexts::text(GridTexts::MenuExport), "exportAction", m_exportCommand);
    }
}
