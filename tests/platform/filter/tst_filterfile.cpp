/*
 * Exercises FilterFile, which writes a FilterCriteria tree to a JSON filter file and reads it back
 * against a TableSource whose columns the file names. Helpers in the anonymous namespace build two
 * things: a tree using every group operator and value kind, and hand-assembled JSON texts sized to
 * sit exactly at, or just past, each reading limit. Round trips go through save and open in a
 * temporary directory. Refusals go through fromJson or open and compare the DataError message,
 * which names the file by its bare name. Where open fails, the test also checks that the criteria
 * passed in still equal the current() filter they started as.
 */
#include "TableSource.h"

#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterFile.h"
#include "platform/memdata/DataError.h"
#include "platform/texts/ComponentTexts.h"
#include "tests/support/LocalZone.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

using Op = FilterOperator;

// One of everything a file must carry.
FilterCriteria everything()
{
    FilterCriteria criteria;
    FilterGroup &root = criteria.root();
    // An Or root, so the round trip must also keep the root's own operator, not only those of
    // nested groups.
    root.setBoolOperator(FilterBoolOperator::Or);
    root.addCondition(FilterCondition(TableSource::Nome, Op::Like, {FilterValue(QStringLiteral("%ro%"))}));
    // A quote, an apostrophe and an accented letter must survive JSON escaping and compare equal
    // after the round trip, next to a null QString entry in the same list.
    root.addCondition(FilterCondition(TableSource::Nome, Op::In,
                                      {FilterValue(QStringLiteral("D'Angelo \"il\" \u00c8")), FilterValue(QString())}));
    FilterGroup &notAnd = root.addGroup(FilterBoolOperator::NotAnd);
    // Bounds of two integer spellings: a negative qint64, and 9007199254740992, which is 2^53, the
    // edge of the range in which a double holds every whole number.
    notAnd.addCondition(FilterCondition(TableSource::Numero, Op::Between,
                                        {FilterValue(QVariant::fromValue(qint64(-5))), FilterValue(9007199254740992LL)}));
    // A period operator carrying no values at all.
    notAnd.addCondition(FilterCondition(TableSource::Data, Op::LastMonth));
    FilterGroup &notOr = notAnd.addGroup(FilterBoolOperator::NotOr);
    // The milliseconds and the display text travel with the value; the test reads the milliseconds
    // back directly after the round trip.
    notOr.addCondition(FilterCondition(TableSource::Data, Op::Equal,
                                       {FilterValue(QDateTime(QDate(2024, 5, 15), QTime(10, 30, 0, 123)),
                                                    QStringLiteral("15/05/2024 10:30:00"))}));
    // A plain QDate here, then a date written as text for the same column.
    notOr.addCondition(FilterCondition(TableSource::Data, Op::Less, {FilterValue(QDate(2024, 1, 2))}));
    notOr.addCondition(FilterCondition(TableSource::Data, Op::Greater, {FilterValue(QStringLiteral("02/01/2024"))}));
    // An empty FilterValue, standing for a blank.
    notOr.addCondition(FilterCondition(TableSource::Numero, Op::Equal, {FilterValue()}));
    // An empty group, so the file must also carry groups without items.
    notAnd.addGroup(FilterBoolOperator::And);
    root.addCondition(FilterCondition(TableSource::Nome, Op::NonBlanks));
    return criteria;
}

// A one-condition filter standing for whatever is in place before an open; tests compare against a
// fresh copy to see whether a refused open changed it.
FilterCriteria current()
{
    FilterCriteria criteria;
    criteria.root().addCondition(FilterCondition(TableSource::Numero, Op::Equal, {FilterValue(QVariant::fromValue(qint64(7)))}));
    return criteria;
}

QString fixture(const char *name)
{
    // Pastes CALLISTRO_TEST_DATA and a slash together as literals, then appends the fixture's
    // name.
    return QStringLiteral(CALLISTRO_TEST_DATA "/") + QString::fromLatin1(name);
}

QByteArray withRoot(const char *root)
{
    // Wraps a root group in the top-level object the reader takes as version 1 of the format; root
    // is spliced in unescaped, so callers pass ready-made JSON.
    return QByteArray(R"({"format": "Callistro filter", "version": 1, "root": )") + root + '}';
}

QByteArray withRoot(const QByteArray &root)
{
    return withRoot(root.constData());
}

QByteArray nameIs(const QByteArray &text)
{
    // A Nome-equal-text condition; text goes between the quotes as it is, so it must hold no quote
    // or backslash.
    return R"({"column": "Nome", "operator": "equal", "values": [{"text": ")" + text + R"("}]})";
}

// count conditions in the root group.
QByteArray conditions(int count)
{
    QByteArrayList items;
    for (int i = 0; i < count; ++i)
        items << nameIs(QByteArray::number(i));
    // For count 3 the items are three conditions with texts 0, 1 and 2, all in one And root, so
    // the depth stays 1.
    return withRoot(R"({"operator": "and", "items": [)" + items.join(',') + "]}");
}

// depth groups one inside the other, the root counted, with one condition in the deepest.
QByteArray nested(int depth)
{
    // nested(3) gives or(or(and(condition))): the innermost And holds the condition and each loop
    // pass wraps one more Or around it; depth 1 skips the loop.
    QByteArray group = R"({"operator": "and", "items": [)" + nameIs("a") + "]}";
    for (int i = 1; i < depth; ++i)
        group = R"({"operator": "or", "items": [)" + group + "]}";
    return withRoot(group);
}

QByteArray oneText(qsizetype length)
{
    // The condition sits directly under the root, so only the text's length varies between the
    // rows that use this.
    return withRoot(R"({"operator": "and", "items": [)" + nameIs(QByteArray(length, 'x')) + "]}");
}

// A list of count values of length characters each.
QByteArray oneList(int count, qsizetype length)
{
    QByteArrayList values;
    for (int i = 0; i < count; ++i)
        values << R"({"text": ")" + QByteArray(length, 'x') + R"("})";
    // All values belong to one In condition and each stays well under MaxValueLength, so a refusal
    // here can only come from the list taken as a whole.
    return withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "in", "values": [)"
                    + values.join(',') + "]}]}");
}

int conditionCount(const FilterGroup &group)
{
    // Counts leaf conditions through every nested group; empty groups add nothing. everything()
    // gives 9: three at the root, two in the NotAnd group, four in the NotOr group.
    int n = 0;
    for (int i = 0; i < group.count(); ++i)
        n += group.at(i).isGroup() ? conditionCount(group.at(i).group()) : 1;
    return n;
}

int depthOf(const FilterGroup &group)
{
    // The root counts as 1 and each level of groups below adds one, empty groups included: a flat
    // root gives 1, nested(3) gives 3 and everything() gives 3.
    int deepest = 0;
    for (int i = 0; i < group.count(); ++i) {
        if (group.at(i).isGroup())
            deepest = std::max(deepest, depthOf(group.at(i).group()));
    }
    return deepest + 1;
}

} // namespace

// QtTest runs each private slot as a test; each _data slot fills a table whose rows run the slot
// of the same name once apiece.
class TestFilterFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs once after the last test and drops any installed text replacements.
    void cleanupTestCase() { ComponentTexts::clearReplacements(); }

    void saveThenOpenRestoresTheTree();
    void fileNamesColumnsAndFormat();
    void readsAHandWrittenFile();
    void refusesFiles_data();
    void refusesFiles();
    void refusedFileLeavesCurrentFilter_data();
    void refusedFileLeavesCurrentFilter();
    void missingFileIsRefused();
    void unwritablePlaceIsRefused();
    void readsUpToTheLimits_data();
    void readsUpToTheLimits();
    void refusesBeyondTheLimits_data();
    void refusesBeyondTheLimits();
    void refusesAFileLargerThanTenMegabytes();
    void readsDateTimesAsWritten_data();
    void readsDateTimesAsWritten();
};

void TestFilterFile::saveThenOpenRestoresTheTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("prova.flt"));
    const TableSource source;

    FilterFile::save(fileName, everything(), source);
    // restored starts as the current() filter, so the equality below also shows that open replaces
    // the tree rather than adding to it.
    FilterCriteria restored = current();
    FilterFile::open(fileName, source, restored);

    QCOMPARE(restored, everything());
    // Path to the date-time condition: root item 2 is the NotAnd group, its item 2 is the NotOr
    // group, and that group's item 0 holds 10:30:00.123; reading msec checks the milliseconds
    // directly.
    QCOMPARE(restored.root().at(2).group().at(2).group().at(0).condition().value().value().toDateTime().time().msec(), 123);
}

void TestFilterFile::fileNamesColumnsAndFormat()
{
    // The JSON text is parsed back with QJsonDocument so that single fields can be checked.
    const QJsonObject top = QJsonDocument::fromJson(FilterFile::toJson(current(), TableSource())).object();

    QCOMPARE(top.value(QLatin1String("format")).toString(), QStringLiteral("Callistro filter"));
    QCOMPARE(top.value(QLatin1String("version")).toInt(), 1);
    const QJsonObject item = top.value(QLatin1String("root")).toObject().value(QLatin1String("items")).toArray().at(0).toObject();
    // The column is stored by its name rather than its index, and the operator as a lower-case
    // word.
    QCOMPARE(item.value(QLatin1String("column")).toString(), QStringLiteral("Numero"));
    QCOMPARE(item.value(QLatin1String("operator")).toString(), QStringLiteral("equal"));
}

void TestFilterFile::readsAHandWrittenFile()
{
    FilterCriteria expected;
    expected.root().addCondition(FilterCondition(TableSource::Nome, Op::Like, {FilterValue(QStringLiteral("%ro%"))}));
    // The fixture must give, in this order, a date value with its display text and an end-of-month
    // date-time without one.
    expected.root().addCondition(FilterCondition(TableSource::Data, Op::Between,
                                                 {FilterValue(QDate(2024, 5, 1), QStringLiteral("01/05/2024")),
                                                  FilterValue(QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)))}));

    // load returns the criteria it reads, where open fills in the criteria it is given.
    QCOMPARE(FilterFile::load(fixture("two-columns.flt"), TableSource()), expected);
}

void TestFilterFile::refusesFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");

    // A wrong format marker or version gives the first message; once the file is recognised, any
    // fault in the tree gives the second. An unknown column has a message of its own that names
    // it.
    const QString notFilter = QStringLiteral("The file x.flt is not a filter file");
    const QString damaged = QStringLiteral("The filter file x.flt is damaged");

    QTest::newRow("empty") << QByteArray() << notFilter;
    QTest::newRow("not JSON") << QByteArray("Nome like %ro%") << notFilter;
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << notFilter;
    QTest::newRow("no format") << QByteArray(R"({"version": 1, "root": {"operator": "and", "items": []}})") << notFilter;
    QTest::newRow("other format") << QByteArray(R"({"format": "Other", "version": 1, "root": {}})") << notFilter;
    // A higher version counts as not a filter file, not as a damaged one.
    QTest::newRow("newer version") << QByteArray(R"({"format": "Callistro filter", "version": 2, "root": {}})") << notFilter;
    QTest::newRow("no root") << QByteArray(R"({"format": "Callistro filter", "version": 1})") << damaged;
    QTest::newRow("root not a group") << withRoot(R"([])") << damaged;
    QTest::newRow("unknown group operator") << withRoot(R"({"operator": "xor", "items": []})") << damaged;
    QTest::newRow("items not a list") << withRoot(R"({"operator": "and", "items": {}})") << damaged;
    QTest::newRow("item not an object") << withRoot(R"({"operator": "and", "items": [3]})") << damaged;
    QTest::newRow("unknown operator")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "near", "values": []}]})") << damaged;
    QTest::newRow("operator not for the column")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "today", "values": []}]})") << damaged;
    // Between needs two values, so one is too few.
    QTest::newRow("too few values")
        << withRoot(R"({"operator": "and", "items": [{"column": "Numero", "operator": "between", "values": [{"integer": 1}]}]})")
        << damaged;
    QTest::newRow("empty list")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "in", "values": []}]})") << damaged;
    QTest::newRow("integer for a text column")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "equal", "values": [{"integer": 1}]}]})")
        << damaged;
    // Integers must be whole and fit in 64 bits, so both 1.5 and 1e30 are refused.
    QTest::newRow("fractional integer")
        << withRoot(R"({"operator": "and", "items": [{"column": "Numero", "operator": "equal", "values": [{"integer": 1.5}]}]})")
        << damaged;
    QTest::newRow("integer out of range")
        << withRoot(R"({"operator": "and", "items": [{"column": "Numero", "operator": "equal", "values": [{"integer": 1e30}]}]})")
        << damaged;
    QTest::newRow("impossible date")
        << withRoot(R"({"operator": "and", "items": [{"column": "Data", "operator": "equal", "values": [{"date": "2024-02-30"}]}]})")
        << damaged;
    // A value object names exactly one kind; two kinds together are refused, and so is a kind the
    // reader does not know.
    QTest::newRow("value of two kinds")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "equal", "values": [{"text": "a", "integer": 1}]}]})")
        << damaged;
    QTest::newRow("unknown value kind")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "equal", "values": [{"colour": "red"}]}]})")
        << damaged;
    QTest::newRow("display not a text")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "equal", "values": [{"text": "a", "display": 2}]}]})")
        << damaged;
    // The broken condition sits three groups down, so the checks must reach nested items.
    QTest::newRow("fault deep down")
        << withRoot(R"({"operator": "and", "items": [{"operator": "or", "items": [{"operator": "and", "items": [{"column": "Numero"}]}]}]})")
        << damaged;
    QTest::newRow("unknown column")
        << withRoot(R"({"operator": "and", "items": [{"column": "Colore", "operator": "blanks", "values": []}]})")
        << QStringLiteral("The filter file x.flt names a column that does not exist here: Colore");
}

void TestFilterFile::refusesFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);

    try {
        // The name is used only in the message; no file is read. Any exception other than
        // DataError escapes and fails the row.
        FilterFile::fromJson(contents, TableSource(), QStringLiteral("x.flt"));
        QFAIL("accepted");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestFilterFile::refusedFileLeavesCurrentFilter_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");

    // The fixture paths are full paths, yet the messages carry only the file name.
    QTest::newRow("cut short") << fixture("damaged.flt") << QStringLiteral("The file damaged.flt is not a filter file");
    QTest::newRow("another program's") << fixture("foreign.flt") << QStringLiteral("The file foreign.flt is not a filter file");
}

void TestFilterFile::refusedFileLeavesCurrentFilter()
{
    QFETCH(QString, fileName);
    QFETCH(QString, message);

    // criteria starts as current() and must still equal it after the refused open.
    FilterCriteria criteria = current();
    try {
        FilterFile::open(fileName, TableSource(), criteria);
        QFAIL("accepted");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(criteria, current());
}

void TestFilterFile::missingFileIsRefused()
{
    QTemporaryDir dir;
    FilterCriteria criteria = current();
    try {
        // The temporary directory is empty, so this file does not exist.
        FilterFile::open(dir.filePath(QStringLiteral("nessuno.flt")), TableSource(), criteria);
        QFAIL("accepted");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), QStringLiteral("Can't open the filter file nessuno.flt"));
    }
    QCOMPARE(criteria, current());
}

void TestFilterFile::unwritablePlaceIsRefused()
{
    QTemporaryDir dir;
    // The manca subdirectory is never created, so the file cannot be opened for writing.
    const QString fileName = dir.filePath(QStringLiteral("manca/prova.flt"));
    try {
        FilterFile::save(fileName, current(), TableSource());
        QFAIL("saved");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), QStringLiteral("Can't save the filter file prova.flt"));
    }
    // A refused save must not leave even an empty file behind.
    QVERIFY(!QFile::exists(fileName));
}

void TestFilterFile::readsUpToTheLimits_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<int>("depth");

    // Each row sits exactly on one limit and gives the condition count and depth the reader must
    // produce; the list row has two values of MaxValueLength / 2 - 1 characters each.
    QTest::newRow("10000 conditions") << conditions(FilterFile::MaxConditions) << FilterFile::MaxConditions << 1;
    QTest::newRow("groups 64 deep") << nested(FilterFile::MaxDepth) << 1 << FilterFile::MaxDepth;
    QTest::newRow("a value of 64 KB") << oneText(FilterFile::MaxValueLength) << 1 << 1;
    QTest::newRow("a list of 64 KB") << oneList(2, FilterFile::MaxValueLength / 2 - 1) << 1 << 1;
}

void TestFilterFile::readsUpToTheLimits()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, conditions);
    QFETCH(int, depth);

    const FilterCriteria criteria = FilterFile::fromJson(contents, TableSource(), QStringLiteral("x.flt"));
    QCOMPARE(conditionCount(criteria.root()), conditions);
    QCOMPARE(depthOf(criteria.root()), depth);
}

void TestFilterFile::refusesBeyondTheLimits_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");

    QTest::newRow("10001 conditions") << conditions(FilterFile::MaxConditions + 1)
                                      << QStringLiteral("The filter file x.flt holds more than 10000 conditions");
    // Three Or groups of 3334 conditions each make 10002 in all, while no single group passes
    // 10000, so the count is taken over the whole tree.
    const QByteArray group = R"({"operator": "or", "items": [)" + QByteArrayList(3334, nameIs("a")).join(',') + "]}";
    QTest::newRow("10002 conditions in three groups")
        << withRoot(R"({"operator": "and", "items": [)" + QByteArrayList(3, group).join(',') + "]}")
        << QStringLiteral("The filter file x.flt holds more than 10000 conditions");
    QTest::newRow("groups 65 deep") << nested(FilterFile::MaxDepth + 1)
                                    << QStringLiteral("The filter file x.flt nests groups more than 64 deep");
    // Far deeper than the limit, yet the message is the same as one level over.
    QTest::newRow("groups 2000 deep") << nested(2000) << QStringLiteral("The filter file x.flt nests groups more than 64 deep");
    QTest::newRow("a value over 64 KB") << oneText(FilterFile::MaxValueLength + 1)
                                        << QStringLiteral("The filter file x.flt holds a value longer than 64 KB");
    QTest::newRow("a list over 64 KB") << oneList(3, FilterFile::MaxValueLength / 3)
                                       << QStringLiteral("The filter file x.flt holds a value longer than 64 KB");
    QTest::newRow("a display text over 64 KB")
        << withRoot(R"({"operator": "and", "items": [{"column": "Nome", "operator": "equal", "values": [{"text": "a", "display": ")"
                    + QByteArray(FilterFile::MaxValueLength + 1, 'x') + R"("}]}]})")
        << QStringLiteral("The filter file x.flt holds a value longer than 64 KB");
    // The contents are only blanks, which are not JSON, yet the message is the size one, so the
    // size is checked before the contents are parsed.
    QTest::newRow("over 10 MB") << QByteArray(FilterFile::MaxFileBytes + 1, ' ')
                                << QStringLiteral("The filter file x.flt is larger than 10 MB");
}

void TestFilterFile::refusesBeyondTheLimits()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);

    try {
        FilterFile::fromJson(contents, TableSource(), QStringLiteral("x.flt"));
        QFAIL("accepted");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestFilterFile::refusesAFileLargerThanTenMegabytes()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("grande.flt"));
    // A good filter, blanks after it beyond the limit: the size alone refuses it.
    QByteArray contents = conditions(1);
    // Pads with blanks to exactly MaxFileBytes + 1 bytes; blanks after a JSON object still leave
    // valid JSON, so only the size can refuse it.
    contents += QByteArray(FilterFile::MaxFileBytes + 1 - contents.size(), ' ');
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
    file.close();

    FilterCriteria criteria = current();
    try {
        FilterFile::open(fileName, TableSource(), criteria);
        QFAIL("accepted");
    } catch (const DataError &error) {
        QCOMPARE(error.message(), QStringLiteral("The filter file grande.flt is larger than 10 MB"));
    }
    QCOMPARE(criteria, current());
    // Dropping one blank brings the file to exactly MaxFileBytes, which must be read.
    QVERIFY(file.resize(FilterFile::MaxFileBytes));
    FilterFile::open(fileName, TableSource(), criteria);
    // At the limit the open succeeds, and the file's single condition is read.
    QCOMPARE(conditionCount(criteria.root()), 1);
}

// Every date-time in a file is a wall-clock value, also where the zone skips it.
void TestFilterFile::readsDateTimesAsWritten_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");

    // Each row writes a wall-clock time that the named zone skips, as the row name says, with the
    // milliseconds spelled out.
    QTest::newRow("Rome, spring forward") << QByteArray("Europe/Rome") << QStringLiteral("2024-03-31T02:30:00.000")
                                          << QDate(2024, 3, 31) << QTime(2, 30);
    QTest::newRow("Sao Paulo, midnight skipped") << QByteArray("America/Sao_Paulo") << QStringLiteral("2018-11-04T00:00:00.000")
                                                 << QDate(2018, 11, 4) << QTime(0, 0);
    QTest::newRow("Apia, day skipped") << QByteArray("Pacific/Apia") << QStringLiteral("2011-12-30T12:00:00.250")
                                       << QDate(2011, 12, 30) << QTime(12, 0, 0, 250);
    QTest::newRow("Lord Howe, half hour skipped") << QByteArray("Australia/Lord_Howe")
                                                  << QStringLiteral("2024-10-06T02:15:00.000") << QDate(2024, 10, 6)
                                                  << QTime(2, 15);
}

void TestFilterFile::readsDateTimesAsWritten()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, written);
    QFETCH(QDate, date);
    QFETCH(QTime, time);

    // The zone comes from the row, and local stays alive until the end of the function, covering
    // both the read and the write.
    const LocalZone local(zone);
    const QByteArray contents = withRoot(R"({"operator": "and", "items": [{"column": "Data", "operator": "equal", "values": [{"dateTime": ")"
                                         + written.toLatin1() + R"("}]}]})");
    // The dateTime text carries no zone offset; its date and time must come back unchanged even
    // though the local zone skips that moment.
    const FilterCriteria criteria = FilterFile::fromJson(contents, TableSource(), QStringLiteral("x.flt"));
    const QDateTime read = criteria.root().at(0).condition().value().value().toDateTime();
    // Date and time are compared separately, as the wall-clock fields that were written.
    QCOMPARE(read.date(), date);
    QCOMPARE(read.time(), time);
    // And back as it was.
    QVERIFY(FilterFile::toJson(criteria, TableSource()).contains(written.toLatin1()));
}

QTEST_GUILESS_MAIN(TestFilterFile)
#include "tst_filterfile.moc"
