// One date-time key for the store and the filters: a value reads back as the date and time it was
// made of on either side of Julian day 0, and every value of a day's span falls on that day, which
// is how the filters find a day's calls.
#include "platform/memdata/DateTimeKey.h"

#include <QTest>

class tst_DateTimeKey : public QObject
{
    Q_OBJECT

private slots:
    void readsBackItsParts_data();
    void readsBackItsParts();
    void daySpanFallsOnItsDay_data();
    void daySpanFallsOnItsDay();
};

void tst_DateTimeKey::readsBackItsParts_data()
{
    QTest::addColumn<qint64>("julianDay");
    QTest::addColumn<QTime>("time");
    QTest::newRow("day 0, midnight") << qint64(0) << QTime(0, 0);
    QTest::newRow("day 0, last millisecond") << qint64(0) << QTime(23, 59, 59, 999);
    QTest::newRow("day -1, midnight") << qint64(-1) << QTime(0, 0);
    QTest::newRow("day -1, last millisecond") << qint64(-1) << QTime(23, 59, 59, 999);
    QTest::newRow("day -1, noon") << qint64(-1) << QTime(12, 0);
    QTest::newRow("day -400, a millisecond in") << qint64(-400) << QTime(0, 0, 0, 1);
    QTest::newRow("a day of our time") << QDate(2024, 3, 5).toJulianDay() << QTime(14, 30, 5, 250);
}

void tst_DateTimeKey::readsBackItsParts()
{
    QFETCH(qint64, julianDay);
    QFETCH(QTime, time);
    const QDate date = QDate::fromJulianDay(julianDay);
    const qint64 key = DateTimeKey::fromParts(date, time);
    QCOMPARE(DateTimeKey::day(key), julianDay);
    QCOMPARE(DateTimeKey::date(key), date);
    QCOMPARE(DateTimeKey::time(key), time);
    QCOMPARE(DateTimeKey::toDateTime(key), DateTimeKey::wallClock(date, time));
    QCOMPARE(DateTimeKey::fromDateTime(DateTimeKey::toDateTime(key)), key);
}

void tst_DateTimeKey::daySpanFallsOnItsDay_data()
{
    QTest::addColumn<qint64>("julianDay");
    for (qint64 day : {qint64(-2), qint64(-1), qint64(0), qint64(1), QDate(2024, 3, 5).toJulianDay()})
        QTest::addRow("day %lld", day) << day;
}

void tst_DateTimeKey::daySpanFallsOnItsDay()
{
    QFETCH(qint64, julianDay);
    const QDate date = QDate::fromJulianDay(julianDay);
    const qint64 first = DateTimeKey::fromDate(date);
    const qint64 last = first + DateTimeKey::MsPerDay - 1;
    QCOMPARE(DateTimeKey::date(first), date);
    QCOMPARE(DateTimeKey::date(last), date);
    QCOMPARE(DateTimeKey::date(last + 1), date.addDays(1));
    QCOMPARE(DateTimeKey::date(first - 1), date.addDays(-1));
    QCOMPARE(DateTimeKey::msOfDay(first), 0);
    QCOMPARE(DateTimeKey::msOfDay(last), int(DateTimeKey::MsPerDay - 1));
}

QTEST_GUILESS_MAIN(tst_DateTimeKey)
#include "tst_datetimekey.moc"
