#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>

// Every text of a stored record, one after the other in the order of the table's text slots, and
// where each ends: for reading many records fast, one piece of memory per record. Valid until the
// record is stored again or removed.
struct StoredTexts
{
    QByteArrayView bytes;
    const char *ends = nullptr; // two bytes for each slot, as stored (not aligned)

    int endOf(int slot) const
    {
        quint16 end;
        std::memcpy(&end, ends + slot * 2, 2);
        return end;
    }
    int beginOf(int slot) const { return slot == 0 ? 0 : endOf(slot - 1); }
};
