/*
 * Keeps one 64-bit mask per record id of the characters in that record's stored texts, each byte
 * set as the bit of its collator primary weight, so case and accent variants share a bit. build()
 * fills every mask in parallel and stamps them with the table and its content version; follow()
 * carries them over one change; isCurrent() tells whether they still match.
 */
#include "GridTextMasks.h"

#include "GridParallel.h"
#include "GridTextCollator.h"

#include "platform/memdata/MemTable.h"


namespace {

// Letters and digits have consecutive weights, so each of them has a bit of its own.
quint64 bitOfWeight(uchar weight)
{
    // Weights 64 apart share a bit, so a mask can only rule a text out, never prove it is present.
    return quint64(1) << (weight & 63);
}

} // namespace

GridTextMasks::GridTextMasks(const GridTextCollator &collator)
{
    for (int b = 0; b < 256; ++b)
        m_bitOfByte[size_t(b)] = bitOfWeight(collator.primaryWeight(uchar(b)));
}

quint64 GridTextMasks::maskOfWeights(QByteArrayView weights)
{
    quint64 mask = 0;
    for (const char w : weights)
        mask |= bitOfWeight(uchar(w));
    return mask;
}

bool GridTextMasks::isCurrent(const MemTable &table) const
{
    return m_table == &table && table.contentVersion() == m_version;
}

quint64 GridTextMasks::maskOfRecord(const MemTable &table, quint32 recordId) const
{
    const QByteArrayView bytes = table.storedTexts(recordId).bytes;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    // Four masks at once, so that the lookups do not wait on each other.
    quint64 a = 0, b = 0, c = 0, d = 0;
    for (; end - p >= 4; p += 4) {
        a |= m_bitOfByte[p[0]];
        b |= m_bitOfByte[p[1]];
        c |= m_bitOfByte[p[2]];
        d |= m_bitOfByte[p[3]];
    }
    for (; p < end; ++p)
        a |= m_bitOfByte[*p];
    return a | b | c | d;
}

void GridTextMasks::build(const MemTable &table, size_t chunkSize)
{
    const std::vector<quint32> &order = table.recordOrder();
    // Cleared during the build so isCurrent() stays false until every mask is written, also when a
    // worker throws.
    m_table = nullptr;
    m_masks.assign(table.recordIdEnd(), 0);
    forEachChunk(order.size(), chunkSize, [&] {
        return [&](size_t, size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                m_masks[order[i]] = maskOfRecord(table, order[i]);
        };
    });
    m_table = &table;
    m_version = table.contentVersion();
}

void GridTextMasks::follow(const MemTable &table, quint32 recordId, bool removed)
{
    if (m_table != &table || table.contentVersion() != m_version + 1)
        return;
    m_version = table.contentVersion();
    if (recordId >= m_masks.size())
        m_masks.resize(size_t(recordId) + 1, 0);
    m_masks[recordId] = removed ? 0 : maskOfRecord(table, recordId);
}
