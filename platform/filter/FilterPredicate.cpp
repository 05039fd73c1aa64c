/*
 * Compiles a FilterCriteria tree into a tree of FilterMatcher objects, then tests rows of a
 * FilterValueSource against it. Compiler walks the groups once and checks every condition against
 * the source's columns and kinds. It picks a matcher for each: BlankMatcher for blank tests,
 * TextMatcher with a small test object for text and Like, and KeyMatcher for integers and
 * date-times, whose date values and periods become spans of millisecond keys. GroupMatcher joins
 * children with AND or OR and optional negation. Matchers hold a reference to the source, which
 * must outlive the predicate, and read rows only when accepts runs.
 */
#include "platform/filter/FilterPredicate.h"

#include "platform/filter/FilterCriteria.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/filter/FilterLikePattern.h"
#include "platform/filter/FilterOperators.h"
#include "platform/filter/FilterValueSource.h"
#include "platform/memdata/DataError.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/FilterControlTexts.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

// One compiled node: a group or a condition.
class FilterMatcher
{
public:
    virtual ~FilterMatcher() = default;
    // Matchers keep buffers and caches in mutable members, so accepts changes their state although
    // it is const.
    virtual bool accepts(int row) const = 0;
};

namespace {

using MatcherPtr = std::unique_ptr<const FilterMatcher>;

// Bounds for open-ended ranges; Less and Greater compare against them before stepping one key past
// a value, so MinKey - 1 or MaxKey + 1 is never computed.
constexpr qint64 MinKey = std::numeric_limits<qint64>::min();
constexpr qint64 MaxKey = std::numeric_limits<qint64>::max();

// Thrown for a condition that does not fit its column: a column number out of range, an operator
// the column's kind does not take, the wrong number of values, or an operator no branch handles.
[[noreturn]] void throwCannotBuild()
{
    throw DataError(ComponentTexts::text(FilterControlTexts::CannotBuildFilter));
}

// Thrown when a value cannot stand for keys: a blank where keys are needed, a number with a
// fraction or out of range, or text that reads as no date.
[[noreturn]] void throwInvalidValue()
{
    throw DataError(ComponentTexts::text(FilterControlTexts::InvalidValue));
}

// Case-insensitive order first, so that "b" follows "A"; case decides only between equal letters,
// which keeps the order consistent with exact equality.
int collate(QStringView a, QStringView b)
{
    // Example: collate("a", "B") is negative because a comes before b when case is ignored, while
    // collate("a", "A") is settled by the case-sensitive step, so 0 comes only from identical
    // text.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c : a.compare(b, Qt::CaseSensitive);
}

class GroupMatcher final : public FilterMatcher
{
public:
    // Compiler builds one only with at least one child; any selects OR over AND, and negated
    // inverts the whole outcome for the NOT forms.
    GroupMatcher(std::vector<MatcherPtr> children, bool any, bool negated)
        : m_children(std::move(children)), m_any(any), m_negated(negated)
    {
    }

    bool accepts(int row) const override
    {
        // AND stops at the first child that fails, OR at the first that passes.
        bool result = !m_any;
        // Trace for AND (any false): result starts true, and the first child returning false
        // equals any, so result becomes false and the loop stops. For OR, result starts false and
        // the first child returning true makes it true.
        for (const MatcherPtr &child : m_children) {
            if (child->accepts(row) == m_any) {
                result = m_any;
                break;
            }
        }
        // Negation comes after the short-circuit, so NOT OR over children giving false then true
        // yields true != true, which is false.
        return result != m_negated;
    }

private:
    std::vector<MatcherPtr> m_children;
    bool m_any;
    bool m_negated;
};

class BlankMatcher final : public FilterMatcher
{
public:
    // m_text is fixed when the matcher is built: on text columns an empty text counts as blank as
    // well as a null, while other kinds are blank only when null.
    BlankMatcher(const FilterValueSource &source, int column, bool negated)
        : m_source(source), m_column(column), m_text(source.kind(column) == FilterFieldKind::Text),
          m_negated(negated)
    {
    }

    bool accepts(int row) const override
    {
        // isNull comes first, so text is read only for non-null rows of text columns; NonBlanks
        // uses this same matcher through negated.
        const bool blank = m_source.isNull(row, m_column)
                           || (m_text && m_source.text(row, m_column, m_buffer).isEmpty());
        return blank != m_negated;
    }

private:
    const FilterValueSource &m_source;
    int m_column;
    bool m_text;
    bool m_negated;
    // Reused on every row so that text() can write into it without allocating.
    mutable QString m_buffer;
};

// Tests on the text form; Test is called with the row's text. Archives repeat their values, so
// the outcome is kept for each distinct value the source numbers.
template <class Test>
class TextMatcher final : public FilterMatcher
{
public:
    // negated is folded into test(), so the cached outcomes already hold the final answer.
    TextMatcher(const FilterValueSource &source, int column, Test test, bool negated)
        : m_source(source), m_column(column), m_test(std::move(test)), m_negated(negated)
    {
    }

    bool accepts(int row) const override
    {
        const FilterValueSource::DistinctValue value = m_source.distinctValue(row, m_column);
        // The source numbers no value for this row, so the text is tested directly without
        // caching.
        if (value.id < 0)
            return test(row);
        // A new generation means the ids were renumbered, so every cached outcome is dropped
        // before use.
        if (value.generation != m_generation) {
            m_outcomes.clear();
            m_generation = value.generation;
        }
        // Memory grows with the largest id seen, not with the number of rows; new slots start as
        // Unknown.
        if (size_t(value.id) >= m_outcomes.size())
            m_outcomes.resize(size_t(value.id) + 1, Unknown);
        qint8 &outcome = m_outcomes[size_t(value.id)];
        // The test runs once per distinct value: 10,000 rows holding three ids run it at most
        // three times per generation.
        if (outcome == Unknown)
            outcome = test(row) ? 1 : 0;
        return outcome == 1;
    }

private:
    static constexpr qint8 Unknown = -1;

    bool test(int row) const { return m_test(m_source.text(row, m_column, m_buffer)) != m_negated; }

    const FilterValueSource &m_source;
    int m_column;
    Test m_test;
    bool m_negated;
    mutable QString m_buffer;
    mutable std::vector<qint8> m_outcomes; // by distinct value
    // Starts at 0, the generation a source without numbering reports; such a source returns id -1,
    // which never reaches the cache.
    mutable quint64 m_generation = 0;
};

struct TextEquals
{
    QString value;
    // Exact, case-sensitive equality, which agrees with collate on which texts are equal.
    bool operator()(QStringView text) const { return text == value; }
};

struct TextRange
{
    // Either bound may be missing: Less and LessEqual set only high, Greater and GreaterEqual only
    // low, and Between sets both; each inclusive flag decides the case where collate returns 0.
    QString low;
    QString high;
    bool hasLow = false;
    bool hasHigh = false;
    bool lowInclusive = true;
    bool highInclusive = true;

    bool operator()(QStringView text) const
    {
        if (hasLow) {
            const int c = collate(text, low);
            if (c < 0 || (c == 0 && !lowInclusive))
                return false;
        }
        if (hasHigh) {
            const int c = collate(text, high);
            if (c > 0 || (c == 0 && !highInclusive))
                return false;
        }
        return true;
    }
};

struct TextSet
{
    // Sorted by QString's own ordering, the same one the lower_bound comparison uses. A blank
    // value is held as an empty string, which also matches null rows because their text is empty.
    std::vector<QString> sorted;
    bool operator()(QStringView text) const
    {
        // Finds the first element not less than text; only equality with that element means
        // membership.
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), text,
                                         [](const QString &a, QStringView b) { return QStringView(a) < b; });
        return it != sorted.end() && *it == text;
    }
};

struct LikeTest
{
    // Built once at compile time and reused for every row.
    FilterLikePattern pattern;
    bool operator()(QStringView text) const { return pattern.matches(text); }
};

// An inclusive range of keys; first > last holds nothing.
struct Span
{
    qint64 first;
    qint64 last;
};

// The empty span, used where no key can pass, such as Less than MinKey.
constexpr Span Nothing{1, 0};

struct KeyRange
{
    Span span;
    bool operator()(qint64 key) const { return key >= span.first && key <= span.last; }
};

// Sorted, merged spans.
struct KeySpans
{
    // keySet keeps these sorted by first and without overlaps, which the binary search below
    // relies on.
    std::vector<Span> spans;
    bool operator()(qint64 key) const
    {
        // Finds the first span starting after key, so the span before it is the only candidate.
        // Example: for spans {3,3} and {7,9}, key 8 lands past the end, and {7,9} holds it; key 5
        // lands on {7,9}, but the span before it, {3,3}, ends below 5.
        const auto it = std::upper_bound(spans.begin(), spans.end(), key,
                                         [](qint64 k, const Span &s) { return k < s.first; });
        return it != spans.begin() && key <= std::prev(it)->last;
    }
};

template <FilterFieldKind Kind>
qint64 readKey(const FilterValueSource &source, int row, int column)
{
    // Chosen at compile time, so the per-row test does no switch on the kind.
    if constexpr (Kind == FilterFieldKind::DateTime)
        return source.dateTimeKey(row, column);
    else
        return source.integer(row, column);
}

// Tests on integers and date-times; a null value gives nullResult before negation.
template <class Test, FilterFieldKind Kind>
class KeyMatcher final : public FilterMatcher
{
public:
    KeyMatcher(const FilterValueSource &source, int column, Test test, bool negated, bool nullResult)
        : m_source(source), m_column(column), m_test(std::move(test)), m_negated(negated),
          m_nullResult(nullResult)
    {
    }

    bool accepts(int row) const override
    {
        // Null rows never reach the key reader. nullResult is true only for In and NotIn lists
        // that contain a blank.
        if (m_source.isNull(row, m_column))
            return m_nullResult != m_negated;
        return m_test(readKey<Kind>(m_source, row, m_column)) != m_negated;
    }

private:
    const FilterValueSource &m_source;
    int m_column;
    Test m_test;
    bool m_negated;
    bool m_nullResult;
};

Span daySpan(QDate date)
{
    // A date covers every millisecond key of its day, from start to start + MsPerDay - 1.
    const qint64 start = DateTimeKey::fromDate(date);
    return {start, start + DateTimeKey::MsPerDay - 1};
}

// [from, to) in days.
Span daysSpan(QDate from, QDate to)
{
    // Example: daysSpan(d, d + 1) is one day, the same span as daySpan(d), because the end is the
    // start of to less one millisecond.
    return {DateTimeKey::fromDate(from), DateTimeKey::fromDate(to) - 1};
}

class Compiler
{
public:
    // today is fixed once per compile, so relative periods such as ThisWeek do not move while the
    // predicate is in use; options.today lets a caller pin it.
    Compiler(const FilterValueSource &source, const FilterCompileOptions &options)
        : m_source(source), m_options(options),
          m_today(options.today.isValid() ? options.today : QDate::currentDate())
    {
    }

    // Null for a group without conditions.
    MatcherPtr group(const FilterGroup &group) const
    {
        // Conditions and subgroups are compiled in order. A subgroup with no conditions comes back
        // null and is left out, so it neither passes nor fails any row.
        std::vector<MatcherPtr> children;
        for (int i = 0; i < group.count(); ++i) {
            const FilterItem &item = group.at(i);
            MatcherPtr child = item.isCondition() ? condition(item.condition()) : this->group(item.group());
            if (child)
                children.push_back(std::move(child));
        }
        if (children.empty())
            return nullptr;
        const FilterBoolOperator op = group.boolOperator();
        const bool any = op == FilterBoolOperator::Or || op == FilterBoolOperator::NotOr;
        const bool negated = op == FilterBoolOperator::NotAnd || op == FilterBoolOperator::NotOr;
        // A lone child of a plain AND or OR group stands in for the group and saves a level on
        // every row; a negated group keeps its node so the negation still applies.
        if (children.size() == 1 && !negated)
            return std::move(children.front());
        return std::make_unique<GroupMatcher>(std::move(children), any, negated);
    }

    MatcherPtr condition(const FilterCondition &condition) const
    {
        const int column = condition.column();
        // Column numbers come from the criteria, so they are checked against the source before any
        // column is read.
        if (column < 0 || column >= m_source.columnCount())
            throwCannotBuild();
        const FilterFieldKind kind = m_source.kind(column);
        const FilterOperator op = condition.filterOperator();
        const QList<FilterValue> &values = condition.values();
        const int count = FilterOperators::valueCount(op);
        // AnyCount operators need at least one value; every other operator needs exactly
        // valueCount values.
        if (!FilterOperators::appliesTo(op, kind)
            || (count == FilterOperators::AnyCount ? values.isEmpty() : values.size() != count))
            throwCannotBuild();

        // isNegative marks the Not- forms; one matcher serves both forms, with negated flipping
        // its result.
        const bool negated = FilterOperators::isNegative(op);
        // An Equal or NotEqual whose first value is blank becomes a blank test: Equal with an
        // empty text matches null rows and, on text columns, empty ones.
        if (op == FilterOperator::Blanks || op == FilterOperator::NonBlanks
            || ((op == FilterOperator::Equal || op == FilterOperator::NotEqual) && values.front().isBlank()))
            return std::make_unique<BlankMatcher>(m_source, column, negated);
        // Like works on the text form, so on any kind appliesTo lets through, the row's text is
        // matched.
        if (op == FilterOperator::Like || op == FilterOperator::NotLike)
            return textMatcher(column, LikeTest{FilterLikePattern(values.front().value().toString())}, negated);
        if (kind == FilterFieldKind::Text)
            return textCondition(column, op, values, negated);
        if (kind == FilterFieldKind::DateTime)
            return keyCondition<FilterFieldKind::DateTime>(column, op, values, negated);
        // Any kind that is neither Text nor DateTime is read as integers.
        return keyCondition<FilterFieldKind::Integer>(column, op, values, negated);
    }

private:
    template <class Test>
    MatcherPtr textMatcher(int column, Test test, bool negated) const
    {
        return std::make_unique<TextMatcher<Test>>(m_source, column, std::move(test), negated);
    }

    MatcherPtr textCondition(int column, FilterOperator op, const QList<FilterValue> &values, bool negated) const
    {
        // The first value is read as text; a blank first value for Equal or NotEqual has already
        // gone to BlankMatcher.
        const QString value = values.front().value().toString();
        switch (op) {
        case FilterOperator::Equal:
        case FilterOperator::NotEqual:
            return textMatcher(column, TextEquals{value}, negated);
        case FilterOperator::Less:
            // The ordering operators pass false for negation, since each direction has its own
            // bound settings.
            return textMatcher(column, TextRange{{}, value, false, true, true, false}, false);
        case FilterOperator::LessEqual:
            return textMatcher(column, TextRange{{}, value, false, true, true, true}, false);
        case FilterOperator::Greater:
            return textMatcher(column, TextRange{value, {}, true, false, false, true}, false);
        case FilterOperator::GreaterEqual:
            return textMatcher(column, TextRange{value, {}, true, false, true, true}, false);
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            // Both ends are included: with values "b" and "d", the texts "b", "c" and "D" pass,
            // and "dz" fails because it collates after "d".
            return textMatcher(column, TextRange{value, values.at(1).value().toString(), true, true, true, true},
                               negated);
        case FilterOperator::In:
        case FilterOperator::NotIn: {
            TextSet set;
            for (const FilterValue &v : values)
                set.sorted.push_back(v.isBlank() ? QString() : v.value().toString());
            std::sort(set.sorted.begin(), set.sorted.end());
            return textMatcher(column, std::move(set), negated);
        }
        default:
            throwCannotBuild();
        }
    }

    template <FilterFieldKind Kind, class Test>
    MatcherPtr keyMatcher(int column, Test test, bool negated, bool nullResult = false) const
    {
        return std::make_unique<KeyMatcher<Test, Kind>>(m_source, column, std::move(test), negated, nullResult);
    }

    template <FilterFieldKind Kind>
    MatcherPtr keyCondition(int column, FilterOperator op, const QList<FilterValue> &values, bool negated) const
    {
        // Periods take no values and no negation; their span comes from today.
        if (FilterOperators::isPeriod(op))
            return keyMatcher<Kind>(column, KeyRange{period(op)}, false);
        if (op == FilterOperator::In || op == FilterOperator::NotIn)
            return keySet<Kind>(column, values, negated);

        // s is the span the first value covers: one key for an integer or a date-time, and a whole
        // day for a date.
        const Span s = span(column, values.front());
        switch (op) {
        case FilterOperator::Equal:
        case FilterOperator::NotEqual:
            return keyMatcher<Kind>(column, KeyRange{s}, negated);
        case FilterOperator::Less:
            // Less than a date means before that day's first millisecond; a value at MinKey leaves
            // nothing.
            return keyMatcher<Kind>(column, KeyRange{s.first == MinKey ? Nothing : Span{MinKey, s.first - 1}},
                                    false);
        case FilterOperator::LessEqual:
            // LessEqual with a date includes the whole day, up to its last millisecond.
            return keyMatcher<Kind>(column, KeyRange{{MinKey, s.last}}, false);
        case FilterOperator::Greater:
            // Greater than a date starts at the day after; a value at MaxKey leaves nothing.
            return keyMatcher<Kind>(column, KeyRange{s.last == MaxKey ? Nothing : Span{s.last + 1, MaxKey}}, false);
        case FilterOperator::GreaterEqual:
            return keyMatcher<Kind>(column, KeyRange{{s.first, MaxKey}}, false);
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            // Example for integers: Between 5 and 9 gives {5, 9}. For dates the second day is
            // included whole, because the upper end is the last key of its span.
            return keyMatcher<Kind>(column, KeyRange{{s.first, span(column, values.at(1)).last}}, negated);
        default:
            throwCannotBuild();
        }
    }

    template <FilterFieldKind Kind>
    MatcherPtr keySet(int column, const QList<FilterValue> &values, bool negated) const
    {
        KeySpans set;
        bool blank = false;
        for (const FilterValue &v : values) {
            // A blank adds no span but makes null rows count as members, so NotIn with a blank
            // rejects them.
            if (v.isBlank())
                blank = true;
            else
                set.spans.push_back(span(column, v));
        }
        // Spans are sorted by start, then overlapping ones are merged. Values 7, 7 and 3 give
        // {3,3} and {7,7}, the second 7 folding into the first, and a date-time on a listed day
        // folds into that day's span.
        std::sort(set.spans.begin(), set.spans.end(), [](const Span &a, const Span &b) { return a.first < b.first; });
        std::vector<Span> merged;
        for (const Span &s : set.spans) {
            if (!merged.empty() && s.first <= merged.back().last)
                merged.back().last = std::max(merged.back().last, s.last);
            else
                merged.push_back(s);
        }
        set.spans = std::move(merged);
        return keyMatcher<Kind>(column, std::move(set), negated, blank);
    }

    // The keys a value stands for.
    Span span(int column, const FilterValue &value) const
    {
        // Blank values have no keys; the blank cases go to BlankMatcher or keySet before this is
        // reached.
        if (value.isBlank())
            throwInvalidValue();
        // Integer columns read integers, and every other kind reaching here is read as a date.
        if (m_source.kind(column) == FilterFieldKind::Integer)
            return integerSpan(value.value());
        return dateSpan(column, value.value());
    }

    static Span integerSpan(const QVariant &value)
    {
        bool ok = false;
        qint64 n = 0;
        // Only qint64, double and text are read; any other type fails.
        switch (value.typeId()) {
        case QMetaType::LongLong:
            n = value.toLongLong(&ok);
            break;
        case QMetaType::Double: {
            const double d = value.toDouble();
            // 2^63 is exact as a double; outside [-2^63, 2^63) the conversion is undefined.
            constexpr double Limit = 9223372036854775808.0;
            // Example: 3.0 passes, 3.5 fails the round trip, and 2^63 fails the upper bound, being
            // one past the largest qint64.
            ok = d >= -Limit && d < Limit && d == double(qint64(d));
            if (ok)
                n = qint64(d);
            break;
        }
        case QMetaType::QString:
            // Surrounding spaces are allowed: " 42 " reads as 42, while "4 2" or an empty text
            // fails.
            n = value.toString().trimmed().toLongLong(&ok);
            break;
        default:
            break;
        }
        if (!ok)
            throwInvalidValue();
        return {n, n};
    }

    Span dateSpan(int column, const QVariant &value) const
    {
        QVariant v = value;
        if (v.typeId() == QMetaType::QString)
            v = m_options.dateFromText ? m_options.dateFromText(column, v.toString()) : isoDate(v.toString());
        // A date stands for its whole day, and a wall-clock date-time for its single key; anything
        // else, including an invalid date, throws.
        if (v.typeId() == QMetaType::QDate && v.toDate().isValid())
            return daySpan(v.toDate());
        if (v.typeId() == QMetaType::QDateTime && DateTimeKey::isWallClock(v.toDateTime())) {
            const qint64 key = DateTimeKey::fromDateTime(v.toDateTime());
            return {key, key};
        }
        throwInvalidValue();
    }

    static QVariant isoDate(const QString &text)
    {
        const QString t = text.trimmed();
        const QDate date = QDate::fromString(t, Qt::ISODate);
        // Only exactly ten characters count as a bare date; a longer ISO text goes on to the
        // date-time reading below.
        if (date.isValid() && t.size() == 10)
            return date;
        // Read as UTC where the text names no zone: a local reading is invalid in a daylight-saving gap.
        QDateTime dateTime = QDateTime::fromString(t + QLatin1Char('Z'), Qt::ISODateWithMs);
        if (!dateTime.isValid())
            dateTime = QDateTime::fromString(t, Qt::ISODateWithMs);
        // The null QVariant returned for unreadable text makes dateSpan throw InvalidValue.
        return dateTime.isValid() ? QVariant(DateTimeKey::wallClock(dateTime.date(), dateTime.time())) : QVariant();
    }

    Span period(FilterOperator op) const
    {
        const QDate t = m_today;
        // Steps back to the first day of the week: on a Wednesday (dayOfWeek 3), with
        // firstDayOfWeek converting to 1, (3 - 1 + 7) % 7 = 2 days back; with it converting to 7,
        // 3 days back.
        const QDate week = t.addDays(-((t.dayOfWeek() - int(m_options.firstDayOfWeek) + 7) % 7));
        const QDate month(t.year(), t.month(), 1);
        const QDate year(t.year(), 1, 1);
        switch (op) {
        case FilterOperator::Yesterday:
            // Each period is a half-open run of days ending at the next period's start; LastMonth,
            // for example, runs from the previous month's first day up to this month's first day.
            return daysSpan(t.addDays(-1), t);
        case FilterOperator::Today:
            return daysSpan(t, t.addDays(1));
        case FilterOperator::Tomorrow:
            return daysSpan(t.addDays(1), t.addDays(2));
        case FilterOperator::LastWeek:
            return daysSpan(week.addDays(-7), week);
        case FilterOperator::ThisWeek:
            return daysSpan(week, week.addDays(7));
        case FilterOperator::NextWeek:
            return daysSpan(week.addDays(7), week.addDays(14));
        case FilterOperator::LastMonth:
            return daysSpan(month.addMonths(-1), month);
        case FilterOperator::ThisMonth:
            return daysSpan(month, month.addMonths(1));
        case FilterOperator::NextMonth:
            return daysSpan(month.addMonths(1), month.addMonths(2));
        case FilterOperator::LastYear:
            return daysSpan(year.addYears(-1), year);
        case FilterOperator::ThisYear:
            return daysSpan(year, year.addYears(1));
        case FilterOperator::NextYear:
            return daysSpan(year.addYears(1), year.addYears(2));
        default:
            throwCannotBuild();
        }
    }

    const FilterValueSource &m_source;
    // Held by reference; the Compiler lives only inside compile, while the options argument
    // exists.
    const FilterCompileOptions &m_options;
    QDate m_today;
};

} // namespace

FilterPredicate::FilterPredicate() = default;
FilterPredicate::FilterPredicate(FilterPredicate &&other) noexcept = default;
FilterPredicate &FilterPredicate::operator=(FilterPredicate &&other) noexcept = default;
FilterPredicate::~FilterPredicate() = default;

FilterPredicate::FilterPredicate(std::unique_ptr<const FilterMatcher> root) : m_root(std::move(root)) {}

FilterPredicate FilterPredicate::compile(const FilterCriteria &criteria, const FilterValueSource &source,
                                         const FilterCompileOptions &options)
{
    // A DataError from the compiler leaves this call with no predicate built; criteria without
    // conditions give an empty root.
    return FilterPredicate(Compiler(source, options).group(criteria.root()));
}

bool FilterPredicate::accepts(int row) const
{
    // An empty root accepts every row.
    return !m_root || m_root->accepts(row);
}
