#include "GridFind.h"

#include "GridColumnValues.h"
#include "GridDataController.h"

#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/FieldKind.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <algorithm>

GridFind::GridFind(const GridDataController *rows) : m_rows(rows) {}

GridFind::~GridFind() = default;

void GridFind::setFields(std::vector<const MemField *> fields)
{
    if (fields == m_fields)
        return;
    m_fields = std::move(fields);
    m_state.clear();
    m_table = nullptr;
}

// The weights of a text as the collator gives them for its Windows-1252 bytes; whole is false
// when a character has no byte there.
QByteArray GridFind::weigh(QStringView text, bool *whole) const
{
    const GridTextCollator &collator = m_rows->collator();
    QByteArray weights(text.size(), '\0');
    *whole = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            weights[i] = char(collator.primaryWeight(uchar(c.unicode())));
        } else if (AnsiCodec::holds(c.unicode())) {
            weights[i] = char(collator.primaryWeight(uchar(AnsiCodec::fromUnicode(QStringView(&c, 1)).at(0))));
        } else {
            *whole = false; // 0 matches no weight
        }
    }
    return weights;
}

void GridFind::setText(const QString &text)
{
    if (text == m_text)
        return;
    const QByteArray previous = m_findable ? m_needle : QByteArray();
    m_text = text;
    m_needle = weigh(m_text, &m_findable);
    if (!isActive() || !m_findable)
        return;
    refresh();
    // A text that extends the last one can only match values the last one matched.
    const bool narrows = !previous.isEmpty() && m_needle.contains(previous);
    for (Field &state : m_state) {
        if (narrows && state.matches.size() * 4 < state.matched.size())
            narrow(state);
        else
            matchAll(state);
    }
}

bool GridFind::accepts(quint32 recordId) const
{
    if (!isActive())
        return true;
    if (!m_findable)
        return false;
    refresh();
    for (const Field &state : m_state) {
        if (state.matches.empty())
            continue;
        const quint32 value = state.values->valueIdOf(recordId);
        if (value < state.matched.size() && state.matched[value])
            return true;
    }
    return false;
}

// After a change of the table the kept values may have grown (a post), or been read anew.
void GridFind::refresh() const
{
    const MemTable *table = m_rows->table();
    if (!table) {
        m_state.clear();
        m_table = nullptr;
        return;
    }
    if (table == m_table && table->contentVersion() == m_version)
        return;
    if (table != m_table)
        m_state.clear();
    m_table = table;
    m_version = table->contentVersion();
    m_state.resize(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        follow(m_fields[i], m_state[i]);
}

void GridFind::follow(const MemField *field, Field &state) const
{
    const GridColumnValues &values = m_rows->columnValues(field);
    if (state.values != &values || state.generation != values.generation())
        state = Field{&values, values.generation(), {}, {0}, {}, {}};
    const quint32 known = quint32(state.starts.size() - 1);
    fold(field, state);
    if (isActive() && m_findable)
        matchFrom(state, known);
}

// Values the list shows as text: a date-time as the table's regional settings write it.
void GridFind::fold(const MemField *field, Field &state) const
{
    const MemTable &table = *m_rows->table();
    const GridTextCollator &collator = m_rows->collator();
    const quint32 count = quint32(state.values->valueIdCount());
    QByteArray shown;
    for (quint32 v = quint32(state.starts.size() - 1); v < count; ++v) {
        QByteArrayView text;
        switch (field->kind()) {
        case FieldKind::Text: text = state.values->valueText(v); break;
        case FieldKind::DateTime:
        case FieldKind::Integer: {
            const qint64 number = state.values->valueNumber(v);
            shown.clear();
            if (number != DateTimeKey::Null) {
                if (field->kind() == FieldKind::DateTime)
                    table.regionalSettings().appendFormatted(shown, number);
                else
                    shown.setNum(number);
            }
            text = shown;
            break;
        }
        }
        const qsizetype at = state.folded.size();
        state.folded.resize(at + text.size() + 1);
        char *out = state.folded.data() + at;
        for (const char c : text)
            *out++ = char(collator.primaryWeight(uchar(c)));
        *out = '\0';
        state.starts.push_back(quint32(state.folded.size()));
    }
}

bool GridFind::matchesValue(const Field &state, quint32 value) const
{
    const quint32 begin = state.starts[value];
    return QByteArrayView(state.folded.constData() + begin, state.starts[value + 1] - 1 - begin).contains(m_needle);
}

// One pass over all the folded values: the 0 between them keeps a match within one value.
void GridFind::matchAll(Field &state) const
{
    const quint32 count = quint32(state.starts.size() - 1);
    state.matched.assign(count, 0);
    state.matches.clear();
    const QByteArrayView folded(state.folded);
    qsizetype at = folded.indexOf(m_needle);
    auto from = state.starts.begin();
    while (at >= 0) {
        from = std::upper_bound(from, state.starts.end(), quint32(at)) - 1;
        const quint32 value = quint32(from - state.starts.begin());
        state.matched[value] = 1;
        state.matches.push_back(value);
        ++from;
        at = folded.indexOf(m_needle, *from);
    }
}

void GridFind::narrow(Field &state) const
{
    std::vector<quint32> kept;
    for (const quint32 value : state.matches) {
        if (matchesValue(state, value))
            kept.push_back(value);
        else
            state.matched[value] = 0;
    }
    state.matches.swap(kept);
}

void GridFind::matchFrom(Field &state, quint32 first) const
{
    const quint32 count = quint32(state.starts.size() - 1);
    state.matched.resize(count, 0);
    for (quint32 v = first; v < count; ++v) {
        if (matchesValue(state, v)) {
            state.matched[v] = 1;
            state.matches.push_back(v);
        }
    }
}

QList<std::pair<int, int>> GridFind::matchesIn(QStringView shown) const
{
    QList<std::pair<int, int>> found;
    if (!isActive() || !m_findable)
        return found;
    bool whole = false;
    const QByteArray weights = weigh(shown, &whole);
    qsizetype at = QByteArrayView(weights).indexOf(m_needle);
    while (at >= 0) {
        found.append({int(at), int(m_needle.size())});
        at = QByteArrayView(weights).indexOf(m_needle, at + m_needle.size());
    }
    return found;
}

qsizetype GridFind::bytesUsed() const
{
    qsizetype bytes = 0;
    for (const Field &s : m_state) {
        bytes += s.folded.capacity() + qsizetype(s.starts.capacity() * sizeof(quint32))
               + qsizetype(s.matched.capacity()) + qsizetype(s.matches.capacity() * sizeof(quint32));
    }
    return bytes;
}
