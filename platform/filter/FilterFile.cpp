/*
 * Saves filter criteria to JSON and loads them back. The top object carries a format name, a
 * version and the root group. A group has an operator and items, and a condition has a column
 * name, an operator key and typed values. Writing walks the groups recursively. Reading goes
 * through a Reader that checks size, depth, condition count and value length as it goes.
 * Structural faults raise the internal Damaged type, which read() turns into one damaged-file
 * DataError; limit faults raise their own DataError messages.
 */
#include "platform/filter/FilterFile.h"

#include "platform/filter/FilterCriteria.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/filter/FilterOperators.h"
#include "platform/filter/FilterValueSource.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/StopRequest.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/FilterControlTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace {

// The reader refuses any other format name or version as not a filter file.
const QString FormatName = QStringLiteral("Callistro filter");
constexpr int FormatVersion = 1;
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("HH:mm:ss.zzz");
// Gives the fixed 23-character form yyyy-MM-ddTHH:mm:ss.zzz, with the 'T' at index 10.
const QString DateTimeFormat = DateFormat + QLatin1Char('T') + TimeFormat;
// Integers beyond this do not survive a JSON number.
constexpr qint64 LargestJsonInteger = qint64(1) << 53;

QString message(const ComponentText &text, const QString &fileName)
{
    // The file name fills the text's first argument.
    return ComponentTexts::text(text).arg(fileName);
}

// A limit's message: the file, then the limit.
QString message(const ComponentText &text, const QString &fileName, qint64 limit)
{
    return ComponentTexts::text(text).arg(fileName, QString::number(limit));
}

// --- writing ---

QJsonObject valueToJson(const FilterValue &value)
{
    // Each value gets one type key, plus "display" when it has a display text. An invalid variant
    // becomes blank, and any type not listed is written as text.
    QJsonObject json;
    const QVariant &v = value.value();
    if (!v.isValid())
        json.insert(QLatin1String("blank"), true);
    else if (v.typeId() == QMetaType::LongLong)
        json.insert(QLatin1String("integer"), v.toLongLong());
    else if (v.typeId() == QMetaType::QDate)
        json.insert(QLatin1String("date"), v.toDate().toString(DateFormat));
    else if (v.typeId() == QMetaType::QDateTime)
        json.insert(QLatin1String("dateTime"), v.toDateTime().toString(DateTimeFormat));
    else
        json.insert(QLatin1String("text"), v.toString());
    if (!value.displayText().isEmpty())
        json.insert(QLatin1String("display"), value.displayText());
    return json;
}

// Conditions are written by column name, which the reader maps back by case-folded name. An
// out-of-range column aborts the whole build with CannotBuildFilter.
QJsonObject groupToJson(const FilterGroup &group, const FilterValueSource &source)
{
    QJsonArray items;
    for (int i = 0; i < group.count(); ++i) {
        const FilterItem &item = group.at(i);
        if (item.isGroup()) {
            items.append(groupToJson(item.group(), source));
            continue;
        }
        const FilterCondition &condition = item.condition();
        if (condition.column() < 0 || condition.column() >= source.columnCount())
            throw DataError(ComponentTexts::text(FilterControlTexts::CannotBuildFilter));
        QJsonArray values;
        for (const FilterValue &value : condition.values())
            values.append(valueToJson(value));
        QJsonObject json;
        json.insert(QLatin1String("column"), source.columnName(condition.column()));
        json.insert(QLatin1String("operator"), FilterOperators::key(condition.filterOperator()));
        json.insert(QLatin1String("values"), values);
        items.append(json);
    }
    QJsonObject json;
    json.insert(QLatin1String("operator"), FilterOperators::key(group.boolOperator()));
    // The "items" key is what the reader uses to tell a group from a condition.
    json.insert(QLatin1String("items"), items);
    return json;
}

// --- reading ---

// Thrown inside the reader for any fault of structure; reported as a damaged file.
struct Damaged
{
};

// One pass over the parsed document: each group is filled in place, so nothing is copied again
// on the way up, and the limits are checked as the items come.
class Reader
{
public:
    // Maps each case-folded column name to its index. When names are equal, the lowest column
    // keeps the key.
    Reader(const FilterValueSource &source, const QString &fileName) : m_source(source), m_fileName(fileName)
    {
        for (int column = 0; column < m_source.columnCount(); ++column) {
            const QString key = m_source.columnName(column).toCaseFolded();
            if (!m_columns.contains(key))
                m_columns.insert(key, column);
        }
    }

    FilterCriteria read(const QByteArray &json)
    {
        if (json.size() > FilterFile::MaxFileBytes)
            throw DataError(message(FilterControlTexts::FilterFileTooLarge, m_fileName, FilterFile::MaxFileBytes >> 20));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        // Checked right after the parse, so a stop request made while parsing is honoured before
        // the tree is read.
        StopRequest::check();
        // The parser's own nesting limit is reported with the same too-deep message as MaxDepth.
        if (error.error == QJsonParseError::DeepNesting)
            throw tooDeep();
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw DataError(message(FilterControlTexts::NotAFilterFile, m_fileName));
        const QJsonObject top = document.object();
        if (top.value(QLatin1String("format")).toString() != FormatName
            || top.value(QLatin1String("version")).toInt(-1) != FormatVersion)
            throw DataError(message(FilterControlTexts::NotAFilterFile, m_fileName));
        // Only Damaged is converted here. Limit errors and unknown columns pass through as
        // DataErrors with their own text.
        try {
            FilterCriteria criteria;
            // The root group counts as depth 1.
            fillGroup(criteria.root(), object(top.value(QLatin1String("root"))), 1);
            return criteria;
        } catch (const Damaged &) {
            throw DataError(message(FilterControlTexts::DamagedFilterFile, m_fileName));
        }
    }

private:
    DataError tooDeep() const
    {
        return DataError(message(FilterControlTexts::FilterGroupsTooDeep, m_fileName, FilterFile::MaxDepth));
    }

    static QJsonObject object(const QJsonValue &value)
    {
        if (!value.isObject())
            throw Damaged();
        return value.toObject();
    }

    QString string(const QJsonObject &json, QLatin1String key) const
    {
        const QJsonValue value = json.value(key);
        if (!value.isString())
            throw Damaged();
        QString text = value.toString();
        // Overlong text is a limit error, not damage, and its message gives the limit divided by
        // 1024.
        if (text.size() > FilterFile::MaxValueLength)
            throw DataError(message(FilterControlTexts::FilterValueTooLong, m_fileName, FilterFile::MaxValueLength / 1024));
        return text;
    }

    static QJsonArray array(const QJsonObject &json, QLatin1String key)
    {
        const QJsonValue value = json.value(key);
        if (!value.isArray())
            throw Damaged();
        return value.toArray();
    }

    // A "column" key marks a condition, so its presence makes a group damaged. Each item with
    // "items" becomes a nested group one level deeper, and any other item becomes a condition. A
    // group at depth MaxDepth + 1 is refused.
    void fillGroup(FilterGroup &group, const QJsonObject &json, int depth)
    {
        if (depth > FilterFile::MaxDepth)
            throw tooDeep();
        const auto op = FilterOperators::boolOperatorFromKey(string(json, QLatin1String("operator")));
        if (!op || json.contains(QLatin1String("column")))
            throw Damaged();
        group.setBoolOperator(*op);
        const QJsonArray items = array(json, QLatin1String("items"));
        for (const QJsonValue &itemValue : items) {
            // Checked on every item, so a long list can be interrupted part way.
            StopRequest::check();
            const QJsonObject item = object(itemValue);
            if (item.contains(QLatin1String("items"))) {
                fillGroup(group.addGroup(), item, depth + 1);
            } else {
                // The count runs over the whole file, not per group.
                if (++m_conditions > FilterFile::MaxConditions)
                    throw DataError(message(FilterControlTexts::TooManyFilterConditions, m_fileName, FilterFile::MaxConditions));
                group.addCondition(condition(item));
            }
        }
    }

    FilterCondition condition(const QJsonObject &json) const
    {
        const QString name = string(json, QLatin1String("column"));
        // Matched by case-folded name. An unknown column gets its own message naming both the file
        // and the column.
        const int column = m_columns.value(name.toCaseFolded(), -1);
        if (column < 0)
            throw DataError(ComponentTexts::text(FilterControlTexts::UnknownFilterColumn).arg(m_fileName, name));
        const FilterFieldKind kind = m_source.kind(column);
        const auto op = FilterOperators::operatorFromKey(string(json, QLatin1String("operator")));
        // The operator must exist and must apply to the column's kind.
        if (!op || !FilterOperators::appliesTo(*op, kind))
            throw Damaged();

        QList<FilterValue> values;
        const QJsonArray array = this->array(json, QLatin1String("values"));
        values.reserve(array.size());
        // A list shows as one text in the builder and the filter box: it counts as one value.
        qsizetype length = 0;
        for (const QJsonValue &value : array) {
            values.append(this->value(object(value), kind));
            const FilterValue &last = values.constLast();
            // Each value adds the longer of its display text and its value text, plus 2 for a
            // separator after the first. For example, "ab" and "cde" give 2 + 2 + 3 = 7.
            length += (values.size() > 1 ? 2 : 0) + std::max(last.displayText().size(), last.value().toString().size());
            if (length > FilterFile::MaxValueLength)
                throw DataError(message(FilterControlTexts::FilterValueTooLong, m_fileName, FilterFile::MaxValueLength / 1024));
        }
        const int count = FilterOperators::valueCount(*op);
        // An any-count operator needs at least one value; every other operator needs exactly its
        // count.
        if (count == FilterOperators::AnyCount ? values.isEmpty() : values.size() != count)
            throw Damaged();
        return FilterCondition(column, *op, values);
    }

    // A value object must hold exactly one type key, plus "display" if present. QJsonObject keeps
    // keys sorted, so "display" comes first before "integer" or "text", and second after "blank",
    // "date" or "dateTime".
    FilterValue value(const QJsonObject &json, FilterFieldKind kind) const
    {
        QString display;
        if (json.contains(QLatin1String("display")))
            display = string(json, QLatin1String("display"));
        if (json.size() != (json.contains(QLatin1String("display")) ? 2 : 1))
            throw Damaged();

        const QString type = json.constBegin().key() == QLatin1String("display") ? (json.constBegin() + 1).key()
                                                                                   : json.constBegin().key();
        const QJsonValue v = json.value(type);
        if (type == QLatin1String("text") && v.isString())
            return FilterValue(string(json, QLatin1String("text")), display);
        if (type == QLatin1String("blank") && v.toBool(false))
            return FilterValue(QVariant(), display);
        // Integers are accepted only on integer columns, and dates only on date-time columns; a
        // mismatch falls through to Damaged.
        if (type == QLatin1String("integer") && kind == FilterFieldKind::Integer && v.isDouble()) {
            // The value must be whole and within ±2^53. For example, 3.5 fails because qint64(3.5)
            // is 3, and NaN fails the range test.
            const double d = v.toDouble();
            // The range first: converting a double outside qint64 is undefined.
            if (!(d <= double(LargestJsonInteger) && d >= -double(LargestJsonInteger)) || d != double(qint64(d)))
                throw Damaged();
            return FilterValue(QVariant::fromValue(qint64(d)), display);
        }
        if (type == QLatin1String("date") && kind == FilterFieldKind::DateTime && v.isString()) {
            const QDate date = QDate::fromString(v.toString(), DateFormat);
            if (date.isValid())
                return FilterValue(date, display);
        }
        if (type == QLatin1String("dateTime") && kind == FilterFieldKind::DateTime && v.isString()) {
            const QDateTime dateTime = wallClock(v.toString());
            if (dateTime.isValid())
                return FilterValue(dateTime, display);
        }
        throw Damaged();
    }

    // The date and the time apart: read as one they would be local time, which a daylight-saving
    // gap makes invalid.
    static QDateTime wallClock(const QString &text)
    {
        const qsizetype dateLength = DateFormat.size();
        // The length and the 'T' at index 10 are checked before splitting, so the date is the
        // first 10 characters and the time the last 12.
        if (text.size() != DateTimeFormat.size() || text.at(dateLength) != QLatin1Char('T'))
            return {};
        const QDate date = QDate::fromString(text.left(dateLength), DateFormat);
        const QTime time = QTime::fromString(text.mid(dateLength + 1), TimeFormat);
        return date.isValid() && time.isValid() ? DateTimeKey::wallClock(date, time) : QDateTime();
    }

    const FilterValueSource &m_source;
    QString m_fileName;
    QHash<QString, int> m_columns; // case-folded name to column; the first of equal names wins
    int m_conditions = 0;
};

QString shownName(const QString &fileName)
{
    // Messages show only the file's name, not its folder.
    return QFileInfo(fileName).fileName();
}

} // namespace

QByteArray FilterFile::toJson(const FilterCriteria &criteria, const FilterValueSource &source)
{
    QJsonObject top;
    top.insert(QLatin1String("format"), FormatName);
    top.insert(QLatin1String("version"), FormatVersion);
    top.insert(QLatin1String("root"), groupToJson(criteria.root(), source));
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

FilterCriteria FilterFile::fromJson(const QByteArray &json, const FilterValueSource &source, const QString &fileName)
{
    return Reader(source, fileName).read(json);
}

void FilterFile::save(const QString &fileName, const FilterCriteria &criteria, const FilterValueSource &source)
{
    // The JSON is built before the file is opened, so a build error leaves an existing file
    // untouched. QSaveFile replaces the target only on commit.
    const QByteArray json = toJson(criteria, source);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw DataError(message(FilterControlTexts::CannotSaveFilterFile, shownName(fileName)));
}

FilterCriteria FilterFile::load(const QString &fileName, const FilterValueSource &source)
{
    // Every open failure gives the same message with the shown name.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(message(FilterControlTexts::CannotOpenFilterFile, shownName(fileName)));
    // One byte past the limit is enough to refuse; a larger file is never held whole.
    return fromJson(file.read(MaxFileBytes + 1), source, shownName(fileName));
}

void FilterFile::open(const QString &fileName, const FilterValueSource &source, FilterCriteria &criteria)
{
    // The caller's criteria are assigned only after load returns; if it throws, they stay as they
    // were.
    criteria = load(fileName, source);
}
