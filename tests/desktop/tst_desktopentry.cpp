/*
 * Runs the desktop-entry install script in a child process, with its data and home folders pointed
 * into a temporary folder, and checks what the script leaves behind. That means the entry's keys,
 * an Exec value that splits back into the program path, and the icons at each size. Other tests
 * pass the entry to desktop-file-validate and to gio launch when those tools are installed,
 * uninstall it, and check that paths no entry could start are refused. readEntry and execArguments
 * parse the written entry the way a launcher would, so the checks see values with their escapes
 * undone. init gives each test function a fresh temporary folder, and install and makeProgram both
 * work inside it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The outcome of one script run; exitCode stays -1 when the script timed out or did not exit
// normally.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// non-empty content.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys of the [Desktop Entry] group, values with the string escapes undone.
QMap<QString, QString> readEntry(const QString &name)
{
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray &raw : readAll(name).split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // Each group header resets inGroup, so keys of any later group are ignored.
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines outside the group, comment lines, and lines with no key before the first
        // equals sign.
        if (!inGroup || eq <= 0 || line.startsWith(u'#'))
            continue;
        QString value;
        const QString escaped = line.mid(eq + 1);
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            QChar c = escaped[i];
            // A backslash takes the next character: s, n and t become blank, newline and tab, and
            // any other character is kept as it is, so a doubled backslash gives one. A backslash
            // at the very end stays.
            if (c == u'\\' && i + 1 < escaped.size()) {
                const QChar n = escaped[++i];
                c = n == u's' ? QChar(u' ') : n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
            }
            value += c;
        }
        // A repeated key replaces the earlier value.
        keys.insert(line.left(eq), value);
    }
    return keys;
}

// The arguments of an Exec value as a launcher splits them: within quotes a backslash takes the
// next character as it is; then %% is a literal per cent.
QStringList execArguments(const QString &exec)
{
    QStringList args;
    QString current;
    // any records that a quote was seen in the current argument, so an empty quoted argument still
    // counts as one.
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == u'%')
                current += code;
        } else if (c == u' ' && !quoted) {
            if (any || !current.isEmpty())
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.isEmpty())
        args << current;
    return args;
}

} // namespace

class tst_DesktopEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void installsEntryAndIcons_data();
    void installsEntryAndIcons();
    void entryPassesTheValidator();
    void aRealLauncherStartsTheProgram_data();
    void aRealLauncherStartsTheProgram();
    void uninstallLeavesTheProgramFolder();
    void refusesWhatNoEntryCanStart_data();
    void refusesWhatNoEntryCanStart();

private:
    Run install(const QStringList &args) const;
    QString makeProgram(const QString &folderName) const;
    // The path where the script must write the entry, under the XDG_DATA_HOME that install sets.
    QString entryFile() const { return m_home->filePath(QStringLiteral("share/applications/callistro.desktop")); }
    QString iconFile(const QString &relative) const
    {
        return m_home->filePath(QStringLiteral("share/icons/hicolor/") + relative);
    }

    // Recreated before each test function, which deletes the previous folder and everything the
    // script wrote there.
    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_DesktopEntry::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

Run tst_DesktopEntry::install(const QStringList &args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables point into the temporary folder, so the script writes nothing into the real
    // user's data or home.
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("HOME"), m_home->filePath(QStringLiteral("home")));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(INSTALL_SCRIPT), args);
    // A script still running after 30 seconds gives the default Run, with exit code -1.
    if (!p.waitForFinished(30000))
        return {};
    // A crash also reads as -1, so tests that compare with 0 or 2 fail in either case.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

QString tst_DesktopEntry::makeProgram(const QString &folderName) const
{
    const QString folder = m_home->filePath(folderName);
    if (!QDir().mkpath(folder))
        return {};
    QFile program(folder + QStringLiteral("/callistro"));
    // A minimal shell script is enough for the install to succeed; aRealLauncherStartsTheProgram
    // later overwrites it with one that records how it was started.
    if (!program.open(QIODevice::WriteOnly) || program.write("#!/bin/sh\n") < 0)
        return {};
    // Adds the owner execute bit so the file can be started.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    return program.fileName();
}

void tst_DesktopEntry::installsEntryAndIcons_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << QStringLiteral("Callistro");
    QTest::newRow("blanks") << QStringLiteral("Archivio chiamate/Callistro 2");
    // Quote, backslash, dollar, backtick and apostrophe must all survive the entry's escaping and
    // come back from execArguments unchanged.
    QTest::newRow("shell characters") << QStringLiteral("a$b`c\"d\\e'f");
    QTest::newRow("accents") << QStringLiteral("Località");
}

void tst_DesktopEntry::installsEntryAndIcons()
{
    QFETCH(QString, folder);
    const QString program = makeProgram(folder);
    QVERIFY(!program.isEmpty());
    const Run run = install({program, QStringLiteral(ICON_FOLDER)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    const QMap<QString, QString> entry = readEntry(entryFile());
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Callistro"));
    QCOMPARE(entry.value(QStringLiteral("GenericName")), QStringLiteral("Chiamate di assistenza tecnica"));
    QVERIFY(entry.value(QStringLiteral("Comment")).contains(QStringLiteral("chiamate di assistenza")));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("callistro"));
    QCOMPARE(entry.value(QStringLiteral("Categories")), QStringLiteral("Office;"));
    QCOMPARE(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
    QCOMPARE(entry.value(QStringLiteral("StartupNotify")), QStringLiteral("true"));
    // The Exec value must split into exactly one argument, the program path, with no field codes
    // left over.
    QCOMPARE(execArguments(entry.value(QStringLiteral("Exec"))), QStringList{program});

    // The scalable icon must be a byte-for-byte copy of the source SVG.
    QCOMPARE(readAll(iconFile(QStringLiteral("scalable/apps/callistro.svg"))), readAll(QStringLiteral(ICON_SOURCE)));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(iconFile(QStringLiteral("%1x%1/apps/callistro.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        // A fully opaque centre pixel shows that each PNG has content at its full size rather than
        // being transparent there.
        QCOMPARE(icon.pixelColor(size / 2, size / 2).alpha(), 255);
    }
}

void tst_DesktopEntry::entryPassesTheValidator()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    // The second folder name carries the characters that need escaping in an Exec value.
    for (const QString &folder : {QStringLiteral("Callistro"), QStringLiteral("a b$c`d\"e\\f'g")}) {
        const QString program = makeProgram(folder);
        QVERIFY(!program.isEmpty());
        const Run run = install({program, QStringLiteral(ICON_FOLDER)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(validator, {entryFile()});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray said = p.readAll();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, said.constData());
        // Warnings alone also fail the test: the validator must print nothing at all.
        QVERIFY2(said.isEmpty(), said.constData());
    }
}

void tst_DesktopEntry::aRealLauncherStartsTheProgram_data()
{
    // Uses the same folder names as installsEntryAndIcons, so each escaping case is also started
    // for real.
    installsEntryAndIcons_data();
}

void tst_DesktopEntry::aRealLauncherStartsTheProgram()
{
    QFETCH(QString, folder);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio is not installed (package libglib2.0-bin)");
    const QString program = makeProgram(folder);
    QVERIFY(!program.isEmpty());
    // The stand-in writes down the path it was started by.
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\nprintf '%s' \"$0\" > \"${0%/*}/started\"\n");
    script.close();
    QCOMPARE(install({program, QStringLiteral(ICON_FOLDER)}).exitCode, 0);

    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("share")));
    launcher.setProcessEnvironment(env);
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    // The launcher gets the same XDG_DATA_HOME, so it sees the installed entry and icons.
    launcher.start(gio, {QStringLiteral("launch"), entryFile()});
    QVERIFY(launcher.waitForFinished(30000));
    QVERIFY2(launcher.exitCode() == 0, launcher.readAll().constData());
    const QString started = QFileInfo(program).absolutePath() + QStringLiteral("/started");
    // The launched program runs apart from gio, so the test waits for the file instead of
    // expecting it at once.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
    // Matching paths show that the launcher's split of Exec gave back the exact program path.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readAll(started)), program, 10000);
}

void tst_DesktopEntry::uninstallLeavesTheProgramFolder()
{
    const QString program = makeProgram(QStringLiteral("Mio Callistro"));
    QVERIFY(!program.isEmpty());
    // An archive file beside the program checks that uninstalling leaves the program folder's data
    // alone.
    const QString archive = QFileInfo(program).absolutePath() + QStringLiteral("/Chasdata.dat");
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(install({program, QStringLiteral(ICON_FOLDER)}).exitCode, 0);
    QVERIFY(QFile::exists(entryFile()));

    const Run run = install({QStringLiteral("--uninstall")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!QFile::exists(entryFile()));
    QVERIFY(!QFile::exists(iconFile(QStringLiteral("scalable/apps/callistro.svg"))));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QVERIFY2(!QFile::exists(iconFile(QStringLiteral("%1x%1/apps/callistro.png").arg(size))), qPrintable(QString::number(size)));
    QVERIFY(QFile::exists(program));
    QVERIFY(QFile::exists(archive));
    // The message must name the folder that was kept.
    QVERIFY2(run.output.contains(QStringLiteral("The program folder %1, with the archive Chasdata.dat, is left in place.")
                                     .arg(QFileInfo(program).absolutePath())),
             qPrintable(run.output));

    // Nothing left to remove is no error.
    QCOMPARE(install({QStringLiteral("--uninstall")}).exitCode, 0);
}

void tst_DesktopEntry::refusesWhatNoEntryCanStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("relative") << QStringLiteral("Callistro/callistro");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/Callistro/callistro");
    QTest::newRow("line break") << QStringLiteral("\nline");
    QTest::newRow("per cent") << QStringLiteral("%100");
}

void tst_DesktopEntry::refusesWhatNoEntryCanStart()
{
    QFETCH(QString, program);
    // For the line-break and per-cent rows, a real program is made in a folder named two followed
    // by the row's text, so the character alone, not a missing file, causes the refusal.
    if (program.startsWith(u'\n') || program.startsWith(u'%')) {
        program = makeProgram(QStringLiteral("two") + program);
        QVERIFY(!program.isEmpty());
    }
    const Run run = install({program, QStringLiteral(ICON_FOLDER)});
    // A refusal exits with 2 and writes no entry at all.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!QFile::exists(entryFile()));
}

QTEST_GUILESS_MAIN(tst_DesktopEntry)
#include "tst_desktopentry.moc"
