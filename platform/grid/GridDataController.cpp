/*
 * Keeps the grid's list of rows over a memory table: the filtered record ids in display order, the
 * group tree cut from them, the flattened visible rows of group headings, records and footers, and
 * which row has the focus. Table notices arrive through the DataLink callbacks, and each change
 * runs the same steps in order: collect through the filter, sort by group keys and then sort keys,
 * cut groups, flatten by expanded state, refocus and emit rowsReset. Sorting and grouping compare
 * value ranks from cached GridColumnValues, which are updated in place when a stored change
 * advances the table's content version by exactly one, and read again otherwise. The maps from
 * record to position and from position to row are rebuilt lazily after a change marks them stale.
 */
#include "GridDataController.h"

#include "GridColumnValues.h"

#include "platform/memdata/StopRequest.h"

#include "platform/memdata/Bookmark.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <numeric>

namespace {

constexpr quint32 NoRecord = Bookmark::NoRecord;

// A three-way comparison giving -1, 0 or 1.
int sign(qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

GridDataController::GridDataController(QObject *parent) : QObject(parent), m_focusedRecord(NoRecord) {}

GridDataController::~GridDataController() = default;

void GridDataController::setDataSource(DataSource *source)
{
    DataLink::setDataSource(source);
}

// --- notices from the table ----------------------------------------------------------------

namespace {

// Keys name fields of the table they were made for: the same names in the new table, if any.
std::vector<GridSortKey> rebound(const std::vector<GridSortKey> &keys, const MemTable *table)
{
    std::vector<GridSortKey> result;
    for (const GridSortKey &key : keys) {
        // A key whose field name has no match in the new table is dropped, so sorting and grouping
        // keep only what still applies.
        if (const MemField *field = table ? table->findField(key.field->fieldName()) : nullptr)
            result.push_back({field, key.order});
    }
    return result;
}

} // namespace

void GridDataController::activeChanged()
{
    // Only a change of table resets the keys and lists; the same table leaves them as they are.
    if (table() == m_boundTable)
        return;
    // The old table is still whole here (a table tells its sources from its destructor).
    if (m_boundTable) {
        m_sortKeys = rebound(m_sortKeys, table());
        m_groupKeys = rebound(m_groupKeys, table());
    } else {
        m_sortKeys.clear();
        m_groupKeys.clear();
    }
    // Every cached list and value set refers to the old table's record ids and fields, so all of
    // them are dropped.
    m_groups.clear();
    m_rows.clear();
    m_records.clear();
    m_columnValues.clear();
    m_indexesValid = false;
    m_boundTable = table();
    emit tableChanged();
}

void GridDataController::dataSetChanged()
{
    m_boundTable = table();
    collectRecords();
    sortRecords();
    rebuildGroups(true);
    refocus(Refocus::FollowCursor);
    emit rowsReset();
}

void GridDataController::dataSetScrolled()
{
    // moveCursorTo also scrolls the table, and m_movingCursor keeps that echo from moving the
    // focus a second time.
    if (m_movingCursor || !isActive())
        return;
    const quint32 id = table()->currentRecordId();
    const int index = indexOfRecord(id);
    if (index < 0) {
        // Not listed (filtered out, or just begun by append): in browse the cursor goes back to
        // the focused record, so the commands never act on a call the user cannot see.
        if (table()->state() == MemTable::State::Browse && m_focusedRecord != NoRecord && m_focusedRecord != id)
            moveCursorTo(m_focusedRecord);
        return;
    }
    // A record inside a collapsed group has no row, so its groups are opened and remembered to let
    // the focus land on it.
    if (!m_groupKeys.empty() && visibleRowOfIndex(index) < 0) {
        expandToIndex(index);
        rememberExpanded();
        flatten();
        emit rowsReset();
    }
    // false, because the cursor is already on this record; the focus follows it without moving it
    // again.
    setFocus(rowOfRecord(id), false);
}

void GridDataController::recordChanged(const MemField *)
{
    // A field change only signals the focused row; the order and the groups stay as they are.
    if (m_focusedRow >= 0)
        emit rowChanged(m_focusedRow);
}

void GridDataController::recordInserted(int, unsigned recordId)
{
    const quint32 id = recordId;
    // The follower and the cached values learn of the change first, so the filter and the sorted
    // insertion judge the record by its new values.
    followStoredChange(id, false);
    if (!accepts(id)) {
        // The post left the cursor on a record that is not listed.
        refocus(Refocus::Keep);
        return;
    }
    // A single record goes in by binary search rather than by a full sort.
    insertRecord(id);
    rebuildGroups(true);
    refocus(Refocus::FollowCursor);
    emit rowsReset();
}

void GridDataController::recordRemoved(int, unsigned recordId)
{
    // The table's cursor is on the next record in store order; the focus goes instead to the
    // row that now stands where the deleted one stood on screen.
    followStoredChange(recordId, true);
    // eraseRecord finds the record by id, not by its values, so it still works once the record is
    // gone from the table.
    eraseRecord(recordId);
    rebuildGroups(true);
    refocus(Refocus::Keep);
    emit rowsReset();
}

void GridDataController::recordUpdated(int, unsigned recordId)
{
    const quint32 id = recordId;
    followStoredChange(id, false);
    // An updated record may move or leave the list: it is taken out and put back where its new
    // values sort, if the filter still accepts it.
    eraseRecord(id);
    if (accepts(id))
        insertRecord(id);
    rebuildGroups(true);
    refocus(Refocus::FollowCursor);
    emit rowsReset();
}

// --- order -----------------------------------------------------------------------------------

bool GridDataController::accepts(quint32 recordId) const
{
    return !m_filter || m_filter(recordId);
}

std::vector<GridSortKey> GridDataController::allKeys() const
{
    // Group keys come first, so the records of one group are adjacent. A sort key on a grouping
    // field is skipped, since the group key already sets that field's order.
    std::vector<GridSortKey> keys = m_groupKeys;
    for (const GridSortKey &k : m_sortKeys) {
        if (groupLevelOf(k.field) < 0)
            keys.push_back(k);
    }
    return keys;
}

void GridDataController::collectRecords()
{
    m_records.clear();
    m_indexesValid = false;
    if (!isActive())
        return;
    const std::vector<quint32> &order = table()->recordOrder();
    if (!m_filter) {
        // Without a filter the table's order is copied whole.
        m_records = order;
        return;
    }
    m_records.reserve(order.size());
    // A filter of many conditions over many calls takes long: when the program is asked to end
    // meanwhile the list is left empty, which is consistent and quick, and the end can run.
    constexpr size_t StopCheckEvery = 4096;
    for (size_t i = 0; i < order.size(); ++i) {
        // The stop request is checked once every 4096 records, so the check costs little.
        if (i % StopCheckEvery == 0 && StopRequest::requested()) {
            m_records.clear();
            return;
        }
        if (m_filter(order[i]))
            m_records.push_back(order[i]);
    }
}

void GridDataController::sortRecords()
{
    const std::vector<GridSortKey> keys = allKeys();
    m_breaks.clear();
    // Without keys the rows keep the store's order, as collected.
    if (keys.empty() || m_records.size() < 2 || !isActive())
        return;
    // One stable counting pass by each key's rank, the last key first: the first key decides,
    // the next ones break its ties, and the store order, as collected, breaks the rest.
    const size_t n = m_records.size();
    std::vector<quint32> ranks(n);
    std::vector<quint32> sorted(n);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        const GridColumnValues &values = columnValues(k->field);
        const quint32 top = quint32(values.valueCount());
        const bool descending = k->order == Qt::DescendingOrder;
        for (size_t i = 0; i < n; ++i) {
            const quint32 rank = values.rankOf(m_records[i]);
            // Descending flips the rank: with 3 values, rank 0 becomes 2 and rank 2 becomes 0, so
            // one ascending pass serves both orders.
            ranks[i] = descending ? top - 1 - rank : rank;
        }
        // Ranks are dense per key, so the counting pass needs one slot per value plus one.
        std::vector<quint32> starts(size_t(top) + 1, 0);
        for (const quint32 rank : ranks)
            ++starts[rank + 1];
        // starts[r] becomes the number of records with a smaller rank, which is the first output
        // slot for rank r. Ranks 1, 0, 1 give counts 0, 1, 2 and then starts 0, 1, 3, so the
        // records land at 1, 0, 2.
        for (size_t r = 1; r < starts.size(); ++r)
            starts[r] += starts[r - 1];
        for (size_t i = 0; i < n; ++i)
            sorted[starts[ranks[i]]++] = m_records[i];
        // The two buffers swap roles each pass; the next pass overwrites every slot of sorted.
        m_records.swap(sorted);
    }
    m_indexesValid = false;
    // Breaks are found only here, right after sorting; rebuildGroups uses them and then clears
    // them.
    findGroupBreaks();
}

// Where each record first differs from the one before it among the grouping fields: the groups
// are cut from this without reading the table again.
void GridDataController::findGroupBreaks()
{
    const size_t levels = m_groupKeys.size();
    const size_t n = m_records.size();
    if (levels == 0 || n == 0)
        return;
    std::vector<const GridColumnValues *> values;
    for (const GridSortKey &key : m_groupKeys)
        values.push_back(&columnValues(key.field));
    m_breaks.assign(n, 0);
    for (size_t i = 1; i < n; ++i) {
        size_t level = 0;
        // Counts the leading group levels on which this record matches the one before. With two
        // levels, 1 means the same first-level value but a new second-level value.
        while (level < levels && values[level]->rankOf(m_records[i - 1]) == values[level]->rankOf(m_records[i]))
            ++level;
        // Capped to fit a byte, so more than 255 levels would read as 255.
        m_breaks[i] = quint8(std::min<size_t>(level, 255));
    }
}

const GridColumnValues &GridDataController::columnValues(const MemField *field) const
{
    const quint64 version = table()->contentVersion();
    // Any content change since the last read drops every cached value set. followStoredChange
    // keeps the version in step for the changes it applies itself.
    if (version != m_valuesVersion) {
        m_columnValues.clear();
        m_valuesVersion = version;
    }
    for (const std::unique_ptr<GridColumnValues> &values : m_columnValues) {
        // One value set per field, found by the field's address.
        if (&values->field() == field)
            return *values;
    }
    m_columnValues.push_back(std::make_unique<GridColumnValues>(*table(), *field, m_collator));
    return *m_columnValues.back();
}

void GridDataController::followStoredChange(quint32 recordId, bool removed)
{
    // The follower is told first, before the values or the lists change.
    if (m_follower)
        m_follower(recordId, removed);
    // Cached at version 7 with the table now at 8, this one change is applied to each value set
    // and the version becomes 8. At 9 or more, other changes went unseen and the caches are
    // dropped.
    const quint64 version = table()->contentVersion();
    // Changes made while the table told no one leave the values to be read again when asked.
    if (m_valuesVersion + 1 != version) {
        if (m_valuesVersion != version)
            m_columnValues.clear();
        m_valuesVersion = version;
        return;
    }
    for (const std::unique_ptr<GridColumnValues> &values : m_columnValues) {
        if (removed)
            values->recordRemoved(recordId);
        else
            values->recordStored(recordId);
    }
    m_valuesVersion = version;
}

int GridDataController::compareRecords(quint32 a, quint32 b) const
{
    for (const GridSortKey &k : allKeys()) {
        const GridColumnValues &values = columnValues(k.field);
        // Ranks compare as the values do under the collator, so no text is read.
        const int d = sign(values.rankOf(a), values.rankOf(b));
        if (d != 0)
            return k.order == Qt::DescendingOrder ? -d : d;
    }
    // Full ties fall to the records' positions in the table.
    const MemTable *t = table();
    return sign(t->positionOf(a), t->positionOf(b));
}

bool GridDataController::sameValue(const MemField *field, quint32 a, quint32 b) const
{
    const GridColumnValues &values = columnValues(field);
    return values.rankOf(a) == values.rankOf(b);
}

void GridDataController::insertRecord(quint32 recordId)
{
    // upper_bound puts the record after every record that compares equal or less, under the same
    // keys sortRecords uses.
    const auto at = std::upper_bound(m_records.begin(), m_records.end(), recordId,
                                     [this](quint32 id, quint32 other) { return compareRecords(id, other) < 0; });
    m_records.insert(at, recordId);
    m_indexesValid = false;
}

bool GridDataController::eraseRecord(quint32 recordId)
{
    const int index = indexOfRecord(recordId);
    if (index < 0)
        return false;
    m_records.erase(m_records.begin() + index);
    m_indexesValid = false;
    return true;
}

void GridDataController::ensureIndexes() const
{
    if (m_indexesValid)
        return;
    quint32 top = 0;
    // The map is sized by the largest listed id plus one; ids beyond it, or not listed, read -1.
    for (quint32 id : m_records)
        top = std::max(top, id + 1);
    m_indexOfRecord.assign(top, -1);
    for (size_t i = 0; i < m_records.size(); ++i)
        m_indexOfRecord[m_records[i]] = qint32(i);
    m_indexesValid = true;
}

int GridDataController::indexOfRecord(quint32 recordId) const
{
    ensureIndexes();
    return recordId < m_indexOfRecord.size() ? m_indexOfRecord[recordId] : -1;
}

// --- sorting, grouping, filter ---------------------------------------------------------------

void GridDataController::setSortKeys(std::vector<GridSortKey> keys)
{
    m_sortKeys = std::move(keys);
    reset();
}

int GridDataController::sortIndexOf(const MemField *field) const
{
    for (size_t i = 0; i < m_sortKeys.size(); ++i) {
        if (m_sortKeys[i].field == field)
            return int(i);
    }
    return -1;
}

Qt::SortOrder GridDataController::sortOrderOf(const MemField *field) const
{
    // A grouping field's order comes from its group key, which takes precedence over any sort key
    // on the same field.
    const int g = groupLevelOf(field);
    if (g >= 0)
        return m_groupKeys[size_t(g)].order;
    const int s = sortIndexOf(field);
    return s >= 0 ? m_sortKeys[size_t(s)].order : Qt::AscendingOrder;
}

void GridDataController::changeSort(const MemField *field, SortChange change)
{
    const auto other = [](Qt::SortOrder o) {
        return o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    };
    const int g = groupLevelOf(field);
    if (g >= 0) {
        // A grouping field's order toggles in place; removing its sort does nothing while the
        // field is grouped.
        if (change != SortChange::Remove) {
            m_groupKeys[size_t(g)].order = other(m_groupKeys[size_t(g)].order);
            reset();
        }
        return;
    }
    const int s = sortIndexOf(field);
    std::vector<GridSortKey> keys = m_sortKeys;
    switch (change) {
    case SortChange::Replace: {
        // Replace keeps only this field: a field already sorted flips its order, and a new one
        // starts ascending.
        const Qt::SortOrder order = s >= 0 ? other(keys[size_t(s)].order) : Qt::AscendingOrder;
        keys = {GridSortKey{field, order}};
        break;
    }
    case SortChange::Add:
        // Add flips an existing key in place, keeping its precedence, or appends a new ascending
        // key as the last tie-breaker.
        if (s >= 0)
            keys[size_t(s)].order = other(keys[size_t(s)].order);
        else
            keys.push_back(GridSortKey{field, Qt::AscendingOrder});
        break;
    case SortChange::Remove:
        if (s < 0)
            return;
        keys.erase(keys.begin() + s);
        break;
    }
    setSortKeys(std::move(keys));
}

void GridDataController::setGroupKeys(std::vector<GridSortKey> keys)
{
    // A group's path means nothing under other keys: a focused group hands the focus to its
    // first record.
    if (!m_focusedGroupPath.empty() && m_focusedRow >= 0 && m_focusedRow < rowCount()) {
        // The focus moves to the group's first record before the keys change, while rowGroup and
        // groupFirstIndex still read the old groups.
        m_focusedRecord = m_records[size_t(groupFirstIndex(rowGroup(m_focusedRow)))];
        m_focusedGroupPath.clear();
    }
    m_groupKeys = std::move(keys);
    collectRecords();
    sortRecords();
    // false, because expanded paths under the old keys do not apply, so every group starts
    // collapsed; refocus with Keep then opens the groups around the focused record.
    rebuildGroups(false);
    refocus(Refocus::Keep);
    emit rowsReset();
}

int GridDataController::groupLevelOf(const MemField *field) const
{
    for (size_t i = 0; i < m_groupKeys.size(); ++i) {
        if (m_groupKeys[i].field == field)
            return int(i);
    }
    return -1;
}

void GridDataController::groupBy(const MemField *field, int level)
{
    std::vector<GridSortKey> keys = m_groupKeys;
    // The field keeps the order it was shown in: its sort key's order, or ascending.
    Qt::SortOrder order = sortOrderOf(field);
    const int old = groupLevelOf(field);
    if (old >= 0)
        keys.erase(keys.begin() + old);
    // The field's old level is removed first, so the clamp counts only the remaining levels; with
    // two other keys, level 5 becomes 2 and the field goes last.
    level = std::clamp(level, 0, int(keys.size()));
    keys.insert(keys.begin() + level, GridSortKey{field, order});
    setGroupKeys(std::move(keys));
}

void GridDataController::ungroup(const MemField *field)
{
    const int old = groupLevelOf(field);
    if (old < 0)
        return;
    std::vector<GridSortKey> keys = m_groupKeys;
    keys.erase(keys.begin() + old);
    setGroupKeys(std::move(keys));
}

void GridDataController::setRowFilter(RowFilter filter, RecordFollower follower)
{
    m_filter = std::move(filter);
    m_follower = std::move(follower);
    reset();
}

void GridDataController::setGroupFooters(GroupFooters mode)
{
    if (m_footers == mode)
        return;
    m_footers = mode;
    // Footers change only the flattened rows, so the groups stay and only flattening and focus are
    // redone. Without grouping there are no footer rows to change.
    if (!m_groupKeys.empty()) {
        flatten();
        refocus(Refocus::Stay);
        emit rowsReset();
    }
}

void GridDataController::reset()
{
    collectRecords();
    sortRecords();
    rebuildGroups(true);
    refocus(Refocus::Keep);
    emit rowsReset();
}

// --- groups and rows -------------------------------------------------------------------------

std::string GridDataController::groupPath(int group) const
{
    std::string path;
    const Group &g = m_groups[size_t(group)];
    // A record just removed from the table no longer has values; any other of the group will do.
    quint32 id = m_records[size_t(g.first)];
    // The group's ids are tried in order until one still has a valid bookmark; if none has, the
    // last id tried is used.
    for (int i = g.first; i < g.first + g.count && !table()->bookmarkValid(Bookmark(id)); ++i)
        id = m_records[size_t(i)];
    for (int level = 0; level <= m_groups[size_t(group)].level; ++level) {
        const MemField *f = m_groupKeys[size_t(level)].field;
        if (f->kind() == FieldKind::Text) {
            const QByteArrayView v = table()->ansiText(id, f);
            path.append(v.data(), size_t(v.size()));
        } else {
            path += std::to_string(table()->number(id, f));
        }
        // Each level's value is followed by a 0x1f byte, so a path also names the group's
        // ancestors: a second-level group 12 under Rome reads Rome, separator, 12, separator.
        path += '\x1f';
    }
    return path;
}

void GridDataController::rememberExpanded()
{
    // Kept from the moment groups open or close: after a reload the old record identities may
    // name other records, so a group is known again only by the values along its path.
    m_expandedPaths.clear();
    for (size_t g = 0; g < m_groups.size(); ++g) {
        if (m_groups[g].expanded)
            m_expandedPaths.insert(groupPath(int(g)));
    }
}

void GridDataController::rebuildGroups(bool keepExpanded)
{
    m_groups.clear();
    if (!m_groupKeys.empty() && !m_records.empty()) {
        buildGroups(0, 0, recordCount(), -1);
        // Groups are matched by path, not by index, since the tree was cut anew and its indexes
        // may differ.
        if (keepExpanded && !m_expandedPaths.empty()) {
            for (size_t g = 0; g < m_groups.size(); ++g)
                m_groups[g].expanded = m_expandedPaths.count(groupPath(int(g))) > 0;
        }
    }
    // The breaks matched only the records as they were sorted; clearing them sends any later build
    // to the sameValue comparison.
    m_breaks.clear();
    m_breaks.shrink_to_fit();
    rememberExpanded();
    flatten();
}

int GridDataController::buildGroups(int level, int first, int end, int parent)
{
    const MemField *field = m_groupKeys[size_t(level)].field;
    const bool last = level + 1 == int(m_groupKeys.size());
    int i = first;
    while (i < end) {
        int j = i + 1;
        // With breaks at hand, a group runs on while the next record matches on levels 0 through
        // this one; otherwise each pair is compared through sameValue.
        if (m_breaks.size() == m_records.size()) {
            while (j < end && m_breaks[size_t(j)] > level)
                ++j;
        } else {
            while (j < end && sameValue(field, m_records[size_t(i)], m_records[size_t(j)]))
                ++j;
        }
        const int g = int(m_groups.size());
        // Groups are stored in preorder. subtreeEnd, set once the children are built, is the index
        // one past the last descendant, so skipping a subtree takes one jump.
        m_groups.push_back(Group{level, parent, i, j - i, 0, false});
        if (!last)
            buildGroups(level + 1, i, j, g);
        m_groups[size_t(g)].subtreeEnd = int(m_groups.size());
        i = j;
    }
    return int(m_groups.size());
}

void GridDataController::flatten()
{
    m_rows.clear();
    m_rowsOfIndexValid = false;
    if (m_groupKeys.empty())
        return;
    // Top-level groups are visited by jumping over each subtree.
    for (int g = 0; g < groupCount(); g = m_groups[size_t(g)].subtreeEnd)
        flattenGroup(g);
}

void GridDataController::flattenGroup(int group)
{
    const Group &g = m_groups[size_t(group)];
    m_rows.push_back(Row{group, RowKind::Group});
    if (g.expanded) {
        // Only innermost groups list records; outer groups list their child groups.
        if (g.level + 1 == int(m_groupKeys.size())) {
            for (int i = g.first; i < g.first + g.count; ++i)
                m_rows.push_back(Row{i, RowKind::Record});
        } else {
            for (int c = group + 1; c < g.subtreeEnd; c = m_groups[size_t(c)].subtreeEnd)
                flattenGroup(c);
        }
    }
    // The footer follows the group's contents, below its records and child groups.
    if (m_footers == GroupFooters::AlwaysVisible || (m_footers == GroupFooters::VisibleWhenExpanded && g.expanded))
        m_rows.push_back(Row{group, RowKind::GroupFooter});
}

void GridDataController::ensureRowsOfIndex() const
{
    if (m_rowsOfIndexValid)
        return;
    // Records hidden in collapsed groups keep -1.
    m_rowOfIndex.assign(m_records.size(), -1);
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].kind == RowKind::Record)
            m_rowOfIndex[size_t(m_rows[r].index)] = qint32(r);
    }
    m_rowsOfIndexValid = true;
}

int GridDataController::visibleRowOfIndex(int index) const
{
    if (index < 0)
        return -1;
    // Without grouping the rows are the records themselves.
    if (m_groupKeys.empty())
        return index;
    ensureRowsOfIndex();
    return m_rowOfIndex[size_t(index)];
}

int GridDataController::rowCount() const
{
    return m_groupKeys.empty() ? recordCount() : int(m_rows.size());
}

GridDataController::RowKind GridDataController::rowKind(int row) const
{
    return m_groupKeys.empty() ? RowKind::Record : m_rows[size_t(row)].kind;
}

int GridDataController::rowLevel(int row) const
{
    if (m_groupKeys.empty())
        return 0;
    const Row &r = m_rows[size_t(row)];
    // A record sits one level below the innermost group.
    return r.kind == RowKind::Record ? int(m_groupKeys.size()) : m_groups[size_t(r.index)].level;
}

quint32 GridDataController::rowRecordId(int row) const
{
    if (m_groupKeys.empty())
        return m_records[size_t(row)];
    const Row &r = m_rows[size_t(row)];
    return r.kind == RowKind::Record ? m_records[size_t(r.index)] : NoRecord;
}

int GridDataController::rowGroup(int row) const
{
    if (m_groupKeys.empty())
        return -1;
    const Row &r = m_rows[size_t(row)];
    if (r.kind != RowKind::Record)
        return r.index;
    // The innermost group of a record: the last group row above it.
    for (int up = row - 1; up >= 0; --up) {
        if (m_rows[size_t(up)].kind == RowKind::Group)
            return m_rows[size_t(up)].index;
    }
    return -1;
}

int GridDataController::rowOfRecord(quint32 recordId) const
{
    return visibleRowOfIndex(indexOfRecord(recordId));
}

int GridDataController::rowOfGroup(int group) const
{
    // A linear scan of the visible rows; a group inside a collapsed parent has no row and gives
    // -1.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].kind == RowKind::Group && m_rows[r].index == group)
            return int(r);
    }
    return -1;
}

QString GridDataController::groupValueText(int group) const
{
    return table()->text(m_records[size_t(groupFirstIndex(group))], groupField(group));
}

void GridDataController::setGroupExpanded(int group, bool expanded)
{
    if (m_groups[size_t(group)].expanded == expanded)
        return;
    m_groups[size_t(group)].expanded = expanded;
    // The expanded set is remembered at each change, so a rebuild restores it by path.
    rememberExpanded();
    flatten();
    refocus(Refocus::Stay);
    emit rowsReset();
}

void GridDataController::setAllGroupsExpanded(bool expanded)
{
    for (Group &g : m_groups)
        g.expanded = expanded;
    rememberExpanded();
    flatten();
    refocus(Refocus::Stay);
    emit rowsReset();
}

void GridDataController::expandToIndex(int index)
{
    for (int g = 0; g < groupCount();) {
        Group &group = m_groups[size_t(g)];
        if (index >= group.first && index < group.first + group.count) {
            group.expanded = true;
            // Each group containing the index is opened on the way down to the innermost one;
            // every other group is skipped whole.
            ++g; // into its children
        } else {
            g = group.subtreeEnd;
        }
    }
}

// --- focus -----------------------------------------------------------------------------------

quint32 GridDataController::focusedRecordId() const
{
    if (m_focusedRow < 0 || m_focusedRow >= rowCount())
        return NoRecord;
    return rowRecordId(m_focusedRow);
}

void GridDataController::setFocusedRow(int row)
{
    if (rowCount() == 0)
        return;
    row = std::clamp(row, 0, rowCount() - 1);
    // Footers take no focus: go on the way the focus was moving, or back when there is nothing.
    const int step = row >= m_focusedRow ? 1 : -1;
    // Focus on row 4 with row 5 asked for, a footer, and a record at 6: the step is forward and
    // the focus lands on 6. If footers run to the end, the search turns back from 5.
    int target = row;
    while (target >= 0 && target < rowCount() && rowKind(target) == RowKind::GroupFooter)
        target += step;
    if (target < 0 || target >= rowCount()) {
        target = row;
        while (target >= 0 && target < rowCount() && rowKind(target) == RowKind::GroupFooter)
            target -= step;
    }
    // With nothing but footers in reach, the focus stays where it is.
    if (target < 0 || target >= rowCount())
        return;
    setFocus(target, true);
}

void GridDataController::setFocus(int row, bool moveCursor)
{
    const bool group = row >= 0 && rowKind(row) == RowKind::Group;
    m_focusedRecord = row >= 0 ? rowRecordId(row) : NoRecord;
    // A group row has no record, so its value path is kept to find the group again after
    // regrouping or a reload.
    m_focusedGroupPath = group ? groupPath(rowGroup(row)) : std::string();
    if (moveCursor && m_focusedRecord != NoRecord)
        moveCursorTo(m_focusedRecord);
    // The record and the path are updated even when the row number is unchanged, since that row
    // may now show something else.
    if (row == m_focusedRow)
        return;
    m_focusedRow = row;
    emit focusedRowChanged(row);
}

void GridDataController::moveCursorTo(quint32 recordId)
{
    if (!isActive() || table()->currentRecordId() == recordId)
        return;
    // The flag is restored on leaving, even if moveTo throws, and dataSetScrolled ignores the
    // scroll this causes.
    const QScopedValueRollback moving(m_movingCursor, true);
    table()->moveTo(table()->positionOf(recordId));
}

int GridDataController::collapsedRowOfIndex(int index) const
{
    // The outermost collapsed group shows for a record inside it.
    for (int g = 0; g < groupCount();) {
        const Group &group = m_groups[size_t(g)];
        if (index >= group.first && index < group.first + group.count) {
            // The first collapsed group met on the way down is the outermost one.
            if (!group.expanded)
                return rowOfGroup(g);
            ++g;
        } else {
            g = group.subtreeEnd;
        }
    }
    return -1;
}

int GridDataController::rowOfGroupPath(const std::string &path) const
{
    for (int g = 0; g < groupCount(); ++g) {
        // A path is built for each group in turn until one matches.
        if (groupPath(g) != path)
            continue;
        // Under a collapsed parent the parent's row stands for it.
        for (int up = g; up >= 0; up = groupParent(up)) {
            const int row = rowOfGroup(up);
            if (row >= 0)
                return row;
        }
    }
    return -1;
}

void GridDataController::refocus(Refocus mode)
{
    if (rowCount() == 0) {
        setFocus(-1, false);
        return;
    }
    const bool browsing = isActive() && table()->state() == MemTable::State::Browse;
    quint32 id = m_focusedRecord;
    // FollowCursor takes the table's current record, but only in browse; while a record is being
    // edited the focus keeps its own record.
    if (mode == Refocus::FollowCursor && browsing)
        id = table()->currentRecordId();
    int row = -1;
    const int index = id != NoRecord ? indexOfRecord(id) : -1;
    if (index >= 0) {
        row = visibleRowOfIndex(index);
        // Stay leaves the groups as the user set them and focuses the collapsed group that hides
        // the record; the other modes open the groups down to it.
        if (row < 0 && mode == Refocus::Stay) {
            row = collapsedRowOfIndex(index);
        } else if (row < 0) {
            expandToIndex(index);
            rememberExpanded();
            flatten();
            row = visibleRowOfIndex(index);
        }
    } else if (id == NoRecord && !m_focusedGroupPath.empty()) {
        // A focused group heading is found again by its path.
        row = rowOfGroupPath(m_focusedGroupPath);
    }
    if (row < 0) {
        // The focused row went: the row that now stands where it stood, else the one above.
        row = std::clamp(m_focusedRow, 0, rowCount() - 1);
        // The walk steps back over footers from the clamped row. When grouped, row 0 is always a
        // group heading, so the walk stops on a row that can take the focus.
        while (row > 0 && rowKind(row) == RowKind::GroupFooter)
            --row;
    }
    // Moving the cursor would post a record being changed; its post refocuses again.
    setFocus(row, browsing);
}

qsizetype GridDataController::bytesUsed() const
{
    // The cached column values are not counted here.
    return qsizetype(m_records.capacity() * sizeof(quint32) + m_indexOfRecord.capacity() * sizeof(qint32)
                     + m_groups.capacity() * sizeof(Group) + m_rows.capacity() * sizeof(Row)
                     + m_rowOfIndex.capacity() * sizeof(qint32));
}
