/*
 * Backs the filter drop-down: rows 0 to 3 are the fixed entries, and the rows after them are a
 * column's distinct values. fill() copies those values out of a GridColumnValues into one of two
 * vectors, texts for text fields and keys otherwise. The other vector stays empty, which is how
 * text() and value() tell which one to read. Texts of date-times are formatted on request from the
 * table's regional settings.
 */
#include "GridFilterValueModel.h"

#include "GridColumnValues.h"
#include "GridTextCollator.h"

#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/FilterTexts.h"

#include <algorithm>

GridFilterValueModel::GridFilterValueModel(QObject *parent) : QAbstractListModel(parent) {}

void GridFilterValueModel::clear()
{
    beginResetModel();
    m_table = nullptr;
    m_field = nullptr;
    m_texts.clear();
    m_keys.clear();
    endResetModel();
}

void GridFilterValueModel::fill(const MemTable *table, const MemField *field)
{
    // A missing table or field empties the model, leaving only the four fixed rows.
    if (!table || !field) {
        clear();
        return;
    }
    // Builds the distinct values on the spot from the records, with a default-constructed
    // collator.
    const GridTextCollator collator;
    fill(GridColumnValues(*table, *field, collator), table);
}

void GridFilterValueModel::fill(const GridColumnValues &values, const MemTable *table)
{
    beginResetModel();
    m_table = table;
    m_field = &values.field();
    m_texts.clear();
    m_keys.clear();
    // In the values' own order; blanks have their own entry, and values no call holds any more
    // are not offered.
    const bool text = m_field->kind() == FieldKind::Text;
    for (int rank = 0; rank < values.valueCount(); ++rank) {
        if (values.recordCountAt(rank) == 0)
            continue;
        if (text) {
            const QByteArrayView t = values.textAt(rank);
            // An empty text counts as blank and is left to the (Blanks) entry.
            if (!t.isEmpty())
                m_texts.push_back(AnsiCodec::toUnicode(t));
        } else if (values.numberAt(rank) != DateTimeKey::Null) {
            m_keys.push_back(values.numberAt(rank));
        }
    }
    endResetModel();
}

int GridFilterValueModel::valueCount() const
{
    return int(m_texts.size() + m_keys.size());
}

int GridFilterValueModel::rowCount(const QModelIndex &parent) const
{
    // For example, 3 values give 4 + 3 = 7 rows. A valid parent has no rows, as a flat list needs.
    return parent.isValid() ? 0 : FirstValue + valueCount();
}

QString GridFilterValueModel::text(int row) const
{
    switch (entryOf(row)) {
    case All: return ComponentTexts::text(FilterTexts::DropDownAll);
    case Custom: return ComponentTexts::text(FilterTexts::DropDownCustom);
    case Blanks: return ComponentTexts::text(FilterTexts::DropDownBlanks);
    case NonBlanks: return ComponentTexts::text(FilterTexts::DropDownNonBlanks);
    case FirstValue: break;
    }
    // Row 4 is value 0, so row 6 reads element 2.
    const size_t i = size_t(row - FirstValue);
    if (!m_texts.empty())
        return m_texts[i];
    const qint64 key = m_keys[i];
    return m_field->kind() == FieldKind::DateTime ? m_table->regionalSettings().format(key) : QString::number(key);
}

QVariant GridFilterValueModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give an empty variant instead of reading out of range.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return text(index.row());
    return {};
}

FilterValue GridFilterValueModel::value(int row) const
{
    const size_t i = size_t(row - FirstValue);
    if (!m_texts.empty())
        return FilterValue(m_texts[i]);
    const qint64 key = m_keys[i];
    // Date-times as the store holds them, so that equality is exact to the millisecond.
    if (m_field->kind() == FieldKind::DateTime)
        return FilterValue(DateTimeKey::toDateTime(key), text(row));
    return FilterValue(key, text(row));
}

int GridFilterValueModel::rowOfText(const QString &wanted) const
{
    // The search runs over every row, fixed entries included, so a text equal to a fixed caption
    // finds that entry first.
    for (int r = 0; r < rowCount(); ++r) {
        if (text(r) == wanted)
            return r;
    }
    return -1;
}
