#pragma once

#include "GridWeightSearch.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

class GridTextCollator;
class GridTextMasks;
class MemField;
class MemTable;

// Whether a record holds a text in any of some fields, as the list shows them, with case and
// accents aside. A record's texts are searched in one piece. A date-time is shown as its date, a
// blank and its time: a text without a blank stands in one of the two, so each day's date and
// each second's time is searched once and remembered. It only reads the table, so threads can
// each search with a copy of their own while the table stands still.
class GridFindMatcher
{
public:
    // needle: the text searched, in the collator's primary weights; masks, when given, those of
    // the table as it is.
    GridFindMatcher(const MemTable &table, const GridTextCollator &collator, const std::vector<const MemField *> &fields,
                    QByteArrayView needle, const GridTextMasks *masks = nullptr);

    bool matches(quint32 recordId) const;

private:
    struct DayFound
    {
        qint64 day = 0;
        qint8 found = -1; // -1: not searched
    };

    bool textsMatch(quint32 recordId) const;
    bool dateTimeMatches(qint64 key) const;
    bool dayMatches(qint64 day) const;
    bool timeMatches(qint64 key) const;
    bool integerMatches(qint64 value) const;
    bool holds(const char *begin, const char *end) const;

    const MemTable *m_table;
    GridWeightSearch m_search;
    const GridTextMasks *m_masks;
    quint64 m_mask;
    std::vector<bool> m_searchedSlot; // by text slot
    bool m_anyText = false;
    std::vector<const MemField *> m_numberFields; // dates and numbers that can show the needle
    bool m_inDate = false;   // the needle fits in a date as shown
    bool m_inTime = false;   // in a time
    bool m_apart = false;    // it holds no blank: it stands in the date or in the time
    qsizetype m_room = 0; // for a date-time as shown
    mutable std::vector<DayFound> m_days; // by day, a few thousand places
    mutable std::vector<qint8> m_seconds; // by second of the day: 1 found, 0 not, -1 not searched
};
