/*
 * Drives the filter builder and its dialogs over the TableSource fixture, with the Italian
 * component texts installed once for the whole class. File choosing goes through a Chooser that
 * records each request and returns a set path, and ErrorBoxes replaces message boxes with a
 * recorder that answers Ok, so no test waits on a real dialog. The tests check labels and menus,
 * building and removing rows through menu actions, saving and reopening a tree, and the error text
 * for each refused file, with the filter in the dialog left as it was. The last test checks that a
 * file at the condition limit opens and shows rows far down.
 */
#include "TableSource.h"

#include "i18n/UCXTRANSLATE.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/filter/FilterBuilder.h"
#include "platform/filter/FilterBuilderDialog.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterCustomDialog.h"
#include "platform/filter/FilterFile.h"
#include "platform/filter/FilterOperators.h"
#include "platform/texts/ComponentTexts.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixture(const char *name)
{
    // CALLISTRO_TEST_DATA must be a string literal, since it is joined to "/" by literal
    // concatenation inside QStringLiteral.
    return QStringLiteral(CALLISTRO_TEST_DATA "/") + QLatin1String(name);
}

// A tree with every kind of row: conditions of each kind, a range, a list and a nested group.
FilterCriteria sample()
{
    FilterCriteria c;
    c.root().setBoolOperator(FilterBoolOperator::Or);
    // The second argument is the text the row shows for the value, as saveThenOpenRestoresTheTree
    // checks for the date.
    c.root().addCondition(FilterCondition(TableSource::Nome, FilterOperator::Like, {FilterValue("%ro%", "%ro%")}));
    FilterGroup &g = c.root().addGroup(FilterBoolOperator::NotAnd);
    // Between takes two values, shown around the "AND" label that builderRowsAndMenus checks.
    g.addCondition(FilterCondition(TableSource::Numero, FilterOperator::Between, {FilterValue(qint64(1)), FilterValue(qint64(5))}));
    g.addCondition(FilterCondition(TableSource::Data, FilterOperator::Equal,
                                   {FilterValue(QDateTime(QDate(2024, 3, 1), QTime(10, 30)), "01/03/2024 10:30:00")}));
    g.addCondition(FilterCondition(TableSource::Nome, FilterOperator::In, {FilterValue("a"), FilterValue("b")}));
    c.root().addCondition(FilterCondition(TableSource::Data, FilterOperator::Blanks));
    return c;
}

struct Chooser
{
    QString answer;
    QList<FilterFileRequest> requests;

    // The lambda captures this, so the Chooser must outlive every call; each call records the
    // request and returns answer, an empty one meaning cancelled.
    FilterFileChooser function()
    {
        return [this](QWidget *, const FilterFileRequest &r) {
            requests << r;
            return answer;
        };
    }
};

struct ErrorBoxes
{
    QStringList shown;
    ErrorBoxes()
    {
        // While this object lives, each box's text is recorded and answered Ok without showing
        // anything.
        MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &text) {
            shown << text;
            return MessageBoxes::Answer::Ok;
        });
    }
    // Clearing the answerer on destruction keeps the captured this from being called after the
    // test.
    ~ErrorBoxes() { MessageBoxes::setAnswerer({}); }
};

QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

class TestFilterDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Installed once for the class; emptyValueTextIsCopiedOnce clears and reinstalls them itself.
    void initTestCase() { installComponentTexts(); }
    void cleanupTestCase() { ComponentTexts::clearReplacements(); }
    void builderDialogTexts();
    void builderRowsAndMenus();
    void emptyValueTextIsCopiedOnce();
    void fileDialogsAsked();
    void saveThenOpenRestoresTheTree();
    void refusedFileLeavesFilter_data();
    void refusedFileLeavesFilter();
    void applyRefusesInvalidValue();
    void customDialogOperatorsFitTheColumn_data();
    void customDialogOperatorsFitTheColumn();
    void fileErrorsAreItalian_data();
    void fileErrorsAreItalian();
    void saveErrorIsItalian();
    void aLongFilterShowsEveryRowWhenScrolledTo();
};

void TestFilterDialogs::builderDialogTexts()
{
    const TableSource source;
    FilterBuilderDialog d(source);
    // The title names the current file, untitled.flt before any save or open.
    QCOMPARE(d.windowTitle(), QString("Generazione filtro - [untitled.flt]"));
    const QList<QPair<const char *, QString>> buttons = {{"saveAsButton", "&Salva come..."},
                                                         {"openButton", "A&pri..."},
                                                         {"applyButton", "&Applica"},
                                                         {"okButton", "OK"},
                                                         {"cancelButton", "Annulla"}};
    // Buttons are looked up by object name, so each name must match the dialog's.
    for (const auto &[name, text] : buttons)
        QCOMPARE(d.findChild<QPushButton *>(name)->text(), text);
}

void TestFilterDialogs::builderRowsAndMenus()
{
    const TableSource source;
    FilterBuilder b(source);
    b.show();
    QTreeWidgetItem *top = b.topLevelItem(0);
    QCOMPARE(top->text(0), QString("Filtra"));
    QCOMPARE(top->text(2), QString("<Gruppo principale>"));
    // The root row's menu has no remove entry; the nested group's menu below ends with one.
    QCOMPARE(menuTexts(b.rowMenu(top)), QStringList({"Aggiungi una &Condizione", "Aggiungi &Gruppo", "-", "Azzera tutto"}));

    // Through the menu: a nested group, a condition inside it, then away with the group.
    // Rows are made anew after every change: ask for them again each time.
    b.rowMenu(top)->findChild<QAction *>("addGroupAction")->trigger();
    // QTRY_VERIFY runs the event loop until the row at path {0} exists.
    QTRY_VERIFY(b.itemForPath({0}));
    QCOMPARE(b.itemForPath({0})->text(2), QString("<Sottogruppo>"));
    QCOMPARE(menuTexts(b.rowMenu(b.itemForPath({0}))).last(), QString("&Rimuovi Riga"));
    b.rowMenu(b.itemForPath({0}))->findChild<QAction *>("addConditionAction")->trigger();
    QTRY_VERIFY(b.itemForPath({0, 0}));
    // Path {0, 0} is the first item inside the root's first item.
    QCOMPARE(b.criteria().root().at(0).group().count(), 1);
    QTreeWidgetItem *condition = b.itemForPath({0, 0});
    QCOMPARE(menuTexts(b.rowMenu(condition)).last(), QString("&Rimuovi Riga"));
    // The operator list of a text column, in Italian.
    auto *op = qobject_cast<QComboBox *>(b.itemWidget(condition, 1));
    // The first operator of a text column is Equal, here under its Italian name.
    QCOMPARE(op->itemText(0), QString("e' uguale a"));
    // Removing the group row takes the condition inside it too, leaving the root empty.
    b.rowMenu(b.itemForPath({0}))->findChild<QAction *>("removeRowAction")->trigger();
    QTRY_COMPARE(b.criteria().root().count(), 0);

    b.setCriteria(sample());
    // The range shows its two bounds around "AND".
    QWidget *range = b.itemWidget(b.itemForPath({1, 0}), 2);
    QCOMPARE(range->findChild<QLineEdit *>("conditionValue")->text(), QString("1"));
    QCOMPARE(range->findChild<QLineEdit *>("conditionValue2")->text(), QString("5"));
    QCOMPARE(range->findChild<QLabel *>()->text(), QString("AND"));
    // clearAllAction is on the root row's menu only.
    b.rowMenu(b.topLevelItem(0))->findChild<QAction *>("clearAllAction")->trigger();
    QTRY_VERIFY(b.criteria().isEmpty());
}

void TestFilterDialogs::emptyValueTextIsCopiedOnce()
{
    // Starts in English, so early takes the English empty text before the Italian texts go in.
    ComponentTexts::clearReplacements();
    const TableSource source;
    FilterBuilder early(source);
    installComponentTexts();
    FilterBuilder late(source);
    QCOMPARE(early.emptyValueText(), QString("<empty>"));
    // Each builder keeps the text that was current when it was made; the later install does not
    // change early.
    QCOMPARE(late.emptyValueText(), QString("<vuoto>"));
    early.addCondition({});
    // Both the row and its value widget must exist before the placeholder can be read.
    QTRY_VERIFY(early.itemForPath({0}) && early.itemWidget(early.itemForPath({0}), 2));
    QCOMPARE(early.itemWidget(early.itemForPath({0}), 2)->findChild<QLineEdit *>()->placeholderText(), QString("<empty>"));
}

void TestFilterDialogs::fileDialogsAsked()
{
    const TableSource source;
    FilterBuilderDialog d(source);
    Chooser chooser; // answers "cancelled"
    d.setFileChooser(chooser.function());
    QTest::mouseClick(d.findChild<QPushButton *>("openButton"), Qt::LeftButton);
    QTest::mouseClick(d.findChild<QPushButton *>("saveAsButton"), Qt::LeftButton);
    // Each button asked the chooser once; with the empty answer neither file was opened nor saved.
    QCOMPARE(chooser.requests.size(), 2);
    const FilterFileRequest open = chooser.requests[0];
    const FilterFileRequest save = chooser.requests[1];
    QCOMPARE(open.mode, FilterFileRequest::Mode::Open);
    QCOMPARE(open.title, QString("Apri un filtro esistente"));
    QCOMPARE(save.mode, FilterFileRequest::Mode::Save);
    QCOMPARE(save.title, QString("Salva in un file il filtro attivo"));
    for (const FilterFileRequest &r : chooser.requests) {
        QCOMPARE(r.nameFilter, QString("Filters ( *.flt )")); // the pattern once
        QCOMPARE(r.defaultSuffix, QString("flt"));
        // Before any save the suggested name is untitled.flt.
        QCOMPARE(r.fileName, QString("untitled.flt"));
    }
    QCOMPARE(d.windowTitle(), QString("Generazione filtro - [untitled.flt]"));
}

void TestFilterDialogs::saveThenOpenRestoresTheTree()
{
    QTemporaryDir dir;
    const TableSource source;
    FilterBuilderDialog d(source);
    Chooser chooser;
    // The temporary directory and the saved file go away when dir leaves scope.
    chooser.answer = dir.filePath("saved.flt");
    d.setFileChooser(chooser.function());
    d.setCriteria(sample());
    QTest::mouseClick(d.findChild<QPushButton *>("saveAsButton"), Qt::LeftButton);
    QVERIFY(QFile::exists(chooser.answer));
    // A save renames the dialog after the saved file.
    QCOMPARE(d.windowTitle(), QString("Generazione filtro - [saved.flt]"));

    // Clearing first makes the next check show that opening, not leftover state, brought the tree
    // back.
    d.builder()->clearAll();
    QTRY_VERIFY(d.criteria().isEmpty());
    QTest::mouseClick(d.findChild<QPushButton *>("openButton"), Qt::LeftButton);
    // Opening restores the same tree: the Between pair, the In list, the date value and the NotAnd
    // group.
    QCOMPARE(d.criteria(), sample());
    // The tree shows it again: the nested group and its date value.
    QCOMPARE(d.builder()->itemForPath({1})->text(2), QString("<Sottogruppo>"));
    QWidget *date = d.builder()->itemWidget(d.builder()->itemForPath({1, 1}), 2);
    QCOMPARE(date->findChild<QLineEdit *>("conditionValue")->text(), QString("01/03/2024 10:30:00"));
    // The open request suggests the last saved path.
    QCOMPARE(chooser.requests.last().fileName, chooser.answer);
}

void TestFilterDialogs::refusedFileLeavesFilter_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("damaged") << fixture("damaged.flt");
    QTest::newRow("foreign") << fixture("foreign.flt");
    // The first two are fixtures in the test data directory; the third path does not exist.
    QTest::newRow("missing") << fixture("no-such-file.flt");
}

void TestFilterDialogs::refusedFileLeavesFilter()
{
    QFETCH(QString, file);
    ErrorBoxes errors;
    const TableSource source;
    FilterBuilderDialog d(source);
    Chooser chooser;
    chooser.answer = file;
    d.setFileChooser(chooser.function());
    d.setCriteria(sample());
    QTest::mouseClick(d.findChild<QPushButton *>("openButton"), Qt::LeftButton);
    QCOMPARE(errors.shown.size(), 1);
    // The message must name the file; QVERIFY2 prints the message on failure.
    QVERIFY2(errors.shown.first().contains(QFileInfo(file).fileName()), qPrintable(errors.shown.first()));
    // A refused file leaves both the current tree and the title as they were.
    QCOMPARE(d.criteria(), sample());
    QCOMPARE(d.windowTitle(), QString("Generazione filtro - [untitled.flt]"));
}

void TestFilterDialogs::applyRefusesInvalidValue()
{
    ErrorBoxes errors;
    const TableSource source;
    FilterBuilderDialog d(source);
    QSignalSpy applied(&d, &FilterBuilderDialog::applied);
    FilterCriteria bad;
    // An integer column given the text abc, which OK and Apply must refuse.
    bad.root().addCondition(FilterCondition(TableSource::Numero, FilterOperator::Equal, {FilterValue("abc", "abc")}));
    d.setCriteria(bad);
    d.show();
    // OK with the invalid value shows one error, emits no applied and leaves the dialog open.
    QTest::mouseClick(d.findChild<QPushButton *>("okButton"), Qt::LeftButton);
    QCOMPARE(applied.count(), 0);
    QVERIFY(d.isVisible());
    QCOMPARE(errors.shown, QStringList{"Valore non valido."});

    // Typed right, it goes through.
    QLineEdit *value = d.builder()->itemWidget(d.builder()->itemForPath({0}), 2)->findChild<QLineEdit *>();
    // Selecting all first makes the typing replace abc instead of adding to it.
    value->selectAll();
    QTest::keyClicks(value, "42");
    QTest::mouseClick(d.findChild<QPushButton *>("applyButton"), Qt::LeftButton);
    QCOMPARE(applied.count(), 1);
    // The first argument of applied carries the FilterCriteria in a QVariant.
    const FilterCriteria sent = applied.first().first().value<FilterCriteria>();
    QCOMPARE(sent.root().at(0).condition().value().value().toString(), QString("42"));
}

void TestFilterDialogs::customDialogOperatorsFitTheColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("text") << int(TableSource::Nome);
    QTest::newRow("date") << int(TableSource::Data);
    QTest::newRow("number") << int(TableSource::Numero);
}

void TestFilterDialogs::customDialogOperatorsFitTheColumn()
{
    QFETCH(int, column);
    const TableSource source;
    FilterCustomDialog d(source, column);
    const FilterFieldKind kind = source.kind(column);
    QVERIFY(!d.offeredOperators().isEmpty());
    for (FilterOperator op : d.offeredOperators()) {
        QVERIFY(FilterOperators::appliesTo(op, kind));
        // Only operators that fit the column's kind and take none or one value are offered.
        QVERIFY(FilterOperators::valueCount(op) == 0 || FilterOperators::valueCount(op) == 1);
    }
    auto *second = d.findChild<QComboBox *>("operator2");
    // The second list has one more entry than the offered operators, the empty one shown at start.
    QCOMPARE(second->count(), d.offeredOperators().size() + 1);
    QCOMPARE(second->currentText(), QString()); // no second condition until one is chosen
    QCOMPARE(d.conditions().size(), 1);
    // A new dialog starts with a single Equal condition.
    QCOMPARE(d.conditions().first().filterOperator(), FilterOperator::Equal);
}


namespace {

QByteArray filterOf(const QByteArray &items)
{
    // Wraps the given items in a version 1 filter file whose root joins them with and.
    return R"({"format": "Callistro filter", "version": 1, "root": {"operator": "and", "items": [)" + items + "]}}";
}

QByteArray nameIs(int i)
{
    // An Equal condition on Nome with the value "v" followed by i, so row i shows "v<i>".
    return R"({"column": "Nome", "operator": "equal", "values": [{"text": "v)" + QByteArray::number(i) + R"("}]})";
}

// Builds a file with last + 1 conditions numbered 0 to last; namesFrom0To(MaxConditions) holds one
// more than the limit.
QByteArray namesFrom0To(int last)
{
    QByteArrayList items;
    for (int i = 0; i <= last; ++i)
        items << nameIs(i);
    return filterOf(items.join(','));
}

} // namespace

// What the builder says of a file it does not open, in the program's Italian, naming the limit.
void TestFilterDialogs::fileErrorsAreItalian_data()
{
    QTest::addColumn<QByteArray>("contents"); // a null array: no file at all
    QTest::addColumn<QString>("shown");

    // An empty group wrapped MaxDepth times in or groups, then put inside the root by filterOf, so
    // the nesting is deeper than MaxDepth.
    QByteArray deep = R"({"operator": "and", "items": []})";
    for (int i = 0; i < FilterFile::MaxDepth; ++i)
        deep = R"({"operator": "or", "items": [)" + deep + "]}";

    QTest::newRow("missing") << QByteArray() << QString("Non e' stato possibile aprire il file di filtro \"f.flt\".");
    QTest::newRow("not a filter") << QByteArray("Nome like %ro%") << QString("Il file \"f.flt\" non e' un file di filtro.");
    // A condition with a column but no operator or values is damaged, while plain text is not a
    // filter file at all.
    QTest::newRow("damaged") << filterOf(R"({"column": "Nome"})") << QString("Il file di filtro \"f.flt\" e' danneggiato.");
    QTest::newRow("unknown column") << filterOf(R"({"column": "Colore", "operator": "blanks", "values": []})")
                                    << QString("Il file di filtro \"f.flt\" nomina una colonna che qui non c'e': Colore.");
    QTest::newRow("too many conditions")
        << namesFrom0To(FilterFile::MaxConditions)
        << QString("Il file di filtro \"f.flt\" ha piu' di 10000 condizioni, il massimo che si puo' aprire.");
    QTest::newRow("too deep") << filterOf(deep)
                              << QString("Il file di filtro \"f.flt\" annida i gruppi per piu' di 64 livelli, il massimo "
                                         "che si puo' aprire.");
    // 70000 bytes of x is over 64 KB, 65536 bytes.
    QTest::newRow("value too long")
        << filterOf(R"({"column": "Nome", "operator": "equal", "values": [{"text": ")" + QByteArray(70000, 'x') + R"("}]})")
        << QString("Il file di filtro \"f.flt\" ha un valore piu' lungo di 64 KB, il massimo che si puo' aprire.");
    QTest::newRow("file too large")
        << namesFrom0To(0) + QByteArray(FilterFile::MaxFileBytes, '\n')
        << QString("Il file di filtro \"f.flt\" e' piu' grande di 10 MB, il massimo che si puo' aprire.");
}

void TestFilterDialogs::fileErrorsAreItalian()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, shown);
    // installAddedTexts supplies the Italian error texts these rows expect.
    installAddedTexts();
    QTemporaryDir dir;
    const QString name = dir.filePath("f.flt");
    // The null row writes nothing, so the path names no file.
    if (!contents.isNull()) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // write returns the bytes written; a short write fails the test here.
        QCOMPARE(file.write(contents), contents.size());
    }
    ErrorBoxes errors;
    const TableSource source;
    FilterBuilderDialog d(source);
    Chooser chooser;
    chooser.answer = name;
    d.setFileChooser(chooser.function());
    d.setCriteria(sample());
    QTest::mouseClick(d.findChild<QPushButton *>("openButton"), Qt::LeftButton);
    QCOMPARE(errors.shown, QStringList{shown});
    // Whatever the error, the tree set before opening stays.
    QCOMPARE(d.criteria(), sample());
}

void TestFilterDialogs::saveErrorIsItalian()
{
    installAddedTexts();
    QTemporaryDir dir;
    ErrorBoxes errors;
    const TableSource source;
    FilterBuilderDialog d(source);
    Chooser chooser;
    // The manca folder is never made, so the save cannot create the file; the message names only
    // the file name.
    chooser.answer = dir.filePath("manca/prova.flt");
    d.setFileChooser(chooser.function());
    d.setCriteria(sample());
    QTest::mouseClick(d.findChild<QPushButton *>("saveAsButton"), Qt::LeftButton);
    QCOMPARE(errors.shown, QStringList{"Non e' stato possibile salvare il file di filtro \"prova.flt\"."});
}

// A filter at the limit opens whole; the rows far down show their column, operator and value once
// scrolled to, as the first rows do.
void TestFilterDialogs::aLongFilterShowsEveryRowWhenScrolledTo()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("lungo.flt");
    // The file holds exactly MaxConditions conditions, the most that opens.
    const int last = FilterFile::MaxConditions - 1;
    {
        // The QFile lives in its own block, so it is closed and flushed before the dialog reads
        // the path.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray contents = namesFrom0To(last);
        QCOMPARE(file.write(contents), contents.size());
    }
    ErrorBoxes errors;
    const TableSource source;
    FilterBuilderDialog d(source);
    Chooser chooser;
    chooser.answer = name;
    d.setFileChooser(chooser.function());
    // Shown and exposed so the tree has a real viewport and scrolling gives real item rectangles.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.findChild<QPushButton *>("openButton"), Qt::LeftButton);
    QCOMPARE(errors.shown, QStringList());
    FilterBuilder *b = d.builder();
    QCOMPARE(b->criteria().root().count(), last + 1);

    // A row can have no value widget, and then the text reads as empty instead of dereferencing a
    // null pointer.
    const auto valueShown = [b](int row) -> QString {
        QWidget *values = b->itemWidget(b->itemForPath({row}), 2);
        return values ? values->findChild<QLineEdit *>("conditionValue")->text() : QString();
    };
    const auto columnShown = [b](int row) -> QString {
        auto *column = qobject_cast<QComboBox *>(b->itemWidget(b->itemForPath({row}), 0));
        return column ? column->currentText() : QString();
    };
    QCOMPARE(valueShown(0), QString("v0"));
    QCOMPARE(columnShown(0), QString("Nome"));
    // The middle and last rows, once scrolled to, must show their value and column as row 0 does
    // and lie inside the viewport.
    for (int row : {last / 2, last}) {
        b->scrollToItem(b->itemForPath({row}));
        QCOMPARE(valueShown(row), QString("v%1").arg(row));
        QCOMPARE(columnShown(row), QString("Nome"));
        QVERIFY(b->visualItemRect(b->itemForPath({row})).intersects(b->viewport()->rect()));
    }
    // At the very bottom, the add-condition row must have its widget too.
    b->verticalScrollBar()->setValue(b->verticalScrollBar()->maximum());
    QVERIFY(b->itemWidget(b->addConditionItem(), 0));
}

QTEST_MAIN(TestFilterDialogs)
#include "tst_filterdialogs.moc"
