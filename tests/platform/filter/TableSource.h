/*
 * Serves fixed rows to the filter code through the FilterValueSource interface: callers ask for
 * the column count, kind and name, then read each cell by row and column as null, text, integer or
 * date-time key. Column positions follow the Column enum, and the kinds and names tables are
 * indexed by it, so the three must stay in the same order.
 */
#pragma once

#include "platform/memdata/DateTimeKey.h"
#include "platform/filter/FilterValueSource.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

// A small in-memory table for the filter tests: Nome (text), Data (date-time), Numero (integer).
// A null QVariant is a null value.
class TableSource : public FilterValueSource
{
public:
    enum Column { Nome, Data, Numero };

    struct Row
    {
        QString nome;
        QVariant data;
        QVariant numero;
    };

    explicit TableSource(QList<Row> rows = {}) : m_rows(std::move(rows)) {}

    int rowCount() const { return int(m_rows.size()); }

    int columnCount() const override { return 3; }
    FilterFieldKind kind(int column) const override
    {
        // Indexed straight by column with no range check, so column must be 0, 1 or 2.
        static const FilterFieldKind kinds[] = {FilterFieldKind::Text, FilterFieldKind::DateTime,
                                                FilterFieldKind::Integer};
        return kinds[column];
    }
    QString columnName(int column) const override
    {
        static const char *const names[] = {"Nome", "Data", "Numero"};
        return QString::fromLatin1(names[column]);
    }
    QString columnCaption(int column) const override { return columnName(column); }

    bool isNull(int row, int column) const override
    {
        const Row &r = m_rows.at(row);
        switch (column) {
        case Nome:
            // An empty name counts as null; Nome has no separate null state.
            return r.nome.isEmpty();
        case Data:
            return r.data.isNull();
        default:
            return r.numero.isNull();
        }
    }

    // Nome returns a view of the stored string; the other columns format into the caller's buffer
    // and return a view of it, valid only while buffer lives unchanged.
    QStringView text(int row, int column, QString &buffer) const override
    {
        const Row &r = m_rows.at(row);
        switch (column) {
        case Nome:
            return r.nome;
        case Data:
            // A null date gives an empty string; 1 March 2024 10:30 becomes "01/03/2024 10:30:00".
            buffer = r.data.isNull() ? QString() : r.data.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            return buffer;
        default:
            buffer = r.numero.isNull() ? QString() : QString::number(r.numero.toLongLong());
            return buffer;
        }
    }

    // The column is ignored, and a null numero reads as 0, the same as a stored 0, so only isNull
    // tells them apart.
    qint64 integer(int row, int) const override { return m_rows.at(row).numero.toLongLong(); }
    qint64 dateTimeKey(int row, int) const override
    {
        return DateTimeKey::fromDateTime(m_rows.at(row).data.toDateTime());
    }

private:
    QList<Row> m_rows;
};
