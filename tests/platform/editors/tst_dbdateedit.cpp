/*
 * Exercises DBDateEdit bound to the When field of a TestTable: the masked text it shows under the
 * table's formats, digits typed into it and written on post, dates it refuses, its calendar popup
 * and drop-down arrow, and times a local zone's clock skips. DateWindow puts a plain line edit
 * beside the box so focus can leave it, which is when a typed text is checked. Error boxes go to a
 * test answerer that cleanup removes. The skipped-time tests share one set of rows and run each
 * under the zone its row names through LocalZone.
 */
#include "TestTable.h"

#include "platform/editors/DBDateEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/DateTimeKey.h"
#include "tests/support/LocalZone.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Its 250 ms never appear in the box, whose text ends at the seconds.
const QDateTime Morning = DateTimeKey::wallClock(QDate(2024, 3, 25), QTime(9, 15, 30, 250));

// A window holding the date box and a second line edit to take focus from it.
struct DateWindow
{
    QWidget window;
    DBDateEdit *date;
    QLineEdit *other;

    DateWindow(TestTable &t, DBDateEdit::Kind kind)
    {
        auto *layout = new QVBoxLayout(&window);
        date = new DBDateEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(date);
        layout->addWidget(other);
        date->setKind(kind);
        date->setDataSource(&t.source);
        date->setDataField(QStringLiteral("When"));
    }
};

// Rows of the four zones: a day and time the zone skips, as the box shows it and as it is typed.
void addSkippedTimes()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("shown");
    // Each row gives the zone, the box's kind, the skipped day and time, and the text the box
    // shows for them; a Date row shows no time and its time is midnight.
    QTest::newRow("Rome, 02:30 on the spring-forward night")
        << QByteArray("Europe/Rome") << int(DBDateEdit::Kind::DateTime) << QDate(2024, 3, 31) << QTime(2, 30)
        << QStringLiteral("31/03/2024 02:30:00");
    QTest::newRow("Sao Paulo, a purchase date whose midnight is skipped")
        << QByteArray("America/Sao_Paulo") << int(DBDateEdit::Kind::Date) << QDate(2018, 11, 4) << QTime(0, 0)
        << QStringLiteral("04/11/2018");
    QTest::newRow("Sao Paulo, midnight with a time box")
        << QByteArray("America/Sao_Paulo") << int(DBDateEdit::Kind::DateTime) << QDate(2018, 11, 4) << QTime(0, 0)
        << QStringLiteral("04/11/2018 00:00:00");
    QTest::newRow("Apia, the day the zone skipped")
        << QByteArray("Pacific/Apia") << int(DBDateEdit::Kind::DateTime) << QDate(2011, 12, 30) << QTime(10, 45, 12)
        << QStringLiteral("30/12/2011 10:45:12");
    QTest::newRow("Apia, the skipped day as a date")
        << QByteArray("Pacific/Apia") << int(DBDateEdit::Kind::Date) << QDate(2011, 12, 30) << QTime(0, 0)
        << QStringLiteral("30/12/2011");
    QTest::newRow("Lord Howe, the half hour skipped")
        << QByteArray("Australia/Lord_Howe") << int(DBDateEdit::Kind::DateTime) << QDate(2024, 10, 6) << QTime(2, 15)
        << QStringLiteral("06/10/2024 02:15:00");
}

// Selecting all and deleting empties the mask, and home puts the cursor at its start, so the
// digits fill it from the first place and the separators are stepped over: 01022025 shows as
// 01/02/2025.
void typeOver(DBDateEdit *edit, const QString &digits)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->home(false);
    QTest::keyClicks(edit, digits);
}

} // namespace

class TestDBDateEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { MessageBoxes::setAnswerer({}); }
    void showsTheFieldInTheMask_data();
    void showsTheFieldInTheMask();
    void typedDigitsAreWrittenOnPost_data();
    void typedDigitsAreWrittenOnPost();
    void lettersDoNotGetIn();
    void followsTheTablesFormats_data();
    void followsTheTablesFormats();
    void aTextThatIsNotADateIsRefused();
    void aTextThatIsNotADateFailsThePost();
    void theCalendarHasOneButton_data();
    void theCalendarHasOneButton();
    void nowTakesDateAndTime();
    void todayTakesTheDateAlone();
    void aPickedDateOfADateBoxHasNoTime();
    void theDropDownShowsTheStylesArrow();
    void aTypedSkippedTimeIsStoredAsTyped_data() { addSkippedTimes(); }
    void aTypedSkippedTimeIsStoredAsTyped();
    void aSkippedDayPickedInTheCalendarIsStored_data() { addSkippedTimes(); }
    void aSkippedDayPickedInTheCalendarIsStored();
    void aStoredSkippedTimeIsShown_data() { addSkippedTimes(); }
    void aStoredSkippedTimeIsShown();
};

void TestDBDateEdit::showsTheFieldInTheMask_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date and time") << int(DBDateEdit::Kind::DateTime) << QStringLiteral("25/03/2024 09:15:30");
    QTest::newRow("date only") << int(DBDateEdit::Kind::Date) << QStringLiteral("25/03/2024");
}

void TestDBDateEdit::showsTheFieldInTheMask()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    t.add(QStringLiteral("B"), QStringLiteral("N"));
    DateWindow w(t, DBDateEdit::Kind(kind));
    QVERIFY(!w.date->inputMask().isEmpty());
    QVERIFY(!w.date->displayText().contains(u'2'));    // the empty date of B
    t.table.prior();
    QCOMPARE(w.date->displayText(), shown);
}

void TestDBDateEdit::typedDigitsAreWrittenOnPost_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QDateTime>("stored");
    // The digits fill the mask in order, day first; a date-and-time box given only the date's
    // digits stores midnight.
    QTest::newRow("date and time") << int(DBDateEdit::Kind::DateTime) << QStringLiteral("01022025143005")
                                   << DateTimeKey::wallClock(QDate(2025, 2, 1), QTime(14, 30, 5));
    QTest::newRow("date, no time typed") << int(DBDateEdit::Kind::DateTime) << QStringLiteral("01022025")
                                         << DateTimeKey::wallClock(QDate(2025, 2, 1), QTime(0, 0));
    QTest::newRow("date only") << int(DBDateEdit::Kind::Date) << QStringLiteral("01022025")
                               << DateTimeKey::wallClock(QDate(2025, 2, 1), QTime(0, 0));
}

void TestDBDateEdit::typedDigitsAreWrittenOnPost()
{
    QFETCH(int, kind);
    QFETCH(QString, digits);
    QFETCH(QDateTime, stored);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind(kind));
    typeOver(w.date, digits);
    // Typing alone puts the table in edit; the value reaches the field on post.
    QCOMPARE(t.table.state(), MemTable::State::Edit);
    t.table.post();
    QCOMPARE(t.when->asDateTime(), stored);
}

void TestDBDateEdit::lettersDoNotGetIn()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind::Date);
    // The mask takes digits only, so the letters vanish and the digits fill the date as they would
    // alone.
    typeOver(w.date, QStringLiteral("ab01c02d2025"));
    QCOMPARE(w.date->displayText(), QStringLiteral("01/02/2025"));
}

void TestDBDateEdit::followsTheTablesFormats_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("stored");
    // Rows set the table's date and time formats. With 'd.M.yy' the box still shows a two-digit
    // day and month and a four-digit year, so '01022049000000' types 1 February 2049. The
    // twelve-hour row gives the box no mask, and its text is typed whole, separators and PM
    // included.
    QTest::newRow("iso") << QStringLiteral("yyyy-MM-dd") << QStringLiteral("HH.mm.ss")
                         << QStringLiteral("2024-03-25 09.15.30") << QStringLiteral("20250201143005")
                         << DateTimeKey::wallClock(QDate(2025, 2, 1), QTime(14, 30, 5));
    QTest::newRow("short parts") << QStringLiteral("d.M.yy") << QStringLiteral("H:mm:ss")
                                 << QStringLiteral("25.03.2024 09:15:30") << QStringLiteral("01022049000000")
                                 << DateTimeKey::wallClock(QDate(2049, 2, 1), QTime(0, 0));
    QTest::newRow("twelve-hour clock, unmasked") << QStringLiteral("M/d/yyyy") << QStringLiteral("h:mm:ss AP")
                                                 << QStringLiteral("3/25/2024 9:15:30 AM") << QStringLiteral("2/1/2025 2:30:05 PM")
                                                 << DateTimeKey::wallClock(QDate(2025, 2, 1), QTime(14, 30, 5));
}

void TestDBDateEdit::followsTheTablesFormats()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, timeFormat);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QDateTime, stored);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind::DateTime);
    // The formats are changed after the box is bound; refresh makes it show the record under them.
    t.table.setRegionalSettings(RegionalSettings(dateFormat, timeFormat));
    t.table.refresh();
    QCOMPARE(w.date->displayText(), shown);
    // An empty mask means free text: the selection is replaced by what is typed, with no
    // separators stepped over.
    if (w.date->inputMask().isEmpty()) {
        w.date->selectAll();
        QTest::keyClicks(w.date, typed);
    } else {
        typeOver(w.date, typed);
    }
    t.table.post();
    QCOMPARE(t.when->asDateTime(), stored);
}

// Leaving the box with 31/02/2024 shows one error box and puts back both text and field: the field
// keeps Morning, the box shows it again and is not modified.
void TestDBDateEdit::aTextThatIsNotADateIsRefused()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind::DateTime);
    QStringList shown;
    MessageBoxes::setAnswerer([&](MessageBoxes::Kind kind, const QString &, const QString &text) {
        if (kind == MessageBoxes::Kind::Error)
            shown << text;
        return MessageBoxes::Answer::Ok;
    });
    w.window.show();
    w.window.activateWindow();
    // The focus changes below need an active window; on a platform that gives none the test cannot
    // run.
    if (!QTest::qWaitForWindowActive(&w.window))
        QSKIP("the platform gives no active window");
    w.date->setFocus();
    QTRY_VERIFY(w.date->hasFocus());
    typeOver(w.date, QStringLiteral("31022024"));      // no 31 February
    // Moving focus to the other edit is what checks the typed text.
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    QCOMPARE(shown, QStringList(QStringLiteral("Invalid Date.")));
    QCOMPARE(t.when->asDateTime(), Morning);
    QCOMPARE(w.date->displayText(), QStringLiteral("25/03/2024 09:15:30"));
    QVERIFY(!w.date->isModified());
}

// With focus never leaving the box, a half-typed date reaches the post, which throws DataError and
// keeps the record in edit.
void TestDBDateEdit::aTextThatIsNotADateFailsThePost()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind::DateTime);
    typeOver(w.date, QStringLiteral("0102"));           // half a date
    QVERIFY_THROWS_EXCEPTION(DataError, t.table.post());
    QCOMPARE(t.table.state(), MemTable::State::Edit);
}

void TestDBDateEdit::theCalendarHasOneButton_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::newRow("date and time") << int(DBDateEdit::Kind::DateTime) << QStringLiteral("Now");
    QTest::newRow("date only") << int(DBDateEdit::Kind::Date) << QStringLiteral("Today");
}

// The popup is built on the first F4 and holds one push button of its own, Now or Today by kind;
// the calendar opens on the field's date.
void TestDBDateEdit::theCalendarHasOneButton()
{
    QFETCH(int, kind);
    QFETCH(QString, button);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind(kind));
    w.window.show();
    QVERIFY(!w.date->popup()); // built when first asked for
    QTest::keyClick(w.date, Qt::Key_F4);
    QVERIFY(w.date->popup()->isVisible());
    const QList<QPushButton *> buttons = w.date->popup()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.front()->text(), button);
    QCOMPARE(w.date->calendar()->selectedDate(), Morning.date());
    w.date->hidePopup();

    // The calendar made for one kind follows a change of kind.
    const bool wasDateTime = DBDateEdit::Kind(kind) == DBDateEdit::Kind::DateTime;
    // buttons still holds the pointer found at the first build, so the check expects that same
    // button to be relabelled for the new kind.
    w.date->setKind(wasDateTime ? DBDateEdit::Kind::Date : DBDateEdit::Kind::DateTime);
    w.date->showPopup();
    QCOMPARE(buttons.front()->text(), wasDateTime ? QStringLiteral("Today") : QStringLiteral("Now"));
    w.date->hidePopup();
}

void TestDBDateEdit::nowTakesDateAndTime()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind::DateTime);
    w.window.show();
    w.date->showPopup();
    // The exact moment of the click is unknown, so the stored value is bounded from a second
    // before it to the moment after the post.
    const QDateTime before = DateTimeKey::now().addSecs(-1);
    QTest::mouseClick(w.date->popupButton(), Qt::LeftButton);
    QVERIFY(!w.date->popup()->isVisible());
    t.table.post();
    const QDateTime stored = t.when->asDateTime();
    QVERIFY(stored >= before);
    QVERIFY(stored <= DateTimeKey::now());
}

void TestDBDateEdit::todayTakesTheDateAlone()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind::Date);
    w.window.show();
    w.date->showPopup();
    QTest::mouseClick(w.date->popupButton(), Qt::LeftButton);
    t.table.post();
    // Today stores midnight of the current day, whatever time Morning held.
    QCOMPARE(t.when->asDateTime(), DateTimeKey::wallClock(DateTimeKey::now().date(), QTime(0, 0)));
}

void TestDBDateEdit::aPickedDateOfADateBoxHasNoTime()
{
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind::Date);
    w.window.show();
    w.date->showPopup();
    auto *view = w.date->calendar()->findChild<QTableView *>();
    QVERIFY(view);
    // Right moves the calendar from 25 to 26 March, and Return picks that day and closes the
    // popup; a Date box stores it at midnight, without Morning's 09:15:30.
    QTest::keyClick(view, Qt::Key_Right);              // the day after
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!w.date->popup()->isVisible());
    t.table.post();
    QCOMPARE(t.when->asDateTime(), DateTimeKey::wallClock(QDate(2024, 3, 26), QTime(0, 0)));
}

// The arrow is asked of the style only when drawn, and is then the style's own, copies included.
void TestDBDateEdit::theDropDownShowsTheStylesArrow()
{
    TestTable t;
    DateWindow w(t, DBDateEdit::Kind::DateTime);
    // The drop-down is an action found by its object name.
    auto *drop = w.date->findChild<QAction *>(QStringLiteral("DropDown"));
    QVERIFY(drop);
    QIcon detached = drop->icon();
    detached.detach(); // a clone of the engine before anything was drawn
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QIcon expected = w.date->style()->standardIcon(QStyle::SP_ArrowDown, nullptr, w.date);
    const QIcon copy = drop->icon(); // shares the engine: drawn through it
    // Checked at 16 and 24 pixels: the action's icon and a copy taken after showing both draw the
    // style's arrow, and the action reports the same size as the style's icon.
    for (int side : {16, 24}) {
        const QImage want = expected.pixmap(QSize(side, side)).toImage();
        QVERIFY(!want.isNull());
        QCOMPARE(drop->icon().pixmap(QSize(side, side)).toImage(), want);
        QCOMPARE(copy.pixmap(QSize(side, side)).toImage(), want);
        QCOMPARE(drop->icon().actualSize(QSize(side, side)), expected.actualSize(QSize(side, side)));
    }
    // Even the clone taken before the window was shown draws the style's arrow.
    QCOMPARE(detached.pixmap(QSize(16, 16)).toImage(), expected.pixmap(QSize(16, 16)).toImage());
}

// Typed under the zone that skips it, the value is stored as typed, with no message, and shows
// again as typed.
void TestDBDateEdit::aTypedSkippedTimeIsStoredAsTyped()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, kind);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    const LocalZone local(zone);
    int boxes = 0;
    MessageBoxes::setAnswerer([&boxes](MessageBoxes::Kind, const QString &, const QString &) {
        ++boxes;
        return MessageBoxes::Answer::Ok;
    });
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"), Morning);
    DateWindow w(t, DBDateEdit::Kind(kind));
    w.window.show();
    w.date->setFocus();
    // Digits are taken from the shown text: '31/03/2024 02:30:00' gives '31032024023000'.
    QString digits = shown;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    typeOver(w.date, digits);
    w.other->setFocus(); // leaving the box writes it
    t.table.post();
    // No message may be shown for a time the zone skips.
    QCOMPARE(boxes, 0);
    // The key is built from the date and the milliseconds since midnight, so it holds the time as
    // typed, with no shift to a time the zone has.
    QCOMPARE(t.when->asDateTimeKey(), DateTimeKey::fromParts(date, time.msecsSinceStartOfDay()));
    // A midnight value reads as the date alone: '04/11/2018 00:00:00' gives '04/11/2018'.
    QCOMPARE(t.when->asString(), shown.endsWith(QStringLiteral(" 00:00:00")) ? shown.left(10) : shown);
    QCOMPARE(w.date->displayText(), shown);
}

// A day the zone skips, picked in the calendar: the box keeps the time it showed, and the day is
// stored with it.
void TestDBDateEdit::aSkippedDayPickedInTheCalendarIsStored()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, kind);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    const LocalZone local(zone);
    TestTable t;
    // The record starts three days earlier at the row's time, so three presses of Right land on
    // the skipped day.
    const QDate before = date.addDays(-3);
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    t.table.edit();
    t.when->setAsDateTimeKey(DateTimeKey::fromParts(before, time.msecsSinceStartOfDay()));
    t.table.post();
    DateWindow w(t, DBDateEdit::Kind(kind));
    w.window.show();
    w.date->showPopup();
    auto *view = w.date->calendar()->findChild<QTableView *>();
    QVERIFY(view);
    for (int day = 0; day < 3; ++day)
        QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!w.date->popup()->isVisible());
    // For Apia, 27/12/2011 10:45:12 becomes 30/12/2011 10:45:12.
    QCOMPARE(w.date->displayText(), shown);
    t.table.post();
    QCOMPARE(t.when->asDateTimeKey(), DateTimeKey::fromParts(date, time.msecsSinceStartOfDay()));
}

// A value stored at a time the zone skips shows in the box, and leaving the box untouched keeps it.
void TestDBDateEdit::aStoredSkippedTimeIsShown()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, kind);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, shown);
    const LocalZone local(zone);
    TestTable t;
    t.add(QStringLiteral("A"), QStringLiteral("N"));
    t.table.edit();
    // Stored by key from its parts, so the value is the skipped wall-clock time itself.
    t.when->setAsDateTimeKey(DateTimeKey::fromParts(date, time.msecsSinceStartOfDay()));
    t.table.post();
    DateWindow w(t, DBDateEdit::Kind(kind));
    QCOMPARE(w.date->displayText(), shown);
    // asDateTime returns the stored date and time without moving them.
    QCOMPARE(t.when->asDateTime().date(), date);
    QCOMPARE(t.when->asDateTime().time(), time);
    // Nothing is typed into the box; the key must come back unchanged after the post.
    t.table.edit();
    t.table.post(); // every bound box writes its value first
    QCOMPARE(t.when->asDateTimeKey(), DateTimeKey::fromParts(date, time.msecsSinceStartOfDay()));
}

QTEST_MAIN(TestDBDateEdit)
#include "tst_dbdateedit.moc"
