#pragma once

#include "platform/filter/FilterCompileOptions.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterFileChooser.h"
#include "platform/filter/FilterText.h"

#include <QObject>
#include <memory>
#include <vector>

class GridBandedTableView;
class GridColumn;
class GridFilterBox;
class GridFilterDropDown;
class GridFilterSource;
class FilterValueSource;

// The filter side of a banded view: its criteria and whether they are switched on, the filter
// source they are compiled against, and the ways the user changes them - the drop-down of a
// column's filter button, the filter box below the rows and the custom and builder dialogs. The
// criteria name columns by their number in the source: the view's columns bound to a field, in
// declared order. What a change does to the criteria is FilterCriteria's; this class asks for it,
// installs the result as the rows' filter and shows it.
class GridViewFilter : public QObject
{
    Q_OBJECT

public:
    explicit GridViewFilter(GridBandedTableView *view);
    ~GridViewFilter() override;

    const FilterCriteria &criteria() const { return m_criteria; }
    // Throws DataError when the criteria do not fit the columns; the filter then stays as it was.
    void setCriteria(const FilterCriteria &criteria);
    bool isEnabled() const { return m_enabled; }
    // False when it was so already.
    bool setEnabled(bool enabled);

    // A new source when the view's bound columns name other fields; a filter that no longer fits
    // them is dropped.
    void rebuildSource();
    // Null while the view is not bound to a table.
    const FilterValueSource *source() const;
    int sourceColumnOf(const GridColumn *column) const;
    bool isColumnFiltered(const GridColumn *column) const;
    QString text() const;
    FilterCompileOptions compileOptions() const;
    FilterValueFormatter valueFormatter() const;

    GridFilterDropDown *dropDown() const { return m_dropDown; }
    GridFilterBox *box() const { return m_box; }
    void showDropDown(int column);
    // Modal; they return when closed.
    void showCustomDialog(int column);
    void showBuilder();
    void setFileChooser(FilterFileChooser chooser) { m_fileChooser = std::move(chooser); }

Q_SIGNALS:
    // The criteria or their switch changed through one of the filter's own controls.
    void changed();
    // The filter box came or went: the view gives it room below the rows, or takes it back.
    void boxShownChanged();

private:
    void install();
    void updateBox();
    void apply(const FilterCriteria &criteria);
    void onPicked(int column, int row);
    int activeRow(int column) const;

    GridBandedTableView *m_view;
    FilterCriteria m_criteria;
    bool m_enabled = true;
    std::unique_ptr<GridFilterSource> m_source;
    std::vector<int> m_viewColumns; // view column of each source column
    GridFilterDropDown *m_dropDown;
    GridFilterBox *m_box;
    FilterFileChooser m_fileChooser;
};
