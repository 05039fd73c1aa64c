/*
 * Tests FilterPredicate::compile, which turns FilterCriteria into a predicate over a TableSource's
 * rows, then asks accepts(row) of each row. A twelve-row calls() table with a text, a date-time
 * and an integer column is the usual source. fixedToday() pins today to Wednesday 15 May 2024, so
 * period operators give fixed answers. Table-driven rows cover each operator for each column kind,
 * group operators and nesting, the first day of the week, a date-from-text converter, and
 * wall-clock times a zone skips. They also cover the DataError messages for conditions that cannot
 * be compiled. cleanup() clears text replacements after each test, because one test installs
 * Italian messages.
 */
#include "TableSource.h"

#include "i18n/UCXTRANSLATE.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterPredicate.h"
#include "platform/memdata/DataError.h"
#include "platform/texts/ComponentTexts.h"
#include "tests/support/LocalZone.h"

#include <QtTest>

// Lets QtTest table columns and QFETCH hold these types.
Q_DECLARE_METATYPE(FilterOperator)
Q_DECLARE_METATYPE(FilterValue)
Q_DECLARE_METATYPE(FilterCriteria)

namespace {

using Row = TableSource::Row;
using Op = FilterOperator;

QVariant at(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    // Parts left out default to zero, so at(2024, 5, 16) is midnight at the start of that day.
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
}

QVariant number(qint64 n)
{
    // Kept as qint64 in the variant, so every Numero cell built here is a 64-bit integer.
    return QVariant::fromValue(n);
}

// Today is Wednesday 15 May 2024; this week runs from Monday 13 to Sunday 19.
const QDate Today(2024, 5, 15);

TableSource calls()
{
    // The row positions matter: the expected lists in the tests name these indices, and allBut
    // assumes twelve rows. Row 3 has every cell blank, which shows how each operator treats
    // blanks.
    return TableSource({
        {QStringLiteral("Rossi Mario"), at(2024, 5, 15, 10, 30), number(5)},          // 0 today
        {QStringLiteral("rossi anna"), at(2024, 5, 14, 23, 59, 59, 999), number(1)},  // 1 yesterday
        {QStringLiteral("Bianchi"), at(2024, 5, 16), number(10)},                     // 2 tomorrow
        {QString(), QVariant(), QVariant()},                                          // 3 all blank
        {QStringLiteral("Verdi_x"), at(2024, 5, 6, 8), number(-3)},                   // 4 last week
        {QStringLiteral("ROSSI"), at(2024, 4, 30), number(5)},                        // 5 last month
        {QStringLiteral("Neri%"), at(2023, 12, 31, 23, 59, 59), number(100)},         // 6 last year
        {QStringLiteral("Gialli"), at(2024, 5, 20), number(7)},                       // 7 next week
        {QStringLiteral("Bruno"), at(2024, 6, 1), number(2)},                         // 8 next month
        {QStringLiteral("Conti"), at(2025, 1, 1), number(0)},                         // 9 next year
        {QStringLiteral("Ricci"), at(2024, 5, 19, 23), number(6)},                    // 10 this Sunday
        {QStringLiteral("Ros"), at(2024, 5, 13), number(5)},                          // 11 this Monday
    });
}

QList<FilterValue> values(std::initializer_list<QVariant> list)
{
    // Each variant becomes a value without display text; values({}) gives an empty list.
    QList<FilterValue> result;
    for (const QVariant &v : list)
        result.append(FilterValue(v));
    return result;
}

QList<int> allBut(std::initializer_list<int> excluded)
{
    QList<int> rows;
    // Runs over rows 0 to 11 of calls(): allBut({5}) gives every row except 5, and allBut({})
    // gives all twelve.
    for (int row = 0; row < 12; ++row) {
        if (std::find(excluded.begin(), excluded.end(), row) == excluded.end())
            rows.append(row);
    }
    return rows;
}

FilterCompileOptions fixedToday(Qt::DayOfWeek firstDay = Qt::Monday)
{
    // Pins today and the first day of the week, so the period operators do not depend on the day
    // the test runs.
    FilterCompileOptions options;
    options.today = Today;
    options.firstDayOfWeek = firstDay;
    return options;
}

QList<int> accepted(const FilterPredicate &predicate, const TableSource &source)
{
    // Rows are collected in ascending order, so the expected lists must be ascending too.
    QList<int> rows;
    for (int row = 0; row < source.rowCount(); ++row) {
        if (predicate.accepts(row))
            rows.append(row);
    }
    return rows;
}

FilterCriteria single(int column, FilterOperator op, const QList<FilterValue> &values = {})
{
    // Adds one condition to the root group of default-constructed criteria.
    FilterCriteria criteria;
    criteria.root().addCondition(FilterCondition(column, op, values));
    return criteria;
}

} // namespace

class TestFilterPredicate : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ComponentTexts::clearReplacements(); }

    void operators_data();
    void operators();
    void groups_data();
    void groups();
    void weekStartsOnTheGivenDay();
    void datesGivenAsTextGoThroughTheConverter();
    void aSkippedTimeGivenAsTextMatchesItsCall_data();
    void aSkippedTimeGivenAsTextMatchesItsCall();
    void conditionsThatDoNotFitAreRefused_data();
    void conditionsThatDoNotFitAreRefused();
    void refusalSpeaksItalianAfterInstallation();
    void emptyCriteriaAcceptEveryRow();
};

void TestFilterPredicate::operators_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<FilterOperator>("op");
    QTest::addColumn<QList<FilterValue>>("values");
    QTest::addColumn<QList<int>>("rows");

    const int nome = TableSource::Nome;
    const int data = TableSource::Data;
    const int numero = TableSource::Numero;
    const QString s;

    // Text: equality is exact, like ignores case.
    QTest::newRow("text equal exact") << nome << Op::Equal << values({QStringLiteral("ROSSI")}) << QList<int>{5};
    QTest::newRow("text equal is case-sensitive") << nome << Op::Equal << values({QStringLiteral("rossi")}) << QList<int>{};
    // Row 3's blank name is not equal to ROSSI, so it stays in.
    QTest::newRow("text not equal keeps blanks") << nome << Op::NotEqual << values({QStringLiteral("ROSSI")}) << allBut({5});
    QTest::newRow("text equal blank") << nome << Op::Equal << values({QVariant()}) << QList<int>{3};
    // An empty QString matches the blank row just as a null value does.
    QTest::newRow("text equal empty text") << nome << Op::Equal << values({QString()}) << QList<int>{3};
    QTest::newRow("text not equal blank") << nome << Op::NotEqual << values({QVariant()}) << allBut({3});
    QTest::newRow("like contains") << nome << Op::Like << values({QStringLiteral("%ross%")}) << QList<int>{0, 1, 5};
    // ros% also takes row 11, Ros, and the lower-case row 1.
    QTest::newRow("like begins") << nome << Op::Like << values({QStringLiteral("ros%")}) << QList<int>{0, 1, 5, 11};
    QTest::newRow("like ends") << nome << Op::Like << values({QStringLiteral("%i")}) << QList<int>{2, 5, 7, 9, 10};
    QTest::newRow("like single wildcard") << nome << Op::Like << values({QStringLiteral("r_ss%")}) << QList<int>{0, 1, 5};
    QTest::newRow("like wildcard inside") << nome << Op::Like << values({QStringLiteral("%a%o")}) << QList<int>{0};
    // Without % the pattern must cover the whole text; the underscore is itself a one-character
    // wildcard, here matching the underscore in Verdi_x.
    QTest::newRow("like no % is whole text") << nome << Op::Like << values({QStringLiteral("verdi_x")}) << QList<int>{4};
    // neri_ matches Neri% because _ takes any one character, the percent sign included.
    QTest::newRow("like single wildcard takes a percent sign") << nome << Op::Like << values({QStringLiteral("neri_")}) << QList<int>{6};
    // %_% needs at least one character, so only the blank row fails; a lone % accepts even that
    // row.
    QTest::newRow("like one character or more") << nome << Op::Like << values({QStringLiteral("%_%")}) << allBut({3});
    QTest::newRow("like anything") << nome << Op::Like << values({QStringLiteral("%")}) << allBut({});
    QTest::newRow("not like contains") << nome << Op::NotLike << values({QStringLiteral("%ross%")}) << allBut({0, 1, 5});
    // Bianchi, Bruno and the blank name of row 3 all come before C.
    QTest::newRow("text less") << nome << Op::Less << values({QStringLiteral("C")}) << QList<int>{2, 3, 8};
    QTest::newRow("text between ignores case") << nome << Op::Between << values({QStringLiteral("b"), QStringLiteral("c")})
                                               << QList<int>{2, 8};
    // Rossi Mario, rossi anna and Verdi_x sort at or after rossi. ROSSI equals rossi when case is
    // ignored, the tie is broken by case with ROSSI first, and so it is left out.
    QTest::newRow("text greater equal, case breaks ties") << nome << Op::GreaterEqual << values({QStringLiteral("rossi")})
                                                          << QList<int>{0, 1, 4};
    QTest::newRow("text not between") << nome << Op::NotBetween << values({QStringLiteral("b"), QStringLiteral("c")})
                                      << allBut({2, 8});
    QTest::newRow("text in") << nome << Op::In << values({QStringLiteral("Conti"), QStringLiteral("Bruno"), QStringLiteral("x")})
                             << QList<int>{8, 9};
    QTest::newRow("text not in") << nome << Op::NotIn << values({QStringLiteral("Bruno"), QStringLiteral("Conti")})
                                 << allBut({8, 9});
    QTest::newRow("text blanks") << nome << Op::Blanks << values({}) << QList<int>{3};
    QTest::newRow("text non blanks") << nome << Op::NonBlanks << values({}) << allBut({3});

    // Date-times: a QDate stands for its whole day.
    QTest::newRow("date equal day") << data << Op::Equal << values({QDate(2024, 5, 15)}) << QList<int>{0};
    QTest::newRow("date equal exact time") << data << Op::Equal << values({at(2024, 5, 15, 10, 30)}) << QList<int>{0};
    QTest::newRow("date equal other second") << data << Op::Equal << values({at(2024, 5, 15, 10, 30, 1)}) << QList<int>{};
    QTest::newRow("date equal keeps milliseconds") << data << Op::Equal << values({at(2024, 5, 14, 23, 59, 59, 999)})
                                                   << QList<int>{1};
    QTest::newRow("date not equal keeps null") << data << Op::NotEqual << values({QDate(2024, 5, 15)}) << allBut({0});
    // Less than a day means before its midnight, so row 11 at 13 May 00:00 is out. The blank row 3
    // is out too, unlike with the text column.
    QTest::newRow("date less day") << data << Op::Less << values({QDate(2024, 5, 13)}) << QList<int>{4, 5, 6};
    // LessEqual takes in the whole day, so row 1 at 23:59:59.999 on the 14th is in.
    QTest::newRow("date less equal day") << data << Op::LessEqual << values({QDate(2024, 5, 14)}) << QList<int>{1, 4, 5, 6, 11};
    // Greater than the 19th starts after that day ends, so row 10 at 23:00 on the 19th is out; the
    // next row takes it in by giving a date-time bound.
    QTest::newRow("date greater day") << data << Op::Greater << values({QDate(2024, 5, 19)}) << QList<int>{7, 8, 9};
    QTest::newRow("date greater equal time") << data << Op::GreaterEqual << values({at(2024, 5, 19, 23)})
                                             << QList<int>{7, 8, 9, 10};
    // Both day bounds count whole, from 1 May 00:00 to the end of 31 May: row 5 on 30 April and
    // row 8 on 1 June fall outside.
    QTest::newRow("date between days") << data << Op::Between << values({QDate(2024, 5, 1), QDate(2024, 5, 31)})
                                       << QList<int>{0, 1, 2, 4, 7, 10, 11};
    // Date-time bounds are inclusive: row 2 at 16 May 00:00 sits on the upper bound and is kept.
    QTest::newRow("date between times") << data << Op::Between << values({at(2024, 5, 14, 12), at(2024, 5, 16)})
                                         << QList<int>{0, 1, 2};
    QTest::newRow("date not between keeps null") << data << Op::NotBetween << values({QDate(2024, 5, 1), QDate(2024, 5, 31)})
                                                 << QList<int>{3, 5, 6, 8, 9};
    // ISO date texts act like QDates here, so the 16th counts as a whole day.
    QTest::newRow("date between ISO texts") << data << Op::Between
                                            << values({QStringLiteral("2024-05-14"), QStringLiteral("2024-05-16")})
                                            << QList<int>{0, 1, 2};
    QTest::newRow("date in days") << data << Op::In << values({QDate(2024, 6, 1), QDate(2024, 5, 13)}) << QList<int>{8, 11};
    // The blank entry in the list matches the blank row.
    QTest::newRow("date in with blank") << data << Op::In << values({QDate(2024, 6, 1), QVariant()}) << QList<int>{3, 8};
    QTest::newRow("date not in") << data << Op::NotIn << values({QDate(2024, 6, 1), QDate(2024, 5, 13)})
                                 << allBut({8, 11});
    QTest::newRow("yesterday") << data << Op::Yesterday << values({}) << QList<int>{1};
    QTest::newRow("today") << data << Op::Today << values({}) << QList<int>{0};
    QTest::newRow("tomorrow") << data << Op::Tomorrow << values({}) << QList<int>{2};
    QTest::newRow("last week") << data << Op::LastWeek << values({}) << QList<int>{4};
    // With Monday as the first day, the week runs from the 13th to the 19th: rows 0, 1, 2, 10 and
    // 11.
    QTest::newRow("this week") << data << Op::ThisWeek << values({}) << QList<int>{0, 1, 2, 10, 11};
    QTest::newRow("next week") << data << Op::NextWeek << values({}) << QList<int>{7};
    // April holds only row 5; the month of Today holds rows 0, 1, 2, 4, 7, 10 and 11.
    QTest::newRow("last month") << data << Op::LastMonth << values({}) << QList<int>{5};
    QTest::newRow("this month") << data << Op::ThisMonth << values({}) << QList<int>{0, 1, 2, 4, 7, 10, 11};
    QTest::newRow("next month") << data << Op::NextMonth << values({}) << QList<int>{8};
    QTest::newRow("last year") << data << Op::LastYear << values({}) << QList<int>{6};
    // Every dated row of 2024, leaving out the blank row, row 6 in 2023 and row 9 in 2025.
    QTest::newRow("this year") << data << Op::ThisYear << values({}) << allBut({3, 6, 9});
    QTest::newRow("next year") << data << Op::NextYear << values({}) << QList<int>{9};
    QTest::newRow("date blanks") << data << Op::Blanks << values({}) << QList<int>{3};
    QTest::newRow("date non blanks") << data << Op::NonBlanks << values({}) << allBut({3});
    QTest::newRow("date equal blank") << data << Op::Equal << values({QVariant()}) << QList<int>{3};

    // Integers.
    QTest::newRow("integer equal") << numero << Op::Equal << values({5}) << QList<int>{0, 5, 11};
    // The text is parsed into an integer, leading blank and all.
    QTest::newRow("integer equal as text") << numero << Op::Equal << values({QStringLiteral(" 5")}) << QList<int>{0, 5, 11};
    // Row 3 has no number and still counts as not equal to 5.
    QTest::newRow("integer not equal keeps null") << numero << Op::NotEqual << values({5})
                                                  << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 10};
    QTest::newRow("integer less") << numero << Op::Less << values({2}) << QList<int>{1, 4, 9};
    QTest::newRow("integer less equal") << numero << Op::LessEqual << values({2}) << QList<int>{1, 4, 8, 9};
    QTest::newRow("integer greater") << numero << Op::Greater << values({6}) << QList<int>{2, 6, 7};
    QTest::newRow("integer greater equal") << numero << Op::GreaterEqual << values({6}) << QList<int>{2, 6, 7, 10};
    QTest::newRow("integer between") << numero << Op::Between << values({1, 5}) << QList<int>{0, 1, 5, 8, 11};
    // Bounds are not swapped, so nothing lies between 5 and 1 given in that order.
    QTest::newRow("integer between reversed bounds") << numero << Op::Between << values({5, 1}) << QList<int>{};
    QTest::newRow("integer not between") << numero << Op::NotBetween << values({1, 5}) << QList<int>{2, 3, 4, 6, 7, 9, 10};
    // A repeated value in the list changes nothing.
    QTest::newRow("integer in") << numero << Op::In << values({100, 0, 7, 7}) << QList<int>{6, 7, 9};
    QTest::newRow("integer not in") << numero << Op::NotIn << values({0, 7, 100}) << allBut({6, 7, 9});
    QTest::newRow("integer blanks") << numero << Op::Blanks << values({}) << QList<int>{3};
    QTest::newRow("integer non blanks") << numero << Op::NonBlanks << values({}) << allBut({3});
    // Like works on the integer written as text: 1, 10 and 100 begin with 1, and the blank row 3
    // is not matched.
    QTest::newRow("integer like on its text") << numero << Op::Like << values({QStringLiteral("1%")}) << QList<int>{1, 2, 6};
}

void TestFilterPredicate::operators()
{
    QFETCH(int, column);
    QFETCH(FilterOperator, op);
    QFETCH(QList<FilterValue>, values);
    QFETCH(QList<int>, rows);

    const TableSource source = calls();
    // fixedToday() with no argument starts the week on Monday.
    const FilterPredicate predicate = FilterPredicate::compile(single(column, op, values), source, fixedToday());

    QCOMPARE(accepted(predicate, source), rows);
}

void TestFilterPredicate::groups_data()
{
    QTest::addColumn<FilterCriteria>("criteria");
    QTest::addColumn<QList<int>>("rows");

    const FilterCondition rosPrefix(TableSource::Nome, Op::Like, values({QStringLiteral("ros%")}));
    const FilterCondition five(TableSource::Numero, Op::Equal, values({5}));
    const FilterCondition bruno(TableSource::Nome, Op::Equal, values({QStringLiteral("Bruno")}));
    const FilterCondition hundred(TableSource::Numero, Op::Equal, values({100}));

    // Builds criteria whose root has the given operator and holds the given conditions in order.
    auto group = [](FilterBoolOperator op, std::initializer_list<FilterCondition> conditions) {
        FilterCriteria criteria;
        criteria.root().setBoolOperator(op);
        for (const FilterCondition &c : conditions)
            criteria.root().addCondition(c);
        return criteria;
    };

    // ros% and equal to 5 gives rows 0, 5 and 11; row 1 also begins with ros, but its number is 1.
    QTest::newRow("and") << group(FilterBoolOperator::And, {rosPrefix, five}) << QList<int>{0, 5, 11};
    QTest::newRow("or") << group(FilterBoolOperator::Or, {bruno, hundred}) << QList<int>{6, 8};
    // NotAnd and NotOr reject exactly the rows the plain operator accepts, so the blank row is
    // accepted.
    QTest::newRow("not and") << group(FilterBoolOperator::NotAnd, {rosPrefix, five}) << allBut({0, 5, 11});
    QTest::newRow("not or") << group(FilterBoolOperator::NotOr, {bruno, hundred}) << allBut({6, 8});
    // NotAnd over a single condition acts as plain negation.
    QTest::newRow("not and of one") << group(FilterBoolOperator::NotAnd, {five}) << allBut({0, 5, 11});

    FilterCriteria nested;
    nested.root().addCondition(FilterCondition(TableSource::Data, Op::ThisWeek));
    FilterGroup &either = nested.root().addGroup(FilterBoolOperator::Or);
    either.addCondition(five);
    either.addCondition(FilterCondition(TableSource::Numero, Op::Equal, values({10})));
    // This week is rows 0, 1, 2, 10 and 11; of these only 0 and 11 hold 5, and row 2 holds 10.
    QTest::newRow("nested or inside and") << nested << QList<int>{0, 2, 11};

    FilterCriteria emptyNested = group(FilterBoolOperator::And, {five});
    emptyNested.root().addGroup(FilterBoolOperator::NotOr);
    // An empty NotOr group beside the condition leaves the result as if the group were absent.
    QTest::newRow("empty nested group is left out") << emptyNested << QList<int>{0, 5, 11};

    FilterCriteria onlyEmpty;
    onlyEmpty.root().setBoolOperator(FilterBoolOperator::NotAnd);
    // A NotAnd root holding only an Or group, which holds only an empty group: the whole tree
    // counts as empty, so the negation rejects nothing.
    onlyEmpty.root().addGroup(FilterBoolOperator::Or).addGroup();
    QTest::newRow("negated group of empty groups filters nothing") << onlyEmpty << allBut({});
}

void TestFilterPredicate::groups()
{
    QFETCH(FilterCriteria, criteria);
    QFETCH(QList<int>, rows);

    const TableSource source = calls();
    QCOMPARE(accepted(FilterPredicate::compile(criteria, source, fixedToday()), source), rows);
}

void TestFilterPredicate::weekStartsOnTheGivenDay()
{
    const TableSource source = calls();
    const FilterCriteria thisWeek = single(TableSource::Data, Op::ThisWeek);

    // From Sunday 12 to Saturday 18: Sunday 19 belongs to the next week.
    QCOMPARE(accepted(FilterPredicate::compile(thisWeek, source, fixedToday(Qt::Sunday)), source),
             (QList<int>{0, 1, 2, 11}));
    // A week starting Sunday the 19th takes row 10 on the 19th and row 7 on the 20th.
    QCOMPARE(accepted(FilterPredicate::compile(single(TableSource::Data, Op::NextWeek), source,
                                               fixedToday(Qt::Sunday)), source),
             (QList<int>{7, 10}));
}

void TestFilterPredicate::datesGivenAsTextGoThroughTheConverter()
{
    const TableSource source = calls();
    FilterCompileOptions options = fixedToday();
    QList<int> columns;
    // Records which column asked, and reads only dd/MM/yyyy; anything else gives an empty
    // QVariant.
    options.dateFromText = [&columns](int column, const QString &text) -> QVariant {
        columns.append(column);
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return date.isValid() ? QVariant(date) : QVariant();
    };

    const FilterCriteria range = single(TableSource::Data, Op::Between,
                                        values({QStringLiteral("14/05/2024"), QStringLiteral("16/05/2024")}));
    QCOMPARE(accepted(FilterPredicate::compile(range, source, options), source), (QList<int>{0, 1, 2}));
    // The converter is called once per bound, each time with the Data column.
    QCOMPARE(columns, (QList<int>{TableSource::Data, TableSource::Data}));

    const FilterCriteria iso = single(TableSource::Data, Op::Equal, values({QStringLiteral("2024-05-15")}));
    // With a converter set, an ISO text it cannot read is refused, though without a converter such
    // a text is accepted.
    QVERIFY_THROWS_EXCEPTION(DataError, FilterPredicate::compile(iso, source, options));
}

// A date-time given as text names a wall-clock time, also one the local zone skips.
void TestFilterPredicate::aSkippedTimeGivenAsTextMatchesItsCall_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("call");
    // Each row pairs a wall-clock text with the matching call time; the Apia row keeps
    // milliseconds.
    QTest::newRow("Rome") << QByteArray("Europe/Rome") << QStringLiteral("2024-03-31T02:30:00")
                          << DateTimeKey::wallClock(QDate(2024, 3, 31), QTime(2, 30));
    QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo") << QStringLiteral("2018-11-04T00:00:00")
                               << DateTimeKey::wallClock(QDate(2018, 11, 4), QTime(0, 0));
    QTest::newRow("Apia") << QByteArray("Pacific/Apia") << QStringLiteral("2011-12-30T09:00:00.500")
                          << DateTimeKey::wallClock(QDate(2011, 12, 30), QTime(9, 0, 0, 500));
    QTest::newRow("Lord Howe") << QByteArray("Australia/Lord_Howe") << QStringLiteral("2024-10-06T02:15:00")
                               << DateTimeKey::wallClock(QDate(2024, 10, 6), QTime(2, 15));
}

void TestFilterPredicate::aSkippedTimeGivenAsTextMatchesItsCall()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QDateTime, call);
    const LocalZone local(zone);
    // Row 0 is the call itself; row 1 is 3600 seconds later, a different moment that must not
    // match.
    const TableSource source({{QStringLiteral("a"), call, number(1)},
                              {QStringLiteral("b"), QVariant(call.addSecs(3600)), number(2)}});
    const FilterCriteria equal = single(TableSource::Data, Op::Equal, values({text}));
    // Equal picks only the call and Greater only the later row, so the text stands for the call's
    // own moment.
    QCOMPARE(accepted(FilterPredicate::compile(equal, source, fixedToday()), source), QList<int>{0});
    const FilterCriteria later = single(TableSource::Data, Op::Greater, values({text}));
    QCOMPARE(accepted(FilterPredicate::compile(later, source, fixedToday()), source), QList<int>{1});
}

void TestFilterPredicate::conditionsThatDoNotFitAreRefused_data()
{
    QTest::addColumn<FilterCriteria>("criteria");
    QTest::addColumn<QString>("message");

    // Conditions that do not fit the column or the operator's shape give the first message; values
    // that cannot become the column's kind give the second.
    const QString cannotBuild = QStringLiteral("Can't build filter from source");
    const QString invalid = QStringLiteral("Invalid value");

    // 7 is a column index the calls() source does not have.
    QTest::newRow("unknown column") << single(7, Op::Equal, values({1})) << cannotBuild;
    QTest::newRow("negative column") << single(-1, Op::Blanks) << cannotBuild;
    QTest::newRow("period on text") << single(TableSource::Nome, Op::Today) << cannotBuild;
    QTest::newRow("period on integer") << single(TableSource::Numero, Op::ThisYear) << cannotBuild;
    // The number of values is checked: Between wants two, Equal one, In at least one and Blanks
    // none.
    QTest::newRow("between with one value") << single(TableSource::Numero, Op::Between, values({1})) << cannotBuild;
    QTest::newRow("equal with two values") << single(TableSource::Nome, Op::Equal, values({1, 2})) << cannotBuild;
    QTest::newRow("in without values") << single(TableSource::Nome, Op::In) << cannotBuild;
    QTest::newRow("blanks with a value") << single(TableSource::Nome, Op::Blanks, values({1})) << cannotBuild;
    QTest::newRow("integer from letters") << single(TableSource::Numero, Op::Equal, values({QStringLiteral("abc")}))
                                          << invalid;
    QTest::newRow("integer from fraction") << single(TableSource::Numero, Op::Less, values({2.5})) << invalid;
    QTest::newRow("integer out of range") << single(TableSource::Numero, Op::Equal, values({1e30})) << invalid;
    // 9223372036854775808 is 2^63, one past the largest qint64, so it does not fit.
    QTest::newRow("integer at 2^63") << single(TableSource::Numero, Op::Equal, values({9223372036854775808.0})) << invalid;
    QTest::newRow("integer from NaN") << single(TableSource::Numero, Op::Equal, values({qQNaN()})) << invalid;
    // Less against a blank value is refused, though Equal with a blank is allowed.
    QTest::newRow("integer less than blank") << single(TableSource::Numero, Op::Less, values({QVariant()})) << invalid;
    QTest::newRow("impossible date") << single(TableSource::Data, Op::Equal, values({QStringLiteral("2024-02-31")}))
                                     << invalid;
    QTest::newRow("date from a number") << single(TableSource::Data, Op::Greater, values({3})) << invalid;
    // One unreadable entry refuses the whole list.
    QTest::newRow("bad date in a list") << single(TableSource::Data, Op::In, values({QDate(2024, 1, 1), QStringLiteral("x")}))
                                        << invalid;

    FilterCriteria deep;
    deep.root().addCondition(FilterCondition(TableSource::Numero, Op::Equal, values({1})));
    // Yesterday on the text column sits inside a nested group, after a valid condition at the
    // root.
    deep.root().addGroup().addCondition(FilterCondition(TableSource::Nome, Op::Yesterday));
    QTest::newRow("fault in a nested group") << deep << cannotBuild;
}

void TestFilterPredicate::conditionsThatDoNotFitAreRefused()
{
    QFETCH(FilterCriteria, criteria);
    QFETCH(QString, message);

    const TableSource source = calls();
    try {
        FilterPredicate::compile(criteria, source, fixedToday());
        QFAIL("compiled");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestFilterPredicate::refusalSpeaksItalianAfterInstallation()
{
    // From here on the messages come in Italian; cleanup() clears the text replacements before the
    // next test.
    installComponentTexts();
    const TableSource source = calls();
    try {
        // Compiled with default options; cinque is not an integer, so the refusal is the
        // invalid-value message in Italian.
        FilterPredicate::compile(single(TableSource::Numero, Op::Equal, values({QStringLiteral("cinque")})), source);
        QFAIL("compiled");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), QStringLiteral("Valore non valido"));
    }
}

void TestFilterPredicate::emptyCriteriaAcceptEveryRow()
{
    const TableSource source = calls();
    // A default-constructed predicate accepts everything, row 3 included.
    const FilterPredicate none;
    QVERIFY(none.acceptsAll());
    QVERIFY(none.accepts(3));

    FilterCriteria empty;
    // Only empty groups, nested two deep, so compiling gives a predicate that accepts all rows.
    empty.root().addGroup().addGroup(FilterBoolOperator::NotOr);
    const FilterPredicate compiled = FilterPredicate::compile(empty, source, fixedToday());
    QVERIFY(compiled.acceptsAll());
    QCOMPARE(accepted(compiled, source), allBut({}));

    // A real condition, even one that matches only row 3, does not count as accepting all.
    QVERIFY(!FilterPredicate::compile(single(TableSource::Nome, Op::Blanks), source, fixedToday()).acceptsAll());
}

QTEST_GUILESS_MAIN(TestFilterPredicate)
#include "tst_filterpredicate.moc"
