#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

class MemField;
class MemTable;

// The text of the change journal's lines, apart from any file.
//
// A line is "<checksum>\t<payload>", LF-ended (a CR before the LF is read as nothing). The
// first line names the archive the changes apply to; the form of the rest follows from it:
//   "A2\t<archive>": "I\t<pos>\t<values>", "U\t<pos>\t<fingerprint>\t<values>" and
//     "D\t<pos>\t<fingerprint>". Date-times are "yyyy-MM-ddTHH:mm:ss.zzz", whatever the
//     regional settings; the fingerprint names the call as it was before the change.
//   "A\t<archive>" (the earlier form): "I\t<pos>\t<values>", "U\t<pos>\t<values>" and
//     "D\t<pos>", date-times in the regional form of the run that wrote them.
namespace JournalFormat {

enum class Form { Positional, Checked };

QByteArray checksum(QByteArrayView payload);
// The whole line for a payload, its end included.
QByteArray line(QByteArrayView payload);
// The payload of a line whose checksum holds (without its end); nothing otherwise.
std::optional<QByteArrayView> payloadOf(QByteArrayView line);
// Splits at every TAB, keeping empty parts: a line always has all its values.
std::vector<QByteArrayView> split(QByteArrayView payload);

// A stored value in the fixed form of the checked journal, and back.
void appendValue(QByteArray &out, const MemTable &table, quint32 recordId, const MemField *field);
void appendDateTime(QByteArray &out, qint64 key);
std::optional<qint64> parseDateTime(QByteArrayView text);

// The stored fields of a record in the fixed form, TAB-separated, and the fingerprint of that.
QByteArray recordText(const MemTable &table, quint32 recordId, const std::vector<const MemField *> &fields);
QByteArray fingerprint(const MemTable &table, quint32 recordId, const std::vector<const MemField *> &fields);

} // namespace JournalFormat
