#pragma once

#include "platform/grid/GridExportWriter.h"

#include <QByteArray>
#include <QSaveFile>

// Comma-separated values as the office's spreadsheet opens them in Italy: UTF-8 with a byte order
// mark, ';' between fields, CR LF after each record, fields quoted where their text needs it
// (RFC 4180), dates and times in the regional form the list shows.
class GridCsvWriter final : public GridExportWriter
{
public:
    explicit GridCsvWriter(const QString &fileName);
    ~GridCsvWriter() override;

    void begin(const std::vector<GridExportColumn> &columns) override;
    void text(QStringView text) override;
    void dateTime(qint64 key, QStringView regional) override;
    void endRow() override;
    void finish() override;
    void cancel() override;

    // The field as written: quoted, with its quotes doubled, when it holds ';', '"', a line
    // break, or blanks at either end.
    static QString field(QStringView text);

private:
    void flush();
    void check(bool ok) const;

    QSaveFile m_file;
    QByteArray m_buffer;
    bool m_rowStarted = false;
    bool m_open = false;
};
