#pragma once

#include "platform/grid/GridDataController.h"
#include "platform/grid/GridHeaderDrag.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridLook.h"
#include "platform/grid/GridStyle.h"
#include "platform/grid/GridSummaryGroup.h"
#include "platform/grid/GridViewOptions.h"
#include "platform/filter/FilterCompileOptions.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterFileChooser.h"
#include "platform/filter/FilterText.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <memory>
#include <vector>

class DataSource;
class GridBand;
class GridColumn;
class GridContextMenu;
class GridFilterBox;
class GridFilterCommands;
class GridFilterDropDown;
class GridFind;
class GridFindPanel;
class GridQuickCustomizationPopup;
class GridViewFilter;
class FilterValueSource;

// A data-bound banded table view: bands of columns, every record several lines deep, headers that
// sort, a group-by box, group rows and footers, the indicator with its column list. It owns the
// pieces - the rows (GridDataController), the geometry (GridLayout), the look (GridLook), the
// painting (GridPainter), the header drag (GridHeaderDrag) with GridColumnArranger, the filter
// (GridViewFilter) and its controls (GridFilterCommands) - and itself scrolls and takes the keys. Only what is on screen is laid out and painted.
class GridBandedTableView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit GridBandedTableView(QWidget *parent = nullptr);
    ~GridBandedTableView() override;

    // Throws a DataError when a column names a field the table lacks.
    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    GridDataController *controller() const { return m_controller; }

    GridBand *createBand(const QString &name = QString());
    int bandCount() const { return int(m_bands.size()); }
    GridBand *band(int index) const { return m_bands[size_t(index)]; }
    // The bands in their order on screen (the index a column names stays the band's own).
    int bandIndexOf(const GridBand *band) const;

    GridColumn *createColumn(const QString &name = QString());
    int columnCount() const { return int(m_columns.size()); }
    GridColumn *column(int index) const { return m_columns[size_t(index)]; }
    GridColumn *columnByField(const QString &fieldName) const;

    GridSummaryGroup *createSummaryGroup(const QString &name = QString());

    const GridViewOptions &options() const { return m_options; }
    void setOptions(const GridViewOptions &options);

    void setHeaderStyle(GridStyle *style);
    void setIndicatorStyle(GridStyle *style);
    void setFooterStyle(GridStyle *style);
    void setContentStyle(GridStyle *style);
    GridStyle *headerStyle() const { return m_headerStyle; }
    GridStyle *footerStyle() const { return m_footerStyle; }
    GridStyle *contentStyle() const { return m_contentStyle; }

    // Grouping by a column, as a drop into the group-by box does.
    void groupByColumn(GridColumn *column, int level);
    void ungroupColumn(GridColumn *column);
    int groupLevelOf(const GridColumn *column) const;
    GridColumn *groupedColumn(int level) const;
    // Sorting by a column, as a click on its header with these modifiers does.
    void sortByColumn(GridColumn *column, Qt::KeyboardModifiers modifiers);
    // Sorting by the column alone in that direction; a grouped column turns its grouping.
    void sortColumn(GridColumn *column, Qt::SortOrder order);

    // The column the view's menu and Alt+Down act on: the last one clicked or reached with
    // Ctrl+Left and Ctrl+Right, else the first shown.
    int focusedColumn() const;
    void setFocusedColumn(int column) { m_focusedColumn = column; }
    GridContextMenu *contextMenu() const { return m_contextMenu; }
    // At the point given, or below the focused row when it is null.
    void showContextMenu(QPoint globalPos = QPoint());

    // Geometry as last laid out, for whoever needs to hit a part of the view.
    const GridLayout &gridLayout() const;
    // The font and colours of every part, as the view's styles, font and palette give them now.
    GridLook look() const;
    int topRow() const { return m_topRow; }
    void setTopRow(int row);
    // The rows on screen now with their tops and heights.
    std::vector<GridLayout::RowGeometry> rowsOnScreen() const;
    QRect groupByItemRect(int level) const;
    QRect groupExpandButtonRect(int row) const;
    QRect quickCustomizationButtonRect() const;
    GridQuickCustomizationPopup *quickCustomizationPopup() const { return m_popup; }
    void showQuickCustomization();

    // Filtering. Conditions name columns by their number in filterSource(): the view's columns
    // bound to a field, in declared order. The filter box shows while a filter is set; switched
    // off, the filter stays but lets every record through.
    const FilterCriteria &filterCriteria() const;
    // Throws DataError when the criteria do not fit the columns; the filter then stays as it was.
    void setFilterCriteria(const FilterCriteria &criteria);
    void clearFilter() { setFilterCriteria(FilterCriteria()); }
    bool isFilterEnabled() const;
    void setFilterEnabled(bool enabled);
    // Null while the view is not bound to a table.
    const FilterValueSource *filterSource() const;
    int filterColumnOf(const GridColumn *column) const;
    bool isColumnFiltered(const GridColumn *column) const;
    // The filter's text as the filter box shows it; empty for no filter.
    QString filterText() const;
    FilterCompileOptions filterCompileOptions() const;
    FilterValueFormatter filterValueFormatter() const;

    // Filter buttons sit at the right of every column header, always shown; a filtered column's
    // button is drawn pressed and coloured.
    QRect filterButtonRect(int column) const;
    GridFilterDropDown *filterDropDown() const;
    void showFilterDropDown(int column);
    GridFilterBox *filterBox() const;
    // Modal; they return when closed.
    void showCustomFilterDialog(int column);
    void showFilterBuilder();
    // Replaces the builder's file dialogs, for tests.
    void setFilterFileChooser(FilterFileChooser chooser);

    // The find bar above the headers (Ctrl+F): the shown columns' values hold the text, case and
    // accents aside, in every record listed; the column filter holds too. Closing it (Esc, its
    // button) ends the find and gives the focus back to the list, on the record it was on.
    GridFindPanel *findPanel() const { return m_findPanel; }
    void showFindPanel();
    void closeFindPanel();
    QString findText() const;
    void setFindText(const QString &text);
    const GridFind &find() const;

    QString cellText(int row, const GridColumn *column) const;
    QString groupRowText(int group) const;
    // The figure a group footer shows under column, or a null string.
    QString footerText(int group, const GridColumn *column) const;
    // Where a summary item of column shows: the column itself while it is in the rows, else the
    // first column of its band; null when the band shows none.
    const GridColumn *footerColumnOf(const GridColumn *column) const;
    void makeRowVisible(int row);

Q_SIGNALS:
    void layoutChanged();
    void filterChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    // What a key asks for; keyAction is the one table of keys, moveCursor decides where a move goes.
    enum class CursorAction {
        None, Up, Down, PageUp, PageDown, Home, End, Left, Right, Expand, Collapse,
        PreviousColumn, NextColumn, ContextMenu, FilterDropDown, Delete, Insert, Find,
    };
    struct Destination
    {
        enum class Kind { Stay, Row, ExpandGroup, CollapseGroup, ScrollLeft, ScrollRight, Column };
        Kind kind = Kind::Stay;
        int index = -1; // the row or the column
    };
    static CursorAction keyAction(int key, Qt::KeyboardModifiers modifiers);
    Destination moveCursor(CursorAction action) const;
    void goTo(const Destination &destination);
    enum class GroupChange { Expand, Collapse, Toggle };

    QStringList bindColumns(); // the names of the fields the table lacks
    // Lays the view out again at once, after a change of bands, columns, options or styles.
    void relayoutNow();
    // Lays the view out only when something changed since the last time.
    void ensureLayout() const;
    void updateScrollBars();
    int rowHeight(int row) const;
    int visibleRowCount() const;
    bool showsSelection() const;
    std::vector<int> groupedColumnIndexes() const;
    int groupLevelAt(QPoint pos) const;
    int indexOf(const GridColumn *column) const;
    void onRowsReset();
    void onFocusedRowChanged(int row);
    void moveFocus(int row);
    void deleteFocused();
    void changeGroupRow(int row, GroupChange change);
    void pressHeaders(QPoint pos, Qt::KeyboardModifiers modifiers);
    void pressRows(QPoint pos);
    void dropColumn(int column, QPoint pos);
    void dropBand(int band, QPoint pos);
    void dropGroupItem(int level, QPoint pos);
    void updateCursorShape(QPoint pos);
    int columnAt(QPoint pos) const;
    void placeFilterBox();
    void placeFindPanel();
    void updateFindFields();

    GridDataController *m_controller;
    std::vector<GridBand *> m_bands;      // in screen order
    std::vector<GridColumn *> m_columns;  // in declared order
    std::vector<QPointer<GridSummaryGroup>> m_summaries;
    GridViewOptions m_options;
    QPointer<GridStyle> m_headerStyle;
    QPointer<GridStyle> m_indicatorStyle;
    QPointer<GridStyle> m_footerStyle;
    QPointer<GridStyle> m_contentStyle;
    GridQuickCustomizationPopup *m_popup = nullptr;
    GridContextMenu *m_contextMenu = nullptr;
    GridViewFilter *m_filter = nullptr;
    GridFilterCommands *m_filterCommands = nullptr;
    GridFindPanel *m_findPanel = nullptr;
    int m_focusedColumn = -1;

    mutable GridLayout m_layout;
    mutable bool m_layoutDirty = true;
    int m_topRow = 0;
    GridHeaderDrag m_drag;
};
