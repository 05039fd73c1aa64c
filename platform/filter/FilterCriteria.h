#pragma once

#include "platform/filter/FilterCondition.h"
#include "platform/filter/FilterGroup.h"
#include "platform/filter/FilterItem.h"

#include <QList>

// The filter of a view: its root group and everything below it.
class FilterCriteria
{
public:
    FilterCriteria() = default;
    explicit FilterCriteria(const FilterGroup &root) : m_root(root) {}

    const FilterGroup &root() const { return m_root; }
    FilterGroup &root() { return m_root; }

    // No condition anywhere: the filter lets every row through.
    bool isEmpty() const { return m_root.hasNoConditions(); }
    void clear() { m_root = FilterGroup(); }

    // Whether a column's filter button shows as active.
    bool filtersColumn(int column) const { return m_root.refersTo(column); }
    void removeColumn(int column) { m_root.removeColumn(column); }

    // The conditions on a column, however deep they lie.
    int conditionCount(int column) const;

    // A column's filter as a dialog of one column can show it: its conditions at the top level,
    // or a nested group holding nothing but (up to two) conditions on it, with that group's
    // operator. At most two conditions; none when the column is not filtered.
    struct ColumnFilter
    {
        QList<FilterCondition> conditions;
        FilterBoolOperator boolOperator = FilterBoolOperator::And;
    };
    ColumnFilter columnFilter(int column) const;
    // Whether columnFilter holds every condition on the column.
    bool isColumnFilterWhole(int column) const;

    // The column's filter replaced by these conditions: one stands at the top level, several form
    // a group of their own joined by op, none leave the column unfiltered. The other columns'
    // conditions stay as they were.
    void setColumnFilter(int column, const QList<FilterCondition> &conditions,
                         FilterBoolOperator op = FilterBoolOperator::And);

    friend bool operator==(const FilterCriteria &a, const FilterCriteria &b) { return a.m_root == b.m_root; }
    friend bool operator!=(const FilterCriteria &a, const FilterCriteria &b) { return !(a == b); }

private:
    FilterGroup m_root;
};
