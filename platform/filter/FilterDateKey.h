#pragma once

#include <QDateTime>

// A date-time as one number: milliseconds counted from the start of the Julian day 0 of the
// wall-clock date and time, with no time zone. Sources hand date-times over in this form so that
// a row compares with one integer comparison. As a QDateTime the value is in UTC, which has no
// daylight-saving gap to make it invalid.
class FilterDateKey
{
public:
    static constexpr qint64 MsecsPerDay = 86400000;

    static qint64 fromDate(QDate date) { return date.toJulianDay() * MsecsPerDay; }
    static qint64 fromDateTime(const QDateTime &dateTime)
    {
        return fromDate(dateTime.date()) + dateTime.time().msecsSinceStartOfDay();
    }
    static qint64 fromDateTime(QDate date, QTime time)
    {
        return fromDate(date) + time.msecsSinceStartOfDay();
    }

    // The day a key falls on, as a Julian day.
    static qint64 day(qint64 key) { return key >= 0 ? key / MsecsPerDay : -((-key - 1) / MsecsPerDay) - 1; }

    static QDateTime toDateTime(qint64 key)
    {
        const qint64 d = day(key);
        return wallClock(QDate::fromJulianDay(d), QTime::fromMSecsSinceStartOfDay(int(key - d * MsecsPerDay)));
    }

    static QDateTime wallClock(QDate date, QTime time) { return QDateTime(date, time, Qt::UTC); }
    // The date and time of day a date-time reads, whatever zone it is given in; false when it has none.
    static bool isWallClock(const QDateTime &dateTime)
    {
        return dateTime.date().isValid() && dateTime.time().isValid();
    }
};
