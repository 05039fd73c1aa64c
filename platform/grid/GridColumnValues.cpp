/*
 * Builds, for one field of a memory table, a dictionary of distinct values with a record count per
 * value, an ascending order of the values, and each record's value number. It then keeps these
 * current as records are stored or removed. Texts are interned into one byte pool through an
 * open-addressing hash and sorted with the collator. Numbers are found by sorting record and value
 * pairs together. Value numbers only grow: a new value is appended and slotted into the sorted
 * order, which rewrites the ranks after it, and a removed record only lowers its value's count.
 */
#include "GridColumnValues.h"

#include "GridTextCollator.h"

#include "platform/memdata/FieldKind.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QHashFunctions>
#include <algorithm>

GridColumnValues::GridColumnValues(const MemTable &table, const MemField &field, const GridTextCollator &collator)
    : m_table(table), m_field(field), m_collator(collator), m_isText(field.kind() == FieldKind::Text),
      m_generation(table.contentVersion())
{
    // Indexed by record id up to recordIdEnd; ids that hold no record keep NoValue.
    m_valueOfRecord.assign(table.recordIdEnd(), NoValue);
    if (m_isText)
        readTexts();
    else
        readNumbers();
}

void GridColumnValues::readTexts()
{
    // m_offsets starts with 0, so value v's text always spans m_offsets[v] to m_offsets[v + 1].
    m_offsets.push_back(0);
    // The hash size must stay a power of two, since slots are picked with a mask.
    m_hash.assign(1024, NoValue);
    bool added = false;
    for (const quint32 id : m_table.recordOrder()) {
        const quint32 value = findOrAdd(m_table.ansiText(id, &m_field), &added);
        m_valueOfRecord[id] = value;
        ++m_counts[value];
    }
    sortTexts();
}

// Numbers are mostly all different (date-times to the second): sorting them with their records
// gives the values in order at once, with no table to look them up.
void GridColumnValues::readNumbers()
{
    const std::vector<quint32> &order = m_table.recordOrder();
    std::vector<std::pair<qint64, quint32>> pairs(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        pairs[i] = {m_table.number(order[i], &m_field), order[i]};
    // Pairs sort by number, then by record id. Equal numbers end up adjacent, so each run becomes
    // one value numbered in ascending order: numbers 7, 3, 7 give value 0 for 3 and value 1 for 7,
    // with counts 1 and 2.
    std::sort(pairs.begin(), pairs.end());
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i == 0 || pairs[i].first != pairs[i - 1].first) {
            m_numbers.push_back(pairs[i].first);
            m_counts.push_back(0);
        }
        m_valueOfRecord[pairs[i].second] = quint32(m_numbers.size() - 1);
        ++m_counts.back();
    }
    m_sorted.resize(m_numbers.size());
    for (quint32 v = 0; v < quint32(m_sorted.size()); ++v)
        m_sorted[v] = v;
    // Values were made in ascending order, so both the sorted list and the ranks are the identity.
    m_rankOfValue = m_sorted;
}

QByteArrayView GridColumnValues::textAt(int rank) const
{
    const quint32 value = m_sorted[size_t(rank)];
    return QByteArrayView(m_pool.constData() + m_offsets[value], m_offsets[value + 1] - m_offsets[value]);
}

QByteArrayView GridColumnValues::valueText(quint32 value) const
{
    return QByteArrayView(m_pool.constData() + m_offsets[value], m_offsets[value + 1] - m_offsets[value]);
}

quint32 GridColumnValues::valueOf(quint32 recordId, bool *added)
{
    if (m_isText)
        return findOrAdd(m_table.ansiText(recordId, &m_field), added);
    const qint64 number = m_table.number(recordId, &m_field);
    // The sorted list is searched by number. A new number is appended as a value whose rank is not
    // set yet; recordStored then slots it in through insertSorted.
    const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), number,
                                     [this](quint32 value, qint64 n) { return m_numbers[value] < n; });
    if (at != m_sorted.end() && m_numbers[*at] == number) {
        *added = false;
        return *at;
    }
    const quint32 value = quint32(m_numbers.size());
    m_numbers.push_back(number);
    m_counts.push_back(0);
    m_rankOfValue.push_back(0);
    *added = true;
    return value;
}

bool GridColumnValues::equals(quint32 value, QByteArrayView text) const
{
    const quint32 begin = m_offsets[value];
    return QByteArrayView(m_pool.constData() + begin, m_offsets[value + 1] - begin) == text;
}

quint32 GridColumnValues::findOrAdd(QByteArrayView text, bool *added)
{
    const size_t mask = m_hash.size() - 1;
    // Linear probing: a miss walks on to the next slot until it meets an empty one.
    size_t slot = qHash(text) & mask;
    while (m_hash[slot] != NoValue) {
        if (equals(m_hash[slot], text)) {
            *added = false;
            return m_hash[slot];
        }
        slot = (slot + 1) & mask;
    }
    const quint32 value = quint32(m_counts.size());
    m_pool.append(text.data(), text.size());
    m_offsets.push_back(quint32(m_pool.size()));
    m_counts.push_back(0);
    m_rankOfValue.push_back(0);
    m_hash[slot] = value;
    *added = true;
    // Kept at most half full, so that a miss ends soon.
    if (m_counts.size() * 2 > m_hash.size())
        growHash();
    return value;
}

void GridColumnValues::growHash()
{
    // Doubling keeps the size a power of two. Every value is rehashed because the mask widens, and
    // no equality checks are needed because the values are already distinct.
    std::vector<quint32> bigger(m_hash.size() * 2, NoValue);
    const size_t mask = bigger.size() - 1;
    for (quint32 value = 0; value < quint32(m_counts.size()); ++value) {
        const QByteArrayView text(m_pool.constData() + m_offsets[value], m_offsets[value + 1] - m_offsets[value]);
        size_t slot = qHash(text) & mask;
        while (bigger[slot] != NoValue)
            slot = (slot + 1) & mask;
        bigger[slot] = value;
    }
    m_hash.swap(bigger);
}

bool GridColumnValues::less(quint32 a, quint32 b) const
{
    if (!m_isText)
        return m_numbers[a] < m_numbers[b];
    const QByteArrayView x(m_pool.constData() + m_offsets[a], m_offsets[a + 1] - m_offsets[a]);
    const QByteArrayView y(m_pool.constData() + m_offsets[b], m_offsets[b + 1] - m_offsets[b]);
    return m_collator.compare(x, y) < 0;
}

void GridColumnValues::sortTexts()
{
    // The collation's first eight weights settle most comparisons without reading the texts.
    struct Item { quint64 primary; quint32 value; };
    std::vector<Item> items(m_counts.size());
    for (quint32 v = 0; v < quint32(items.size()); ++v) {
        const QByteArrayView text(m_pool.constData() + m_offsets[v], m_offsets[v + 1] - m_offsets[v]);
        // Only ties on the prefix key fall back to less(), which compares the whole texts with the
        // collator.
        items[v] = {m_collator.prefixKey(text), v};
    }
    std::sort(items.begin(), items.end(), [this](const Item &a, const Item &b) {
        return a.primary != b.primary ? a.primary < b.primary : less(a.value, b.value);
    });
    m_sorted.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        m_sorted[i] = items[i].value;
    renumberFrom(0);
}

void GridColumnValues::renumberFrom(size_t position)
{
    // Every value from position onward moved one rank later, so its rank is rewritten; inserting
    // at position 2 of 5 values rewrites ranks 2 to 5.
    for (size_t i = position; i < m_sorted.size(); ++i)
        m_rankOfValue[m_sorted[i]] = quint32(i);
}

void GridColumnValues::insertSorted(quint32 value)
{
    // A binary search with the same comparison that sorted the values keeps m_sorted ascending.
    const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), value,
                                     [this](quint32 a, quint32 b) { return less(a, b); });
    const size_t position = size_t(at - m_sorted.begin());
    m_sorted.insert(at, value);
    renumberFrom(position);
}

void GridColumnValues::recordStored(quint32 recordId)
{
    // Records created after construction can have ids beyond the vector, so it grows on demand.
    if (m_valueOfRecord.size() <= recordId)
        m_valueOfRecord.resize(size_t(recordId) + 1, NoValue);
    const quint32 old = m_valueOfRecord[recordId];
    // The old value loses one record but stays in the dictionary, so value numbers held elsewhere
    // keep their meaning.
    if (old != NoValue)
        --m_counts[old];
    bool added = false;
    const quint32 value = valueOf(recordId, &added);
    if (added)
        insertSorted(value);
    m_valueOfRecord[recordId] = value;
    ++m_counts[value];
}

void GridColumnValues::recordRemoved(quint32 recordId)
{
    // A record never read, or already removed, changes nothing, so a repeated notice does no harm.
    if (recordId >= m_valueOfRecord.size() || m_valueOfRecord[recordId] == NoValue)
        return;
    --m_counts[m_valueOfRecord[recordId]];
    m_valueOfRecord[recordId] = NoValue;
}

qsizetype GridColumnValues::bytesUsed() const
{
    // Capacities, not sizes, are counted, since reserved space is held memory too.
    const auto bytes = [](const auto &v) { return qsizetype(v.capacity() * sizeof(v[0])); };
    return m_pool.capacity() + bytes(m_offsets) + bytes(m_numbers) + bytes(m_counts) + bytes(m_hash) + bytes(m_sorted)
        + bytes(m_rankOfValue) + bytes(m_valueOfRecord);
}
