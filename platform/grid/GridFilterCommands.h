#pragma once

#include "platform/filter/FilterFileChooser.h"

#include <QObject>

class FilterCriteria;
class GridBandedTableView;
class GridFilterBox;
class GridFilterDropDown;
class GridViewFilter;

// The user's ways to change a banded view's filter: the drop-down of a column's filter button,
// the filter box below the rows with its switch, and the custom and builder dialogs. Each turns
// what the user chose into a change of the view's GridViewFilter; a filter that does not fit is
// told in the error box and changes nothing.
class GridFilterCommands : public QObject
{
    Q_OBJECT

public:
    GridFilterCommands(GridBandedTableView *view, GridViewFilter *filter);

    GridFilterDropDown *dropDown() const { return m_dropDown; }
    GridFilterBox *box() const { return m_box; }
    void showDropDown(int column);
    // Modal; they return when closed.
    void showCustomDialog(int column);
    void showBuilder();
    // Replaces the builder's file dialogs, for tests.
    void setFileChooser(FilterFileChooser chooser) { m_fileChooser = std::move(chooser); }

Q_SIGNALS:
    // The filter box came or went: the view gives it room below the rows, or takes it back.
    void boxShownChanged();

private:
    void updateBox();
    void apply(const FilterCriteria &criteria);
    void onPicked(int column, int row);
    int activeRow(int column) const;

    GridBandedTableView *m_view;
    GridViewFilter *m_filter;
    GridFilterDropDown *m_dropDown;
    GridFilterBox *m_box;
    FilterFileChooser m_fileChooser;
};
