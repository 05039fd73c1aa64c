/*
 * Builds and checks the text of journal lines. Each payload is prefixed with an 8-digit
 * hexadecimal checksum and a TAB, and payloadOf recomputes that checksum to accept or reject a
 * line. Values are written in one fixed form that does not depend on regional settings. A
 * date-time is "yyyy-MM-ddTHH:mm:ss.zzz", or "@<key>" when its year falls outside 1 to 9999, and
 * parseDateTime reads both forms back. recordText joins a record's fields in that form, and
 * fingerprint hashes the result to 16 hexadecimal digits.
 */
#include "JournalFormat.h"

#include "ArchiveIdentity.h"

#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/FieldKind.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <cstdio>

namespace JournalFormat {

QByteArray checksum(QByteArrayView payload)
{
    // Only the low 32 bits of the hash are kept, in lowercase hexadecimal padded with zeros to 8
    // characters; a value of 0x1a2b gives "00001a2b".
    return QByteArray::number(quint32(ArchiveIdentity::hash(payload)), 16).rightJustified(8, '0');
}

QByteArray line(QByteArrayView payload)
{
    QByteArray out = checksum(payload);
    out.reserve(out.size() + payload.size() + 2);
    out += '\t';
    out += payload;
    out += '\n';
    return out;
}

std::optional<QByteArrayView> payloadOf(QByteArrayView line)
{
    // A CR before the line end is dropped before checking. A line needs at least 10 bytes: 8 of
    // checksum, the TAB and one payload byte. A line with an empty payload is therefore rejected.
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.size() < 10 || line[8] != '\t')
        return std::nullopt;
    const QByteArrayView payload = line.sliced(9);
    if (line.first(8) != checksum(payload))
        return std::nullopt;
    return payload;
}

std::vector<QByteArrayView> split(QByteArrayView payload)
{
    std::vector<QByteArrayView> parts;
    // Every TAB ends a part, so "a\t\tb" gives "a", "" and "b", and an empty payload gives one
    // empty part.
    for (;;) {
        const qsizetype tab = payload.indexOf('\t');
        if (tab < 0) {
            parts.push_back(payload);
            return parts;
        }
        parts.push_back(payload.first(tab));
        payload = payload.sliced(tab + 1);
    }
}

void appendDateTime(QByteArray &out, qint64 key)
{
    // A null key writes nothing, so an empty value stands for no date.
    if (key == DateTimeKey::Null)
        return;
    int year = 0, month = 0, day = 0;
    DateTimeKey::date(key).getDate(&year, &month, &day);
    if (year < 1 || year > 9999) {
        // No calendar form for it: the key itself, so that nothing is lost.
        out += '@';
        out += QByteArray::number(key);
        return;
    }
    // The milliseconds of the day are split into clock fields; 45296789 gives 12:34:56.789.
    const int ms = DateTimeKey::msOfDay(key);
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month, day,
                                ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    out.append(text, n);
}

namespace {

bool digitsAt(QByteArrayView text, qsizetype at, int count, int *value)
{
    *value = 0;
    for (int i = 0; i < count; ++i) {
        // The callers have already checked the text's length, so every index read here is in
        // range.
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        *value = *value * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::optional<qint64> parseDateTime(QByteArrayView text)
{
    // The "@" form carries the raw key. A key equal to the null marker is refused, because an
    // empty value already stands for null.
    if (text.startsWith('@')) {
        bool ok = false;
        const qint64 key = text.sliced(1).toByteArray().toLongLong(&ok);
        return ok && key != DateTimeKey::Null ? std::optional<qint64>(key) : std::nullopt;
    }
    // yyyy-MM-ddTHH:mm:ss.zzz
    if (text.size() != 23 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':' || text[19] != '.')
        return std::nullopt;
    int y, mo, d, h, mi, s, ms;
    if (!digitsAt(text, 0, 4, &y) || !digitsAt(text, 5, 2, &mo) || !digitsAt(text, 8, 2, &d)
        || !digitsAt(text, 11, 2, &h) || !digitsAt(text, 14, 2, &mi) || !digitsAt(text, 17, 2, &s)
        || !digitsAt(text, 20, 3, &ms))
        return std::nullopt;
    // QDate refuses dates that do not exist, such as the 30th of February. The three digits
    // already keep the milliseconds within 0 to 999.
    const QDate date(y, mo, d);
    if (!date.isValid() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    // Reverses the split in appendDateTime: 12:34:56.789 gives ((12*60+34)*60+56)*1000+789 =
    // 45296789.
    return DateTimeKey::fromParts(date, ((h * 60 + mi) * 60 + s) * 1000 + ms);
}

void appendValue(QByteArray &out, const MemTable &table, quint32 recordId, const MemField *field)
{
    switch (field->kind()) {
    case FieldKind::Text: out += table.ansiText(recordId, field); break;
    case FieldKind::DateTime: appendDateTime(out, table.number(recordId, field)); break;
    // Integer values are appended by the table itself.
    case FieldKind::Integer: table.appendAnsiText(out, recordId, field); break;
    }
}

QByteArray recordText(const MemTable &table, quint32 recordId, const std::vector<const MemField *> &fields)
{
    QByteArray out;
    out.reserve(1024);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += '\t';
        appendValue(out, table, recordId, fields[i]);
    }
    return out;
}

QByteArray fingerprint(const MemTable &table, quint32 recordId, const std::vector<const MemField *> &fields)
{
    // Unlike the line checksum, the fingerprint keeps all 64 bits of the hash, as 16 hexadecimal
    // digits.
    return QByteArray::number(ArchiveIdentity::hash(recordText(table, recordId, fields)), 16).rightJustified(16, '0');
}

} // namespace JournalFormat
