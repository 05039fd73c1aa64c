#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end the program the ordinary way, so the archive is written: the
// handler only sets the stop request and writes a byte into a pipe, and the event loop does the
// rest. Long work on the GUI thread looks at the stop request and gives up, so the loop is
// reached within moments whatever the program was doing.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool requested() const { return m_requested; }

Q_SIGNALS:
    void terminationRequested();

private:
    void onSignal();

    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
