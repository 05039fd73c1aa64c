/*
 * TDM1 owns the table of calls and the files around it. At start it reads the archive and records
 * what the file was: its size, its modification time and the identity of its content. The change
 * journal is recovered against that identity, and the archive is written back at exit. A save
 * either writes a new file beside the archive and renames it over the old one, or, when the folder
 * takes no new files, copies the archive elsewhere and writes it in place. Before either, a file
 * that another program changed since the reading is copied aside, and a file that failed to read
 * is kept under a dated name. m_load carries the reading's state from LoadArchive to SaveArchive,
 * and DataModuleDestroy discards the journal only after a save has succeeded.
 */
#include "UDM1.h"

#include "ArchiveReader.h"
#include "ChangeJournal.h"
#include "DeviceOutput.h"
#include "DirectFileOutput.h"
#include "FileOps.h"

#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/memdata/RegionalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Set by DataModuleCreate; every archive, journal and backup path below is built from it.
QString ProgramFolder;
const QString ArchiveFileName = QStringLiteral("Chasdata.dat");
const QString PrintFileName = QStringLiteral("ChasLst.html");
const QString JournalFileName = QStringLiteral("Chasdata.jnl");
const QString PreviousArchiveFileName = QStringLiteral("Chasdata.bak");
TDM1 *DM1 = nullptr;

namespace {

// How much of the archive is formatted before it is handed to the file.
constexpr qsizetype ArchiveChunk = qsizetype(4) << 20;

// The identity of a whole file read again, for a reading that stopped before its end.
ArchiveIdentity identityOfFile(const QString &fileName)
{
    // Returns an empty identity when the file cannot be opened; a read error ends the hashing as
    // if the file ended there.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ArchiveIdentity();
    ArchiveIdentity::Builder identity;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got <= 0)
            break;
        identity.add(QByteArrayView(block.constData(), qsizetype(got)));
    }
    return identity.result();
}

QString nativePath(const QString &fileName) { return QDir::toNativeSeparators(fileName); }


DataError cannotCreate(const QString &fileName, const QString &reason)
{
    return DataError(QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(fileName), reason));
}


} // namespace

TDM1::TDM1(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM1"));
    ScadData = new MemTable(this);
    ScadData->setObjectName(QStringLiteral("ScadData"));
    ScadData->setRegionalSettings(RegionalSettings::fromEnvironment());
    // The fields are created in this order; WriteArchive writes the stored fields as columns in
    // the table's field order.
    auto text = [this](const char *name, int width) { return ScadData->addField(QString::fromLatin1(name), FieldKind::Text, width); };
    auto date = [this](const char *name) { return ScadData->addField(QString::fromLatin1(name), FieldKind::DateTime); };
    ScadDataRagioneSociale = text("RagioneSociale", 70);
    ScadDataIndirizzo = text("Indirizzo", 50);
    ScadDatacap = text("cap", 9);
    ScadDataLocalita = text("Localita", 60);
    ScadDataProvincia = text("Provincia", 2);
    ScadDataPartitaIva = text("PartitaIva", 16);
    ScadDataCodiceFiscale = text("CodiceFiscale", 16);
    ScadDataRiferimento1 = text("Riferimento1", 25);
    ScadDataTelefono1 = text("Telefono1", 30);
    ScadDataFax1 = text("Fax1", 30);
    ScadDataemail1 = text("email1", 60);
    ScadDatadataorichiesta = date("dataorichiesta");
    ScadDatadataointervento = date("dataointervento");
    ScadDataproduttore = text("produttore", 50);
    ScadDatadistributore = text("distributore", 50);
    ScadDatatipoarticolo = text("tipoarticolo", 30);
    ScadDataarticolo = text("articolo", 30);
    ScadDatamatricola = text("matricola", 30);
    ScadDatadataacquisto = date("dataacquisto");
    ScadDataingaranzia = text("ingaranzia", 1);
    ScadDatadesproblema = text("desproblema", 300);
    ScadDatadesdifetto = text("desdifetto", 300);
    ScadDataespletata = text("espletata", 1);
    ScadDataNumScad = text("NumScad", 20);
    ScadData->setIndexField(ScadDataNumScad);
    // Every new record is filled with the defaults of ScadDataAfterInsert.
    ScadData->setAfterInsert([this] { ScadDataAfterInsert(); });

    DSScad = new DataSource(this);
    DSScad->setObjectName(QStringLiteral("DSScad"));
    DSScad->setTable(ScadData);
}

TDM1::~TDM1() = default;

QString TDM1::folderOf(const QString &executablePath)
{
    // Keeps everything up to and including the last '/': "/opt/app/prog" gives "/opt/app/".
    QString folder = executablePath.left(executablePath.lastIndexOf(u'/') + 1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QDateTime TDM1::now() const
{
    // m_now replaces the clock when it is set; every default date and backup stamp comes through
    // here.
    return m_now ? m_now() : DateTimeKey::now();
}

void TDM1::DataModuleCreate()
{
    ProgramFolder = folderOf(m_executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : m_executablePath);
    // The table is closed and reopened so that it is empty and active before the archive, if there
    // is one, is read into it.
    ScadData->close();
    ScadData->open();
    const QString archive = ProgramFolder + ArchiveFileName;
    if (QFileInfo(archive).isFile())
        LoadArchive(archive);
}

void TDM1::DataModuleDestroy()
{
    // The guard closes the table on every way out, including when the save's error is rethrown.
    const auto closeStore = qScopeGuard([table = ScadData] { table->close(); });
    try {
        SaveArchive(ProgramFolder + ArchiveFileName);
    } catch (...) {
        // Kept for the next start, with what it could not take before if it takes it now.
        if (m_journal) {
            try {
                m_journal->flush();
            } catch (const DataError &) {
            }
        }
        m_journal.reset();
        throw;
    }
    if (m_journal) {
        // The archive now holds every change, so the journal is no longer needed.
        m_journal->discard();
        m_journal.reset();
    }
}

// --- the change journal ----------------------------------------------------------------------

QString TDM1::stateFolderFor(const QString &programFolder)
{
    // An empty or relative XDG_STATE_HOME falls back to ~/.local/state. The subfolder is the
    // 16-digit hash of the cleaned program folder, so each program folder gets its own state
    // folder.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const quint64 key = ArchiveIdentity::hash(QFile::encodeName(QDir::cleanPath(programFolder)));
    return base + QStringLiteral("/callistro/") + QString::number(key, 16).rightJustified(16, u'0') + u'/';
}

QString TDM1::journalFileName() const
{
    if (m_journal)
        return m_journal->fileName();
    const QString beside = ProgramFolder + JournalFileName;
    const QString inState = stateFolderFor(ProgramFolder) + JournalFileName;
    const bool folderWritable = QFileInfo(ProgramFolder).isWritable();
    // The journal goes beside the archive when the program folder is writable, and in the state
    // folder otherwise.
    const QString chosen = folderWritable ? beside : inState;
    const QString other = folderWritable ? inState : beside;
    // A journal left where an earlier run had to keep it is the one to recover.
    return !QFileInfo::exists(chosen) && QFileInfo::exists(other) ? other : chosen;
}

QString TDM1::OpenJournal()
{
    // journalFileName returns the open journal's own name, so the old journal is dropped first to
    // make the choice afresh.
    m_journal.reset();
    const QString fileName = journalFileName();
    m_journal = std::make_unique<ChangeJournal>(ScadData, fileName);
    m_journal->setFileMode(filesMode());
    const QString journal = nativePath(fileName);
    const QString noJournal = QStringLiteral(" Le modifiche di questa sessione non hanno giornale: saranno salvate solo "
                                             "all'uscita.");
    // When the archive could not be opened, the journal is held rather than replayed. The result
    // is empty when there is no journal file to speak of.
    if (m_load.unopened) {
        // Its changes belong to that file: they wait until it can be read.
        m_journal->hold();
        if (!QFileInfo::exists(fileName))
            return QString();
        return QStringLiteral("Il giornale delle modifiche \"%1\" resta com'e', da applicare quando l'archivio si potra' "
                              "leggere.")
                   .arg(journal)
               + noJournal;
    }
    // Replays against the identity of the archive as it was read.
    const ChangeJournal::Recovery r = m_journal->recover(m_load.identity, now());
    QStringList told;
    if (r.foreign) {
        told << QStringLiteral("Il giornale delle modifiche \"%1\" non appartiene all'archivio letto, che e' cambiato "
                               "dopo: non e' stato applicato ed e' conservato come \"%2\".")
                    .arg(journal, nativePath(r.setAside));
    }
    if (r.replayed == 1)
        told << QStringLiteral("E' stata recuperata 1 modifica che l'ultima sessione non aveva salvato nell'archivio.");
    else if (r.replayed > 1)
        told << QStringLiteral("Sono state recuperate %1 modifiche che l'ultima sessione non aveva salvato nell'archivio.")
                    .arg(r.replayed);
    if (!r.problem.isEmpty()) {
        told << QStringLiteral("Il giornale delle modifiche \"%1\" si legge solo fino alla %2; il giornale intero e' "
                               "conservato come \"%3\".")
                    .arg(journal, r.problem, nativePath(r.setAside));
    }
    if (!r.unreadable.isEmpty()) {
        told << QStringLiteral("Il giornale delle modifiche \"%1\" %2: le modifiche che non sono state applicate restano "
                               "nel file, che resta com'e' per il prossimo avvio.")
                        .arg(journal, r.unreadable)
                    + noJournal;
    }
    if (!r.foreignDate.isEmpty())
        told << foreignDateWarning(fileName, r.foreignDate);
    // The notices are joined with blank lines; the result is empty when recovery had nothing to
    // report.
    return told.join(QStringLiteral("\n\n"));
}

QString TDM1::backupOffer() const
{
    // Offered only before OpenJournal and only after an archive was opened. It applies when the
    // journal names an archive other than the one read. The sizes are compared first, so a file is
    // hashed only when the size already matches.
    if (m_load.unopened || m_journal)
        return QString();
    ArchiveIdentity named;
    if (!ChangeJournal::archiveNamed(journalFileName(), &named) || named == m_load.identity)
        return QString();
    for (const QString &folder : {ProgramFolder, stateFolderFor(ProgramFolder)}) {
        const QString candidate = folder + PreviousArchiveFileName;
        const QFileInfo info(candidate);
        if (info.isFile() && info.size() == named.size() && identityOfFile(candidate) == named)
            return candidate;
    }
    return QString();
}

void TDM1::useBackup(const QString &backup)
{
    // LoadArchive replaces m_load whole, so the flag is set after it. With the flag set,
    // keepChangeFromOutside treats the archive's file as not read and copies it aside at the save.
    LoadArchive(backup);
    // The archive's own file stays as it is until the save, which keeps it as a dated copy.
    m_load.fromBackup = true;
}

QString TDM1::archiveSaveProblem() const
{
    const QFileInfo archive(ProgramFolder + ArchiveFileName);
    const bool writable = archive.exists() && archive.isWritable();
    // A folder that takes new files takes a new archive, and a file that failed to read is put
    // aside first; elsewhere only a writable file can be written, in place.
    const bool canSave = QFileInfo(ProgramFolder).isWritable() ? !archive.exists() || writable || m_load.failed : writable;
    if (canSave)
        return QString();
    QString text = QStringLiteral("L'archivio delle chiamate non potra' essere salvato all'uscita: il programma non puo' "
                                  "scrivere nella cartella \"%1\".")
                       .arg(nativePath(ProgramFolder));
    const QString journal = m_journal ? m_journal->fileName() : journalFileName();
    // A temporary journal object on the same file, used only to ask whether that file could be
    // written.
    if (ChangeJournal(ScadData, journal).canBeWritten())
        text += QStringLiteral("\n\nLe chiamate inserite, modificate o cancellate restano nel giornale delle modifiche "
                               "\"%1\" e vengono recuperate a ogni avvio.")
                    .arg(nativePath(journal));
    else
        text += QStringLiteral("\n\nNon c'e' nemmeno un posto dove tenere il giornale delle modifiche: quello che si "
                               "inserisce andra' perso all'uscita.");
    return text;
}

void TDM1::ScadDataAfterInsert()
{
    for (MemField *f : {ScadDataRagioneSociale, ScadDataIndirizzo, ScadDatacap, ScadDataLocalita, ScadDataProvincia,
                        ScadDataRiferimento1, ScadDataTelefono1, ScadDataFax1, ScadDataCodiceFiscale,
                        ScadDataPartitaIva, ScadDataemail1})
        f->setAsString(QString());
    // The three dates default to now. ingaranzia starts as "S" and espletata as "N". NumScad is
    // the current time as twelve digits, two each for year, month, day, hour, minute and second.
    ScadDatadataorichiesta->setAsDateTime(now());
    ScadDatadataointervento->setAsDateTime(now());
    for (MemField *f : {ScadDataproduttore, ScadDatadistributore, ScadDatatipoarticolo, ScadDataarticolo, ScadDatamatricola})
        f->setAsString(QString());
    ScadDatadataacquisto->setAsDateTime(now());
    ScadDataingaranzia->setAsString(QStringLiteral("S"));
    ScadDatadesproblema->setAsString(QString());
    ScadDatadesdifetto->setAsString(QString());
    ScadDataespletata->setAsString(QStringLiteral("N"));
    ScadDataNumScad->setAsString(now().toString(QStringLiteral("yyMMddHHmmss")));
}

// --- the archive file ------------------------------------------------------------------------

void TDM1::LoadArchive(const QString &fileName)
{
    m_load = ArchiveLoad();
    m_load.fileName = fileName;
    m_load = readArchiveFile(fileName);
    // The error is thrown after m_load is stored, so unopened, backupFile and changesAtLoad stay
    // recorded for OpenJournal and SaveArchive.
    if (m_load.failed)
        throw DataError(m_load.message);
}

ArchiveLoad TDM1::readArchiveFile(const QString &fileName)
{
    ArchiveLoad load;
    load.fileName = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        load.failed = true;
        load.unopened = true;
        // The change count is recorded even on failure, so SaveArchive can tell whether anything
        // was entered after it.
        load.changesAtLoad = ScadData->changeCount();
        load.message = QStringLiteral("Cannot open file \"%1\". %2").arg(nativePath(fileName), file.errorString());
        return load;
    }
    // What the file was when read, to tell at the save whether another program changed it since.
    struct stat st;
    // fstat on the descriptor being read gives the size and time of the very file read, even if
    // the name is replaced later.
    if (::fstat(file.handle(), &st) == 0) {
        load.size = st.st_size;
        load.modified = st.st_mtim;
    }

    ArchiveReader reader(ScadData, m_readThreads, m_readBlockSize);
    ArchiveIdentity::Builder identity;
    // Each block the reader passes is added to the identity, so the content is hashed in the same
    // pass that reads it.
    reader.setBytesSink([&identity](QByteArrayView bytes) { identity.add(bytes); });
    bool deviceRead = true;
    try {
        deviceRead = reader.read(file);
    } catch (const DataError &e) {
        load.failed = true;
        load.message = e.message() + u'.';
    }
    // A reading that stops early has not seen every byte: the journal still names the whole file.
    load.identity = identity.size() == file.size() ? identity.result() : identityOfFile(fileName);
    load.changesAtLoad = ScadData->changeCount();
    // A device read error returns before keepFailedFile, so no copy is made in that case.
    if (!deviceRead) {
        load.failed = true;
        load.message = QStringLiteral("Stream read error");
        return load;
    }
    load.foreignDate = reader.foreignDate();
    if (load.failed)
        keepFailedFile(load);
    return load;
}

// The calls behind the failing line would be lost at the next save: the file is kept as it was
// beside it first, and the message says where.
void TDM1::keepFailedFile(ArchiveLoad &load)
{
    try {
        // A copy that fails is reported in the message but not thrown, so the reading's own error
        // still reaches LoadArchive.
        load.backupFile = makeBackup(load.fileName);
        load.message += QStringLiteral("\n\nUna copia del file com'era prima della lettura: \"%1\"").arg(nativePath(load.backupFile));
    } catch (const DataError &backupError) {
        load.message += QStringLiteral("\n\nNon e' stato possibile copiare il file: %1").arg(backupError.message());
    }
}

QString TDM1::regionalWarning() const
{
    return m_load.foreignDate.isEmpty() ? QString() : foreignDateWarning(m_load.fileName, m_load.foreignDate);
}

QString TDM1::foreignDateWarning(const QString &fileName, const QString &dateText) const
{
    const RegionalSettings &regional = ScadData->regionalSettings();
    // The date text is parsed with the current settings and formatted again. Text that no longer
    // parses is shown as the formatting of the null key.
    const QString now = regional.format(regional.parse(QStringView(dateText)).value_or(DateTimeKey::Null));
    return QStringLiteral("Il file \"%1\" e' stato scritto con altre impostazioni internazionali (formato della data "
                          "e dell'ora): la data \"%2\" con le impostazioni attuali si legge e si scrive \"%3\". "
                          "Giorni e mesi possono essere stati scambiati, e alla chiusura le date saranno riscritte "
                          "nelle forme attuali.")
        .arg(nativePath(fileName), dateText, now);
}

QString TDM1::backupNameFor(const QString &fileName) const
{
    const QFileInfo info(fileName);
    // Produces "<folder>/<base>-<stamp>.<suffix>", where base is everything before the last dot.
    // When that name is taken, "-2", "-3" and so on are added before the suffix until a free name
    // is found.
    const QString stamp = now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString stem = info.path() + u'/' + info.completeBaseName() + u'-' + stamp;
    QString candidate = stem + u'.' + info.suffix();
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + u'-' + QString::number(n) + u'.' + info.suffix();
    return candidate;
}

QString TDM1::makeBackup(const QString &fileName)
{
    const QString name = backupNameFor(fileName);
    if (!FileOps::copyFile(fileName, name, filesMode()))
        throw DataError(FileOps::reason(errno));
    return name;
}

QString TDM1::renameToBackup(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return QString();
    const QString name = backupNameFor(fileName);
    if (FileOps::rename(fileName, name) != 0)
        return QString();
    // The folder is synced so that the new name survives a crash.
    FileOps::syncFolder(QFileInfo(name).path());
    return name;
}

mode_t TDM1::filesMode() const
{
    struct stat st;
    const QByteArray archive = QFile::encodeName(resolvedArchive(ProgramFolder + ArchiveFileName));
    // Only the read and write bits are taken from the existing archive, so the execute bits are
    // never set.
    if (::stat(archive.constData(), &st) == 0)
        return mode_t(st.st_mode & 0666);
    // No archive yet: as the user's mask makes a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}

QFileDevice::Permissions TDM1::filesPermissions() const
{
    const mode_t mode = filesMode();
    QFileDevice::Permissions p;
    // The owner bits also grant the matching User permission.
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser}, {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto &[bit, permission] : bits) {
        if (mode & bit)
            p |= permission;
    }
    return p;
}

QString TDM1::resolvedArchive(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isSymLink())
        return fileName;
    // canonicalFilePath is empty when the link points at nothing, so the link's target text is
    // used instead, and a new archive is created where the link points.
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// Another program may have written the archive since it was read (a sync client, a restored
// backup, a second computer): that version is kept as a dated copy before ours replaces it.
bool TDM1::keepChangeFromOutside(const QString &target)
{
    struct stat st;
    // A file that could not be opened is kept by the save's own rule for a failed reading.
    if (m_load.unopened || ::stat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const bool wasRead = m_load.size >= 0 && !m_load.fromBackup;
    // The same size and the same modification time to the nanosecond count as unchanged. Failing
    // that, equal content also counts as unchanged, so a file that was only touched is not copied.
    if (wasRead && st.st_size == m_load.size && st.st_mtim.tv_sec == m_load.modified.tv_sec
        && st.st_mtim.tv_nsec == m_load.modified.tv_nsec)
        return false;
    if (wasRead && identityOfFile(target) == m_load.identity)
        return false;
    const bool folderWritable = QFileInfo(QFileInfo(target).path()).isWritable();
    // The copy goes beside the archive when that folder is writable, and into the state folder
    // otherwise, which is created owner-only.
    const QString copy = folderWritable ? backupNameFor(target) : backupNameFor(stateFolderFor(ProgramFolder) + ArchiveFileName);
    FileOps::makePath(QFileInfo(copy).path(), 0700);
    // Throwing here leaves the changed archive as it is; nothing has been written yet.
    if (!FileOps::copyFile(target, copy, filesMode()))
        throw DataError(QStringLiteral("L'archivio \"%1\" non e' piu' quello letto all'avvio (un altro programma l'ha "
                                       "cambiato) e non se ne puo' conservare una copia: %2. L'archivio non e' stato "
                                       "sovrascritto.")
                            .arg(nativePath(target), FileOps::reason(errno)));
    // Held in m_saveNotice to tell the user after the save.
    m_saveNotice = QStringLiteral("L'archivio \"%1\" non era piu' quello letto all'avvio: un altro programma l'aveva "
                                  "cambiato. Quella versione e' conservata come \"%2\"; l'archivio ora contiene le "
                                  "chiamate di questa sessione.")
                       .arg(nativePath(target), nativePath(copy));
    return true;
}

void TDM1::SaveArchive(const QString &fileName)
{
    if (!ScadData->isActive())
        return;
    ScadData->checkBrowseMode();
    // Nothing entered after a reading that failed: the file stays exactly as it was.
    if (m_load.failed && ScadData->changeCount() == m_load.changesAtLoad)
        return;
    // A link stays a link: the file it names is the archive.
    const QString target = resolvedArchive(fileName);
    // This runs before the failed file is renamed aside, because it has to find the file at
    // target.
    const bool changedOutside = keepChangeFromOutside(target);
    const bool folderWritable = QFileInfo(QFileInfo(target).path()).isWritable();
    // When no copy of a failed reading exists yet, the file is moved to a dated name. The target
    // then no longer exists, so the save takes the rename path below.
    if (m_load.failed && m_load.backupFile.isEmpty() && folderWritable)
        m_load.backupFile = renameToBackup(target);
    const QFileInfo info(target);
    if (info.isDir())
        throw cannotCreate(fileName, FileOps::reason(EISDIR));
    if (info.exists() && !info.isWritable())
        throw cannotCreate(fileName, QStringLiteral("Permission denied"));
    // Only the file as it was read whole may become the previous archive.
    const bool readWhole = !m_load.failed && !changedOutside && QFileInfo::exists(target);
    // An existing archive in a folder that takes no new files is written in place. Every other
    // case, a new archive included, is written beside and renamed.
    if (QFileInfo::exists(target) && !folderWritable)
        saveInPlace(target, readWhole);
    else
        saveByRename(target, readWhole);
    // The next save in this run treats the archive as read normally.
    m_load.failed = false;
}

namespace {

// A new file beside target, that no one else has: its descriptor and name.
int openBeside(const QString &target, mode_t mode, QString *name)
{
    const QFileInfo info(target);
    for (int n = 0; n < 100; ++n) {
        *name = info.path() + QStringLiteral("/.") + info.fileName() + u'.' + QString::number(::getpid()) + u'-'
                + QString::number(n);
        const int fd = FileOps::open(*name, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

// The new archive beside, synced, then renamed over the old one: the file under the archive's
// name is always one whole archive, the old or the new.
void TDM1::saveByRename(const QString &target, bool readWhole)
{
    const QString folder = QFileInfo(target).path();
    const mode_t mode = filesMode();
    QString temp;
    int fd = openBeside(target, mode, &temp);
    if (fd < 0)
        throw cannotCreate(target, FileOps::reason(errno));
    bool renamed = false;
    // The guard closes the descriptor unless fd was already set to -1, and removes the temporary
    // file unless it was renamed into place.
    const auto cleanUp = qScopeGuard([&] {
        if (fd >= 0)
            ::close(fd);
        if (!renamed)
            FileOps::unlink(temp);
    });
    // fchmod sets the mode exactly, whatever the umask.
    bool written = FileOps::fchmod(fd, mode) == 0;
    if (written) {
        DirectFileOutput output(fd, ArchiveChunk + maxArchiveLine());
        written = WriteArchive(output);
    }
    if (!written || FileOps::fsync(fd) != 0 || ::close(fd) != 0) {
        fd = -1;
        throw DataError(QStringLiteral("Stream write error"));
    }
    // The descriptor is no longer the guard's to close.
    fd = -1;
    // The hard link is made before the rename, so it keeps naming the old content once the new
    // file replaces the archive.
    if (readWhole)
        keepPrevious(target, folder + u'/' + PreviousArchiveFileName);
    // The rename replaces the archive in one step. renamed stops the guard from unlinking the file
    // now under the archive's name.
    if (FileOps::rename(temp, target) != 0)
        throw DataError(QStringLiteral("Stream write error"));
    renamed = true;
    FileOps::syncFolder(folder);
}

// A folder that takes no new file, with an archive that may be written: the archive is written
// in place. First a whole, synced copy of what is there goes where the program can write (the
// previous archive beside the journal, or a dated copy when the file is not the one read), and
// the journal is on disk naming the archive: a write cut short is put right from the copy, or
// found at the next start.
void TDM1::saveInPlace(const QString &target, bool readWhole)
{
    const QString stateFolder = QFileInfo(journalFileName()).path();
    FileOps::makePath(stateFolder, 0700);
    // When the file was read whole, the copy becomes the previous archive beside the journal;
    // otherwise it gets a dated name there.
    const QString copy = readWhole ? stateFolder + u'/' + PreviousArchiveFileName
                                   : backupNameFor(stateFolder + u'/' + ArchiveFileName);
    const bool copied = FileOps::copyFile(target, copy, filesMode());
    // A copy of a file read whole must also match the identity read, so the previous archive is
    // the one the journal names.
    if (!copied || (readWhole && identityOfFile(copy) != m_load.identity)) {
        throw DataError(QStringLiteral("L'archivio \"%1\" si scrive al suo posto, e prima deve esserne fatta una copia, "
                                       "che non si puo' fare in \"%2\"%3. L'archivio resta com'era.")
                            .arg(nativePath(target), nativePath(copy),
                                 copied ? QString() : QStringLiteral(": ") + FileOps::reason(errno)));
    }
    if (m_journal) {
        try {
            // A journal that cannot be put on disk does not stop the save.
            m_journal->ensureOnDisk();
        } catch (const DataError &) {
            // The copy is there all the same.
        }
    }
    // The file is opened without O_TRUNC, so the old bytes stay until the ftruncate below cuts the
    // file at the new length.
    const int fd = FileOps::open(target, O_WRONLY);
    if (fd < 0)
        throw cannotCreate(target, FileOps::reason(errno));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    bool written = false;
    {
        // The output is scoped so that it is finished before the offset is read. The file offset
        // after it is taken as the new archive's length.
        DirectFileOutput output(fd, ArchiveChunk + maxArchiveLine());
        written = WriteArchive(output);
    }
    const off_t size = ::lseek(fd, 0, SEEK_CUR);
    if (written && size >= 0 && FileOps::ftruncate(fd, size) == 0 && FileOps::fsync(fd) == 0)
        return;
    // On any failure, the copy is written back before the error is raised.
    restoreInPlace(fd, copy);
    throw DataError(QStringLiteral("Stream write error"));
}

// The copy made before an in-place write, written back over what the write left.
void TDM1::restoreInPlace(int fd, const QString &copy) const
{
    QFile from(copy);
    if (!from.open(QIODevice::ReadOnly))
        return;
    // A failure at any step stops the restore without reporting it. at counts the bytes copied
    // back, and the file is cut to that length before it is synced.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return;
    QByteArray block(1 << 20, Qt::Uninitialized);
    off_t at = 0;
    for (;;) {
        const qint64 got = from.read(block.data(), block.size());
        if (got < 0 || (got > 0 && !FileOps::writeAll(fd, block.constData(), got)))
            return;
        if (got == 0)
            break;
        at += got;
    }
    if (FileOps::ftruncate(fd, at) == 0)
        FileOps::fsync(fd);
}

// The archive as it was, under previousName, replaced at each save. A second name for the same
// file costs nothing and stays the old one once the new archive is renamed over it; one whose
// names cannot be linked is copied. Failing to keep it does not stop the save.
void TDM1::keepPrevious(const QString &fileName, const QString &previousName) const
{
    const QString partial = previousName + QStringLiteral(".part");
    // The old archive is hard-linked to a ".part" name and then renamed over the previous name, so
    // that name always holds a whole file. When the link cannot be made, the file is copied
    // instead. All results are ignored.
    FileOps::unlink(partial);
    if (FileOps::link(fileName, partial) == 0) {
        if (FileOps::rename(partial, previousName) != 0)
            FileOps::unlink(partial);
        return;
    }
    FileOps::copyFile(fileName, previousName, filesMode());
}

bool TDM1::WriteArchive(QIODevice &out)
{
    DeviceOutput output(out, ArchiveChunk + maxArchiveLine());
    return WriteArchive(output);
}

qsizetype TDM1::maxArchiveLine() const
{
    const RegionalSettings &regional = ScadData->regionalSettings();
    // Both values start at 2 for the CRLF. Each stored field adds 1 for a separator, which is one
    // more than needed. A text field adds its size, a date-time adds the longest regional form,
    // and any other field adds 24. The header instead adds each field name's length. For the 24
    // stored fields made in the constructor, a record line comes to 1206 + 3 × maxFormattedSize.
    qsizetype maxLine = 2;
    qsizetype header = 2;
    for (int i = 0; i < ScadData->fieldCount(); ++i) {
        const MemField *f = ScadData->field(i);
        if (f->isCalculated())
            continue;
        maxLine += 1 + (f->kind() == FieldKind::Text ? f->size() : f->kind() == FieldKind::DateTime ? regional.maxFormattedSize() : 24);
        header += 1 + f->fieldName().size();
    }
    return std::max(maxLine, header);
}

bool TDM1::WriteArchive(ArchiveOutput &out)
{
    // The guard enables the table's controls again on every way out.
    ScadData->disableControls();
    const auto resume = qScopeGuard([table = ScadData] { table->enableControls(); });

    std::vector<const MemField *> columns;
    for (int i = 0; i < ScadData->fieldCount(); ++i) {
        if (!ScadData->field(i)->isCalculated())
            columns.push_back(ScadData->field(i));
    }
    // Straight into the output's buffer, the texts already in their bytes.
    const RegionalSettings &regional = ScadData->regionalSettings();
    // Checked before each record: a record starting below the mark ends within capacity. With the
    // buffer of ArchiveChunk plus one line, the mark is ArchiveChunk, and the header, no longer
    // than one line, fits first.
    const qsizetype flushAt = out.capacity() - maxArchiveLine();
    Q_ASSERT(flushAt > 0);
    char *p = out.start();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            *p++ = '\t';
        // Column names are written as Latin-1.
        const QByteArray name = columns[c]->fieldName().toLatin1();
        std::memcpy(p, name.constData(), size_t(name.size()));
        p += name.size();
    }
    *p++ = '\r';
    *p++ = '\n';
    for (quint32 id : ScadData->recordOrder()) {
        // Writing goes on at the pointer that flush returns.
        if (p - out.start() >= flushAt)
            p = out.flush(p);
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                *p++ = '\t';
            const MemField *f = columns[c];
            switch (f->kind()) {
            case FieldKind::Text: {
                const QByteArrayView t = ScadData->ansiText(id, f);
                std::memcpy(p, t.data(), size_t(t.size()));
                p += t.size();
                break;
            }
            case FieldKind::DateTime: p = regional.formatTo(p, ScadData->number(id, f)); break;
            case FieldKind::Integer: {
                const qint64 v = ScadData->number(id, f);
                // The null marker writes an empty cell.
                if (v != DateTimeKey::Null) {
                    const QByteArray n = QByteArray::number(v);
                    std::memcpy(p, n.constData(), size_t(n.size()));
                    p += n.size();
                }
                break;
            }
            }
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    // The result of finish is the result of the whole write.
    return out.finish(p);
}
