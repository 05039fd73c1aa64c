// Thousands of random commands through the real windows, under filters, finds, sorts and
// groupings of the list, mirrored on a plain model of the archive; the program is ended and
// started again every few hundred commands, and each time the archive it wrote must hold exactly
// the model's calls. Some runs are instead a copy of this program that is killed (SIGKILL) after
// a random command: the next start must recover exactly the calls of the model that copy left.
//   CALLISTRO_SOAK_COMMANDS (default 2000) and CALLISTRO_SOAK_SEED (default 1) lengthen or vary it;
//   a long run also wants QTEST_FUNCTION_TIMEOUT (milliseconds) above its five-minute default.
#include "app/CallistroApplication.h"
#include "app/Program.h"
#include "data/UDM1.h"
#include "platform/editors/DBEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/editors/OfficeButton.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridDataController.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>

namespace {

struct Call {
    QString name;
    QString phone;
    QString town;
};

const char *const kTowns[] = {"MILANO", "ROMA", "NAPOLI"};
const QString kKilledModel = QStringLiteral("killed-model.txt");

int setting(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// Runs driver once the editor is up in its modal loop, and closes a dialog left open afterwards.
// A command that opens no editor (Modifica on an empty archive) leaves its driver unused: the
// guard's end stops it from running in a later command's editor.
class WhileEditorOpen
{
public:
    explicit WhileEditorOpen(std::function<void()> driver) : m_alive(std::make_shared<bool>(true))
    {
        schedule(std::move(driver), m_alive);
    }
    ~WhileEditorOpen() { *m_alive = false; }

private:
    static void schedule(std::function<void()> driver, std::shared_ptr<bool> alive)
    {
        QTimer::singleShot(0, qApp, [driver = std::move(driver), alive] {
            if (!*alive)
                return;
            if (!FMFSCAD->isVisible() || QApplication::activeModalWidget() != FMFSCAD) {
                schedule(driver, alive);
                return;
            }
            *alive = false;
            driver();
            if (FMFSCAD->isVisible())
                FMFSCAD->reject();
        });
    }
    std::shared_ptr<bool> m_alive;
};

void typeInto(DBEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class tst_Soak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soak();

public:
    // In a copy of this program: from the archive on the folder, count random commands, the
    // model written after each, then SIGKILL.
    void killedSegment(const QString &folder, quint32 seed, int count);

private:
    void command();
    void filter();
    void find();
    void sort();
    void group();
    bool listIsPlain() const;
    void followFocus(bool always = false);
    void killedRun();
    void startProgram();
    void readModelFromStore();
    QString randomText(int minLength, int maxLength, const char *alphabet);
    void insert();
    void modify();
    void cancella();
    void delInTheList();
    void move();
    void restart();
    void checkArchive();
    void checkCursor(const char *after);

    QRandomGenerator m_random;
    std::vector<Call> m_model;
    int m_pos = -1;
    bool m_answerYes = false;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Program> m_program;
    int m_commands = 0;
    int m_restarts = 0;
    int m_kills = 0;
};

QString tst_Soak::randomText(int minLength, int maxLength, const char *alphabet)
{
    const int n = minLength + int(m_random.bounded(maxLength - minLength + 1));
    const int size = int(qstrlen(alphabet));
    QString s;
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(alphabet[m_random.bounded(size)]);
    return s;
}

void tst_Soak::checkCursor(const char *after)
{
    QVERIFY2(DM1->ScadData->recordCount() == int(m_model.size()),
             qPrintable(QString("%1: %2 calls, %3 expected").arg(after).arg(DM1->ScadData->recordCount()).arg(m_model.size())));
    if (m_pos >= 0 || listIsPlain())
        QVERIFY2(DM1->ScadData->currentPosition() == m_pos, after);
    QVERIFY2(DM1->ScadData->state() == MemTable::State::Browse, after);
}

void tst_Soak::insert()
{
    const int count = int(m_random.bounded(4)); // none to three confirmed calls
    const bool dropTyped = m_random.bounded(3) == 0;
    std::vector<Call> entered;
    for (int i = 0; i < count; ++i)
        entered.push_back({randomText(1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ") + randomText(0, 19, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 &'"),
                           randomText(0, 12, "0123456789"), QString::fromLatin1(kTowns[m_random.bounded(3)])});
    const bool wasEmpty = m_model.empty();
    const WhileEditorOpen editing([&] {
        for (const Call &c : entered) {
            typeInto(FMFSCAD->EDITRagioneSociale, c.name);
            typeInto(FMFSCAD->EditTelefono1, c.phone);
            typeInto(FMFSCAD->EDITLOCALITA, c.town);
            QTest::mouseClick(FMFSCAD->BBInserisci, Qt::LeftButton);
        }
        if (dropTyped)
            typeInto(FMFSCAD->EDITRagioneSociale, "NOT CONFIRMED");
        QTest::mouseClick(FMFSCAD->BBEsci, Qt::LeftButton);
    });
    FFMAIN->BBInserisci->click();
    for (const Call &c : entered)
        m_model.push_back(c);
    if (wasEmpty)
        m_pos = m_model.empty() ? -1 : int(m_model.size()) - 1;
    followFocus();
    checkCursor("Inserisci");
}

void tst_Soak::modify()
{
    const bool confirm = m_random.bounded(2) == 0;
    const QString phone = randomText(1, 12, "0123456789");
    const QString town = QString::fromLatin1(kTowns[m_random.bounded(3)]);
    const WhileEditorOpen editing([&] {
        typeInto(FMFSCAD->EditTelefono1, phone);
        typeInto(FMFSCAD->EDITLOCALITA, town);
        QTest::mouseClick(confirm ? FMFSCAD->BBInserisci : FMFSCAD->BBEsci, Qt::LeftButton);
    });
    FFMAIN->BBModifica->click();
    if (confirm && m_pos >= 0) {
        m_model[size_t(m_pos)].phone = phone;
        m_model[size_t(m_pos)].town = town;
    }
    followFocus();
    checkCursor("Modifica");
}

void tst_Soak::cancella()
{
    m_answerYes = m_random.bounded(2) == 0;
    FFMAIN->BBCancella->click();
    if (m_answerYes && m_pos >= 0) {
        m_model.erase(m_model.begin() + m_pos);
        m_pos = std::min(m_pos, int(m_model.size()) - 1);
    }
    followFocus();
    checkCursor("Cancella");
}

void tst_Soak::delInTheList()
{
    GridBandedTableView *list = FFMAIN->cxGrid1DBTableView1;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    if (m_pos >= 0) {
        m_model.erase(m_model.begin() + m_pos);
        m_pos = std::min(m_pos, int(m_model.size()) - 1);
    }
    followFocus();
    checkCursor("Del");
}

void tst_Soak::move()
{
    GridBandedTableView *list = FFMAIN->cxGrid1DBTableView1;
    list->setFocus();
    const int last = int(m_model.size()) - 1;
    switch (m_random.bounded(4)) {
    case 0: QTest::keyClick(list, Qt::Key_Down); m_pos = std::min(m_pos + 1, last); break;
    case 1: QTest::keyClick(list, Qt::Key_Up); m_pos = m_pos < 0 ? m_pos : std::max(m_pos - 1, 0); break;
    case 2: QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier); m_pos = last < 0 ? -1 : 0; break;
    default: QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier); m_pos = last; break;
    }
    followFocus();
    checkCursor("moving in the list");
}

void tst_Soak::checkArchive()
{
    QFile f(m_dir->filePath("Chasdata.dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    QVERIFY(lines.takeLast().isEmpty()); // the last line ends too
    QVERIFY(lines.takeFirst().startsWith("RagioneSociale\tIndirizzo\t"));
    QCOMPARE(lines.size(), qsizetype(m_model.size()));
    for (size_t i = 0; i < m_model.size(); ++i) {
        const QList<QByteArray> values = lines[qsizetype(i)].chopped(1).split('\t');
        QCOMPARE(values.size(), 24);
        QCOMPARE(QString::fromLatin1(values[0]), m_model[i].name);
        QCOMPARE(QString::fromLatin1(values[8]), m_model[i].phone);
        QCOMPARE(QString::fromLatin1(values[3]), m_model[i].town);
    }
}

// Plain, the model foresees where the cursor goes; filtered, sorted or grouped the list decides,
// and the commands act on the call it focuses (none on a group row), which the store's cursor
// must be on.
bool tst_Soak::listIsPlain() const
{
    const GridDataController *list = FFMAIN->cxGrid1DBTableView1->controller();
    return !list->hasRowFilter() && list->sortKeys().empty() && list->groupKeys().empty();
}

void tst_Soak::followFocus(bool always)
{
    if (listIsPlain() && !always)
        return;
    const GridDataController *list = FFMAIN->cxGrid1DBTableView1->controller();
    const quint32 id = list->focusedRecordId();
    m_pos = id == Bookmark::NoRecord ? -1 : DM1->ScadData->positionOf(id);
    if (m_pos < 0)
        QVERIFY2(!list->hasCurrentRecord(), "the commands have a call the list does not focus");
}

void tst_Soak::filter()
{
    GridBandedTableView *view = FFMAIN->cxGrid1DBTableView1;
    const int choice = int(m_random.bounded(4));
    if (choice == 3) {
        view->clearFilter();
    } else {
        FilterCriteria criteria;
        const int column = view->filterColumnOf(view->columnByField("Localita"));
        criteria.root().addCondition(FilterCondition(column, FilterOperator::Equal, {FilterValue(QString::fromLatin1(kTowns[choice]))}));
        view->setFilterCriteria(criteria);
    }
    followFocus(true); // the view changed: where the focus lands is the list's to say
    checkCursor("a filter");
}

// The find bar's text: a piece of a town or a name, a digit, or none.
void tst_Soak::find()
{
    static const char *const texts[] = {"", "ro", "mi", "1", "an"};
    FFMAIN->cxGrid1DBTableView1->setFindText(QString::fromLatin1(texts[m_random.bounded(5)]));
    followFocus(true); // the view changed: where the focus lands is the list's to say
    checkCursor("a find");
}

void tst_Soak::sort()
{
    GridDataController *list = FFMAIN->cxGrid1DBTableView1->controller();
    if (m_random.bounded(3) == 0)
        list->setSortKeys({});
    else
        list->changeSort(m_random.bounded(2) ? DM1->ScadDataRagioneSociale : DM1->ScadDataTelefono1,
                         GridDataController::SortChange::Replace);
    followFocus(true); // the view changed: where the focus lands is the list's to say
    checkCursor("a sort");
}

void tst_Soak::group()
{
    GridDataController *list = FFMAIN->cxGrid1DBTableView1->controller();
    switch (m_random.bounded(3)) {
    case 0: list->setGroupKeys({}); break;
    case 1: list->groupBy(DM1->ScadDataLocalita, 0); break;
    default: list->setAllGroupsExpanded(m_random.bounded(2) == 0); break;
    }
    followFocus(true); // the view changed: where the focus lands is the list's to say
    checkCursor("a grouping");
}

void tst_Soak::startProgram()
{
    m_program = std::make_unique<Program>(m_dir->filePath("callistro"));
    m_program->startUp();
    FFMAIN->show();
    m_pos = m_model.empty() ? -1 : 0;
}

void tst_Soak::restart()
{
    m_program->shutDown();
    checkArchive();
    startProgram();
    ++m_restarts;
    checkCursor("a restart");
}

void tst_Soak::readModelFromStore()
{
    m_model.clear();
    for (quint32 id : DM1->ScadData->recordOrder())
        m_model.push_back({DM1->ScadData->text(id, DM1->ScadDataRagioneSociale), DM1->ScadData->text(id, DM1->ScadDataTelefono1),
                           DM1->ScadData->text(id, DM1->ScadDataLocalita)});
}

void tst_Soak::command()
{
    const int pick = int(m_random.bounded(100));
    if (pick < 25)
        insert();
    else if (pick < 40)
        modify();
    else if (pick < 48)
        cancella();
    else if (pick < 54)
        delInTheList();
    else if (pick < 62)
        filter();
    else if (pick < 68)
        sort();
    else if (pick < 74)
        group();
    else if (pick < 80)
        find();
    else
        move();
}

void tst_Soak::killedSegment(const QString &folder, quint32 seed, int count)
{
    m_random.seed(seed);
    m_dir = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/unused-XXXXXX"));
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &) {
        return m_answerYes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No;
    });
    m_program = std::make_unique<Program>(folder + QStringLiteral("/callistro"));
    m_program->startUp();
    FFMAIN->show();
    readModelFromStore();
    m_pos = m_model.empty() ? -1 : 0;
    for (int i = 0; i < count && !QTest::currentTestFailed(); ++i) {
        command();
        // What the user has seen confirmed so far; the kill may come right after any command.
        QSaveFile out(folder + u'/' + kKilledModel);
        if (!out.open(QIODevice::WriteOnly))
            std::abort();
        for (const Call &c : m_model)
            out.write((c.name + u'\t' + c.phone + u'\t' + c.town + u'\n').toUtf8());
        if (!out.commit())
            std::abort();
    }
    std::raise(SIGKILL);
}

// A copy of this program works on the folder and is killed; the next start must recover the
// calls of the model it left.
void tst_Soak::killedRun()
{
    m_program->shutDown();
    checkArchive();
    m_program.reset();
    const QString folder = m_dir->path();
    QFile::remove(folder + u'/' + kKilledModel);
    const quint32 seed = m_random.generate();
    const int count = 1 + int(m_random.bounded(60));
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--killed-segment"), folder, QString::number(seed), QString::number(count)});
    QVERIFY(copy.waitForFinished(120000));
    QCOMPARE(copy.exitStatus(), QProcess::CrashExit);
    QFile model(folder + u'/' + kKilledModel);
    QVERIFY(model.open(QIODevice::ReadOnly));
    m_model.clear();
    for (const QByteArray &line : model.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        QCOMPARE(parts.size(), 3);
        m_model.push_back({parts[0], parts[1], parts[2]});
    }
    startProgram();
    QString names;
    for (quint32 id : DM1->ScadData->recordOrder())
        names += DM1->ScadData->text(id, DM1->ScadDataRagioneSociale) + u'|';
    std::vector<Call> expected = m_model;
    readModelFromStore();
    QCOMPARE(m_model.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(m_model[i].name, expected[i].name);
        QCOMPARE(m_model[i].phone, expected[i].phone);
        QCOMPARE(m_model[i].town, expected[i].town);
    }
    ++m_kills;
    checkCursor("a start after a kill");
}

void tst_Soak::soak()
{
    const int commands = setting("CALLISTRO_SOAK_COMMANDS", 2000);
    m_random.seed(quint32(setting("CALLISTRO_SOAK_SEED", 1)));
    m_dir = std::make_unique<QTemporaryDir>();
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &) {
        return m_answerYes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No;
    });
    startProgram();

    int nextRestart = 100 + int(m_random.bounded(200));
    for (m_commands = 0; m_commands < commands; ++m_commands) {
        command();
        if (QTest::currentTestFailed())
            return;
        if (m_commands == nextRestart) {
            if (m_random.bounded(2) == 0)
                killedRun();
            else
                restart();
            if (QTest::currentTestFailed())
                return;
            nextRestart += 100 + int(m_random.bounded(200));
        }
    }
    restart();
    m_program.reset();
    MessageBoxes::setAnswerer({});
    qInfo("%d commands, %d restarts, %d kills, %d calls at the end", m_commands, m_restarts, m_kills, int(m_model.size()));
}

int main(int argc, char **argv)
{
    CallistroApplication app(argc, argv);
    tst_Soak t;
    if (argc == 5 && qstrcmp(argv[1], "--killed-segment") == 0) {
        t.killedSegment(QString::fromLocal8Bit(argv[2]), quint32(QByteArray(argv[3]).toUInt()), QByteArray(argv[4]).toInt());
        return 1; // never reached: the segment ends in SIGKILL
    }
    return QTest::qExec(&t, argc, argv);
}
#include "tst_soak.moc"
