// The archive's bytes handed to a file on a writing thread, straight to the disk where the file
// system takes direct writes: every byte arrives, in order, whatever the cut between buffers.
#include "data/DirectFileOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

class TestDirectFileOutput : public QObject
{
    Q_OBJECT

private slots:
    void everyByteInOrder_data();
    void everyByteInOrder();
    void directWritesRefusedGoThePlainWay();
    void aFailingWriteIsReported();
};

namespace {

// Fills the output the way the archive writer does: pieces of varying length, a flush whenever
// the next piece might not fit.
QByteArray writeThrough(ArchiveOutput &out, qsizetype total, qsizetype longestPiece, bool *finished)
{
    QRandomGenerator rng(total);
    QByteArray expected;
    char *p = out.start();
    while (expected.size() < total) {
        if (p - out.start() > out.capacity() - longestPiece)
            p = out.flush(p);
        const qsizetype n = std::min<qsizetype>(total - expected.size(), 1 + rng.bounded(int(longestPiece)));
        for (qsizetype i = 0; i < n; ++i) {
            const char c = char('a' + rng.bounded(26));
            *p++ = c;
            expected.append(c);
        }
    }
    *finished = out.finish(p);
    return expected;
}

} // namespace

void TestDirectFileOutput::everyByteInOrder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<qsizetype>("total");
    QTest::addColumn<qsizetype>("bufferSize");

    // The build folder's file system takes direct writes on common set-ups; /dev/shm does not.
    const QString here = QDir::currentPath();
    for (const QString &folder : {here, QStringLiteral("/dev/shm")}) {
        if (!QFileInfo(folder).isWritable())
            continue;
        const QByteArray where = folder == here ? "disk" : "memory";
        QTest::newRow(QByteArray(where + ", nothing").constData()) << folder << qsizetype(0) << qsizetype(8192);
        QTest::newRow(QByteArray(where + ", less than a block").constData()) << folder << qsizetype(100) << qsizetype(8192);
        QTest::newRow(QByteArray(where + ", one whole block").constData()) << folder << qsizetype(4096) << qsizetype(8192);
        QTest::newRow(QByteArray(where + ", many buffers, ragged end").constData()) << folder << qsizetype(300001) << qsizetype(8192);
        QTest::newRow(QByteArray(where + ", many buffers, whole blocks").constData()) << folder << qsizetype(5 * 8192) << qsizetype(8192);
        QTest::newRow(QByteArray(where + ", odd buffer size").constData()) << folder << qsizetype(99999) << qsizetype(5000);
    }
}

void TestDirectFileOutput::everyByteInOrder()
{
    QFETCH(QString, folder);
    QFETCH(qsizetype, total);
    QFETCH(qsizetype, bufferSize);

    QTemporaryDir dir(folder + QStringLiteral("/directXXXXXX"));
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("out.dat"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray expected;
    bool finished = false;
    {
        DirectFileOutput out(file.handle(), bufferSize);
        expected = writeThrough(out, total, 300, &finished);
    }
    QVERIFY(finished);
    // The descriptor is left as it was given: ordinary writes still work on it.
    QVERIFY(file.write("!") == 1);
    file.close();
    QFile back(name);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), expected + "!");
}

// Appending to a file of one byte puts every block off its boundary, which direct writes refuse
// where the file system takes them at all.
void TestDirectFileOutput::directWritesRefusedGoThePlainWay()
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/directXXXXXX"));
    QVERIFY(dir.isValid());
    const QByteArray name = QFile::encodeName(dir.filePath(QStringLiteral("out.dat")));
    {
        QFile first(QString::fromLocal8Bit(name));
        QVERIFY(first.open(QIODevice::WriteOnly));
        first.write("x");
    }
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND);
    QVERIFY(fd >= 0);
    QByteArray expected;
    bool finished = false;
    {
        DirectFileOutput out(fd, 8192);
        expected = writeThrough(out, 100000, 300, &finished);
    }
    ::close(fd);
    QVERIFY(finished);
    QFile back(QString::fromLocal8Bit(name));
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), "x" + expected);
}

void TestDirectFileOutput::aFailingWriteIsReported()
{
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.filePath(QStringLiteral("in.dat")));
    QFile(QString::fromLocal8Bit(name)).open(QIODevice::WriteOnly);
    const int fd = ::open(name.constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    bool finished = true;
    {
        DirectFileOutput out(fd, 8192);
        writeThrough(out, 50000, 300, &finished);
    }
    ::close(fd);
    QVERIFY(!finished);
}

QTEST_GUILESS_MAIN(TestDirectFileOutput)
#include "tst_directfileoutput.moc"
