#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// The copy of the program that holds an archive listens on a local socket named after it, so
// that a second start on the same archive brings that copy's window forward and ends quietly,
// instead of telling the user the archive is in use.
class RunningCopy : public QObject
{
    Q_OBJECT

public:
    // The socket's name for a program folder: the same for every path to its archive, and per user.
    static QString nameFor(const QString &programFolder);

    explicit RunningCopy(const QString &name, QObject *parent = nullptr);
    ~RunningCopy() override;

    // Starts listening; a name left by a copy that was killed is taken over. Only the copy that
    // holds the archive's lock calls it.
    bool listen();

    // In a second copy: asks the running one to come forward. True once it has answered.
    static bool askToComeForward(const QString &name, int timeoutMs);

Q_SIGNALS:
    void comeForwardRequested();

private:
    void answer();

    QString m_name;
    QLocalServer *m_server;
};
