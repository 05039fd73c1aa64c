/*
 * Answers questions about the conditions on one column and writes such a column filter back into
 * the root group. Counting looks through the whole tree. Extraction looks only at the top level
 * and at nested groups that hold nothing but up to two conditions on that column.
 */
#include "FilterCriteria.h"

namespace {

// Counts depth-first. For example, a root with A on column 2 and a group of B (column 2) and C
// (column 3) gives 2 for column 2.
int conditionsOn(const FilterGroup &group, int column)
{
    int n = 0;
    for (int i = 0; i < group.count(); ++i) {
        const FilterItem &item = group.at(i);
        if (item.isCondition())
            n += item.condition().column() == column ? 1 : 0;
        else
            n += conditionsOn(item.group(), column);
    }
    return n;
}

// A nested group that a dialog of one column can show whole.
bool holdsOnlyColumn(const FilterGroup &group, int column)
{
    // An empty group also passes here; the caller first requires that the group refers to the
    // column.
    if (group.count() > 2)
        return false;
    for (int k = 0; k < group.count(); ++k) {
        if (!group.at(k).isCondition() || group.at(k).condition().column() != column)
            return false;
    }
    return true;
}

} // namespace

int FilterCriteria::conditionCount(int column) const
{
    return conditionsOn(m_root, column);
}

// Top-level conditions are gathered in order. A qualifying group is taken only when none were
// found before it, and it returns at once with its own operator.
FilterCriteria::ColumnFilter FilterCriteria::columnFilter(int column) const
{
    ColumnFilter found;
    for (int i = 0; i < m_root.count(); ++i) {
        const FilterItem &item = m_root.at(i);
        if (item.isCondition() && item.condition().column() == column) {
            found.conditions << item.condition();
        } else if (item.isGroup() && item.group().refersTo(column) && found.conditions.isEmpty()
                   && holdsOnlyColumn(item.group(), column)) {
            const FilterGroup &g = item.group();
            for (int k = 0; k < g.count(); ++k)
                found.conditions << g.at(k).condition();
            // A negated group is more than the dialog's two operators can say; it reads as AND.
            found.boolOperator = g.boolOperator() == FilterBoolOperator::Or ? FilterBoolOperator::Or
                                                                            : FilterBoolOperator::And;
            return found;
        }
    }
    // For example, three top-level conditions on the column give the first two, and
    // isColumnFilterWhole then reports false.
    found.conditions = found.conditions.mid(0, 2);
    return found;
}

bool FilterCriteria::isColumnFilterWhole(int column) const
{
    // False whenever a condition lies deeper than columnFilter looks, or beyond the first two.
    return int(columnFilter(column).conditions.size()) == conditionCount(column);
}

void FilterCriteria::setColumnFilter(int column, const QList<FilterCondition> &conditions, FilterBoolOperator op)
{
    // Every condition on the column is removed first, and the new ones are appended after the
    // other columns' items.
    m_root.removeColumn(column);
    if (conditions.size() == 1) {
        m_root.addCondition(conditions.first());
    } else if (conditions.size() > 1) {
        FilterGroup &group = m_root.addGroup(op);
        for (const FilterCondition &c : conditions)
            group.addCondition(c);
    }
}
