#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <limits>

// A wall-clock date and time as milliseconds counted from the start of Julian day 0: a plain
// number that sorts, compares and round-trips exactly, with no time zone to shift it.
//
// Where a QDateTime carries such a value it is one in UTC: local time would make a value in a
// daylight-saving gap or on a skipped day invalid, and UTC has neither.
namespace DateTimeKey {

constexpr qint64 Null = std::numeric_limits<qint64>::min();
constexpr qint64 MsPerDay = 86400000;

inline qint64 fromParts(QDate date, int msOfDay) { return date.toJulianDay() * MsPerDay + msOfDay; }
inline qint64 fromParts(QDate date, QTime time)
{
    return date.isValid() && time.isValid() ? fromParts(date, time.msecsSinceStartOfDay()) : Null;
}
// The start of the day.
inline qint64 fromDate(QDate date) { return fromParts(date, 0); }
// The date and time of day the value reads, whatever zone it is given in.
inline qint64 fromDateTime(const QDateTime &dt) { return fromParts(dt.date(), dt.time()); }
// The Julian day a value falls on: rounded down, so that a time before day 0 still falls on the
// day before it, at a time of day from 0.
inline qint64 day(qint64 key) { return key >= 0 ? key / MsPerDay : -((-(key + 1)) / MsPerDay) - 1; }
inline QDate date(qint64 key) { return QDate::fromJulianDay(day(key)); }
inline int msOfDay(qint64 key) { return int(key - day(key) * MsPerDay); }
inline QTime time(qint64 key) { return QTime::fromMSecsSinceStartOfDay(msOfDay(key)); }

// The wall-clock value date and time read, valid on every day and at every time of day.
inline QDateTime wallClock(QDate date, QTime time) { return QDateTime(date, time, Qt::UTC); }
// Whether a date-time reads a date and a time of day, whatever zone it is given in.
inline bool isWallClock(const QDateTime &dt) { return dt.date().isValid() && dt.time().isValid(); }
inline QDateTime toDateTime(qint64 key)
{
    if (key == Null)
        return {};
    return wallClock(date(key), time(key));
}
// What the local clock reads now, as a wall-clock value.
inline QDateTime now()
{
    const QDateTime local = QDateTime::currentDateTime();
    return wallClock(local.date(), local.time());
}

} // namespace DateTimeKey
