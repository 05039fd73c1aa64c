#include "GridFixture.h"

#include "platform/grid/GridDataController.h"
#include "platform/grid/GridFind.h"

#include <QRandomGenerator>
#include <QTest>
#include <set>

// The find against a plain check of every record, after the table changed under it.
class tst_GridFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesIn_data();
    void matchesIn();
    void foldsCaseAndAccentsAndShowsDates_data();
    void foldsCaseAndAccentsAndShowsDates();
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

const QString Letters = QStringLiteral("aAàÀeEéÈiIìoOòuUùcCçnNñ 0123/");

QString randomText(QRandomGenerator &rng, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += Letters.at(int(rng.bounded(qsizetype(Letters.size()))));
    return s;
}

QString randomRecord(QRandomGenerator &rng)
{
    const QDate day = QDate(2023, 1, 1).addDays(rng.bounded(800));
    return randomText(rng, 1 + int(rng.bounded(6))) + u"|" + randomText(rng, 2) + u"|" + randomText(rng, int(rng.bounded(5)))
         + u"|" + day.toString(Qt::ISODate) + u"|" + randomText(rng, 3);
}

} // namespace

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
    QTest::newRow("no such text") << "zzz" << QStringList{};
}

void tst_GridFind::foldsCaseAndAccentsAndShowsDates()
{
    QFETCH(QString, find);
    QFETCH(QStringList, names);
    GridFixture fx({"Rossi|MI|Milano|2024-03-12|", "ROSSINI|RM|Roma|2023-03-05|", "Bianchi|PG|CITTÀ DI CASTELLO|2024-04-02|",
                    "Verdi|MI|Milano|2024-03-20|"});
    GridDataController rows;
    rows.setDataSource(&fx.source);
    GridFind f(&rows);
    f.setFields({fx.name, fx.town, fx.when});
    f.setText(find);
    QStringList found;
    for (const quint32 id : fx.table.recordOrder()) {
        if (f.accepts(id))
            found << fx.nameOf(id);
    }
    QCOMPARE(found, names);
}

// Random posts and deletes, and texts typed one character at a time (each extends the last, so
// the find narrows) or anew; the rows the list keeps must be those a plain check picks.
void tst_GridFind::agreesWithAPlainCheckAfterChanges()
{
    QRandomGenerator rng(4711);
    GridFixture fx;
    for (int i = 0; i < 200; ++i)
        fx.add(randomRecord(rng));
    fx.table.first();
    GridDataController rows;
    rows.setDataSource(&fx.source);
    const std::vector<const MemField *> fields{fx.name, fx.prov, fx.town, fx.when};
    auto find = std::make_shared<GridFind>(&rows);
    find->setFields(fields);
    rows.setRowFilter([find](quint32 id) { return find->accepts(id); });
    for (int round = 0; round < 60; ++round) {
        for (int change = int(rng.bounded(6)); change > 0; --change) {
            const int what = int(rng.bounded(3));
            if (what == 0 || fx.table.recordCount() < 20) {
                fx.add(randomRecord(rng));
            } else {
                fx.table.moveTo(int(rng.bounded(fx.table.recordCount())));
                if (what == 1) {
                    fx.table.edit();
                    fx.set(randomRecord(rng));
                    fx.table.post();
                } else {
                    fx.table.remove();
                }
            }
        }
        const QString typed = rng.bounded(4) == 0 ? QStringLiteral("/20") : randomText(rng, 1 + int(rng.bounded(3)));
        for (int length = 1; length <= typed.size(); ++length) {
            const QString text = typed.left(length);
            find->setText(text);
            rows.setRowFilter([find](quint32 id) { return find->accepts(id); });
            std::set<quint32> expected;
            for (const quint32 id : fx.table.recordOrder()) {
                if (plainMatch(fx.table, id, fields, text))
                    expected.insert(id);
            }
            std::set<quint32> listed;
            for (int i = 0; i < rows.recordCount(); ++i)
                listed.insert(rows.recordIdAt(i));
            QVERIFY2(listed == expected, qPrintable(QStringLiteral("round %1, text \"%2\": %3 listed, %4 expected")
                                                        .arg(round).arg(text).arg(listed.size()).arg(expected.size())));
        }
        // A change while the text stands: the new or changed record is tested as it is posted.
        fx.add(randomRecord(rng));
        const quint32 added = fx.table.recordOrder().back();
        QCOMPARE(rows.indexOfRecord(added) >= 0, plainMatch(fx.table, added, fields, find->text()));
    }
}

QTEST_GUILESS_MAIN(tst_GridFind)
#include "tst_gridfind.moc"
