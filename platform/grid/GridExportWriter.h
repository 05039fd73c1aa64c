#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// One column of a spreadsheet export: its caption, how its cells are written, and its width on
// screen.
struct GridExportColumn
{
    enum class Kind { Text, Date, DateTime };
    QString caption;
    Kind kind = Kind::Text;
    int width = 64;
};

// A file the listed calls are written to, one row after another, cell by cell in column order.
// The file is written beside its final name and put in its place only by finish(), so that a
// failure or a cancel leaves any earlier file as it was and no half-written one. Failures raise
// DataError.
class GridExportWriter
{
public:
    virtual ~GridExportWriter() = default;

    virtual void begin(const std::vector<GridExportColumn> &columns) = 0;
    virtual void text(QStringView text) = 0;
    // key as DateTimeKey gives it (DateTimeKey::Null for none); regional is its text as the list
    // shows it.
    virtual void dateTime(qint64 key, QStringView regional) = 0;
    virtual void endRow() = 0;
    virtual void finish() = 0;
    // Also what the destructor does when finish() was not reached.
    virtual void cancel() = 0;
};
