#pragma once

#include "platform/memdata/MemField.h"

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
};
