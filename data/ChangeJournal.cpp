/*
 * Keeps a table's posts and removals as lines in a file beside its archive, and replays such a
 * file into the table at the start of a later run. recover reads the whole file, checks that its
 * first line names the archive just read, replays the rest through apply and setFields, and then
 * attaches the journal as the table's record observer. From then on recordChanging takes a
 * fingerprint of the record before a change, and recordPosted or recordRemoved builds a line that
 * write queues. writeOut then appends the queued lines after m_goodSize, the last byte known
 * whole. A held journal neither writes nor removes the file.
 */
#include "ChangeJournal.h"

#include "FileOps.h"

#include "platform/memdata/DataError.h"
#include "platform/memdata/FieldKind.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using JournalFormat::Form;

namespace {

QString nativePath(const QString &fileName) { return QDir::toNativeSeparators(fileName); }


// Accepts only a whole non-negative integer: text with trailing characters, an empty field or a
// negative number all fail.
bool parsePosition(QByteArrayView text, int *position)
{
    bool ok = false;
    *position = text.toByteArray().toInt(&ok);
    return ok && *position >= 0;
}

// Nothing means only that the file does not exist (ENOENT); any other open or read failure is
// Unreadable, so a journal that is there is never taken for an absent one.
enum class Found { Nothing, Read, Unreadable };

// The whole file; errno's reason when it exists but cannot be read (a folder, no permission).
Found readWhole(const QString &fileName, QByteArray *content, QString *reason)
{
    const int fd = FileOps::open(fileName, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            return Found::Nothing;
        *reason = FileOps::reason(errno);
        return Found::Unreadable;
    }
    // The descriptor is closed on every return, the error ones included.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    char block[1 << 16];
    // Reads in 64 KiB pieces until a read returns 0; a read interrupted by a signal is simply
    // retried.
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0)
            return Found::Read;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *reason = FileOps::reason(errno);
            return Found::Unreadable;
        }
        content->append(block, qsizetype(got));
    }
}

} // namespace

// Only fields that are not calculated are journalled, and the values of each line, like the
// fingerprint, follow this order of m_fields.
ChangeJournal::ChangeJournal(MemTable *table, const QString &fileName) : m_table(table), m_fileName(fileName)
{
    for (int i = 0; i < table->fieldCount(); ++i) {
        if (!table->field(i)->isCalculated())
            m_fields.push_back(table->field(i));
    }
}

ChangeJournal::~ChangeJournal()
{
    detach();
}

void ChangeJournal::closeFile()
{
    // The descriptor is reset to -1 so that the next writeOut opens the file again.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void ChangeJournal::detach()
{
    // Only the observer and the descriptor go; the file stays on disk for a later recover or
    // discard.
    if (m_attached)
        m_table->removeRecordObserver(this);
    m_attached = false;
    closeFile();
}

void ChangeJournal::hold()
{
    detach();
    m_held = true;
    // Lines queued after a failure are dropped too: nothing will be written for them.
    m_unwritten.clear();
}

bool ChangeJournal::canBeWritten() const
{
    // An existing path must be a writable regular file; otherwise the loop walks up to the nearest
    // folder that exists. For example, with only /a present, /a/b/c.jnl needs /a to be a writable
    // folder, and reaching a path that is its own parent gives false.
    const QFileInfo info(m_fileName);
    if (info.exists())
        return info.isFile() && info.isWritable();
    // The folders missing on the way are made at the first change.
    QString folder = info.path();
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return false;
        folder = parent;
    }
    return QFileInfo(folder).isDir() && QFileInfo(folder).isWritable();
}

QString ChangeJournal::asideName(const QDateTime &now) const
{
    const QFileInfo info(m_fileName);
    // The stem is built from the journal's folder, its complete base name and the time; when
    // x-<time>.jnl already exists, x-<time>-2.jnl, x-<time>-3.jnl and so on are tried in turn.
    const QString stem = info.path() + u'/' + info.completeBaseName() + u'-' + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".jnl");
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + u'-' + QString::number(n) + QStringLiteral(".jnl");
    return candidate;
}

// A copy counts only once it reads back the same, byte for byte.
bool ChangeJournal::setAsideCopy(const QByteArray &content, const QString &name) const
{
    if (!FileOps::writeFile(name, content, m_mode))
        return false;
    QByteArray back;
    QString reason;
    // A copy that cannot be read back, or that differs, is removed, so no partial copy is left
    // lying beside the journal.
    if (readWhole(name, &back, &reason) != Found::Read || back != content) {
        FileOps::unlink(name);
        return false;
    }
    return true;
}

bool ChangeJournal::archiveNamed(const QString &fileName, ArchiveIdentity *archive)
{
    QByteArray content;
    QString reason;
    // Only the header is examined, and nothing is replayed. Its payload must split into exactly
    // two parts, a tag A2 or A and an archive identity; an unreadable file or one without a line
    // end gives false.
    if (readWhole(fileName, &content, &reason) != Found::Read)
        return false;
    const qsizetype headerEnd = content.indexOf('\n');
    const std::optional<QByteArrayView> header =
        headerEnd < 0 ? std::nullopt : JournalFormat::payloadOf(QByteArrayView(content).first(headerEnd));
    const std::vector<QByteArrayView> parts = header ? JournalFormat::split(*header) : std::vector<QByteArrayView>();
    return parts.size() == 2 && (parts[0] == "A2" || parts[0] == "A") && ArchiveIdentity::fromText(parts[1], archive);
}

ChangeJournal::Recovery ChangeJournal::recover(const ArchiveIdentity &archive, const QDateTime &now)
{
    // Every piece of state from an earlier run is reset: checked form, nothing known on disk, so
    // the first write starts the file anew with a header.
    detach();
    m_archive = archive;
    m_held = false;
    m_form = Form::Checked;
    m_goodSize = 0;
    m_needsLineEnd = false;
    m_unwritten.clear();
    Recovery recovery;

    QByteArray content;
    QString reason;
    const Found found = readWhole(m_fileName, &content, &reason);
    if (found == Found::Unreadable) {
        recovery.unreadable = QStringLiteral("non si puo' leggere (%1)").arg(reason);
        // An unreadable file is held: nothing is replayed, and it is never written over or
        // removed.
        m_held = true;
        return recovery;
    }
    const qsizetype headerEnd = content.indexOf('\n');
    // A missing file, or one without a single whole line, counts as fresh. m_goodSize stays 0, so
    // the first writeOut cuts it to nothing and writes a new header.
    if (found == Found::Read && headerEnd >= 0) {
        const std::optional<QByteArrayView> header = JournalFormat::payloadOf(QByteArrayView(content).first(headerEnd));
        const std::vector<QByteArrayView> parts = header ? JournalFormat::split(*header) : std::vector<QByteArrayView>();
        ArchiveIdentity named;
        const bool known = parts.size() == 2 && (parts[0] == "A2" || parts[0] == "A");
        // A file with an unknown header, or one naming another archive, is renamed aside whole,
        // and this run starts a new file.
        if (!known || !ArchiveIdentity::fromText(parts[1], &named) || !(named == archive)) {
            recovery.foreign = true;
            recovery.setAside = asideName(now);
            if (FileOps::rename(m_fileName, recovery.setAside) != 0) {
                recovery.foreign = false;
                recovery.setAside.clear();
                recovery.unreadable = QStringLiteral("non appartiene all'archivio letto e non si puo' mettere da parte");
                m_held = true;
                return recovery;
            }
            // Syncing the folder makes the rename durable.
            FileOps::syncFolder(QFileInfo(m_fileName).path());
        } else {
            // A2 lines carry a fingerprint of the record before each update or removal, and an
            // encoded date; A lines carry neither and keep dates as regional text.
            m_form = parts[0] == "A2" ? Form::Checked : Form::Positional;
            qsizetype validEnd = headerEnd + 1;
            // The replay runs before the journal observes the table, so the replayed changes are
            // not written back into the file.
            replay(content, headerEnd + 1, &recovery, &validEnd);
            if (!recovery.problem.isEmpty()) {
                // Kept whole beside, and cut back to what was replayed, so the changes of this run
                // follow the ones the table now holds.
                const QString aside = asideName(now);
                // If the first change fails, validEnd stays just after the header and only the
                // header is kept as good.
                if (!setAsideCopy(content, aside)) {
                    recovery.unreadable = QStringLiteral("si legge solo fino alla %1, e non se ne puo' conservare una "
                                                         "copia")
                                              .arg(recovery.problem);
                    recovery.problem.clear();
                    m_held = true;
                    return recovery;
                }
                recovery.setAside = aside;
            }
            // Later lines are written right after the last applied one. For example, a 20-byte
            // header line and two replayed 30-byte lines give 80.
            m_goodSize = validEnd;
        }
    }
    // Anything past the whole lines (an unfinished header, a damaged tail) is cut at the first write.
    m_table->addRecordObserver(this);
    m_attached = true;
    return recovery;
}

void ChangeJournal::replay(const QByteArray &content, qsizetype from, Recovery *recovery, qsizetype *validEnd)
{
    // Events and controls are off for the replay. The guard turns them back on, cancels an edit
    // left open by a failing line and moves to the first record, whether the loop ends or returns
    // early.
    const bool events = m_table->eventsEnabled();
    m_table->setEventsEnabled(false);
    m_table->disableControls();
    const auto restore = qScopeGuard([&] {
        if (m_table->state() != MemTable::State::Browse)
            m_table->cancel();
        m_table->setEventsEnabled(events);
        m_table->first();
        m_table->enableControls();
    });
    int lineNumber = 1;
    qsizetype pos = from;
    while (pos < content.size()) {
        ++lineNumber;
        const qsizetype end = content.indexOf('\n', pos);
        const bool ended = end >= 0;
        const qsizetype lineEnd = ended ? end : content.size();
        // A payload that fails its check gives no value: the damage is reported as an incomplete
        // line when the file ends without a line end, and as a damaged line otherwise.
        const std::optional<QByteArrayView> payload = JournalFormat::payloadOf(QByteArrayView(content).sliced(pos, lineEnd - pos));
        try {
            if (!payload)
                throw DataError(ended ? QStringLiteral("la riga e' danneggiata") : QStringLiteral("la riga e' incompleta"));
            apply(*payload, recovery);
        } catch (const DataError &e) {
            recovery->problem = QStringLiteral("riga %1: %2").arg(lineNumber).arg(e.message());
            // The replay stops at the first bad line. Lines applied before it stay in the table,
            // and validEnd marks the end of the last of them.
            return;
        }
        ++recovery->replayed;
        pos = ended ? lineEnd + 1 : lineEnd;
        *validEnd = pos;
        // A whole last line that only lost its end: the next line starts after one.
        m_needsLineEnd = !ended;
    }
}

void ChangeJournal::checkFingerprint(int position, QByteArrayView expected, const char *what) const
{
    // Compares the fingerprint of the record now at that position with the one in the line, so
    // that an update or removal is not applied to a different record.
    const quint32 id = m_table->recordOrder()[size_t(position)];
    if (JournalFormat::fingerprint(*m_table, id, m_fields) != expected)
        throw DataError(QStringLiteral("la chiamata %1 non e' quella della riga").arg(QLatin1String(what)));
}

void ChangeJournal::apply(QByteArrayView payload, Recovery *recovery)
{
    const std::vector<QByteArrayView> parts = JournalFormat::split(payload);
    if (parts.size() < 2)
        throw DataError(QStringLiteral("la riga e' danneggiata"));
    int position = 0;
    if (!parsePosition(parts[1], &position))
        throw DataError(QStringLiteral("la posizione non si legge"));
    const bool checked = m_form == Form::Checked;
    // In the checked form, update and removal lines hold the fingerprint as their third part, so
    // their values start at the fourth; for example U, 4, a fingerprint, v1, v2 gives the values
    // v1 and v2. Inserts and positional lines take their values from the third part.
    const size_t valuesFrom = checked && parts[0] != "I" ? 3 : 2;
    const std::vector<QByteArrayView> values(parts.begin() + std::min(valuesFrom, parts.size()), parts.end());
    if (parts[0] == "I") {
        // An insert must land at the end of the table, at position == recordCount, with one value
        // for each journalled field.
        if (position != m_table->recordCount() || values.size() != m_fields.size())
            throw DataError(QStringLiteral("la nuova chiamata non si applica"));
        m_table->append();
        setFields(values, recovery);
        m_table->post();
    } else if (parts[0] == "U") {
        // An update needs an existing position and one value per journalled field.
        if (position >= m_table->recordCount() || parts.size() < valuesFrom || values.size() != m_fields.size())
            throw DataError(QStringLiteral("la modifica non si applica"));
        if (checked)
            checkFingerprint(position, parts[2], "modificata");
        m_table->moveTo(position);
        m_table->edit();
        setFields(values, recovery);
        m_table->post();
    } else if (parts[0] == "D") {
        // A removal carries no values: only the tag and position, plus the fingerprint in the
        // checked form.
        if (position >= m_table->recordCount() || parts.size() != valuesFrom)
            throw DataError(QStringLiteral("la cancellazione non si applica"));
        if (checked)
            checkFingerprint(position, parts[2], "cancellata");
        m_table->moveTo(position);
        m_table->remove();
    } else {
        throw DataError(QStringLiteral("tipo di modifica sconosciuto"));
    }
}

void ChangeJournal::setFields(const std::vector<QByteArrayView> &values, Recovery *recovery)
{
    const RegionalSettings &regional = m_table->regionalSettings();
    for (size_t i = 0; i < values.size(); ++i) {
        MemField *field = const_cast<MemField *>(m_fields[i]);
        // Fields that are not dates take the text as it is. A checked date is a parsed key, and an
        // empty one clears the field.
        if (field->kind() != FieldKind::DateTime) {
            field->setAsAnsi(values[i]);
        } else if (m_form == Form::Checked) {
            if (values[i].isEmpty()) {
                field->clear();
            } else {
                const std::optional<qint64> key = JournalFormat::parseDateTime(values[i]);
                if (!key)
                    throw DataError(QStringLiteral("la data \"%1\" non si legge").arg(QLatin1String(values[i])));
                field->setAsDateTimeKey(*key);
            }
        } else {
            // The earlier form holds the regional text of the run that wrote it.
            if (recovery->foreignDate.isEmpty() && !values[i].isEmpty() && !regional.parseExact(values[i])
                && regional.parse(values[i]))
                recovery->foreignDate = QString::fromLatin1(values[i]);
            // The text is stored either way. Only the first date that the regional settings read
            // with the loose parse but not the exact one is noted in foreignDate.
            field->setAsAnsi(values[i]);
        }
    }
}

void ChangeJournal::recordChanging(const MemTable &table, int, quint32 recordId)
{
    // Only the checked form needs the record as it was before the change; recordPosted and
    // recordRemoved put this fingerprint in their line.
    if (m_form != Form::Checked)
        return;
    m_changingId = recordId;
    m_changingFingerprint = JournalFormat::fingerprint(table, recordId, m_fields);
}

void ChangeJournal::recordPosted(const MemTable &table, int position, quint32 recordId, bool inserted)
{
    QByteArray payload;
    payload.reserve(1024);
    payload += inserted ? "I\t" : "U\t";
    payload += QByteArray::number(position);
    if (!inserted && m_form == Form::Checked) {
        Q_ASSERT(m_changingId == recordId);
        payload += '\t';
        payload += m_changingFingerprint;
    }
    for (const MemField *field : m_fields) {
        payload += '\t';
        if (m_form == Form::Checked)
            JournalFormat::appendValue(payload, table, recordId, field);
        else
            table.appendAnsiText(payload, recordId, field);
    }
    write(std::move(payload));
}

void ChangeJournal::recordRemoved(const MemTable &, int position, quint32 recordId)
{
    QByteArray payload = "D\t" + QByteArray::number(position);
    if (m_form == Form::Checked) {
        Q_ASSERT(m_changingId == recordId);
        payload += '\t';
        payload += m_changingFingerprint;
    }
    write(std::move(payload));
}

void ChangeJournal::write(QByteArray payload)
{
    // A held journal drops the change altogether.
    if (m_held)
        return;
    m_unwritten.push_back(JournalFormat::line(payload));
    writeOut();
}

void ChangeJournal::ensureOnDisk()
{
    // With m_goodSize 0, even an empty queue is written, so that the header alone reaches the
    // disk.
    if (!m_held && (m_goodSize == 0 || !m_unwritten.empty()))
        writeOut();
}

void ChangeJournal::flush()
{
    if (!m_held && !m_unwritten.empty())
        writeOut();
}

// Every line not yet on the disk, after the last whole one: a write that failed half-way is cut
// off first, so the file never holds a gap or a torn line before a later change.
void ChangeJournal::writeOut()
{
    // When fresh, nothing of the file is known whole: the header leads the data, and the file is
    // cut to zero before writing.
    const bool fresh = m_goodSize == 0;
    QByteArray data;
    if (fresh) {
        QByteArray header = m_form == Form::Checked ? "A2\t" : "A\t";
        header += m_archive.toText();
        data += JournalFormat::line(header);
    }
    // Restores the line end that the last replayed line lacked before any new line follows it.
    if (m_needsLineEnd)
        data += '\n';
    for (const QByteArray &line : m_unwritten)
        data += line;

    // Each failure closes the descriptor and keeps the queue, so the next attempt reopens the file
    // and writes the whole queue again, with the header when the file is still fresh.
    const auto fail = [this](int error) {
        // Cut a torn line off now: the run may end before another write would.
        if (m_fd >= 0 && FileOps::ftruncate(m_fd, m_goodSize) == 0)
            FileOps::fdatasync(m_fd);
        closeFile();
        return JournalWriteError(QStringLiteral("Il giornale delle modifiche \"%1\" non si puo' scrivere (%2): l'elenco e' "
                                                "aggiornato, ma la modifica non e' ancora al sicuro sul disco. Il "
                                                "programma riprova a ogni modifica e all'uscita.")
                                     .arg(nativePath(m_fileName), FileOps::reason(error)));
    };
    if (m_fd < 0) {
        // Folders missing on the way are made with owner-only rights.
        if (fresh)
            FileOps::makePath(QFileInfo(m_fileName).path(), 0700);
        m_fd = FileOps::open(m_fileName, O_WRONLY | O_CREAT, m_mode);
        if (m_fd < 0)
            throw fail(errno);
        // No more readable than the archive, whoever made the file.
        struct stat st;
        // Bits beyond m_mode are removed: an existing 0644 file with m_mode 0600 has 0044 extra,
        // so it is set to 0600.
        if (::fstat(m_fd, &st) == 0 && (st.st_mode & 07777 & ~m_mode) != 0 && FileOps::fchmod(m_fd, m_mode) != 0)
            throw fail(errno);
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throw fail(errno);
    // Bytes past the last whole line, from a torn write or a damaged tail, are cut before
    // appending.
    if (st.st_size != m_goodSize && FileOps::ftruncate(m_fd, m_goodSize) != 0)
        throw fail(errno);
    qsizetype done = 0;
    while (done < data.size()) {
        // pwrite writes at m_goodSize + done, whatever the descriptor's position.
        const ssize_t n = FileOps::pwrite(m_fd, data.constData() + done, size_t(data.size() - done), m_goodSize + done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes is reported as no space left.
        if (n <= 0)
            throw fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // The data is synced before m_goodSize moves past it, so a line counts only once it is on
    // disk.
    if (FileOps::fdatasync(m_fd) != 0)
        throw fail(errno);
    // A new file's entry in its folder is synced as well.
    if (fresh)
        FileOps::syncFolder(QFileInfo(m_fileName).path());
    m_goodSize += data.size();
    m_needsLineEnd = false;
    m_unwritten.clear();
}

void ChangeJournal::discard()
{
    detach();
    if (m_held)
        return; // not ours to remove: it waits for the archive it belongs to, or to be read
    // Only an existing file is removed, and its folder is synced afterwards.
    if (QFile::exists(m_fileName) && FileOps::unlink(m_fileName) == 0)
        FileOps::syncFolder(QFileInfo(m_fileName).path());
}
