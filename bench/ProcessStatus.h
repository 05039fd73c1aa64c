#pragma once

#include <QByteArray>
#include <QFile>

// A figure of this process's status in kB, such as "VmRSS:" or "VmHWM:" (the peak); -1 when the
// system does not tell.
inline qint64 processStatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
