// Faults around the archive, through the real start-up and shutdown: what the user is shown and
// what the file holds afterwards.
#include "app/CallistroApplication.h"
#include "app/Program.h"
#include "data/UDM1.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Two calls under a header line; the tests compare the archive's bytes with this value to prove a
// failed save left the file untouched, and folderNotWritable counts its two records after the
// start.
const QByteArray kArchive = "RagioneSociale\tNumScad\r\nAlfa\t1\r\nBeta\t2\r\n";

using TestFiles::readAll;

// A failed write is recorded as a test failure, but QVERIFY returns only from this helper, so the
// calling test goes on.
void writeAll(const QString &name, const QByteArray &bytes)
{
    QVERIFY(TestFiles::writeAll(name, bytes));
}

// Goes through the global DM1, so a Program must have been started first; in fullTmpfsWhileSaving
// the post can throw a DataError when the journal cannot be written, and the record stays in the
// store all the same.
void addCall(const QString &name)
{
    DM1->ScadData->append();
    DM1->ScadDataRagioneSociale->setAsString(name);
    DM1->ScadData->post();
}

} // namespace

// Each slot gets a fresh temporary folder from init, and every message box it raises is recorded
// in m_shown and answered Ok.
class tst_Faults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void diskFullWhileSaving();
    void fullTmpfsWhileSaving();
    void folderNotWritable();
    void archiveThatCannotBeSavedIsToldAtStart();
    void archiveNotReadable();
    void journalWaitsForAnArchiveNotReadable();

private:
    // Replaced in each init, so each test starts from an empty folder; the previous folder is
    // deleted only then, after cleanup has restored its permissions.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The text of every message box shown, in order; tests compare the whole list, so one extra
    // message fails them.
    QStringList m_shown;
    // The tests hand the program the executable path and expect its archive, Chasdata.dat, in the
    // same folder.
    QString archive() const { return m_dir->filePath("Chasdata.dat"); }
    QString executable() const { return m_dir->filePath("callistro"); }
};

void tst_Faults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_shown.clear();
    // No box waits for a user: the text is kept and Ok returned at once.
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &text) {
        m_shown << text;
        return MessageBoxes::Answer::Ok;
    });
}

// Several tests take away read or write bits from the folder, the "program" subfolder or the
// archive; they are given back so the temporary folder can be removed. Paths that do not exist
// make setPermissions fail harmlessly.
void tst_Faults::cleanup()
{
    MessageBoxes::setAnswerer({});
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(m_dir->filePath("program"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(archive(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void tst_Faults::diskFullWhileSaving()
{
    writeAll(archive(), kArchive);
    Program program(executable());
    program.startUp();
    // 3000 calls make the saved archive far larger than the 8 KiB limit set below.
    for (int i = 0; i < 3000; ++i)
        addCall(QString("Chiamata numero %1").arg(i));

    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the file-size limit fails with an error instead of ending
    // the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old;
    full.rlim_cur = 8192; // the disk fills up after 8 KiB
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    program.shutDown();
    // Limit and handler are restored right after the save, before the checks, so nothing else the
    // test writes is cut short.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // Exactly one message: the save's write error, and nothing from start-up.
    QCOMPARE(m_shown, QStringList{"Stream write error."});
    QCOMPARE(readAll(archive()), kArchive);
    // The calls of the run stay in the journal for the next start.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Chasdata.dat", "Chasdata.jnl"}));
}

void tst_Faults::fullTmpfsWhileSaving()
{
    // Mounting needs root; the limit-based test above covers the same case without it.
    if (!TestFiles::runningAsRoot())
        QSKIP("mounting a small tmpfs needs root; the file-size limit case covers a full disk");
    const QString folder = m_dir->filePath("small");
    QVERIFY(QDir().mkdir(folder));
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder});
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
        QSKIP("this machine does not let the test mount a tmpfs; the file-size limit case covers a full disk");
    // The guard unmounts on every way out of the test, including a failed QCOMPARE.
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {folder}); });

    const QString archive = folder + "/Chasdata.dat";
    // 400 lines of about 40 bytes, roughly 16 KB, leave the 64 KiB disk room for the journal to
    // run into its end partway through the loop below.
    QByteArray previous = "RagioneSociale\tNumScad\r\n";
    for (int i = 0; i < 400; ++i)
        previous += "Chiamata gia' archiviata numero " + QByteArray::number(i) + "\t" + QByteArray::number(i) + "\r\n";
    writeAll(archive, previous);
    Program program(folder + "/callistro");
    program.startUp();
    QCOMPARE(DM1->ScadData->recordCount(), 400);
    // Far more than the disk holds: once the journal fills it, every command says so and keeps
    // its line for later; what the disk took stays whole.
    QStringList journalErrors;
    for (int i = 0; i < 1000; ++i) {
        try {
            addCall(QString("Chiamata nuova numero %1").arg(i));
            // Once one add has thrown, any later add that succeeds fails the test, so the
            // successes form an unbroken prefix and their count is what reached the disk.
            QVERIFY2(journalErrors.isEmpty(), "a command after a failed one wrote without a gap");
        } catch (const DataError &e) {
            journalErrors << e.message();
        }
    }
    // The store took all 1000 calls in memory, whether or not their journal line was written.
    QCOMPARE(DM1->ScadData->recordCount(), 1400);
    QVERIFY(!journalErrors.isEmpty());
    for (const QString &error : journalErrors)
        QVERIFY2(error.contains("No space left on device") && error.contains("non e' ancora al sicuro"), qPrintable(error));
    // For example, if 600 adds threw, kept is 400, and the next start must report 400 recovered
    // changes and hold 800 calls.
    const int kept = 1000 - int(journalErrors.size());
    program.shutDown();
    QCOMPARE(m_shown, QStringList{"Stream write error."});
    QCOMPARE(readAll(archive), previous);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"Chasdata.dat", "Chasdata.jnl"}));
    // The next start recovers every call the disk took, and nothing torn.
    TDM1 next;
    next.setExecutablePath(folder + "/callistro");
    next.DataModuleCreate();
    QCOMPARE(next.OpenJournal(), QString("Sono state recuperate %1 modifiche che l'ultima sessione non aveva salvato "
                                         "nell'archivio.").arg(kept));
    QCOMPARE(next.ScadData->recordCount(), 400 + kept);
}

void tst_Faults::folderNotWritable()
{
    // Root would not be stopped by the permission bits this test relies on.
    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("folderNotWritable");
    // Points the state folder, where journal and backups go when the program folder will not take
    // them, into the temporary folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath("state")));
    QVERIFY(QDir().mkdir(m_dir->filePath("program")));
    const QString folder = m_dir->filePath("program/");
    const QString archive = folder + "Chasdata.dat";
    writeAll(archive, kArchive);
    // Read and search only: no new file can be created in the folder, but the archive itself keeps
    // its write bit, so it can still be overwritten in place.
    QFile::setPermissions(m_dir->filePath("program"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString state = TDM1::stateFolderFor(folder);
    Program program(folder + "callistro");
    program.startUp();
    QCOMPARE(m_shown, QStringList()); // the archive can be written, in place
    QCOMPARE(DM1->ScadData->recordCount(), 2);
    addCall("Gamma");
    // With the folder closed to new files, the journal goes to the state folder.
    QCOMPARE(DM1->journalFileName(), state + "Chasdata.jnl");
    QVERIFY(QFile::exists(state + "Chasdata.jnl"));
    program.shutDown();
    QCOMPARE(m_shown, QStringList());
    QVERIFY(readAll(archive).contains("\r\nGamma\t"));
    QVERIFY(!QFile::exists(state + "Chasdata.jnl"));
    // The previous archive is kept as a backup in the state folder, since the program folder still
    // takes no new files.
    QCOMPARE(readAll(state + "Chasdata.bak"), kArchive);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Chasdata.dat"});
}

void tst_Faults::archiveThatCannotBeSavedIsToldAtStart()
{
    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("archiveThatCannotBeSavedIsToldAtStart");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath("state")));
    QVERIFY(QDir().mkdir(m_dir->filePath("program")));
    const QString folder = m_dir->filePath("program/");
    const QString archive = folder + "Chasdata.dat";
    writeAll(archive, kArchive);
    // Archive and folder both read-only: the archive can be written neither in place nor beside.
    QFile::setPermissions(archive, QFileDevice::ReadOwner);
    QFile::setPermissions(m_dir->filePath("program"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString journal = TDM1::stateFolderFor(folder) + "Chasdata.jnl";
    {
        Program program(folder + "callistro");
        program.startUp();
        // Before anything is entered.
        QCOMPARE(m_shown, QStringList{QString("L'archivio delle chiamate non potra' essere salvato all'uscita: il programma "
                                              "non puo' scrivere nella cartella \"%1\".\n\nLe chiamate inserite, "
                                              "modificate o cancellate restano nel giornale delle modifiche \"%2\" e "
                                              "vengono recuperate a ogni avvio.").arg(folder, journal)});
        addCall("Gamma");
        program.shutDown();
        QCOMPARE(m_shown.size(), 2);
        // The save at shutdown fails with a second message, naming the archive it could not
        // create.
        QVERIFY2(m_shown[1].startsWith(QString("Cannot create file \"%1\". ").arg(archive)), qPrintable(m_shown[1]));
    }
    QCOMPARE(readAll(archive), kArchive);
    // The journal outlives the failed save and carries the call to the next start.
    QVERIFY(QFile::exists(journal));
    // Once it can be written, the next start has the call and saves it.
    QFile::setPermissions(archive, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_shown.clear();
    Program program(folder + "callistro");
    program.startUp();
    // Start-up replays the journal; one change gets the singular wording.
    QCOMPARE(m_shown, QStringList{"E' stata recuperata 1 modifica che l'ultima sessione non aveva salvato nell'archivio."});
    program.shutDown();
    QVERIFY(readAll(archive).contains("\r\nGamma\t"));
    QVERIFY(!QFile::exists(journal));
}

void tst_Faults::archiveNotReadable()
{
    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("archiveNotReadable");
    writeAll(archive(), kArchive);
    // No bits at all: the owner can neither read nor write the archive.
    QFile::setPermissions(archive(), QFileDevice::Permissions());
    {
        // Nothing entered: the unread file is not replaced by an empty archive.
        Program program(executable());
        program.startUp();
        QCOMPARE(m_shown, QStringList{QString("Cannot open file \"%1\". Permission denied.").arg(archive())});
        // The start reports the open failure and goes on with an empty store.
        QCOMPARE(DM1->ScadData->recordCount(), 0);
        program.shutDown();
        // With nothing entered, shutdown adds no message, and the unread file is left as it was.
        QCOMPARE(m_shown.size(), 1);
    }
    // Read permission is lent only to compare the bytes, then taken away again for the second
    // half.
    QFile::setPermissions(archive(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(readAll(archive()), kArchive);
    QFile::setPermissions(archive(), QFileDevice::Permissions());
    {
        // Calls entered: they are written, and the unread file is kept beside them.
        Program program(executable());
        program.startUp();
        addCall("Nuova");
        program.shutDown();
    }
    QFile::setPermissions(archive(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(readAll(archive()).contains("\r\nNuova\t"));
    const QStringList backups = QDir(m_dir->path()).entryList({"Chasdata-*.dat"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    // Read permission is granted first so the comparison does not depend on the bits the kept copy
    // was given.
    QFile::setPermissions(m_dir->filePath(backups[0]), QFileDevice::ReadOwner);
    QCOMPARE(readAll(m_dir->filePath(backups[0])), kArchive);
}

void tst_Faults::journalWaitsForAnArchiveNotReadable()
{
    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("journalWaitsForAnArchiveNotReadable");
    writeAll(archive(), kArchive);
    const QString journal = m_dir->filePath("Chasdata.jnl");
    {
        // A run that ends without saving leaves a change in the journal.
        TDM1 killed;
        killed.setExecutablePath(executable());
        killed.DataModuleCreate();
        // No journal was left before, so nothing is reported; the change posted after it goes to
        // the journal.
        QCOMPARE(killed.OpenJournal(), QString());
        killed.ScadData->append();
        killed.ScadDataRagioneSociale->setAsString("Nuova");
        killed.ScadData->post();
    }
    // Kept to show later that a start unable to read the archive leaves the journal byte for byte.
    const QByteArray left = readAll(journal);
    QVERIFY(!left.isEmpty());
    QFile::setPermissions(archive(), QFileDevice::Permissions());
    {
        // The archive cannot be read: its journal is not called another archive's, and waits.
        Program program(executable());
        program.startUp();
        // Two messages in order: the archive could not be opened, then the journal waits and this
        // session runs without one.
        QCOMPARE(m_shown, (QStringList{QString("Cannot open file \"%1\". Permission denied.").arg(archive()),
                                       QString("Il giornale delle modifiche \"%1\" resta com'e', da applicare quando "
                                               "l'archivio si potra' leggere. Le modifiche di questa sessione non hanno "
                                               "giornale: saranno salvate solo all'uscita.")
                                           .arg(journal)}));
        program.shutDown();
    }
    QCOMPARE(readAll(journal), left);
    // Nothing was set aside under a Chasdata- name: neither the journal nor the unread archive.
    QCOMPARE(QDir(m_dir->path()).entryList({"Chasdata-*"}), QStringList());
    QFile::setPermissions(archive(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_shown.clear();
    {
        // Once it can be read again, the journal is replayed onto it.
        Program program(executable());
        program.startUp();
        QCOMPARE(m_shown, QStringList{"E' stata recuperata 1 modifica che l'ultima sessione non aveva salvato nell'archivio."});
        // The two calls read from the archive plus the one replayed from the journal.
        QCOMPARE(DM1->ScadData->recordCount(), 3);
        program.shutDown();
    }
    QVERIFY(readAll(archive()).contains("\r\nNuova\t"));
    // A successful save removes the journal it has now written into the archive.
    QVERIFY(!QFile::exists(journal));
}

int main(int argc, char **argv)
{
    // One application object of the program's own type for all slots; qExec runs init, each slot
    // and cleanup in turn.
    CallistroApplication app(argc, argv);
    tst_Faults t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_faults.moc"
