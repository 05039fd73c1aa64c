#include "ArchiveReader.h"

#include "ArchiveFormat.h"

#include "platform/memdata/MemField.h"
#include "platform/memdata/RecordBatch.h"
#include "platform/memdata/RegionalSettings.h"

#include <QIODevice>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

using namespace ArchiveFormat;

namespace {

using Columns = std::vector<const MemField *>;

// The lines of one part of a block, read into the batch of its thread.
struct Piece {
    QByteArrayView text;
    int lines = 0; // read, the failing one included
    std::exception_ptr error;
    QString foreign;
};

qint64 dateTimeOf(QByteArrayView part, const RegionalSettings &regional, QString &foreign)
{
    std::optional<qint64> v = regional.parseExact(part);
    if (v)
        return *v;
    v = regional.parse(part);
    if (!v)
        throw DataError(QStringLiteral("'%1' is not a valid date and time").arg(AnsiCodec::toUnicode(part)));
    if (foreign.isEmpty() && !regional.isOwnForm(part))
        foreign = AnsiCodec::toUnicode(part);
    return *v;
}

int integerOf(QByteArrayView part)
{
    bool ok = false;
    const int v = QByteArray(part.data(), part.size()).trimmed().toInt(&ok);
    if (!ok)
        throw DataError(QStringLiteral("'%1' is not a valid integer value").arg(AnsiCodec::toUnicode(part)));
    return v;
}

void readRecord(const std::vector<QByteArrayView> &parts, RecordBatch &batch, const Columns &columns,
                const RegionalSettings &regional, QString &foreign)
{
    if (parts.size() > columns.size())
        throw tooManyPartsError(columns.size());
    batch.begin();
    for (size_t i = 0; i < parts.size(); ++i) {
        const MemField *f = columns[i];
        const QByteArrayView part = parts[i];
        if (!f || part.isEmpty())
            continue;
        switch (f->kind()) {
        // A part holds no TAB or line end, and the reading stops before any zero byte.
        case FieldKind::Text: batch.setCleanText(f, part); break;
        case FieldKind::DateTime: batch.setNumber(f, dateTimeOf(part, regional, foreign)); break;
        case FieldKind::Integer: batch.setNumber(f, integerOf(part)); break;
        }
    }
    batch.commit();
}

void readPiece(Piece &piece, RecordBatch &batch, const Columns &columns, const RegionalSettings &regional)
{
    LineSplitter lines(piece.text);
    std::vector<QByteArrayView> parts;
    try {
        while (lines.next(parts)) {
            ++piece.lines;
            readRecord(parts, batch, columns, regional, piece.foreign);
        }
    } catch (...) {
        piece.error = std::current_exception();
    }
}

// Just behind the first line end from the middle on; the size when there is none.
qsizetype middleLineEnd(QByteArrayView text)
{
    qsizetype i = text.size() / 2;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n')
        ++i;
    if (i >= text.size())
        return text.size();
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    return i + 1;
}

// Just behind the last line end that is surely one: a CR as the last byte may be the first half
// of a CR LF pair the next block completes.
qsizetype completeLinesEnd(QByteArrayView data, qsizetype from)
{
    for (qsizetype k = data.size() - 1; k >= from; --k) {
        if (data[k] == '\n' || (data[k] == '\r' && k + 1 < data.size()))
            return k + 1;
    }
    return from;
}

// The fields the header's names are, in its order; null for a name that is none of them.
Columns columnsNamed(const MemTable &table, const std::vector<QByteArrayView> &names)
{
    Columns columns;
    bool anyField = false;
    for (QByteArrayView name : names) {
        const MemField *f = table.findField(QString::fromLatin1(name.data(), name.size()));
        columns.push_back(f && !f->isCalculated() ? f : nullptr);
        anyField = anyField || columns.back();
    }
    if (!anyField)
        throw noFieldError();
    checkNoFieldTwice(columns);
    return columns;
}

} // namespace

// One reading of a device: the block buffer and where its lines stand, the columns the header
// named, and the batches the records go through.
class ArchiveReader::Pass
{
public:
    Pass(const ArchiveReader &reader, QString &foreign)
        : m_table(reader.m_table), m_threads(reader.m_threads), m_blockSize(reader.m_blockSize), m_sink(reader.m_sink),
          m_foreign(foreign)
    {
    }
    // The records appended point into the batches' memory: the table takes all of it, however
    // the reading ends.
    ~Pass() { takeMemory(); }

    bool run(QIODevice &in);

private:
    bool readBlock(QIODevice &in);
    void findZeroByte();
    bool checkEncoding();
    qsizetype completeEnd() const;
    bool readHeader(QByteArrayView &complete);
    void readLines(QByteArrayView text);
    void giveUp();
    void takeMemory();
    QByteArrayView data() const { return QByteArrayView(m_buffer.constData(), m_filled); }

    MemTable *m_table;
    const int m_threads;
    const qsizetype m_blockSize;
    const std::function<void(QByteArrayView)> &m_sink;
    QString &m_foreign;

    QByteArray m_buffer;
    qsizetype m_filled = 0;  // bytes held
    qsizetype m_start = 0;   // the first byte not read yet, at the start of a line
    qsizetype m_scanned = 0; // bytes searched for a zero byte
    qsizetype m_zeroAt = -1;
    bool m_atEnd = false;
    bool m_begun = false;
    int m_lineNumber = 0;
    Columns m_columns;
    std::unique_ptr<QuietTable> m_quiet; // from the header on
    RecordBatch m_batches[2] = {RecordBatch(*m_table), RecordBatch(*m_table)};
    bool m_memoryTaken = false;
};

ArchiveReader::ArchiveReader(MemTable *table, int threads, qsizetype blockSize)
    : m_table(table), m_threads(std::max(1, threads)), m_blockSize(std::max<qsizetype>(16, blockSize))
{
}

bool ArchiveReader::read(QIODevice &in)
{
    m_foreignDate.clear();
    Pass pass(*this, m_foreignDate);
    return pass.run(in);
}

bool ArchiveReader::Pass::run(QIODevice &in)
{
    for (;;) {
        if (!m_atEnd && m_zeroAt < 0 && !readBlock(in)) {
            giveUp();
            return false;
        }
        findZeroByte();
        if (!m_begun && !checkEncoding())
            continue;
        const bool last = m_atEnd || m_zeroAt >= 0;
        const qsizetype end = completeEnd();
        QByteArrayView complete = data().sliced(m_start, end - m_start);
        if (m_columns.empty() && !readHeader(complete)) {
            if (!last)
                continue;
            if (m_zeroAt >= 0)
                throw zeroByteError(1);
            return true; // no line: the store stays as it was
        }
        if (!complete.isEmpty())
            readLines(complete);
        m_start = end;
        if (m_zeroAt >= 0)
            throw zeroByteError(m_lineNumber + 1);
        if (m_atEnd)
            return true;
    }
}

// The unread rest moves to the front, and one more block follows it; false when the device fails.
bool ArchiveReader::Pass::readBlock(QIODevice &in)
{
    if (m_start > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_start, size_t(m_filled - m_start));
        m_filled -= m_start;
        m_scanned -= m_start;
        m_start = 0;
    }
    m_buffer.resize(m_filled + m_blockSize);
    const qint64 got = in.read(m_buffer.data() + m_filled, m_blockSize);
    if (got < 0)
        return false;
    if (got == 0)
        m_atEnd = true;
    else if (m_sink)
        m_sink(QByteArrayView(m_buffer.constData() + m_filled, qsizetype(got)));
    m_filled += qsizetype(got);
    return true;
}

void ArchiveReader::Pass::findZeroByte()
{
    if (m_zeroAt >= 0)
        return;
    const void *zero = std::memchr(m_buffer.constData() + m_scanned, 0, size_t(m_filled - m_scanned));
    if (zero)
        m_zeroAt = static_cast<const char *>(zero) - m_buffer.constData();
    m_scanned = m_filled;
}

// The mark of UTF-8 is passed over and UTF-16 refused, once the first bytes are there; false
// while they are still to come.
bool ArchiveReader::Pass::checkEncoding()
{
    if (m_filled < 8 && !m_atEnd && m_zeroAt < 0)
        return false;
    if (data().startsWith(kUtf8Mark))
        m_start = 3;
    if (looksLikeUtf16(data().sliced(m_start)))
        throw utf16Error();
    m_begun = true;
    return true;
}

// Where the lines that can be read now end: before the line of a zero byte, at the end of the
// file, or else behind the last whole line.
qsizetype ArchiveReader::Pass::completeEnd() const
{
    if (m_zeroAt >= 0)
        return std::max(m_start, lineStartOf(data(), m_zeroAt));
    return m_atEnd ? m_filled : completeLinesEnd(data(), m_start);
}

// The first line names the columns; the store is emptied for the calls that follow it, which
// complete is left holding. False when complete has no line yet.
bool ArchiveReader::Pass::readHeader(QByteArrayView &complete)
{
    LineSplitter lines(complete);
    std::vector<QByteArrayView> names;
    if (!lines.next(names))
        return false;
    m_columns = columnsNamed(*m_table, names);
    m_quiet = std::make_unique<QuietTable>(m_table);
    m_table->close();
    m_table->open();
    m_lineNumber = 1;
    complete = complete.sliced(std::min(lines.position(), complete.size()));
    return true;
}

void ArchiveReader::Pass::readLines(QByteArrayView text)
{
    Piece pieces[2];
    const qsizetype split = m_threads > 1 ? middleLineEnd(text) : text.size();
    pieces[0].text = text.first(split);
    pieces[1].text = text.sliced(split);
    const RegionalSettings &regional = m_table->regionalSettings();
    if (pieces[1].text.isEmpty()) {
        readPiece(pieces[0], m_batches[0], m_columns, regional);
    } else {
        std::thread worker([&] { readPiece(pieces[1], m_batches[1], m_columns, regional); });
        readPiece(pieces[0], m_batches[0], m_columns, regional);
        worker.join();
    }
    for (int k = 0; k < 2; ++k) {
        m_table->appendBatch(m_batches[k]);
        m_lineNumber += pieces[k].lines;
        if (m_foreign.isEmpty())
            m_foreign = pieces[k].foreign;
        if (pieces[k].error)
            std::rethrow_exception(pieces[k].error);
    }
}

// The device failed: the store is left empty.
void ArchiveReader::Pass::giveUp()
{
    m_quiet.reset();
    takeMemory();
    m_table->close();
    m_table->open();
}

void ArchiveReader::Pass::takeMemory()
{
    if (m_memoryTaken)
        return;
    m_memoryTaken = true;
    for (RecordBatch &b : m_batches)
        m_table->takeBatchMemory(b);
}
