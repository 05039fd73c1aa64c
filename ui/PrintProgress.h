#pragma once

#include <QPointer>
#include <memory>

class QProgressDialog;
class QWidget;

// How far a long print has gone, in a modal bar with Annulla. Between steps the events are
// processed, so that the program answers its window and a termination signal; the print stops
// when the user cancels or the program is asked to end.
class PrintProgress
{
public:
    // shown: whether the bar appears (a short print only processes the events).
    PrintProgress(QWidget *parent, bool shown);
    ~PrintProgress();
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

    // False once the print is to stop.
    bool step(int done, int total);

private:
    QPointer<QProgressDialog> m_dialog;
    bool m_canceled = false;
};
