#pragma once

#include <QFile>
#include <QString>

// Reads a file through once, a megabyte at a time, so that it is in the page cache: the save
// writes past it, and a start just after a save would otherwise be measured reading the disk.
inline void readIntoPageCache(const QString &name)
{
    QFile f(name);
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.read(qint64(1) << 20).isEmpty()) {
        }
    }
}
