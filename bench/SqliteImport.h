#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Seconds sqlite3 takes to import a TAB-separated file into a table in memory, the reference the
// archive's figures are given against; -1 when sqlite3 is not installed.
inline double sqliteImportSeconds(const QString &file)
{
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        return -1;
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(sqlite, {QStringLiteral(":memory:")});
    p.write(QStringLiteral(".mode tabs\n.import '%1' calls\nselect count(*) from calls;\n").arg(file).toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}
