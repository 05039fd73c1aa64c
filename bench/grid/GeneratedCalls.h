#pragma once

// The generated calls the grid benchmarks run on: the data module's store filled with random but
// plausible values, shown in the program's own call list.

#include "data/UDM1.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridStyleRepository.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/FieldKind.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ui/CallListBuilder.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

namespace GeneratedCalls {

inline const char *const provinces[] = {"MI", "TO", "RM", "NA", "BO", "FI", "VE", "GE", "PA", "BA", "CA", "TS", "PD", "VR", "BS"};
inline const char *const makers[] = {"Epson", "Canon", "HP", "Brother", "Samsung", "Lexmark", "Kyocera", "Ricoh", "Xerox", "Olivetti"};

inline QByteArray randomWord(QRandomGenerator &rng, int length)
{
    static const char letters[] = "abcdefghilmnoprstuvz";
    QByteArray w;
    w.append(char('A' + rng.bounded(26)));
    for (int i = 1; i < length; ++i)
        w.append(letters[rng.bounded(20)]);
    return w;
}

// A pool of words and a skewed choice among them: a few customers and towns call often, most
// rarely, as in a real archive (about 1,100 calls per name at a million calls).
class SkewedPool
{
public:
    SkewedPool(QRandomGenerator &rng, int size, int wordLength, int words)
    {
        for (int i = 0; i < size; ++i) {
            QByteArray text = randomWord(rng, wordLength);
            for (int w = 1; w < words; ++w)
                text += ' ' + randomWord(rng, wordLength + w);
            m_texts.push_back(text);
        }
    }
    // Squaring a uniform draw favours the first entries: the first tenth takes about a third.
    const QByteArray &pick(QRandomGenerator &rng) const
    {
        const double u = rng.generateDouble();
        return m_texts[std::min(size_t(u * u * double(m_texts.size())), m_texts.size() - 1)];
    }

private:
    std::vector<QByteArray> m_texts;
};

inline QByteArray digits(QRandomGenerator &rng, int length)
{
    QByteArray d;
    for (int i = 0; i < length; ++i)
        d.append(char('0' + rng.bounded(10)));
    return d;
}

// Opens dm's store empty and appends count calls to it, as reading the archive would.
inline void fill(TDM1 &dm, int count)
{
    MemTable &table = *dm.ScadData;
    table.close();
    table.open();
    QRandomGenerator rng(20240325);
    const SkewedPool names(rng, std::max(50, count / 1100), 6, 2);
    const SkewedPool towns(rng, std::min(600, std::max(20, count / 100)), 8, 1);
    const SkewedPool streets(rng, std::max(50, count / 200), 7, 2);
    const SkewedPool articles(rng, 400, 5, 2);
    table.disableControls();
    table.setEventsEnabled(false);
    const qint64 base = DateTimeKey::fromDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    for (int i = 0; i < count; ++i) {
        table.append();
        for (int f = 0; f < table.fieldCount(); ++f) {
            MemField *field = table.field(f);
            if (field->isCalculated())
                continue;
            if (field->kind() == FieldKind::DateTime) {
                field->setAsDateTimeKey(base + qint64(rng.bounded(5 * 365)) * DateTimeKey::MsPerDay + rng.bounded(86400) * 1000);
            } else if (field == dm.ScadDataProvincia) {
                field->setAsAnsi(provinces[std::min(14, int(rng.generateDouble() * rng.generateDouble() * 15))]);
            } else if (field == dm.ScadDataproduttore) {
                field->setAsAnsi(makers[rng.bounded(10)]);
            } else if (field == dm.ScadDataRagioneSociale) {
                field->setAsAnsi(names.pick(rng));
            } else if (field == dm.ScadDataLocalita) {
                field->setAsAnsi(towns.pick(rng));
            } else if (field == dm.ScadDataIndirizzo) {
                field->setAsAnsi(QByteArray(streets.pick(rng) + ' ' + QByteArray::number(1 + rng.bounded(200))));
            } else if (field == dm.ScadDataarticolo) {
                field->setAsAnsi(articles.pick(rng));
            } else if (field == dm.ScadDatacap) {
                field->setAsAnsi(digits(rng, 5));
            } else if (field == dm.ScadDataTelefono1 || field == dm.ScadDataFax1) {
                field->setAsAnsi(QByteArray("0" + digits(rng, 2) + ' ' + digits(rng, 7)));
            } else if (field == dm.ScadDatamatricola) {
                field->setAsAnsi(QByteArray(randomWord(rng, 2).toUpper() + digits(rng, 8)));
            } else if (field->size() <= 2) {
                field->setAsAnsi(rng.bounded(2) ? "S" : "N");
            } else {
                field->setAsAnsi(randomWord(rng, std::min(field->size(), 3 + int(rng.bounded(10)))));
            }
        }
        table.post();
    }
    table.setEventsEnabled(true);
    table.first();
    table.enableControls();
}

// The main window's call list, named and laid out as the program makes it; the caller binds it.
struct CallList
{
    GridStyleRepository styles;
    GridControl grid;
    GridBandedTableView *view;

    explicit CallList(const TDM1 &dm)
    {
        view = CallListBuilder::create(&grid, &styles, dm);
    }
};

} // namespace GeneratedCalls
