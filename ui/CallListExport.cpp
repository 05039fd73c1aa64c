#include "CallListExport.h"

#include "platform/editors/MessageBoxes.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridSpreadsheetExport.h"
#include "platform/memdata/MemTable.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QStandardPaths>

namespace {

// Undoes on leaving, also when what it guards throws.
class ScopeExit
{
public:
    explicit ScopeExit(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ~ScopeExit() { m_undo(); }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    std::function<void()> m_undo;
};

} // namespace

CallListExport::CallListExport(GridBandedTableView *view, QWidget *window)
    : QObject(window), m_view(view), m_window(window),
      m_progress(new QProgressDialog(QStringLiteral("Esportazione delle chiamate in corso..."),
                                     QStringLiteral("Annulla"), 0, 1, window))
{
    setObjectName(QStringLiteral("CallListExport"));
    m_progress->setObjectName(QStringLiteral("ExportProgress"));
    m_progress->setWindowTitle(MessageBoxes::applicationTitle());
    // Modal, so that nothing else runs while the events between two stretches of rows are taken.
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setMinimumDuration(500);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // A progress dialog shows itself once its minimum duration has passed since it was made;
    // reset() stops that clock until an export sets a value.
    m_progress->reset();
    m_progress->hide();
    // Esc and the close box mean Annulla too.
    connect(m_progress, &QProgressDialog::rejected, m_progress, &QProgressDialog::cancel);
}

QString CallListExport::proposedFile()
{
    // A home without its documents folder gets the file in the home itself.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QDir folder(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    return folder.filePath(QStringLiteral("Chiamate.xlsx"));
}

void CallListExport::run()
{
    const MemTable *store = m_view->controller()->table();
    if (m_running || !store || store->recordCount() == 0)
        return;
    m_running = true;
    const ScopeExit done([this] { m_running = false; });
    const QString fileName = m_chooser ? m_chooser(m_window, proposedFile()) : ExportFileDialog::ask(m_window, proposedFile());
    if (!fileName.isEmpty())
        write(fileName);
}

void CallListExport::write(const QString &fileName)
{
    const GridSpreadsheetExport exporter(*m_view);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_progress->setRange(0, std::max(exporter.recordCount(), 1));
    m_progress->setValue(0);
    const ScopeExit restore([this] {
        m_progress->reset();
        m_progress->hide();
        QGuiApplication::restoreOverrideCursor();
    });
    exporter.write(fileName, GridSpreadsheetExport::formatOf(fileName), [this](int written, int) {
        // Shown once the export promises to take long; from then on it takes the events.
        m_progress->setValue(written);
        return !m_progress->wasCanceled();
    });
}
