#pragma once

#include <QtGlobal>

class QIODevice;

// Where the archive's formatted lines go: a buffer the writer fills from start() on and hands
// over now and then. The output decides how much of it is written at once.
class ArchiveOutput
{
public:
    virtual ~ArchiveOutput() = default;

    // The first free byte, with room for at least capacity() bytes behind it.
    virtual char *start() = 0;
    virtual qsizetype capacity() const = 0;
    // [start(), end) is filled; gives where to go on filling (start() again, or behind bytes that
    // were kept back).
    virtual char *flush(char *end) = 0;
    // [start(), end) is the last part; false when any of the bytes could not be written.
    virtual bool finish(char *end) = 0;
};
