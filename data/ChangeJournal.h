#pragma once

#include "ArchiveIdentity.h"
#include "JournalFormat.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/RecordObserver.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <sys/types.h>
#include <vector>

class MemField;
class MemTable;

// A change the store holds but the journal could not yet keep on disk: the command that made it
// is told, and the change is written with the next one, or at the end.
class JournalWriteError : public DataError
{
public:
    using DataError::DataError;
};

// The changes made to a table since its archive was read, kept on disk as they happen so that a
// run that never saves (killed, crashed, a failed save) loses nothing. Each post and removal is
// appended as one line (JournalFormat) and flushed to the disk before the command that made it
// returns; a line that could not be written is kept and written before the next one.
class ChangeJournal : public RecordObserver
{
public:
    struct Recovery
    {
        int replayed = 0;
        QString setAside;     // an existing copy of the journal as it was found, when not all of it was used
        bool foreign = false; // it belongs to another archive: nothing of it was replayed
        QString problem;      // why the replay stopped early
        QString unreadable;   // why the file could not be read or kept: it was left as it was
        QString foreignDate;  // a date of the earlier form that the current settings write otherwise
    };

    ChangeJournal(MemTable *table, const QString &fileName);
    ~ChangeJournal() override;
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    QString fileName() const { return m_fileName; }

    // Examines the file left by an earlier run for the archive just read: replays it into the
    // table when it applies, sets it aside (renamed with the time) when it does not. Then the
    // journal records the table's changes until detach(). A file that cannot be read, or whose
    // damaged part cannot be set aside, is left as it is and this run records nothing in it.
    Recovery recover(const ArchiveIdentity &archive, const QDateTime &now);
    // The archive a journal file names in its first line; false when it names none.
    static bool archiveNamed(const QString &fileName, ArchiveIdentity *archive);
    // Leaves the file as it is, for an archive that could not be read: records nothing.
    void hold();
    bool isHeld() const { return m_held; }
    void detach();

    // Writes what an earlier failure left unwritten; throws JournalWriteError when it still fails.
    void flush();
    // The file, with its first line at least, on disk: what names the archive it belongs to.
    void ensureOnDisk();
    // The permission bits the file is made with (never wider than the archive's).
    void setFileMode(mode_t mode) { m_mode = mode; }
    // After a successful save the changes are in the archive: the file goes, unless it was held.
    void discard();
    // Whether the file can be made where it is meant to lie.
    bool canBeWritten() const;

    void recordChanging(const MemTable &table, int position, quint32 recordId) override;
    void recordPosted(const MemTable &table, int position, quint32 recordId, bool inserted) override;
    void recordRemoved(const MemTable &table, int position, quint32 recordId) override;

private:
    void replay(const QByteArray &content, qsizetype from, Recovery *recovery, qsizetype *validEnd);
    void apply(QByteArrayView payload, Recovery *recovery);
    void checkFingerprint(int position, QByteArrayView expected, const char *what) const;
    void setFields(const std::vector<QByteArrayView> &values, Recovery *recovery);
    bool setAsideCopy(const QByteArray &content, const QString &name) const;
    void write(QByteArray payload);
    void writeOut();
    void closeFile();
    QString asideName(const QDateTime &now) const;

    MemTable *m_table;
    QString m_fileName;
    std::vector<const MemField *> m_fields;
    ArchiveIdentity m_archive;
    JournalFormat::Form m_form = JournalFormat::Form::Checked;
    int m_fd = -1;
    mode_t m_mode = 0666;
    qint64 m_goodSize = 0;        // the file's bytes known whole, up to a line end
    bool m_needsLineEnd = false;  // the last line replayed had lost its end
    std::vector<QByteArray> m_unwritten;
    quint32 m_changingId = 0;
    QByteArray m_changingFingerprint;
    bool m_attached = false;
    bool m_held = false;
};
