#include "GridFixture.h"

#include "platform/grid/GridDataController.h"
#include "platform/grid/GridFind.h"
#include "platform/grid/GridParallel.h"
#include "platform/grid/GridTextCollator.h"
#include "platform/grid/GridTextMasks.h"
#include "platform/grid/GridWeightSearch.h"
#include "platform/memdata/AnsiCodec.h"

#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <set>
#include <stdexcept>

// The find against a plain check of every record, after the table changed under it.
class tst_GridFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chunksCoverEveryItemOnce_data();
    void chunksCoverEveryItemOnce();
    void aChunkThatThrowsStopsTheWork();
    void weightSearchAgreesWithAPlainSearch();
    void textMasksHoldEveryCharacterOfARecord();
    void matchesIn_data();
    void matchesIn();
    void foldsCaseAndAccentsAndShowsDates_data();
    void foldsCaseAndAccentsAndShowsDates();
    void searchesEachGivenFieldApart_data();
    void searchesEachGivenFieldApart();
    void agreesWithAPlainCheckAfterChanges_data();
    void agreesWithAPlainCheckAfterChanges();
};

namespace {

// One character as the find sees it: case aside, and the letter an accented one is made from.
QChar plainFold(QChar c)
{
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_KD);
    QChar base = c;
    if (decomposed.size() > 1 && decomposed.at(0).unicode() < 0x80)
        base = decomposed.at(0);
    return QChar(QChar::toCaseFolded(base.unicode()));
}

QString plainFold(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += plainFold(c);
    return out;
}

bool plainMatch(const MemTable &table, quint32 id, const std::vector<const MemField *> &fields, const QString &text)
{
    const QString needle = plainFold(text);
    for (const MemField *f : fields) {
        if (plainFold(table.text(id, f)).contains(needle))
            return true;
    }
    return false;
}

const QString Letters = QStringLiteral("aAàÀeEéÈiIìoOòuUùcCçnNñ 0123/:pm");

QString randomText(QRandomGenerator &rng, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += Letters.at(int(rng.bounded(qsizetype(Letters.size()))));
    return s;
}

QString randomRecord(QRandomGenerator &rng)
{
    // Some calls come years later, with days the find's memory of days keeps in the same place.
    const QDate day = QDate(2023, 1, 1).addDays(rng.bounded(800) + (rng.bounded(4) == 0 ? 4096 : 0));
    // Half of the calls have a time, shown after the date; many share their hour and minute.
    const QTime at(int(rng.bounded(24)), int(rng.bounded(4)) * 15, int(rng.bounded(60)));
    const QString time = rng.bounded(2) == 0 ? QString() : at.toString(u"'T'HH:mm:ss");
    return randomText(rng, 1 + int(rng.bounded(6))) + u"|" + randomText(rng, 2) + u"|" + randomText(rng, int(rng.bounded(5)))
         + u"|" + day.toString(Qt::ISODate) + time + u"|" + randomText(rng, 3);
}

// The names of the calls a find of text in fields lets through, in store order.
QStringList namesFound(GridFixture &fx, std::vector<const MemField *> fields, const QString &text)
{
    GridDataController rows;
    rows.setDataSource(&fx.source);
    GridFind f(&rows);
    f.setFields(std::move(fields));
    f.setText(text);
    QStringList found;
    for (const quint32 id : fx.table.recordOrder()) {
        if (f.accepts(id))
            found << fx.nameOf(id);
    }
    return found;
}

enum class Change { Add, Edit, Remove };

// Where needle (in weights) first stands in text from position from, weighing every byte.
qsizetype plainIndexIn(const GridTextCollator &collator, const QByteArray &needle, const QByteArray &text, qsizetype from)
{
    for (qsizetype i = from; i + needle.size() <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < needle.size() && collator.primaryWeight(uchar(text[i + k])) == uchar(needle[k]))
            ++k;
        if (k == needle.size())
            return i;
    }
    return -1;
}

} // namespace

void tst_GridFind::chunksCoverEveryItemOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("chunkSize");
    QTest::newRow("none") << 0 << 4;
    QTest::newRow("fewer than a chunk") << 3 << 4;
    QTest::newRow("whole chunks") << 64 << 4;
    QTest::newRow("a last chunk cut short") << 1001 << 7;
    QTest::newRow("one item a chunk") << 50 << 1;
}

void tst_GridFind::chunksCoverEveryItemOnce()
{
    QFETCH(int, count);
    QFETCH(int, chunkSize);
    std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
    std::vector<std::pair<size_t, size_t>> bounds(size_t(count) + 1);
    std::atomic<int> workers{0};
    const size_t chunks = forEachChunk(size_t(count), size_t(chunkSize), [&] {
        ++workers;
        return [&](size_t chunk, size_t begin, size_t end) {
            bounds[chunk] = {begin, end};
            for (size_t i = begin; i < end; ++i)
                ++seen[i];
        };
    });
    QVERIFY(workers >= 1 && workers <= int(std::max<size_t>(chunks, 1)));
    QCOMPARE(chunks, size_t(std::max(1, (count + chunkSize - 1) / chunkSize)));
    for (int i = 0; i < count; ++i)
        QCOMPARE(seen[size_t(i)].load(), 1);
    // Chunks follow each other in the order of their numbers.
    for (size_t c = 1; c < chunks; ++c)
        QCOMPARE(bounds[c].first, bounds[c - 1].second);
}

void tst_GridFind::aChunkThatThrowsStopsTheWork()
{
    bool thrown = false;
    try {
        forEachChunk(1000, 10, [] {
            return [](size_t chunk, size_t, size_t) {
                if (chunk == 42)
                    throw std::runtime_error("chunk 42");
            };
        });
    } catch (const std::runtime_error &e) {
        thrown = QByteArray(e.what()) == "chunk 42";
    }
    QVERIFY(thrown);
}

// Texts of every length around the sixteen bytes weighed at once, needles cut from them (so that
// matches stand at every place) or made up, and starts anywhere.
void tst_GridFind::weightSearchAgreesWithAPlainSearch()
{
    QRandomGenerator rng(1213);
    const GridTextCollator collator;
    const QByteArray alphabet = AnsiCodec::fromUnicode(Letters) + QByteArray("\xb2\xaa\x01Zz");
    for (int round = 0; round < 4000; ++round) {
        QByteArray text;
        for (int i = int(rng.bounded(70)); i > 0; --i)
            text += alphabet.at(int(rng.bounded(qsizetype(alphabet.size()))));
        QByteArray typed;
        const int length = 1 + int(rng.bounded(5));
        if (text.size() >= length && rng.bounded(3) != 0) {
            typed = text.mid(rng.bounded(text.size() - length + 1), length);
        } else {
            for (int i = 0; i < length; ++i)
                typed += alphabet.at(int(rng.bounded(qsizetype(alphabet.size()))));
        }
        QByteArray needle;
        for (const char c : typed)
            needle += char(collator.primaryWeight(uchar(c)));
        const GridWeightSearch search(collator, needle);
        const qsizetype from = text.isEmpty() ? 0 : rng.bounded(text.size());
        QCOMPARE(search.indexIn(text, from), plainIndexIn(collator, needle, text, from));
    }
}

// Each character at every place of texts of every length, in every field; and a letter the
// texts lack is known to be missing.
void tst_GridFind::textMasksHoldEveryCharacterOfARecord()
{
    QRandomGenerator rng(99);
    GridFixture fx;
    for (int i = 0; i < 300; ++i) {
        QStringList fields;
        for (int f = 0; f < 5; ++f)
            fields << (f == 3 ? QString() : randomText(rng, int(rng.bounded(10))));
        fx.add(fields.join(QLatin1Char('|')));
    }
    const GridTextCollator collator;
    GridTextMasks masks(collator);
    masks.build(fx.table, 64);
    QVERIFY(masks.isCurrent(fx.table));
    const auto maskOf = [&collator](QChar c) {
        const char weight = char(collator.primaryWeight(uchar(AnsiCodec::fromUnicode(QString(c)).at(0))));
        return GridTextMasks::maskOfWeights(QByteArrayView(&weight, 1));
    };
    for (const quint32 id : fx.table.recordOrder()) {
        for (const MemField *f : {fx.name, fx.prov, fx.town, fx.contact}) {
            for (const QChar c : fx.table.text(id, f))
                QVERIFY2(masks.mayHold(id, maskOf(c)), qPrintable(fx.table.text(id, f)));
        }
        QVERIFY(!masks.mayHold(id, maskOf(u'x')));
    }
}

void tst_GridFind::matchesIn_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("starts");
    QTest::newRow("twice") << "ros" << "Rossi e ROSSINI" << QList<int>{0, 8};
    QTest::newRow("accent") << "citta" << "CITTÀ DI CASTELLO" << QList<int>{0};
    QTest::newRow("typed accent") << "città" << "Citta" << QList<int>{0};
    QTest::newRow("none") << "xyz" << "Rossi" << QList<int>{};
    QTest::newRow("not in the code page") << "\u4e2d" << "\u4e2d" << QList<int>{};
}

void tst_GridFind::matchesIn()
{
    QFETCH(QString, find);
    QFETCH(QString, shown);
    QFETCH(QList<int>, starts);
    GridFixture fx;
    GridDataController rows;
    rows.setDataSource(&fx.source);
    GridFind f(&rows);
    f.setText(find);
    QList<int> got;
    for (const auto &[start, length] : f.matchesIn(shown)) {
        QCOMPARE(length, int(find.size()));
        got << start;
    }
    QCOMPARE(got, starts);
}

void tst_GridFind::foldsCaseAndAccentsAndShowsDates_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("name part") << "ross" << QStringList{"Rossi", "ROSSINI"};
    QTest::newRow("accent typed without") << "citta" << QStringList{"Bianchi"};
    QTest::newRow("date as shown") << "03/2024" << QStringList{"Rossi", "Verdi"};
    QTest::newRow("time as shown") << "10:3" << QStringList{"Rossi"};
    QTest::newRow("seconds") << ":09" << QStringList{"Bianchi"};
    QTest::newRow("from the date into the time") << "2024 15:0" << QStringList{"Bianchi"};
    QTest::newRow("midnight shows no time") << "00:00" << QStringList{};
    QTest::newRow("no such text") << "zzz" << QStringList{};
}

void tst_GridFind::foldsCaseAndAccentsAndShowsDates()
{
    QFETCH(QString, find);
    QFETCH(QStringList, names);
    GridFixture fx({"Rossi|MI|Milano|2024-03-12T10:30:00|", "ROSSINI|RM|Roma|2023-03-05|",
                    "Bianchi|PG|CITTÀ DI CASTELLO|2024-04-02T15:05:09|", "Verdi|MI|Milano|2024-03-20|"});
    QCOMPARE(namesFound(fx, {fx.name, fx.town, fx.when}, find), names);
}

// The texts of a record lie one after the other in the store: a match must not run from one
// field into the next, nor be found in a field that is not searched.
void tst_GridFind::searchesEachGivenFieldApart_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("in a searched field") << "milan" << QStringList{"Rossi"};
    QTest::newRow("from the name into the province") << "ssixy" << QStringList{};
    QTest::newRow("from the province into the town") << "ymil" << QStringList{};
    QTest::newRow("in the province, not searched") << "mi" << QStringList{"Rossi"};
    QTest::newRow("in the last field, not searched") << "zeta" << QStringList{};
    QTest::newRow("from the last searched field into the next") << "pisaz" << QStringList{};
    QTest::newRow("the whole name") << "verdi" << QStringList{"Verdi"};
}

void tst_GridFind::searchesEachGivenFieldApart()
{
    QFETCH(QString, find);
    QFETCH(QStringList, names);
    GridFixture fx({"Rossi|XY|Milano||Zeta", "Verdi|MI|Pisa||Zeta"});
    QCOMPARE(namesFound(fx, {fx.name, fx.town}, find), names);
}

void tst_GridFind::agreesWithAPlainCheckAfterChanges_data()
{
    QTest::addColumn<int>("chunkSize");
    QTest::addColumn<QString>("timeFormat");
    QTest::newRow("on one thread") << 1000000 << "HH:mm:ss";
    QTest::newRow("shared out among threads") << 8 << "HH:mm:ss";
    QTest::newRow("times with AM and PM") << 8 << "hh:mm:ss AP";
}

// Random posts and deletes, and texts typed one character at a time (each extends the last, so
// the find narrows) or anew; the rows the list keeps must be those a plain check picks, and a
// call posted or deleted while the text stands is found or left out at once.
void tst_GridFind::agreesWithAPlainCheckAfterChanges()
{
    QFETCH(int, chunkSize);
    QFETCH(QString, timeFormat);
    QRandomGenerator rng(4711);
    GridFixture fx;
    fx.table.setRegionalSettings(RegionalSettings(QStringLiteral("dd/MM/yyyy"), timeFormat));
    for (int i = 0; i < 200; ++i)
        fx.add(randomRecord(rng));
    fx.table.first();
    GridDataController rows;
    rows.setDataSource(&fx.source);
    const std::vector<const MemField *> fields{fx.name, fx.prov, fx.town, fx.when};
    auto find = std::make_shared<GridFind>(&rows);
    find->setFields(fields);
    find->setChunkSize(chunkSize);
    const auto install = [&rows, find] {
        rows.setRowFilter([find](quint32 id) { return find->accepts(id); },
                          [find](quint32 id, bool removed) { find->followStoredChange(id, removed); });
    };
    const auto listedAsAPlainCheckSays = [&](const QString &when) {
        std::set<quint32> expected;
        for (const quint32 id : fx.table.recordOrder()) {
            if (plainMatch(fx.table, id, fields, find->text()))
                expected.insert(id);
        }
        std::set<quint32> listed;
        for (int i = 0; i < rows.recordCount(); ++i)
            listed.insert(rows.recordIdAt(i));
        if (listed != expected)
            qWarning("%s, text \"%s\": %zu listed, %zu expected", qPrintable(when), qPrintable(find->text()), listed.size(),
                     expected.size());
        return listed == expected;
    };
    // A new call, or a call chosen at random changed or deleted.
    const auto makeChange = [&](Change what) {
        if (what == Change::Add) {
            fx.add(randomRecord(rng));
            return;
        }
        fx.table.moveTo(int(rng.bounded(fx.table.recordCount())));
        if (what == Change::Edit) {
            fx.table.edit();
            fx.set(randomRecord(rng));
            fx.table.post();
        } else {
            fx.table.remove();
        }
    };
    install();
    for (int round = 0; round < 60; ++round) {
        for (int change = int(rng.bounded(6)); change > 0; --change) {
            const Change what = Change(rng.bounded(3));
            makeChange(fx.table.recordCount() < 20 ? Change::Add : what);
        }
        const QStringList often = {QStringLiteral("/20"), QStringLiteral("3 1"), QStringLiteral(":1"), QStringLiteral("pm")};
        const QString typed = rng.bounded(3) == 0 ? often.at(int(rng.bounded(often.size())))
                                                  : randomText(rng, 1 + int(rng.bounded(3)));
        for (int length = 1; length <= typed.size(); ++length) {
            find->setText(typed.left(length));
            install();
            QVERIFY2(listedAsAPlainCheckSays(QStringLiteral("round %1").arg(round)), "typed");
        }
        // Changes while the text stands, one at a time: the list follows each.
        for (const Change change : {Change::Add, Change::Edit, Change::Remove}) {
            makeChange(change);
            QVERIFY2(listedAsAPlainCheckSays(QStringLiteral("round %1, change %2").arg(round).arg(int(change))), "followed");
        }
    }
}

QTEST_GUILESS_MAIN(tst_GridFind)
#include "tst_gridfind.moc"
