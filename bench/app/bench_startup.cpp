// The program's own start-up and end on generated archives: from the first step until the main
// window is shown, and the save at the end. Each run is a process of its own, so that its peak
// resident memory is that of the program alone; the runs of a size are summed up by their median,
// beside the median of sqlite3 importing the same file after each run. The archives are made by
// bench_archive.
//
//   bench_startup [--runs N] [count ...]      default: 7 runs of 10000 100000 1000000
#include "../PageCache.h"
#include "../ProcessStatus.h"
#include "../SqliteImport.h"
#include "app/Program.h"
#include "i18n/UCXTRANSLATE.h"
#include "ui/CalStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Prints "shown end peakKb" for the parent to sum up.
int runOne(int argc, char **argv, const QString &folder)
{
    installComponentTexts();
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    Program program(folder + QStringLiteral("/callistro"));
    program.startUp();
    FFMAIN->show();
    while (!FFMAIN->windowHandle() || !FFMAIN->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    const double shown = timer.nsecsElapsed() / 1e9;
    const qint64 peak = processStatusKb("VmHWM:");

    timer.restart();
    program.shutDown();
    const double end = timer.nsecsElapsed() / 1e9;
    std::printf("%.6f %.6f %lld\n", shown, end, static_cast<long long>(peak));
    return 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void measure(const QString &self, const QString &count, int runs)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Chasdata.dat"));
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(CALLISTRO_BENCH_ARCHIVE), {QStringLiteral("--make"), count, archive});
    make.waitForFinished(-1);
    const double fileMb = QFileInfo(archive).size() / 1048576.0;

    std::vector<double> shown, end, imports;
    qint64 peakKb = 0;
    for (int r = 0; r < runs; ++r) {
        readIntoPageCache(archive);
        QProcess one;
        one.setProcessChannelMode(QProcess::SeparateChannels);
        one.start(self, {QStringLiteral("--one"), dir.path()});
        one.waitForFinished(-1);
        const QList<QByteArray> figures = one.readAllStandardOutput().trimmed().split(' ');
        if (one.exitCode() != 0 || figures.size() != 3) {
            std::printf("%9s calls: run %d failed\n%s", qPrintable(count), r + 1, one.readAllStandardError().constData());
            return;
        }
        shown.push_back(figures[0].toDouble());
        end.push_back(figures[1].toDouble());
        peakKb = std::max(peakKb, figures[2].toLongLong());
        // Beside each run, so that both figures see the machine alike.
        readIntoPageCache(archive);
        imports.push_back(sqliteImportSeconds(archive));
    }
    const double import = median(imports);
    const auto [fastest, slowest] = std::minmax_element(shown.begin(), shown.end());
    std::printf("%9s calls  %7.1f MB archive  main window shown after %6.3f s (%.3f-%.3f, %d runs)  "
                "end (save) %6.3f s  peak RSS %7.1f MB (%.2fx file)  sqlite3 import %6.3f s  (shown %.2fx the import)\n",
                qPrintable(count), fileMb, median(shown), *fastest, *slowest, runs, median(end), peakKb / 1024.0,
                peakKb / 1024.0 / fileMb, import, import > 0 ? median(shown) / import : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--one") == 0)
        return runOne(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 7;
    if (args.size() >= 2 && args[0] == QLatin1String("--runs")) {
        runs = std::max(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.isEmpty())
        args = {QStringLiteral("10000"), QStringLiteral("100000"), QStringLiteral("1000000")};
    qputenv("LC_ALL", "C");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const QString &count : args)
        measure(app.applicationFilePath(), count, runs);
    return 0;
}
