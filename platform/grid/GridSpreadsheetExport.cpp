/*
 * Snapshots a view's list for export. The constructor keeps the ids of the listed records in order
 * and, for each shown column, its field, whether it holds date-times, and the caption, kind and
 * pixel width the writer needs. write(fileName) picks a CSV or workbook writer and hands off to
 * write(writer), which walks the snapshot row by row and asks the table for each cell. Date-time
 * cells reach the writer both as their stored key and as the text the list shows.
 */
#include "GridSpreadsheetExport.h"

#include "GridBandedTableView.h"
#include "GridColumn.h"
#include "GridCsvWriter.h"
#include "GridDataController.h"
#include "GridLayout.h"
#include "GridXlsxWriter.h"

#include "platform/memdata/DataError.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QLocale>
#include <memory>

GridSpreadsheetExport::GridSpreadsheetExport(const GridBandedTableView &view) : m_view(view)
{
    const GridDataController *controller = view.controller();
    m_records.reserve(size_t(controller->recordCount()));
    for (int i = 0; i < controller->recordCount(); ++i)
        m_records.push_back(controller->recordIdAt(i));
    const GridLayout &layout = view.gridLayout();
    // Without a table no column has a field, so every cell is written empty.
    const bool bound = controller->table() != nullptr;
    for (const int c : layout.shownColumns()) {
        const GridColumn *column = view.column(c);
        const MemField *field = bound ? column->field() : nullptr;
        const bool dateTime = field && field->kind() == FieldKind::DateTime;
        m_sources.push_back(Source{field, dateTime});
        m_columns.push_back(GridExportColumn{column->displayCaption(),
                                             dateTime ? kindOf(field) : GridExportColumn::Kind::Text,
                                             layout.columnPixelWidth(c)});
    }
}

GridExportColumn::Kind GridSpreadsheetExport::kindOf(const MemField *field) const
{
    // The list shows a date-time without its time when the time is midnight: a column where every
    // value is so shows dates alone, and its cells are dates.
    const MemTable *table = m_view.controller()->table();
    // One value with a time other than midnight makes the whole column date-time; a column holding
    // only nulls, or only midnights, becomes dates.
    for (const quint32 id : m_records) {
        const qint64 key = table->number(id, field);
        if (key != DateTimeKey::Null && DateTimeKey::msOfDay(key) != 0)
            return GridExportColumn::Kind::DateTime;
    }
    return GridExportColumn::Kind::Date;
}

GridSpreadsheetExport::Format GridSpreadsheetExport::formatOf(const QString &fileName)
{
    // "list.CSV" gives Csv; "list.xlsx", or a name with no extension, gives Workbook.
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? Format::Csv : Format::Workbook;
}

GridSpreadsheetExport::Outcome GridSpreadsheetExport::write(const QString &fileName, Format format,
                                                            const Progress &progress) const
{
    std::unique_ptr<GridExportWriter> writer;
    if (format == Format::Csv) {
        writer = std::make_unique<GridCsvWriter>(fileName);
    } else {
        // Checked before the writer is made, so an oversized workbook leaves no file.
        if (recordCount() > GridXlsxWriter::MaximumRows) {
            const QLocale locale;
            throw DataError(ComponentTexts::text(GridTexts::TooManyRowsForSheet)
                                .arg(locale.toString(recordCount()), locale.toString(GridXlsxWriter::MaximumRows)));
        }
        const MemTable *table = m_view.controller()->table();
        // Dates and times take the table's regional formats, or default ones for a view without a
        // table.
        const RegionalSettings regional = table ? table->regionalSettings() : RegionalSettings();
        writer = std::make_unique<GridXlsxWriter>(fileName, regional.shortDateFormat(), regional.longTimeFormat());
    }
    return write(*writer, progress);
}

GridSpreadsheetExport::Outcome GridSpreadsheetExport::write(GridExportWriter &writer, const Progress &progress) const
{
    const MemTable *table = m_view.controller()->table();
    const int total = recordCount();
    writer.begin(m_columns);
    for (int i = 0; i < total; ++i) {
        // Progress is not asked at the start but every ProgressStep records: with 4500 records it
        // is told 2000 and 4000 as those rows are reached, then 4500 of 4500 once all are written.
        // A false at any call cancels.
        if (progress && i % ProgressStep == 0 && i > 0 && !progress(i, total)) {
            writer.cancel();
            return Outcome::Cancelled;
        }
        const quint32 id = m_records[size_t(i)];
        for (const Source &source : m_sources) {
            // A column without a field still writes a cell, so every row keeps its columns
            // aligned.
            if (!source.field)
                writer.text(QString());
            else if (source.dateTime)
                writer.dateTime(table->number(id, source.field), table->text(id, source.field));
            else
                writer.text(table->text(id, source.field));
        }
        writer.endRow();
    }
    if (progress && !progress(total, total)) {
        writer.cancel();
        return Outcome::Cancelled;
    }
    writer.finish();
    return Outcome::Written;
}
