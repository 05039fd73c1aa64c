#include "ArchiveFileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

ArchiveFileLock::ArchiveFileLock(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    // A file this copy may only read still takes a read lock, which a writing copy's lock excludes.
    short type = F_WRLCK;
    m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) {
        type = F_RDLCK;
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (m_fd < 0)
        return;
    struct flock whole = {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET; // from the start to the end, however the file grows
    if (::fcntl(m_fd, F_OFD_SETLK, &whole) == 0) {
        m_state = State::Held;
        return;
    }
    if (errno == EAGAIN || errno == EACCES)
        m_state = State::HeldElsewhere;
    ::close(m_fd);
    m_fd = -1;
}

ArchiveFileLock::~ArchiveFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
