#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <utility>
#include <vector>

class GridColumnValues;
class GridDataController;
class MemField;

// The find of a list: which records hold a text in any of the given fields, as the list shows
// them, with case and accents aside. Each distinct value of a field (GridColumnValues numbers
// them) is folded once into collation weights and kept while the values last; a new text searches
// the folded values once, or only the values the previous text matched when it extends that text.
class GridFind
{
public:
    explicit GridFind(const GridDataController *rows);
    ~GridFind();

    // The fields searched, for instance those of the shown columns.
    void setFields(std::vector<const MemField *> fields);
    const std::vector<const MemField *> &fields() const { return m_fields; }

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    bool isActive() const { return !m_text.isEmpty(); }

    // With no text every record passes.
    bool accepts(quint32 recordId) const;
    // Where the text stands in a text shown by the list: the start and length of each match.
    QList<std::pair<int, int>> matchesIn(QStringView shown) const;

    qsizetype bytesUsed() const;

private:
    struct Field
    {
        const GridColumnValues *values = nullptr;
        quint64 generation = 0;
        QByteArray folded;             // each value's weights, then a 0
        std::vector<quint32> starts;   // by value, and one past the last
        std::vector<quint8> matched;   // by value
        std::vector<quint32> matches;  // the values matched, ascending
    };

    void refresh() const;
    void follow(const MemField *field, Field &state) const;
    void fold(const MemField *field, Field &state) const;
    void matchAll(Field &state) const;
    void narrow(Field &state) const;
    void matchFrom(Field &state, quint32 first) const;
    bool matchesValue(const Field &state, quint32 value) const;
    QByteArray weigh(QStringView text, bool *whole) const;

    const GridDataController *m_rows;
    std::vector<const MemField *> m_fields;
    QString m_text;
    QByteArray m_needle;       // m_text in weights
    bool m_findable = false;   // false when the text holds a character the archive cannot
    mutable std::vector<Field> m_state; // by field
    mutable quint64 m_version = ~quint64(0);
    mutable const void *m_table = nullptr;
};
