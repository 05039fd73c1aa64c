/*
 * Decides whether one record shows the needle in any of the searched fields. Dates and integers
 * are formatted the way the list shows them and searched first. After that, the record's stored
 * texts are searched in one run, and a hit counts only when it falls inside a searched slot. The
 * constructor works out once which fields could show the needle at all, by weighing the characters
 * that dates, times and numbers are made of. Day and second results are cached in mutable tables,
 * so each thread needs its own copy of the matcher.
 */
#include "GridFindMatcher.h"

#include "GridTextMasks.h"

#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/FieldKind.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QVarLengthArray>

#include <charconv>

namespace {

// Size of the day cache, a table indexed by day modulo this count. Two days that share a place
// evict each other, and the stored day tells them apart.
constexpr size_t DayPlaces = 4096;

} // namespace

GridFindMatcher::GridFindMatcher(const MemTable &table, const GridTextCollator &collator,
                                 const std::vector<const MemField *> &fields, QByteArrayView needle,
                                 const GridTextMasks *masks)
    : m_table(&table), m_search(collator, needle), m_masks(masks), m_mask(GridTextMasks::maskOfWeights(needle)),
      m_searchedSlot(size_t(table.textSlotCount()), false)
{
    const RegionalSettings &regional = table.regionalSettings();
    // Buffer size used whenever a date-time is formatted for searching.
    m_room = regional.maxFormattedSize();
    // Numbers and dates are shown in digits and a few signs: a text of letters is not looked for there.
    const QByteArray dateBytes = regional.dateBytes();
    const QByteArray timeBytes = regional.timeBytes();
    m_inDate = m_search.fitsIn(dateBytes);
    m_inTime = m_search.fitsIn(timeBytes);
    // Without a blank, a hit lies wholly in the date or wholly in the time, so the two parts can
    // be cached apart.
    m_apart = !m_search.holdsWeightOf(' ');
    const bool inDateTimes = m_search.fitsIn(QByteArray(dateBytes + timeBytes + ' '));
    // These are all the characters std::to_chars writes for a qint64.
    const bool inNumbers = m_search.fitsIn("-0123456789");
    for (const MemField *field : fields) {
        const int slot = table.textSlotOf(field);
        // A field stored as text is searched through its slot. Any other field is kept only if it
        // is a date-time or an integer that could show the needle, and every other field is
        // dropped.
        if (slot >= 0) {
            m_searchedSlot[size_t(slot)] = true;
            m_anyText = true;
        } else if ((field->kind() == FieldKind::DateTime && inDateTimes) || (field->kind() == FieldKind::Integer && inNumbers)) {
            m_numberFields.push_back(field);
            if (field->kind() == FieldKind::DateTime) {
                m_days.resize(DayPlaces);
                // The per-second table is only needed when a time can hold the needle on its own.
                if (m_inTime && m_apart)
                    m_seconds.assign(size_t(DateTimeKey::MsPerDay / 1000), -1);
            }
        }
    }
}

bool GridFindMatcher::matches(quint32 recordId) const
{
    // An empty needle matches nothing here.
    if (m_search.size() == 0)
        return false;
    // Dates and numbers first: what they show is mostly remembered, and they are few bytes.
    for (const MemField *field : m_numberFields) {
        const qint64 value = m_table->number(recordId, field);
        if (value == DateTimeKey::Null)
            continue;
        if (field->kind() == FieldKind::DateTime ? dateTimeMatches(value) : integerMatches(value))
            return true;
    }
    // The masks skip the text search for records whose texts lack one of the needle's characters.
    return m_anyText && (!m_masks || m_masks->mayHold(recordId, m_mask)) && textsMatch(recordId);
}

// A match found in the record's texts counts when it lies within one searched field.
bool GridFindMatcher::textsMatch(quint32 recordId) const
{
    const StoredTexts texts = m_table->storedTexts(recordId);
    const qsizetype length = m_search.size();
    int slot = 0;
    // Hits come left to right, so the slot index only moves forward. For example, with slots
    // ending at 5 and 12 and a needle of length 3, a hit at 4 runs to 7, past 5, so it spans two
    // fields and is rejected.
    for (qsizetype at = m_search.indexIn(texts.bytes); at >= 0; at = m_search.indexIn(texts.bytes, at + 1)) {
        while (texts.endOf(slot) <= at)
            ++slot;
        if (m_searchedSlot[size_t(slot)] && at + length <= texts.endOf(slot))
            return true;
    }
    return false;
}

bool GridFindMatcher::dateTimeMatches(qint64 key) const
{
    if (DateTimeKey::msOfDay(key) < 1000)
        return m_inDate && dayMatches(DateTimeKey::day(key)); // shown as the date alone
    // A needle with a blank can span the date and the time, so the whole value is formatted each
    // time and nothing is cached.
    if (!m_apart) {
        QVarLengthArray<char, 64> shown(m_room);
        return holds(shown.data(), m_table->regionalSettings().formatTo(shown.data(), key));
    }
    return (m_inDate && dayMatches(DateTimeKey::day(key))) || (m_inTime && timeMatches(key));
}

bool GridFindMatcher::dayMatches(qint64 day) const
{
    // A negative day wraps in the size_t cast but still lands within the table, and the stored day
    // guards against collisions.
    DayFound &place = m_days[size_t(day) % DayPlaces];
    if (place.found < 0 || place.day != day) {
        QVarLengthArray<char, 64> shown(m_room);
        place.day = day;
        place.found = holds(shown.data(), m_table->regionalSettings().formatTo(shown.data(), day * DateTimeKey::MsPerDay));
    }
    return place.found == 1;
}

// The time shows hours, minutes and seconds, never less than a second.
bool GridFindMatcher::timeMatches(qint64 key) const
{
    // Milliseconds are dropped, so every value within the same second shares one entry.
    qint8 &found = m_seconds[size_t(DateTimeKey::msOfDay(key) / 1000)];
    if (found < 0) {
        QVarLengthArray<char, 64> shown(m_room);
        found = holds(shown.data(), m_table->regionalSettings().formatTimeTo(shown.data(), key));
    }
    return found == 1;
}

bool GridFindMatcher::integerMatches(qint64 value) const
{
    // Twenty-four bytes hold any qint64 in decimal with its sign.
    char shown[24];
    return holds(shown, std::to_chars(shown, shown + sizeof shown, value).ptr);
}

bool GridFindMatcher::holds(const char *begin, const char *end) const
{
    return m_search.indexIn(QByteArrayView(begin, end - begin)) >= 0;
}
