#include "InstanceLock.h"

#include "data/UDM1.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

namespace {

// The file the archive's name leads to, through a symlinked folder or archive.
QString realArchive(const QString &programFolder)
{
    const QString target = QFileInfo(programFolder + ArchiveFileName).canonicalFilePath();
    if (!target.isEmpty())
        return target;
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(programFolder) : folder) + u'/' + ArchiveFileName;
}

QString lockName(const QFileInfo &archive)
{
    return archive.completeBaseName() + QStringLiteral(".lock");
}

// The user's state folder for the archive's real folder, made for this user alone: its files
// name the archive and speak of its calls. Empty when it cannot be made.
QString privateStateFolder(const QString &realFolder)
{
    const QString folder = QDir::cleanPath(TDM1::stateFolderFor(realFolder));
    const QString parent = QFileInfo(folder).path();
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QDir().mkpath(QFileInfo(parent).path());
    QDir().mkdir(parent, ownerOnly);
    QDir().mkdir(folder, ownerOnly);
    return QFileInfo(folder).isDir() ? folder + u'/' : QString();
}

// Left by a copy on this computer that has ended: Qt takes such a file over by removing it,
// which a folder that has since become read-only does not allow.
bool leftByAnEndedCopy(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application) && host == QSysInfo::machineHostName() && pid > 0
           && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

InstanceLock::InstanceLock(const QString &programFolder)
{
    const QFileInfo archive(realArchive(programFolder));
    if (!takeLockFile(archive.path() + u'/' + lockName(archive))) {
        const QString state = privateStateFolder(archive.path());
        if (!state.isEmpty())
            takeLockFile(state + lockName(archive));
    }
    if (m_heldElsewhere)
        return;
    m_archiveLock = std::make_unique<ArchiveFileLock>(archive.filePath());
    m_heldElsewhere = m_archiveLock->state() == ArchiveFileLock::State::HeldElsewhere;
    if (m_heldElsewhere)
        m_lockFile.reset(); // a refused copy holds nothing while its box is up
}

bool InstanceLock::takeLockFile(const QString &fileName)
{
    auto lock = std::make_unique<QLockFile>(fileName);
    // The lock of a copy that was killed is taken over at once: Qt sees its process is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lockFile = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError || leftByAnEndedCopy(*lock))
        return false;
    m_heldElsewhere = true;
    return true;
}
