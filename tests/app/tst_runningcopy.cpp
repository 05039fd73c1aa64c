// The local socket between two starts on one archive: the second asks, the running copy comes
// forward.
#include "app/RunningCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A second start asks the running copy, which hears it once and answers. The second start waits
// for the answer, so it asks from a thread of its own here.
void askedAndAnswered(RunningCopy &running, const QString &name)
{
    QSignalSpy asked(&running, &RunningCopy::comeForwardRequested);
    std::future<bool> answered = std::async(std::launch::async, [name] { return RunningCopy::askToComeForward(name, 5000); });
    QTRY_COMPARE(asked.count(), 1);
    QTRY_VERIFY(answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QVERIFY(answered.get());
}

} // namespace

class tst_RunningCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneNameForEveryPathToTheArchive();
    void theRunningCopyIsAskedToComeForward();
    void nobodyListening();
    void aKilledCopysSocketIsTakenOver();
};

void tst_RunningCopy::oneNameForEveryPathToTheArchive()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkdir(dir.filePath("program")));
    QVERIFY(QFile::link(dir.filePath("program"), dir.filePath("linked")));
    const QString name = RunningCopy::nameFor(dir.filePath("program/"));
    QCOMPARE(RunningCopy::nameFor(dir.filePath("linked/")), name);
    QVERIFY(RunningCopy::nameFor(dir.path()) != name);
    // Two program folders, one archive: one name.
    QVERIFY(QDir().mkdir(dir.filePath("other")));
    QFile archive(dir.filePath("program/Chasdata.dat"));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.close();
    QVERIFY(QFile::link(archive.fileName(), dir.filePath("other/Chasdata.dat")));
    QCOMPARE(RunningCopy::nameFor(dir.filePath("other/")), RunningCopy::nameFor(dir.filePath("program/")));
}

void tst_RunningCopy::theRunningCopyIsAskedToComeForward()
{
    QTemporaryDir dir;
    const QString name = RunningCopy::nameFor(dir.path());
    RunningCopy running(name);
    QVERIFY(running.listen());
    askedAndAnswered(running, name);
}

void tst_RunningCopy::nobodyListening()
{
    QTemporaryDir dir;
    QVERIFY(!RunningCopy::askToComeForward(RunningCopy::nameFor(dir.path()), 5000));
}

// A copy that was killed leaves its socket file behind: the next copy that holds the lock listens
// under the same name all the same, and is reached.
void tst_RunningCopy::aKilledCopysSocketIsTakenOver()
{
    QTemporaryDir dir;
    const QString name = RunningCopy::nameFor(dir.path());
    const QByteArray path = QFile::encodeName(QDir::tempPath() + u'/' + name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd); // the file stays, with no one behind it
    QVERIFY(QFile::exists(QFile::decodeName(path)));

    RunningCopy running(name);
    QVERIFY(running.listen());
    askedAndAnswered(running, name);
}

QTEST_GUILESS_MAIN(tst_RunningCopy)
#include "tst_runningcopy.moc"
