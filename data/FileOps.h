#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

// Every file operation by which the archive, the journal and their copies change on disk, in one
// place. Each call is the system's own, with its result and errno; a test can put in a fault
// that fails an operation or ends the process right there, so that each operation of a run can
// be tried in turn.
namespace FileOps {

enum class Op { Open, Write, Sync, Truncate, Rename, Link, Unlink, Chmod, MakeFolder, Lock };

// Asked before each operation: 0 lets it run; an errno makes it fail with that error. It may
// also end the process. Called from the saving thread too.
using Fault = std::function<int(Op op, const QByteArray &path)>;
void setFault(Fault fault);

int open(const QString &path, int flags, mode_t mode = 0);
ssize_t write(int fd, const void *data, size_t size);
ssize_t pwrite(int fd, const void *data, size_t size, off_t offset);
int fsync(int fd);
int fdatasync(int fd);
int ftruncate(int fd, off_t size);
int fchmod(int fd, mode_t mode);
int rename(const QString &from, const QString &to);
int link(const QString &from, const QString &to);
int unlink(const QString &path);
int chmod(const QString &path, mode_t mode);
int mkdir(const QString &path, mode_t mode);

// The system's words for an errno, as the messages quote them.
QString reason(int error);

// Higher steps made of the operations above.
// The folders missing on the way to path, each made with mode.
bool makePath(const QString &path, mode_t mode);
// A new name in a folder lasts only once the folder itself is on the disk.
void syncFolder(const QString &folder);
// All of data at the file's current offset; false with errno set when it cannot be.
bool writeAll(int fd, const char *data, qint64 size);
// bytes as the whole content of path, written beside, synced and renamed into place; with mode.
bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode);
// A complete, synced copy of from under to, made beside and renamed into place, so that to is
// never a partial copy; with mode. False, with errno, when any step fails.
bool copyFile(const QString &from, const QString &to, mode_t mode);

} // namespace FileOps
