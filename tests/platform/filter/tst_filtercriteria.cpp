/*
 * Tests the filter tree and the operator tables. FilterCriteria holds a root FilterGroup whose
 * items are conditions or nested groups; the tests build trees with addCondition and addGroup,
 * then check emptiness, deep copies, which columns are filtered, pruning after a column is
 * removed, and how one column's conditions are read and replaced as a dialog would. The operator
 * tests check the list for each field kind, value counts, negation, key round trips, and names
 * before and after the Italian component texts are installed; cleanup clears those texts after
 * every test.
 */
#include "i18n/UCXTRANSLATE.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterOperators.h"
#include "platform/texts/ComponentTexts.h"

#include <QtTest>

// Registered so these types can be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(FilterOperator)
Q_DECLARE_METATYPE(FilterFieldKind)
Q_DECLARE_METATYPE(FilterBoolOperator)
Q_DECLARE_METATYPE(FilterCriteria)

namespace {

using Op = FilterOperator;

FilterCondition on(int column)
{
    // Each condition tests its column for Equal to its own index, so two conditions on the same
    // column compare equal and conditions on different columns differ.
    return FilterCondition(column, Op::Equal, {FilterValue(QVariant::fromValue(qint64(column)))});
}

// 0 AND (1 OR (2) OR ()) AND (0)
FilterCriteria sample()
{
    FilterCriteria criteria;
    criteria.root().addCondition(on(0));
    FilterGroup &either = criteria.root().addGroup(FilterBoolOperator::Or);
    either.addCondition(on(1));
    either.addGroup().addCondition(on(2));
    // A group with nothing in it; removeColumn(2) below drops it along with the group left empty
    // by column 2.
    either.addGroup();
    // Column 0 appears twice in the tree: at the top and inside this negated group.
    criteria.root().addGroup(FilterBoolOperator::NotAnd).addCondition(on(0));
    return criteria;
}

FilterCondition blanks(int column)
{
    // Blanks takes no values, so only the column and operator are given.
    return FilterCondition(column, Op::Blanks);
}

FilterCondition above(int column, qint64 value)
{
    return FilterCondition(column, Op::Greater, {FilterValue(QVariant::fromValue(value))});
}

// The conditions given, at the top level.
FilterCriteria top(const QList<FilterCondition> &conditions)
{
    FilterCriteria criteria;
    for (const FilterCondition &c : conditions)
        criteria.root().addCondition(c);
    return criteria;
}

// before, then a group joined by op holding conditions.
FilterCriteria withGroup(FilterCriteria before, FilterBoolOperator op, const QList<FilterCondition> &conditions)
{
    // before is taken by value, so the caller's criteria stays as it was and the group goes into
    // the copy returned.
    FilterGroup &group = before.root().addGroup(op);
    for (const FilterCondition &c : conditions)
        group.addCondition(c);
    return before;
}

} // namespace

class TestFilterCriteria : public QObject
{
    Q_OBJECT

private slots:
    // Replacements outlive a test function; clearing them after each test keeps the Italian names
    // from leaking into later ones.
    void cleanup() { ComponentTexts::clearReplacements(); }

    void emptyMeansNoConditionAnywhere();
    void copiesAreIndependent();
    void columnFilterState();
    void removingAColumnDropsGroupsLeftEmpty();
    void insertAndRemoveKeepOrder();
    void columnFilterAsADialogShowsIt_data();
    void columnFilterAsADialogShowsIt();
    void settingAColumnFilterReplacesOnlyThatColumn_data();
    void settingAColumnFilterReplacesOnlyThatColumn();

    void operatorLists_data();
    void operatorLists();
    void valueCounts_data();
    void valueCounts();
    void keysReadBack();
    void namesFollowTheComponentTexts();
};

void TestFilterCriteria::emptyMeansNoConditionAnywhere()
{
    FilterCriteria criteria;
    QVERIFY(criteria.isEmpty());
    // A chain of groups holding no condition still counts as empty: isEmpty looks for conditions,
    // not items.
    criteria.root().addGroup(FilterBoolOperator::NotOr).addGroup();
    QVERIFY(criteria.isEmpty());
    criteria.root().at(0).group().at(0).group().addCondition(on(1));
    QVERIFY(!criteria.isEmpty());
    criteria.clear();
    QVERIFY(criteria.isEmpty());
    // clear removes the empty groups as well, leaving the root with no items.
    QCOMPARE(criteria.root().count(), 0);
}

void TestFilterCriteria::copiesAreIndependent()
{
    const FilterCriteria original = sample();
    FilterCriteria copy = original;
    QCOMPARE(copy, original);

    // Root item 1 is the Or group and its item 1 the group with on(2); the original still has one
    // condition there, so a copy does not share nested groups.
    copy.root().at(1).group().at(1).group().addCondition(on(3));
    QVERIFY(copy != original);
    QCOMPARE(original.root().at(1).group().at(1).group().count(), 1);

    FilterCriteria other = sample();
    // Changing only a group's bool operator breaks equality too, so operators are compared as well
    // as items.
    other.root().at(2).group().setBoolOperator(FilterBoolOperator::NotOr);
    QVERIFY(other != original);
}

void TestFilterCriteria::columnFilterState()
{
    const FilterCriteria criteria = sample();
    QVERIFY(criteria.filtersColumn(0));
    QVERIFY(criteria.filtersColumn(2));
    // Column 2 counts though it sits two groups deep; column 3 is used nowhere.
    QVERIFY(!criteria.filtersColumn(3));
}

void TestFilterCriteria::removingAColumnDropsGroupsLeftEmpty()
{
    FilterCriteria criteria = sample();
    // The nested group loses on(2) and is dropped, as is the group that was already empty, leaving
    // the Or group with on(1) alone.
    criteria.removeColumn(2);

    FilterCriteria expected;
    expected.root().addCondition(on(0));
    expected.root().addGroup(FilterBoolOperator::Or).addCondition(on(1));
    expected.root().addGroup(FilterBoolOperator::NotAnd).addCondition(on(0));
    QCOMPARE(criteria, expected);

    // Removing column 0 takes the top condition and empties the NotAnd group, which is dropped;
    // only the Or group remains.
    criteria.removeColumn(0);
    QCOMPARE(criteria.root().count(), 1);
    QCOMPARE(criteria.root().at(0).group().at(0).condition(), on(1));
    criteria.removeColumn(1);
    // With on(1) gone the Or group is empty and pruned too, so the root ends with no items.
    QVERIFY(criteria.isEmpty());
    QCOMPARE(criteria.root().count(), 0);
}

void TestFilterCriteria::insertAndRemoveKeepOrder()
{
    FilterGroup group;
    group.addCondition(on(0));
    group.addCondition(on(2));
    // insert puts the item at index 1, pushing on(2) to index 2.
    group.insert(1, on(1));
    // An index past the end, 99 with three items, appends, so the group lands at index 3.
    group.insert(99, FilterGroup(FilterBoolOperator::Or));
    QCOMPARE(group.count(), 4);
    QCOMPARE(group.at(1).condition(), on(1));
    QVERIFY(group.at(3).isGroup());

    // removeAt shifts the later items down by one.
    group.removeAt(0);
    QCOMPARE(group.at(0).condition(), on(1));
    QCOMPARE(group.at(1).condition(), on(2));
}

void TestFilterCriteria::columnFilterAsADialogShowsIt_data()
{
    QTest::addColumn<FilterCriteria>("criteria");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<FilterCondition>>("conditions");
    QTest::addColumn<FilterBoolOperator>("op");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("whole");

    // Columns per row: the conditions a dialog gets, their joining operator, how many conditions
    // the column has anywhere, and whether the dialog's view holds all of them.
    const auto And = FilterBoolOperator::And;
    const auto Or = FilterBoolOperator::Or;
    QTest::newRow("not filtered") << top({on(0)}) << 1 << QList<FilterCondition>{} << And << 0 << true;
    // on(0) belongs to another column and is skipped; the single condition on column 1 comes back
    // with And.
    QTest::newRow("one at the top") << top({on(0), blanks(1)}) << 1 << QList{blanks(1)} << And << 1 << true;
    QTest::newRow("two at the top") << top({blanks(1), on(0), above(1, 5)}) << 1 << QList{blanks(1), above(1, 5)} << And << 2
                                    << true;
    // Three top-level conditions on column 1: the first two come back, all three are counted, and
    // whole is false.
    QTest::newRow("three at the top: the first two")
        << top({on(1), blanks(1), above(1, 5)}) << 1 << QList{on(1), blanks(1)} << And << 3 << false;
    // A group holding only column 1's conditions is read with the group's own operator, Or.
    QTest::newRow("a group of its own, or") << withGroup(top({on(0)}), Or, {blanks(1), above(1, 5)})
                                            << 1 << QList{blanks(1), above(1, 5)} << Or << 2 << true;
    // The negated group holds one condition, which comes back with And and counts as whole.
    QTest::newRow("a negated group reads as and") << withGroup(top({}), FilterBoolOperator::NotOr, {on(1)})
                                                  << 1 << QList{on(1)} << And << 1 << true;
    // The group mixes column 1 with column 0, so nothing is shown, though the one condition on
    // column 1 is counted.
    QTest::newRow("a group shared with another column")
        << withGroup(top({}), Or, {on(1), on(0)}) << 1 << QList<FilterCondition>{} << And << 1 << false;
    // Three conditions in one group: the dialog gets none of them rather than part of the group.
    QTest::newRow("a group of three") << withGroup(top({}), Or, {on(1), blanks(1), above(1, 2)})
                                      << 1 << QList<FilterCondition>{} << And << 3 << false;
    // Split between the top and a group: only the top one comes back, and both are counted.
    QTest::newRow("at the top, then in a group")
        << withGroup(top({on(1)}), Or, {blanks(1)}) << 1 << QList{on(1)} << And << 2 << false;
    // Column 2 lies two groups deep in sample, so nothing is shown and whole is false.
    QTest::newRow("deep in the sample") << sample() << 2 << QList<FilterCondition>{} << And << 1 << false;
}

void TestFilterCriteria::columnFilterAsADialogShowsIt()
{
    QFETCH(FilterCriteria, criteria);
    QFETCH(QList<FilterCondition>, conditions);
    QFETCH(FilterBoolOperator, op);
    QFETCH(int, count);
    QFETCH(int, column);
    QFETCH(bool, whole);

    // GIVEN criteria with conditions on the column
    // WHEN a dialog of that column asks for its filter
    const FilterCriteria::ColumnFilter filter = criteria.columnFilter(column);

    // THEN it gets what it can show, and learns whether that is all of it
    QCOMPARE(filter.conditions, conditions);
    QCOMPARE(filter.boolOperator, op);
    // conditionCount counts the column's conditions at any depth, whatever columnFilter returned.
    QCOMPARE(criteria.conditionCount(column), count);
    QCOMPARE(criteria.isColumnFilterWhole(column), whole);
}

void TestFilterCriteria::settingAColumnFilterReplacesOnlyThatColumn_data()
{
    QTest::addColumn<FilterCriteria>("before");
    QTest::addColumn<QList<FilterCondition>>("conditions");
    QTest::addColumn<FilterBoolOperator>("op");
    QTest::addColumn<FilterCriteria>("after");

    const auto And = FilterBoolOperator::And;
    const auto Or = FilterBoolOperator::Or;
    // A single condition is appended at the top level after the existing items.
    QTest::newRow("first condition") << top({on(0)}) << QList{blanks(1)} << And << top({on(0), blanks(1)});
    // The old condition on column 1 is removed and the new one appended at the end, so column 0
    // now comes first.
    QTest::newRow("one replaces one") << top({above(1, 3), on(0)}) << QList{blanks(1)} << And << top({on(0), blanks(1)});
    // The Or group held only column 1, so it goes, and the single replacement is added at the top.
    QTest::newRow("one replaces a group") << withGroup(top({on(0)}), Or, {blanks(1), above(1, 4)}) << QList{on(1)}
                                          << And << top({on(0), on(1)});
    // Two conditions become a new group with the given operator, appended after the other columns'
    // items.
    QTest::newRow("two form a group") << top({on(1), on(0)}) << QList{blanks(1), above(1, 4)} << Or
                                      << withGroup(top({on(0)}), Or, {blanks(1), above(1, 4)});
    // Column 1 leaves the top and the shared Or group; the group stays because on(0) keeps it
    // non-empty.
    QTest::newRow("none clears the column") << withGroup(top({on(0), on(1)}), Or, {on(1), on(0)})
                                            << QList<FilterCondition>{} << And << withGroup(top({on(0)}), Or, {on(0)});
    // In sample, on(2) is removed with the groups it left empty, and the new condition is appended
    // at the top.
    QTest::newRow("deep conditions go too") << sample() << QList{blanks(2)} << And << [] {
        FilterCriteria expected;
        expected.root().addCondition(on(0));
        expected.root().addGroup(FilterBoolOperator::Or).addCondition(on(1));
        expected.root().addGroup(FilterBoolOperator::NotAnd).addCondition(on(0));
        expected.root().addCondition(blanks(2));
        return expected;
    }();
}

void TestFilterCriteria::settingAColumnFilterReplacesOnlyThatColumn()
{
    QFETCH(FilterCriteria, before);
    QFETCH(QList<FilterCondition>, conditions);
    QFETCH(FilterBoolOperator, op);
    QFETCH(FilterCriteria, after);
    // An empty list names no column, so those rows target column 1.
    const int column = conditions.isEmpty() ? 1 : conditions.first().column();

    // GIVEN criteria, the column perhaps filtered already
    FilterCriteria criteria = before;

    // WHEN the column's filter is set
    criteria.setColumnFilter(column, conditions, op);

    // THEN the column holds those conditions alone, and the other columns keep theirs
    QCOMPARE(criteria, after);
    QCOMPARE(criteria.columnFilter(column).conditions, conditions);
    // An empty list must leave the column unfiltered.
    QCOMPARE(criteria.filtersColumn(column), !conditions.isEmpty());
}

void TestFilterCriteria::operatorLists_data()
{
    QTest::addColumn<FilterFieldKind>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("periods");

    // Text and integer columns share 14 operators without ThisWeek; date-time has 26, including
    // ThisWeek.
    QTest::newRow("text") << FilterFieldKind::Text << 14 << false;
    QTest::newRow("integer") << FilterFieldKind::Integer << 14 << false;
    QTest::newRow("date-time") << FilterFieldKind::DateTime << 26 << true;
}

void TestFilterCriteria::operatorLists()
{
    QFETCH(FilterFieldKind, kind);
    QFETCH(int, count);
    QFETCH(bool, periods);

    const QList<FilterOperator> list = FilterOperators::operatorsFor(kind);
    QCOMPARE(list.size(), count);
    QCOMPARE(list.contains(Op::ThisWeek), periods);
    QCOMPARE(list.first(), Op::Equal);
    QCOMPARE(list.last(), Op::NonBlanks);
    // Lists follow enum order, from Equal to NonBlanks.
    QVERIFY(std::is_sorted(list.begin(), list.end()));
}

void TestFilterCriteria::valueCounts_data()
{
    QTest::addColumn<FilterOperator>("op");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("negative");

    QTest::newRow("equal") << Op::Equal << 1 << false;
    QTest::newRow("not equal") << Op::NotEqual << 1 << true;
    QTest::newRow("like") << Op::Like << 1 << false;
    QTest::newRow("not like") << Op::NotLike << 1 << true;
    QTest::newRow("between") << Op::Between << 2 << false;
    QTest::newRow("not between") << Op::NotBetween << 2 << true;
    // In and NotIn take a list of any length, marked by AnyCount instead of a number.
    QTest::newRow("in") << Op::In << int(FilterOperators::AnyCount) << false;
    QTest::newRow("not in") << Op::NotIn << int(FilterOperators::AnyCount) << true;
    QTest::newRow("yesterday") << Op::Yesterday << 0 << false;
    QTest::newRow("next year") << Op::NextYear << 0 << false;
    QTest::newRow("blanks") << Op::Blanks << 0 << false;
    // NonBlanks counts as negative while Blanks does not.
    QTest::newRow("non blanks") << Op::NonBlanks << 0 << true;
}

void TestFilterCriteria::valueCounts()
{
    QFETCH(FilterOperator, op);
    QFETCH(int, count);
    QFETCH(bool, negative);

    QCOMPARE(FilterOperators::valueCount(op), count);
    QCOMPARE(FilterOperators::isNegative(op), negative);
}

void TestFilterCriteria::keysReadBack()
{
    QSet<QString> keys;
    // The date-time list is used as it is the longest, 26 operators.
    for (FilterOperator op : FilterOperators::operatorsFor(FilterFieldKind::DateTime)) {
        keys.insert(FilterOperators::key(op));
        QCOMPARE(FilterOperators::operatorFromKey(FilterOperators::key(op)), std::optional<FilterOperator>(op));
    }
    // 26 distinct keys: no two operators share a key, and each key reads back to its operator.
    QCOMPARE(keys.size(), 26);
    for (FilterBoolOperator op : {FilterBoolOperator::And, FilterBoolOperator::Or, FilterBoolOperator::NotAnd,
                                  FilterBoolOperator::NotOr})
        QCOMPARE(FilterOperators::boolOperatorFromKey(FilterOperators::key(op)), std::optional<FilterBoolOperator>(op));
    // A capitalised "Equal" is not accepted as a key, and an empty string names no bool operator;
    // both give an empty optional.
    QVERIFY(!FilterOperators::operatorFromKey(QStringLiteral("Equal")));
    QVERIFY(!FilterOperators::boolOperatorFromKey(QString()));
}

void TestFilterCriteria::namesFollowTheComponentTexts()
{
    // Before installComponentTexts the English names apply.
    QCOMPARE(FilterOperators::name(Op::GreaterEqual), QStringLiteral("is greater than or equal to"));
    QCOMPARE(FilterOperators::name(FilterBoolOperator::NotOr), QStringLiteral("NOT OR"));
    installComponentTexts();
    QCOMPARE(FilterOperators::name(Op::GreaterEqual), QStringLiteral("e' maggiore o uguale a"));
    QCOMPARE(FilterOperators::name(Op::NotIn), QStringLiteral("non incluso"));
    // ThisMonth stays English after the install, so names without an Italian text keep the English
    // one.
    QCOMPARE(FilterOperators::name(Op::ThisMonth), QStringLiteral("is this month"));
    QCOMPARE(FilterOperators::name(FilterBoolOperator::And), QStringLiteral("AND"));
}

// Runs without a GUI: these tests make no widgets.
QTEST_GUILESS_MAIN(TestFilterCriteria)
#include "tst_filtercriteria.moc"
