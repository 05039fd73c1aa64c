/*
 * Exercises DBComboBox bound to the Status field of a TestTable, with N and E as its items. The
 * box shows the field's value as it is, emits changed whenever that shown text changes, and finds
 * the item index without regard to letter case. setItemIndex changes what is shown and leaves the
 * table browsing; the choice is written when the record is next edited and posted. Typing puts the
 * table in edit, turns a typed letter into the item's own spelling and refuses what the code page
 * cannot hold. Each test builds its own table and box.
 */
#include "TestTable.h"

#include "platform/editors/DBComboBox.h"
#include "tests/support/BeepCounter.h"
#include "tests/support/TypedText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Binds a combo whose items are N at index 0 and E at index 1 to the Status field; the tests'
// expected indexes follow this order.
struct Box
{
    DBComboBox combo;
    explicit Box(TestTable &t)
    {
        combo.addItems({QStringLiteral("N"), QStringLiteral("E")});
        combo.setDataSource(&t.source);
        combo.setDataField(QStringLiteral("Status"));
    }
};

} // namespace

class TestDBComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsEveryChangeOfTheShownText();
    void reportsNothingWhenTheTextStaysTheSame();
    void setItemIndexChangesOnlyTheShownText();
    void setItemIndexIsSavedWithAnEditOfTheRecord_data();
    void setItemIndexIsSavedWithAnEditOfTheRecord();
    void setItemIndexToTheShownItemDoesNothing();
    void setItemIndexOverAnotherCaseShowsTheItem();
    void mousePickFromTheList();
    void itemIndexIgnoresLetterCase_data();
    void itemIndexIgnoresLetterCase();
    void typedTextIsTheItemsOwn_data();
    void typedTextIsTheItemsOwn();
    void aLetterTypedReplacesTheShownOne_data();
    void aLetterTypedReplacesTheShownOne();
    void takesOnlyWhatTheCodePageHolds_data();
    void takesOnlyWhatTheCodePageHolds();
    void keyboardPickIsWrittenOnPost();
    void aRuleResettingAForeignValueRunsAgainAtOnce();
    void anEmptyTableGetsNoRecordFromSetItemIndex();
};

void TestDBComboBox::reportsEveryChangeOfTheShownText()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    t.add(QStringLiteral("B"), QStringLiteral("E"));
    Box b(t);
    QSignalSpy spy(&b.combo, &DBComboBox::changed);
    // Each add leaves the added record current, so B and its E are shown first.
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));

    t.table.prior();                                  // move
    QCOMPARE(b.combo.shownText(), QStringLiteral("N"));
    QCOMPARE(spy.count(), 1);
    t.table.append();                                 // a new record shows empty
    QCOMPARE(spy.count(), 2);
    t.status->setAsString(QStringLiteral("E"));       // set elsewhere
    QCOMPARE(spy.count(), 3);
    // The appended record had been set to E as well, so moving back to B shows the same text and
    // changed is not emitted.
    t.table.cancel();                                 // back to the last record, "E"
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));
    QCOMPARE(spy.count(), 3);
    t.table.edit();
    t.status->setAsString(QStringLiteral("N"));
    QCOMPARE(spy.count(), 4);
    t.table.cancel();                                 // the change is dropped
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));
    // Dropping the N makes the shown text E again, which is a change, so the count rises.
    QCOMPARE(spy.count(), 5);
    t.table.remove();                                 // the "N" record becomes current
    QCOMPARE(b.combo.shownText(), QStringLiteral("N"));
    QCOMPARE(spy.count(), 6);
}

// Moving, refreshing and posting a change of another field leave Status showing N throughout, so
// changed is not emitted.
void TestDBComboBox::reportsNothingWhenTheTextStaysTheSame()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    t.add(QStringLiteral("B"), QStringLiteral("N"));
    Box b(t);
    QSignalSpy spy(&b.combo, &DBComboBox::changed);
    t.table.prior();
    t.table.refresh();
    t.table.edit();
    t.name->setAsString(QStringLiteral("OTHER"));
    t.table.post();
    QCOMPARE(spy.count(), 0);
}

// setItemIndex(1) shows E and emits changed but starts no edit; once the record is shown anew the
// pending choice is gone, Status still reads N and changeCount is 2.
void TestDBComboBox::setItemIndexChangesOnlyTheShownText()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    t.add(QStringLiteral("B"), QStringLiteral("N"));
    Box b(t);
    QSignalSpy spy(&b.combo, &DBComboBox::changed);
    b.combo.setItemIndex(1);
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));
    QCOMPARE(b.combo.itemIndex(), 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    t.table.prior();                                   // shown anew: nothing is owed to B
    t.table.next();
    QCOMPARE(b.combo.shownText(), QStringLiteral("N"));
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    QCOMPARE(t.status->asString(), QStringLiteral("N"));
    QCOMPARE(t.table.changeCount(), quint64(2));
}

void TestDBComboBox::setItemIndexIsSavedWithAnEditOfTheRecord_data()
{
    QTest::addColumn<bool>("editFirst");
    QTest::newRow("set while browsing, then edited") << false;
    QTest::newRow("set while editing") << true;
}

// The choice made by setItemIndex waits for the record's post, whether the edit began before or
// after it.
void TestDBComboBox::setItemIndexIsSavedWithAnEditOfTheRecord()
{
    QFETCH(bool, editFirst);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    Box b(t);
    if (editFirst)
        t.table.edit();
    b.combo.setItemIndex(1);
    if (!editFirst)
        t.table.edit();
    QCOMPARE(t.status->asString(), QStringLiteral("N"));   // written when the record is posted
    t.table.post();
    QCOMPARE(t.status->asString(), QStringLiteral("E"));
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));
}

// Index 0 already matches the shown N, so nothing changes: no signal and no edit.
void TestDBComboBox::setItemIndexToTheShownItemDoesNothing()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    Box b(t);
    QSignalSpy spy(&b.combo, &DBComboBox::changed);
    b.combo.setItemIndex(0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(t.table.state(), MemTable::State::Browse);
}

// The stored 'e' matches item 1 without regard to case but shows as 'e'; setItemIndex(1) replaces
// it with the item's own 'E', which is a change of shown text, and a later edit and post write
// 'E'.
void TestDBComboBox::setItemIndexOverAnotherCaseShowsTheItem()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("e"));
    Box b(t);
    QCOMPARE(b.combo.itemIndex(), 1);
    QSignalSpy spy(&b.combo, &DBComboBox::changed);
    b.combo.setItemIndex(1);
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    t.table.edit();
    t.table.post();
    QCOMPARE(t.status->asString(), QStringLiteral("E"));
}

void TestDBComboBox::mousePickFromTheList()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    t.add(QStringLiteral("B"), QStringLiteral("E"));
    Box b(t);
    b.combo.show();
    // The popup and the mouse clicks need the box on screen, so the test waits until the window is
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&b.combo));
    t.table.prior();                                   // shows "N"; the list last held "E"
    QSignalSpy spy(&b.combo, &DBComboBox::changed);
    b.combo.showPopup();
    QAbstractItemView *view = b.combo.view();
    QTRY_VERIFY(view->isVisible());
    // Clicks the centre of the first row, the N item, which the box already shows.
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // QTRY_VERIFY polls, so the popup need not close within the click's own handling.
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(b.combo.shownText(), QStringLiteral("N"));
    QCOMPARE(spy.count(), 0);                          // the text stayed what it was
    QCOMPARE(t.table.state(), MemTable::State::Browse);

    // A second pick, of E, changes the shown text: changed is emitted once and the following post
    // writes E to the record.
    b.combo.showPopup();
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(1, 0)).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));
    QCOMPARE(spy.count(), 1);
    t.table.post();
    QCOMPARE(t.status->asString(), QStringLiteral("E"));
}

// itemIndex compares the stored value with the items regardless of case; a value no item matches,
// or an empty one, gives -1.
void TestDBComboBox::itemIndexIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("lower e") << QStringLiteral("e") << 1;
    QTest::newRow("upper E") << QStringLiteral("E") << 1;
    QTest::newRow("lower n") << QStringLiteral("n") << 0;
    QTest::newRow("foreign") << QStringLiteral("x") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestDBComboBox::itemIndexIgnoresLetterCase()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    TestTable t;
    t.add(QStringLiteral("A"), stored);
    Box b(t);
    QCOMPARE(b.combo.shownText(), stored);             // the field's value is shown as it is
    QCOMPARE(b.combo.itemIndex(), index);
}

// A typed letter is replaced by the matching item's own spelling. With room for one letter, 'en'
// keeps the n and shows N, and ė is taken as its base letter e and shows E. A foreign letter stays
// as typed with index -1.
void TestDBComboBox::typedTextIsTheItemsOwn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("index");
    QTest::newRow("lower e") << QStringLiteral("e") << QStringLiteral("E") << 1;
    QTest::newRow("upper E") << QStringLiteral("E") << QStringLiteral("E") << 1;
    QTest::newRow("lower n") << QStringLiteral("n") << QStringLiteral("N") << 0;
    QTest::newRow("foreign") << QStringLiteral("x") << QStringLiteral("x") << -1;
    QTest::newRow("one letter: the last typed") << QStringLiteral("en") << QStringLiteral("N") << 0;
    QTest::newRow("a base letter") << QStringLiteral("\u0117") << QStringLiteral("E") << 1;   // ė
}

void TestDBComboBox::typedTextIsTheItemsOwn()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, index);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    Box b(t);
    QSignalSpy spy(&b.combo, &DBComboBox::changed);
    QStringList reported;
    connect(&b.combo, &DBComboBox::changed, &b.combo, [&] { reported << b.combo.shownText(); });
    // Selecting the shown N first lets the typed text replace it.
    b.combo.lineEdit()->selectAll();
    typeText(b.combo.lineEdit(), typed);
    QCOMPARE(b.combo.shownText(), shown);
    QCOMPARE(b.combo.itemIndex(), index);
    // Foreign text such as x is reported as typed, so the upper-case check covers only rows that
    // match an item.
    for (const QString &r : std::as_const(reported)) {
        if (index >= 0)                                // an item is never shown in another case
            QCOMPARE(r, r.toUpper());
    }
    QCOMPARE(t.table.state(), MemTable::State::Edit);       // the user typed
    t.table.post();
    // The post writes the shown text, a foreign one included, as it stands.
    QCOMPARE(t.status->asString(), shown);
}

// The box holds one letter and the cursor sits after it; a letter typed or pasted there replaces
// the shown one instead of being refused for lack of room. Rows vary how the letter arrives and
// with which modifiers.
void TestDBComboBox::aLetterTypedReplacesTheShownOne_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("E over N") << QStringLiteral("E") << QStringLiteral("E") << false << 0;
    QTest::newRow("e over N") << QStringLiteral("e") << QStringLiteral("E") << false << 0;
    QTest::newRow("N over N") << QStringLiteral("N") << QStringLiteral("N") << false << 0;
    QTest::newRow("E pasted over N") << QStringLiteral("E") << QStringLiteral("E") << true << 0;
    // AltGr arrives as Ctrl+Alt on some layouts; with Alt too a key types its letter.
    QTest::newRow("E with AltGr over N") << QStringLiteral("E") << QStringLiteral("E") << false << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("e with Alt over N") << QStringLiteral("e") << QStringLiteral("E") << false << int(Qt::AltModifier);
    // Ctrl with Shift types nothing.
    QTest::newRow("E with Ctrl+Shift") << QStringLiteral("E") << QStringLiteral("N") << false << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestDBComboBox::aLetterTypedReplacesTheShownOne()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, paste);
    QFETCH(int, modifiers);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    Box b(t);
    QCOMPARE(b.combo.lineEdit()->maxLength(), 1);      // the field's width
    b.combo.lineEdit()->end(false);                    // the cursor behind the shown letter
    if (paste) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(b.combo.lineEdit(), Qt::Key_V, Qt::ControlModifier);
    } else {
        // Key_unknown with a text sends the character on its own, so the box reacts to the text
        // the event carries and not to a key code.
        QTest::sendKeyEvent(QTest::Click, b.combo.lineEdit(), Qt::Key_unknown, typed, Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(b.combo.shownText(), shown);
    t.table.post();
    QCOMPARE(t.status->asString(), shown);
}

// Rows combine where the new character lands (over the selection, after the letter, before it, or
// pasted) with characters the code page refuses and one it takes by its base letter.
void TestDBComboBox::takesOnlyWhatTheCodePageHolds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    // Ω has no base letter in the code page: refused, the box keeps its letter and the record
    // stays as it was.
    QTest::newRow("typed over the selected letter") << "selected" << QStringLiteral("\u03A9") << QStringLiteral("E") << 1;
    QTest::newRow("typed behind the letter") << "behind" << QStringLiteral("\u03A9") << QStringLiteral("E") << 1;
    QTest::newRow("typed before the letter") << "before" << QStringLiteral("\U0001F600") << QStringLiteral("E") << 1;
    QTest::newRow("pasted behind the letter") << "paste" << QStringLiteral("\u03A9") << QStringLiteral("E") << 1;
    // A letter the code page lacks but whose base letter it holds is that letter.
    QTest::newRow("a base letter behind the letter") << "behind" << QStringLiteral("\u0143") << QStringLiteral("N") << 0;
}

void TestDBComboBox::takesOnlyWhatTheCodePageHolds()
{
    QFETCH(QString, how);
    QFETCH(QString, arrival);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    // heard.count() is checked below against the row's beeps: one for each refusal.
    BeepCounter heard;
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("E"));
    Box b(t);
    QSignalSpy changes(&b.combo, &DBComboBox::changed);
    QLineEdit *edit = b.combo.lineEdit();
    if (how == "selected")
        edit->selectAll();
    else
        edit->setCursorPosition(how == "before" ? 0 : 1);
    const bool selected = edit->hasSelectedText();
    const int cursor = edit->cursorPosition();
    if (how == "paste") {
        QGuiApplication::clipboard()->setText(arrival);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(edit, arrival);
    }
    QCOMPARE(b.combo.shownText(), shown);
    QCOMPARE(heard.count(), beeps);
    // A refusal is told by the expected text: the refused rows expect the stored E, while the
    // accepted Ń row expects N. A refusal emits nothing and leaves the table browsing; an accepted
    // letter emits once and starts an edit.
    const bool refused = shown == QLatin1String("E");
    QCOMPARE(changes.count(), refused ? 0 : 1);
    QCOMPARE(t.table.state() == MemTable::State::Browse, refused);
    if (refused) {
        // Nothing else moved either.
        QCOMPARE(edit->hasSelectedText(), selected);
        QCOMPARE(edit->cursorPosition(), cursor);
    }
    // After a refusal the post leaves Status at E; after the base letter it writes N.
    t.table.post();
    QCOMPARE(t.status->asString(), shown);
}

// Down steps from the item the box now shows, N, to E, not from the position the list held for B;
// the post then writes E into record A, as the name check confirms.
void TestDBComboBox::keyboardPickIsWrittenOnPost()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    t.add(QStringLiteral("B"), QStringLiteral("E"));
    Box b(t);
    t.table.prior();                                   // now "N", the list still on what it showed
    QTest::keyClick(&b.combo, Qt::Key_Down);
    QCOMPARE(b.combo.shownText(), QStringLiteral("E"));
    t.table.post();
    QCOMPARE(t.status->asString(), QStringLiteral("E"));
    QCOMPARE(t.name->asString(), QStringLiteral("A"));
}

// A slot on changed resets a value no item matches to item 0. Calling setItemIndex inside the slot
// emits changed again at once, so moving onto X records X and then N. The reset changes what is
// shown and not the record: the table stays browsing and Status still holds X.
void TestDBComboBox::aRuleResettingAForeignValueRunsAgainAtOnce()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("X"));   // a foreign value, as a hand-edited file holds
    t.add(QStringLiteral("B"), QStringLiteral("N"));
    Box b(t);
    QStringList seen;
    QObject::connect(&b.combo, &DBComboBox::changed, &b.combo, [&] {
        seen << b.combo.shownText();
        if (b.combo.itemIndex() < 0)
            b.combo.setItemIndex(0);
    });
    t.table.prior();                                   // moving onto it
    QCOMPARE(seen, QStringList({QStringLiteral("X"), QStringLiteral("N")}));
    QCOMPARE(t.table.state(), MemTable::State::Browse);  // the rule changed what is shown, not the record
    // Leaving and coming back reloads the record, which still reads X; changeCount is 2 after the
    // reset as well.
    t.table.next();
    t.table.prior();
    QCOMPARE(t.status->asString(), QStringLiteral("X"));
    QCOMPARE(t.table.changeCount(), quint64(2));
}

// With the only record removed the box shows nothing; setItemIndex(0) then shows N but neither
// appends a record nor starts an edit, so the table stays empty and browsing.
void TestDBComboBox::anEmptyTableGetsNoRecordFromSetItemIndex()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    Box b(t);
    t.table.remove();
    QCOMPARE(b.combo.shownText(), QString());
    b.combo.setItemIndex(0);
    QCOMPARE(b.combo.shownText(), QStringLiteral("N"));
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    QCOMPARE(t.table.recordCount(), 0);
}

QTEST_MAIN(TestDBComboBox)
#include "tst_dbcombobox.moc"
