// Figures for the HTML print on generated calls: the list print ungrouped and grouped by PR, the
// selected-call print, the page's size per call and the memory the print adds at its peak; beside
// the ungrouped list print, sqlite3 writing the same calls with .mode html (time and size), and
// the ratios (targets: time at most 0.5, size at most 1.2).
// Usage: bench_export [record counts...] [--page file]   (default 100000 1000000)
// --page writes a grouped list print of the first count to file, to look at in a browser.

#include "../ProcessStatus.h"
#include "../SqlitePeer.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridHtmlExport.h"
#include "platform/memdata/MemField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include "GeneratedCalls.h"

#include <functional>

using namespace GeneratedCalls;

namespace {

// Runs work and gives its time and how far it raised the resident memory at its peak.
struct Figure
{
    double ms;
    qint64 peakKb;
};

Figure measure(const std::function<void()> &work)
{
    // Writing 5 to clear_refs starts the peak afresh from what is resident now.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = processStatusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    work();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return Figure{ms, processStatusKb("VmHWM:") - before};
}

void report(const char *what, int count, const Figure &f, qint64 bytes)
{
    std::printf("  %-40s %9d  %9.1f ms  peak +%7lld kB  page %7.1f MB, %6.1f bytes a call\n", what, count, f.ms,
                qlonglong(f.peakKb), double(bytes) / 1e6, double(bytes) / count);
    std::fflush(stdout);
}

void run(int count, const QString &keepPage)
{
    TDM1 dm;
    fill(dm, count);
    CallList list(dm);
    GridBandedTableView *view = list.view;
    GridControl &grid = list.grid;
    view->setDataSource(dm.DSScad);
    grid.resize(1280, 800);
    grid.show();
    QApplication::processEvents();

    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("ChasLst.html"));
    auto size = [&] { return QFileInfo(page).size(); };
    const QString archive = dir.filePath(QStringLiteral("Chasdata.dat"));
    dm.SaveArchive(archive);
    const SqlitePeer::Output peer = SqlitePeer(archive).writeAll(QStringLiteral("html"), dir.filePath(QStringLiteral("peer.html")));
    QFile::remove(dir.filePath(QStringLiteral("peer.html")));
    std::printf("%d records\n", count);
    Figure f = measure([&] { GridHtmlExport::exportToFile(page, &grid, true, true, QStringLiteral("html")); });
    report("list print, ungrouped", count, f, size());
    if (peer.ms < 0) {
        std::printf("  (no sqlite3: no peer figures)\n");
    } else {
        std::printf("  %-40s %9d  %9.1f ms                   page %7.1f MB, %6.1f bytes a call\n", "sqlite3 .mode html, same calls",
                    count, peer.ms, double(peer.bytes) / 1e6, double(peer.bytes) / count);
        std::printf("  %-40s            time %5.2f (target at most 0.5), size %5.2f (target at most 1.2)\n",
                    "ratio print / sqlite3", f.ms / peer.ms, double(size()) / double(peer.bytes));
    }
    std::fflush(stdout);
    f = measure([&] { GridHtmlExport::exportToFile(page, &grid, true, false, QStringLiteral("html")); });
    report("selected-call print", count, f, size());
    view->groupByColumn(view->columnByField(dm.ScadDataProvincia->fieldName()), 0);
    f = measure([&] { GridHtmlExport::exportToFile(page, &grid, true, true, QStringLiteral("html")); });
    report("list print, grouped by PR, groups opened", count, f, size());
    f = measure([&] { GridHtmlExport::exportToFile(page, &grid, true, true, QStringLiteral("html")); });
    report("the same again (groups already open)", count, f, size());
    if (!keepPage.isEmpty()) {
        QFile::remove(keepPage);
        QFile::copy(page, keepPage);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> counts;
    QString keepPage;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--page") && i + 1 < args.size())
            keepPage = args[++i];
        else if (args[i].toInt() > 0)
            counts << args[i].toInt();
    }
    if (counts.isEmpty())
        counts = {100000, 1000000};
    for (int i = 0; i < counts.size(); ++i)
        run(counts[i], i == 0 ? keepPage : QString());
    return 0;
}
