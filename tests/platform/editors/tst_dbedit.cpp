/*
 * Checks that a data-bound line edit follows its record through every table operation, caps input
 * at the field width, converts or refuses letters by case and code page, and writes through the
 * data source only on post or when focus leaves. Each test fills a TestTable first and then builds
 * an EditWindow, whose constructor binds the edit to the name field. Keys and pastes go in through
 * QTest and the clipboard. Results are read back from the edit's text, the table state, the field
 * value and a BeepCounter.
 */
#include "TestTable.h"
#include "tests/support/BeepCounter.h"
#include "tests/support/TypedText.h"

#include "platform/editors/DBEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// A window holding the edit and one more focusable widget, so the edit can be left.
struct EditWindow
{
    QWidget window;
    DBEdit *edit;
    // Created after the edit, so in Qt's default tab order, which follows construction, Tab from
    // the edit lands here; writesWhenLeft relies on that.
    QLineEdit *other;

    explicit EditWindow(TestTable &t)
    {
        auto *layout = new QVBoxLayout(&window);
        edit = new DBEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        // The binding happens here, so the edit already shows the current record when the struct
        // is built; a test that wants another field rebinds it afterwards.
        edit->setDataSource(&t.source);
        edit->setDataField(QStringLiteral("name"));
    }

    // Returns whether the window became active within QTest's default wait; the focus test skips
    // when it did not.
    bool activate()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

class TestDBEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsEveryChangeOfTheRecord();
    void acceptsAtMostTheFieldWidth();
    void convertsTypedAndPastedLetters_data();
    void convertsTypedAndPastedLetters();
    void aRefusedArrivalLeavesTheTextAsItWas_data();
    void aRefusedArrivalLeavesTheTextAsItWas();
    void typingStartsEditingThroughTheDataSource();
    void noAutoEditLeavesTheRecordAlone();
    void writesAtTheLatestOnPost();
    void writesWhenLeft();
    void escapeTakesBackTheTyping();
    void typingIntoAnEmptyTableAddsNoRecord();
};

// After two adds the table sits on TWO. Each later step changes the record by another path:
// navigation, append, a field set directly, cancel, post, delete and refresh. The edit must show
// the new value right after the call, with no events processed in between.
void TestDBEdit::followsEveryChangeOfTheRecord()
{
    TestTable t;
    t.add(QStringLiteral("ONE"), QStringLiteral("N"));
    t.add(QStringLiteral("TWO"), QStringLiteral("N"));
    EditWindow w(t);
    QCOMPARE(w.edit->text(), QStringLiteral("TWO"));

    t.table.prior();
    QCOMPARE(w.edit->text(), QStringLiteral("ONE"));

    t.table.append();
    QCOMPARE(w.edit->text(), QString());
    // A value set on the field rather than typed must still reach the edit.
    t.name->setAsString(QStringLiteral("NEW"));           // set elsewhere
    QCOMPARE(w.edit->text(), QStringLiteral("NEW"));
    // Cancelling the append lands on TWO, not on ONE where the cursor was before the append; the
    // expected text pins that position.
    t.table.cancel();
    QCOMPARE(w.edit->text(), QStringLiteral("TWO"));

    t.table.edit();
    t.name->setAsString(QStringLiteral("CHANGED"));
    t.table.cancel();
    QCOMPARE(w.edit->text(), QStringLiteral("TWO"));

    t.table.edit();
    t.name->setAsString(QStringLiteral("POSTED"));
    t.table.post();
    QCOMPARE(w.edit->text(), QStringLiteral("POSTED"));

    // Deleting TWO moves to ONE and refresh keeps it there; deleting the last record leaves the
    // edit empty.
    t.table.remove();
    QCOMPARE(w.edit->text(), QStringLiteral("ONE"));
    t.table.refresh();
    QCOMPARE(w.edit->text(), QStringLiteral("ONE"));
    t.table.remove();
    QCOMPARE(w.edit->text(), QString());
}

// The field is ten wide, so of the 14 letters typed over the selected A, only ABCDEFGHIJ remain.
void TestDBEdit::acceptsAtMostTheFieldWidth()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    EditWindow w(t);
    QCOMPARE(w.edit->maxLength(), 10);
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("ABCDEFGHIJKLMN"));
    QCOMPARE(w.edit->text(), QStringLiteral("ABCDEFGHIJ"));
}

// Each row types one string and then pastes another with Ctrl+V. A refusal beeps once per arrival,
// not once per character: in the row with the emoji, the typed emoji beeps once and the pasted
// emoji and arrow beep once together, giving 2.
void TestDBEdit::convertsTypedAndPastedLetters_data()
{
    QTest::addColumn<int>("charCase");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    const int upper = int(DBEdit::CharCase::Upper);
    const int lower = int(DBEdit::CharCase::Lower);
    const int normal = int(DBEdit::CharCase::Normal);
    QTest::newRow("upper") << upper << QStringLiteral("ab1") << QStringLiteral("cD") << QStringLiteral("AB1CD") << 0;
    QTest::newRow("lower") << lower << QStringLiteral("Ab@") << QStringLiteral("X.") << QStringLiteral("ab@x.") << 0;
    QTest::newRow("normal") << normal << QStringLiteral("aB") << QStringLiteral("cD") << QStringLiteral("aBcD") << 0;
    // Upper case keeps the length and the code page: ß and µ have no capital there, ÿ has.
    QTest::newRow("upper, sharp s") << upper << QStringLiteral("straße") << QStringLiteral(" 5") << QStringLiteral("STRAßE 5") << 0;
    QTest::newRow("upper, micro and y") << upper << QStringLiteral("µÿ") << QStringLiteral("ÿ") << QStringLiteral("µŸŸ") << 0;
    QTest::newRow("lower, Y with diaeresis") << lower << QStringLiteral("Ÿ") << QStringLiteral("ŠŽŒ") << QStringLiteral("ÿšžœ") << 0;
    // Letters the code page lacks become their base letter, typed or pasted.
    QTest::newRow("normal, base letters") << normal << QStringLiteral("Łódź") << QStringLiteral(" Őrség") << QStringLiteral("Lódz Orség") << 0;
    QTest::newRow("upper, base letters") << upper << QStringLiteral("łódź") << QStringLiteral("ő") << QStringLiteral("LÓDZO") << 0;
    // Đđħıŧ typed become Ddhit and the pasted ǖ becomes u; the pasted capital sharp s has no base
    // letter and is refused, which is the row's only beep.
    QTest::newRow("normal, more base letters") << normal << QStringLiteral("Đđħıŧ") << QStringLiteral("ǖẞ") << QStringLiteral("Ddhitu") << 1;
    // Anything else is refused, each arrival with a beep.
    QTest::newRow("normal, Greek") << normal << QStringLiteral("aΩb") << QStringLiteral("\u03C9c") << QStringLiteral("abc") << 2;
    QTest::newRow("normal, outside the plane") << normal << QStringLiteral("x\U0001F600") << QStringLiteral("\U0001F600y\u2192") << QStringLiteral("xy") << 2;
    // Refused characters drop out while base letters around them stay, even within one paste: Ź中Ł
    // pastes as zl with one beep.
    QTest::newRow("lower, refused among base letters") << lower << QStringLiteral("Ł\u4E2D") << QStringLiteral("Ź\u4E2DŁ") << QStringLiteral("lzl") << 2;
    QTest::newRow("normal, the code page's own") << normal << QStringLiteral("€‚ƒ„…†‡ˆ‰") << QStringLiteral("«»¿") << QStringLiteral("€‚ƒ„…†‡ˆ‰«»¿") << 0;
}

void TestDBEdit::convertsTypedAndPastedLetters()
{
    QFETCH(int, charCase);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    BeepCounter heard;
    TestTable t;
    t.add(QString(), QStringLiteral("N"));
    EditWindow w(t);
    // Rebinding after construction switches the edit to the Note field, which the post below
    // writes.
    w.edit->setDataField(QStringLiteral("Note"));
    w.edit->setCharCase(DBEdit::CharCase(charCase));
    typeText(w.edit, typed);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.edit->text(), shown);
    QCOMPARE(heard.count(), beeps);
    // The stored value must equal the shown text, so whatever was converted or refused on screen
    // reaches the field in exactly that form.
    t.table.post();
    QCOMPARE(t.note->asString(), shown);
}

// Each row puts a selection or a caret into ROMA and then types or pastes in upper case. When
// nothing of the arrival survives, the text, the selection and the Browse state all stay. When
// part survives, it replaces the selection and starts editing: pasting Ωb over OM drops Ω with one
// beep, uppercases b and gives RBA.
void TestDBEdit::aRefusedArrivalLeavesTheTextAsItWas_data()
{
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("beeps");
    // Nothing of it is left: the selection it came over stays, and so does the record.
    QTest::newRow("typed over a selection") << 1 << 2 << false << QStringLiteral("\u03A9") << QStringLiteral("ROMA") << QStringLiteral("OM") << false << 1;
    QTest::newRow("typed over everything") << 0 << 4 << false << QStringLiteral("\U0001F600") << QStringLiteral("ROMA") << QStringLiteral("ROMA") << false << 1;
    QTest::newRow("pasted over a selection") << 1 << 2 << true << QStringLiteral("\u03A9\u2192") << QStringLiteral("ROMA") << QStringLiteral("OM") << false << 1;
    QTest::newRow("typed with nothing selected") << 2 << 0 << false << QStringLiteral("\u03A9") << QStringLiteral("ROMA") << QString() << false << 1;
    // Something of it is left: that takes the selection's place.
    QTest::newRow("pasted with a letter over a selection") << 1 << 2 << true << QStringLiteral("\u03A9b") << QStringLiteral("RBA") << QString() << true << 1;
    QTest::newRow("a base letter typed over a selection") << 1 << 2 << false << QStringLiteral("\u0141") << QStringLiteral("RLA") << QString() << true << 0;
}

void TestDBEdit::aRefusedArrivalLeavesTheTextAsItWas()
{
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(bool, paste);
    QFETCH(QString, arrival);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    QFETCH(bool, editing);
    QFETCH(int, beeps);
    BeepCounter heard;
    TestTable t;
    t.add(QStringLiteral("ROMA"), QStringLiteral("N"));
    EditWindow w(t);
    w.edit->setCharCase(DBEdit::CharCase::Upper);
    // A zero length means a bare caret at selectFrom, which is why the row with nothing selected
    // expects an empty selectedText.
    if (selectLength > 0)
        w.edit->setSelection(selectFrom, selectLength);
    else
        w.edit->setCursorPosition(selectFrom);
    if (paste) {
        QGuiApplication::clipboard()->setText(arrival);
        QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(w.edit, arrival);
    }
    QCOMPARE(w.edit->text(), shown);
    QCOMPARE(w.edit->selectedText(), selected);
    QCOMPARE(heard.count(), beeps);
    // Only an arrival that leaves something behind may switch the table into Edit.
    QCOMPARE(t.table.state() == MemTable::State::Edit, editing);
    // In the Browse rows shown is ROMA, so the check after post expects the record untouched.
    t.table.post();
    QCOMPARE(t.name->asString(), shown);
}

// With auto-edit on, a single key moves the table from Browse to Edit and marks the edit modified,
// but the field keeps OLD.
void TestDBEdit::typingStartsEditingThroughTheDataSource()
{
    TestTable t;
    t.add(QStringLiteral("OLD"), QStringLiteral("N"));
    EditWindow w(t);
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    QTest::keyClick(w.edit, Qt::Key_X);
    QCOMPARE(t.table.state(), MemTable::State::Edit);
    QVERIFY(w.edit->isModified());
    QCOMPARE(t.name->asString(), QStringLiteral("OLD")); // not written before leaving or posting
}

// With auto-edit off the key is not taken: the table stays in Browse and nothing is marked
// modified.
void TestDBEdit::noAutoEditLeavesTheRecordAlone()
{
    TestTable t;
    t.add(QStringLiteral("OLD"), QStringLiteral("N"));
    t.source.setAutoEdit(false);
    EditWindow w(t);
    QTest::keyClick(w.edit, Qt::Key_X);
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    QVERIFY(!w.edit->isModified());
}

// Post alone, with focus never leaving the edit, must pick up the typed text, return the table to
// Browse and clear the modified flag; the lowercase new shows that the default case leaves letters
// as typed.
void TestDBEdit::writesAtTheLatestOnPost()
{
    TestTable t;
    t.add(QStringLiteral("OLD"), QStringLiteral("N"));
    EditWindow w(t);
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("new"));
    t.table.post();
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    QCOMPARE(t.name->asString(), QStringLiteral("new"));
    QVERIFY(!w.edit->isModified());
}

void TestDBEdit::writesWhenLeft()
{
    TestTable t;
    t.add(QStringLiteral("OLD"), QStringLiteral("N"));
    EditWindow w(t);
    // Focus moves only in an active window; QTRY_VERIFY below waits because focus can arrive only
    // after events are processed.
    if (!w.activate())
        QSKIP("the platform gives no active window");
    w.edit->setFocus();
    QTRY_VERIFY(w.edit->hasFocus());
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("LEFT"));
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QTRY_VERIFY(w.other->hasFocus());
    // Leaving writes the field but does not post, so the table is still in Edit.
    QCOMPARE(t.table.state(), MemTable::State::Edit);
    QCOMPARE(t.name->asString(), QStringLiteral("LEFT"));
}

// Escape restores the record's value and clears the modified flag, so the following post stores
// OLD again.
void TestDBEdit::escapeTakesBackTheTyping()
{
    TestTable t;
    t.add(QStringLiteral("OLD"), QStringLiteral("N"));
    EditWindow w(t);
    QTest::keyClicks(w.edit, QStringLiteral("XY"));
    QTest::keyClick(w.edit, Qt::Key_Escape);
    QCOMPARE(w.edit->text(), QStringLiteral("OLD"));
    QVERIFY(!w.edit->isModified());
    t.table.post();
    QCOMPARE(t.name->asString(), QStringLiteral("OLD"));
}

// With no current record, typing must neither start editing nor append a record.
void TestDBEdit::typingIntoAnEmptyTableAddsNoRecord()
{
    TestTable t;
    EditWindow w(t);
    QTest::keyClicks(w.edit, QStringLiteral("ab"));
    QCOMPARE(t.table.state(), MemTable::State::Browse);
    QCOMPARE(t.table.recordCount(), 0);
}

QTEST_MAIN(TestDBEdit)
#include "tst_dbedit.moc"
