/*
 * Keeps a table's records as packed images, one per record identity: m_images maps an identity to
 * its image, m_order lists identities in table order, and m_positions is the inverse of m_order,
 * rebuilt only when asked for. Edit and insert copy a record into the pending buffers, field
 * writes change only those buffers, and post builds a new image from them and puts it in place of
 * the old one. A post or a removal calls the record observers before and after the store changes,
 * then tells the data sources through notify, and only then rethrows the first error an observer
 * threw. The lookup index is a sorted copy of m_order, built again on use after any change.
 */
#include "MemTable.h"

#include "AnsiCodec.h"
#include "DataError.h"
#include "DataSource.h"
#include "DateTimeKey.h"
#include "MemField.h"
#include "RecordObserver.h"
#include "RecordBatch.h"
#include "RecordImage.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {


// One marker means null for every number slot, integers included, so an integer field set to this
// exact value reads as null.
constexpr qint64 NullNumber = DateTimeKey::Null;

using RecordImage::sanitizeInto;

QString notEditingMessage() { return QStringLiteral("Dataset not in edit or insert mode"); }

} // namespace

MemTable::MemTable(QObject *parent) : QObject(parent)
{
    // The calculated RecId takes no slot and no counts grow, so images never hold it; its value is
    // the record identity itself. It is keyed in lower case to match the lookup in findField.
    MemField *recId = new MemField(this, QStringLiteral("RecId"), FieldKind::Integer, 0, 0, true);
    m_fields.push_back(recId);
    m_byName.insert(QStringLiteral("recid"), recId);
}

MemTable::~MemTable()
{
    // Sources, and the views behind them, must not keep fields or records of a table that is gone.
    const std::vector<DataSource *> sources = std::move(m_sources);
    m_sources.clear();
    for (DataSource *source : sources)
        source->tableDestroyed();
}

MemField *MemTable::addField(const QString &name, FieldKind kind, int size)
{
    // The image layout depends on the slot counts, so fields cannot be added once records may
    // exist.
    Q_ASSERT(!isActive());
    MemField *f = new MemField(this, name, kind, kind == FieldKind::Text ? size : 0, fieldCount(), false);
    // Text fields and the other kinds are numbered apart. For example, adding Text, Integer and
    // Text gives slots 0, 0 and 1, with two text slots and one number slot. Only text keeps its
    // size.
    f->m_slot = kind == FieldKind::Text ? m_textCount++ : m_numberCount++;
    m_fields.push_back(f);
    m_byName.insert(name.toLower(), f);
    m_pendingTexts.resize(size_t(m_textCount));
    m_pendingNumbers.resize(size_t(m_numberCount), NullNumber);
    return f;
}

MemField *MemTable::findField(const QString &name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

MemField *MemTable::fieldByName(const QString &name) const
{
    MemField *f = findField(name);
    if (!f)
        throw DataError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return f;
}

// --- state and cursor ------------------------------------------------------------------------

void MemTable::checkActive() const
{
    if (!isActive())
        throw DataError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void MemTable::setState(State state)
{
    // Only a real change sends the State notice and the signal.
    if (m_state == state)
        return;
    m_state = state;
    notify(DataNotice::State);
    Q_EMIT stateChanged();
}

void MemTable::clearRecords()
{
    m_arena.clear();
    // Entry 0 stays null, so identities start at 1 and a bookmark of 0 is never valid.
    m_images.assign(1, nullptr);
    m_order.clear();
    m_positions.clear();
    m_positionsValid = true;
    m_index.clear();
    m_indexDirty = true;
    // Identities start again from 1, while m_contentVersion only grows, so data worked out from
    // the old records is never taken for the new ones.
    m_lastId = 0;
    m_changeCount = 0;
    ++m_contentVersion;
    m_pos = -1;
    m_eof = m_bof = true;
    m_modified = false;
    m_pendingId = Bookmark::NoRecord;
}

void MemTable::open()
{
    if (isActive())
        return;
    clearRecords();
    // The state is set directly rather than through setState, so views get Active and DataSet
    // notices instead of State.
    m_state = State::Browse;
    notify(DataNotice::Active);
    notify(DataNotice::DataSet);
    Q_EMIT stateChanged();
}

void MemTable::close()
{
    if (!isActive())
        return;
    clearRecords();
    m_state = State::Inactive;
    notify(DataNotice::Active);
    notify(DataNotice::DataSet);
    Q_EMIT stateChanged();
}

void MemTable::beginPending(quint32 recordId)
{
    m_pendingId = recordId;
    // An identity at or past the end of m_images, or one whose image is null, gives empty texts
    // and null numbers: a blank record.
    const char *image = recordId < m_images.size() ? m_images[recordId] : nullptr;
    for (int s = 0; s < m_textCount; ++s) {
        const QByteArrayView t = image ? textOfImage(image, s) : QByteArrayView();
        m_pendingTexts[size_t(s)].assign(t.data(), size_t(t.size()));
    }
    for (int s = 0; s < m_numberCount; ++s)
        m_pendingNumbers[size_t(s)] = image ? numberOfImage(image, s) : NullNumber;
    m_modified = false;
}

void MemTable::checkBrowseMode()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // Views hear UpdateRecord before the choice is made, and notify never drops this notice. A
    // field they write in reaction sets m_modified, so that value is posted as well.
    notify(DataNotice::UpdateRecord);
    if (m_modified)
        postPending();
    else
        cancelPending();
}

void MemTable::append()
{
    checkBrowseMode();
    beginPending(Bookmark::NoRecord);
    // beginPending reset the identity, so it is set here to the one appendImage will hand out. For
    // example, with m_lastId 5 the pending record reads RecId 6, and posting it stores it as 6.
    m_pendingId = m_lastId + 1;
    // The position is one past the last record and both end flags are set, so currentImage gives
    // null while inserting.
    m_pos = recordCount();
    m_eof = m_bof = true;
    setState(State::Insert);
    notify(DataNotice::Scrolled);
    if (m_eventsEnabled && m_afterInsert)
        m_afterInsert();
}

void MemTable::edit()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    // With no record to edit, editing starts an insert instead.
    if (isEmpty()) {
        append();
        return;
    }
    beginPending(m_order[size_t(m_pos)]);
    setState(State::Edit);
}

void MemTable::post()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    notify(DataNotice::UpdateRecord);
    postPending();
}

quint32 MemTable::appendImage(const char *image)
{
    // The increment comes first, so 0 is never handed out.
    const quint32 id = ++m_lastId;
    if (m_images.size() <= id)
        m_images.resize(size_t(id) + 1, nullptr);
    m_images[id] = image;
    m_order.push_back(id);
    // Once m_positions is out of date it is left alone, and ensurePositions rebuilds it in full.
    if (m_positionsValid) {
        if (m_positions.size() <= id)
            m_positions.resize(size_t(id) + 1, Bookmark::NoRecord);
        m_positions[id] = quint32(m_order.size() - 1);
    }
    return id;
}

// Observers first, from the record's own position and id, so that none of them can be misled by
// a view that moves the cursor in reaction to the change.
template<typename Tell>
void MemTable::tellObservers(Tell tell, std::exception_ptr *firstError)
{
    // A copy is walked, so an observer may add or remove observers while it is being called. Every
    // observer is called; only the first error is kept, and later ones are dropped.
    for (RecordObserver *observer : std::vector<RecordObserver *>(m_observers)) {
        try {
            tell(observer);
        } catch (...) {
            if (!*firstError)
                *firstError = std::current_exception();
        }
    }
}

void MemTable::postPending()
{
    const bool inserting = m_state == State::Insert;
    std::exception_ptr observerError;
    // The old image is not freed. Its entry in m_images is simply replaced.
    const char *image = storePending();
    ++m_changeCount;
    ++m_contentVersion;
    quint32 id = m_pendingId;
    int position = m_pos;
    if (inserting) {
        id = appendImage(image);
        position = recordCount() - 1;
        m_pos = position;
        m_eof = m_bof = false;
    } else {
        // Views may have moved the cursor while the record was being edited, so the position is
        // looked up from the identity when m_pos no longer holds it.
        if (m_order[size_t(position)] != id)
            position = positionOf(id);
        // recordChanging is called while m_images still points at the old image, so observers can
        // read the record as it was. An insert has no old record, so it skips this step.
        tellObservers([&](RecordObserver *o) { o->recordChanging(*this, position, id); }, &observerError);
        m_images[id] = image;
    }
    m_indexDirty = true;
    m_modified = false;
    m_pendingId = Bookmark::NoRecord;
    tellObservers([&](RecordObserver *o) { o->recordPosted(*this, position, id, inserting); }, &observerError);
    setState(State::Browse);
    notify(inserting ? DataNotice::Inserted : DataNotice::Updated, nullptr, position, id);
    // The error comes out only after the store, the state and every view are up to date.
    if (observerError)
        std::rethrow_exception(observerError);
}

void MemTable::cancel()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    cancelPending();
}

void MemTable::cancelPending()
{
    const bool inserting = m_state == State::Insert;
    m_modified = false;
    m_pendingId = Bookmark::NoRecord;
    if (inserting) {
        // After a cancelled insert the cursor goes back to the last record; on an empty table this
        // gives -1.
        m_pos = recordCount() - 1;
        m_eof = m_bof = isEmpty();
    }
    setState(State::Browse);
    if (inserting)
        notify(DataNotice::Scrolled);
    else
        notify(DataNotice::Record);
}

void MemTable::remove()
{
    checkActive();
    if (m_state == State::Insert) {
        // In insert mode nothing is stored yet, so removing just drops the pending record.
        cancelPending();
        return;
    }
    if (isEmpty())
        throw DataError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Captured first: leaving edit tells the views, and they may move the cursor.
    const int removedAt = m_pos;
    const quint32 id = m_order[size_t(removedAt)];
    if (m_state == State::Edit) {
        // The pending edit is dropped without the UpdateRecord notice, so edits a view still holds
        // are not posted.
        m_modified = false;
        m_pendingId = Bookmark::NoRecord;
        setState(State::Browse);
    }
    std::exception_ptr observerError;
    tellObservers([&](RecordObserver *o) { o->recordChanging(*this, removedAt, id); }, &observerError);
    ++m_changeCount;
    ++m_contentVersion;
    m_order.erase(m_order.begin() + removedAt);
    // The slot stays in m_images but is nulled, and m_lastId does not go down, so the identity is
    // never used again and its bookmarks fail bookmarkValid.
    m_images[id] = nullptr;
    // Every record after the removed one moves down by one, so the inverse map is left for
    // ensurePositions to rebuild.
    m_positionsValid = false;
    m_indexDirty = true;
    // For example, removing position 2 of 3 leaves 2 records and the cursor at 1; removing the
    // only record gives -1.
    m_pos = std::min(removedAt, recordCount() - 1);
    m_eof = m_bof = isEmpty();
    tellObservers([&](RecordObserver *o) { o->recordRemoved(*this, removedAt, id); }, &observerError);
    notify(DataNotice::Removed, nullptr, removedAt, id);
    if (observerError)
        std::rethrow_exception(observerError);
}

void MemTable::refresh()
{
    checkBrowseMode();
    notify(DataNotice::DataSet);
}

Bookmark MemTable::bookmark() const
{
    // A pending insert has no stored identity yet, so it gives an empty bookmark.
    if (!isActive() || m_state == State::Insert || m_pos < 0)
        return Bookmark();
    return Bookmark(m_order[size_t(m_pos)]);
}

bool MemTable::bookmarkValid(Bookmark bookmark) const
{
    return !bookmark.isEmpty() && bookmark.recordId() < m_images.size() && m_images[bookmark.recordId()];
}

void MemTable::gotoBookmark(Bookmark bookmark)
{
    if (bookmark.isEmpty())
        return;
    // An empty bookmark is ignored, but an unknown or removed record throws; validity is checked
    // after any pending post.
    checkBrowseMode();
    if (!bookmarkValid(bookmark))
        throw DataError(QStringLiteral("Record not found"));
    moveTo(positionOf(bookmark.recordId()));
}

void MemTable::moveTo(int position)
{
    checkBrowseMode();
    if (isEmpty())
        return;
    // For example, with 4 records moveTo(9) goes to 3 and moveTo(-1) goes to 0. The end flags are
    // cleared even when the position stays the same, but only a real move sends Scrolled.
    position = std::clamp(position, 0, recordCount() - 1);
    m_eof = m_bof = false;
    if (position == m_pos)
        return;
    m_pos = position;
    notify(DataNotice::Scrolled);
}

void MemTable::first()
{
    checkBrowseMode();
    // atStart becomes true even if the cursor was already on the first record; atEnd is true only
    // when the table is empty.
    m_bof = true;
    m_eof = isEmpty();
    if (!isEmpty() && m_pos != 0) {
        m_pos = 0;
        notify(DataNotice::Scrolled);
    }
}

void MemTable::last()
{
    checkBrowseMode();
    m_eof = true;
    m_bof = isEmpty();
    if (!isEmpty() && m_pos != recordCount() - 1) {
        m_pos = recordCount() - 1;
        notify(DataNotice::Scrolled);
    }
}

void MemTable::next()
{
    checkBrowseMode();
    // On the last record, or on an empty table where m_pos is -1, only atEnd is set and no notice
    // is sent.
    if (m_pos + 1 < recordCount()) {
        ++m_pos;
        m_eof = m_bof = false;
        notify(DataNotice::Scrolled);
    } else {
        m_eof = true;
    }
}

void MemTable::prior()
{
    checkBrowseMode();
    if (m_pos > 0) {
        --m_pos;
        m_eof = m_bof = false;
        notify(DataNotice::Scrolled);
    } else {
        m_bof = true;
    }
}

void MemTable::disableControls()
{
    ++m_disableCount;
}

void MemTable::enableControls()
{
    // Calls nest by count. An extra enable is ignored, and the last one sends a single DataSet so
    // views reload everything they missed.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        notify(DataNotice::DataSet);
}

// --- record images ---------------------------------------------------------------------------
// An image is the record's numbers (8 bytes each), then the end offset of each text (2 bytes
// each), then the texts' bytes one after the other.

QByteArrayView MemTable::textOfImage(const char *image, int slot) const
{
    // For example, with 2 numbers and the texts "ab" and "xyz", the end offsets 2 and 5 sit at
    // bytes 16 to 19 and the text bytes start at 20. Slot 1 then reads begin 2 and end 5, which is
    // bytes 22 to 24. The offsets are 16 bits, so a record's text bytes end within 65535.
    const char *ends = image + m_numberCount * 8;
    quint16 begin = 0, end = 0;
    if (slot > 0)
        std::memcpy(&begin, ends + (slot - 1) * 2, 2);
    std::memcpy(&end, ends + slot * 2, 2);
    return QByteArrayView(ends + m_textCount * 2 + begin, end - begin);
}

qint64 MemTable::numberOfImage(const char *image, int slot) const
{
    qint64 v;
    // memcpy reads the 8 bytes without assuming the image is aligned.
    std::memcpy(&v, image + slot * 8, 8);
    return v;
}

const char *MemTable::storePending()
{
    std::vector<QByteArrayView> texts(m_pendingTexts.size());
    for (size_t s = 0; s < texts.size(); ++s)
        texts[s] = QByteArrayView(m_pendingTexts[s].data(), qsizetype(m_pendingTexts[s].size()));
    // The views wrap the pending strings as they stand. The image that RecordImage::build gives
    // back is what m_images keeps.
    return RecordImage::build(m_arena, m_pendingNumbers.data(), m_numberCount, texts.data(), m_textCount);
}

void MemTable::takeBatchMemory(RecordBatch &batch)
{
    // Only memory moves here; no records are added.
    m_arena.adopt(batch.m_arena, false);
}

void MemTable::appendBatch(RecordBatch &batch)
{
    checkBrowseMode();
    // Memory is taken over even for a batch with no records.
    m_arena.adopt(batch.m_arena, true);
    if (batch.m_images.empty())
        return;
    // The batch's records take the next ids, in one step for each list; the lists grow by
    // doubling, so that reading a large file in many batches copies each list only a few times.
    const size_t n = batch.m_images.size();
    // For example, with m_lastId 10, 8 records left after removals and a batch of 3, the new
    // identities are 11 to 13 at positions 8 to 10, and m_lastId becomes 13.
    const size_t firstId = size_t(m_lastId) + 1;
    const size_t firstPosition = m_order.size();
    m_lastId += quint32(n);
    m_images.resize(std::max(m_images.size(), firstId + n), nullptr);
    std::copy(batch.m_images.begin(), batch.m_images.end(), m_images.begin() + qsizetype(firstId));
    m_order.resize(firstPosition + n);
    std::iota(m_order.begin() + qsizetype(firstPosition), m_order.end(), quint32(firstId));
    if (m_positionsValid) {
        m_positions.resize(std::max(m_positions.size(), firstId + n), Bookmark::NoRecord);
        std::iota(m_positions.begin() + qsizetype(firstId), m_positions.begin() + qsizetype(firstId + n),
                  quint32(firstPosition));
    }
    // The batch is emptied so its images cannot be appended twice. Observers and the after-insert
    // handler are not called; views get one DataSet notice, and the cursor moves to the last
    // record.
    batch.m_images.clear();
    m_changeCount += n;
    ++m_contentVersion;
    m_pos = recordCount() - 1;
    m_eof = m_bof = false;
    m_indexDirty = true;
    notify(DataNotice::DataSet);
}

const char *MemTable::currentImage() const
{
    // This is also null while inserting, since m_pos then equals recordCount.
    if (m_pos < 0 || m_pos >= recordCount())
        return nullptr;
    return m_images[m_order[size_t(m_pos)]];
}

quint32 MemTable::currentRecordId() const
{
    // While pending this gives the pending identity, which for an insert is the one it will
    // receive when posted.
    if (m_state == State::Insert || m_state == State::Edit)
        return m_pendingId;
    if (m_pos < 0 || m_pos >= recordCount())
        return Bookmark::NoRecord;
    return m_order[size_t(m_pos)];
}

// --- field values of the current record ------------------------------------------------------

bool MemTable::fieldIsNull(const MemField *field) const
{
    if (field->isCalculated())
        return currentRecordId() == Bookmark::NoRecord;
    const bool pending = m_state == State::Edit || m_state == State::Insert;
    if (field->kind() == FieldKind::Text) {
        if (pending)
            return m_pendingTexts[size_t(field->m_slot)].empty();
        const char *image = currentImage();
        return !image || textOfImage(image, field->m_slot).isEmpty();
    }
    return fieldNumber(field) == NullNumber;
}

qint64 MemTable::fieldNumber(const MemField *field) const
{
    if (field->isCalculated()) {
        const quint32 id = currentRecordId();
        return id == Bookmark::NoRecord ? NullNumber : qint64(id);
    }
    // While editing, numbers come from the pending buffers, so writes not yet posted are visible.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_pendingNumbers[size_t(field->m_slot)];
    const char *image = currentImage();
    return image ? numberOfImage(image, field->m_slot) : NullNumber;
}

QString MemTable::fieldText(const MemField *field) const
{
    if (field->kind() == FieldKind::Text) {
        if (m_state == State::Edit || m_state == State::Insert) {
            const std::string &t = m_pendingTexts[size_t(field->m_slot)];
            return AnsiCodec::toUnicode(QByteArrayView(t.data(), qsizetype(t.size())));
        }
        const char *image = currentImage();
        return image ? AnsiCodec::toUnicode(textOfImage(image, field->m_slot)) : QString();
    }
    const qint64 v = fieldNumber(field);
    if (v == NullNumber)
        return QString();
    // Date-times use the regional format; a null value gives an empty string.
    return field->kind() == FieldKind::DateTime ? m_regional.format(v) : QString::number(v);
}

void MemTable::checkEditing(const MemField *field) const
{
    // Calculated fields are checked first, so RecId is refused even in edit mode.
    if (field->isCalculated())
        throw DataError(QStringLiteral("Field '%1' cannot be modified").arg(field->fieldName()));
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataError(notEditingMessage());
}

void MemTable::afterWrite(const MemField *field)
{
    m_modified = true;
    notify(DataNotice::Record, field);
}

void MemTable::setFieldAnsi(const MemField *field, QByteArrayView bytes)
{
    checkEditing(field);
    switch (field->kind()) {
    case FieldKind::Text:
        // Text is stored through sanitizeInto, which is given the field's size.
        sanitizeInto(m_pendingTexts[size_t(field->m_slot)], bytes, field->size());
        break;
    case FieldKind::DateTime: {
        qint64 key = NullNumber;
        // Empty input makes the field null rather than an error.
        if (!bytes.isEmpty()) {
            const std::optional<qint64> parsed = m_regional.parse(bytes);
            if (!parsed)
                throw DataError(QStringLiteral("'%1' is not a valid date and time").arg(AnsiCodec::toUnicode(bytes)));
            key = *parsed;
        }
        m_pendingNumbers[size_t(field->m_slot)] = key;
        break;
    }
    case FieldKind::Integer: {
        qint64 v = NullNumber;
        if (!bytes.isEmpty()) {
            bool ok = false;
            // Surrounding white space is trimmed, so " 12 " gives 12. QByteArray::toInt accepts
            // only a base-10 value that fits an int; anything else throws.
            v = QByteArray(bytes.data(), bytes.size()).trimmed().toInt(&ok);
            if (!ok)
                throw DataError(QStringLiteral("'%1' is not a valid integer value").arg(AnsiCodec::toUnicode(bytes)));
        }
        m_pendingNumbers[size_t(field->m_slot)] = v;
        break;
    }
    }
    afterWrite(field);
}

void MemTable::setFieldText(const MemField *field, QStringView text)
{
    // A date-time is parsed from the Unicode text as it is, rather than through the codec. Other
    // kinds go through AnsiCodec and on to setFieldAnsi.
    if (field->kind() == FieldKind::DateTime) {
        checkEditing(field);
        qint64 key = NullNumber;
        if (!text.isEmpty()) {
            const std::optional<qint64> parsed = m_regional.parse(text);
            if (!parsed)
                throw DataError(QStringLiteral("'%1' is not a valid date and time").arg(text));
            key = *parsed;
        }
        m_pendingNumbers[size_t(field->m_slot)] = key;
        afterWrite(field);
        return;
    }
    setFieldAnsi(field, AnsiCodec::fromUnicode(text));
}

void MemTable::setFieldNumber(const MemField *field, qint64 value)
{
    checkEditing(field);
    // The value is stored unchecked, so passing the null marker makes the field null.
    m_pendingNumbers[size_t(field->m_slot)] = value;
    afterWrite(field);
}

// --- read access by record identity ----------------------------------------------------------

void MemTable::ensurePositions() const
{
    if (m_positionsValid)
        return;
    // Identities that are removed, and entry 0, stay NoRecord in the rebuilt map.
    m_positions.assign(m_images.size(), Bookmark::NoRecord);
    for (size_t i = 0; i < m_order.size(); ++i)
        m_positions[m_order[i]] = quint32(i);
    m_positionsValid = true;
}

int MemTable::positionOf(quint32 recordId) const
{
    // Gives -1 for an identity with no stored record.
    if (recordId >= m_images.size() || !m_images[recordId])
        return -1;
    ensurePositions();
    return int(m_positions[recordId]);
}

QByteArrayView MemTable::ansiText(quint32 recordId, const MemField *field) const
{
    if (field->kind() != FieldKind::Text || recordId >= m_images.size() || !m_images[recordId])
        return {};
    return textOfImage(m_images[recordId], field->m_slot);
}

StoredTexts MemTable::storedTexts(quint32 recordId) const
{
    if (recordId >= m_images.size() || !m_images[recordId] || m_textCount == 0)
        return {};
    const char *ends = m_images[recordId] + m_numberCount * 8;
    StoredTexts texts{{}, ends};
    // The bytes start past the offset table and span endOf of the last slot.
    texts.bytes = QByteArrayView(ends + m_textCount * 2, texts.endOf(m_textCount - 1));
    return texts;
}

int MemTable::textSlotOf(const MemField *field) const
{
    return field->kind() == FieldKind::Text && !field->isCalculated() ? field->m_slot : -1;
}

qint64 MemTable::number(quint32 recordId, const MemField *field) const
{
    // RecId gives the identity it is asked about, without looking at the store.
    if (field->isCalculated())
        return qint64(recordId);
    if (field->kind() == FieldKind::Text || recordId >= m_images.size() || !m_images[recordId])
        return NullNumber;
    return numberOfImage(m_images[recordId], field->m_slot);
}

bool MemTable::isNull(quint32 recordId, const MemField *field) const
{
    if (field->kind() == FieldKind::Text)
        return ansiText(recordId, field).isEmpty();
    return number(recordId, field) == NullNumber;
}

QString MemTable::text(quint32 recordId, const MemField *field) const
{
    if (field->kind() == FieldKind::Text)
        return AnsiCodec::toUnicode(ansiText(recordId, field));
    const qint64 v = number(recordId, field);
    if (v == NullNumber)
        return QString();
    return field->kind() == FieldKind::DateTime ? m_regional.format(v) : QString::number(v);
}

void MemTable::appendAnsiText(QByteArray &out, quint32 recordId, const MemField *field) const
{
    switch (field->kind()) {
    // A null integer appends nothing.
    case FieldKind::Text: out.append(ansiText(recordId, field)); break;
    case FieldKind::DateTime: m_regional.appendFormatted(out, number(recordId, field)); break;
    case FieldKind::Integer: {
        const qint64 v = number(recordId, field);
        if (v != NullNumber)
            out.append(QByteArray::number(v));
        break;
    }
    }
}

// --- index -----------------------------------------------------------------------------------

void MemTable::ensureIndex() const
{
    if (!m_indexDirty)
        return;
    // A stable sort keeps table order among equal texts, so among duplicates the earliest record
    // in table order comes first. A field that is not text reads empty for every record, which
    // leaves table order as it was.
    m_index = m_order;
    std::stable_sort(m_index.begin(), m_index.end(), [this](quint32 a, quint32 b) {
        return ansiText(a, m_indexField) < ansiText(b, m_indexField);
    });
    m_indexDirty = false;
}

bool MemTable::locate(const QString &value)
{
    checkBrowseMode();
    if (!m_indexField)
        return false;
    ensureIndex();
    const QByteArray key = AnsiCodec::fromUnicode(value);
    // lower_bound finds the first entry that is not less than the key. For example, with index
    // texts "ann", "bob", "bob", "cy", locating "bob" gives the first "bob". Only an exact match
    // counts, not a prefix.
    const auto it = std::lower_bound(m_index.begin(), m_index.end(), key, [this](quint32 id, const QByteArray &k) {
        return ansiText(id, m_indexField) < QByteArrayView(k);
    });
    if (it == m_index.end() || ansiText(*it, m_indexField) != QByteArrayView(key))
        return false;
    moveTo(positionOf(*it));
    return true;
}

// --- views -----------------------------------------------------------------------------------

void MemTable::addSource(DataSource *source)
{
    // Unlike observers, a source added twice is kept twice and told twice.
    m_sources.push_back(source);
}

void MemTable::addRecordObserver(RecordObserver *observer)
{
    // Adding an observer that is already listed does nothing.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void MemTable::removeRecordObserver(RecordObserver *observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void MemTable::removeSource(DataSource *source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void MemTable::notify(DataNotice notice, const MemField *field, int position, quint32 id)
{
    // While controls are disabled every notice is dropped except UpdateRecord, which still lets
    // views hand in their edits.
    if (m_disableCount > 0 && notice != DataNotice::UpdateRecord)
        return;
    const std::vector<DataSource *> sources = m_sources;
    for (DataSource *source : sources) {
        // A copy is walked, and each source is checked to still be listed, so a source removed by
        // another's reaction is not called. Sources added during the loop are not called either.
        if (std::find(m_sources.begin(), m_sources.end(), source) != m_sources.end())
            source->notify(notice, field, position, id);
    }
}
