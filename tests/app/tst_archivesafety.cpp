// The archive's files through the real start-up and shutdown: a linked archive, a file another
// program changes while the program runs, the permissions of every copy, and a start that finds
// an archive its journal does not belong to while the previous archive is the one.
#include "app/CallistroApplication.h"
#include "app/Program.h"
#include "app/ShellOpen.h"
#include "ui/CalStart.h"
#include "data/UDM1.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

const QByteArray kArchive = "RagioneSociale\tNumScad\r\nAlfa\t1\r\nBeta\t2\r\n";

using TestFiles::readAll;

void addCall(const QString &name)
{
    DM1->ScadData->append();
    DM1->ScadDataRagioneSociale->setAsString(name);
    DM1->ScadData->post();
}

QStringList names()
{
    QStringList out;
    for (quint32 id : DM1->ScadData->recordOrder())
        out << DM1->ScadData->text(id, DM1->ScadDataRagioneSociale);
    return out;
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? mode_t(st.st_mode & 07777) : mode_t(07777);
}

} // namespace

class tst_ArchiveSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void linkedArchiveStaysALink();
    void changeFromOutsideIsKept();
    void copiesAreNoMoreReadableThanTheArchive();
    void interruptedSaveOffersThePreviousArchive_data();
    void interruptedSaveOffersThePreviousArchive();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_shown;
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::Yes;
    QString archive() const { return m_dir->filePath("Chasdata.dat"); }
    QString executable() const { return m_dir->filePath("callistro"); }
};

void tst_ArchiveSafety::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_shown.clear();
    m_answer = MessageBoxes::Answer::Yes;
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath("state")));
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &text) {
        m_shown << text;
        return m_answer;
    });
}

void tst_ArchiveSafety::cleanup()
{
    MessageBoxes::setAnswerer({});
    qunsetenv("XDG_STATE_HOME");
}

void tst_ArchiveSafety::linkedArchiveStaysALink()
{
    // Given an archive kept in another folder, named by a link in the program folder
    QVERIFY(QDir().mkdir(m_dir->filePath("elsewhere")));
    const QString real = m_dir->filePath("elsewhere/calls.dat");
    QVERIFY(TestFiles::writeAll(real, kArchive));
    QVERIFY(QFile::link(real, archive()));
    // When a run adds a call and ends
    Program program(executable());
    program.startUp();
    addCall("Gamma");
    program.shutDown();
    // Then the link is still a link to the same file, which holds the calls
    QVERIFY(QFileInfo(archive()).isSymLink());
    QCOMPARE(QFileInfo(archive()).symLinkTarget(), real);
    QVERIFY(readAll(real).contains("\r\nGamma\t"));
    // and the previous archive is a file of its own beside it, with the old content
    const QString previous = m_dir->filePath("elsewhere/Chasdata.bak");
    QVERIFY(!QFileInfo(previous).isSymLink());
    QCOMPARE(readAll(previous), kArchive);
    QVERIFY(!QFile::exists(m_dir->filePath("Chasdata.bak")));
}

void tst_ArchiveSafety::changeFromOutsideIsKept()
{
    QVERIFY(TestFiles::writeAll(archive(), kArchive));
    Program program(executable());
    program.startUp();
    addCall("Gamma");
    // Another program writes the archive while this one runs.
    const QByteArray theirs = kArchive + "Loro\t9\r\n";
    QVERIFY(TestFiles::writeAll(archive(), theirs));
    program.shutDown();
    const QStringList copies = QDir(m_dir->path()).entryList({"Chasdata-*.dat"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString copy = m_dir->filePath(copies[0]);
    QCOMPARE(readAll(copy), theirs);
    QCOMPARE(m_shown, QStringList{QString("L'archivio \"%1\" non era piu' quello letto all'avvio: un altro programma "
                                          "l'aveva cambiato. Quella versione e' conservata come \"%2\"; l'archivio ora "
                                          "contiene le chiamate di questa sessione.")
                                      .arg(archive(), copy)});
    QVERIFY(readAll(archive()).contains("\r\nGamma\t"));
    // Their file was not read whole here: it is the dated copy, never the previous archive.
    QVERIFY(!QFile::exists(m_dir->filePath("Chasdata.bak")));
}

void tst_ArchiveSafety::copiesAreNoMoreReadableThanTheArchive()
{
    QVERIFY(TestFiles::writeAll(archive(), kArchive));
    QVERIFY(::chmod(QFile::encodeName(archive()).constData(), 0600) == 0);
    {
        Program program(executable());
        program.startUp();
        addCall("Gamma");
        QCOMPARE(modeOf(m_dir->filePath("Chasdata.jnl")), mode_t(0600));
        setShellOpenWatcher([](const QString &, const QString &, const QString &, int) {});
        FFMAIN->StampaHTMLselezione1Click();
        setShellOpenWatcher({});
        QCOMPARE(modeOf(m_dir->filePath("ChasLst.html")), mode_t(0600));
        program.shutDown();
    }
    QCOMPARE(modeOf(archive()), mode_t(0600));
    QCOMPARE(modeOf(m_dir->filePath("Chasdata.bak")), mode_t(0600));
    // A journal left by an earlier version with wider bits is narrowed when written again.
    QVERIFY(TestFiles::writeAll(m_dir->filePath("Chasdata.jnl"), QByteArray()));
    QVERIFY(::chmod(QFile::encodeName(m_dir->filePath("Chasdata.jnl")).constData(), 0644) == 0);
    Program program(executable());
    program.startUp();
    addCall("Delta");
    QCOMPARE(modeOf(m_dir->filePath("Chasdata.jnl")), mode_t(0600));
    program.shutDown();
}

void tst_ArchiveSafety::interruptedSaveOffersThePreviousArchive_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("restored") << true;
    QTest::newRow("declined") << false;
}

// A save cut short left the archive short; the journal names the previous archive, which is
// offered, and replayed onto when the user says yes.
void tst_ArchiveSafety::interruptedSaveOffersThePreviousArchive()
{
    QFETCH(bool, restore);
    QVERIFY(TestFiles::writeAll(archive(), kArchive));
    {
        TDM1 killed;
        killed.setExecutablePath(executable());
        killed.DataModuleCreate();
        QCOMPARE(killed.OpenJournal(), QString());
        killed.ScadData->append();
        killed.ScadDataRagioneSociale->setAsString("Gamma");
        killed.ScadData->post();
    }
    QVERIFY(QFile::copy(archive(), m_dir->filePath("Chasdata.bak")));
    QVERIFY(TestFiles::writeAll(archive(), kArchive.left(30))); // cut where the write stopped
    m_answer = restore ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No;
    Program program(executable());
    program.startUp();
    QVERIFY(!m_shown.isEmpty());
    QVERIFY2(m_shown[0].startsWith(QString("L'archivio \"%1\" non e' quello a cui appartiene il giornale delle modifiche")
                                       .arg(archive())),
             qPrintable(m_shown[0]));
    QVERIFY(m_shown[0].contains(QString("La copia \"%1\" e' quella giusta.").arg(m_dir->filePath("Chasdata.bak"))));
    if (!restore) {
        // As before: the journal of another archive is kept aside, not replayed.
        QCOMPARE(m_shown.size(), 2);
        QVERIFY(m_shown[1].contains("non appartiene all'archivio letto"));
        return;
    }
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1], QString("E' stata recuperata 1 modifica che l'ultima sessione non aveva salvato nell'archivio."));
    QCOMPARE(names(), (QStringList{"Alfa", "Beta", "Gamma"}));
    program.shutDown();
    // The cut archive is kept as a dated copy; the archive holds every call.
    QVERIFY(readAll(archive()).contains("\r\nGamma\t"));
    const QStringList copies = QDir(m_dir->path()).entryList({"Chasdata-*.dat"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readAll(m_dir->filePath(copies[0])), kArchive.left(30));
}

int main(int argc, char **argv)
{
    CallistroApplication app(argc, argv);
    tst_ArchiveSafety t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_archivesafety.moc"
