#pragma once

#include "ExportFileDialog.h"

#include <QObject>
#include <QString>

class GridBandedTableView;
class QProgressDialog;

// The export of the listed calls to a spreadsheet file, as the main window offers it: the save
// dialog, then the file written with the busy cursor and, while it takes long, a progress bar
// whose Annulla leaves no file behind. Errors are thrown to the command that runs it.
class CallListExport : public QObject
{
    Q_OBJECT

public:
    CallListExport(GridBandedTableView *view, QWidget *window);

    // Does nothing with no calls in the store, or while an export runs.
    void run();

    // Replaces the save dialog; an empty chooser gives the real one back.
    void setFileChooser(ExportFileChooser chooser) { m_chooser = std::move(chooser); }
    QProgressDialog *progressDialog() const { return m_progress; }
    // "Chiamate.xlsx" in the user's documents folder.
    static QString proposedFile();

private:
    void write(const QString &fileName);

    GridBandedTableView *m_view;
    QWidget *m_window;
    QProgressDialog *m_progress;
    ExportFileChooser m_chooser;
    bool m_running = false;
};
