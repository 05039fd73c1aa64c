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

// Opens dm's store empty and appends count calls to it, as reading the archive would.
inline void fill(TDM1 &dm, int count)
{
    MemTable &table = *dm.ScadData;
    table.close();
    table.open();
    QRandomGenerator rng(20240325);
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
                field->setAsAnsi(provinces[rng.bounded(15)]);
            } else if (field == dm.ScadDataproduttore) {
                field->setAsAnsi(makers[rng.bounded(10)]);
            } else if (field == dm.ScadDataRagioneSociale) {
                field->setAsAnsi(QByteArray(randomWord(rng, 6) + ' ' + randomWord(rng, 7)));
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
