// The identity a journal names its archive by: the published XXH64 values, and the same identity
// however the reader cuts the bytes into blocks, empty blocks included.
#include "data/ArchiveIdentity.h"

#include <QTest>

// Each _data function supplies the rows for the test of the same name; the checks cover the hash
// alone, the identity built from size and hash, and its text form.
class TestArchiveIdentity : public QObject
{
    Q_OBJECT

private slots:
    void knownHashes_data();
    void knownHashes();
    void blocksGiveTheWholesIdentity_data();
    void blocksGiveTheWholesIdentity();
    void textRoundTrip();
};

void TestArchiveIdentity::knownHashes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("hash");
    QTest::newRow("nothing") << QByteArray() << quint64(0xEF46DB3751D8E999ull);
    QTest::newRow("abc") << QByteArray("abc") << quint64(0x44BC2CF5AD770999ull);
}

void TestArchiveIdentity::knownHashes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, hash);
    QCOMPARE(ArchiveIdentity::hash(bytes), hash);
    // of() pairs the byte count with the hash, so the identity of "abc" is its 3 bytes together
    // with that hash.
    QCOMPARE(ArchiveIdentity::of(bytes), ArchiveIdentity(bytes.size(), hash));
}

void TestArchiveIdentity::blocksGiveTheWholesIdentity_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("cuts"); // block sizes, repeated; 0 hands an empty block on
    // Each size runs under three cuttings: one block, one-byte blocks with an empty block before
    // each, and a repeating ragged pattern that also holds an empty block.
    for (int size : {0, 1, 31, 32, 33, 100, 1000}) {
        QTest::addRow("%d bytes, whole", size) << size << QList<int>{size};
        QTest::addRow("%d bytes, one at a time, empty blocks between", size) << size << QList<int>{0, 1};
        QTest::addRow("%d bytes, ragged", size) << size << QList<int>{7, 0, 40, 13};
    }
}

void TestArchiveIdentity::blocksGiveTheWholesIdentity()
{
    QFETCH(int, size);
    QFETCH(QList<int>, cuts);
    QByteArray bytes(size, Qt::Uninitialized);
    // The pattern i*37+11 wraps inside char, so the bytes vary without any file being read.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 37 + 11);
    ArchiveIdentity::Builder builder;
    builder.add(QByteArrayView()); // a reading's first, empty block has no data at all
    // Cut sizes repeat through k modulo the list length. A 0 cut adds an empty block and leaves at
    // unchanged, and the next nonzero cut moves on. For 33 bytes cut raggedly, the blocks are 7,
    // empty, then 26, because min caps 40 at the 26 bytes left.
    for (qsizetype at = 0, k = 0; at < size; ++k) {
        const qsizetype n = std::min<qsizetype>(cuts[k % cuts.size()], size - at);
        builder.add(QByteArrayView(bytes).sliced(at, n));
        at += n;
    }
    // A trailing empty block must change neither the size nor the hash.
    builder.add(QByteArrayView());
    QCOMPARE(builder.size(), qint64(size));
    QCOMPARE(builder.result(), ArchiveIdentity::of(bytes));
}

void TestArchiveIdentity::textRoundTrip()
{
    const ArchiveIdentity id = ArchiveIdentity::of("Chasdata");
    ArchiveIdentity back;
    QVERIFY(ArchiveIdentity::fromText(id.toText(), &back));
    QCOMPARE(back, id);
    // Text that does not parse as an identity is refused.
    QVERIFY(!ArchiveIdentity::fromText("12 not-hex", &back));
}

QTEST_GUILESS_MAIN(TestArchiveIdentity)
#include "tst_archiveidentity.moc"
