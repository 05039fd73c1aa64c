/*
 * Qt Test cases check how the grid list shows itself to assistive technology through QAccessible:
 * as a Table whose children are the group-by box, the header, one Row per shown row and, while a
 * filter is set, the filter box last. An update handler installed once in initTestCase records
 * every accessibility event into heard, and init empties that log before each test, so a test can
 * assert which Focus or TableModelChanged events a reader would hear. Each test builds its own
 * ListFixture and reaches the grid through gridOf and tableOf, which query the view's interface
 * each time they are called. Row r of the table is child 2 + r of the grid, because the group-by
 * box and the header take indexes 0 and 1.
 */
#include "ListFixture.h"

#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include "tests/support/AccessibilityOn.h"

#include "platform/filter/FilterCondition.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridFilterBox.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

namespace {

// One recorded event, reduced to its type and the role and name of its interface at the moment it
// fired, so later changes to that interface do not alter the log.
struct Heard
{
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

// What a screen reader would be told, as the platform bridge receives it.
std::vector<Heard> heard;

// The update handler: an event with no interface is still logged, with NoRole and an empty name,
// so the order of events in heard stays complete.
void listen(QAccessibleEvent *event)
{
    QAccessibleInterface *iface = event->accessibleInterface();
    heard.push_back({event->type(), iface ? iface->role() : QAccessible::NoRole,
                     iface ? iface->text(QAccessible::Name) : QString()});
}

// Queried afresh on each call; the tests compare these pointers for identity, so they rely on
// QAccessible handing back the same interface for the same view.
QAccessibleInterface *gridOf(const ListFixture &f)
{
    return QAccessible::queryAccessibleInterface(f.view);
}

// Null when the view has no interface or its interface offers no table interface.
QAccessibleTableInterface *tableOf(const ListFixture &f)
{
    QAccessibleInterface *iface = gridOf(f);
    return iface ? iface->tableInterface() : nullptr;
}

// With exactly one header cell its Name is returned; any other count gives "<n headers>", e.g. "<0
// headers>", so a failing comparison shows how many headers the cell had.
QString headerOf(QAccessibleInterface *cell)
{
    const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
    return headers.size() == 1 ? headers.first()->text(QAccessible::Name) : QStringLiteral("<%1 headers>").arg(headers.size());
}

// The captions of the list's shown columns as a reader meets them: the fixed band line by
// line, then the scrolling band; Riferimento, Fax 1, NumScad and RecId are hidden.
const QStringList shownCaptions = {
    "D.H.Prev.INT.", "Telefono", "Espletata (E/N)", "Nome", "Indirizzo", "CAP", "Localita", "PR",
    "D.H.Richiesta", "Produttore", "Distributore", "Tipo Articolo", "Articolo", "Matricola", "Partita Iva",
    "Codice Fiscale", "Descrizione del problema", "In Garanzia (S/N)", "Data Acquisto", "Descrizione del difetto",
};
// Where the columns the tests read stand among them.
enum Shown { PrevInt = 0, Nome = 3, Localita = 6, PR = 7, Richiesta = 8 };

// Names of the direct children in index order, from 0 up to childCount() - 1.
QStringList childNames(QAccessibleInterface *iface)
{
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names << iface->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

// QTest runs initTestCase once, then init before each slot below, in the order they are declared.
class TestGridAccessible : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void tableOfTheShownRowsAndColumns();
    void cellsCarryTextAndCaption_data();
    void cellsCarryTextAndCaption();
    void focusedRowFollowsTheKeys();
    void groupedViewReadsAsATable();
    void recordRowsReadTheSameGroupedOrNot_data();
    void recordRowsReadTheSameGroupedOrNot();
    void focusedRowIsToldWhenTheListTakesTheFocus();
    void filterBoxIsReadAfterTheRows();
    void groupRowOpensByItsAction();
    void headerAndGroupByBox();
    void hitTestFindsTheRowUnderThePoint();
    void rowsFollowASort();
};

void TestGridAccessible::initTestCase()
{
    // Installed once for the whole run; init only empties the log between tests.
    QAccessible::installUpdateHandler(listen);
    // A failing QVERIFY in initTestCase stops every test of the class from running.
    QVERIFY(switchAccessibilityOn());
}

void TestGridAccessible::init()
{
    // Each test then sees only the events its own steps cause.
    heard.clear();
}

void TestGridAccessible::tableOfTheShownRowsAndColumns()
{
    ListFixture f;
    QAccessibleInterface *grid = gridOf(f);
    QVERIFY(grid);
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    // Six rows and one column per entry of shownCaptions, whose descriptions must come in the same
    // order.
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), shownCaptions.size());
    QStringList descriptions;
    for (int c = 0; c < table->columnCount(); ++c)
        descriptions << table->columnDescription(c);
    QCOMPARE(descriptions, shownCaptions);
    // The group-by box and the header, then the rows.
    QCOMPARE(grid->childCount(), 2 + 6);
    QAccessibleInterface *first = grid->child(2);
    QCOMPARE(first->role(), QAccessible::Row);
    // A row names the cells that hold something.
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Nome: rossi, Localita: Milano, PR: MI, D.H.Richiesta: 01/03/2024"));
    // Parent and child links must agree in both directions, since a bridge walks the tree either
    // way.
    QCOMPARE(grid->indexOfChild(first), 2);
    QCOMPARE(first->parent(), grid);
    QCOMPARE(first->childCount(), shownCaptions.size());
    QCOMPARE(first->child(2)->parent(), first);
    QCOMPARE(first->indexOfChild(first->child(2)), 2);
    // One interface per row, as a bridge caches them.
    QCOMPARE(grid->child(2), first);
    // The table's cell and the row's child are one interface, whichever path reaches it.
    QCOMPARE(table->cellAt(0, 1), first->child(1));
}

// Row is a table row; column indexes shownCaptions through the Shown values.
void TestGridAccessible::cellsCarryTextAndCaption_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("name") << 0 << int(Nome) << "rossi" << "Nome";
    // This column's expected caption is its field name.
    QTest::newRow("field name for a column without caption") << 1 << int(Localita) << "Torino" << "Localita";
    QTest::newRow("last line of the fixed band") << 3 << int(PR) << "RM" << "PR";
    QTest::newRow("scrolling band") << 3 << int(Richiesta) << "31/12/2022" << "D.H.Richiesta";
    // A blank date reads as empty text, not as a formatted null date.
    QTest::newRow("blank date") << 4 << int(Richiesta) << "" << "D.H.Richiesta";
    QTest::newRow("blank date of the fixed band") << 0 << int(PrevInt) << "" << "D.H.Prev.INT.";
}

void TestGridAccessible::cellsCarryTextAndCaption()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    ListFixture f;
    QAccessibleInterface *cell = tableOf(f)->cellAt(row, column);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), text);
    QCOMPARE(headerOf(cell), caption);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), row);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), column);
    // A cell's table is the grid's own interface, the same pointer gridOf returns.
    QCOMPARE(cell->tableCellInterface()->table(), gridOf(f));
}

void TestGridAccessible::focusedRowFollowsTheKeys()
{
    ListFixture f;
    QAccessibleTableInterface *table = tableOf(f);
    QCOMPARE(table->selectedRows(), QList<int>{0});
    // Cleared after the fixture is built, so only events caused by the key press are searched.
    heard.clear();
    QTest::keyClick(f.view, Qt::Key_Down);
    QCOMPARE(table->selectedRows(), QList<int>{1});
    // After Key_Down the focus is table row 1, i.e. grid child 2 + 1.
    QAccessibleInterface *focused = gridOf(f)->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused, gridOf(f)->child(2 + 1));
    QVERIFY(focused->state().focused);
    QVERIFY(focused->state().selected);
    QVERIFY(!gridOf(f)->child(2)->state().selected);
    QVERIFY(table->cellAt(1, Nome)->tableCellInterface()->isSelected());

    // The first Focus event in the log is the one checked, not the last.
    const auto focusEvent = std::find_if(heard.begin(), heard.end(), [](const Heard &h) { return h.type == QAccessible::Focus; });
    QVERIFY(focusEvent != heard.end());
    QCOMPARE(focusEvent->role, QAccessible::Row);
    QCOMPARE(focusEvent->name, QStringLiteral("Nome: Bianchi, Localita: Torino, PR: TO, D.H.Richiesta: 05/01/2023"));

    // A row the screen reader asks for takes the focus as a click would.
    QVERIFY(table->selectRow(4));
    // The controller's focused row and the table's cursor agree: row 4 holds neri.
    QCOMPARE(f.view->controller()->focusedRow(), 4);
    QCOMPARE(f.data.nameOf(f.data.table.currentRecordId()), QStringLiteral("neri"));
}

// Grouped, the list stays a table of rows, so that a reader reads a call as it does ungrouped;
// a group row opens and closes and tells how many calls it holds.
void TestGridAccessible::groupedViewReadsAsATable()
{
    ListFixture f;
    // Grouped by province at level 0, then every group closed.
    f.view->groupByColumn(f.prov, 0);
    f.view->controller()->setAllGroupsExpanded(false);
    QAccessibleInterface *grid = gridOf(f);
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    // Three provinces, each a collapsed group with its footer; PR no longer is a column.
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), shownCaptions.size() - 1);
    QAccessibleInterface *group = grid->child(2);
    QCOMPARE(group->role(), QAccessible::Row);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("PR : MI, ") + ComponentTexts::text(GridTexts::GroupRowCount).arg(3));
    QVERIFY(group->state().expandable);
    QVERIFY(group->state().collapsed);
    // A collapsed group row has a single child, the cell spanning the whole row.
    QCOMPARE(group->childCount(), 1);
    // Asked for column 2, the table returns that group cell, whose extent covers every remaining
    // column.
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("PR : MI"));
    QCOMPARE(table->cellAt(0, 2)->tableCellInterface()->columnExtent(), shownCaptions.size() - 1);
    // Child 2 + 2 is table row 2: after the MI group (row 0) and its footer (row 1) comes the RM
    // group.
    QVERIFY(grid->child(2 + 2)->text(QAccessible::Name).startsWith(QStringLiteral("PR : RM, ")));
    // The footer counts under Nome, and only there.
    QCOMPARE(table->cellAt(1, Nome)->text(QAccessible::Name), QStringLiteral("3"));
    QCOMPARE(table->cellAt(1, Localita)->text(QAccessible::Name), QString());
}

void TestGridAccessible::groupRowOpensByItsAction()
{
    ListFixture f;
    f.view->groupByColumn(f.prov, 0);
    f.view->controller()->setAllGroupsExpanded(false);
    QAccessibleInterface *group = gridOf(f)->child(2);
    QVERIFY(group->actionInterface());
    QVERIFY(group->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    heard.clear();
    // Toggling the collapsed MI group opens it.
    group->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The three calls of MI under their group row, then its footer.
    QAccessibleTableInterface *table = tableOf(f);
    // 9 rows: MI group, its three calls and its footer, then the RM and TO groups with their
    // footers.
    QCOMPARE(table->rowCount(), 9);
    QVERIFY(gridOf(f)->child(2)->state().expanded);
    QVERIFY(gridOf(f)->child(2)->text(QAccessible::Name).startsWith(QStringLiteral("PR : MI, ")));
    QCOMPARE(table->cellAt(1, Nome)->text(QAccessible::Name), QStringLiteral("rossi"));
    QVERIFY(std::any_of(heard.begin(), heard.end(), [](const Heard &h) { return h.type == QAccessible::TableModelChanged; }));
    // The group row keeps the focus, and the reader hears it again as the rows are new.
    QCOMPARE(heard.back().type, QAccessible::Focus);
    QVERIFY(heard.back().name.startsWith(QStringLiteral("PR : MI, ")));
}

void TestGridAccessible::recordRowsReadTheSameGroupedOrNot_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::newRow("PR") << "Provincia" << "PR";
    QTest::newRow("Localita") << "Localita" << "Localita";
    QTest::newRow("Nome") << "RagioneSociale" << "Nome";
    QTest::newRow("D.H.Richiesta") << "dataorichiesta" << "D.H.Richiesta";
}

// Each call reads "Caption: value, ..." in the order on screen, grouped or not; grouped, only the
// grouping column, which has left the rows, is missing.
void TestGridAccessible::recordRowsReadTheSameGroupedOrNot()
{
    QFETCH(QString, field);
    QFETCH(QString, caption);
    ListFixture f;
    QAccessibleTableInterface *table = tableOf(f);
    // Keyed by the Nome cell's text, so the six calls must have distinct names.
    std::map<QString, QString> plain; // by the call's name
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString name = gridOf(f)->child(2 + r)->text(QAccessible::Name);
        // The part for the grouping column is dropped, so plain holds what each call should read
        // once grouped.
        QStringList parts = name.split(QStringLiteral(", "));
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [&caption](const QString &p) { return p.startsWith(caption + QStringLiteral(": ")); }),
                    parts.end());
        plain[table->cellAt(r, Nome)->text(QAccessible::Name)] = parts.join(QStringLiteral(", "));
    }
    // Grouping at level 0 by the tested field, with every group open so each call gets a row.
    f.view->groupByColumn(f.view->columnByField(field), 0);
    f.view->controller()->setAllGroupsExpanded(true);
    int records = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        // Group rows and footers are skipped; only call rows are checked and counted.
        if (f.view->controller()->rowKind(r) != GridDataController::RowKind::Record)
            continue;
        QAccessibleInterface *row = gridOf(f)->child(2 + r);
        QCOMPARE(row->role(), QAccessible::Row);
        const QString name = row->text(QAccessible::Name);
        // "Nome: x," or a trailing "Nome: x" keeps a name from matching a longer name that starts
        // with it.
        const auto nome = std::find_if(plain.begin(), plain.end(), [&name](const auto &e) {
            return name.contains(QStringLiteral("Nome: ") + e.first + QStringLiteral(","))
                   || name.endsWith(QStringLiteral("Nome: ") + e.first);
        });
        // Grouped by Nome, rows no longer carry "Nome: ", so the row must equal one of the kept
        // texts.
        if (caption == QLatin1String("Nome")) {
            QVERIFY2(std::any_of(plain.begin(), plain.end(), [&name](const auto &e) { return e.second == name; }), qPrintable(name));
        } else {
            QVERIFY2(nome != plain.end(), qPrintable(name));
            QCOMPARE(name, nome->second);
        }
        ++records;
    }
    // Every call appears exactly once among the grouped rows.
    QCOMPARE(records, int(plain.size()));
}

void TestGridAccessible::focusedRowIsToldWhenTheListTakesTheFocus()
{
    ListFixture f;
    QWidget other;
    // A button in the same window holds the focus, so the list takes it from somewhere else.
    auto *before = new QPushButton(QStringLiteral("before"), f.view->window());
    before->show();
    before->setFocus();
    // The key goes to the view even without focus, moving its focused row to row 1.
    QTest::keyClick(f.view, Qt::Key_Down);
    const QString focused = gridOf(f)->child(2 + 1)->text(QAccessible::Name);
    heard.clear();
    f.view->setFocus(Qt::TabFocusReason);
    // Delivers posted events so the focus change is fully handled before the log is read.
    QCoreApplication::sendPostedEvents();
    // Searched from the end: the last Focus event is what the reader is left with.
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](const Heard &h) { return h.type == QAccessible::Focus; });
    QVERIFY(last != heard.rend());
    QCOMPARE(last->role, QAccessible::Row);
    QCOMPARE(last->name, focused);
}

void TestGridAccessible::filterBoxIsReadAfterTheRows()
{
    ListFixture f;
    QAccessibleInterface *grid = gridOf(f);
    // Child count before any filter, to check that clearing the filter restores it.
    const int unfiltered = grid->childCount();
    FilterCriteria criteria;
    const int pr = f.view->filterColumnOf(f.prov);
    // One condition, PR equal to MI, on the filter column the view gives for the province field.
    criteria.root().addCondition(FilterCondition(pr, FilterOperator::Equal, {FilterValue(QStringLiteral("MI"))}));
    f.view->setFilterCriteria(criteria);
    QCOMPARE(tableOf(f)->rowCount(), 3);
    // Group-by box, header, the three MI rows, then the filter box as the last child.
    QCOMPARE(grid->childCount(), 2 + 3 + 1);
    QVERIFY(unfiltered != grid->childCount());
    QAccessibleInterface *box = grid->child(grid->childCount() - 1);
    QVERIFY(box);
    QCOMPARE(box->object(), f.view->filterBox());
    QCOMPARE(grid->indexOfChild(box), grid->childCount() - 1);
    QCOMPARE(box->parent()->object(), f.view);
    QCOMPARE(box->text(QAccessible::Name), ComponentTexts::text(GridTexts::FilterBoxName));
    const QStringList names = childNames(box);
    // The box's four children in order: remove, active toggle, filter text, customize.
    QCOMPARE(names, (QStringList{ComponentTexts::text(GridTexts::FilterRemove), ComponentTexts::text(GridTexts::FilterActive),
                                 f.view->filterText(), ComponentTexts::text(GridTexts::FilterCustomize)}));
    QVERIFY(box->child(1)->state().checked);
    QVERIFY(box->child(3)->state().focusable);
    f.view->setFilterEnabled(false);
    // Disabling the filter unchecks the active toggle of the same box interface.
    QVERIFY(!box->child(1)->state().checked);
    f.view->clearFilter();
    // Clearing the filter removes the box, bringing the child count back.
    QCOMPARE(grid->childCount(), unfiltered);
}

void TestGridAccessible::headerAndGroupByBox()
{
    ListFixture f;
    QAccessibleInterface *box = gridOf(f)->child(0);
    QCOMPARE(box->role(), QAccessible::Grouping);
    QCOMPARE(box->text(QAccessible::Name), ComponentTexts::text(GridTexts::GroupByBoxHint));
    // With nothing grouped the box carries the hint as its name and has no children.
    QCOMPARE(box->childCount(), 0);
    QAccessibleInterface *header = gridOf(f)->child(1);
    QCOMPARE(header->role(), QAccessible::Grouping);
    // The header's first two children are an unnamed item and the band caption, so column captions
    // start at child 2, hence 2 + Localita below.
    QCOMPARE(childNames(header), QStringList({"", listBandCaption}) + shownCaptions);
    QCOMPARE(header->child(2)->role(), QAccessible::ColumnHeader);
    QCOMPARE(header->indexOfChild(header->child(4)), 4);
    QVERIFY(!header->rect().isEmpty());
    QVERIFY(header->rect().contains(header->child(2 + Localita)->rect().center()));

    // Pressing a column's caption sorts by it, as a click does.
    header->child(2 + Localita)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(tableOf(f)->cellAt(0, Localita)->text(QAccessible::Name), QStringLiteral("Milano"));
    QCOMPARE(tableOf(f)->cellAt(5, Localita)->text(QAccessible::Name), QStringLiteral("Torino"));

    f.view->groupByColumn(f.prov, 0);
    f.view->groupByColumn(f.town, 1);
    // The box then lists the grouping columns in level order and drops the hint name.
    QCOMPARE(childNames(box), (QStringList{"PR", "Localita"}));
    QVERIFY(box->text(QAccessible::Name).isEmpty());
    QStringList ungrouped = shownCaptions;
    ungrouped.removeOne("PR");
    ungrouped.removeOne("Localita");
    // Grouped columns leave the header.
    QCOMPARE(childNames(header), QStringList({"", listBandCaption}) + ungrouped);
}

void TestGridAccessible::hitTestFindsTheRowUnderThePoint()
{
    ListFixture f;
    QAccessibleInterface *grid = gridOf(f);
    QAccessibleInterface *third = grid->child(2 + 2);
    const QRect r = third->rect();
    QVERIFY(!r.isEmpty());
    // childAt takes screen coordinates; the centre of the third row finds that same row interface.
    QCOMPARE(grid->childAt(r.center().x(), r.center().y()), third);
    QAccessibleInterface *cell = tableOf(f)->cellAt(2, Nome);
    // Within the row, the centre of its Nome cell finds that cell.
    QCOMPARE(third->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    // A row scrolled away has no place on screen.
    QCOMPARE(tableOf(f)->rowCount(), 6);
    QVERIFY(!grid->child(2)->state().offscreen);
}

void TestGridAccessible::rowsFollowASort()
{
    ListFixture f;
    QAccessibleInterface *first = gridOf(f)->child(2);
    // Only the first eleven characters are compared, i.e. the Nome part of the row name.
    QCOMPARE(first->text(QAccessible::Name).left(11), QStringLiteral("Nome: rossi"));
    heard.clear();
    f.view->sortByColumn(f.nome, Qt::NoModifier);
    // A sort is announced as a table model change, and the same child index now reads another
    // call.
    QVERIFY(std::any_of(heard.begin(), heard.end(), [](const Heard &h) { return h.type == QAccessible::TableModelChanged; }));
    QCOMPARE(gridOf(f)->child(2)->text(QAccessible::Name).left(10), QStringLiteral("Nome: alfa"));
}

// QTEST_MAIN builds an application able to show widgets, which the grid view needs.
QTEST_MAIN(TestGridAccessible)
#include "tst_gridaccessible.moc"
