#pragma once

#include "ArchiveFileLock.h"

#include <QLockFile>
#include <QString>
#include <memory>

// Keeps the archive of a program folder to one copy of the program at a time, however the copies
// reach it (a symlinked folder or archive, another path) and wherever it lies (a read-only or
// network folder).
//
// The lock file lies beside the archive's real file, where a network folder shows it to every
// computer; where that folder cannot be written, it lies in the user's state folder, keyed by the
// real folder. The archive file is locked too when it exists: that lock reaches other users and
// computers even where no lock file can be made beside it.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &programFolder);

    // Whether another copy holds the archive. False also when nothing could be locked: the copy
    // then runs as it would without the lock.
    bool heldByAnotherCopy() const { return m_heldElsewhere; }

private:
    // True when it settles the question: this copy holds the file, or another copy does.
    bool takeLockFile(const QString &fileName);

    std::unique_ptr<QLockFile> m_lockFile;
    std::unique_ptr<ArchiveFileLock> m_archiveLock;
    bool m_heldElsewhere = false;
};
