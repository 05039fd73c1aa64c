/*
 * Qt Test cases for GridDataController, which turns a table reached through a DataSource into the
 * rows a grid shows: calls ordered by sort keys, nested groups with optional footers, an optional
 * row filter, and one focused row kept in step with the table's cursor. Each test builds a
 * GridFixture over calls, attaches a controller with setDataSource, then drives it through its
 * setters or by changing the table directly, and reads the outcome with rowsOf, which writes each
 * row as a name, "[value count]" or "/count". focusRule replays scripted steps through step and
 * checks a one-line state from stateOf after each. The randomized tests, with fixed seeds so a
 * failure replays, compare a controller kept alive across many changes with one built from
 * scratch, or with a brute-force order or filter.
 */
#include "GridFixture.h"

#include "platform/filter/FilterCriteria.h"
#include "platform/filter/FilterPredicate.h"
#include "platform/grid/GridDataController.h"
#include "platform/grid/GridFilterSource.h"
#include "platform/memdata/Bookmark.h"
#include "platform/memdata/StopRequest.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using RowKind = GridDataController::RowKind;

namespace {

// "Nome+,PR-" → sort keys.
std::vector<GridSortKey> keysOf(const GridFixture &f, const QString &text)
{
    // The last character of each part is dropped as the direction mark; only '-' means descending,
    // e.g. "PR-" gives PR descending, "Nome+" Nome ascending. An empty text gives no keys, as the
    // grouping tests use for "no sort".
    std::vector<GridSortKey> keys;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const Qt::SortOrder order = part.endsWith(QLatin1Char('-')) ? Qt::DescendingOrder : Qt::AscendingOrder;
        keys.push_back(GridSortKey{f.fieldNamed(part.chopped(1)), order});
    }
    return keys;
}

// Writes keys back in the form keysOf reads, so results of changeSort compare as text.
QString keysText(const std::vector<GridSortKey> &keys)
{
    QStringList parts;
    for (const GridSortKey &k : keys)
        parts << k.field->fieldName() + (k.order == Qt::AscendingOrder ? "+" : "-");
    return parts.join(QLatin1Char(','));
}

// The rows as shown: names for records, "[value count]" for groups, "/count" for footers.
QStringList rowsOf(const GridFixture &f, const GridDataController &c)
{
    // A footer shows the same record count as its group row.
    QStringList out;
    for (int r = 0; r < c.rowCount(); ++r) {
        switch (c.rowKind(r)) {
        case RowKind::Record: out << f.nameOf(c.rowRecordId(r)); break;
        case RowKind::Group:
            // Value text and record count both come from the group the row belongs to.
            out << QStringLiteral("[%1 %2]").arg(c.groupValueText(c.rowGroup(r))).arg(c.groupRecordCount(c.rowGroup(r)));
            break;
        case RowKind::GroupFooter: out << QStringLiteral("/%1").arg(c.groupRecordCount(c.rowGroup(r))); break;
        }
    }
    return out;
}

// Fields are name|prov|town|date; neri has a blank date, Bianchi and bianchi differ only by case,
// and rossi and bianchi share province, town and date, so sorts meet ties.
const QStringList calls = {
    "rossi|MI|Milano|2024-03-01", "Bianchi|TO|Torino|2023-01-05", "verdi|MI|Monza|2024-01-01",
    "Àlfa|RM|Roma|2022-12-31",    "neri|TO|Torino|",             "bianchi|MI|Milano|2024-03-01",
};

} // namespace

class TestGridDataController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeOrderWithoutKeys();
    void sorting_data();
    void sorting();
    void changeSort_data();
    void changeSort();
    void grouping_data();
    void grouping();
    void groupingKeepsTheFocusedCall();
    void focusRule_data();
    void focusRule();
    void footersTakeNoFocus();
    void focusMovesCursor();
    void cursorMovesFocus();
    void cursorIntoCollapsedGroupExpandsIt();
    void tableChanges_data();
    void tableChanges();
    void incrementalOrderMatchesFullSort_data();
    void incrementalOrderMatchesFullSort();
    void keptValuesFollowEveryChange_data();
    void keptValuesFollowEveryChange();
    void filter();
    void aFilterGivesUpWhenTheProgramIsEnding();
    void filterPredicate_data();
    void filterPredicate();
    void filterOutcomesKeptByValueFollowChanges_data();
    void filterOutcomesKeptByValueFollowChanges();
    void emptyTable();
};

void TestGridDataController::storeOrderWithoutKeys()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    QCOMPARE(c.rowCount(), calls.size());
    // Without keys the rows keep the store's order, and the focus is on row 0.
    QCOMPARE(rowsOf(f, c), QStringList({"rossi", "Bianchi", "verdi", "Àlfa", "neri", "bianchi"}));
    QCOMPARE(c.focusedRow(), 0);
}

void TestGridDataController::sorting_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("names");
    // Case and accents second; equal keys keep the store's order.
    QTest::newRow("name up") << "Nome+" << QStringList{"Àlfa", "bianchi", "Bianchi", "neri", "rossi", "verdi"};
    // Going down reverses the case order too (Bianchi before bianchi), so case is compared, not
    // left as a tie.
    QTest::newRow("name down") << "Nome-" << QStringList{"verdi", "rossi", "neri", "Bianchi", "bianchi", "Àlfa"};
    QTest::newRow("prov then name") << "PR+,Nome+" << QStringList{"bianchi", "rossi", "verdi", "Àlfa", "Bianchi", "neri"};
    // The three MI calls keep their store order rossi, verdi, bianchi.
    QTest::newRow("prov stable") << "PR+" << QStringList{"rossi", "verdi", "bianchi", "Àlfa", "Bianchi", "neri"};
    // Descending by province puts TO first, yet inside each province the store order is kept, not
    // reversed.
    QTest::newRow("prov down stable") << "PR-" << QStringList{"Bianchi", "neri", "Àlfa", "rossi", "verdi", "bianchi"};
    // A blank date first.
    QTest::newRow("date up") << "Quando+" << QStringList{"neri", "Àlfa", "Bianchi", "verdi", "rossi", "bianchi"};
    // rossi and bianchi share the newest date, so Nome- decides between them; the blank date of
    // neri comes last.
    QTest::newRow("date down, name") << "Quando-,Nome-" << QStringList{"rossi", "bianchi", "verdi", "Bianchi", "Àlfa", "neri"};
}

void TestGridDataController::sorting()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, names);
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    c.setSortKeys(keysOf(f, keys));
    QCOMPARE(rowsOf(f, c), names);
    // Sorting never touches the store.
    QCOMPARE(f.nameOf(f.table.recordOrder().front()), QStringLiteral("rossi"));
}

void TestGridDataController::changeSort_data()
{
    // Each click is a field name followed by one letter; clicks are separated by spaces.
    QTest::addColumn<QString>("clicks"); // field + R(eplace) / A(dd) / X (remove)
    QTest::addColumn<QString>("keys");
    QTest::newRow("click") << "NomeR" << "Nome+";
    QTest::newRow("click twice turns round") << "NomeR NomeR" << "Nome-";
    QTest::newRow("click thrice") << "NomeR NomeR NomeR" << "Nome+";
    QTest::newRow("click replaces") << "NomeR PRR" << "PR+";
    QTest::newRow("shift adds") << "NomeR PRA" << "Nome+,PR+";
    QTest::newRow("shift again turns the added round") << "NomeR PRA PRA" << "Nome+,PR-";
    // Replace on a field already among the keys keeps it alone and turns it: PR was ascending, now
    // descending.
    QTest::newRow("click after shift leaves one, turned") << "NomeR PRA PRR" << "PR-";
    QTest::newRow("ctrl removes") << "NomeR PRA NomeX" << "PR+";
    // Removing a field that is not among the keys leaves them as they are.
    QTest::newRow("ctrl on unsorted nothing") << "NomeR PRX" << "Nome+";
}

void TestGridDataController::changeSort()
{
    QFETCH(QString, clicks);
    QFETCH(QString, keys);
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    for (const QString &click : clicks.split(QLatin1Char(' '))) {
        const QChar how = click.back();
        // The last character picks the change; any letter other than R or A means Remove.
        const auto change = how == 'R' ? GridDataController::SortChange::Replace
                          : how == 'A' ? GridDataController::SortChange::Add
                                       : GridDataController::SortChange::Remove;
        c.changeSort(f.fieldNamed(click.chopped(1)), change);
    }
    QCOMPARE(keysText(c.sortKeys()), keys);
}

void TestGridDataController::grouping_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<int>("footers");
    QTest::addColumn<QStringList>("rows");
    // The footers column is cast to GroupFooters: 0 here gives none, 2 footers always, 1 footers
    // only under open groups.
    QTest::newRow("collapsed, no footers") << "PR+" << "" << false << 0 << QStringList{"[MI 3]", "[RM 1]", "[TO 2]"};
    QTest::newRow("collapsed, footers always") << "PR+" << "" << false << 2
                                               << QStringList{"[MI 3]", "/3", "[RM 1]", "/1", "[TO 2]", "/2"};
    QTest::newRow("collapsed, footers when expanded") << "PR+" << "" << false << 1 << QStringList{"[MI 3]", "[RM 1]", "[TO 2]"};
    QTest::newRow("expanded, sorted within") << "PR-" << "Nome+" << true << 0
                                             << QStringList{"[TO 2]", "Bianchi", "neri", "[RM 1]", "Àlfa", "[MI 3]", "bianchi", "rossi", "verdi"};
    // Each level closes with its own footer: under MI, Milano ends "/2", Monza "/1", then MI's own
    // "/3".
    QTest::newRow("two levels, footers at each") << "PR+,Localita+" << "" << true << 2
        << QStringList{"[MI 3]", "[Milano 2]", "rossi", "bianchi", "/2", "[Monza 1]", "verdi", "/1", "/3",
                       "[RM 1]", "[Roma 1]", "Àlfa", "/1", "/1",
                       "[TO 2]", "[Torino 2]", "Bianchi", "neri", "/2", "/2"};
    // With groups closed, only the outer Localita groups show, each with its footer.
    QTest::newRow("two levels collapsed inside") << "Localita+,PR+" << "" << false << 2
        << QStringList{"[Milano 2]", "/2", "[Monza 1]", "/1", "[Roma 1]", "/1", "[Torino 2]", "/2"};
}

void TestGridDataController::grouping()
{
    QFETCH(QString, groups);
    QFETCH(QString, sort);
    QFETCH(bool, expand);
    QFETCH(int, footers);
    QFETCH(QStringList, rows);
    GridFixture f(calls);
    f.table.last(); // the focus sits on a record that ends up in a collapsed group
    GridDataController c;
    c.setDataSource(&f.source);
    // The int from the data row becomes the footer mode.
    c.setGroupFooters(GridDataController::GroupFooters(footers));
    c.setSortKeys(keysOf(f, sort));
    c.setGroupKeys(keysOf(f, groups));
    // Expanding or collapsing comes last, so it acts on the groups the final keys make.
    c.setAllGroupsExpanded(expand);
    QCOMPARE(rowsOf(f, c), rows);
    // The cursor stays where it was.
    QCOMPARE(f.nameOf(f.table.currentRecordId()), QStringLiteral("bianchi"));
}

void TestGridDataController::groupingKeepsTheFocusedCall()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    c.setGroupKeys(keysOf(f, "PR+"));
    // rossi is current: its group opens for it, the others stay closed.
    QCOMPARE(rowsOf(f, c), QStringList({"[MI 3]", "rossi", "verdi", "bianchi", "[RM 1]", "[TO 2]"}));
    QCOMPARE(rowsOf(f, c).at(c.focusedRow()), QStringLiteral("rossi"));
    // Closed by the user, the group row takes the focus and there is no current call.
    c.setGroupExpanded(0, false);
    QCOMPARE(c.focusedRow(), 0);
    // The table's cursor stays on rossi, yet the controller reports no current record.
    QVERIFY(!c.hasCurrentRecord());
    QCOMPARE(f.nameOf(f.table.currentRecordId()), QStringLiteral("rossi"));
}

namespace {

// The rows as one line, the focused one marked with '*', then where the table's cursor stands,
// read from the table alone. On a focused call it must stand on that call, or the line ends in
// "!cursor=<name>". On a group row or with no row the line ends in "@<name>", the call it rests
// on, and the commands must see no current call, or the line ends in "!current" too.
QString stateOf(const GridFixture &f, const GridDataController &c)
{
    // The focused row is prefixed with '*'.
    const QStringList rows = rowsOf(f, c);
    QStringList out;
    for (int r = 0; r < rows.size(); ++r)
        out << (r == c.focusedRow() ? u'*' + rows[r] : rows[r]);
    // With an empty table only the rows are written, with nothing about the cursor.
    if (f.table.recordCount() > 0) {
        const QString cursor = f.nameOf(f.table.currentRecordId());
        const QString focused = c.focusedRow() >= 0 ? rows[c.focusedRow()] : QString();
        // A row text starting with '[' or '/' is a group or a footer, as rowsOf writes them.
        const bool onCall = !focused.isEmpty() && !focused.startsWith(u'[') && !focused.startsWith(u'/');
        if (onCall && cursor != focused)
            out << QStringLiteral("!cursor=") + cursor;
        if (!onCall)
            out << u'@' + cursor;
        if (!onCall && c.hasCurrentRecord())
            out << QStringLiteral("!current");
    }
    return out.join(u' ');
}

// Returns the first call with that name in store order, or Bookmark::NoRecord when none has it.
quint32 recordNamed(const GridFixture &f, const QString &name)
{
    for (quint32 id : f.table.recordOrder()) {
        if (f.nameOf(id) == name)
            return id;
    }
    return Bookmark::NoRecord;
}

// One step of a focusRule row: "group PR+", "ungroup", "sort Nome+", "filter MI" (PR equal),
// "filter none", "filter off", "focus <row>", "collapse <row>", "expand <row>", "expand all",
// "cancella" and "del" (a delete asked the way Cancella and the grid's Del key ask), "edit PR=TO"
// (a post of the current record), "cursor <name>" (the cursor moved from outside).
void step(GridFixture &f, GridDataController &c, const QString &command)
{
    // The first word is the command; everything after the first space is its argument.
    const QString verb = command.section(u' ', 0, 0);
    const QString arg = command.section(u' ', 1);
    if (verb == "group") {
        c.setGroupKeys(keysOf(f, arg));
    } else if (verb == "ungroup") {
        c.setGroupKeys({});
    } else if (verb == "sort") {
        c.setSortKeys(keysOf(f, arg));
    } else if (verb == "filter") {
        // "off" clears the filter with an empty RowFilter; any other argument keeps only calls
        // whose province text equals it exactly, so "filter XX" hides every call.
        if (arg == "off")
            c.setRowFilter({});
        else
            c.setRowFilter([&f, arg](quint32 id) { return f.table.text(id, f.prov) == arg; });
    } else if (verb == "focus") {
        // The argument is an index into the rows as currently shown.
        c.setFocusedRow(arg.toInt());
    } else if (verb == "collapse" || verb == "expand") {
        if (arg == "all")
            c.setAllGroupsExpanded(verb == "expand");
        else
            c.setGroupExpanded(c.rowGroup(arg.toInt()), verb == "expand");
    } else if (verb == "cancella") {
        // Cancella: a call in the store and a current one in the list, then the table's own.
        if (f.table.recordCount() > 0 && c.hasCurrentRecord())
            f.table.remove();
    } else if (verb == "del") {
        // Del in the grid: the focused row is a call's; the focus puts the cursor on it.
        const int row = c.focusedRow();
        if (row >= 0 && c.rowKind(row) == RowKind::Record) {
            // Focusing the row it already has puts the cursor on that call before the table
            // removes its current record.
            c.setFocusedRow(row);
            f.table.remove();
        }
    } else if (verb == "edit") {
        // Edits the current record and posts it, so the controller meets the change as a post.
        f.table.edit();
        f.fieldNamed(arg.section(u'=', 0, 0))->setAsString(arg.section(u'=', 1));
        f.table.post();
    } else if (verb == "cursor") {
        // Moves the cursor from outside, by bookmark of the named call.
        f.table.gotoBookmark(Bookmark(recordNamed(f, arg)));
    } else {
        QFAIL(qPrintable("unknown step " + command));
    }
}

} // namespace

void TestGridDataController::focusRule_data()
{
    // Each row: steps and, after each, the rows with the focus. The calls in store order:
    // rossi MI, Bianchi TO, verdi MI, Àlfa RM, neri TO, bianchi MI; rossi is current at first.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("states");
    // With focus on the RM group row the cursor stays on rossi but nothing is current, so cancella
    // and del change nothing, and expanding all leaves the focus on that group row.
    QTest::newRow("a focused group row leaves no current call, also when it opens")
        << QStringList{"group PR+", "focus 4", "cancella", "del", "expand all"}
        << QStringList{"[MI 3] *rossi verdi bianchi [RM 1] [TO 2]",
                       "[MI 3] rossi verdi bianchi *[RM 1] [TO 2] @rossi",
                       "[MI 3] rossi verdi bianchi *[RM 1] [TO 2] @rossi",
                       "[MI 3] rossi verdi bianchi *[RM 1] [TO 2] @rossi",
                       "[MI 3] rossi verdi bianchi *[RM 1] Àlfa [TO 2] Bianchi neri @rossi"};
    // Closing MI over the focused rossi hands the focus to the group row.
    QTest::newRow("a group row closed over the current call: no delete reaches the call")
        << QStringList{"group PR+", "collapse 0", "cancella", "del"}
        << QStringList{"[MI 3] *rossi verdi bianchi [RM 1] [TO 2]",
                       "*[MI 3] [RM 1] [TO 2] @rossi",
                       "*[MI 3] [RM 1] [TO 2] @rossi",
                       "*[MI 3] [RM 1] [TO 2] @rossi"};
    // The sort reorders MI's calls; filtering by TO leaves only TO's row, still focused; after the
    // filter goes the MI group shows closed.
    QTest::newRow("a focused group keeps its row through a sort and a filter")
        << QStringList{"group PR+", "focus 5", "sort Nome-", "filter TO", "filter off"}
        << QStringList{"[MI 3] *rossi verdi bianchi [RM 1] [TO 2]",
                       "[MI 3] rossi verdi bianchi [RM 1] *[TO 2] @rossi",
                       "[MI 3] verdi rossi bianchi [RM 1] *[TO 2] @rossi",
                       "*[TO 2] @rossi",
                       "[MI 3] [RM 1] *[TO 2] @rossi"};
    // Ungrouping while TO's group is focused moves the focus and the cursor to Bianchi, TO's first
    // call.
    QTest::newRow("grouping again hands a focused group's focus to its first call")
        << QStringList{"group PR+", "focus 5", "ungroup"}
        << QStringList{"[MI 3] *rossi verdi bianchi [RM 1] [TO 2]",
                       "[MI 3] rossi verdi bianchi [RM 1] *[TO 2] @rossi",
                       "rossi *Bianchi verdi Àlfa neri bianchi"};
    // Opening the group again keeps the focus on its row while the cursor stays on verdi.
    QTest::newRow("closing the focused call's group")
        << QStringList{"group PR+", "focus 2", "collapse 0", "expand 0"}
        << QStringList{"[MI 3] *rossi verdi bianchi [RM 1] [TO 2]",
                       "[MI 3] rossi *verdi bianchi [RM 1] [TO 2]",
                       "*[MI 3] [RM 1] [TO 2] @verdi",
                       "*[MI 3] rossi verdi bianchi [RM 1] [TO 2] @verdi"};
    // With every call filtered out there is no focused row; once the filter goes, row 0 takes the
    // focus and the cursor.
    QTest::newRow("nothing listed, then everything again")
        << QStringList{"focus 2", "filter XX", "cancella", "del", "filter off"}
        << QStringList{"rossi Bianchi *verdi Àlfa neri bianchi",
                       "@verdi",
                       "@verdi",
                       "@verdi",
                       "*rossi Bianchi verdi Àlfa neri bianchi"};
    // Changing Localita keeps rossi listed, but PR=TO drops it and verdi takes the focus; after
    // "cursor rossi" the expected line still has the cursor on verdi, which cancella then removes.
    QTest::newRow("a call edited out of the filter")
        << QStringList{"filter MI", "edit Localita=Lodi", "edit PR=TO", "cursor rossi", "cancella"}
        << QStringList{"*rossi verdi bianchi",
                       "*rossi verdi bianchi",
                       "*verdi bianchi",
                       "*verdi bianchi",
                       "*bianchi"};
    // Removing bianchi at row 1 focuses Bianchi, the next row; removing verdi, the last row,
    // focuses rossi above it.
    QTest::newRow("delete in a sorted list: the next row on screen, else the one above")
        << QStringList{"sort Nome+", "focus 1", "cancella", "focus 4", "del"}
        << QStringList{"Àlfa bianchi Bianchi neri *rossi verdi",
                       "Àlfa *bianchi Bianchi neri rossi verdi",
                       "Àlfa *Bianchi neri rossi verdi",
                       "Àlfa Bianchi neri rossi *verdi",
                       "Àlfa Bianchi neri *rossi"};
    // Deleting Àlfa empties RM, whose group row goes, and rossi, next on screen, takes the focus;
    // deleting bianchi, the last row, focuses verdi above and MI counts 2.
    QTest::newRow("delete the only call of a group, then the last of one")
        << QStringList{"group PR-", "expand all", "focus 4", "del", "focus 6", "cancella"}
        << QStringList{"[TO 2] [RM 1] [MI 3] *rossi verdi bianchi",
                       "[TO 2] Bianchi neri [RM 1] Àlfa [MI 3] *rossi verdi bianchi",
                       "[TO 2] Bianchi neri [RM 1] *Àlfa [MI 3] rossi verdi bianchi",
                       "[TO 2] Bianchi neri [MI 3] *rossi verdi bianchi",
                       "[TO 2] Bianchi neri [MI 3] rossi verdi *bianchi",
                       "[TO 2] Bianchi neri [MI 2] rossi *verdi"};
    // rossi moved to TO lands in the closed TO group, which opens for it; MI stays open with its
    // two remaining calls.
    QTest::newRow("a post that moves the call to a closed group opens it")
        << QStringList{"group PR+", "edit PR=TO"}
        << QStringList{"[MI 3] *rossi verdi bianchi [RM 1] [TO 2]",
                       "[MI 2] verdi bianchi [RM 1] [TO 3] *rossi Bianchi neri"};
}

void TestGridDataController::focusRule()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, states);
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    for (int i = 0; i < steps.size(); ++i) {
        // Each step is followed at once by its check, so a failure names the first step that went
        // wrong.
        step(f, c, steps[i]);
        QCOMPARE(stateOf(f, c), states[i]);
    }
}

void TestGridDataController::footersTakeNoFocus()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    // Footers always shown, groups closed: even rows are groups, odd rows footers.
    c.setGroupFooters(GridDataController::GroupFooters::AlwaysVisible);
    c.setGroupKeys(keysOf(f, "PR+"));
    c.setAllGroupsExpanded(false);
    // [MI 3] /3 [RM 1] /1 [TO 2] /2
    c.setFocusedRow(0);
    // From row 0, asking for the footer at row 1 moves on down to the group at row 2.
    c.setFocusedRow(1);
    QCOMPARE(c.focusedRow(), 2);
    // From row 2, the same request moves up to row 0: the direction of the move picks the
    // neighbour.
    c.setFocusedRow(1);
    QCOMPARE(c.focusedRow(), 0);
    // Row 5, the last footer, has nothing below it, so the group row above takes the focus.
    c.setFocusedRow(5);
    QCOMPARE(c.focusedRow(), 4);
}

void TestGridDataController::focusMovesCursor()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    c.setSortKeys(keysOf(f, "Nome+"));
    // In Nome+ order row 4 is rossi, which is store position 0.
    c.setFocusedRow(4);
    QCOMPARE(f.nameOf(f.table.currentRecordId()), QStringLiteral("rossi"));
    QCOMPARE(f.table.currentPosition(), 0);
    c.setFocusedRow(99); // clamped to the last row
    QCOMPARE(f.nameOf(f.table.currentRecordId()), QStringLiteral("verdi"));
    // A negative row is clamped to row 0, Àlfa.
    c.setFocusedRow(-5);
    QCOMPARE(f.nameOf(f.table.currentRecordId()), QStringLiteral("Àlfa"));
}

void TestGridDataController::cursorMovesFocus()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    c.setSortKeys(keysOf(f, "Nome-"));
    // Counts focusedRowChanged signals caused by moving the table's cursor.
    QSignalSpy spy(&c, &GridDataController::focusedRowChanged);
    f.table.moveTo(3); // Àlfa, last when sorted down
    // Store position 3 is Àlfa, last in Nome- order; one signal for one move.
    QCOMPARE(c.focusedRow(), 5);
    QCOMPARE(spy.size(), 1);
    // Store position 1 is Bianchi; the focused record follows the bookmark jump.
    f.table.gotoBookmark(Bookmark(f.table.recordOrder()[1]));
    QCOMPARE(f.nameOf(c.focusedRecordId()), QStringLiteral("Bianchi"));
}

void TestGridDataController::cursorIntoCollapsedGroupExpandsIt()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    c.setGroupKeys(keysOf(f, "PR+,Localita+"));
    c.setAllGroupsExpanded(false);
    f.table.moveTo(4); // neri, TO / Torino
    // Only the groups on neri's path open, TO and Torino, and neri is focused at row 5.
    QCOMPARE(rowsOf(f, c), QStringList({"[MI 3]", "[RM 1]", "[TO 2]", "[Torino 2]", "Bianchi", "neri"}));
    QCOMPARE(c.focusedRow(), 5);
}

void TestGridDataController::tableChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("focused");
    // zeta joins the open MI group, last in Nome order, and the new record is focused.
    QTest::newRow("append and post") << "append" << QStringList{"[MI 4]", "bianchi", "rossi", "verdi", "zeta", "/4", "[RM 1]", "/1", "[TO 2]", "/2"} << "zeta";
    QTest::newRow("edit moves it to another group, opened for it") << "edit" << QStringList{"[MI 2]", "bianchi", "verdi", "/2", "[RM 1]", "/1", "[TO 3]", "Bianchi", "neri", "rossi", "/3"} << "rossi";
    // The table's cursor lands on Bianchi in the closed TO group, yet the focus goes to verdi, the
    // row now where rossi was, and TO stays closed.
    QTest::newRow("delete focuses the row now in its place") << "delete" << QStringList{"[MI 2]", "bianchi", "verdi", "/2", "[RM 1]", "/1", "[TO 2]", "/2"} << "verdi";
    // Cancelling puts the table's cursor on its last record; the focus follows.
    QTest::newRow("cancelled append leaves no trace") << "cancel" << QStringList{"[MI 3]", "bianchi", "rossi", "verdi", "/3", "[RM 1]", "/1", "[TO 2]", "/2"} << "bianchi";
    // An open group stays open through a reload.
    QTest::newRow("reload") << "reload" << QStringList{"[MI 1]", "due", "/1", "[VE 1]", "uno", "/1"} << "uno";
}

void TestGridDataController::tableChanges()
{
    QFETCH(QString, action);
    QFETCH(QStringList, rows);
    QFETCH(QString, focused);
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    c.setGroupFooters(GridDataController::GroupFooters::AlwaysVisible);
    c.setSortKeys(keysOf(f, "Nome+"));
    c.setGroupKeys(keysOf(f, "PR+"));
    // In PR+ order group 0 is MI.
    c.setGroupExpanded(0, true); // MI open, the rest closed; rossi focused
    if (action == "append") {
        f.table.append();
        f.set("zeta|MI|Milano|");
        f.table.post();
    } else if (action == "edit") {
        f.table.edit();
        f.prov->setAsString("TO");
        f.table.post();
    } else if (action == "delete") {
        // Removes rossi, the current record.
        f.table.remove(); // rossi; Bianchi (TO, collapsed) follows it in the store
    } else if (action == "cancel") {
        f.table.append();
        f.set("zeta|MI|Milano|");
        f.table.cancel();
    } else if (action == "reload") {
        // Controls are disabled around close, open and refill, then enabled once the cursor is on
        // the first record.
        f.table.disableControls();
        f.table.close();
        f.table.open();
        f.add("uno|VE|Venezia|");
        f.add("due|MI|Milano|");
        f.table.first();
        f.table.enableControls();
    }
    QCOMPARE(rowsOf(f, c), rows);
    // value() yields an empty string if no row is focused, so the comparison fails instead of
    // reading out of range.
    QCOMPARE(rowsOf(f, c).value(c.focusedRow()), focused);
    // Only a focused call row must match the table's current record.
    if (c.rowKind(c.focusedRow()) == RowKind::Record)
        QCOMPARE(c.focusedRecordId(), f.table.currentRecordId());
}

void TestGridDataController::incrementalOrderMatchesFullSort_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("sort");
    // Fixed seeds, so each row replays the same sequence of changes.
    QTest::addColumn<quint32>("seed");
    QTest::newRow("sorted") << "" << "Nome+" << 1u;
    QTest::newRow("two keys") << "" << "PR-,Quando+" << 2u;
    QTest::newRow("grouped and sorted") << "PR+" << "Nome-,Quando-" << 3u;
    QTest::newRow("two levels") << "PR+,Localita-" << "Nome+" << 4u;
}

// Records inserted, edited and deleted one by one land where a sort from scratch puts them.
void TestGridDataController::incrementalOrderMatchesFullSort()
{
    QFETCH(QString, groups);
    QFETCH(QString, sort);
    QFETCH(quint32, seed);
    GridFixture f(calls);
    GridDataController incremental;
    incremental.setDataSource(&f.source);
    incremental.setGroupKeys(keysOf(f, groups));
    incremental.setSortKeys(keysOf(f, sort));

    // Few distinct values, so that ties (broken by store order) are common.
    const QStringList names{"rossi", "Rossi", "Àlfa", "alfa", "bianchi", "", "zeta"};
    const QStringList provs{"MI", "TO", "", "RM"};
    const QStringList towns{"Milano", "Torino", ""};
    const QStringList dates{"2024-03-01", "2023-01-05", "", "2024-03-02"};
    QRandomGenerator random(seed);
    // Picks one value of the list uniformly.
    const auto pick = [&random](const QStringList &values) { return values.at(int(random.bounded(values.size()))); };
    // A record of name, province, town and date; the contact is left out.
    const auto record = [&] { return QStringList{pick(names), pick(provs), pick(towns), pick(dates)}.join('|'); };
    for (int edit = 0; edit < 300; ++edit) {
        // An empty table only allows adding, since the other actions need a record to move to;
        // otherwise add, edit and remove are equally likely.
        const int action = f.table.isEmpty() ? 0 : int(random.bounded(3));
        if (action == 0) {
            f.add(record());
            continue;
        }
        // Edits and removals hit a record at a random store position.
        f.table.moveTo(int(random.bounded(f.table.recordCount())));
        if (action == 1) {
            f.table.edit();
            f.set(record());
            f.table.post();
        } else {
            f.table.remove();
        }
    }

    // Built only after all changes, from the same source and keys, as the reference order.
    GridDataController full;
    full.setDataSource(&f.source);
    full.setGroupKeys(keysOf(f, groups));
    full.setSortKeys(keysOf(f, sort));
    // Counts are compared first, so the order comparison below fails only on order.
    QCOMPARE(incremental.recordCount(), f.table.recordCount());
    const auto order = [&f](const GridDataController &c) {
        QStringList ids;
        for (int i = 0; i < c.recordCount(); ++i)
            ids << QString::number(c.recordIdAt(i)) + ' ' + f.nameOf(c.recordIdAt(i));
        return ids;
    };
    QCOMPARE(order(incremental), order(full));
}

void TestGridDataController::keptValuesFollowEveryChange_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("sorted by a text") << "" << "Nome+" << 11u;
    QTest::newRow("sorted by a date, then a text") << "" << "Quando-,Nome+" << 12u;
    QTest::newRow("grouped") << "Localita+" << "Nome-" << 13u;
    QTest::newRow("grouped twice, descending") << "PR-,Localita+" << "Quando+" << 14u;
    QTest::newRow("three keys and a group") << "PR+" << "Localita-,Nome+,Quando-" << 15u;
}

// Given a list sorted and grouped from values it keeps between changes,
// when calls are added, changed, deleted and filtered at random (new values and values no call
// holds any more among them),
// then after each step its rows, groups and counts are those of a list made from scratch, and
// its order is the one the collation gives when comparing the texts themselves.
void TestGridDataController::keptValuesFollowEveryChange()
{
    QFETCH(QString, groups);
    QFETCH(QString, sort);
    QFETCH(quint32, seed);
    GridFixture f(calls);
    GridDataController kept;
    kept.setDataSource(&f.source);
    kept.setGroupKeys(keysOf(f, groups));
    kept.setSortKeys(keysOf(f, sort));

    QRandomGenerator random(seed);
    const auto word = [&random] {
        // Words of one to three pieces; the empty piece allows empty words, and accent and case
        // variants make collation ties likely.
        static const QStringList pieces{"a", "À", "b", "B", "é", "e", "z", ""};
        QString w;
        for (int i = int(random.bounded(3)); i >= 0; --i)
            w += pieces.at(int(random.bounded(pieces.size())));
        return w;
    };
    // "mi" beside "MI" mixes case within one field.
    const QStringList provs{"MI", "TO", "", "RM", "mi"};
    const QStringList dates{"2024-03-01", "2023-01-05", "", "2024-03-02", "1899-12-29"};
    const auto pick = [&random](const QStringList &values) { return values.at(int(random.bounded(values.size()))); };
    const auto record = [&] { return QStringList{word(), pick(provs), word(), pick(dates)}.join('|'); };
    // Index 0 is no filter; 1 hides provinces starting with an upper-case M, so "mi" passes; 2
    // hides names exactly two UTF-16 units long.
    const GridDataController::RowFilter filters[] = {
        {},
        [&f](quint32 id) { return !f.table.text(id, f.prov).startsWith(QLatin1Char('M')); },
        [&f](quint32 id) { return f.table.text(id, f.name).size() != 2; },
    };

    // Brute-force reference: store order, minus calls the controller does not list, stably sorted
    // by every key; texts go through the controller's own collator on ansiText, other fields by
    // number, and ties keep store order.
    const auto modelOrder = [&f](const GridDataController &c, std::vector<GridSortKey> keys) {
        std::vector<quint32> ids(f.table.recordOrder());
        ids.erase(std::remove_if(ids.begin(), ids.end(), [&c](quint32 id) { return c.indexOfRecord(id) < 0; }), ids.end());
        std::stable_sort(ids.begin(), ids.end(), [&](quint32 a, quint32 b) {
            for (const GridSortKey &k : keys) {
                int d = 0;
                if (k.field->kind() == FieldKind::Text)
                    d = c.collator().compare(f.table.ansiText(a, k.field), f.table.ansiText(b, k.field));
                else
                    d = f.table.number(a, k.field) < f.table.number(b, k.field)
                        ? -1 : (f.table.number(a, k.field) > f.table.number(b, k.field) ? 1 : 0);
                if (d != 0)
                    return k.order == Qt::AscendingOrder ? d < 0 : d > 0;
            }
            return false;
        });
        return ids;
    };
    // Group keys come before sort keys, since groups order the calls outermost.
    std::vector<GridSortKey> allKeys = keysOf(f, groups);
    for (const GridSortKey &k : keysOf(f, sort))
        allKeys.push_back(k);

    int filter = 0;
    for (int step = 0; step < 200; ++step) {
        // Action 0 adds, 1 and 2 edit, 3 picks a filter at random, 4 removes.
        const int action = f.table.isEmpty() ? 0 : int(random.bounded(5));
        if (action == 0) {
            f.add(record());
        } else if (action == 3) {
            filter = int(random.bounded(3));
            kept.setRowFilter(filters[filter]);
        } else {
            f.table.moveTo(int(random.bounded(f.table.recordCount())));
            if (action == 4) {
                f.table.remove();
            } else {
                f.table.edit();
                f.set(record());
                f.table.post();
            }
        }
        // Every group is opened each step so that rowsOf lists every call, in new groups too.
        kept.setAllGroupsExpanded(true);
        GridDataController scratch;
        scratch.setDataSource(&f.source);
        scratch.setGroupKeys(keysOf(f, groups));
        scratch.setSortKeys(keysOf(f, sort));
        // The scratch list gets the same filter index as the kept one.
        scratch.setRowFilter(filters[filter]);
        scratch.setAllGroupsExpanded(true);
        QCOMPARE(rowsOf(f, kept), rowsOf(f, scratch));
        std::vector<quint32> order;
        for (int i = 0; i < kept.recordCount(); ++i)
            order.push_back(kept.recordIdAt(i));
        QCOMPARE(order, modelOrder(kept, allKeys));
    }
}

void TestGridDataController::filter()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    // Store position 2 is verdi, which the filter will hide.
    f.table.moveTo(2); // verdi
    c.setRowFilter([&f](quint32 id) { return f.table.text(id, f.prov) != QLatin1String("MI"); });
    // Unfiltered, verdi was row 2; filtered, row 2 is neri, which takes the focus.
    QCOMPARE(rowsOf(f, c), QStringList({"Bianchi", "Àlfa", "neri"}));
    // The focused record is filtered out: the row now in its place takes focus and cursor.
    QCOMPARE(f.nameOf(f.table.currentRecordId()), QStringLiteral("neri"));
    // A new MI call stays hidden, so the row count stays 3, while the VE call after it shows at
    // the end.
    f.add("nuovo|MI|Milano|");
    QCOMPARE(c.rowCount(), 3);
    f.add("altro|VE|Venezia|");
    QCOMPARE(rowsOf(f, c), QStringList({"Bianchi", "Àlfa", "neri", "altro"}));
    c.setRowFilter({});
    // Without the filter all six calls and both additions show.
    QCOMPARE(c.rowCount(), calls.size() + 2);
}

// Asked to end, the program does not wait for a filter to run over every call: the list is left
// empty, and whole again with the next filter.
void TestGridDataController::aFilterGivesUpWhenTheProgramIsEnding()
{
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    int asked = 0;
    // The stop is asked for before the filter is set, so the filter gives up before calling the
    // predicate once.
    StopRequest::request();
    c.setRowFilter([&asked](quint32) { return ++asked > 0; });
    // Cleared before the next filter, which then runs over every call.
    StopRequest::clear();
    QCOMPARE(asked, 0);
    QCOMPARE(c.rowCount(), 0);
    c.setRowFilter({});
    QCOMPARE(c.rowCount(), calls.size());
}

void TestGridDataController::filterPredicate_data()
{
    // Column indexes the source's columns: 0 name, 1 town, 2 date.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("town like") << 1 << int(FilterOperator::Like) << QVariant("%ino") << QStringList{"Bianchi", "neri"};
    QTest::newRow("name less, case aside") << 0 << int(FilterOperator::Less) << QVariant("C") << QStringList{"Bianchi", "bianchi"};
    QTest::newRow("date before") << 2 << int(FilterOperator::Less) << QVariant(QDate(2024, 1, 1))
                                 << QStringList{"Bianchi", "Àlfa"};
    // Blanks matches only neri, the call with no date.
    QTest::newRow("date blank") << 2 << int(FilterOperator::Blanks) << QVariant() << QStringList{"neri"};
}

void TestGridDataController::filterPredicate()
{
    QFETCH(int, column);
    QFETCH(int, op);
    QFETCH(QVariant, value);
    QFETCH(QStringList, names);
    GridFixture f(calls);
    // The town column gets an empty caption; columnCaption then gives "Localita".
    const GridFilterSource source(&f.table, {{f.name, "Nome"}, {f.town, QString()}, {f.when, "Quando"}});
    QCOMPARE(source.columnCaption(1), QStringLiteral("Localita"));
    FilterGroup root;
    QList<FilterValue> values;
    if (value.isValid())
        values << FilterValue(value);
    root.addCondition(FilterCondition(column, FilterOperator(op), values));
    // Held by shared_ptr so the copies of the RowFilter lambda share one compiled predicate.
    const auto predicate = std::make_shared<FilterPredicate>(FilterPredicate::compile(FilterCriteria(root), source));
    GridDataController c;
    c.setDataSource(&f.source);
    c.setRowFilter([predicate](quint32 id) { return predicate->accepts(int(id)); });
    QCOMPARE(rowsOf(f, c), names);
}

void TestGridDataController::filterOutcomesKeptByValueFollowChanges_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("name like") << 0 << int(FilterOperator::Like) << QVariant("%a%") << 21u;
    QTest::newRow("name not like") << 0 << int(FilterOperator::NotLike) << QVariant("b%") << 22u;
    QTest::newRow("town equal") << 1 << int(FilterOperator::Equal) << QVariant("Roma") << 23u;
    QTest::newRow("date as text") << 2 << int(FilterOperator::Like) << QVariant("%/03/%") << 24u;
}

// Given a filter whose source numbers the values the list keeps, so that each value is tested
// once, when calls are added, changed and deleted, and the table is cleared and read again behind
// the list's back, then the list holds exactly the calls that testing every call lets through.
void TestGridDataController::filterOutcomesKeptByValueFollowChanges()
{
    QFETCH(int, column);
    QFETCH(int, op);
    QFETCH(QVariant, value);
    QFETCH(quint32, seed);
    GridFixture f(calls);
    GridDataController c;
    c.setDataSource(&f.source);
    // Both sources get the same columns; kept draws values through the controller via
    // setKeptValues, while plain tests each call directly.
    const std::vector<GridFilterSource::Column> columns{{f.name, "Nome"}, {f.town, "Localita"}, {f.when, "Quando"}};
    GridFilterSource kept(&f.table, columns);
    kept.setKeptValues(&c);
    const GridFilterSource plain(&f.table, columns);
    FilterGroup root;
    root.addCondition(FilterCondition(column, FilterOperator(op), {FilterValue(value)}));
    const auto fast = std::make_shared<FilterPredicate>(FilterPredicate::compile(FilterCriteria(root), kept));
    const FilterPredicate slow = FilterPredicate::compile(FilterCriteria(root), plain);
    c.setRowFilter([fast](quint32 id) { return fast->accepts(int(id)); });

    QRandomGenerator random(seed);
    const QStringList names{"alfa", "Bari", "beta", "", "casa"};
    const QStringList towns{"Roma", "roma", "Milano", ""};
    const QStringList dates{"2024-03-01", "2023-01-05", "", "2024-03-02", "2022-07-07"};
    const auto pick = [&random](const QStringList &values) { return values.at(int(random.bounded(values.size()))); };
    const auto record = [&] {
        // A digit from 0 to 2 is added to each name and the province is always MI, so values
        // repeat and removed values come back.
        return QStringList{pick(names) + QString::number(random.bounded(3)), "MI", pick(towns), pick(dates)}.join('|');
    };
    for (int step = 0; step < 150; ++step) {
        // Actions 0 to 2 add, 3 removes, 4 to 6 edit, 7 reloads the table.
        const int action = f.table.isEmpty() ? 0 : int(random.bounded(8));
        if (action <= 2) {
            f.add(record());
        } else if (action == 7) {
            // Read again with no notices, as a bulk load does.
            QStringList all;
            for (int i = 0; i < 4; ++i)
                all << record();
            f.table.disableControls();
            // Table events are off during the reload, so the controller gets no notice for each
            // added record.
            f.table.setEventsEnabled(false);
            f.table.close();
            f.table.open();
            for (const QString &r : all)
                f.add(r);
            f.table.setEventsEnabled(true);
            f.table.first();
            f.table.enableControls();
        } else {
            f.table.moveTo(int(random.bounded(f.table.recordCount())));
            if (action == 3) {
                f.table.remove();
            } else {
                f.table.edit();
                f.set(record());
                f.table.post();
            }
        }
        // With no sort keys the controller lists calls in store order, so both lists compare in
        // that order.
        QStringList listed, passing;
        for (int i = 0; i < c.recordCount(); ++i)
            listed << QString::number(c.recordIdAt(i));
        for (const quint32 id : f.table.recordOrder()) {
            if (slow.accepts(int(id)))
                passing << QString::number(id);
        }
        QCOMPARE(listed, passing);
    }
}

void TestGridDataController::emptyTable()
{
    GridFixture f;
    GridDataController c;
    c.setDataSource(&f.source);
    // Grouping set on an empty table gives no rows and no focused row, -1.
    c.setGroupKeys(keysOf(f, "PR+"));
    QCOMPARE(c.rowCount(), 0);
    QCOMPARE(c.focusedRow(), -1);
    f.add("solo|MI|Milano|");
    // The one added call gets a group, shown open with the call in it.
    QCOMPARE(rowsOf(f, c), QStringList({"[MI 1]", "solo"}));
    f.table.remove();
    QCOMPARE(c.rowCount(), 0);
    QCOMPARE(c.focusedRow(), -1);
}

// QTEST_GUILESS_MAIN is enough, since no widget is made here.
QTEST_GUILESS_MAIN(TestGridDataController)
#include "tst_griddatacontroller.moc"
