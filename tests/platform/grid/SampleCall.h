#pragma once

#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QDateTime>
#include <QStringList>

// The fields a sample call of the grid tests fills: "name|prov|town|yyyy-MM-dd|contact", written
// into the record being edited.
struct SampleCall
{
    MemField *name;
    MemField *prov;
    MemField *town;
    MemField *when;
    MemField *contact;

    void write(const QString &record) const
    {
        const QStringList parts = record.split(QLatin1Char('|'));
        name->setAsString(parts.value(0));
        prov->setAsString(parts.value(1));
        town->setAsString(parts.value(2));
        const QDate d = QDate::fromString(parts.value(3), Qt::ISODate);
        if (d.isValid())
            when->setAsDateTime(QDateTime(d, QTime(0, 0)));
        contact->setAsString(parts.value(4));
    }

    // A new call of the table, holding the record, posted.
    void append(MemTable &table, const QString &record) const
    {
        table.append();
        write(record);
        table.post();
    }
};
