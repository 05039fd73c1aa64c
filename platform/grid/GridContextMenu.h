#pragma once

#include <QMenu>
#include <functional>
#include <vector>

class GridBandedTableView;

// The view's own menu, from a right click, Shift+F10 or the Menu key: sorting, grouping and
// filtering by a column (the focused column first in each list), the filter builder, opening and
// closing every group, and the column list, then the export when the program gives one. Each entry
// does what the same gesture on the headers does. Built again each time it opens, from the view as
// it is then.
class GridContextMenu : public QMenu
{
    Q_OBJECT

public:
    explicit GridContextMenu(GridBandedTableView *view);

    void rebuild();
    // The program's own export of the list; without one the menu offers none.
    void setExportCommand(std::function<void()> command) { m_exportCommand = std::move(command); }

private:
    // A submenu of columns; picking one runs command on it.
    QMenu *addColumnMenu(const QString &title, const char *name, const std::vector<int> &columns,
                         const std::function<void(int)> &command);
    QAction *addCommand(const QString &title, const char *name, const std::function<void()> &command);
    std::vector<int> columnsFocusedFirst() const;

    GridBandedTableView *m_view;
    std::function<void()> m_exportCommand;
};
