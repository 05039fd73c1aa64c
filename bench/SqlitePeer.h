#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// sqlite3 doing the program's work on the same archive, imported into a table in memory: the peer
// each figure is printed beside. Statements are timed by sqlite3 itself, each run several times.
class SqlitePeer
{
public:
    explicit SqlitePeer(QString archive) : m_archive(std::move(archive)) {}

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(); }

    // The median wall time in milliseconds of each piece of work, in order; a piece may be several
    // statements separated by ';', whose times add up. Empty when sqlite3 is missing or failed.
    // setup: shell commands run once after the import, such as a mode and a file for the output.
    std::vector<double> medianMs(const QStringList &work, int runs = 5, const QString &setup = QString()) const
    {
        if (!available())
            return {};
        QString script = QStringLiteral(".mode tabs\n.import '%1' calls\n.output /dev/null\n%2.timer on\n").arg(m_archive, setup);
        std::vector<int> statements;
        for (int run = 0; run < runs; ++run) {
            for (int w = 0; w < work.size(); ++w) {
                const QStringList parts = work[w].split(QLatin1Char(';'), Qt::SkipEmptyParts);
                for (QString part : parts) {
                    // Results kept in tables of their own, so that only the work is timed.
                    part.replace(QStringLiteral("$RUN"), QString::number(run * 100 + w));
                    script += part.trimmed() + QStringLiteral(";\n");
                }
                if (run == 0)
                    statements.push_back(int(parts.size()));
            }
        }
        const std::vector<double> times = timesOf(script);
        int perRun = 0;
        for (int s : statements)
            perRun += s;
        if (int(times.size()) != perRun * runs)
            return {};
        std::vector<double> medians;
        int offset = 0;
        for (int s : statements) {
            std::vector<double> sums;
            for (int run = 0; run < runs; ++run) {
                double sum = 0;
                for (int i = 0; i < s; ++i)
                    sum += times[size_t(run * perRun + offset + i)];
                sums.push_back(sum);
            }
            std::sort(sums.begin(), sums.end());
            medians.push_back(sums[sums.size() / 2]);
            offset += s;
        }
        return medians;
    }

    struct Output
    {
        double ms = -1; // median wall time; -1 when sqlite3 is missing or failed
        qint64 bytes = 0;
    };
    // Every call of the archive written to file in one of sqlite3's output modes ("html",
    // "csv"...): the median time of runs writings, and the file's size.
    Output writeAll(const QString &mode, const QString &file, int runs = 3) const
    {
        if (!available())
            return {};
        QString script = QStringLiteral(".mode tabs\n.import '%1' calls\n.mode %2\n.timer on\n").arg(m_archive, mode);
        for (int run = 0; run < runs; ++run)
            script += QStringLiteral(".output '%1'\nSELECT * FROM calls;\n.output stdout\n").arg(file);
        std::vector<double> times = timesOf(script);
        if (int(times.size()) != runs)
            return {};
        std::sort(times.begin(), times.end());
        return Output{times[times.size() / 2], QFileInfo(file).size()};
    }

private:
    // Runs script in sqlite3 and gives the milliseconds of each timed statement, in order; empty
    // when sqlite3 failed.
    static std::vector<double> timesOf(const QString &script)
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {QStringLiteral(":memory:")});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return {};
        std::vector<double> times;
        const QRegularExpression line(QStringLiteral("Run Time: real ([0-9.]+)"));
        auto it = line.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
        while (it.hasNext())
            times.push_back(it.next().captured(1).toDouble() * 1000);
        return times;
    }

    QString m_archive;
};
