/*
 * Searches bytes for a needle given as primary weights from a GridTextCollator. The constructor
 * tabulates the weight of every byte and the ByteClass of the needle's first and last weight. With
 * SSE2, indexIn uses those classes to pick candidate starts sixteen at a time, and matchesAt
 * weighs each candidate byte by byte. A scalar loop covers the remainder, or the whole text
 * without SSE2. fitsIn and holdsWeightOf answer from the same weight table.
 */
#include "GridWeightSearch.h"

#include "GridTextCollator.h"

#include <QtAlgorithms>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

GridWeightSearch::GridWeightSearch(const GridTextCollator &collator, QByteArrayView needle)
    : m_needle(needle.toByteArray())
{
    for (int b = 0; b < 256; ++b)
        m_weight[size_t(b)] = collator.primaryWeight(uchar(b));
    // An empty needle leaves both classes at their defaults; indexIn returns -1 for it.
    if (!m_needle.isEmpty()) {
        m_first = classOf(uchar(m_needle.front()));
        m_last = classOf(uchar(m_needle.back()));
    }
}

GridWeightSearch::ByteClass GridWeightSearch::classOf(uchar weight) const
{
    ByteClass c;
    // Example: when three bytes below 0x80 share the weight, the first two fill low and the third
    // sets any; any byte from 0x80 up only sets high.
    for (int b = 0; b < 256; ++b) {
        if (m_weight[size_t(b)] != weight)
            continue;
        if (b >= 0x80)
            c.high = true;
        else if (c.lowCount < 2)
            c.low[c.lowCount++] = uchar(b);
        else
            c.any = true;
    }
    // With one low byte, both slots hold it, so the second compare in candidates does not also
    // match byte 0.
    if (c.lowCount == 1)
        c.low[1] = c.low[0];
    return c;
}

bool GridWeightSearch::fitsIn(QByteArrayView bytes) const
{
    for (const char weight : m_needle) {
        bool found = false;
        // The whole of bytes is scanned for each needle weight.
        for (const char b : bytes)
            found = found || m_weight[uchar(b)] == uchar(weight);
        if (!found)
            return false;
    }
    return true;
}

bool GridWeightSearch::matchesAt(const uchar *p) const
{
    const uchar *needle = reinterpret_cast<const uchar *>(m_needle.constData());
    for (qsizetype k = 0; k < m_needle.size(); ++k) {
        if (m_weight[p[k]] != needle[k])
            return false;
    }
    return true;
}

#if defined(__SSE2__)
namespace {

// One bit for each of the sixteen bytes that may carry the class's weight.
unsigned candidates(const uchar (&low)[2], bool high, bool any, __m128i bytes)
{
    // Every lane is a candidate, so the mask for all sixteen places is returned.
    if (any)
        return 0xffffu;
    const __m128i eq = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(low[0]))),
                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(low[1]))));
    unsigned mask = unsigned(_mm_movemask_epi8(eq));
    // movemask takes each byte's top bit, set for every byte from 0x80 up; those places are left
    // for matchesAt to weigh.
    if (high)
        mask |= unsigned(_mm_movemask_epi8(bytes)); // the bytes from 0x80 up, to be weighed
    return mask;
}

} // namespace
#endif

qsizetype GridWeightSearch::indexIn(QByteArrayView text, qsizetype from) const
{
    const qsizetype length = m_needle.size();
    // A negative from, or fewer bytes after from than the needle holds, gives -1.
    if (length == 0 || from < 0 || text.size() - from < length)
        return -1;
    const uchar *const begin = reinterpret_cast<const uchar *>(text.data());
    // The last index a match can begin at: a text of 20 bytes and a needle of 3 give 17.
    const qsizetype lastStart = text.size() - length;
    qsizetype i = from;
#if defined(__SSE2__)
    // Sixteen places at a time where both the first and the last byte of a match can stand.
    for (; i + 15 <= lastStart; i += 16) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(begin + i));
        const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(begin + i + length - 1));
        unsigned mask = candidates(m_first.low, m_first.high, m_first.any, firsts)
                      & candidates(m_last.low, m_last.high, m_last.any, lasts);
        while (mask != 0) {
            // The lowest set bit is tried first, so the earliest match in the block is returned.
            const int bit = int(qCountTrailingZeroBits(mask));
            if (matchesAt(begin + i + bit))
                return i + bit;
            mask &= mask - 1;
        }
    }
#endif
    // The scalar loop resumes where the blocks stopped.
    const uchar firstWeight = uchar(m_needle.front());
    for (; i <= lastStart; ++i) {
        if (m_weight[begin[i]] == firstWeight && matchesAt(begin + i))
            return i;
    }
    return -1;
}
