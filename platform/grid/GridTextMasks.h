#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <vector>

class GridTextCollator;
class MemTable;

// Which characters each record's texts hold, case and accents aside: one bit for each letter and
// digit, the other characters sharing the rest. A text with a character a record lacks is not
// in its texts, which then need not be read.
class GridTextMasks
{
public:
    explicit GridTextMasks(const GridTextCollator &collator);

    // The bits of a text given in primary weights.
    static quint64 maskOfWeights(QByteArrayView weights);
    // Whether the record's texts may hold a text of this mask.
    bool mayHold(quint32 recordId, quint64 mask) const
    {
        return recordId >= m_masks.size() || (m_masks[recordId] & mask) == mask;
    }

    // Whether the masks are those of the table as it is now.
    bool isCurrent(const MemTable &table) const;
    // Threads take chunkSize records at a time.
    void build(const MemTable &table, size_t chunkSize);
    // After one change of the table, told as it is made: the record alone is read again.
    // Any other change leaves the masks to be built anew.
    void follow(const MemTable &table, quint32 recordId, bool removed);

    qsizetype bytesUsed() const { return qsizetype(m_masks.capacity() * sizeof(quint64)); }

private:
    quint64 maskOfRecord(const MemTable &table, quint32 recordId) const;

    std::array<quint64, 256> m_bitOfByte{};
    std::vector<quint64> m_masks; // by record id
    const MemTable *m_table = nullptr;
    quint64 m_version = 0;
};
