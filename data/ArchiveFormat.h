#pragma once

#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QByteArrayView>
#include <QtEndian>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <algorithm>
#include <vector>

// The pieces of the archive's text form that every reader of it shares.
namespace ArchiveFormat {

// Events off and views suspended for the length of a reading, whatever way it ends.
class QuietTable
{
public:
    explicit QuietTable(MemTable *table) : m_table(table)
    {
        m_table->setEventsEnabled(false);
        m_table->disableControls();
    }
    ~QuietTable()
    {
        if (m_table->state() == MemTable::State::Insert)
            m_table->cancel();
        m_table->setEventsEnabled(true);
        m_table->first();
        m_table->enableControls();
    }

private:
    MemTable *m_table;
};

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// A byte-order mark of UTF-16, or one zero byte in the first two as ASCII text has in UTF-16.
inline bool looksLikeUtf16(QByteArrayView content)
{
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF"))
        return true;
    return content.size() >= 2 && (content[0] == '\0') != (content[1] == '\0');
}

// Lines and their TAB-separated parts in one pass over the bytes. Lines end at CR LF, a lone CR or
// a lone LF, and the last one needs no end. A line splits at each TAB; an empty rest after the
// last TAB is no part, so a TAB at the very end adds none and an empty line has none.
class LineSplitter
{
public:
    explicit LineSplitter(QByteArrayView text)
        : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size())
    {
    }

    bool next(std::vector<QByteArrayView> &parts)
    {
        if (m_at >= m_end)
            return false;
        parts.clear();
        const char *part = m_at;
        const char *p = m_at;
        for (;;) {
            p = nextStop(p);
            if (p < m_end && *p == '\t') {
                parts.emplace_back(part, p - part);
                part = ++p;
                continue;
            }
            // A line's end: a part that would start there is none.
            if (p > part)
                parts.emplace_back(part, p - part);
            break;
        }
        if (p < m_end && *p == '\r' && p + 1 < m_end && p[1] == '\n')
            ++p;
        m_at = p + 1;
        return true;
    }

    // Where the next line begins; one past the end after a last line with no end.
    qsizetype position() const { return m_at - m_begin; }

private:
    static bool isStop(char c) { return c == '\t' || c == '\r' || c == '\n'; }

    // The first TAB, CR or LF from p on, or the end, looked for sixteen bytes at a time where the
    // processor compares them at once, else eight: the lowest byte a word's mask marks is its
    // first stop (marks above it may be false, never below).
    const char *nextStop(const char *p) const
    {
        constexpr quint64 Ones = 0x0101010101010101ull;
        constexpr quint64 Highs = 0x8080808080808080ull;
        auto zeroBytes = [](quint64 x) { return (x - Ones) & ~x & Highs; };
#ifdef __SSE2__
        const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        while (m_end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, lf));
            const int mask = _mm_movemask_epi8(hits);
            if (mask)
                return p + qCountTrailingZeroBits(uint(mask));
            p += 16;
        }
#endif
        while (m_end - p >= 8) {
            const quint64 v = qFromLittleEndian<quint64>(p);
            const quint64 stops = zeroBytes(v ^ (Ones * '\t')) | zeroBytes(v ^ (Ones * '\r')) | zeroBytes(v ^ (Ones * '\n'));
            if (stops)
                return p + (qCountTrailingZeroBits(stops) >> 3);
            p += 8;
        }
        while (p < m_end && !isStop(*p))
            ++p;
        return p;
    }

    const char *m_begin;
    const char *m_at;
    const char *m_end;
};

// Where the line holding the byte at pos begins.
inline qsizetype lineStartOf(QByteArrayView content, qsizetype pos)
{
    while (pos > 0 && content[pos - 1] != '\r' && content[pos - 1] != '\n')
        --pos;
    return pos;
}


inline DataError utf16Error() { return DataError(QStringLiteral("Il file e' scritto in UTF-16: non e' un archivio delle chiamate")); }
inline DataError noFieldError()
{
    return DataError(QStringLiteral("La prima riga del file non nomina nessuno dei campi delle chiamate: "
                                    "non e' un archivio delle chiamate"));
}
// Two columns filled into one field: the later would silently overwrite the earlier.
inline DataError doubledFieldError(const QString &field)
{
    return DataError(QStringLiteral("La prima riga del file nomina due volte il campo \"%1\": "
                                    "non si puo' sapere quale delle due colonne tenere").arg(field));
}
template<typename Field> void checkNoFieldTwice(const std::vector<Field *> &columns)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] && std::find(columns.begin() + qsizetype(i) + 1, columns.end(), columns[i]) != columns.end())
            throw doubledFieldError(columns[i]->fieldName());
    }
}
inline DataError zeroByteError(int line)
{
    return DataError(QStringLiteral("Un byte zero alla riga %1: il file e' danneggiato da quel punto").arg(line));
}
inline DataError tooManyPartsError(size_t columns)
{
    return DataError(QStringLiteral("List index out of bounds (%1)").arg(columns));
}

} // namespace ArchiveFormat
