/*
 * A running copy listens on a local socket whose name comes from the archive's real path and the
 * user's id. nameFor gives every path to one archive the same name. listen takes the name over
 * when a killed copy left its socket behind. answer reads one line from each caller and, on the
 * request, emits comeForwardRequested and writes the answer. A second copy calls askToComeForward,
 * which sends the request and waits for that answer.
 */
#include "RunningCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {

// Both are whole lines, newline included, so each side waits for canReadLine and then compares the
// exact bytes.
const QByteArray Request = "avanti\n";
const QByteArray Answer = "ok\n";

} // namespace

QString RunningCopy::nameFor(const QString &programFolder)
{
    // The archive's real file where there is one, as the lock takes it; the folder's otherwise.
    const QFileInfo archive(QDir(programFolder).filePath(QStringLiteral("Chasdata.dat")));
    const QString real = archive.exists() ? archive.canonicalFilePath() : QDir(programFolder).canonicalPath();
    // When neither canonical path exists, the folder as given is hashed; the first 16 hex digits
    // of the SHA-256 keep the name short.
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(real.isEmpty() ? programFolder : real),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    return QStringLiteral("callistro-%1-%2").arg(::getuid()).arg(QString::fromLatin1(key));
}

RunningCopy::RunningCopy(const QString &name, QObject *parent)
    : QObject(parent), m_name(name), m_server(new QLocalServer(this))
{
    // Only this user's copies may ask.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &RunningCopy::answer);
}

RunningCopy::~RunningCopy() = default;

bool RunningCopy::listen()
{
    if (m_server->listen(m_name))
        return true;
    // The lock is ours, so a socket under the name is a killed copy's.
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

void RunningCopy::answer()
{
    // One newConnection signal may stand for several callers, so every pending connection is taken
    // here.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line waits for the next readyRead; any complete line other than Request
            // closes the connection with no answer.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == Request) {
                emit comeForwardRequested();
                socket->write(Answer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool RunningCopy::askToComeForward(const QString &name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // A line may arrive in pieces, and each wait gets the whole timeout again, so the full wait
    // can be longer than timeoutMs.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine() == Answer;
}
