#include "Program.h"

#include "CallistroApplication.h"
#include "InstanceLock.h"
#include "RunningCopy.h"
#include "TerminationSignals.h"
#include "data/UDM1.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/editors/FontFaces.h"
#include "platform/editors/MessageBoxes.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"
#include "ui/UFMINFO.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <csignal>
#include <cstdio>
#include <thread>

Program::Program(const QString &executablePath) : m_executablePath(executablePath) {}

Program::~Program()
{
    shutDown();
}

void Program::startUp(const TerminationSignals *termination)
{
    // Finding the faces sets up the system's whole font configuration: it runs beside the reading.
    std::thread faces(&FontFaces::prepare);
    auto joinFaces = qScopeGuard([&faces] {
        if (faces.joinable())
            faces.join();
    });
    m_dataModule = std::make_unique<TDM1>();
    DM1 = m_dataModule.get();
    if (!m_executablePath.isEmpty())
        DM1->setExecutablePath(m_executablePath);
    CallistroApplication::guarded([] { DM1->DataModuleCreate(); });
    faces.join();
    CallistroApplication::guarded([] {
        const QString backup = DM1->backupOffer();
        if (!backup.isEmpty()
            && MessageBoxes::confirm(QStringLiteral("L'archivio \"%1\" non e' quello a cui appartiene il giornale delle "
                                                    "modifiche \"%2\": forse un salvataggio e' stato interrotto. La copia "
                                                    "\"%3\" e' quella giusta.\n\nRipristinare la copia e applicarvi il "
                                                    "giornale? L'archivio di adesso sara' conservato.")
                                         .arg(QDir::toNativeSeparators(ProgramFolder + ArchiveFileName),
                                              QDir::toNativeSeparators(DM1->journalFileName()),
                                              QDir::toNativeSeparators(backup))))
            DM1->useBackup(backup);
    });
    CallistroApplication::guarded([] {
        const QString recovered = DM1->OpenJournal();
        if (!recovered.isEmpty())
            MessageBoxes::showMessage(recovered);
    });
    CallistroApplication::guarded([] {
        const QString problem = DM1->archiveSaveProblem();
        if (!problem.isEmpty())
            MessageBoxes::showError(problem);
    });
    // Before anything is entered: at the end the dates are written back in the current forms.
    const QString regionalWarning = DM1->regionalWarning();
    if (!regionalWarning.isEmpty() && !(termination && termination->requested()))
        MessageBoxes::showMessage(regionalWarning);

    m_mainWindow = std::make_unique<TFFMAIN>();
    FFMAIN = m_mainWindow.get();
    m_editor = std::make_unique<TFMFSCAD>();
    FMFSCAD = m_editor.get();
    m_informationWindow = std::make_unique<TFFINFO>();
    FFINFO = m_informationWindow.get();
}

void Program::shutDown()
{
    m_informationWindow.reset();
    FFINFO = nullptr;
    m_editor.reset();
    FMFSCAD = nullptr;
    m_mainWindow.reset();
    FFMAIN = nullptr;
    if (m_dataModule) {
        if (m_endingOnSignal)
            destroyDataModuleReportingOnStandardError();
        else
            CallistroApplication::guarded([] { DM1->DataModuleDestroy(); });
        if (!DM1->saveNotice().isEmpty()) {
            if (m_endingOnSignal)
                std::fprintf(stderr, "%s\n", qUtf8Printable(DM1->saveNotice()));
            else
                MessageBoxes::showMessage(DM1->saveNotice());
        }
        m_dataModule.reset();
        DM1 = nullptr;
    }
}

void Program::destroyDataModuleReportingOnStandardError()
{
    QString message;
    try {
        DM1->DataModuleDestroy();
        return;
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    message = MessageBoxes::withFullStop(message);
    const QString journal = DM1->journalFileName();
    if (QFileInfo::exists(journal))
        message += QStringLiteral(" Le modifiche di questa sessione restano nel giornale \"%1\".").arg(QDir::toNativeSeparators(journal));
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    std::fflush(stderr);
}

namespace {

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// What a copy started on an archive another copy holds does instead of running; its exit code.
// The running copy of this user comes forward; one that does not answer (another user's, or
// another computer's on a shared folder) is named in the box.
int answerSecondCopy(const QString &folder)
{
    if (RunningCopy::askToComeForward(RunningCopy::nameFor(folder), 3000))
        return 0;
    MessageBoxes::showMessage(QStringLiteral("L'archivio di questa cartella e' gia' in uso da un'altra copia "
                                             "di Callistro: questa copia si chiude senza leggerlo ne' scriverlo."));
    return 1;
}

// The window the user works in: the open dialog, else the main window, shown and active.
void bringForward()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = FFMAIN;
    if (!window)
        return;
    if (FFMAIN && FFMAIN->isMinimized())
        FFMAIN->showMaximized();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

int runProgram(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fputs("Callistro needs a graphical display, and none was found (DISPLAY is not set).\n", stderr);
        return 1;
    }

    // Before any window exists, so every grid and dialog shows the Italian texts.
    installComponentTexts();
    installAddedTexts();

    CallistroApplication app(argc, argv);
    installQtTexts();
    TerminationSignals termination;
    // A file-size limit is a full disk to the program: the write fails and the user is told.
    std::signal(SIGXFSZ, SIG_IGN);

    // Two copies on one folder would each write their own calls over the other's at the end.
    const QString folder = TDM1::folderOf(QCoreApplication::applicationFilePath());
    const InstanceLock lock(folder);
    if (lock.heldByAnotherCopy())
        return answerSecondCopy(folder);
    RunningCopy runningCopy(RunningCopy::nameFor(folder));
    runningCopy.listen();
    QObject::connect(&runningCopy, &RunningCopy::comeForwardRequested, &app, &bringForward);

    Program program;
    program.startUp(&termination);
    if (!termination.requested()) {
        FFMAIN->showMaximized();
        app.exec();
    }
    program.setEndingOnSignal(termination.requested());
    program.shutDown();
    return 0;
}
