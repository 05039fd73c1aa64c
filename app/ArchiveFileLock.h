#pragma once

#include <QString>

// A lock on the archive file itself, held by this copy's own open file description: the kernel
// (and, on a network folder, the file server) refuses it to any other copy however it names the
// file, and drops it when the copy ends, killed or not.
class ArchiveFileLock
{
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    // Unavailable when the file is missing, cannot be opened, or its file system keeps no such locks.
    explicit ArchiveFileLock(const QString &fileName);
    ~ArchiveFileLock();
    ArchiveFileLock(const ArchiveFileLock &) = delete;
    ArchiveFileLock &operator=(const ArchiveFileLock &) = delete;

    State state() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};
