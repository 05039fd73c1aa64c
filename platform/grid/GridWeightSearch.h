#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>

class GridTextCollator;

// Finds a text given in primary weights (case and accents aside) in Windows-1252 bytes, without
// folding them first: the bytes that can start and end a match are picked out sixteen at a
// time where the processor can, and only those places are weighed.
class GridWeightSearch
{
public:
    GridWeightSearch(const GridTextCollator &collator, QByteArrayView needle);

    qsizetype size() const { return m_needle.size(); }
    // Where the needle first stands in text from position from; -1 when nowhere.
    qsizetype indexIn(QByteArrayView text, qsizetype from = 0) const;
    // Whether every weight of the needle is the weight of one of these bytes.
    bool fitsIn(QByteArrayView bytes) const;
    // Whether the weight of byte is one of the needle's.
    bool holdsWeightOf(char byte) const { return m_needle.contains(char(m_weight[uchar(byte)])); }

private:
    // The bytes of one weight: at most two below 0x80, and maybe some above.
    struct ByteClass
    {
        uchar low[2] = {0, 0};
        int lowCount = 0;
        bool high = false;
        bool any = false; // more than two low bytes: every byte is a candidate
    };

    ByteClass classOf(uchar weight) const;
    bool matchesAt(const uchar *p) const;

    QByteArray m_needle;
    std::array<quint8, 256> m_weight{};
    ByteClass m_first;
    ByteClass m_last;
};
