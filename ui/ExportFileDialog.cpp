/*
 * A save dialog for the call export that offers a workbook filter and a CSV filter. The default
 * suffix follows whichever filter is selected. ask() returns the chosen path with a suffix, or an
 * empty string when the user cancels.
 */
#include "ExportFileDialog.h"

#include <QFileInfo>

const QString ExportFileDialog::WorkbookFilter = QStringLiteral("Cartella di lavoro Excel (*.xlsx)");
const QString ExportFileDialog::CsvFilter = QStringLiteral("CSV (separato da punto e virgola) (*.csv)");

namespace {

// Any filter other than CSV means a workbook.
QString suffixOf(const QString &filter)
{
    return filter == ExportFileDialog::CsvFilter ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

} // namespace

ExportFileDialog::ExportFileDialog(QWidget *parent, const QString &proposedFile)
    : QFileDialog(parent, QStringLiteral("Esporta le chiamate"))
{
    setObjectName(QStringLiteral("ExportFileDialog"));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({WorkbookFilter, CsvFilter});
    // The first filter matches the proposed name, so "Chiamate.xlsx" opens under the workbook
    // filter.
    selectNameFilter(proposedFile.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? CsvFilter : WorkbookFilter);
    setDefaultSuffix(suffixOf(selectedNameFilter()));
    // The default suffix is kept in step whenever the user picks another filter.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString &filter) { setDefaultSuffix(suffixOf(filter)); });
    setDirectory(QFileInfo(proposedFile).absolutePath());
    selectFile(QFileInfo(proposedFile).fileName());
}

QString ExportFileDialog::withSuffix(const QString &fileName, const QString &filter)
{
    // A name that already ends in either suffix is kept as it is, whatever the filter. Otherwise
    // the filter's suffix is added: "report" under CSV becomes "report.csv", and "a.txt" under the
    // workbook filter becomes "a.txt.xlsx".
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return fileName;
    return fileName + QLatin1Char('.') + suffixOf(filter);
}

QString ExportFileDialog::ask(QWidget *parent, const QString &proposedFile)
{
    ExportFileDialog dialog(parent, proposedFile);
    // The empty result tells the caller that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return withSuffix(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
}
