/*
 * Adapts a MemTable and a list of its fields to the filter's FilterValueSource. Filter column i
 * reads field m_columns[i].field, and the row passed in is the record id. Every reader indexes
 * m_columns directly, so column must lie in [0, columnCount()). distinctValue() lets a filter
 * reuse a grid list's numbering of distinct values when that list shows the same table.
 */
#include "GridFilterSource.h"

#include "GridColumnValues.h"
#include "GridDataController.h"

#include "platform/memdata/MemField.h"
#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/MemTable.h"

GridFilterSource::GridFilterSource(const MemTable *table, std::vector<Column> columns)
    : m_table(table), m_columns(std::move(columns))
{
}

bool GridFilterSource::sameColumns(const std::vector<Column> &columns) const
{
    // Only fields are compared. The same two fields with new captions count as the same, and
    // setColumns() can then swap the captions in.
    if (columns.size() != m_columns.size())
        return false;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field != m_columns[i].field)
            return false;
    }
    return true;
}

FilterFieldKind GridFilterSource::kind(int column) const
{
    switch (m_columns[size_t(column)].field->kind()) {
    case FieldKind::Text: return FilterFieldKind::Text;
    case FieldKind::DateTime: return FilterFieldKind::DateTime;
    // Integer falls through to the Integer result at the end.
    case FieldKind::Integer: break;
    }
    return FilterFieldKind::Integer;
}

QString GridFilterSource::columnName(int column) const
{
    return m_columns[size_t(column)].field->fieldName();
}

QString GridFilterSource::columnCaption(int column) const
{
    const Column &c = m_columns[size_t(column)];
    // An empty caption falls back to the field name.
    return c.caption.isEmpty() ? c.field->fieldName() : c.caption;
}

bool GridFilterSource::isNull(int row, int column) const
{
    return m_table->isNull(quint32(row), m_columns[size_t(column)].field);
}

QStringView GridFilterSource::text(int row, int column, QString &buffer) const
{
    const MemField *field = m_columns[size_t(column)].field;
    // Fields that are not text come formatted by the table, copied into the buffer.
    if (field->kind() != FieldKind::Text) {
        buffer = m_table->text(quint32(row), field);
        return buffer;
    }
    // Decoded into the caller's buffer, whose capacity stays: no allocation a row.
    buffer.resize(0);
    AnsiCodec::appendUnicode(buffer, m_table->ansiText(quint32(row), field));
    return buffer;
}

qint64 GridFilterSource::integer(int row, int column) const
{
    return m_table->number(quint32(row), m_columns[size_t(column)].field);
}

qint64 GridFilterSource::dateTimeKey(int row, int column) const
{
    // The table's keys count milliseconds from Julian day 0, as the filter's do.
    return m_table->number(quint32(row), m_columns[size_t(column)].field);
}

FilterValueSource::DistinctValue GridFilterSource::distinctValue(int row, int column) const
{
    // Returns an empty DistinctValue when no list is set, when the list has been destroyed (the
    // QPointer is then null), or when the list shows another table.
    if (!m_list || m_list->table() != m_table)
        return {};
    const GridColumnValues &values = m_list->columnValues(m_columns[size_t(column)].field);
    // Rows with the same value id in the same generation share a value, which lets the filter test
    // that value once.
    return {values.generation(), int(values.valueIdOf(quint32(row)))};
}
