// Runs the built program as a user would, on a prepared program folder, and ends it by signals.
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

const QByteArray kLoneLf = "RagioneSociale\tNumScad\nAlfa\t1\nBeta\t2\n";

using TestFiles::readAll;
using TestFiles::writeAll;

// How the second copy reaches the archive of the first.
enum class SecondPath { SameFolder, FolderLink, ArchiveLink };

} // namespace

Q_DECLARE_METATYPE(SecondPath)

class tst_Program : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void terminationWritesTheArchive_data();
    void terminationWritesTheArchive();
    void terminationDuringAStartUpErrorBox_data();
    void terminationDuringAStartUpErrorBox();
    void secondInstanceTouchesNothing();
    void secondCopyOfOneArchiveIsRefused_data();
    void secondCopyOfOneArchiveIsRefused();
    void killedLeavesFileAndStaleLock_data();
    void killedLeavesFileAndStaleLock();
    void crashInsideTheSave();
    void noDisplay();

private:
    void start(QProcess &p) { start(p, offscreen()); }
    void start(QProcess &p, const QProcessEnvironment &env, const QString &program = QString());
    QProcessEnvironment offscreen() const;
    bool waitUntilRunning(QProcess &p);
    static bool waitUntilHandlingTermination(const QProcess &p);
    QString archive() const { return m_dir->filePath("Chasdata.dat"); }
    QString lockFile() const { return m_dir->filePath("Chasdata.lock"); }
    QString heldLock() const;
    QString secondProgram(SecondPath path);
    void makeReadOnly(const QString &folder);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_other; // program folders beside the first
    std::unique_ptr<QTemporaryDir> m_state; // the user's state folders
    QStringList m_readOnly;
};

void tst_Program::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QFile::copy(CALLISTRO_EXECUTABLE, m_dir->filePath("callistro")));
    m_other = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_other->isValid() && m_state->isValid());
}

void tst_Program::cleanup()
{
    // Writable again, so the temporary folders can go.
    for (const QString &folder : std::as_const(m_readOnly))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_readOnly.clear();
    m_dir.reset();
    m_other.reset();
    m_state.reset();
}

QProcessEnvironment tst_Program::offscreen() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("XDG_STATE_HOME", m_state->path());
    return env;
}

void tst_Program::start(QProcess &p, const QProcessEnvironment &env, const QString &program)
{
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath()); // the working folder plays no part
    p.setProgram(program.isEmpty() ? m_dir->filePath("callistro") : program);
    p.start();
    QVERIFY(p.waitForStarted());
}

// The lock a running copy holds: beside the archive, or in the state folder when the program
// folder cannot hold it. Empty when there is none.
QString tst_Program::heldLock() const
{
    if (QFile::exists(lockFile()))
        return lockFile();
    QDirIterator it(m_state->path(), {"Chasdata.lock"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Running means holding the archive's lock; the loop is entered right after start-up.
bool tst_Program::waitUntilRunning(QProcess &p)
{
    for (int i = 0; i < 200 && p.state() == QProcess::Running; ++i) {
        if (!heldLock().isEmpty()) {
            QTest::qWait(400);
            return true;
        }
        QTest::qWait(25);
    }
    return false;
}

// From then on SIGTERM ends the copy the ordinary way, whatever it is doing.
bool tst_Program::waitUntilHandlingTermination(const QProcess &p)
{
    const quint64 term = quint64(1) << (SIGTERM - 1);
    for (int i = 0; i < 400 && p.state() == QProcess::Running; ++i) {
        const QByteArray status = readAll(QString("/proc/%1/status").arg(p.processId()));
        for (const QByteArray &line : status.split('\n')) {
            if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) & term))
                return true;
        }
        QTest::qWait(25);
    }
    return false;
}

// The second copy's executable, in a folder that reaches the first one's archive as given.
QString tst_Program::secondProgram(SecondPath path)
{
    switch (path) {
    case SecondPath::SameFolder:
        return m_dir->filePath("callistro");
    case SecondPath::FolderLink:
        if (!QFile::link(m_dir->path(), m_other->filePath("link")))
            return QString();
        return m_other->filePath("link/callistro");
    case SecondPath::ArchiveLink:
        if (!QFile::copy(CALLISTRO_EXECUTABLE, m_other->filePath("callistro"))
            || !QFile::link(archive(), m_other->filePath("Chasdata.dat")))
            return QString();
        return m_other->filePath("callistro");
    }
    return QString();
}

void tst_Program::makeReadOnly(const QString &folder)
{
    m_readOnly << folder;
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
}

void tst_Program::terminationWritesTheArchive_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void tst_Program::terminationWritesTheArchive()
{
    QFETCH(int, signal);
    QVERIFY(writeAll(archive(), kLoneLf));
    QProcess p;
    start(p);
    QVERIFY(waitUntilRunning(p));
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // Written back in full, with all columns and CR LF line ends.
    const QByteArray written = readAll(archive());
    QVERIFY2(written.startsWith("RagioneSociale\tIndirizzo\t"), written.constData());
    QCOMPARE(written.count("\r\n"), 3);
    QVERIFY(written.contains("\r\nAlfa\t"));
    QVERIFY(written.endsWith("\t1\r\n") || written.contains("\t1\r\nBeta"));
    QVERIFY(!QFile::exists(lockFile()));
}

void tst_Program::terminationDuringAStartUpErrorBox_data()
{
    QTest::addColumn<QByteArray>("broken");
    QTest::newRow("unreadable date") << QByteArray("RagioneSociale\tdataacquisto\r\nAlfa\t01/01/2024\r\nBeta\tnot a date\r\nGamma\t\r\n");
    QTest::newRow("no header line") << QByteArray("Alfa\tVia Roma 1\r\nBeta\tVia Po 2\r\n");
    const QString text = "RagioneSociale\r\nAlfa\r\n";
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("zero bytes") << QByteArray("RagioneSociale\r\nAlfa\r\n") + QByteArray(512, '\0');
}

void tst_Program::terminationDuringAStartUpErrorBox()
{
    // A file that cannot be read whole: the error box is up, modal, before the main window exists.
    QFETCH(QByteArray, broken);
    QVERIFY(writeAll(archive(), broken));
    QProcess p;
    start(p);
    QVERIFY(waitUntilRunning(p));
    ::kill(pid_t(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(readAll(archive()), broken); // nothing entered after a failed reading: untouched
    const QStringList backups = QDir(m_dir->path()).entryList({"Chasdata-*.dat"}, QDir::Files);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(readAll(m_dir->filePath(backups.first())), broken);
}

void tst_Program::secondInstanceTouchesNothing()
{
    QVERIFY(writeAll(archive(), kLoneLf));
    QLockFile held(lockFile()); // another copy is running on this folder
    QVERIFY(held.tryLock(0));
    QProcess p;
    start(p);
    QTest::qWait(1500); // it shows its box and waits
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(readAll(archive()), kLoneLf);
    QVERIFY(held.isLocked());
}

void tst_Program::secondCopyOfOneArchiveIsRefused_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<SecondPath>("path");
    QTest::addColumn<bool>("sameStateFolder");
    QTest::newRow("writable folder") << false << SecondPath::SameFolder << true;
    QTest::newRow("read-only folder") << true << SecondPath::SameFolder << true;
    QTest::newRow("folder by a symlink") << false << SecondPath::FolderLink << true;
    QTest::newRow("read-only folder by a symlink") << true << SecondPath::FolderLink << true;
    QTest::newRow("archive by a symlink") << false << SecondPath::ArchiveLink << true;
    QTest::newRow("archive by a symlink, read-only folders") << true << SecondPath::ArchiveLink << true;
    // As a copy of another user or computer on a shared folder sees it.
    QTest::newRow("read-only folder, another state folder") << true << SecondPath::SameFolder << false;
}

void tst_Program::secondCopyOfOneArchiveIsRefused()
{
    QFETCH(bool, readOnly);
    QFETCH(SecondPath, path);
    QFETCH(bool, sameStateFolder);
    if (readOnly && TestFiles::runningAsRoot()) {
        const QByteArray self = QByteArray("secondCopyOfOneArchiveIsRefused:") + QTest::currentDataTag();
        RERUN_UNPRIVILEGED(self.constData());
    }
    QVERIFY(writeAll(archive(), kLoneLf));
    const QString second = secondProgram(path);
    QVERIFY(!second.isEmpty());
    const QString otherState = m_other->filePath("state");
    QVERIFY(QDir().mkdir(otherState));
    if (readOnly) {
        makeReadOnly(m_dir->path());
        makeReadOnly(m_other->path());
    }
    QProcess first;
    start(first);
    QVERIFY(waitUntilRunning(first));

    QProcessEnvironment env = offscreen();
    if (!sameStateFolder)
        env.insert("XDG_STATE_HOME", otherState);
    QProcess copy;
    start(copy, env, second);
    // The running copy answers it and comes forward: the second start ends by itself, unrun.
    QVERIFY(copy.waitForFinished(10000));
    QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.exitCode(), 0);
    QCOMPARE(readAll(archive()), kLoneLf);

    ::kill(pid_t(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(readAll(archive()).count("\r\n"), 3); // the first copy saved at its end
}

void tst_Program::killedLeavesFileAndStaleLock_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("readOnlyAfterTheKill");
    QTest::newRow("writable folder") << false << false;
    QTest::newRow("read-only folder") << true << true;
    // The stale file cannot be removed there any more.
    QTest::newRow("folder made read-only after the kill") << false << true;
}

void tst_Program::killedLeavesFileAndStaleLock()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, readOnlyAfterTheKill);
    if (readOnlyAfterTheKill && TestFiles::runningAsRoot()) {
        const QByteArray self = QByteArray("killedLeavesFileAndStaleLock:") + QTest::currentDataTag();
        RERUN_UNPRIVILEGED(self.constData());
    }
    QVERIFY(writeAll(archive(), kLoneLf));
    if (readOnly)
        makeReadOnly(m_dir->path());
    {
        QProcess p;
        start(p);
        QVERIFY(waitUntilRunning(p));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(10000));
    }
    QCOMPARE(readAll(archive()), kLoneLf); // as it was at start-up
    const QString stale = heldLock();
    QVERIFY(QFile::exists(stale));
    QCOMPARE(stale == lockFile(), !readOnly); // beside the archive wherever the folder can hold it
    const auto othersAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (readOnly) // it names the archive's folder: the user's alone
        QCOMPARE(QFile::permissions(QFileInfo(stale).path()) & othersAccess, QFileDevice::Permissions());
    if (readOnlyAfterTheKill && !readOnly)
        makeReadOnly(m_dir->path());
    QProcess again;
    start(again);
    QVERIFY(waitUntilHandlingTermination(again));
    QVERIFY(waitUntilRunning(again));
    ::kill(pid_t(again.processId()), SIGTERM);
    QVERIFY(again.waitForFinished(10000));
    QCOMPARE(again.exitCode(), 0);
    QCOMPARE(readAll(archive()).count("\r\n"), 3); // the next start took the lock over
}

void tst_Program::crashInsideTheSave()
{
    QVERIFY(writeAll(archive(), kLoneLf));
    QProcessEnvironment env = offscreen();
#ifdef SANITIZER_RUNTIME
    // A program built with AddressSanitizer wants its runtime first among the preloaded libraries.
    env.insert("LD_PRELOAD", SANITIZER_RUNTIME ":" CRASH_LIBRARY);
#else
    env.insert("LD_PRELOAD", CRASH_LIBRARY);
#endif
    env.insert("CRASH_ON_WRITE_IN", m_dir->path());
    QProcess p;
    start(p, env);
    QVERIFY(waitUntilRunning(p));
    ::kill(pid_t(p.processId()), SIGTERM);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit); // it died half-way through writing
    QCOMPARE(readAll(archive()), kLoneLf);       // the previous archive is whole

    QProcess again; // and the next start reads it and takes the lock over
    start(again);
    QVERIFY(waitUntilRunning(again));
    ::kill(pid_t(again.processId()), SIGTERM);
    QVERIFY(again.waitForFinished(10000));
    QCOMPARE(again.exitCode(), 0);
    QCOMPARE(readAll(archive()).count("\r\n"), 3);
}

void tst_Program::noDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess p;
    start(p, env);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    const QByteArray said = p.readAllStandardError();
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(said.contains("display"));
    QVERIFY(!QFile::exists(archive()));
}

QTEST_GUILESS_MAIN(tst_Program)
#include "tst_program.moc"
