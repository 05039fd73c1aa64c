/*
 * Tests the in-memory table through its public calls. A Fixture builds a table named T with Name,
 * Prov, When and an indexed Num field, opens it, and stores records with append then post; each
 * test then edits, cancels, removes, moves the cursor or closes, and reads results back in stored
 * order. Recorder views attach through a DataSource and log each notice they get, and an
 * ObserverRecorder writes into the same log, so one list shows the order in which views and
 * observers are told of one change. Record ids start at 1 and are not given again to a new record
 * after a removal, but start again after close.
 */
#include "platform/memdata/DataError.h"
#include "platform/memdata/DataLink.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RecordObserver.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {

// Writes down what a view is told, and can hold a value of its own to write on update.
class Recorder : public DataLink
{
public:
    // Notices in arrival order: field changes as "field:<name>", a whole-record change as
    // "record", list changes as "kind:position#id".
    QStringList log;
    // Stands for a control holding unsaved input: updateRecord writes pendingValue into this field
    // once, then clears it so later updates write nothing.
    MemField *pendingField = nullptr;
    QString pendingValue;

protected:
    void activeChanged() override { log << "active"; }
    void dataSetChanged() override { log << "dataset"; }
    void dataSetScrolled() override { log << "scrolled"; }
    // A null field means the whole record changed, logged as "record".
    void recordChanged(const MemField *f) override { log << (f ? "field:" + f->fieldName() : QString("record")); }
    void stateChanged() override { log << "state"; }
    // The table calls this before it stores a post, so a value written here is the one that gets
    // stored.
    void updateRecord() override
    {
        log << "update";
        if (pendingField) {
            pendingField->setAsString(pendingValue);
            pendingField = nullptr;
        }
    }
    // react runs after logging, so any cursor move it makes shows up in the log after this notice,
    // as the "scrolled" entry.
    void recordInserted(int p, unsigned id) override
    {
        log << QString("inserted:%1#%2").arg(p).arg(id);
        react();
    }
    void recordRemoved(int p, unsigned id) override
    {
        log << QString("removed:%1#%2").arg(p).arg(id);
        react();
    }
    void recordUpdated(int p, unsigned id) override
    {
        log << QString("updated:%1#%2").arg(p).arg(id);
        react();
    }

public:
    // What a list does when the changed record leaves it: the cursor goes elsewhere.
    std::function<void()> react = [] {};
};

// Writes down what an observer of stored changes is told, into the same log as the views.
class ObserverRecorder : public RecordObserver
{
public:
    explicit ObserverRecorder(QStringList *log) : m_log(log) {}
    // When set, recordPosted throws after logging, to show the error reaching the caller of post
    // only after the views were told.
    bool failPost = false;
    // Logs the text of field 1, which the logs show is Name, while the stored record still holds
    // its old value: "changing:1#2 b" comes before "observed post:1#2 B".
    void recordChanging(const MemTable &t, int p, quint32 id) override
    {
        *m_log << QString("changing:%1#%2 %3").arg(p).arg(id).arg(t.text(id, t.field(1)));
    }
    void recordPosted(const MemTable &t, int p, quint32 id, bool inserted) override
    {
        *m_log << QString("%1:%2#%3 %4").arg(inserted ? "observed insert" : "observed post").arg(p).arg(id).arg(t.text(id, t.field(1)));
        if (failPost)
            throw DataError("the disk is full");
    }
    void recordRemoved(const MemTable &, int p, quint32 id) override { *m_log << QString("observed removal:%1#%2").arg(p).arg(id); }

private:
    // Not owned; points at a view's log, which must outlive this observer.
    QStringList *m_log;
};

// Name is cut to 70 characters, Prov to 2 and Num to 20; the table's object name T becomes the
// prefix of each field's object name, as in "TName".
struct Fixture {
    MemTable table;
    MemField *name;
    MemField *prov;
    MemField *when;
    MemField *num;
    Fixture()
    {
        table.setObjectName("T");
        name = table.addField("Name", FieldKind::Text, 70);
        prov = table.addField("Prov", FieldKind::Text, 2);
        when = table.addField("When", FieldKind::DateTime);
        num = table.addField("Num", FieldKind::Text, 20);
        // The index is set before open; locate searches this field.
        table.setIndexField(num);
        table.open();
    }
    // A post stores the record; an empty number leaves Num null.
    void add(const QString &n, const QString &number = QString())
    {
        table.append();
        name->setAsString(n);
        if (!number.isEmpty())
            num->setAsString(number);
        table.post();
    }
    // Only stored records are in recordOrder, so a pending new record never appears here.
    QStringList names()
    {
        QStringList out;
        for (quint32 id : table.recordOrder())
            out << table.text(id, name);
        return out;
    }
};

} // namespace

class tst_MemTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recIdNumbering();
    void cancelledInsertLeavesNoTrace();
    void textIsCutAndCleaned_data();
    void textIsCutAndCleaned();
    void dateTimeKeepsMilliseconds();
    void unreadableDateIsRefused();
    void appendSavesOrDropsPending();
    void deleteMovesToFollowing();
    void deleteWhileInsertingCancels();
    void deleteOnEmptyIsRefused();
    void editOnEmptyInserts();
    void settingRequiresEditing();
    void bookmarks();
    void walkInOrder();
    void fieldsByName();
    void locateByIndex();
    void afterInsertAndEventsOff();
    void viewsAreTold();
    void observersHearFirstOfTheRecordItself();
    void observerErrorReachesTheCallerAfterTheViews();
    void updateRecordComesBeforePost();
    void suspendedViewsGetOneRefresh();
    void closeDropsEverything();
};

void tst_MemTable::recIdNumbering()
{
    Fixture f;
    f.add("a");
    f.add("b");
    f.add("c");
    QCOMPARE(f.table.recordOrder(), (std::vector<quint32>{1, 2, 3}));
    f.table.last();
    // last() lands on the third stored record, id 3.
    QCOMPARE(f.table.recIdField()->asInteger(), 3);
    f.table.remove();
    f.table.append();
    QCOMPARE(f.table.recIdField()->asInteger(), 4); // a deleted number is not given again
    f.table.post();
    QCOMPARE(f.table.recIdField()->asInteger(), 4);
    // The id field is found by name regardless of case and reads as the number's text.
    QCOMPARE(f.table.fieldByName("recid")->asString(), QString("4"));
}

// A cancelled insert does not use up its id: the next stored record gets 2, unlike a removed
// record's id, which is not given again.
void tst_MemTable::cancelledInsertLeavesNoTrace()
{
    Fixture f;
    f.add("a");
    f.table.append();
    f.name->setAsString("dropped");
    QCOMPARE(f.table.recordCount(), 1); // a pending new record does not count
    f.table.cancel();
    QCOMPARE(f.table.recordCount(), 1);
    QCOMPARE(f.names(), QStringList{"a"});
    // After cancel the cursor is back on the record it was on before the append.
    QCOMPARE(f.name->asString(), QString("a"));
    f.add("b");
    QCOMPARE(f.table.recIdField()->asInteger(), 2);
}

// Tab, LF and CR each become one blank, but a CR LF pair makes one blank; NUL is dropped; a
// character outside the code page, even a surrogate pair, becomes one "?". Cutting comes after
// cleaning: 69 x plus CR LF yz becomes 69 x plus a blank, 70 characters, so yz is cut.
void tst_MemTable::textIsCutAndCleaned_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    QTest::newRow("as given") << "Ditta Esempio" << "Ditta Esempio";
    QTest::newRow("blanks kept") << "  x  " << "  x  ";
    QTest::newRow("tab") << "a\tb" << "a b";
    QTest::newRow("lf") << "a\nb" << "a b";
    QTest::newRow("cr") << "a\rb" << "a b";
    QTest::newRow("crlf is one blank") << "a\r\nb" << "a b";
    QTest::newRow("lf cr is two") << "a\n\rb" << "a  b";
    QTest::newRow("nul dropped") << QString("a") + QChar(0) + "b" << "ab";
    QTest::newRow("euro in the code page") << QString::fromUtf8("5 €") << QString::fromUtf8("5 €");
    QTest::newRow("accents") << QString::fromUtf8("Società Forlì") << QString::fromUtf8("Società Forlì");
    QTest::newRow("outside the code page") << QString::fromUtf8("Ωmega") << "?mega";
    QTest::newRow("surrogate pair is one character") << QString::fromUtf8("a😀b") << "a?b";
    QTest::newRow("cut to 70") << QString(80, 'x') << QString(70, 'x');
    QTest::newRow("cut after cleaning") << QString(69, 'x') + "\r\nyz" << QString(69, 'x') + " ";
}

// Both the field and the stored row must read back the same cleaned text.
void tst_MemTable::textIsCutAndCleaned()
{
    QFETCH(QString, input);
    Fixture f;
    f.table.append();
    f.name->setAsString(input);
    f.table.post();
    QTEST(f.name->asString(), "stored");
    QTEST(f.table.text(f.table.currentRecordId(), f.name), "stored");
}

// Prov keeps 2 of "ABC"; the text form shows seconds but not the 250 ms that asDateTime keeps. A
// date with no time stores midnight and prints the date only, and an empty string makes the field
// null.
void tst_MemTable::dateTimeKeepsMilliseconds()
{
    Fixture f;
    f.table.append();
    f.prov->setAsString("ABC");
    const QDateTime t = DateTimeKey::wallClock(QDate(2024, 3, 25), QTime(9, 15, 30, 250));
    f.when->setAsDateTime(t);
    f.table.post();
    QCOMPARE(f.prov->asString(), QString("AB"));
    QCOMPARE(f.when->asDateTime(), t);
    QCOMPARE(f.when->asString(), QString("25/03/2024 09:15:30"));
    f.table.edit();
    f.when->setAsString("25/03/2024");
    f.table.post();
    QCOMPARE(f.when->asDateTime().time(), QTime(0, 0));
    QCOMPARE(f.when->asString(), QString("25/03/2024"));
    f.table.edit();
    f.when->setAsString(QString());
    QVERIFY(f.when->isNull());
    QCOMPARE(f.when->asString(), QString());
}

// A refused date throws a DataError quoting the input and leaves the field's previous value.
void tst_MemTable::unreadableDateIsRefused()
{
    Fixture f;
    f.table.append();
    f.when->setAsString("01/02/2024 10:00:00");
    try {
        f.when->setAsString("31/02/2024");
        QFAIL("accepted an impossible date");
    } catch (const DataError &e) {
        QCOMPARE(e.message(), QString("'31/02/2024' is not a valid date and time"));
    }
    QCOMPARE(f.when->asString(), QString("01/02/2024 10:00:00")); // the field keeps its value
}

// append first saves a modified edit, drops an unmodified new record, posts a modified one, and
// always leaves the table in Insert; refresh drops an unmodified pending record too.
void tst_MemTable::appendSavesOrDropsPending()
{
    Fixture f;
    f.add("a");
    f.table.edit();
    f.name->setAsString("changed");
    f.table.append(); // saves the modified edit first
    QCOMPARE(f.names(), QStringList{"changed"});
    f.table.append(); // the unmodified new record is dropped
    QCOMPARE(f.table.recordCount(), 1);
    f.name->setAsString("b");
    f.table.append(); // the modified new record is posted
    QCOMPARE(f.names(), (QStringList{"changed", "b"}));
    QCOMPARE(f.table.state(), MemTable::State::Insert);
    f.table.refresh(); // refresh drops the unmodified pending one too
    QCOMPARE(f.table.state(), MemTable::State::Browse);
    QCOMPARE(f.table.recordCount(), 2);
    QCOMPARE(f.name->asString(), QString("b"));
    f.table.post(); // with nothing pending, nothing happens
    f.table.cancel();
    QCOMPARE(f.table.recordCount(), 2);
}

// Removing moves the cursor to the following record, or to the new last record when the last one
// is removed; removing while editing drops the edit with the record.
void tst_MemTable::deleteMovesToFollowing()
{
    Fixture f;
    for (const char *n : {"a", "b", "c", "d"})
        f.add(n);
    // Positions count from 0: position 1 is "b".
    f.table.moveTo(1);
    f.table.remove();
    QCOMPARE(f.name->asString(), QString("c"));
    QCOMPARE(f.names(), (QStringList{"a", "c", "d"}));
    f.table.last();
    f.table.remove();
    QCOMPARE(f.name->asString(), QString("c")); // the new last one
    f.table.first();
    f.table.edit();
    f.name->setAsString("x");
    f.table.remove(); // deleting while editing drops the changes with the record
    QCOMPARE(f.table.state(), MemTable::State::Browse);
    QCOMPARE(f.names(), QStringList{"c"});
}

// Removing a pending new record acts as a cancel; stored records stay as they were.
void tst_MemTable::deleteWhileInsertingCancels()
{
    Fixture f;
    f.add("a");
    f.table.append();
    f.name->setAsString("new");
    f.table.remove();
    QCOMPARE(f.names(), QStringList{"a"});
    QCOMPARE(f.table.state(), MemTable::State::Browse);
}

// Removing from an empty table throws, with a fixed message.
void tst_MemTable::deleteOnEmptyIsRefused()
{
    Fixture f;
    try {
        f.table.remove();
        QFAIL("deleted from an empty table");
    } catch (const DataError &e) {
        QCOMPARE(e.message(), QString("Cannot perform this operation on an empty dataset"));
    }
}

// On an empty table edit starts an insert, since there is no record to edit.
void tst_MemTable::editOnEmptyInserts()
{
    Fixture f;
    f.table.edit();
    QCOMPARE(f.table.state(), MemTable::State::Insert);
}

// Setting a field in browse throws; the id field cannot be set even while editing, and a text
// field refuses a date-time key.
void tst_MemTable::settingRequiresEditing()
{
    Fixture f;
    f.add("a");
    QVERIFY_THROWS_EXCEPTION(DataError, f.name->setAsString("x"));
    f.table.edit();
    QVERIFY_THROWS_EXCEPTION(DataError, f.table.recIdField()->setAsInteger(9));
    QVERIFY_THROWS_EXCEPTION(DataError, f.name->setAsDateTimeKey(0));
}

// A bookmark taken on an empty table is empty and going to it does nothing; a bookmark follows its
// record when positions shift, and once that record is removed it is invalid and going to it
// throws.
void tst_MemTable::bookmarks()
{
    Fixture f;
    QCOMPARE(f.table.recordCount(), 0);
    const Bookmark empty = f.table.bookmark();
    QVERIFY(empty.isEmpty());
    f.table.gotoBookmark(empty); // does nothing
    for (const char *n : {"a", "b", "c"})
        f.add(n);
    f.table.moveTo(1);
    const Bookmark b = f.table.bookmark();
    f.table.first();
    f.table.remove(); // positions shift, the bookmark holds
    f.table.last();
    f.table.gotoBookmark(b);
    QCOMPARE(f.name->asString(), QString("b"));
    f.table.remove();
    QVERIFY(!f.table.bookmarkValid(b));
    QVERIFY_THROWS_EXCEPTION(DataError, f.table.gotoBookmark(b));
}

// On an empty table first() is already at the end; the first, next and atEnd loop visits records
// in stored order.
void tst_MemTable::walkInOrder()
{
    Fixture f;
    f.table.first();
    QVERIFY(f.table.atEnd());
    for (const char *n : {"a", "b", "c"})
        f.add(n);
    QStringList seen;
    for (f.table.first(); !f.table.atEnd(); f.table.next())
        seen << f.name->asString();
    QCOMPARE(seen, (QStringList{"a", "b", "c"}));
}

// fieldByName ignores case and throws for an unknown name, while findField returns null; the id
// field is calculated.
void tst_MemTable::fieldsByName()
{
    Fixture f;
    QCOMPARE(f.table.fieldByName("NAME"), f.name);
    QCOMPARE(f.table.fieldByName("RecId"), f.table.recIdField());
    QCOMPARE(f.table.findField("nothing"), nullptr);
    QVERIFY_THROWS_EXCEPTION(DataError, f.table.fieldByName("nothing"));
    QCOMPARE(f.name->objectName(), QString("TName"));
    QVERIFY(f.table.recIdField()->isCalculated());
}

// locate matches the whole index value, never a prefix; with duplicates it lands on the first in
// stored order, "a" before "c", and the index follows posted changes.
void tst_MemTable::locateByIndex()
{
    Fixture f;
    f.add("a", "240325143005");
    f.add("b", "240101000000");
    f.add("c", "240325143005"); // duplicates are accepted
    QVERIFY(f.table.locate("240101000000"));
    QCOMPARE(f.name->asString(), QString("b"));
    QVERIFY(f.table.locate("240325143005"));
    QCOMPARE(f.name->asString(), QString("a"));
    QVERIFY(!f.table.locate("2403251430"));
    f.table.moveTo(0);
    f.table.edit();
    f.num->setAsString("999");
    f.table.post();
    QVERIFY(f.table.locate("999")); // the index follows changes
    QCOMPARE(f.name->asString(), QString("a"));
}

// The afterInsert callback runs on each append and its defaults mark the record modified; with
// events off it is not called, Prov stays null, and post still stores the untouched record.
void tst_MemTable::afterInsertAndEventsOff()
{
    Fixture f;
    int calls = 0;
    f.table.setAfterInsert([&] {
        ++calls;
        f.prov->setAsString("MI");
    });
    f.table.append();
    QCOMPARE(calls, 1);
    QCOMPARE(f.prov->asString(), QString("MI"));
    QVERIFY(f.table.isModified()); // the defaults count as a change: append posts them
    f.table.post();
    f.table.setEventsEnabled(false);
    f.table.append();
    QCOMPARE(calls, 1);
    QVERIFY(f.prov->isNull());
    f.table.post(); // an untouched record still posts when asked to
    QCOMPARE(f.table.recordCount(), 2);
}

// A view that moves the cursor in reaction to a change (a list the record leaves) cannot mislead
// an observer: observers hear first, of the record's own position and id.
void tst_MemTable::observersHearFirstOfTheRecordItself()
{
    Fixture f;
    f.add("a");
    f.add("b");
    f.add("c");
    DataSource source;
    source.setTable(&f.table);
    Recorder view;
    view.setDataSource(&source);
    view.react = [&f] { f.table.first(); };
    ObserverRecorder observer(&view.log);
    f.table.addRecordObserver(&observer);

    // Notices from moving to "b" are cleared so only the edit and post are compared.
    f.table.moveTo(1);
    view.log.clear();
    f.table.edit();
    f.name->setAsString("B");
    f.table.post();
    // Expected order: edit gives "state"; the field change; post asks views to update; the
    // observer hears the old "b" then the new "B" at position 1, id 2; state returns to browse;
    // views hear of the update, and react moving to the first record shows as "scrolled".
    QCOMPARE(view.log, (QStringList{"state", "field:Name", "update", "changing:1#2 b", "observed post:1#2 B", "state",
                                    "updated:1#2", "scrolled"}));
    f.table.last();
    view.log.clear();
    f.table.remove();
    // A remove in browse asks no view to update; observers hear before the views, at position 2
    // and id 3 of the removed record.
    QCOMPARE(view.log, (QStringList{"changing:2#3 c", "observed removal:2#3", "removed:2#3", "scrolled"}));
    view.log.clear();
    f.table.append();
    f.name->setAsString("d");
    f.table.post();
    // mid(3) skips the append and field notices; the new record gets id 4, since id 3 is not given
    // again, and position 2.
    QCOMPARE(view.log.mid(3), (QStringList{"update", "observed insert:2#4 d", "state", "inserted:2#4", "scrolled"}));
    f.table.removeRecordObserver(&observer);
}

void tst_MemTable::observerErrorReachesTheCallerAfterTheViews()
{
    Fixture f;
    f.add("a");
    DataSource source;
    source.setTable(&f.table);
    Recorder view;
    view.setDataSource(&source);
    ObserverRecorder observer(&view.log);
    observer.failPost = true;
    f.table.addRecordObserver(&observer);
    f.table.append();
    f.name->setAsString("b");
    view.log.clear();
    // The observer's DataError comes out of post itself.
    QVERIFY_THROWS_EXCEPTION(DataError, f.table.post());
    // The record is stored and every view was told before the error came out.
    QCOMPARE(view.log, (QStringList{"update", "observed insert:1#2 b", "state", "inserted:1#2"}));
    QCOMPARE(f.table.recordCount(), 2);
    QCOMPARE(f.table.state(), MemTable::State::Browse);
    f.table.removeRecordObserver(&observer);
}

void tst_MemTable::viewsAreTold()
{
    Fixture f;
    DataSource source;
    source.setTable(&f.table);
    Recorder r;
    r.setDataSource(&source);
    r.log.clear();
    f.table.append();
    // append tells views of a state change and a scroll to the new record.
    QCOMPARE(r.log, (QStringList{"state", "scrolled"}));
    r.log.clear();
    f.name->setAsString("a");
    f.table.post();
    QCOMPARE(r.log, (QStringList{"field:Name", "update", "state", "inserted:0#1"}));
    r.log.clear();
    // With auto edit on, a view's edit puts the table in Edit; cancel then gives a second "state"
    // and a whole-record "record".
    QVERIFY(r.edit()); // AutoEdit
    QCOMPARE(f.table.state(), MemTable::State::Edit);
    f.table.cancel();
    QCOMPARE(r.log, (QStringList{"state", "state", "record"}));
    r.log.clear();
    // With auto edit off, the view's edit returns false and the table stays in Browse.
    source.setAutoEdit(false);
    QVERIFY(!r.edit());
    QCOMPARE(f.table.state(), MemTable::State::Browse);
    f.add("b");
    r.log.clear();
    f.table.first();
    f.table.remove();
    // Moving to the first record scrolls; removing it reports position 0, id 1.
    QCOMPARE(r.log, (QStringList{"scrolled", "removed:0#1"}));
    r.log.clear();
    f.table.close();
    // close tells views the active flag and the whole data set changed.
    QCOMPARE(r.log, (QStringList{"active", "dataset"}));
}

void tst_MemTable::updateRecordComesBeforePost()
{
    Fixture f;
    DataSource source;
    source.setTable(&f.table);
    Recorder r;
    r.setDataSource(&source);
    f.table.append();
    r.pendingField = f.name;
    r.pendingValue = "typed in a control";
    f.table.post();
    QCOMPARE(f.names(), QStringList{"typed in a control"});
}

// disableControls is counted: after two calls, one enableControls keeps views silent, and the
// second sends one "dataset" refresh for both posts.
void tst_MemTable::suspendedViewsGetOneRefresh()
{
    Fixture f;
    DataSource source;
    source.setTable(&f.table);
    Recorder r;
    r.setDataSource(&source);
    r.log.clear();
    f.table.disableControls();
    f.table.disableControls();
    f.add("a");
    f.add("b");
    f.table.enableControls();
    r.log.removeAll("update"); // controls still write their values before a post
    QVERIFY(r.log.isEmpty());
    f.table.enableControls();
    QCOMPARE(r.log, QStringList{"dataset"});
}

// close drops stored and pending records alike; append on a closed table throws, and after
// reopening ids start again at 1.
void tst_MemTable::closeDropsEverything()
{
    Fixture f;
    f.add("a");
    f.table.append();
    f.table.close();
    QVERIFY(!f.table.isActive());
    QCOMPARE(f.table.recordCount(), 0);
    QVERIFY_THROWS_EXCEPTION(DataError, f.table.append());
    f.table.open();
    f.add("b");
    QCOMPARE(f.table.recIdField()->asInteger(), 1); // numbering starts again
}

// No application object is made: the tests need no event loop.
QTEST_APPLESS_MAIN(tst_MemTable)
#include "tst_memtable.moc"
