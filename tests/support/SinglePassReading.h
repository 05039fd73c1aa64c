#pragma once

#include "data/ArchiveFormat.h"

#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

// The archive's reading as one plain pass over the whole file, a line at a time and then each
// line's parts, every value through its field's text form: what the program's block reader must
// match in calls, error, line and named date-time.
namespace SinglePassReading {

// Splits at each TAB; the rest after the last TAB is the last part, and an empty rest ends
// the splitting, so a TAB at the very end adds no part and an empty line gives none.
inline void splitParts(QByteArrayView line, std::vector<QByteArrayView> &parts)
{
    parts.clear();
    while (!line.isEmpty()) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) {
            parts.push_back(line);
            break;
        }
        parts.push_back(line.first(tab));
        line = line.sliced(tab + 1);
    }
}

// Lines end at CR LF, a lone CR or a lone LF; the last one needs no end.
class LineReader
{
public:
    explicit LineReader(QByteArrayView text) : m_text(text) {}
    bool next(QByteArrayView *line)
    {
        const qsizetype n = m_text.size();
        if (m_pos >= n)
            return false;
        qsizetype i = m_pos;
        while (i < n && m_text[i] != '\r' && m_text[i] != '\n')
            ++i;
        *line = m_text.sliced(m_pos, i - m_pos);
        if (i < n && m_text[i] == '\r' && i + 1 < n && m_text[i + 1] == '\n')
            ++i;
        m_pos = i + 1;
        return true;
    }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// Reads content into table (unless it holds no line), noting in foreignDate the first date-time
// text that the table's settings would write otherwise; throws the DataError of the first line
// it cannot read, with the calls before it kept.
inline void read(MemTable &table, QByteArrayView content, QString *foreignDate)
{
    using namespace ArchiveFormat;
    foreignDate->clear();
    if (content.startsWith(kUtf8Mark))
        content = content.sliced(3);
    if (looksLikeUtf16(content))
        throw utf16Error();

    // Lines from a zero byte's on are not read.
    const qsizetype nul = content.indexOf('\0');
    const qsizetype readable = nul < 0 ? content.size() : lineStartOf(content, nul);
    LineReader lines(content.first(readable));
    QByteArrayView line;
    int lineNumber = 1;
    if (!lines.next(&line)) {
        if (nul >= 0)
            throw zeroByteError(lineNumber);
        return;
    }

    std::vector<QByteArrayView> parts;
    splitParts(line, parts);
    std::vector<MemField *> columns;
    bool anyField = false;
    for (QByteArrayView name : parts) {
        MemField *f = table.findField(QString::fromLatin1(name.data(), name.size()));
        columns.push_back(f && !f->isCalculated() ? f : nullptr);
        anyField = anyField || columns.back();
    }
    if (!anyField)
        throw noFieldError();
    checkNoFieldTwice(columns);

    QuietTable quiet(&table);
    table.close();
    table.open();
    const RegionalSettings &regional = table.regionalSettings();
    while (lines.next(&line)) {
        ++lineNumber;
        table.append();
        splitParts(line, parts);
        if (parts.size() > columns.size())
            throw tooManyPartsError(columns.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!columns[i] || parts[i].isEmpty())
                continue;
            if (foreignDate->isEmpty() && columns[i]->kind() == FieldKind::DateTime && !regional.parseExact(parts[i])
                && regional.parse(parts[i]) && !regional.isOwnForm(parts[i]))
                *foreignDate = AnsiCodec::toUnicode(parts[i]);
            columns[i]->setAsAnsi(parts[i]);
        }
        table.post();
    }
    if (nul >= 0)
        throw zeroByteError(lineNumber + 1);
}

} // namespace SinglePassReading
