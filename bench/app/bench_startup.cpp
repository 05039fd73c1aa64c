// The program's own start-up and end on generated archives: from the first step until the main
// window is shown, and the save at the end, each size in a process of its own so that its peak
// resident memory is that of the program alone. The archives are made by bench_archive, which
// leaves them in the page cache.
//
//   bench_startup [count ...]      default: 10000 100000 1000000
#include "../ProcessStatus.h"
#include "app/Program.h"
#include "i18n/UCXTRANSLATE.h"
#include "ui/CalStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>

namespace {

int runOne(int argc, char **argv, const QString &folder)
{
    installComponentTexts();
    QApplication app(argc, argv);
    const QString archive = folder + QStringLiteral("/Chasdata.dat");
    const double fileMb = QFileInfo(archive).size() / 1048576.0;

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
    std::printf("%7.1f MB archive: main window shown after %6.3f s, end (save) %6.3f s, peak RSS %7.1f MB (%.2fx file)\n",
                fileMb, shown, end, peak / 1024.0, peak / 1024.0 / fileMb);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--one") == 0)
        return runOne(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QStringList counts = app.arguments().mid(1);
    if (counts.isEmpty())
        counts = {QStringLiteral("10000"), QStringLiteral("100000"), QStringLiteral("1000000")};
    qputenv("LC_ALL", "C");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const QString &count : counts) {
        QTemporaryDir dir;
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(QStringLiteral(CALLISTRO_BENCH_ARCHIVE), {QStringLiteral("--make"), count, dir.filePath(QStringLiteral("Chasdata.dat"))});
        make.waitForFinished(-1);
        std::printf("%9s calls  ", qPrintable(count));
        std::fflush(stdout);
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(app.applicationFilePath(), {QStringLiteral("--one"), dir.path()});
        one.waitForFinished(-1);
    }
    return 0;
}
