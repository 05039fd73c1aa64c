// The change journal through the data module: what a run that never saved leaves, and what the
// next start makes of it.
#include "data/ArchiveIdentity.h"
#include "data/ChangeJournal.h"
#include "data/JournalFormat.h"
#include "data/UDM1.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestFiles::readAll;

// Three calls in the archive's tab-separated, CRLF form. Beta has an empty date and Gamma a date
// without a time, so the archive holds both cases.
const QByteArray kArchive = "RagioneSociale\tNumScad\tdataacquisto\r\n"
                            "Alfa\t1\t01/02/2024 10:11:12\r\nBeta\t2\t\r\nGamma\t3\t05/03/2024\r\n";

QByteArray written(TDM1 &dm)
{
    // Writing to a memory buffer gives the archive bytes of the store as it stands, without
    // touching the file on disk. The tests compare the states of different runs this way.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    dm.WriteArchive(out);
    return out.data();
}

void addCall(TDM1 &dm, const QString &name)
{
    // One append and post makes one journaled change, as the recovery counts below show.
    dm.ScadData->append();
    dm.ScadDataRagioneSociale->setAsString(name);
    dm.ScadData->post();
}

// Every date-time of the store, call by call.
std::vector<qint64> dateKeys(const TDM1 &dm)
{
    std::vector<qint64> keys;
    // Raw keys are taken in record order, so comparing two runs checks the stored values and not
    // their text under any regional settings.
    for (quint32 id : dm.ScadData->recordOrder()) {
        for (const MemField *f : {dm.ScadDatadataorichiesta, dm.ScadDatadataointervento, dm.ScadDatadataacquisto})
            keys.push_back(dm.ScadData->number(id, f));
    }
    return keys;
}

} // namespace

// Each test runs in a fresh temporary folder that holds kArchive. A module that leaves scope
// without DataModuleDestroy stands for a run that was killed before it saved.
class tst_ChangeJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void hash_data();
    void hash();
    void identityText();
    void replayGivesTheSameCalls();
    void nothingChangedLeavesNoJournal();
    void journalOfAnotherArchiveIsSetAside();
    void unreadableJournalIsSetAside_data();
    void unreadableJournalIsSetAside();
    void unfinishedLastLine_data();
    void unfinishedLastLine();
    void windowsLineEndsAreRead();
    void lineForAnotherCallIsRefused_data();
    void lineForAnotherCallIsRefused();
    void sameValuesUnderOtherSettings();
    void earlierFormIsReplayed_data();
    void earlierFormIsReplayed();
    void journalThatIsAFolderIsKept();
    void unreadableJournalIsKept();
    void setAsideCopyThatFails();
    void damagedLineStopsTheReplay_data();
    void damagedLineStopsTheReplay();
    void previousArchiveKeptAtEachSave();

private:
    // A data module on the folder, read and journaling, as the program starts it.
    std::unique_ptr<TDM1> start(QString *told = nullptr, const RegionalSettings *regional = nullptr);
    // The changes of one run: new calls, a change made through edit, removals, some of them
    // while the views are suspended.
    void makeChanges(TDM1 &dm);

    // It is recreated by init() before every test, so each test starts from a folder holding only
    // the archive.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString archive() const { return m_dir->filePath("Chasdata.dat"); }
    QString journal() const { return m_dir->filePath("Chasdata.jnl"); }
};

void tst_ChangeJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(TestFiles::writeAll(archive(), kArchive));
}

std::unique_ptr<TDM1> tst_ChangeJournal::start(QString *told, const RegionalSettings *regional)
{
    // The steps follow the program's start. Regional settings are set before DataModuleCreate
    // reads the archive. OpenJournal then replays any leftover journal and returns what the user
    // would be told, which is empty when there is nothing to tell.
    auto dm = std::make_unique<TDM1>();
    dm->ScadData->setRegionalSettings(regional ? *regional : RegionalSettings());
    // This points the module at the temporary folder, where archive() and journal() are.
    dm->setExecutablePath(m_dir->filePath("callistro"));
    // A fixed clock makes the name of any set-aside copy predictable, and the tests build that
    // name from this same time.
    dm->setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(9, 30, 15)); });
    dm->DataModuleCreate();
    const QString text = dm->OpenJournal();
    if (told)
        *told = text;
    return dm;
}

void tst_ChangeJournal::makeChanges(TDM1 &dm)
{
    // The journaled changes are Delta, Epsilon, the edit of Beta, two removals and Zeta, which
    // makes 6. The 3 calls plus 3 added, minus 2 removed, leave 4.
    MemTable *t = dm.ScadData;
    addCall(dm, "Delta");
    // A tab inside a value must survive the journal's tab-separated lines.
    addCall(dm, "Epsilon\tcon tab");
    t->moveTo(1);
    t->edit();
    dm.ScadDataRagioneSociale->setAsString("Beta cambiata");
    // This post carries three field changes, yet the recovery counts it as a single change.
    dm.ScadDatadataointervento->setAsDateTime(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    dm.ScadDataNumScad->clear();
    t->post();
    t->moveTo(0);
    t->remove();
    // A removal and an append made while controls are disabled must still reach the journal.
    t->disableControls();
    t->moveTo(2);
    t->remove();
    // A name outside ASCII must come back unchanged after replay.
    addCall(dm, QString::fromUtf8("Zeta citt\u00e0"));
    t->enableControls();
}

void tst_ChangeJournal::hash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("empty") << QByteArray() << quint64(0xEF46DB3751D8E999ull);
    QTest::newRow("a") << QByteArray("a") << quint64(0xD24EC4F1A98C6E5Bull);
    QTest::newRow("abc") << QByteArray("abc") << quint64(0x44BC2CF5AD770999ull);
    QTest::newRow("39 bytes") << QByteArray("Nobody inspects the spammish repetition") << quint64(0xFBCEA83C8A378BF1ull);
}

void tst_ChangeJournal::hash()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, expected);
    QCOMPARE(ArchiveIdentity::hash(bytes), expected);
    // The identity's size is the byte count of the input.
    QCOMPARE(ArchiveIdentity::of(bytes).size(), qint64(bytes.size()));

    // Taken block by block, as the reader hands the file on, for every way of cutting it.
    const QByteArray longer = bytes.repeated(5);
    for (qsizetype block = 1; block <= 70; ++block) {
        ArchiveIdentity::Builder builder;
        for (qsizetype at = 0; at < longer.size(); at += block)
            builder.add(QByteArrayView(longer).sliced(at, std::min(block, longer.size() - at)));
        QCOMPARE(builder.result(), ArchiveIdentity::of(longer));
    }
}

void tst_ChangeJournal::identityText()
{
    const ArchiveIdentity id = ArchiveIdentity::of(kArchive);
    ArchiveIdentity back;
    QVERIFY(ArchiveIdentity::fromText(id.toText(), &back));
    QCOMPARE(back, id);
    // Both forms are refused: one with a hash part too short, and one with a negative size.
    QVERIFY(!ArchiveIdentity::fromText("12 abc", &back));
    QVERIFY(!ArchiveIdentity::fromText("-1 0000000000000000", &back));
    // A default identity equals the identity of no bytes.
    QVERIFY(ArchiveIdentity() == ArchiveIdentity::of(QByteArray()));
}

void tst_ChangeJournal::replayGivesTheSameCalls()
{
    QByteArray expected;
    {
        auto dm = start();
        makeChanges(*dm);
        expected = written(*dm);
        // The journal already exists while the run goes on, before any save.
        QVERIFY(QFile::exists(journal()));
        // The run ends without saving, as when it is killed.
    }
    // The archive on disk is still the one written by init().
    QCOMPARE(readAll(archive()), kArchive);
    QString told;
    auto dm = start(&told);
    // Six changes are recovered, the count from makeChanges.
    QCOMPARE(told, QString("Sono state recuperate 6 modifiche che l'ultima sessione non aveva salvato nell'archivio."));
    QCOMPARE(written(*dm), expected);
    QCOMPARE(dm->ScadData->recordCount(), 4);
    QCOMPARE(dm->ScadData->currentPosition(), 0);
    // A second run that also never saves: its changes follow the recovered ones.
    addCall(*dm, "Eta");
    expected = written(*dm);
    dm.reset();
    dm = start(&told);
    // The journal now holds the 6 recovered changes plus Eta, which makes 7.
    QCOMPARE(told, QString("Sono state recuperate 7 modifiche che l'ultima sessione non aveva salvato nell'archivio."));
    QCOMPARE(written(*dm), expected);
    // Destroying the module saves: the archive takes the recovered state, and the journal is
    // removed.
    dm->DataModuleDestroy();
    QCOMPARE(readAll(archive()), expected);
    QVERIFY(!QFile::exists(journal()));
}

void tst_ChangeJournal::nothingChangedLeavesNoJournal()
{
    QString told;
    auto dm = start(&told);
    QCOMPARE(told, QString());
    dm->ScadData->moveTo(2);
    dm->ScadData->edit();
    // An edit or an append that is cancelled writes nothing, so no journal is created, and ending
    // the run leaves none.
    dm->ScadData->cancel();
    dm->ScadData->append();
    dm->ScadData->cancel();
    QVERIFY(!QFile::exists(journal()));
    dm->DataModuleDestroy();
    QVERIFY(!QFile::exists(journal()));
}

void tst_ChangeJournal::journalOfAnotherArchiveIsSetAside()
{
    {
        auto dm = start();
        makeChanges(*dm);
    }
    const QByteArray left = readAll(journal());
    // The archive changes after the journal was written, so the journal belongs to an archive that
    // is no longer there.
    const QByteArray changed = kArchive + "Nuova\t4\t\r\n"; // written since by someone else
    QVERIFY(TestFiles::writeAll(archive(), changed));
    QString told;
    auto dm = start(&told);
    // The copy's name is the archive's base name followed by the fixed clock's time.
    const QString aside = m_dir->filePath("Chasdata-20261211-093015.jnl");
    QCOMPARE(told, QString("Il giornale delle modifiche \"%1\" non appartiene all'archivio letto, che e' cambiato dopo: "
                           "non e' stato applicato ed e' conservato come \"%2\".")
                       .arg(journal(), aside));
    // The 4 calls are those of the changed archive; nothing from the journal was applied.
    QCOMPARE(dm->ScadData->recordCount(), 4);
    QCOMPARE(readAll(aside), left);
    // The journal is moved aside, not left in place, so this run keeps no journal of its own once
    // it saves.
    QVERIFY(!QFile::exists(journal()));
    addCall(*dm, "Dopo");
    dm->DataModuleDestroy();
    QVERIFY(!QFile::exists(journal()));
    QCOMPARE(readAll(aside), left); // never deleted
}

void tst_ChangeJournal::unreadableJournalIsSetAside_data()
{
    QTest::addColumn<QByteArray>("left");
    // Three unreadable forms: a line too short to mean anything, an archive's text, and a line
    // shaped like a header but damaged.
    QTest::newRow("short line") << QByteArray("x\n");
    QTest::newRow("not a journal") << QByteArray("RagioneSociale\tNumScad\r\nAlfa\t1\r\n");
    QTest::newRow("header damaged") << QByteArray("00000000\tA\t67 0000000000000000\n");
}

void tst_ChangeJournal::unreadableJournalIsSetAside()
{
    QFETCH(QByteArray, left);
    QVERIFY(TestFiles::writeAll(journal(), left));
    QString told;
    auto dm = start(&told);
    const QString aside = m_dir->filePath("Chasdata-20261211-093015.jnl");
    QVERIFY2(told.endsWith(QString("conservato come \"%1\".").arg(aside)), qPrintable(told));
    QCOMPARE(readAll(aside), left);
    // Nothing was replayed, so the archive's 3 calls remain.
    QCOMPARE(dm->ScadData->recordCount(), 3);
}

void tst_ChangeJournal::unfinishedLastLine_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("recovered");
    QTest::addColumn<QString>("problem");
    // Torn inside: its checksum fails, the line is kept in the copy and the user told.
    QTest::newRow("cut inside") << 5 << 1 << "riga 3: la riga e' incompleta";
    // Whole but for its end: replayed, and the next line starts after an end of its own.
    QTest::newRow("end lost") << 1 << 2 << QString();
}

void tst_ChangeJournal::unfinishedLastLine()
{
    QFETCH(int, cut);
    QFETCH(int, recovered);
    QFETCH(QString, problem);
    // expected[0] is the state after Delta and expected[1] the state after Epsilon; indexing by
    // recovered - 1 picks the state the replay must reach.
    QByteArray expected[2];
    {
        auto dm = start();
        addCall(*dm, "Delta");
        expected[0] = written(*dm);
        addCall(*dm, "Epsilon");
        expected[1] = written(*dm);
    }
    QByteArray left = readAll(journal());
    left.chop(cut);
    QVERIFY(TestFiles::writeAll(journal(), left));
    QString told;
    {
        auto dm = start(&told);
        QCOMPARE(written(*dm), expected[recovered - 1]);
        const QString aside = m_dir->filePath("Chasdata-20261211-093015.jnl");
        if (problem.isEmpty()) {
            QCOMPARE(told, QString("Sono state recuperate 2 modifiche che l'ultima sessione non aveva salvato nell'archivio."));
            QVERIFY(!QFile::exists(aside));
        } else {
            QVERIFY2(told.contains(QString("si legge solo fino alla %1; il giornale intero e' conservato come \"%2\".")
                                       .arg(problem, aside)),
                     qPrintable(told));
            QCOMPARE(readAll(aside), left);
        }
        addCall(*dm, "Zeta");
        // expected[0] is reused for the state after Zeta.
        expected[0] = written(*dm);
    }
    auto dm = start(&told);
    // The next start replays the recovered changes plus Zeta, which makes 2 or 3.
    QCOMPARE(told, QString("Sono state recuperate %1 modifiche che l'ultima sessione non aveva salvato nell'archivio.")
                       .arg(recovered + 1));
    QCOMPARE(written(*dm), expected[0]);
}

void tst_ChangeJournal::windowsLineEndsAreRead()
{
    QByteArray expected;
    {
        auto dm = start();
        makeChanges(*dm);
        expected = written(*dm);
    }
    // Every newline becomes CRLF, and the same 6 changes must still be read.
    QVERIFY(TestFiles::writeAll(journal(), readAll(journal()).replace("\n", "\r\n")));
    QString told;
    auto dm = start(&told);
    QCOMPARE(told, QString("Sono state recuperate 6 modifiche che l'ultima sessione non aveva salvato nell'archivio."));
    QCOMPARE(written(*dm), expected);
}

void tst_ChangeJournal::lineForAnotherCallIsRefused_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("problem");
    QTest::newRow("change") << false << "riga 2: la chiamata modificata non e' quella della riga";
    QTest::newRow("delete") << true << "riga 2: la chiamata cancellata non e' quella della riga";
}

// A line whose position names another call than the one it changed (as a list that moved the
// cursor once made them) is refused, not applied to that call.
void tst_ChangeJournal::lineForAnotherCallIsRefused()
{
    QFETCH(bool, remove);
    QFETCH(QString, problem);
    {
        auto dm = start();
        dm->ScadData->moveTo(1);
        if (remove) {
            dm->ScadData->remove();
        } else {
            dm->ScadData->edit();
            dm->ScadDataRagioneSociale->setAsString("Beta cambiata");
            dm->ScadData->post();
        }
    }
    QList<QByteArray> lines = readAll(journal()).split('\n');
    // lines[1] is the journal's second line, the only change. Dropping its first 9 bytes leaves
    // the payload: the change letter, then the position.
    QByteArray payload = lines[1].mid(9);
    QVERIFY(payload.startsWith(remove ? "D\t1\t" : "U\t1\t"));
    // The position is rewritten from 1 to 2 and the line is framed anew, so the framing holds and
    // only the named call is wrong. chopped(1) drops the line's own newline, which join adds back.
    payload[2] = '2';
    lines[1] = JournalFormat::line(payload).chopped(1);
    QVERIFY(TestFiles::writeAll(journal(), lines.join('\n')));
    QString told;
    auto dm = start(&told);
    QVERIFY2(told.startsWith(QString("Il giornale delle modifiche \"%1\" si legge solo fino alla %2;").arg(journal(), problem)),
             qPrintable(told));
    // Nothing was applied: there are still 3 calls, and none was renamed.
    QCOMPARE(dm->ScadData->recordCount(), 3);
    for (quint32 id : dm->ScadData->recordOrder())
        QVERIFY(!dm->ScadData->text(id, dm->ScadDataRagioneSociale).contains("cambiata"));
}

void tst_ChangeJournal::sameValuesUnderOtherSettings()
{
    // The archive's own dates are read in the settings of each run: here it holds none.
    QVERIFY(TestFiles::writeAll(archive(), "RagioneSociale\tNumScad\r\nAlfa\t1\r\nBeta\t2\r\nGamma\t3\r\n"));
    // This run writes dates month first, while the next start uses default settings.
    const RegionalSettings american("M/d/yyyy", "h:mm:ss AP");
    std::vector<qint64> keys;
    {
        auto dm = start(nullptr, &american);
        makeChanges(*dm);
        dm->ScadData->first();
        dm->ScadData->edit();
        // 45296789 milliseconds after midnight is 12:34:56.789, the text the journal must hold
        // whatever the regional settings are.
        dm->ScadDatadataorichiesta->setAsDateTimeKey(DateTimeKey::fromParts(QDate(2024, 3, 4), 45296789));
        dm->ScadData->post();
        keys = dateKeys(*dm);
    }
    QVERIFY(readAll(journal()).contains("\t2024-03-04T12:34:56.789\t"));
    QString told;
    auto dm = start(&told);
    // makeChanges' 6 changes plus this edit make 7.
    QCOMPARE(told, QString("Sono state recuperate 7 modifiche che l'ultima sessione non aveva salvato nell'archivio."));
    // The same raw keys under other settings show that journal dates do not depend on them.
    QCOMPARE(dateKeys(*dm), keys);
}

// A journal of the earlier form, dates in the regional text: replayed as written, with the
// warning of the archive reading when the current settings would write a date otherwise.
void tst_ChangeJournal::earlierFormIsReplayed_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QString>("warned");
    QTest::newRow("same settings") << QByteArray("03/04/2024") << QString();
    QTest::newRow("other settings") << QByteArray("3/4/2024") << "3/4/2024";
}

void tst_ChangeJournal::earlierFormIsReplayed()
{
    QFETCH(QByteArray, date);
    QFETCH(QString, warned);
    // The header names the identity of kArchive, so the journal belongs to the archive that
    // start() reads.
    QByteArray header = "A\t" + ArchiveIdentity::of(kArchive).toText();
    QByteArray change = "U\t1";
    TDM1 layout;
    // Field 0 is skipped. Each later field gets a tab and then the new name, the date under test,
    // or nothing.
    for (int f = 1; f < layout.ScadData->fieldCount(); ++f) {
        const MemField *field = layout.ScadData->field(f);
        change += '\t';
        change += field == layout.ScadDataRagioneSociale ? QByteArray("Beta cambiata")
                  : field == layout.ScadDatadataacquisto ? date : QByteArray();
    }
    // Two changes, an update at position 1 and a delete at position 0, which leave 2 calls.
    QVERIFY(TestFiles::writeAll(journal(), JournalFormat::line(header) + JournalFormat::line(change) + JournalFormat::line("D\t0")));
    QString told;
    auto dm = start(&told);
    QVERIFY2(told.startsWith("Sono state recuperate 2 modifiche"), qPrintable(told));
    QCOMPARE(told.contains("altre impostazioni internazionali"), !warned.isEmpty());
    if (!warned.isEmpty())
        QVERIFY(told.contains(QString("la data \"%1\"").arg(warned)));
    QCOMPARE(dm->ScadData->recordCount(), 2);
    QCOMPARE(dm->ScadDataRagioneSociale->asString(), QString("Beta cambiata"));
    // Both rows read the date as 3 April at midnight.
    QCOMPARE(dm->ScadDatadataacquisto->asDateTimeKey(), DateTimeKey::fromParts(QDate(2024, 4, 3), 0));
    // The run goes on in the file's own form.
    addCall(*dm, "Delta");
    const QByteArray expected = written(*dm);
    // This ends without saving, so the next start replays the 2 hand-written lines plus Delta.
    dm.reset();
    dm = start(&told);
    QVERIFY2(told.startsWith("Sono state recuperate 3 modifiche"), qPrintable(told));
    QCOMPARE(written(*dm), expected);
}

void tst_ChangeJournal::journalThatIsAFolderIsKept()
{
    // A folder at the journal's path cannot be read as a file.
    QVERIFY(QDir().mkdir(journal()));
    QString told;
    auto dm = start(&told);
    QCOMPARE(told, QString("Il giornale delle modifiche \"%1\" non si puo' leggere (Is a directory): le modifiche che non "
                           "sono state applicate restano nel file, che resta com'e' per il prossimo avvio. Le modifiche "
                           "di questa sessione non hanno giornale: saranno salvate solo all'uscita.")
                       .arg(journal()));
    addCall(*dm, "Delta"); // no error at each command: the user was told once
    dm->DataModuleDestroy();
    // The save at exit leaves the folder in place and writes Delta into the archive.
    QVERIFY(QFileInfo(journal()).isDir());
    QVERIFY(readAll(archive()).contains("\r\nDelta\t"));
}

void tst_ChangeJournal::unreadableJournalIsKept()
{
    // Root can read a file that has no permissions, so the test runs again without privileges.
    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("unreadableJournalIsKept");
    {
        auto dm = start();
        addCall(*dm, "Delta");
    }
    const QByteArray left = readAll(journal());
    // Every permission is removed, so the journal cannot be opened.
    QVERIFY(QFile::setPermissions(journal(), QFileDevice::Permissions()));
    QString told;
    auto dm = start(&told);
    QVERIFY2(told.startsWith(QString("Il giornale delle modifiche \"%1\" non si puo' leggere (Permission denied)").arg(journal())),
             qPrintable(told));
    // Nothing was replayed, so the archive's 3 calls remain.
    QCOMPARE(dm->ScadData->recordCount(), 3);
    dm.reset(); // killed before saving: the journal still waits, whole
    // Permissions are restored so the file can be compared and then replayed.
    QVERIFY(QFile::setPermissions(journal(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readAll(journal()), left);
    dm = start(&told);
    // Delta, the one change, is now recovered.
    QCOMPARE(told, QString("E' stata recuperata 1 modifica che l'ultima sessione non aveva salvato nell'archivio."));
}

// No copy of a damaged journal could be made: the journal is not cut back, no box names a copy,
// and this run leaves the file alone.
void tst_ChangeJournal::setAsideCopyThatFails()
{
    {
        auto dm = start();
        addCall(*dm, "Delta");
        addCall(*dm, "Epsilon");
    }
    QByteArray damaged = readAll(journal());
    damaged.replace("Epsilon", "Epsilom");
    QVERIFY(TestFiles::writeAll(journal(), damaged));
    FileSizeLimit full(16); // far less than the copy
    // The size limit stays set during start(), so writing the copy fails; it is lifted right
    // after.
    QVERIFY(full.isSet());
    QString told;
    auto dm = start(&told);
    full.lift();
    QVERIFY2(told.contains(QString("Il giornale delle modifiche \"%1\" si legge solo fino alla riga 3: la riga e' "
                                   "danneggiata, e non se ne puo' conservare una copia:").arg(journal())),
             qPrintable(told));
    // No copy file was left in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList({"Chasdata-*"}), QStringList());
    addCall(*dm, "Zeta");
    // Zeta is not written to the journal, which stays byte for byte as it was.
    QCOMPARE(readAll(journal()), damaged);
}

void tst_ChangeJournal::damagedLineStopsTheReplay_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a byte changed") << QByteArray("Epsilon") << QByteArray("Epsilom") << "riga 3: la riga e' danneggiata";
    QTest::newRow("a line lost") << QByteArray("\tEpsilon") << QByteArray("\tEpsilon\n") << "riga 3: la riga e' danneggiata";
}

void tst_ChangeJournal::damagedLineStopsTheReplay()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, problem);
    QByteArray expected;
    {
        auto dm = start();
        addCall(*dm, "Delta");
        expected = written(*dm);
        addCall(*dm, "Epsilon");
        addCall(*dm, "Zeta");
    }
    QByteArray damaged = readAll(journal());
    QVERIFY(damaged.contains(from));
    damaged.replace(from, to);
    QVERIFY(TestFiles::writeAll(journal(), damaged));
    QString told;
    auto dm = start(&told);
    const QString aside = m_dir->filePath("Chasdata-20261211-093015.jnl");
    QCOMPARE(told, QString("E' stata recuperata 1 modifica che l'ultima sessione non aveva salvato nell'archivio.\n\n"
                           "Il giornale delle modifiche \"%1\" si legge solo fino alla %2; il giornale intero e' "
                           "conservato come \"%3\".")
                       .arg(journal(), problem, aside));
    QCOMPARE(written(*dm), expected);
    QCOMPARE(readAll(aside), damaged);
    dm->DataModuleDestroy();
    // The save writes only what was replayed, and the copy stays.
    QCOMPARE(readAll(archive()), expected);
    QCOMPARE(readAll(aside), damaged);
}

void tst_ChangeJournal::previousArchiveKeptAtEachSave()
{
    // Each save keeps the archive it replaces as Chasdata.bak.
    const QString previous = m_dir->filePath("Chasdata.bak");
    auto dm = start();
    addCall(*dm, "Delta");
    dm->DataModuleDestroy();
    const QByteArray first = readAll(archive());
    QVERIFY(first.contains("\r\nDelta\t"));
    QCOMPARE(readAll(previous), kArchive);
    dm = start();
    addCall(*dm, "Epsilon");
    dm->DataModuleDestroy();
    // The second save replaces the backup with the archive of the first save, so only one previous
    // version is kept.
    QCOMPARE(readAll(previous), first);
    QVERIFY(readAll(archive()).contains("\r\nEpsilon\t"));
    // Only the archive and its previous copy remain: no journal and no other copies.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), (QStringList{"Chasdata.bak", "Chasdata.dat"}));
}

QTEST_GUILESS_MAIN(tst_ChangeJournal)
#include "tst_changejournal.moc"
