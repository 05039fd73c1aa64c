#pragma once

#include "platform/grid/GridExportWriter.h"

#include <QString>
#include <functional>
#include <vector>

class GridBandedTableView;
class MemField;

// Writes the calls a view lists to a spreadsheet file: the records in the list's order (filter,
// sort and grouping applied, group rows left out), the columns shown in their order on screen
// under their captions, each cell as the list shows it - date-times as real dates where the file
// has them. What is listed is taken when the export is made; the list must not change while it
// is written.
class GridSpreadsheetExport
{
public:
    enum class Format { Workbook, Csv };
    enum class Outcome { Written, Cancelled };
    // Told how many records are written of how many, every ProgressStep records and at the end;
    // false cancels the export, which then leaves no file behind.
    using Progress = std::function<bool(int written, int total)>;
    static constexpr int ProgressStep = 2000;

    explicit GridSpreadsheetExport(const GridBandedTableView &view);

    int recordCount() const { return int(m_records.size()); }
    const std::vector<GridExportColumn> &columns() const { return m_columns; }

    // A name ending in ".csv" (any case) is written as CSV, any other as a workbook.
    static Format formatOf(const QString &fileName);

    // Throws DataError when the file cannot be written, or when a workbook would need more rows
    // than its sheet holds (before any file is made).
    Outcome write(const QString &fileName, Format format, const Progress &progress = {}) const;
    Outcome write(GridExportWriter &writer, const Progress &progress = {}) const;

private:
    struct Source
    {
        const MemField *field;
        bool dateTime;
    };
    GridExportColumn::Kind kindOf(const MemField *field) const;

    const GridBandedTableView &m_view;
    std::vector<quint32> m_records;
    std::vector<Source> m_sources;
    std::vector<GridExportColumn> m_columns;
};
