#pragma once

#include "data/UDM1.h"
#include "SampleCall.h"

#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"

#include <QStringList>

// Calls in the data module's store, each record given as "name|prov|town|yyyy-MM-dd|contact";
// the call's other fields stay empty, as a line of the archive that lacks them leaves them.
struct CallListData
{
    TDM1 dm;
    MemTable &table;
    DataSource &source;
    MemField *name;
    MemField *prov;
    MemField *town;
    MemField *when;
    MemField *contact;

    explicit CallListData(const QStringList &records = {})
        : table(*dm.ScadData), source(*dm.DSScad), name(dm.ScadDataRagioneSociale), prov(dm.ScadDataProvincia),
          town(dm.ScadDataLocalita), when(dm.ScadDatadataorichiesta), contact(dm.ScadDataRiferimento1)
    {
        // Dates read and written as dd/MM/yyyy whatever the environment.
        table.setRegionalSettings(RegionalSettings());
        table.open();
        // Without the new-call defaults, so that a call holds only what it is given.
        table.setEventsEnabled(false);
        for (const QString &r : records)
            add(r);
        table.setEventsEnabled(true);
        if (!table.isEmpty())
            table.first();
    }

    SampleCall sample() const { return SampleCall{name, prov, town, when, contact}; }
    void set(const QString &record) { sample().write(record); }
    void add(const QString &record) { sample().append(table, record); }

    QString nameOf(quint32 id) const { return table.text(id, name); }
};
