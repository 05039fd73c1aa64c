#pragma once

#include "SampleCall.h"

#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QStringList>

// A small table of calls for the grid tests: each record given as "name|prov|town|yyyy-MM-dd|contact".
struct GridFixture
{
    MemTable table;
    DataSource source;
    MemField *name;
    MemField *prov;
    MemField *town;
    MemField *when;
    MemField *contact;

    explicit GridFixture(const QStringList &records = {})
    {
        name = table.addField(QStringLiteral("Nome"), FieldKind::Text, 70);
        prov = table.addField(QStringLiteral("PR"), FieldKind::Text, 2);
        town = table.addField(QStringLiteral("Localita"), FieldKind::Text, 60);
        when = table.addField(QStringLiteral("Quando"), FieldKind::DateTime);
        contact = table.addField(QStringLiteral("Riferimento1"), FieldKind::Text, 25);
        table.open();
        for (const QString &r : records)
            add(r);
        source.setTable(&table);
        if (!table.isEmpty())
            table.first();
    }

    SampleCall sample() const { return SampleCall{name, prov, town, when, contact}; }
    void set(const QString &record) { sample().write(record); }
    void add(const QString &record) { sample().append(table, record); }

    MemField *fieldNamed(const QString &n) const { return table.fieldByName(n); }
    QString nameOf(quint32 id) const { return table.text(id, name); }
};
