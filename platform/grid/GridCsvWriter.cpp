/*
 * Writes the grid's export as semicolon-separated text through a QSaveFile, collecting output in a
 * memory buffer that is written out in chunks. begin opens the file and writes the caption row,
 * text and dateTime append fields, endRow closes a record, and finish flushes and commits. Any
 * failed open, write or commit throws a DataError naming the file. cancel, also run by the
 * destructor, discards a file still being written.
 */
#include "GridCsvWriter.h"

#include "platform/memdata/DataError.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QDir>

namespace {

// 1 << 20 = 1,048,576 bytes: once a row ends with the buffer at this size or more, it is written
// out.
constexpr qsizetype FlushAt = 1 << 20;

} // namespace

GridCsvWriter::GridCsvWriter(const QString &fileName) : m_file(fileName) {}

GridCsvWriter::~GridCsvWriter()
{
    cancel();
}

void GridCsvWriter::check(bool ok) const
{
    if (!ok)
        throw DataError(ComponentTexts::text(GridTexts::CannotWriteExportFile)
                            .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
}

void GridCsvWriter::begin(const std::vector<GridExportColumn> &columns)
{
    check(m_file.open(QIODevice::WriteOnly));
    m_open = true;
    // The buffer is replaced, not appended to, so it starts with the byte order mark ahead of the
    // caption row.
    m_buffer = QByteArrayLiteral("\xEF\xBB\xBF");
    for (const GridExportColumn &column : columns)
        text(column.caption);
    endRow();
}

QString GridCsvWriter::field(QStringView text)
{
    const bool quoted = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
                        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    // For example, a;b is written as "a;b" and say "hi" as "say ""hi""", while plain text passes
    // through unchanged.
    if (!quoted)
        return text.toString();
    QString out = text.toString();
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void GridCsvWriter::text(QStringView text)
{
    // The separator goes before every field of a row except the first.
    if (m_rowStarted)
        m_buffer += ';';
    m_rowStarted = true;
    m_buffer += field(text).toUtf8();
}

void GridCsvWriter::dateTime(qint64, QStringView regional)
{
    // Only the regional text, as the list shows it, is written.
    text(regional);
}

void GridCsvWriter::endRow()
{
    m_buffer += "\r\n";
    m_rowStarted = false;
    if (m_buffer.size() >= FlushAt)
        flush();
}

void GridCsvWriter::flush()
{
    check(m_file.write(m_buffer) == m_buffer.size());
    m_buffer.clear();
}

void GridCsvWriter::finish()
{
    flush();
    check(m_file.commit());
    // m_open is cleared only after a successful commit, so the destructor's cancel leaves a
    // finished file alone.
    m_open = false;
}

void GridCsvWriter::cancel()
{
    if (m_open) {
        // commit() after cancelWriting() removes what was written and leaves the old file.
        m_file.cancelWriting();
        m_file.commit();
    }
    m_open = false;
    m_buffer.clear();
}
