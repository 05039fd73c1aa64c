/*
 * Finds records whose chosen fields contain a text, comparing the collator's primary weights, so a
 * match follows the grid's collation. setText() turns the text into a needle of weights. It then
 * searches all records, or only the previous matches when the new needle contains the old one.
 * Results are a flag per record id in m_found and the found ids in m_matches. Both are tied to one
 * table and its content version, and accepts() searches again once they are not.
 * followStoredChange() keeps them current across single stored changes, and matchesIn() gives the
 * spans to highlight in a shown text.
 */
#include "GridFind.h"

#include "GridDataController.h"
#include "GridFindMatcher.h"
#include "GridParallel.h"

#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/MemTable.h"

#include <algorithm>

GridFind::GridFind(const GridDataController *rows) : m_rows(rows), m_masks(rows->collator()) {}

GridFind::~GridFind() = default;

void GridFind::setFields(std::vector<const MemField *> fields)
{
    // With the same fields the results stay valid and nothing is thrown away.
    if (fields == m_fields)
        return;
    m_fields = std::move(fields);
    forget();
}

// The weights of a text as the collator gives them for its Windows-1252 bytes; whole is false
// when a character has no byte there.
QByteArray GridFind::weigh(QStringView text, bool *whole) const
{
    const GridTextCollator &collator = m_rows->collator();
    // One weight byte for each UTF-16 unit, so an index in the weights is an index in the text:
    // "Ab" gives two bytes.
    QByteArray weights(text.size(), '\0');
    *whole = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            weights[i] = char(collator.primaryWeight(uchar(c.unicode())));
        } else if (AnsiCodec::holds(c.unicode())) {
            weights[i] = char(collator.primaryWeight(uchar(AnsiCodec::fromUnicode(QStringView(&c, 1)).at(0))));
        } else {
            *whole = false; // 0 matches no weight
        }
    }
    return weights;
}

GridFindMatcher GridFind::matcher(const MemTable &table) const
{
    // Masks are passed only when they were built for this table's current content; otherwise the
    // matcher works without them.
    return GridFindMatcher(table, m_rows->collator(), m_fields, m_needle, m_masks.isCurrent(table) ? &m_masks : nullptr);
}

void GridFind::setText(const QString &text)
{
    if (text == m_text)
        return;
    // The old needle is kept only if it was findable, so an unfindable text never serves as the
    // base for narrowing.
    const QByteArray previous = m_findable ? m_needle : QByteArray();
    // Taken before the text changes: narrowing is valid only if the old results were current.
    const bool wasCurrent = isActive() && isCurrent();
    m_text = text;
    m_needle = weigh(m_text, &m_findable);
    // An inactive find, or a text with a character outside the code page, drops all results.
    // accepts() then passes every record when inactive, and none when unfindable.
    if (!isActive() || !m_findable) {
        forget();
        return;
    }
    if (!m_rows->table())
        return;
    // A text that extends the last one can only be in the records the last one was found in.
    if (wasCurrent && !previous.isEmpty() && m_needle.contains(previous))
        narrow();
    else
        searchAll();
}

bool GridFind::accepts(quint32 recordId) const
{
    if (!isActive())
        return true;
    if (!m_findable || !m_rows->table())
        return false;
    if (!isCurrent())
        searchAll();
    // An id beyond the flags counts as not found.
    return recordId < m_found.size() && m_found[recordId];
}

void GridFind::followStoredChange(quint32 recordId, bool removed) const
{
    const MemTable *table = m_rows->table();
    if (table)
        m_masks.follow(*table, recordId, removed);
    // Only a change that makes the next version of the very table searched is followed. Any other
    // gap leaves the results stale, for accepts() to redo.
    if (!isActive() || !m_findable || !table || !m_searched || table != m_table
        || table->contentVersion() != m_version + 1)
        return;
    m_version = table->contentVersion();
    const bool found = !removed && matcher(*table).matches(recordId);
    if (recordId >= m_found.size())
        m_found.resize(size_t(recordId) + 1, 0);
    // A newly found id is appended out of order and may already be in the list, so m_matchesRepeat
    // tells narrow() to sort it and drop duplicates.
    if (found && !m_found[recordId]) {
        m_matches.push_back(recordId);
        m_matchesRepeat = true;
    }
    m_found[recordId] = found;
}

bool GridFind::isCurrent() const
{
    const MemTable *table = m_rows->table();
    return m_searched && table && table == m_table && table->contentVersion() == m_version;
}

void GridFind::searchAll() const
{
    const MemTable &table = *m_rows->table();
    const std::vector<quint32> &order = table.recordOrder();
    // The flags are sized to recordIdEnd, so every id in the order can index them.
    m_found.assign(table.recordIdEnd(), 0);
    m_matches.clear();
    m_matchesRepeat = false;
    m_searched = false;
    // Masks are rebuilt only when stale, with the same chunk size as the search.
    if (!m_masks.isCurrent(table))
        m_masks.build(table, size_t(m_chunkSize));
    search(order);
    m_table = &table;
    m_version = table.contentVersion();
    m_searched = true;
}

void GridFind::narrow() const
{
    std::vector<quint32> candidates;
    // The old matches become the candidates, and search() refills m_matches. Flags outside them
    // stay false, which holds because they cannot contain the longer needle.
    candidates.swap(m_matches);
    if (m_matchesRepeat) {
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        m_matchesRepeat = false;
    }
    m_searched = false;
    search(candidates);
    m_searched = true;
}

// Each chunk writes the flags of its own records and lists what it found; the lists are joined
// in the order of ids.
void GridFind::search(const std::vector<quint32> &ids) const
{
    const GridFindMatcher shared = matcher(*m_rows->table());
    const size_t chunkSize = size_t(m_chunkSize);
    // One list slot for each chunk, plus one. For example, 10 ids in chunks of 4 give 3 chunks and
    // 4 slots.
    std::vector<std::vector<quint32>> found((ids.size() + chunkSize - 1) / chunkSize + 1);
    // forEachChunk takes a factory of workers and returns how many chunks ran; only that many
    // lists are joined.
    const size_t chunks = forEachChunk(ids.size(), chunkSize, [&] {
        // A matcher for each thread: it remembers the days and times it has searched.
        return [&, m = shared](size_t chunk, size_t begin, size_t end) {
            // Filled apart and handed over at the end: neighbouring chunks' lists share a cache line.
            std::vector<quint32> mine;
            for (size_t i = begin; i < end; ++i) {
                const quint32 id = ids[i];
                const bool hit = m.matches(id);
                m_found[id] = hit;
                if (hit)
                    mine.push_back(id);
            }
            found[chunk] = std::move(mine);
        };
    });
    size_t total = 0;
    for (size_t chunk = 0; chunk < chunks; ++chunk)
        total += found[chunk].size();
    m_matches.clear();
    m_matches.reserve(total);
    // Joined in chunk order, so the matches keep the order of the ids given.
    for (size_t chunk = 0; chunk < chunks; ++chunk)
        m_matches.insert(m_matches.end(), found[chunk].begin(), found[chunk].end());
}

void GridFind::forget() const
{
    m_searched = false;
    m_table = nullptr;
    m_found = {};
    m_matches = {};
    m_matchesRepeat = false;
}

QList<std::pair<int, int>> GridFind::matchesIn(QStringView shown) const
{
    QList<std::pair<int, int>> found;
    if (!isActive() || !m_findable)
        return found;
    bool whole = false;
    const QByteArray weights = weigh(shown, &whole);
    // Occurrences do not overlap, because each search starts past the last hit. For example, the
    // needle "aa" in "aaaa" gives (0,2) and (2,2).
    qsizetype at = QByteArrayView(weights).indexOf(m_needle);
    while (at >= 0) {
        found.append({int(at), int(m_needle.size())});
        at = QByteArrayView(weights).indexOf(m_needle, at + m_needle.size());
    }
    return found;
}

qsizetype GridFind::bytesUsed() const
{
    // m_found's capacity is counted as bytes, and m_matches' capacity as ids of sizeof(quint32).
    return qsizetype(m_found.capacity() + m_matches.capacity() * sizeof(quint32)) + m_masks.bytesUsed();
}
