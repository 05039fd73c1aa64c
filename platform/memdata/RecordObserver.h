#pragma once

#include <QtGlobal>

class MemTable;

// Told of every change that reaches a table's stored records, synchronously and whether or not
// the views are suspended. Observers hear of a change before any view does, so no view can have
// moved the cursor yet; and the position they are given is the record's own, captured before
// anything reacted, never the cursor's. Unlike a view's data link an observer sees no pending
// values, only what the table stores.
class RecordObserver
{
public:
    virtual ~RecordObserver() = default;

    // The stored record at position is about to be replaced by a post or removed; it still
    // reads as it was.
    virtual void recordChanging(const MemTable & /*table*/, int /*position*/, quint32 /*recordId*/) {}
    // The record at position has just been stored; inserted tells a new record from a changed one.
    virtual void recordPosted(const MemTable &table, int position, quint32 recordId, bool inserted) = 0;
    // The record that stood at position has just been removed.
    virtual void recordRemoved(const MemTable &table, int position, quint32 recordId) = 0;
};
