#pragma once

#include "platform/grid/GridExportWriter.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An Excel workbook of one sheet, "Chiamate": a bold header row kept in view with an autofilter,
// texts as texts (leading zeros kept), dates and times as real dates shown in the regional short
// date and long time formats, columns as wide as in the list.
class GridXlsxWriter final : public GridExportWriter
{
public:
    // Formats as QLocale writes them ("dd/MM/yyyy", "HH:mm:ss").
    GridXlsxWriter(const QString &fileName, const QString &shortDateFormat, const QString &longTimeFormat);
    ~GridXlsxWriter() override;

    void begin(const std::vector<GridExportColumn> &columns) override;
    void text(QStringView text) override;
    void dateTime(qint64 key, QStringView regional) override;
    void endRow() override;
    void finish() override;
    void cancel() override;

    // The sheet's own number format for a Qt date or time format ("dd/MM/yyyy HH:mm:ss" gives
    // "dd/mm/yyyy hh:mm:ss").
    static QString numberFormat(const QString &qtFormat);
    // The rows a sheet holds under its header.
    static constexpr int MaximumRows = 1048575;

private:
    void fail(const QString &reason);
    void check(int error);

    QString m_fileName;
    QString m_partName;
    QByteArray m_dateFormat;
    QByteArray m_dateTimeFormat;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_dateCell = nullptr;
    lxw_format *m_dateTimeCell = nullptr;
    std::vector<GridExportColumn> m_columns;
    int m_row = 0;
    int m_column = 0;
};
