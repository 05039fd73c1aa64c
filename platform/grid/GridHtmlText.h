#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstring>

// Text as the page's cells hold it: UTF-8 with &, < and > escaped, an empty text a non-breaking
// space. Stored code-page bytes go through a table of what each byte becomes, so that a cell is
// written straight from the record, without a QString in between.
class GridHtmlText
{
public:
    GridHtmlText();

    // The most bytes one stored byte becomes.
    static constexpr int MaxBytesPerByte = 5;
    static constexpr char NoBreakSpace[] = "\xc2\xa0";

    // Writes the stored bytes at out, which has room for MaxBytesPerByte of them each; returns
    // the end.
    char *write(char *out, QByteArrayView ansi) const
    {
        if (ansi.isEmpty())
            return writeEmpty(out);
        for (const char ch : ansi) {
            const Entry &e = m_entries[uchar(ch)];
            // Every entry has room for the whole copy: the bytes past its length are dropped.
            std::memcpy(out, e.bytes, sizeof e.bytes);
            out += e.length;
        }
        return out;
    }
    static char *writeEmpty(char *out)
    {
        out[0] = NoBreakSpace[0];
        out[1] = NoBreakSpace[1];
        return out + 2;
    }

    static QByteArray escaped(const QString &text);

private:
    struct Entry
    {
        char bytes[7];
        char length;
    };
    std::array<Entry, 256> m_entries;
};
