/*
 * Builds a small in-memory table of calls for the grid tests, adding five fields (name, province,
 * town, a date-time and a contact) to the inherited table before filling it from the given
 * records.
 */
#pragma once

#include "SampleCall.h"

#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QStringList>

// A small table of calls for the grid tests: each record given as "name|prov|town|yyyy-MM-dd|contact".
struct GridFixture : SampleTable
{
    explicit GridFixture(const QStringList &records = {})
    {
        name = table.addField(QStringLiteral("Nome"), FieldKind::Text, 70);
        prov = table.addField(QStringLiteral("PR"), FieldKind::Text, 2);
        town = table.addField(QStringLiteral("Localita"), FieldKind::Text, 60);
        when = table.addField(QStringLiteral("Quando"), FieldKind::DateTime);
        contact = table.addField(QStringLiteral("Riferimento1"), FieldKind::Text, 25);
        // Runs last, after every field exists to take the records' values.
        fill(records);
    }

    // Looks fields up by the names added above, such as "PR" for prov.
    MemField *fieldNamed(const QString &n) const { return table.fieldByName(n); }
};
