/*
 * Shows a print's progress in an optional modal dialog: each step updates the bar, processes
 * pending events, then reports whether to go on; the destructor deletes the dialog unless it is
 * already gone.
 */
#include "PrintProgress.h"

#include "platform/memdata/StopRequest.h"

#include <QCoreApplication>
#include <QProgressDialog>

PrintProgress::PrintProgress(QWidget *parent, bool shown)
{
    if (!shown)
        return;
    m_dialog = new QProgressDialog(QStringLiteral("Stampa in corso..."), QStringLiteral("Annulla"), 0, 1, parent);
    m_dialog->setObjectName(QStringLiteral("PrintProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Stampa HTML"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
    m_dialog->show();
}

PrintProgress::~PrintProgress()
{
    delete m_dialog.data();
}

bool PrintProgress::step(int done, int total)
{
    if (m_dialog) {
        m_dialog->setMaximum(total);
        m_dialog->setValue(done);
    }
    QCoreApplication::processEvents();
    // A cancel, once seen, stays: every later step returns false too.
    m_canceled = m_canceled || (m_dialog && m_dialog->wasCanceled());
    return !m_canceled && !StopRequest::requested();
}
