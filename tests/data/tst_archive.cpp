/*
 * Checks how the calls archive is read and written: a tab-separated text file whose first line
 * names the columns, loaded into the ScadData store of a TDM1 by LoadArchive and written back by
 * SaveArchive or WriteArchive. Each test writes its input bytes into a temporary folder, whose
 * files init removes first. It opens the store before reading, then compares the calls, error
 * messages, backup copies and written bytes. Failures arrive as DataError exceptions, which
 * failureOf turns into their message. The block reader is also compared with the single-pass
 * reader from the test support, over sample files, a fuzz corpus and generated files, for several
 * thread counts and block sizes.
 */
#include "data/ArchiveFormat.h"
#include "data/UDM1.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"
#include "tests/support/SinglePassReading.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The 24 column names in the order and case that every write uses; written files are checked to
// start with this followed by CR LF, and each call line holds 23 TABs.
const QByteArray kHeader = "RagioneSociale\tIndirizzo\tcap\tLocalita\tProvincia\tPartitaIva\tCodiceFiscale\t"
                           "Riferimento1\tTelefono1\tFax1\temail1\tdataorichiesta\tdataointervento\tproduttore\t"
                           "distributore\ttipoarticolo\tarticolo\tmatricola\tdataacquisto\tingaranzia\tdesproblema\t"
                           "desdifetto\tespletata\tNumScad";

using TestFiles::readAll;

// A failed write counts as a test failure here, so the tests that call it need no check of their
// own.
void writeAll(const QString &name, const QByteArray &bytes)
{
    QVERIFY(TestFiles::writeAll(name, bytes));
}

// The calls of a store, each as its values joined by "|".
QStringList calls(TDM1 &dm)
{
    // Each call becomes one string, in recordOrder, with the values of fields 1 onward joined by
    // "|". Two stores compare equal only when they hold the same calls in the same order.
    QStringList out;
    MemTable *t = dm.ScadData;
    for (quint32 id : t->recordOrder()) {
        QStringList values;
        // Field 0 is left out of the comparison.
        for (int i = 1; i < t->fieldCount(); ++i)
            values << t->text(id, t->field(i));
        out << values.join(u'|');
    }
    return out;
}

// An empty result means the action finished; a DataError gives its message, and any other
// exception passes through to the caller.
QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DataError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Exercises the archive reader and writer of TDM1 through real files in one temporary folder.
class tst_Archive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void roundTripIsByteExact();
    void exampleLine();
    void reading_data();
    void reading();
    void emptyFileLeavesStoreAsItWas();
    void readErrors_data();
    void readErrors();
    void failedReadIsNotOverwritten_data() { readErrors_data(); }
    void failedReadIsNotOverwritten();
    void lineSplitterEqualsLinesThenParts();
    void blockReaderEqualsSinglePass_data();
    void blockReaderEqualsSinglePass();
    void otherRegionalSettings_data();
    void otherRegionalSettings();
    void backupsNeverOverwrite();
    void unreadableFile();
    void writing();
    void writeFailureKeepsPreviousFile();
    void cannotCreate();
    void valuesCannotBreakLines();

private:
    // One folder for the whole run; init empties it before each test, so names such as
    // Chasdata.dat can be reused.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void tst_Archive::init()
{
    QVERIFY(m_dir.isValid());
    QDir dir(m_dir.path());
    for (const QString &f : dir.entryList(QDir::Files))
        dir.remove(f);
}

// Reading windows.dat and writing it back must give the same bytes, non-ASCII text included. The
// current call must also stay current across the save, and a second reading must number the calls
// 1, 2, 3 in file order.
void tst_Archive::roundTripIsByteExact()
{
    const QString source = QStringLiteral(CALLISTRO_TEST_DATA "/windows.dat");
    TDM1 dm;
    dm.ScadData->open();
    dm.LoadArchive(source);
    QCOMPARE(dm.ScadData->recordCount(), 3);
    QCOMPARE(dm.ScadData->currentPosition(), 0); // the first call is current after reading
    QCOMPARE(dm.ScadDataRagioneSociale->asString(), QString("Ditta Esempio"));
    dm.ScadData->moveTo(1);
    QCOMPARE(dm.ScadDataRagioneSociale->asString(), QString::fromUtf8("Società Forlì & C. – 5 €"));
    QCOMPARE(dm.ScadDatadesproblema->asString(), QString::fromUtf8("Non stampa “nulla”"));
    QCOMPARE(dm.ScadDatadataorichiesta->asDateTime(), DateTimeKey::wallClock(QDate(2024, 2, 1), QTime(0, 0)));
    dm.SaveArchive(path("out.dat"));
    QCOMPARE(readAll(path("out.dat")), readAll(source));
    QCOMPARE(dm.ScadData->currentPosition(), 1); // the current call stays current

    TDM1 again;
    again.ScadData->open();
    again.LoadArchive(path("out.dat"));
    QCOMPARE(calls(again), calls(dm));
    QCOMPARE(again.ScadData->recordOrder(), (std::vector<quint32>{1, 2, 3}));
}

void tst_Archive::exampleLine()
{
    TDM1 dm;
    // The clock is fixed so that the defaults of a new call are known. Traced: 2024-03-25
    // 14:30:05.750 gives the date-time texts "25/03/2024 14:30:05" without the milliseconds, and
    // the NumScad "240325143005".
    dm.setClock([] { return QDateTime(QDate(2024, 3, 25), QTime(14, 30, 5, 750)); });
    dm.ScadData->open();
    dm.ScadData->append();
    dm.ScadDataRagioneSociale->setAsString("Ditta Esempio");
    dm.ScadData->post();
    dm.SaveArchive(path("a.dat"));
    // After RagioneSociale come 11 TABs to dataorichiesta and one to dataointervento. Then 6 reach
    // dataacquisto, followed by ingaranzia "S", the two empty descriptions, espletata "N" and
    // NumScad last.
    const QByteArray line = "Ditta Esempio" + QByteArray(10, '\t') + "\t25/03/2024 14:30:05\t25/03/2024 14:30:05"
                            + QByteArray(5, '\t') + "\t25/03/2024 14:30:05\tS\t\t\tN\t240325143005";
    QCOMPARE(readAll(path("a.dat")), QByteArray(kHeader + "\r\n") + line + "\r\n");

    TDM1 back; // milliseconds are not written
    back.ScadData->open();
    back.LoadArchive(path("a.dat"));
    QCOMPARE(back.ScadDatadataorichiesta->asDateTime(), DateTimeKey::wallClock(QDate(2024, 3, 25), QTime(14, 30, 5)));
}

// Each row is the raw file content and the expected RagioneSociale|NumScad of each call read.
void tst_Archive::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected"); // RagioneSociale|NumScad of each call

    QTest::newRow("header only") << QByteArray(kHeader + "\r\n") << QStringList();
    QTest::newRow("header without line end") << kHeader << QStringList();
    QTest::newRow("any case, any order") << QByteArray("numscad\tRAGIONESOCIALE\r\n1\tA\r\n2\tB\r\n") << QStringList{"A|1", "B|2"};
    QTest::newRow("unknown column ignored") << QByteArray("Other\tRagioneSociale\r\nzzz\tA\r\n") << QStringList{"A|"};
    QTest::newRow("RecId is never read") << QByteArray("RecId\tRagioneSociale\r\n77\tA\r\n") << QStringList{"A|"};
    // Text beyond 70 characters is cut on reading.
    QTest::newRow("80 characters keep 70") << "RagioneSociale\r\n" + QByteArray(80, 'x') + "\r\n" << QStringList{QString(70, 'x') + "|"};
    QTest::newRow("blank line is an empty call") << QByteArray("RagioneSociale\r\nA\r\n\r\nB\r\n") << QStringList{"A|", "|", "B|"};
    QTest::newRow("lone LF") << QByteArray("RagioneSociale\nA\nB\n") << QStringList{"A|", "B|"};
    QTest::newRow("lone CR") << QByteArray("RagioneSociale\rA\rB\r") << QStringList{"A|", "B|"};
    // The header ends at the LF, and the CR alone ends an empty line, which still becomes a call.
    QTest::newRow("LF CR is two line ends") << QByteArray("RagioneSociale\n\rA") << QStringList{"|", "A|"};
    QTest::newRow("last line without CR LF") << QByteArray("RagioneSociale\r\nA\r\nB") << QStringList{"A|", "B|"};
    QTest::newRow("UTF-8 mark skipped") << QByteArray("\xEF\xBB\xBFRagioneSociale\tNumScad\r\nA\t1\r\n") << QStringList{"A|1"};
    QTest::newRow("one field named is enough") << QByteArray("Nome\tnumscad\r\nA\t1\r\n") << QStringList{"|1"};
    // The one part fills the first column, NumScad; the missing RagioneSociale stays empty.
    QTest::newRow("fewer parts than columns") << QByteArray("NumScad\tRagioneSociale\r\n9\r\n") << QStringList{"|9"};
    QTest::newRow("trailing TAB adds no part") << QByteArray("RagioneSociale\tNumScad\r\nA\t\r\n") << QStringList{"A|"};
    // The empty name in the header stands for no field, so the empty part in that position is
    // dropped and 5 still reaches NumScad.
    QTest::newRow("empty parts are passed over") << QByteArray("RagioneSociale\t\tNumScad\r\nA\t\t5\r\n") << QStringList{"A|5"};
}

void tst_Archive::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    writeAll(path("in.dat"), content);
    TDM1 dm;
    dm.ScadData->open();
    dm.LoadArchive(path("in.dat"));
    QStringList got;
    for (quint32 id : dm.ScadData->recordOrder())
        got << dm.ScadData->text(id, dm.ScadDataRagioneSociale) + u'|' + dm.ScadData->text(id, dm.ScadDataNumScad);
    QCOMPARE(got, expected);
    // Calls are numbered from 1 in file order, so the expected order is 1..n.
    std::vector<quint32> numbers(size_t(expected.size()));
    std::iota(numbers.begin(), numbers.end(), 1u);
    QCOMPARE(dm.ScadData->recordOrder(), numbers);
    QVERIFY(!dm.archiveReadFailed());

    // Whatever the header held, the next write has all 24 columns in their order and case.
    dm.SaveArchive(path("out.dat"));
    const QByteArray out = readAll(path("out.dat"));
    QVERIFY(out.startsWith(QByteArray(kHeader + "\r\n")));
    // Every written line ends in CR LF, so n calls give n + 1 line feeds, the header included.
    QCOMPARE(out.count('\n'), expected.size() + 1);
    for (const QByteArray &l : out.split('\n').mid(1, expected.size()))
        QCOMPARE(l.count('\t'), 23);
}

// An empty file is no failure and adds nothing: the call entered beforehand stays. Writing a fresh
// store over it gives the header alone.
void tst_Archive::emptyFileLeavesStoreAsItWas()
{
    writeAll(path("empty.dat"), QByteArray());
    TDM1 dm;
    dm.ScadData->open();
    dm.ScadData->append();
    dm.ScadData->post();
    dm.LoadArchive(path("empty.dat"));
    QCOMPARE(dm.ScadData->recordCount(), 1);
    TDM1 fresh;
    fresh.ScadData->open();
    fresh.LoadArchive(path("empty.dat"));
    fresh.SaveArchive(path("empty.dat"));
    QCOMPARE(readAll(path("empty.dat")), QByteArray(kHeader + "\r\n"));
}

// Each row gives the file content, the start of the error message, and the names of the calls kept
// from before the failing line.
void tst_Archive::readErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("unreadable date") << readAll(CALLISTRO_TEST_DATA "/baddate.dat")
                                     << "'31/02/2024 10:00:00' is not a valid date and time" << QStringList{"Ditta Esempio"};
    // Reading stops at the first bad line, so C, after the bad B line, is not kept either.
    QTest::newRow("too many parts") << QByteArray("RagioneSociale\tNumScad\r\nA\t1\r\nB\t2\t3\r\nC\t4\r\n")
                                    << "List index out of bounds (2)" << QStringList{"A"};

    // The first line must name at least one call field. Unknown names or data there get this
    // message, as does RecId alone (see the row below).
    const QString noHeader = "La prima riga del file non nomina nessuno dei campi delle chiamate: non e' un archivio delle chiamate";
    QTest::newRow("no header line") << QByteArray("Ditta Esempio\tVia Roma 1\r\nAltra Ditta\tVia Po 2\r\n") << noHeader << QStringList();
    QTest::newRow("empty first line") << QByteArray("\r\nRagioneSociale\r\nA\r\n") << noHeader << QStringList();
    QTest::newRow("only RecId") << QByteArray("RecId\r\n1\r\n") << noHeader << QStringList();
    // The later column would silently overwrite the earlier one's values.
    QTest::newRow("a column named twice")
        << QByteArray("RagioneSociale\tNumScad\tRagioneSociale\r\nA\t1\tB\r\n")
        << "La prima riga del file nomina due volte il campo \"RagioneSociale\": non si puo' sapere quale delle due "
           "colonne tenere"
        << QStringList();
    // Names are matched without regard to case, so "cap" and "CAP" are one field; the message
    // names the first spelling.
    QTest::newRow("a column named twice, in other letters")
        << QByteArray("cap\tRagioneSociale\tCAP\r\n20100\tA\t20121\r\n")
        << "La prima riga del file nomina due volte il campo \"cap\": non si puo' sapere quale delle due colonne tenere"
        << QStringList();
    // Little-endian with and without its mark, and big-endian with its mark, all give the same
    // message.
    const QString utf16 = "Il file e' scritto in UTF-16: non e' un archivio delle chiamate";
    const QString text = QString(kHeader) + "\r\nDitta Esempio\r\n";
    QByteArray le("\xFF\xFE");
    le.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 with its mark") << le << utf16 << QStringList();
    QTest::newRow("UTF-16 without a mark") << le.mid(2) << utf16 << QStringList();
    QByteArray be("\xFE\xFF");
    for (QChar c : text)
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    QTest::newRow("UTF-16, big end first") << be << utf16 << QStringList();
    QTest::newRow("NUL inside a call") << QByteArray("RagioneSociale\r\nA\r\nB\0C\r\nD\r\n", 28)
                                       << "Un byte zero alla riga 3: il file e' danneggiato da quel punto" << QStringList{"A"};
    QTest::newRow("NUL between calls") << QByteArray("RagioneSociale\r\nA\r\n\0B\r\n", 24)
                                       << "Un byte zero alla riga 3: il file e' danneggiato da quel punto" << QStringList{"A"};
    QTest::newRow("zeros after the last call") << QByteArray("RagioneSociale\r\nA\r\nB\r\n") + QByteArray(4096, '\0')
                                               << "Un byte zero alla riga 4: il file e' danneggiato da quel punto" << QStringList{"A", "B"};
    QTest::newRow("only zeros") << QByteArray(4096, '\0') << "Un byte zero alla riga 1: il file e' danneggiato da quel punto"
                                << QStringList();
}

// A failed read throws, keeps the calls before the failing line, and leaves the store usable as
// after a complete reading. It also copies the whole file to a backup named in the message.
void tst_Archive::readErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QStringList, kept);
    writeAll(path("Chasdata.dat"), content);
    TDM1 dm;
    dm.ScadData->open();
    const QString error = failureOf([&] { dm.LoadArchive(path("Chasdata.dat")); });
    // The message proper ends with a full stop and a blank line; the backup's name follows.
    QVERIFY2(error.startsWith(message + ".\n\n"), qPrintable(error));
    QVERIFY(dm.archiveReadFailed());

    // The calls before the failing line stay, the failing line's call does not.
    QStringList names;
    for (quint32 id : dm.ScadData->recordOrder())
        names << dm.ScadData->text(id, dm.ScadDataRagioneSociale);
    QCOMPARE(names, kept);
    QCOMPARE(dm.ScadData->state(), MemTable::State::Browse);
    QVERIFY(dm.ScadData->eventsEnabled());
    QVERIFY(!dm.ScadData->controlsDisabled());

    // A copy of the whole file, named in the message.
    const QString backup = dm.backupFileName();
    QVERIFY(QFileInfo(backup).fileName().startsWith("Chasdata-"));
    QVERIFY(backup.endsWith(".dat"));
    QVERIFY2(error.contains(QDir::toNativeSeparators(backup)), qPrintable(error));
    QCOMPARE(readAll(backup), content);

    // The store works as after a complete reading: new calls get the next numbers.
    dm.ScadData->append();
    // The next RecId follows the calls kept; for example, with one call kept it is 2.
    QCOMPARE(dm.ScadData->recIdField()->asInteger(), kept.size() + 1);
    QVERIFY(!dm.ScadDataNumScad->asString().isEmpty()); // the defaults run again
    dm.ScadData->cancel();
}

// After a failed read, saving with nothing entered leaves the file byte for byte. Once a call is
// added, the file holds the header, the kept calls and the new one, and the backup still holds the
// original.
void tst_Archive::failedReadIsNotOverwritten()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, kept);
    writeAll(path("Chasdata.dat"), content);
    TDM1 dm;
    dm.ScadData->open();
    failureOf([&] { dm.LoadArchive(path("Chasdata.dat")); });
    dm.SaveArchive(path("Chasdata.dat"));
    QCOMPARE(readAll(path("Chasdata.dat")), content); // nothing entered: nothing written

    dm.ScadData->append();
    dm.ScadDataRagioneSociale->setAsString("Nuova");
    dm.ScadData->post();
    dm.SaveArchive(path("Chasdata.dat"));
    // For example, "too many parts" keeps A, so the written file has 3 CR LF: header, A, Nuova.
    QCOMPARE(readAll(path("Chasdata.dat")).count("\r\n"), kept.size() + 2); // header, the calls read, the new one
    QCOMPARE(readAll(dm.backupFileName()), content);
}

namespace {

// What one reading produced, so the block reader and the single pass can be compared field by
// field.
struct Outcome {
    QStringList calls;
    QString error;
    // The date-time text named as written under other regional settings, empty when there is none.
    QString foreign;
    QByteArray written;
};

// Writes the whole archive into memory, so writes can be compared without touching the folder.
QByteArray writtenBy(TDM1 &dm)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dm.WriteArchive(buffer);
    return buffer.data();
}

// Many calls, and a line that cannot be read at about the given position.
QByteArray generated(int calls, qsizetype failAt, int kind)
{
    QByteArray out = kHeader + "\r\n";
    for (int i = 0; i < calls; ++i) {
        if (failAt >= 0 && out.size() >= failAt) {
            out += kind == 0 ? QByteArray("Rotta\t" + QByteArray(10, '\t') + "31/02/2024") // no such date
                 : kind == 1 ? QByteArray(24, '\t') + "troppi" // a part too many
                             : QByteArray("Rotta\0");
            out += "\r\n";
            failAt = -1;
        }
        // Every third call also has a dataointervento in a shorter form, and the desproblema
        // lengths vary. Line ends vary too: multiples of 7 end in LF when odd and CR when even (7
        // gets LF, 14 gets CR, 0 gets CR), and every other call ends in CR LF.
        out += "Ditta " + QByteArray::number(i) + QByteArray(10, '\t') + "\t05/03/2024 14:30:05\t" + (i % 3 ? "" : "1/2/2024")
               + QByteArray(5, '\t') + "\t01/01/2023\tS\tNon stampa " + QByteArray(i % 50, 'x') + "\t\tN\t" + QByteArray::number(i)
               + (i % 7 ? "\r\n" : i % 2 ? "\n" : "\r");
    }
    return out;
}

// A line put in at the first line start from about the given position on.
QByteArray withLineAt(QByteArray content, qsizetype at, const QByteArray &line)
{
    while (at > 0 && at < content.size() && content[at - 1] != '\n')
        ++at;
    return content.insert(at, line + "\r\n");
}

} // namespace

// The block reader finds lines and parts in one pass, a word at a time: the same lines and parts
// as lines first and then their parts, wherever the stops fall against the words, and across
// long runs of words with no stop at all.
void tst_Archive::lineSplitterEqualsLinesThenParts()
{
    // The three stops mixed with other bytes, high-bit bytes among them, so the word-at-a-time
    // scan meets stops at every offset within a word.
    static const char alphabet[] = {'a', '\t', '\r', '\n', '\xff', '\x80', '\x09' + 1, '\x0d' - 1};
    // A fixed seed makes every run test the same texts.
    QRandomGenerator rng(7);
    for (int round = 0; round < 30000; ++round) {
        // Two rounds in three take up to 300 bytes, the rest up to 48. Sparse rounds (round % 3 ==
        // 2) fall in the longer range and are mostly 'a', one byte in 40 drawn from the alphabet,
        // giving long stretches without a stop.
        QByteArray text(int(rng.bounded(round % 3 ? 300 : 48)), Qt::Uninitialized);
        const bool sparse = round % 3 == 2;
        for (char &c : text)
            c = sparse && rng.bounded(40) ? 'a' : alphabet[rng.bounded(int(sizeof alphabet))];
        SinglePassReading::LineReader lines(text);
        ArchiveFormat::LineSplitter splitter(text);
        QByteArrayView line;
        std::vector<QByteArrayView> expected, got;
        while (lines.next(&line)) {
            SinglePassReading::splitParts(line, expected);
            // The text goes into the failure message percent-encoded, so its control bytes can be
            // read.
            QVERIFY2(splitter.next(got), text.toPercentEncoding().constData());
            QVERIFY2(got == expected, text.toPercentEncoding().constData());
        }
        // The splitter must run out exactly when the line reader does.
        QVERIFY2(!splitter.next(got), text.toPercentEncoding().constData());
    }
}

// Rows come from the sample files and the fuzz corpus, then from generated files: one without a
// failure, and failing ones placed across every block.
void tst_Archive::blockReaderEqualsSinglePass_data()
{
    QTest::addColumn<QByteArray>("content");
    for (const QString &dir : {QStringLiteral(CALLISTRO_TEST_DATA), QStringLiteral(CALLISTRO_FUZZ_CORPUS)}) {
        for (const QFileInfo &f : QDir(dir).entryInfoList({"*.dat"}, QDir::Files))
            QTest::newRow(qPrintable(f.fileName())) << readAll(f.filePath());
    }
    const QByteArray whole = generated(400, -1, 0);
    QTest::newRow("generated, no failure") << whole;
    constexpr qsizetype Block = 4096;
    // For each 4096-byte block, three kinds of bad line are placed a third into the block, 900
    // bytes apart by kind. For example, the block at 4096 with kind 1 fails at about 4096 + 1365 +
    // 900 = 6361.
    for (qsizetype at = 0; at < whole.size(); at += Block) {
        for (int kind = 0; kind < 3; ++kind)
            QTest::addRow("generated, failing in block %d, kind %d", int(at / Block), kind) << generated(400, at + Block / 3 + kind * 900, kind);
    }
    // A line of over 5000 bytes, longer than a whole block, put in the middle.
    QTest::newRow("generated, a line longer than a block") << withLineAt(whole, whole.size() / 2, "Lunga\t" + QByteArray(5000, 'y'));
}

// LoadArchive reads in blocks, on two threads: the same calls, error, line and named date as a
// single pass over the whole file, for any block size.
void tst_Archive::blockReaderEqualsSinglePass()
{
    QFETCH(QByteArray, content);
    writeAll(path("Chasdata.dat"), content);
    TDM1 single;
    single.setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 0)); });
    single.ScadData->open();
    Outcome expected;
    expected.error = failureOf([&] { SinglePassReading::read(*single.ScadData, content, &expected.foreign); });
    // LoadArchive's message line ends with a full stop, and only its first line is taken below, so
    // the single pass's message gets one added to match.
    if (!expected.error.isEmpty())
        expected.error += u'.';
    expected.calls = calls(single);
    expected.written = writtenBy(single);

    for (int threads : {1, 2}) {
        // Block sizes from 16 bytes to 8 MiB, so lines and bad lines fall across block edges in
        // many ways, or all within one block.
        for (qsizetype block : {qsizetype(16), qsizetype(333), qsizetype(4096), qsizetype(8) << 20}) {
            TDM1 dm;
            dm.setReading(threads, block);
            dm.ScadData->open();
            Outcome got;
            got.error = failureOf([&] { dm.LoadArchive(path("Chasdata.dat")); }).section(u'\n', 0, 0);
            got.calls = calls(dm);
            got.foreign = dm.foreignDateText();
            got.written = writtenBy(dm);
            const QByteArray where = QByteArray::number(threads) + " threads, blocks of " + QByteArray::number(block);
            QVERIFY2(got.error == expected.error, QByteArray(where + ": " + got.error.toUtf8() + " / " + expected.error.toUtf8()).constData());
            QVERIFY2(got.calls == expected.calls, where.constData());
            QVERIFY2(got.foreign == expected.foreign, where.constData());
            QVERIFY2(got.written == expected.written, where.constData());
            // The identity kept after reading must match that of the whole file, whatever the
            // block size.
            QVERIFY2(dm.archiveIdentity() == ArchiveIdentity::of(content), where.constData());
            const std::vector<quint32> &order = dm.ScadData->recordOrder();
            // Each call's position must agree with its place in the order.
            for (size_t i = 0; i < order.size(); ++i)
                QVERIFY2(dm.ScadData->positionOf(order[i]) == int(i), where.constData());
            QCOMPARE(dm.ScadData->state(), MemTable::State::Browse);
            QVERIFY(dm.ScadData->eventsEnabled());
            QVERIFY(!dm.ScadData->controlsDisabled());
            dm.ScadData->append(); // new calls take the next numbers
            QCOMPARE(dm.ScadData->recIdField()->asInteger(), expected.calls.size() + 1);
            dm.ScadData->cancel();
            // Backups from a failing read are removed, so each pass starts with none left over.
            for (const QString &f : QDir(m_dir.path()).entryList({"Chasdata-*"}, QDir::Files))
                QFile::remove(m_dir.filePath(f));
        }
    }
}

// Each row is the locale in use, two call lines of dataorichiesta and dataacquisto, and the text
// expected to be named, empty for none.
void tst_Archive::otherRegionalSettings_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("dates"); // dataorichiesta, dataacquisto of two calls
    QTest::addColumn<QString>("foreign");
    QTest::newRow("same settings") << "it_IT" << QByteArray("05/03/2024 14:30:05\t05/03/2024\r\n31/12/2024\t\r\n") << "";
    // Under en_US, "05/03/2024" is not how the settings write a date, so it is named.
    QTest::newRow("dd/MM read as M/d") << "en_US" << QByteArray("3/5/2024 2:30:05 PM\t05/03/2024\r\n\t\r\n") << "05/03/2024";
    QTest::newRow("the first one is named") << "de_DE" << QByteArray("05.03.2024\t\r\n5.3.2024 14:30:05\t5.3.2024\r\n")
                                            << "5.3.2024 14:30:05";
    QTest::newRow("American") << "en_US" << QByteArray("3/5/2024 2:30:05 PM\t3/5/2024\r\n12/31/2024 11:59:59 PM\t\r\n") << "";
    // A midnight date-time written with its time is named, since the settings in use write such a
    // value without the time, as the "31/12/2024" row shows.
    QTest::newRow("midnight written out") << "it_IT" << QByteArray("05/03/2024 00:00:00\t\r\n") << "05/03/2024 00:00:00";
    // Milliseconds are no sign of other settings; what they follow still is.
    QTest::newRow("milliseconds") << "it_IT" << QByteArray("05/03/2024 14:30:05.250\t05/03/2024\r\n31/12/2024 08:00:00,5\t\r\n")
                                  << "";
    QTest::newRow("milliseconds, American") << "en_US" << QByteArray("3/5/2024 2:30:05.007 PM\t\r\n\t\r\n") << "";
    QTest::newRow("milliseconds after a swapped date") << "it_IT" << QByteArray("5/3/2024 14:30:05.250\t\r\n\t\r\n")
                                                       << "5/3/2024 14:30:05.250";
}

// A date-time text that the settings in use would write otherwise is named: the file was written
// under other settings, and its dates may have been read with day and month swapped.
void tst_Archive::otherRegionalSettings()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, dates);
    QFETCH(QString, foreign);
    writeAll(path("Chasdata.dat"), "dataorichiesta\tdataacquisto\r\n" + dates);
    TDM1 dm;
    dm.ScadData->setRegionalSettings(RegionalSettings::fromLocaleName(locale));
    dm.ScadData->open();
    dm.LoadArchive(path("Chasdata.dat"));
    // Two calls, except when the rows hold only one CR LF, as in "midnight written out", which
    // gives one.
    QCOMPARE(dm.ScadData->recordCount(), 2 - int(dates.count("\r\n") == 1));
    QCOMPARE(dm.foreignDateText(), foreign);
    const QString warning = dm.regionalWarning();
    // A warning is given exactly when a text is named; it names the file and quotes that text.
    QCOMPARE(warning.isEmpty(), foreign.isEmpty());
    if (!foreign.isEmpty()) {
        QVERIFY2(warning.contains(QDir::toNativeSeparators(path("Chasdata.dat"))), qPrintable(warning));
        QVERIFY2(warning.contains(u'"' + foreign + u'"'), qPrintable(warning));
    }
}

// Three failed reads of one file within the same clock second must each leave their own backup,
// and each backup must hold the full file.
void tst_Archive::backupsNeverOverwrite()
{
    const QByteArray content = "RagioneSociale\tdataacquisto\r\nA\tnot a date\r\n";
    writeAll(path("Chasdata.dat"), content);
    QStringList backups;
    for (int i = 0; i < 3; ++i) {
        TDM1 dm;
        dm.setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 0)); }); // same second
        dm.ScadData->open();
        failureOf([&] { dm.LoadArchive(path("Chasdata.dat")); });
        backups << dm.backupFileName();
    }
    QCOMPARE(QSet<QString>(backups.begin(), backups.end()).size(), 3);
    for (const QString &b : backups)
        QCOMPARE(readAll(b), content);
}

// With all permissions removed the file cannot be opened. Root could still read it, so the test
// runs again unprivileged.
void tst_Archive::unreadableFile()
{
    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("unreadableFile");
    writeAll(path("Chasdata.dat"), "RagioneSociale\r\nA\r\n");
    QFile::setPermissions(path("Chasdata.dat"), QFileDevice::Permissions());
    TDM1 dm;
    dm.ScadData->open();
    const QString error = failureOf([&] { dm.LoadArchive(path("Chasdata.dat")); });
    QCOMPARE(error, QString("Cannot open file \"%1\". Permission denied").arg(path("Chasdata.dat")));
    // Saving after the failed open leaves the file as it was, checked once read permission is
    // back.
    QCOMPARE(dm.ScadData->recordCount(), 0);
    dm.SaveArchive(path("Chasdata.dat"));
    QFile::setPermissions(path("Chasdata.dat"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(readAll(path("Chasdata.dat")), QByteArray("RagioneSociale\r\nA\r\n"));
}

// A closed store creates no file; an open empty store writes the header alone.
void tst_Archive::writing()
{
    TDM1 closed; // a closed store writes nothing
    closed.SaveArchive(path("none.dat"));
    QVERIFY(!QFile::exists(path("none.dat")));

    TDM1 dm;
    dm.ScadData->open();
    dm.SaveArchive(path("empty.dat"));
    QCOMPARE(readAll(path("empty.dat")), QByteArray(kHeader + "\r\n"));

    // A pending call is posted when modified, as any walk through the store would.
    dm.ScadData->append();
    dm.ScadDataRagioneSociale->setAsString("Pending");
    dm.SaveArchive(path("one.dat"));
    QCOMPARE(dm.ScadData->state(), MemTable::State::Browse);
    QVERIFY(readAll(path("one.dat")).contains("\r\nPending\t"));
}

void tst_Archive::writeFailureKeepsPreviousFile()
{
    const QByteArray previous = readAll(CALLISTRO_TEST_DATA "/windows.dat");
    writeAll(path("Chasdata.dat"), previous);
    TDM1 dm;
    dm.ScadData->open();
    dm.LoadArchive(path("Chasdata.dat"));
    // 2000 calls make the file far larger than the 4 KiB limit set below.
    for (int i = 0; i < 2000; ++i) {
        dm.ScadData->append();
        dm.ScadDataRagioneSociale->setAsString(QString("Call %1").arg(i));
        dm.ScadData->post();
    }
    // A disk that fills up: writes past 4 KiB fail.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Past the size limit the process would get SIGXFSZ; ignoring it makes the write fail with an
    // error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = failureOf([&] { dm.SaveArchive(path("Chasdata.dat")); });
    // The limit and the handler are put back before any check, so a failing check cannot leave
    // them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(error, QString("Stream write error"));
    QCOMPARE(readAll(path("Chasdata.dat")), previous);
    // The earlier file stays whole and no other file is left behind, hidden ones included.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Chasdata.dat"});
}

// A missing folder and a read-only file both fail with the reason in the message, and the old file
// stays.
void tst_Archive::cannotCreate()
{
    TDM1 dm;
    dm.ScadData->open();
    const QString missing = path("no/such/folder/Chasdata.dat");
    const QString error = failureOf([&] { dm.SaveArchive(missing); });
    QVERIFY2(error.startsWith(QString("Cannot create file \"%1\". ").arg(missing)), qPrintable(error));
    QVERIFY(error.size() > QString("Cannot create file \"%1\". ").arg(missing).size()); // with the reason

    if (TestFiles::runningAsRoot())
        RERUN_UNPRIVILEGED("cannotCreate");
    writeAll(path("ro.dat"), "old");
    QFile::setPermissions(path("ro.dat"), QFileDevice::ReadOwner);
    QCOMPARE(failureOf([&] { dm.SaveArchive(path("ro.dat")); }),
             QString("Cannot create file \"%1\". Permission denied").arg(path("ro.dat")));
    QCOMPARE(readAll(path("ro.dat")), QByteArray("old"));

    // A folder without write permission: a writable file is written in place, a read-only one
    // stays whole.
    qputenv("XDG_STATE_HOME", QFile::encodeName(path("state")));
    QVERIFY(QDir(m_dir.path()).mkdir("locked"));
    const QString inLocked = path("locked/Chasdata.dat");
    const QString roInLocked = path("locked/ro.dat");
    writeAll(inLocked, "old");
    writeAll(roInLocked, "old");
    QFile::setPermissions(roInLocked, QFileDevice::ReadOwner);
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString lockedError = failureOf([&] { dm.SaveArchive(inLocked); });
    const QString roError = failureOf([&] { dm.SaveArchive(roInLocked); });
    // Write permission comes back before the checks, so the folder can still be emptied and
    // removed afterwards.
    QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(lockedError, QString());
    QVERIFY(readAll(inLocked).startsWith("RagioneSociale\tIndirizzo\t"));
    QCOMPARE(roError, QString("Cannot create file \"%1\". Permission denied").arg(roInLocked));
    QCOMPARE(readAll(roInLocked), QByteArray("old"));
}

// TAB and line ends in values become spaces and a zero character is dropped. For example, "riga
// uno\r\nriga due\nriga tre\r" reads back as "riga uno riga due riga tre ", with CR LF giving a
// single space.
void tst_Archive::valuesCannotBreakLines()
{
    TDM1 dm;
    dm.ScadData->open();
    dm.ScadData->append();
    dm.ScadDataRagioneSociale->setAsString("A\tB");
    dm.ScadDatadesproblema->setAsString("riga uno\r\nriga due\nriga tre\r");
    dm.ScadDatadesdifetto->setAsString(QString("x") + QChar(0) + "y");
    dm.ScadData->post();
    dm.SaveArchive(path("a.dat"));
    TDM1 back;
    back.ScadData->open();
    back.LoadArchive(path("a.dat"));
    QCOMPARE(back.ScadData->recordCount(), 1);
    QCOMPARE(back.ScadDataRagioneSociale->asString(), QString("A B"));
    QCOMPARE(back.ScadDatadesproblema->asString(), QString("riga uno riga due riga tre "));
    QCOMPARE(back.ScadDatadesdifetto->asString(), QString("xy"));
}

// The tests need no display.
QTEST_GUILESS_MAIN(tst_Archive)
#include "tst_archive.moc"
