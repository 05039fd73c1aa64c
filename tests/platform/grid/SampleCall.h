#pragma once

#include "platform/memdata/DataSource.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QDateTime>
#include <QStringList>

// The fields a sample call of the grid tests fills: "name|prov|town|yyyy-MM-dd|contact", the date
// maybe with a time (yyyy-MM-ddTHH:mm:ss), written into the record being edited.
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
        const QStringList dayAndTime = parts.value(3).split(QLatin1Char('T'));
        const QDate d = QDate::fromString(dayAndTime.value(0), Qt::ISODate);
        const QTime t = dayAndTime.size() > 1 ? QTime::fromString(dayAndTime.value(1), Qt::ISODate) : QTime(0, 0);
        if (d.isValid())
            when->setAsDateTime(QDateTime(d, t));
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

// A table of sample calls and its data source. The fixture that derives from it adds the fields,
// points name, prov, town, when and contact at them, and then fills the table.
struct SampleTable
{
    MemTable table;
    DataSource source;
    MemField *name = nullptr;
    MemField *prov = nullptr;
    MemField *town = nullptr;
    MemField *when = nullptr;
    MemField *contact = nullptr;

    SampleCall sample() const { return SampleCall{name, prov, town, when, contact}; }
    void set(const QString &record) { sample().write(record); }
    void add(const QString &record) { sample().append(table, record); }
    QString nameOf(quint32 id) const { return table.text(id, name); }

protected:
    // Opens the table with the records, the cursor on the first.
    void fill(const QStringList &records)
    {
        table.open();
        for (const QString &r : records)
            add(r);
        source.setTable(&table);
        if (!table.isEmpty())
            table.first();
    }
};
