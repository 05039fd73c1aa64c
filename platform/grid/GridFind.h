#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include "GridTextMasks.h"

#include <utility>
#include <vector>

class GridDataController;
class GridFindMatcher;
class MemField;
class MemTable;

// The find of a list: which records hold a text in any of the given fields, as the list shows
// them, with case and accents aside. Nothing is copied from the table: a new text reads every
// record's fields once, shared out among threads, but for the records whose texts lack one of
// its characters (GridTextMasks); a text that extends the last reads only the records the last
// one found; a stored change the list follows reads that record alone.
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
    // The list tells each stored change it follows, as it hears of it; any other change of the
    // table has the records read anew when next asked.
    void followStoredChange(quint32 recordId, bool removed) const;
    // Where the text stands in a text shown by the list: the start and length of each match.
    QList<std::pair<int, int>> matchesIn(QStringView shown) const;

    // How many records a thread takes to search at a time; a search of no more than that runs
    // on the caller's thread alone.
    void setChunkSize(int count) { m_chunkSize = qMax(1, count); }
    qsizetype bytesUsed() const;

private:
    QByteArray weigh(QStringView text, bool *whole) const;
    GridFindMatcher matcher(const MemTable &table) const;
    bool isCurrent() const;
    void searchAll() const;
    void narrow() const;
    void search(const std::vector<quint32> &ids) const;
    void forget() const;

    const GridDataController *m_rows;
    std::vector<const MemField *> m_fields;
    QString m_text;
    QByteArray m_needle;       // m_text in weights
    bool m_findable = false;   // false when the text holds a character the archive cannot
    int m_chunkSize = 16384;

    // What the last search found, for the table at m_version.
    mutable bool m_searched = false;
    mutable const MemTable *m_table = nullptr;
    mutable quint64 m_version = 0;
    mutable std::vector<quint8> m_found;     // by record id
    mutable std::vector<quint32> m_matches;  // every record found, and maybe some no longer
    mutable bool m_matchesRepeat = false;    // a record may stand twice in m_matches
    mutable GridTextMasks m_masks;
};
