/*
 * Checks the Italian replacement table that installComponentTexts puts in place: its entry count,
 * a data file of expected texts, the capitalised AND and OR, texts left in English, texts built
 * from several pieces, and a second installation. init clears the replacements and installs them
 * again before each test, so each test sees one fresh installation whatever ran before it. The
 * data-driven tests pass ComponentText values through QTest rows and fetch them back with QFETCH.
 */
#include "i18n/UCXTRANSLATE.h"
#include "platform/texts/ComponentTexts.h"
#include "tests/support/ComponentTextRows.h"

#include <QSet>
#include <QtTest>

// Registers ComponentText with the meta-type system so it can be a QTest column type and be read
// back with QFETCH.
Q_DECLARE_METATYPE(ComponentText)

namespace {

// What the user reads, kept in a file apart from the translation table it is checked against.
QString tableFile() { return QStringLiteral(CALLISTRO_TEST_DATA "/italian-texts.tsv"); }

} // namespace

class TestUcxTranslate : public QObject
{
    Q_OBJECT

private slots:
    // Clearing before installing means the count checks see one installation, even after
    // installingTwiceChangesNothing has installed a second time.
    void init()
    {
        ComponentTexts::clearReplacements();
        installComponentTexts();
    }
    // Runs once after the last test, so no replacement stays installed once this test object is
    // done.
    void cleanupTestCase() { ComponentTexts::clearReplacements(); }

    void leavesEightySixEntries();
    void expectedTextsCoverTheTranslation();
    void everyNamedTextReadsItsReplacement_data();
    void everyNamedTextReadsItsReplacement();
    void andAndOrReadInCapitals_data();
    void andAndOrReadInCapitals();
    void sharedEntriesKeepTheirFirstSpelling();
    void textsTheTableDoesNotNameStayEnglish_data();
    void textsTheTableDoesNotNameStayEnglish();
    void fileTypeListKeepsItsPattern();
    void composedTexts();
    void installingTwiceChangesNothing();
};

void TestUcxTranslate::leavesEightySixEntries()
{
    // Pins the table's size: an entry added or dropped fails here even when the texts checked
    // elsewhere still read right.
    QCOMPARE(ComponentTexts::replacementCount(), 86);
}

// Checks the file against the installed table both ways: each row names a real text exactly once,
// and each text the installation changed has a row.
void TestUcxTranslate::expectedTextsCoverTheTranslation()
{
    const QList<ComponentTextRows::Row> rows = ComponentTextRows::read(tableFile());
    QVERIFY(!rows.isEmpty());
    QSet<QString> named;
    for (const ComponentTextRows::Row &row : rows) {
        // row.text is empty when the row's identity matches no known text.
        QVERIFY2(row.text, qPrintable(row.identity + QStringLiteral(": no such text")));
        QVERIFY2(!named.contains(row.identity), qPrintable(row.identity + QStringLiteral(": named twice")));
        named.insert(row.identity);
    }
    // A text the translation changes and the file leaves out would go unchecked.
    for (const ComponentText &text : ComponentTextRows::allTexts) {
        // A text still reading its default string was not changed by the installation, so the file
        // may leave it out.
        if (ComponentTexts::text(text) != text.defaultString())
            QVERIFY2(named.contains(ComponentTextRows::identity(text)), qPrintable(ComponentTextRows::identity(text)));
    }
}

void TestUcxTranslate::everyNamedTextReadsItsReplacement_data()
{
    QTest::addColumn<ComponentText>("text");
    QTest::addColumn<QString>("shown");

    for (const ComponentTextRows::Row &row : ComponentTextRows::read(tableFile())) {
        // Rows naming no text are skipped here because expectedTextsCoverTheTranslation reports
        // them, and dereferencing row.text needs a value.
        if (row.text)
            QTest::newRow(qPrintable(row.identity)) << *row.text << row.shown;
    }
}

void TestUcxTranslate::everyNamedTextReadsItsReplacement()
{
    QFETCH(ComponentText, text);
    QFETCH(QString, shown);

    QCOMPARE(ComponentTexts::text(text), shown);
}

// Both AND rows and both OR rows, from the filter control texts and the filter texts, must read in
// capitals once installed.
void TestUcxTranslate::andAndOrReadInCapitals_data()
{
    QTest::addColumn<ComponentText>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("group AND") << FilterControlTexts::GroupAnd << QStringLiteral("AND");
    QTest::newRow("custom dialog AND") << FilterControlTexts::CustomFilterAnd << QStringLiteral("AND");
    QTest::newRow("filter text and") << FilterTexts::And << QStringLiteral("AND");
    QTest::newRow("group OR") << FilterControlTexts::GroupOr << QStringLiteral("OR");
    QTest::newRow("custom dialog OR") << FilterControlTexts::CustomFilterOr << QStringLiteral("OR");
    QTest::newRow("filter text or") << FilterTexts::Or << QStringLiteral("OR");
    // GroupNotAnd is checked beside them so the capital AND cannot show up in place of NOT AND.
    QTest::newRow("NOT AND keeps its own entry") << FilterControlTexts::GroupNotAnd << QStringLiteral("NOT AND");
}

void TestUcxTranslate::andAndOrReadInCapitals()
{
    QFETCH(ComponentText, text);
    QFETCH(QString, shown);

    QCOMPARE(ComponentTexts::text(text), shown);
}

void TestUcxTranslate::sharedEntriesKeepTheirFirstSpelling()
{
    // replacementKey finds a key whatever case it is asked in and returns the spelling the table
    // holds: 'and' gives 'AND', while 'NOT' gives 'not'.
    QCOMPARE(ComponentTexts::replacementKey(QStringLiteral("and")), QStringLiteral("AND"));
    QCOMPARE(ComponentTexts::replacementKey(QStringLiteral("or")), QStringLiteral("OR"));
    QCOMPARE(ComponentTexts::replacementKey(QStringLiteral("NOT")), QStringLiteral("not"));
}

// Texts without an entry in the table keep their default English; a stray entry for one of them
// fails here.
void TestUcxTranslate::textsTheTableDoesNotNameStayEnglish_data()
{
    QTest::addColumn<ComponentText>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("custom filter caption") << FilterControlTexts::CustomFilterCaption << QStringLiteral("Custom Filter");
    QTest::newRow("last week") << FilterTexts::LastWeek << QStringLiteral("is last week");
    QTest::newRow("next year") << FilterTexts::NextYear << QStringLiteral("is next year");
    QTest::newRow("calendar Today") << EditorTexts::DateToday << QStringLiteral("Today");
    QTest::newRow("calendar Clear") << EditorTexts::DateClear << QStringLiteral("Clear");
    QTest::newRow("calendar Now") << EditorTexts::DateNow << QStringLiteral("Now");
    QTest::newRow("calendar OK, shared with the dialogs") << EditorTexts::DateOk << QStringLiteral("OK");
    QTest::newRow("invalid date") << EditorTexts::InvalidDate << QStringLiteral("Invalid Date");
    QTest::newRow("customisation form") << GridTexts::CustomizationCaption << QStringLiteral("Customization");
    QTest::newRow("export error") << GridTexts::CannotCreateExportFile
                                  << QStringLiteral("Can't create the export output file");
}

void TestUcxTranslate::textsTheTableDoesNotNameStayEnglish()
{
    QFETCH(ComponentText, text);
    QFETCH(QString, shown);

    QCOMPARE(ComponentTexts::text(text), shown);
}

void TestUcxTranslate::fileTypeListKeepsItsPattern()
{
    // The file-type text is a description and a pattern joined by '|'; a translation that added or
    // dropped a '|' or changed '*.flt' would give other parts here.
    const QStringList parts = ComponentTexts::text(FilterControlTexts::FileTypes).split(u'|');
    QCOMPARE(parts, QStringList({QStringLiteral("Filters ( *.flt )"), QStringLiteral("*.flt")}));
    QCOMPARE(ComponentTexts::text(FilterControlTexts::DefaultExtension), QStringLiteral("flt"));
}

void TestUcxTranslate::composedTexts()
{
    // The format text takes the caption and the untitled file name through arg in that order, so
    // its markers must survive translation; here they give 'Generazione filtro - [untitled.flt]'.
    const QString caption = ComponentTexts::text(FilterControlTexts::FilterBuilderCaptionFormat)
                                .arg(ComponentTexts::text(FilterControlTexts::FilterBuilderCaption),
                                     ComponentTexts::text(FilterControlTexts::UntitledFileName));
    QCOMPARE(caption, QStringLiteral("Generazione filtro - [untitled.flt]"));

    // WildcardUse opens two sentences, one per wildcard, and each hint completes it after the
    // wildcard character, so 'Usa' + ' _ ' + hint must read as one sentence.
    const QString use = ComponentTexts::text(FilterControlTexts::WildcardUse);
    QCOMPARE(use + QStringLiteral(" _ ") + ComponentTexts::text(FilterControlTexts::SingleCharacterHint),
             QStringLiteral("Usa _ per rappresentare ogni singolo carattere"));
    QCOMPARE(use + QStringLiteral(" % ") + ComponentTexts::text(FilterControlTexts::AnySeriesHint),
             QStringLiteral("Usa % per rappresentare qualsiasi serie di caratteri"));
}

void TestUcxTranslate::installingTwiceChangesNothing()
{
    // init has already installed once; a second installation must neither add entries nor change
    // the ones already there.
    installComponentTexts();

    QCOMPARE(ComponentTexts::replacementCount(), 86);
    QCOMPARE(ComponentTexts::text(GridTexts::GroupByBoxHint),
             QStringLiteral("Per raggruppare per una colonna trascinarla qui.."));
    QCOMPARE(ComponentTexts::text(FilterTexts::And), QStringLiteral("AND"));
}

QTEST_GUILESS_MAIN(TestUcxTranslate)
#include "tst_ucxtranslate.moc"
