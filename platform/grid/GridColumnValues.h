#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

class GridTextCollator;
class MemField;
class MemTable;

// The distinct values of one field of a table in the list's ascending order, how many records hold
// each, and each record's rank among them. Real archives repeat their names and towns a thousand
// times, so ordering the few distinct values once and every record by its rank is what makes a
// sort, a grouping or a filter drop-down cost little; a stored change costs one record's update.
class GridColumnValues
{
public:
    // Reads every record of table.
    GridColumnValues(const MemTable &table, const MemField &field, const GridTextCollator &collator);

    const MemField &field() const { return m_field; }
    // The table's content version when the values were first read. A value's number (valueIdOf)
    // keeps its meaning for the life of the object, and objects of one generation number alike.
    quint64 generation() const { return m_generation; }
    quint32 valueIdOf(quint32 recordId) const { return m_valueOfRecord[recordId]; }

    // 0 for the least value; ranks are dense over valueCount(), values no record holds included.
    quint32 rankOf(quint32 recordId) const { return m_rankOfValue[m_valueOfRecord[recordId]]; }
    int valueCount() const { return int(m_sorted.size()); }
    // By rank.
    QByteArrayView textAt(int rank) const;
    qint64 numberAt(int rank) const { return m_numbers[m_sorted[size_t(rank)]]; }
    int recordCountAt(int rank) const { return int(m_counts[m_sorted[size_t(rank)]]); }

    // By value number, for whoever keeps something per value: numbers run from 0 up, and a
    // stored change only ever adds one at the end.
    int valueIdCount() const { return int(m_counts.size()); }
    QByteArrayView valueText(quint32 value) const;
    qint64 valueNumber(quint32 value) const { return m_numbers[value]; }

    // After a record was stored (posted new or changed): its value is read again.
    void recordStored(quint32 recordId);
    void recordRemoved(quint32 recordId);

    qsizetype bytesUsed() const;

private:
    static constexpr quint32 NoValue = 0xffffffffu;

    void readTexts();
    void readNumbers();
    quint32 valueOf(quint32 recordId, bool *added);
    quint32 findOrAdd(QByteArrayView text, bool *added);
    bool equals(quint32 value, QByteArrayView text) const;
    bool less(quint32 a, quint32 b) const;
    void growHash();
    void sortTexts();
    void insertSorted(quint32 value);
    void renumberFrom(size_t position);

    const MemTable &m_table;
    const MemField &m_field;
    const GridTextCollator &m_collator;
    const bool m_isText;
    const quint64 m_generation;

    QByteArray m_pool;                  // the texts, one after another
    std::vector<quint32> m_offsets;     // by value: where its text starts, and one past the last
    std::vector<qint64> m_numbers;      // by value, for a number field
    std::vector<quint32> m_counts;      // by value
    std::vector<quint32> m_hash;        // texts only: open addressing, values or NoValue
    std::vector<quint32> m_sorted;      // values in ascending order
    std::vector<quint32> m_rankOfValue; // by value
    std::vector<quint32> m_valueOfRecord; // by record id; NoValue for no record
};
