/*
 * Routes each system file call through a fault hook that a test can install process-wide, then
 * builds durable write steps on top of those calls. checked asks the hook before the real call
 * runs. A nonzero answer becomes errno with a -1 result, and the system call is skipped. writeFile
 * and copyFile write to "<name>.part" beside the destination, sync and close it, rename it into
 * place, then sync the folder. When any step fails, finishPartial unlinks the partial file and
 * restores the first errno, so the destination is either untouched or complete.
 */
#include "FileOps.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOps {

namespace {

// The hook shared by every operation and every thread, replaced by setFault; read and written only
// under g_faultMutex.
std::mutex g_faultMutex;
Fault g_fault;

// 0 to go on, or the errno the operation fails with.
int faultFor(Op op, const QByteArray &path)
{
    // The hook is copied out under the lock and called after it is released, so a slow hook does
    // not hold other threads, and a hook that calls setFault does not lock the mutex twice.
    Fault fault;
    {
        std::lock_guard<std::mutex> lock(g_faultMutex);
        fault = g_fault;
    }
    return fault ? fault(op, path) : 0;
}

// Descriptor calls have no path, so the hook sees the descriptor number instead, e.g. descriptor 7
// gives "fd:7".
QByteArray pathOf(int fd)
{
    return "fd:" + QByteArray::number(fd);
}

// The failure value -1 suits both the int and the ssize_t results of the wrapped calls; errno is
// set only in the failure branch.
template<typename Call>
auto checked(Op op, const QByteArray &path, Call call) -> decltype(call())
{
    if (const int error = faultFor(op, path)) {
        errno = error;
        return -1;
    }
    return call();
}

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

} // namespace

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void setFault(Fault fault)
{
    std::lock_guard<std::mutex> lock(g_faultMutex);
    g_fault = std::move(fault);
}

int open(const QString &path, int flags, mode_t mode)
{
    const QByteArray p = encoded(path);
    // O_CLOEXEC is added to every open, so no descriptor opened here passes into a program started
    // by exec.
    return checked(Op::Open, p, [&] { return ::open(p.constData(), flags | O_CLOEXEC, mode); });
}

ssize_t write(int fd, const void *data, size_t size)
{
    return checked(Op::Write, pathOf(fd), [&] { return ::write(fd, data, size); });
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    return checked(Op::Write, pathOf(fd), [&] { return ::pwrite(fd, data, size, offset); });
}

int fsync(int fd)
{
    return checked(Op::Sync, pathOf(fd), [&] { return ::fsync(fd); });
}

int fdatasync(int fd)
{
    return checked(Op::Sync, pathOf(fd), [&] { return ::fdatasync(fd); });
}

int ftruncate(int fd, off_t size)
{
    return checked(Op::Truncate, pathOf(fd), [&] { return ::ftruncate(fd, size); });
}

int fchmod(int fd, mode_t mode)
{
    return checked(Op::Chmod, pathOf(fd), [&] { return ::fchmod(fd, mode); });
}

int rename(const QString &from, const QString &to)
{
    const QByteArray f = encoded(from), t = encoded(to);
    // For rename and link the hook is given the destination path, the name the step creates.
    return checked(Op::Rename, t, [&] { return std::rename(f.constData(), t.constData()); });
}

int link(const QString &from, const QString &to)
{
    const QByteArray f = encoded(from), t = encoded(to);
    return checked(Op::Link, t, [&] { return ::link(f.constData(), t.constData()); });
}

int unlink(const QString &path)
{
    const QByteArray p = encoded(path);
    return checked(Op::Unlink, p, [&] { return ::unlink(p.constData()); });
}

int chmod(const QString &path, mode_t mode)
{
    const QByteArray p = encoded(path);
    return checked(Op::Chmod, p, [&] { return ::chmod(p.constData(), mode); });
}

int mkdir(const QString &path, mode_t mode)
{
    const QByteArray p = encoded(path);
    return checked(Op::MakeFolder, p, [&] { return ::mkdir(p.constData(), mode); });
}

// Recurses up to the first folder that exists and creates each missing one on the way back down.
// For example, with only "/a" present, "/a/b/c" makes "/a/b" and then "/a/b/c". The check parent
// != path stops at the root, whose parent is itself. EEXIST counts as success when the path is a
// folder, as happens when another process made it in between.
bool makePath(const QString &path, mode_t mode)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QString parent = info.path();
    if (parent != path && !makePath(parent, mode))
        return false;
    return mkdir(path, mode) == 0 || (errno == EEXIST && QFileInfo(path).isDir());
}

void syncFolder(const QString &folder)
{
    // Opened with the plain system call, so only the sync passes the hook; a failure to open or to
    // sync is ignored.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, const char *data, qint64 size)
{
    // Short writes are resumed from where they stopped, and EINTR is retried. A write that returns
    // 0 is reported as ENOSPC, so a false result always comes with an errno.
    while (size > 0) {
        const ssize_t n = write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

namespace {

// The partial file under its name, synced with its folder; or removed, errno kept.
bool finishPartial(int fd, bool written, const QString &partial, const QString &to)
{
    // errno is captured straight after the sync or the failed write. A failing close replaces it
    // only when nothing failed before, so the first cause is what the caller sees.
    bool ok = written && fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(partial, to) == 0) {
        syncFolder(QFileInfo(to).path());
        return true;
    }
    // Only a failed rename still owes its errno here; earlier failures already hold theirs.
    if (ok)
        error = errno;
    // The unlink may change errno, so the saved cause is put back after it.
    unlink(partial);
    errno = error;
    return false;
}

int openPartial(const QString &partial, mode_t mode)
{
    // A leftover partial file from an earlier run is removed first, so the open always creates a
    // new file. The fchmod then applies mode exactly, because open filters mode through the
    // process umask.
    unlink(partial);
    const int fd = open(partial, O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd >= 0 && fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        unlink(partial);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const QString partial = path + QStringLiteral(".part");
    const int fd = openPartial(partial, mode);
    if (fd < 0)
        return false;
    return finishPartial(fd, writeAll(fd, bytes.constData(), bytes.size()), partial, path);
}

bool copyFile(const QString &from, const QString &to, mode_t mode)
{
    const int in = ::open(encoded(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const auto closeIn = qScopeGuard([in] { ::close(in); });
    const QString partial = to + QStringLiteral(".part");
    const int out = openPartial(partial, mode);
    if (out < 0)
        return false;
    bool ok = true;
    // Copies in 1 MiB blocks.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, block.data(), size_t(block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is end of file and means success; a negative read other than EINTR ends the
        // copy as failed, with the read's errno.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, block.constData(), got)) {
            ok = false;
            break;
        }
    }
    return finishPartial(out, ok, partial, to);
}

} // namespace FileOps
