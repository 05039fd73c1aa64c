/*
 * Tests ComponentTexts: every catalogue text's English default is checked against a tab-separated
 * table kept beside the tests, identities must be unique, and the replacement registry is
 * exercised. The registry's rules, as the tests show them: replacements are keyed by default text
 * ignoring letter case, texts with equal defaults share one entry, the first spelling of a key is
 * kept while later registrations change the replacement, and clearing brings the defaults back.
 * init clears the registry before each test, so each replacement count starts at zero.
 */
#include "platform/texts/ComponentTexts.h"
#include "tests/support/ComponentTextRows.h"

#include <QSet>
#include <QtTest>

// Lets ComponentText serve as a QTest column type and be read with QFETCH.
Q_DECLARE_METATYPE(ComponentText)

namespace {

using ComponentTextRows::allTexts;

// The data directory comes from a build-defined macro and is joined to the file name by adjacent
// string literals.
QString tableFile() { return QStringLiteral(CALLISTRO_TEST_DATA "/english-texts.tsv"); }

} // namespace

class TestComponentTexts : public QObject
{
    Q_OBJECT

private slots:
    void init() { ComponentTexts::clearReplacements(); }
    // Clearing once more after the last test leaves the process-wide registry empty.
    void cleanupTestCase() { ComponentTexts::clearReplacements(); }

    void tableNamesEveryTextOnce();
    void defaults_data();
    void defaults();
    void identitiesAreUnique();

    void unregisteredTextReadsDefault();
    void keysIgnoreLetterCase_data();
    void keysIgnoreLetterCase();
    void laterRegistrationKeepsFirstSpelling();
    void registeringTheDefaultAgainChangesNothing();
    void sharedDefaultsShareOneEntry();
    void clearBringsDefaultsBack();
};

// The English texts are kept in a file, apart from the catalogues they are checked against.
void TestComponentTexts::tableNamesEveryTextOnce()
{
    // read returns no rows when the file cannot be opened, and then the second loop fails for
    // every catalogue text; a malformed or unknown line fails the first check.
    const QList<ComponentTextRows::Row> rows = ComponentTextRows::read(tableFile());
    QSet<QString> named;
    for (const ComponentTextRows::Row &row : rows) {
        QVERIFY2(row.text, qPrintable(row.identity + QStringLiteral(": no such text")));
        QVERIFY2(!named.contains(row.identity), qPrintable(row.identity + QStringLiteral(": named twice")));
        named.insert(row.identity);
    }
    for (const ComponentText &text : allTexts)
        QVERIFY2(named.contains(ComponentTextRows::identity(text)), qPrintable(ComponentTextRows::identity(text)));
}

void TestComponentTexts::defaults_data()
{
    QTest::addColumn<ComponentText>("text");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("english");

    for (const ComponentTextRows::Row &row : ComponentTextRows::read(tableFile())) {
        // Rows with no catalogue text are skipped here, since tableNamesEveryTextOnce already
        // reports them; the group is the identity up to its first slash.
        if (row.text)
            QTest::newRow(qPrintable(row.identity)) << *row.text << row.identity.section(u'/', 0, 0) << row.shown;
    }
}

void TestComponentTexts::defaults()
{
    QFETCH(ComponentText, text);
    QFETCH(QString, group);
    QFETCH(QString, english);

    QCOMPARE(QString::fromLatin1(text.group), group);
    QCOMPARE(text.defaultString(), english);
    // With the registry cleared by init, text() must give the default unchanged.
    QCOMPARE(ComponentTexts::text(text), english);
}

void TestComponentTexts::identitiesAreUnique()
{
    QSet<QString> seen;
    for (const ComponentText &text : allTexts) {
        const QString identity = ComponentTextRows::identity(text);
        QVERIFY2(!seen.contains(identity), qPrintable(identity));
        seen.insert(identity);
    }
    // Two different catalogue entries compare unequal, and an entry equals itself.
    QCOMPARE(FilterControlTexts::GroupAnd == FilterControlTexts::CustomFilterAnd, false);
    QCOMPARE(FilterControlTexts::GroupAnd == FilterControlTexts::GroupAnd, true);
}

void TestComponentTexts::unregisteredTextReadsDefault()
{
    // A replacement for one text leaves the others at their English defaults.
    ComponentTexts::registerReplacement(GridTexts::NoDataToDisplay, QStringLiteral("<Nessuna riga da mostrare>"));

    QCOMPARE(ComponentTexts::text(GridTexts::NoDataToDisplay), QStringLiteral("<Nessuna riga da mostrare>"));
    QCOMPARE(ComponentTexts::text(GridTexts::FilterIsEmpty), QStringLiteral("<Filter is Empty>"));
    QCOMPARE(ComponentTexts::text(EditorTexts::DateToday), QStringLiteral("Today"));
}

void TestComponentTexts::keysIgnoreLetterCase_data()
{
    QTest::addColumn<QString>("registeredDefault");
    QTest::addColumn<ComponentText>("read");

    // The key is a default text, not a text identity, matched ignoring case; the last row shows
    // that a key reaches a text in any group whose default matches, and in every row only one
    // entry is made.
    QTest::newRow("lower key, upper default") << QStringLiteral("and") << FilterControlTexts::GroupAnd;
    QTest::newRow("upper key, lower default") << QStringLiteral("OR") << FilterTexts::Or;
    QTest::newRow("mixed case") << QStringLiteral("cUSTOMIZE...") << GridTexts::FilterCustomize;
    QTest::newRow("same text, other group") << QStringLiteral("OK") << EditorTexts::DateOk;
}

void TestComponentTexts::keysIgnoreLetterCase()
{
    QFETCH(QString, registeredDefault);
    QFETCH(ComponentText, read);

    ComponentTexts::registerReplacement(registeredDefault, QStringLiteral("replaced"));

    QCOMPARE(ComponentTexts::text(read), QStringLiteral("replaced"));
    QCOMPARE(ComponentTexts::replacementCount(), 1);
}

void TestComponentTexts::laterRegistrationKeepsFirstSpelling()
{
    // Both registrations land in one entry because their defaults match ignoring case: the key
    // keeps the spelling of the first registration, the replacement comes from the last, and an
    // unregistered key gives a null string.
    ComponentTexts::registerReplacement(FilterControlTexts::GroupAnd, QStringLiteral("AND"));
    ComponentTexts::registerReplacement(FilterTexts::And, QStringLiteral("E"));

    QCOMPARE(ComponentTexts::replacementCount(), 1);
    QCOMPARE(ComponentTexts::replacementKey(QStringLiteral("and")), QStringLiteral("AND"));
    QCOMPARE(ComponentTexts::text(FilterControlTexts::GroupAnd), QStringLiteral("E"));
    QCOMPARE(ComponentTexts::text(FilterTexts::And), QStringLiteral("E"));
    QVERIFY(ComponentTexts::replacementKey(QStringLiteral("or")).isNull());
}

void TestComponentTexts::registeringTheDefaultAgainChangesNothing()
{
    // Registering a default as its own replacement still makes an entry, but what is read stays
    // the same.
    ComponentTexts::registerReplacement(FilterControlTexts::CustomFilterCaption,
                                        FilterControlTexts::CustomFilterCaption.defaultString());

    QCOMPARE(ComponentTexts::replacementCount(), 1);
    QCOMPARE(ComponentTexts::text(FilterControlTexts::CustomFilterCaption), QStringLiteral("Custom Filter"));
}

void TestComponentTexts::sharedDefaultsShareOneEntry()
{
    // FilterControlTexts::Ok and EditorTexts::DateOk share one default, so a single entry serves
    // both.
    ComponentTexts::registerReplacement(FilterControlTexts::Ok, QStringLiteral("Va bene"));

    QCOMPARE(ComponentTexts::text(EditorTexts::DateOk), QStringLiteral("Va bene"));
    QCOMPARE(ComponentTexts::replacementCount(), 1);
}

void TestComponentTexts::clearBringsDefaultsBack()
{
    ComponentTexts::registerReplacement(GridTexts::GroupByBoxHint, QStringLiteral("x"));
    // After clearing, the registry is empty and the text reads its default again.
    ComponentTexts::clearReplacements();

    QCOMPARE(ComponentTexts::replacementCount(), 0);
    QCOMPARE(ComponentTexts::text(GridTexts::GroupByBoxHint),
             QStringLiteral("Drag a column header here to group by that column"));
}

// Creates a QCoreApplication rather than a GUI application, since no widgets are needed.
QTEST_GUILESS_MAIN(TestComponentTexts)
#include "tst_componenttexts.moc"
