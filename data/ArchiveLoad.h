#pragma once

#include "ArchiveIdentity.h"

#include <QString>
#include <QtGlobal>
#include <ctime>

// What one reading of the archive file left behind, for the journal and the save to go by: the
// file as it was when opened, how far the reading came, and the copy made when it stopped.
struct ArchiveLoad
{
    QString fileName;
    qint64 size = -1; // of the file as it was opened; -1 for none
    struct timespec modified = {};
    // Of the whole file, also when the reading stopped before its end; of no bytes when none was read.
    ArchiveIdentity identity;
    // The store does not hold the whole file: the reading stopped, or the file could not be opened.
    // Cleared once a save has written the store over it.
    bool failed = false;
    bool unopened = false;   // the file is there but could not be opened at all
    bool fromBackup = false; // the previous archive was read in place of the archive
    QString backupFile;      // the copy of a file that failed, made beside it
    // The first date-time text read that the current regional settings write otherwise.
    QString foreignDate;
    quint64 changesAtLoad = 0; // the store's change count when the reading ended
    QString message;           // what the user is told of a reading that failed
};
