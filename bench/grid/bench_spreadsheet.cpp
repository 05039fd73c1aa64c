// Figures for the spreadsheet export of the listed calls (Excel workbook and CSV) on generated
// calls, each beside sqlite3 writing the same rows with ".mode csv" from the same archive.
// Usage: bench_spreadsheet [record counts...]   (default 1000000)

#include "../SqlitePeer.h"
#include "GeneratedCalls.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridSpreadsheetExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace GeneratedCalls;

namespace {

void run(int count)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Chasdata.dat"));
    TDM1 dm;
    dm.ScadData->open();
    fill(dm, count);
    dm.SaveArchive(archive);
    CallList list(dm);
    list.view->setDataSource(dm.DSScad);
    list.grid.resize(1280, 800);
    list.grid.show();
    QApplication::processEvents();

    std::printf("%d calls, archive %.1f MB\n", count, QFileInfo(archive).size() / 1048576.0);
    std::printf("  %-34s %10s %10s %10s %10s\n", "export", "ms", "MB", "sqlite3 ms", "ratio");
    const GridSpreadsheetExport exporter(*list.view);
    const QStringList columns = [&] {
        QStringList names;
        for (const int c : list.view->gridLayout().shownColumns())
            names << list.view->column(c)->fieldName();
        return names;
    }();
    // The same columns, all the rows, in store order: what the program writes for the list as it opens.
    const QString select = QStringLiteral("select %1 from calls").arg(columns.join(QStringLiteral(", ")));
    const QString peerFile = dir.filePath(QStringLiteral("peer.csv"));
    const std::vector<double> peer = SqlitePeer(archive).medianMs(
        {select}, 3, QStringLiteral(".mode csv\n.headers on\n.output '%1'\n").arg(peerFile));
    for (const auto &[what, name] : {std::pair{"Excel workbook (.xlsx)", "Chiamate.xlsx"},
                                     std::pair{"CSV (.csv)", "Chiamate.csv"}}) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        QElapsedTimer t;
        t.start();
        exporter.write(file, GridSpreadsheetExport::formatOf(file));
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double mb = QFileInfo(file).size() / 1048576.0;
        if (peer.empty())
            std::printf("  %-34s %10.0f %10.1f %10s %10s\n", what, ms, mb, "-", "-");
        else
            std::printf("  %-34s %10.0f %10.1f %10.0f %10.2f\n", what, ms, mb, peer[0], ms / peer[0]);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> counts;
    for (const QString &a : app.arguments().mid(1)) {
        if (a.toInt() > 0)
            counts << a.toInt();
    }
    if (counts.isEmpty())
        counts = {1000000};
    for (const int count : counts)
        run(count);
    return 0;
}
