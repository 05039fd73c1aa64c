/*
 * A Qt Test suite drives a banded grid view with simulated mouse and key input over an in-memory
 * table supplied by a fixture. It checks sorting, grouping and group footers, cursor movement,
 * deletion, the quick-customisation popup, column and band sizing and moving, and what gets
 * painted. Each test builds its own ViewFixture, acts on the view or its viewport through QTest,
 * and then reads the result back. It reads from the view's data controller, the table's current
 * record, or the texts painted on the viewport. Tests that would raise a message box swap in a
 * global answerer and restore it with a scope guard.
 */
#include "ListFixture.h"
#include "GridFixture.h"
#include "PaintedTexts.h"

#include "platform/editors/MessageBoxes.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridLevel.h"
#include "platform/grid/GridQuickCustomizationPopup.h"
#include "platform/grid/GridStyle.h"
#include "platform/grid/GridSummaryGroup.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/memdata/DataError.h"
#include "platform/texts/GridTexts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using RowKind = GridDataController::RowKind;

namespace {

// Reference to the shared sample rows; tests hand it to fixtures and compare record counts against
// its size.
const QStringList &calls = sampleCalls;

// Inherits ListFixture's constructors, so a test can pass its own rows, an empty list, or nothing.
struct ViewFixture : ListFixture
{
    using ListFixture::ListFixture;

    // Header rectangle in viewport coordinates, looked up by column index; tests read an empty
    // rectangle as "this column has no header" (hidden or grouped).
    QRect headerOf(const GridColumn *c) const { return view->gridLayout().columnHeaderRect(indexOf(c)); }
    // The viewport receives the mouse events and is what gets rendered and scanned for painted
    // text.
    QWidget *port() const { return view->viewport(); }
    // Name at the table's cursor, which is separate from the grid's focused row; several tests
    // check that the two agree.
    QString current() const { return data.nameOf(data.table.currentRecordId()); }

    // Collects names in display row order, skipping group and footer rows, so the list reflects
    // the current sort and grouping.
    QStringList shownNames() const
    {
        QStringList names;
        const GridDataController *c = view->controller();
        for (int r = 0; r < c->rowCount(); ++r) {
            if (c->rowKind(r) == RowKind::Record)
                names << data.nameOf(c->rowRecordId(r));
        }
        return names;
    }

    // Splits the drag into several moves before the release, so the view sees motion and not a
    // single jump.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(port(), Qt::LeftButton, {}, from);
        // Integer division: from (0,0) to (10,0) gives a step of (2,0), so the moves reach 2, 4, 6
        // and 8.
        const QPoint step = (to - from) / 4;
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(port(), from + step * i);
        // Lands exactly on the target, covering what integer division dropped (the last 2 px in
        // the example above).
        QTest::mouseMove(port(), to);
        QTest::mouseRelease(port(), Qt::LeftButton, {}, to);
    }
};

} // namespace

// Each slot with a matching _data slot runs once per row that the data slot adds.
class TestGridView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names();
    void headerClickSorts_data();
    void headerClickSorts();
    void dragToGroupByBoxGroups();
    void footersCountForLinkedColumns_data();
    void footersCountForLinkedColumns();
    void groupRowsOpenAndClose();
    void keysMoveTheCursor_data();
    void keysMoveTheCursor();
    void cursorMovesTheFocus();
    void mouseMovesTheCursor();
    void deleteKeys_data();
    void deleteKeys();
    void insertAndDoubleClickDoNothing();
    void keyCommandErrorEndsInTheErrorBox();
    void unknownFieldIsAnError();
    void deleteAsksFirstWhenTold_data();
    void deleteAsksFirstWhenTold();
    void quickCustomisationShowsHiddenColumn();
    void sizingAndMoving();
    void movingBands();
    void emptyGridPaints();
    void paintsOnlyWhatIsOnScreen();
    void cutCellTextEndsInAnEllipsis_data();
    void cutCellTextEndsInAnEllipsis();
};

// Objects are found by their object names, so lookups by those names keep working.
void TestGridView::names()
{
    ViewFixture f;
    QCOMPARE(f.grid.findChild<GridBandedTableView *>("cxGrid1DBTableView1"), f.view);
    QVERIFY(f.view->findChild<GridColumn *>("cxGrid1DBTableView1RagioneSociale"));
    QVERIFY(f.view->findChild<GridSummaryGroup *>("cxGrid1DBTableView1SummaryGroup"));
    QVERIFY(f.grid.findChild<GridLevel *>("cxGrid1Level1"));
    // Without a caption a header shows the field's name.
    QCOMPARE(f.town->displayCaption(), QStringLiteral("Localita"));
    QCOMPARE(f.view->cellText(0, f.town), QStringLiteral("Milano"));
}

void TestGridView::headerClickSorts_data()
{
    QTest::addColumn<QString>("clicks"); // column letter, then s(hift) or c(trl)
    QTest::addColumn<QStringList>("names");
    // The expected orders show that the name sort puts "bianchi" before "Bianchi". A second plain
    // click on the same header reverses the order.
    QTest::newRow("name") << "N" << QStringList{"alfa", "bianchi", "Bianchi", "neri", "rossi", "verdi"};
    QTest::newRow("name twice") << "N N" << QStringList{"verdi", "rossi", "neri", "Bianchi", "bianchi", "alfa"};
    // Shift adds Nome as a second key inside each province instead of replacing the province sort.
    QTest::newRow("prov, shift name") << "P Ns" << QStringList{"bianchi", "rossi", "verdi", "alfa", "Bianchi", "neri"};
    QTest::newRow("prov, shift name, shift name") << "P Ns Ns" << QStringList{"verdi", "rossi", "bianchi", "alfa", "neri", "Bianchi"};
    // Ctrl on an already sorted column drops it from the sort, leaving only the name key, so the
    // result equals the plain "name" row.
    QTest::newRow("prov, shift name, ctrl prov") << "P Ns Pc" << QStringList{"alfa", "bianchi", "Bianchi", "neri", "rossi", "verdi"};
    // Ctrl on the only sorted column clears sorting completely, and the rows fall back to the
    // store's order.
    QTest::newRow("ctrl alone: store order") << "N Nc" << QStringList{"rossi", "Bianchi", "verdi", "alfa", "neri", "bianchi"};
}

void TestGridView::headerClickSorts()
{
    QFETCH(QString, clicks);
    QFETCH(QStringList, names);
    ViewFixture f;
    // The first character picks the column (N for Nome, anything else for PR); the last character
    // picks the modifier, so a bare "N" gets none.
    for (const QString &click : clicks.split(' ')) {
        GridColumn *c = click[0] == 'N' ? f.nome : f.prov;
        const Qt::KeyboardModifiers mods = click.endsWith('s') ? Qt::ShiftModifier
                                         : click.endsWith('c') ? Qt::ControlModifier
                                                               : Qt::NoModifier;
        QTest::mouseClick(f.port(), Qt::LeftButton, mods, f.headerOf(c).center());
    }
    QCOMPARE(f.shownNames(), names);
}

void TestGridView::dragToGroupByBoxGroups()
{
    ViewFixture f;
    // Drop target is the centre of the group-by box above the headers.
    const QPoint box = f.view->gridLayout().groupByBoxRect().center();
    f.drag(f.headerOf(f.prov).center(), box);
    // Level 0 is the outermost grouping; -1 means not grouped.
    QCOMPARE(f.view->groupLevelOf(f.prov), 0);
    // The grouped column leaves the records and the headers.
    QVERIFY(f.headerOf(f.prov).isEmpty());
    f.view->controller()->setAllGroupsExpanded(false); // the focused call's group opened for it
    QCOMPARE(f.view->controller()->rowCount(), 6); // three collapsed groups and their footers
    // A second level, dropped right of the first item.
    const QRect first = f.view->groupByItemRect(0);
    // Dropping 20 px past the first item's right edge appends the column as the inner level.
    f.drag(f.headerOf(f.town).center(), QPoint(first.right() + 20, first.center().y()));
    QCOMPARE(f.view->groupLevelOf(f.town), 1);
    // Dropped left of the first, it becomes the outer level.
    f.drag(f.view->groupByItemRect(1).center(), QPoint(2, f.view->groupByItemRect(0).center().y()));
    QCOMPARE(f.view->groupLevelOf(f.town), 0);
    QCOMPARE(f.view->groupLevelOf(f.prov), 1);
    // Dragged out of the box it leaves the grouping and comes back among the headers.
    f.drag(f.view->groupByItemRect(1).center(), f.headerOf(f.nome).center());
    QCOMPARE(f.view->groupLevelOf(f.prov), -1);
    QVERIFY(!f.headerOf(f.prov).isEmpty());
    // A click on an item turns its grouping round.
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, f.view->groupByItemRect(0).center());
    // Only the town grouping remains, at level 0, and the click turns its ascending order into
    // descending.
    QCOMPARE(f.view->controller()->groupKeys().front().order, Qt::DescendingOrder);
}

void TestGridView::footersCountForLinkedColumns_data()
{
    QTest::addColumn<QString>("groups"); // field names
    QTest::addColumn<QStringList>("footers"); // per footer row in order; "-" for no figure
    // Three provinces, so three footers whose Nome counts add up to the six sample calls.
    QTest::newRow("by PR") << "Provincia" << QStringList{"3", "1", "2"};
    // Every call has a blank CAP, so they all fall into one group and one footer counts all 6.
    QTest::newRow("by CAP, blank in every call") << "cap" << QStringList{"6"};
    // Footers still appear when grouping by this column, but Nome shows no figure in any of them.
    QTest::newRow("by an unlinked column") << "dataorichiesta" << QStringList{"-", "-", "-", "-", "-"};
    // Seven footer rows mix town-level and province-level counts in row order, so every level gets
    // its own figure.
    QTest::newRow("PR then town, every level") << "Provincia Localita"
                                               << QStringList{"2", "1", "3", "1", "1", "2", "2"};
    // The inner province footers carry counts while the outer date footers carry none.
    QTest::newRow("unlinked outer, linked inner") << "dataorichiesta Provincia"
                                                  << QStringList{"1", "-", "1", "-", "1", "-", "1", "-", "2", "-"};
}

void TestGridView::footersCountForLinkedColumns()
{
    QFETCH(QString, groups);
    QFETCH(QStringList, footers);
    ViewFixture f;
    int level = 0;
    // level++ gives each listed field the next level, so the first field named becomes the
    // outermost grouping.
    for (const QString &g : groups.split(' '))
        f.view->groupByColumn(f.view->columnByField(g), level++);
    // Expanding every group makes every footer row present before they are read.
    f.view->controller()->setAllGroupsExpanded(true);
    QStringList shown;
    const GridDataController *c = f.view->controller();
    for (int r = 0; r < c->rowCount(); ++r) {
        if (c->rowKind(r) != RowKind::GroupFooter)
            continue;
        // A null footer text means no figure; it is recorded as "-" to match the data rows.
        const QString text = f.view->footerText(c->rowGroup(r), f.nome);
        shown << (text.isNull() ? QStringLiteral("-") : text);
        // Only under Nome.
        QVERIFY(f.view->footerText(c->rowGroup(r), f.town).isNull());
    }
    QCOMPARE(shown, footers);
    // Collapsed, the footers stay.
    f.view->controller()->setAllGroupsExpanded(false);
    int footerRows = 0;
    for (int r = 0; r < c->rowCount(); ++r)
        footerRows += c->rowKind(r) == RowKind::GroupFooter;
    QVERIFY(footerRows > 0);
    QImage image(f.port()->size(), QImage::Format_ARGB32);
    f.port()->render(&image);
}

void TestGridView::groupRowsOpenAndClose()
{
    ViewFixture f;
    f.view->groupByColumn(f.prov, 0);
    GridDataController *c = f.view->controller();
    // After grouping by province, row 0 is the first group row.
    c->setFocusedRow(0);
    QCOMPARE(c->rowKind(0), RowKind::Group);
    // Right opens a group. Minus closes it and Plus opens it again. Down then moves onto its first
    // record.
    QTest::keyClick(f.view, Qt::Key_Right);
    QVERIFY(c->isGroupExpanded(c->rowGroup(0)));
    QTest::keyClick(f.view, Qt::Key_Minus);
    QVERIFY(!c->isGroupExpanded(c->rowGroup(0)));
    QTest::keyClick(f.view, Qt::Key_Plus);
    QTest::keyClick(f.view, Qt::Key_Down);
    QCOMPARE(c->rowKind(c->focusedRow()), RowKind::Record);
    QTest::keyClick(f.view, Qt::Key_Left); // back to its group row
    QCOMPARE(c->focusedRow(), 0);
    // Left on a group row, unlike on a record, closes the group.
    QTest::keyClick(f.view, Qt::Key_Left);
    QVERIFY(!c->isGroupExpanded(c->rowGroup(0)));
    // A click on the box opens it; a double click on the row closes it again.
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, f.view->groupExpandButtonRect(0).center());
    QVERIFY(c->isGroupExpanded(c->rowGroup(0)));
    // 80 px right of the expand button still lies on the group row but off the button, so the
    // double click hits the row itself.
    const QPoint onRow = f.view->groupExpandButtonRect(0).center() + QPoint(80, 0);
    QTest::mouseDClick(f.port(), Qt::LeftButton, {}, onRow);
    QVERIFY(!c->isGroupExpanded(c->rowGroup(0)));
}

void TestGridView::keysMoveTheCursor_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("current");
    // The store's order is rossi, Bianchi, verdi, alfa, neri, bianchi, and the cursor starts at
    // rossi, so one Down lands on Bianchi.
    QTest::newRow("down") << "Down" << "Bianchi";
    QTest::newRow("down down up") << "Down Down Up" << "Bianchi";
    QTest::newRow("up at the top") << "Up" << "rossi";
    // End goes to the last record in store order, bianchi.
    QTest::newRow("end") << "End" << "bianchi";
    QTest::newRow("ctrl end, home") << "Ctrl+End Home" << "rossi";
    QTest::newRow("end, ctrl home") << "End Ctrl+Home" << "rossi";
    // Two records fit: a page is two rows.
    QTest::newRow("page down") << "PgDown" << "verdi";
    // Starting at rossi (index 0), each page moves two rows: to verdi at index 2, then to neri at
    // index 4.
    QTest::newRow("page down twice") << "PgDown PgDown" << "neri";
    QTest::newRow("page down, page up") << "PgDown PgUp" << "rossi";
}

void TestGridView::keysMoveTheCursor()
{
    QFETCH(QString, keys);
    QFETCH(QString, current);
    ViewFixture f(calls);
    const GridLayout &layout = f.view->gridLayout();
    // Frame is the difference between the view and its viewport, so the resize below sets the
    // viewport's height exactly.
    const int frame = f.view->height() - f.view->viewport()->height();
    // Leaves room for two whole records plus 10 px, so a third row is only partly visible.
    f.grid.resize(900, frame + layout.rowsTop() + 2 * layout.recordHeight() + 10);
    // Lets the resize and layout events run before the rows on screen are counted.
    QTest::qWait(1);
    QCOMPARE(f.view->rowsOnScreen().size(), size_t(3)); // two whole, one cut
    for (const QString &k : keys.split(' '))
        QTest::keySequence(f.view, QKeySequence(k));
    QCOMPARE(f.current(), current);
    // The grid's focus and the table's cursor must end on the same record.
    QCOMPARE(f.view->controller()->focusedRecordId(), f.data.table.currentRecordId());
}

void TestGridView::cursorMovesTheFocus()
{
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("n%1|MI|Milano|").arg(i, 3, 10, QLatin1Char('0'));
    ViewFixture f(many);
    // Moving the table's cursor, not the grid, must move the grid's focus to match.
    f.data.table.moveTo(150);
    QCOMPARE(f.view->controller()->focusedRow(), 150);
    // Scrolled so that the focused record is on screen.
    const auto rows = f.view->rowsOnScreen();
    QVERIFY(std::any_of(rows.begin(), rows.end(), [](const GridLayout::RowGeometry &g) { return g.row == 150; }));
    // topRow beyond 100 shows that the view actually scrolled down to reach the row.
    QVERIFY(f.view->topRow() > 100);
}

void TestGridView::mouseMovesTheCursor()
{
    ViewFixture f;
    const GridLayout &layout = f.view->gridLayout();
    const auto rows = f.view->rowsOnScreen();
    QVERIFY(rows.size() >= 3);
    // Clicking the Nome cell of the third on-screen row moves the cursor to verdi, third in store
    // order.
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, layout.cellRect(f.indexOf(f.nome), rows[2].top).center());
    QCOMPARE(f.current(), QStringLiteral("verdi"));
    // A cell of the scrolling band does as well.
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, layout.cellRect(f.indexOf(f.when), rows[1].top).center());
    QCOMPARE(f.current(), QStringLiteral("Bianchi"));
}

void TestGridView::deleteKeys_data()
{
    // Both plain Del and Ctrl+Del must delete the focused record.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("del") << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("ctrl del") << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestGridView::deleteKeys()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ViewFixture f;
    // One click on the Nome header sorts by name ascending: alfa, bianchi, Bianchi, and so on.
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, f.headerOf(f.nome).center());
    f.view->controller()->setFocusedRow(2); // Bianchi, sorted by name
    QCOMPARE(f.current(), QStringLiteral("Bianchi"));
    QTest::keyClick(f.view, Qt::Key_Delete, modifiers);
    QCOMPARE(f.data.table.recordCount(), 5);
    QCOMPARE(f.shownNames(), QStringList({"alfa", "bianchi", "neri", "rossi", "verdi"}));
    // The row now standing where it stood on screen takes the focus, and the cursor with it
    // (the next record in the store would be verdi).
    QCOMPARE(f.current(), QStringLiteral("neri"));
    QCOMPARE(f.view->controller()->focusedRecordId(), f.data.table.currentRecordId());
}

void TestGridView::insertAndDoubleClickDoNothing()
{
    ViewFixture f;
    // Insert has no effect here: the table stays in browse state and no record is added.
    QTest::keyClick(f.view, Qt::Key_Insert);
    QCOMPARE(f.data.table.state(), MemTable::State::Browse);
    QCOMPARE(f.data.table.recordCount(), calls.size());
    const auto rows = f.view->rowsOnScreen();
    const QPoint onCell = f.view->gridLayout().cellRect(f.indexOf(f.nome), rows[1].top).center();
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, onCell);
    // A double click on a cell must not put the table into editing either.
    QTest::mouseDClick(f.port(), Qt::LeftButton, {}, onCell);
    QCOMPARE(f.data.table.state(), MemTable::State::Browse);
    QCOMPARE(f.current(), QStringLiteral("Bianchi"));
}

void TestGridView::keyCommandErrorEndsInTheErrorBox()
{
    ViewFixture f;
    GridViewOptions o = f.view->options();
    // Insertion is switched on here so that Insert reaches the table's insert.
    o.inserting = true;
    f.view->setOptions(o);
    // The after-insert hook throws, so the error has to travel from the key handler to an error
    // box.
    f.data.table.setAfterInsert([] { throw DataError(QStringLiteral("Archivio pieno")); });
    QStringList boxes;
    MessageBoxes::setAnswerer([&boxes](MessageBoxes::Kind kind, const QString &, const QString &text) {
        boxes << QString::number(int(kind)) + u'|' + text;
        return MessageBoxes::Answer::Ok;
    });
    // The answerer is global; the guard restores it even when a check below fails early.
    const auto restore = qScopeGuard([] { MessageBoxes::setAnswerer({}); });
    QTest::keyClick(f.view, Qt::Key_Insert);
    // Exactly one error box, whose text is the error message with a full stop added.
    QCOMPARE(boxes, QStringList{QString::number(int(MessageBoxes::Kind::Error)) + "|Archivio pieno."});
    f.data.table.cancel();
    // After cancel the count must be back to the sample size, so the failed insert leaves no
    // record behind.
    QCOMPARE(f.data.table.recordCount(), calls.size());
}

void TestGridView::unknownFieldIsAnError()
{
    GridFixture data(calls);
    // The error message names the table by this object name.
    data.table.setObjectName(QStringLiteral("ScadData"));
    GridControl grid;
    GridBandedTableView *view = grid.createLevel(QStringLiteral("level"))->createBandedTableView(QStringLiteral("view"));
    view->createBand();
    GridColumn *known = view->createColumn(QStringLiteral("viewNome"));
    known->setFieldName(QStringLiteral("Nome"));
    GridColumn *unknown = view->createColumn(QStringLiteral("viewNmoe"));
    unknown->setFieldName(QStringLiteral("Nmoe"));
    // The view logs this critical message before it throws; ignoreMessage expects it so it stays
    // out of the test output.
    QTest::ignoreMessage(QtCriticalMsg, "view: column viewNmoe is bound to the unknown field Nmoe");
    try {
        view->setDataSource(&data.source);
        QFAIL("a column bound to no field was taken");
    } catch (const DataError &e) {
        // The thrown error carries the table's name and the missing field.
        QCOMPARE(e.message(), QStringLiteral("ScadData: Field 'Nmoe' not found"));
    }
    // Binding is per column: the valid column keeps its field even though the other one failed.
    QVERIFY(known->field());
    QVERIFY(!unknown->field());
}

void TestGridView::deleteAsksFirstWhenTold_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestGridView::deleteAsksFirstWhenTold()
{
    QFETCH(bool, yes);
    ViewFixture f;
    GridViewOptions o = f.view->options();
    o.deletingConfirmation = true;
    f.view->setOptions(o);
    QStringList boxes;
    // Records kind, caption and text of every box, and answers Yes or No according to the data
    // row.
    MessageBoxes::setAnswerer([&boxes, yes](MessageBoxes::Kind kind, const QString &caption, const QString &text) {
        boxes << QString::number(int(kind)) + u'|' + caption + u'|' + text;
        return yes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No;
    });
    const auto restore = qScopeGuard([] { MessageBoxes::setAnswerer({}); });
    // A box shown past the answerer would wait for a click that never comes.
    QTimer::singleShot(0, [&boxes] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            boxes << QStringLiteral("a box past the answerer");
            w->close();
        }
    });
    f.view->controller()->setFocusedRow(1);
    const QString focused = f.current();
    QTest::keyClick(f.view, Qt::Key_Delete);
    // Exactly one confirmation box is expected, shown through the answerer.
    QCOMPARE(boxes, QStringList{QString::number(int(MessageBoxes::Kind::Confirmation)) + "|Confirm|Delete record?"});
    QCOMPARE(f.data.table.recordCount(), calls.size() - (yes ? 1 : 0));
    // The focused name must be gone only when the answer was Yes.
    QCOMPARE(f.shownNames().contains(focused), !yes);
}

void TestGridView::quickCustomisationShowsHiddenColumn()
{
    ViewFixture f;
    // Riferimento starts hidden, so it has no header.
    QVERIFY(f.headerOf(f.contact).isEmpty());
    QTest::mouseClick(f.port(), Qt::LeftButton, {}, f.view->quickCustomizationButtonRect().center());
    GridQuickCustomizationPopup *popup = f.view->quickCustomizationPopup();
    // The popup may become visible only after events are processed, so the check is retried.
    QTRY_VERIFY(popup->isVisible());
    // Every column is listed, the hidden one unticked.
    QCOMPARE(popup->count(), f.view->columnCount());
    QListWidgetItem *item = popup->itemForCaption("Riferimento");
    QVERIFY(item);
    QCOMPARE(item->checkState(), Qt::Unchecked);
    // Ticking the item shows the column straight away, without closing the popup.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(item).center());
    QCOMPARE(item->checkState(), Qt::Checked);
    QVERIFY(f.contact->isVisible());
    QVERIFY(!f.headerOf(f.contact).isEmpty());
    // It takes its place on its line, just before D.H.Richiesta, and the line still spans the band.
    QCOMPARE(f.headerOf(f.contact).top(), f.headerOf(f.when).top());
    QCOMPARE(f.headerOf(f.contact).right() + 1, f.headerOf(f.when).left());
    int line = 0;
    for (int i = 0; i < f.view->columnCount(); ++i) {
        const GridColumn *c = f.view->column(i);
        if (c->isVisible() && c->bandIndex() == f.contact->bandIndex() && c->lineIndex() == f.contact->lineIndex())
            line += f.headerOf(c).width();
    }
    // Riferimento and D.H.Richiesta sit in band 1, whose width is 917 (sizingAndMoving shrinks it
    // by 100 to 817). The visible widths on that line must add up to the full band width.
    QCOMPARE(line, 917);
    // Unticking Nome hides that column.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualItemRect(popup->itemForCaption("Nome")).center());
    QVERIFY(!f.nome->isVisible());
}

void TestGridView::sizingAndMoving()
{
    ViewFixture f;
    // Sizing PR by its right edge (the band's edge too) grows the band; the others on its line keep their size.
    const QRect pr = f.headerOf(f.prov);
    const int townWidth = f.headerOf(f.town).width();
    // left + width - 1 is the last pixel column of PR's header, which is also the edge of band 0.
    const QPoint edge(pr.left() + pr.width() - 1, pr.center().y());
    QTest::mousePress(f.port(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(f.port(), edge + QPoint(30, 0));
    QTest::mouseRelease(f.port(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    // Band 0 grows from 324 to 354 by the 30 px moved.
    QCOMPARE(f.view->band(0)->width(), 324 + 30);
    QCOMPARE(f.headerOf(f.town).width(), townWidth);
    // Nome alone on its line follows the band.
    QCOMPARE(f.headerOf(f.nome).width(), 354);
    // Moving Nome before the town on line 3, after CAP.
    f.drag(f.headerOf(f.nome).center(), f.headerOf(f.town).topLeft() + QPoint(3, 3));
    QCOMPARE(f.nome->lineIndex(), 3);
    QCOMPARE(f.columnOf(f.data.field("cap"))->place(), 0);
    QCOMPARE(f.nome->place(), 1);
    QCOMPARE(f.town->place(), 2);
    QCOMPARE(f.prov->place(), 3);
    // Sizing a band by its edge.
    const QRect band1 = f.view->gridLayout().bandHeaderRect(1);
    // Scrolls fully right so that band 1's right edge lies inside the viewport and can be grabbed.
    f.view->horizontalScrollBar()->setValue(f.view->horizontalScrollBar()->maximum());
    const QRect b1 = f.view->gridLayout().bandHeaderRect(1);
    Q_UNUSED(band1)
    QTest::mousePress(f.port(), Qt::LeftButton, {}, QPoint(b1.left() + b1.width() - 1, b1.center().y()));
    QTest::mouseMove(f.port(), QPoint(b1.left() + b1.width() - 101, b1.center().y()));
    QTest::mouseRelease(f.port(), Qt::LeftButton, {}, QPoint(b1.left() + b1.width() - 101, b1.center().y()));
    QCOMPARE(f.view->band(1)->width(), 817);
}

void TestGridView::movingBands()
{
    ViewFixture f;
    GridBand *first = f.view->band(0);
    GridBand *second = f.view->band(1);
    // A fixed band keeps to the left: another band cannot be put before it.
    const QRect b0 = f.view->gridLayout().bandHeaderRect(0);
    // Band 0 starts fixed, so dropping band 1 onto it leaves the order unchanged.
    f.drag(f.view->gridLayout().bandHeaderRect(1).center(), b0.topLeft() + QPoint(4, 4));
    QCOMPARE(f.view->band(0), first);
    // With band 0 no longer fixed, the same drop swaps the two bands.
    first->setFixed(GridBand::Fixed::None);
    f.drag(f.view->gridLayout().bandHeaderRect(1).center(), f.view->gridLayout().bandHeaderRect(0).topLeft() + QPoint(4, 4));
    QCOMPARE(f.view->band(0), second);
    QCOMPARE(f.view->band(1), first);
    // The columns go with their band.
    QCOMPARE(f.when->bandIndex(), 0);
    QCOMPARE(f.nome->bandIndex(), 1);
    // Nome's header moves with its band and starts at the band's left edge.
    QCOMPARE(f.headerOf(f.nome).left(), f.view->gridLayout().bandHeaderRect(1).left());
}

void TestGridView::emptyGridPaints()
{
    // An empty row list gives a table with no records and a controller with no rows.
    ViewFixture f(QStringList{});
    QCOMPARE(f.view->controller()->rowCount(), 0);
    // Registers a replacement for the "no data" text so the painted string can be found.
    ComponentTexts::registerReplacement(GridTexts::NoDataToDisplay, "<Nessun dato da visualizzare>");
    // The replacement text is painted exactly once over the empty grid.
    QCOMPARE(PaintedTexts::of(f.port()).filter("<Nessun dato da visualizzare>").size(), 1);
    QTest::keyClick(f.view, Qt::Key_Delete); // nothing to delete, nothing thrown
    QTest::keyClick(f.view, Qt::Key_Down);
    QCOMPARE(PaintedTexts::of(f.port()).filter("<Nessun dato da visualizzare>").size(), 1);
    // Replacements are global; clearing them keeps the text from leaking into other tests.
    ComponentTexts::clearReplacements();
}

void TestGridView::paintsOnlyWhatIsOnScreen()
{
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("n%1|P%2|Citta|2024-01-01").arg(i).arg(i % 7);
    ViewFixture f(many);
    // Fewer than 20 rows fit on screen, far fewer than the thousands of rows.
    QVERIFY(f.view->rowsOnScreen().size() < 20);
    f.view->groupByColumn(f.prov, 0);
    f.view->controller()->setAllGroupsExpanded(true);
    QTest::keyClick(f.view, Qt::Key_End, Qt::ControlModifier);
    // The last row is a footer, which takes no focus: the last record has it.
    const int last = f.view->controller()->rowCount() - 2;
    QCOMPARE(f.view->controller()->focusedRow(), last);
    // 4997 % 7 = 6 and 4998 % 7 = 0, so n4997 is the last record of group P6.
    QCOMPARE(f.current(), QStringLiteral("n4997")); // the last of group P6
    const auto rows = f.view->rowsOnScreen();
    // Ctrl+End must also scroll, so that the focused row is on screen.
    QVERIFY(std::any_of(rows.begin(), rows.end(), [last](const GridLayout::RowGeometry &g) { return g.row == last; }));
    const QStringList painted = PaintedTexts::of(f.port());
    const QStringList names = painted.filter(QRegularExpression("^n\\d+$"));
    QVERIFY2(names.contains("n4997"), qPrintable(painted.join(", ")));
    // n6 is the first record of P6, far above the visible rows, so it must not be painted.
    QVERIFY(!names.contains("n6")); // the first of group P6, far above
    // No more names are painted than there are rows on screen, so off-screen records are not
    // painted.
    QVERIFY(!names.isEmpty() && names.size() <= int(rows.size()));
}

void TestGridView::cutCellTextEndsInAnEllipsis_data()
{
    QTest::addColumn<QString>("town");
    QTest::addColumn<int>("over"); // characters past the longest start of it that fits, -1: all of it
    QTest::addColumn<bool>("whole");
    const QString longName = QStringLiteral("San Bartolomeo in Galdo e Castelnuovo della Daunia sul Fortore");
    QTest::newRow("fits") << QStringLiteral("Milano") << -1 << true;
    // over = 0 keeps exactly the longest start of the name that still fits.
    QTest::newRow("fits to the last pixel") << longName << 0 << true;
    QTest::newRow("one character over") << longName << 1 << false;
    QTest::newRow("far too long") << longName << -1 << false;
}

// A cut value never reads as whole: what the cell holds of it is followed by an ellipsis.
void TestGridView::cutCellTextEndsInAnEllipsis()
{
    QFETCH(QString, town);
    QFETCH(int, over);
    QFETCH(bool, whole);
    // A one-row probe grid measures the room in the town column: header width less 4 px.
    ViewFixture probe(QStringList{QStringLiteral("rossi|MI|x|2024-03-01|")});
    const int room = probe.view->gridLayout().columnHeaderRect(probe.indexOf(probe.town)).width() - 4;
    const QFontMetrics metrics(probe.town->contentStyle()->font());
    if (over >= 0) {
        int fits = 0;
        // fits counts characters of the longest start whose width is within room; town then keeps
        // fits + over characters.
        while (fits < town.size() && metrics.horizontalAdvance(town.left(fits + 1)) <= room)
            ++fits;
        town = town.left(fits + over);
    }
    // Checks that the test data itself matches the expected fit before the real grid is built.
    QCOMPARE(metrics.horizontalAdvance(town) <= room, whole);

    // A second grid whose only row differs from the probe's in the town value.
    ViewFixture f(QStringList{QStringLiteral("rossi|MI|") + town + QStringLiteral("|2024-03-01|")});
    const QStringList painted = PaintedTexts::of(f.port());
    const QString ellipsis(QChar(0x2026));
    // Keeps painted strings that start with a non-space and end in the ellipsis character.
    const QStringList cut = painted.filter(QRegularExpression("^\\S.*" + ellipsis + "$"));
    if (whole) {
        QVERIFY2(painted.contains(town), qPrintable(painted.join('|')));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('|')));
        return;
    }
    QVERIFY2(!painted.contains(town), qPrintable(painted.join('|')));
    QCOMPARE(cut.size(), 1);
    // Removing the ellipsis leaves the painted part, which must be a proper prefix of the full
    // town name.
    const QString shown = cut.constFirst().chopped(1);
    QVERIFY2(town.startsWith(shown) && shown.size() < town.size(), qPrintable(cut.constFirst()));
}

QTEST_MAIN(TestGridView)
#include "tst_gridview.moc"
