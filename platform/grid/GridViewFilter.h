#pragma once

#include "platform/filter/FilterCompileOptions.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterText.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class GridColumn;
class GridDataController;
class GridFilterSource;
class GridFind;
class FilterValueSource;
class MemField;

// The filter of a banded view: its criteria, whether they are switched on, and the filter source
// they are compiled against, installed as the rows' filter. The criteria name columns by their
// number in the source: the view's columns bound to a field, in declared order. Switched off, the
// filter stays but lets every record through. What an edit does to the criteria is FilterCriteria's.
// The find of the view (GridFind) joins in: a record is listed when both let it through.
class GridViewFilter : public QObject
{
    Q_OBJECT

public:
    explicit GridViewFilter(GridDataController *rows, QObject *parent = nullptr);
    ~GridViewFilter() override;

    const FilterCriteria &criteria() const { return m_criteria; }
    // Throws DataError when the criteria do not fit the columns; the filter then stays as it was.
    void setCriteria(const FilterCriteria &criteria);
    // The column's filter replaced by these conditions (FilterCriteria::setColumnFilter).
    void setColumnFilter(int sourceColumn, const QList<FilterCondition> &conditions,
                         FilterBoolOperator op = FilterBoolOperator::And);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    const GridFind &find() const { return *m_find; }
    void setFindText(const QString &text);
    QString findText() const;
    // The fields the find searches, those of the columns the view shows.
    void setFindFields(std::vector<const MemField *> fields);

    // The view's columns, in declared order: a new source when the bound ones name other fields,
    // and a filter that no longer fits them is dropped.
    void setColumns(const std::vector<GridColumn *> &columns);
    // Null while the view is not bound to a table.
    const FilterValueSource *source() const;
    int sourceColumnOf(const GridColumn *column) const;
    // The view's column of a source column.
    int viewColumnOf(int sourceColumn) const { return m_viewColumns[size_t(sourceColumn)]; }
    int sourceColumnCount() const { return int(m_viewColumns.size()); }
    bool isColumnFiltered(const GridColumn *column) const;
    // As the filter box shows it; empty for no filter.
    QString text() const;
    // The filter's text with the find's after it, for the filter box; empty for neither.
    QString boxText() const;
    FilterCompileOptions compileOptions() const;
    FilterValueFormatter valueFormatter() const;

Q_SIGNALS:
    // The criteria or their switch changed.
    void changed();
    // A new source: the filter may have been dropped, and reads anew.
    void sourceChanged();

private:
    void install();

    GridDataController *m_rows;
    FilterCriteria m_criteria;
    bool m_enabled = true;
    std::unique_ptr<GridFilterSource> m_source;
    std::shared_ptr<GridFind> m_find; // shared with the installed row filter
    std::vector<const GridColumn *> m_columns; // of the view, in declared order
    std::vector<int> m_viewColumns;            // view column of each source column
};
