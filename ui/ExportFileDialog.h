#pragma once

#include <QFileDialog>
#include <functional>

// The save dialog of the list's export: an Excel workbook or semicolon-separated CSV, the name's
// suffix following the type chosen.
class ExportFileDialog : public QFileDialog
{
    Q_OBJECT

public:
    ExportFileDialog(QWidget *parent, const QString &proposedFile);

    static const QString WorkbookFilter;
    static const QString CsvFilter;

    // Shows the dialog; the name chosen, with its type's suffix, or an empty one when cancelled.
    static QString ask(QWidget *parent, const QString &proposedFile);
    // The name as chosen under filter: one that does not end in a suffix of ours gets the filter's.
    static QString withSuffix(const QString &fileName, const QString &filter);
};

// What asks for the file; a test gives one that answers at once.
using ExportFileChooser = std::function<QString(QWidget *parent, const QString &proposedFile)>;
