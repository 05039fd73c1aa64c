// What a screen reader reads of the editor and of the grouped, filtered call list, asked through a
// real accessibility bus as Orca would ask it. Runs on a desktop of its own (Xvfb, a message bus
// and the accessibility bus); skipped where one cannot start.

#include "data/UDM1.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/editors/OfficeButton.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridDataController.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"
#include "ProgramWindows.h"
#include "ScreenReaderDesktop.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// A node of the tree as the reader finds it.
struct Node
{
    int depth = 0;
    QString role;
    QString name;
    QStringList states;
};

using Tree = QList<Node>;

// The reader's tree of one window of this program; the program goes on answering the bus while
// the reader walks it.
Tree readerTree(const QString &window, QString *failure)
{
    QProcess reader;
    reader.start("/usr/bin/python3", {QStringLiteral(CALLISTRO_ATSPI_TREE), QString::number(QCoreApplication::applicationPid()), window});
    if (!reader.waitForStarted(5000) || !QTest::qWaitFor([&reader] { return reader.state() == QProcess::NotRunning; }, 60000)) {
        *failure = "the reader did not finish";
        reader.kill();
        reader.waitForFinished(3000);
        return {};
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        *failure = QString("the reader ended with %1: %2").arg(reader.exitCode()).arg(QString::fromUtf8(reader.readAllStandardError()));
        return {};
    }
    Tree tree;
    for (const QByteArray &line : reader.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 4)
            continue;
        tree.append({parts[0].toInt(), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2]),
                     QString::fromUtf8(parts[3]).split(',', Qt::SkipEmptyParts)});
    }
    if (tree.isEmpty())
        *failure = "the reader found no such window";
    return tree;
}

QString shown(const Tree &tree)
{
    QStringList lines;
    for (const Node &n : tree)
        lines << QString(n.depth * 2, ' ') + n.role + " \"" + n.name + "\" " + n.states.join(',');
    return lines.join('\n');
}

// The children of the node at index, in order.
Tree childrenOf(const Tree &tree, qsizetype index)
{
    Tree children;
    for (qsizetype i = index + 1; i < tree.size() && tree[i].depth > tree[index].depth; ++i) {
        if (tree[i].depth == tree[index].depth + 1)
            children.append(tree[i]);
    }
    return children;
}

// Roles a reader announces as something to fill in or choose, not as text to read.
bool isField(const Node &n)
{
    return !QStringList{"label", "panel", "filler", "frame", "dialog", "push button", "image"}.contains(n.role);
}

QStringList names(const Tree &nodes)
{
    QStringList out;
    for (const Node &n : nodes)
        out << n.name;
    return out;
}

void addCall(const QString &name, const QString &prov, const QString &town)
{
    DM1->ScadData->append();
    DM1->ScadDataRagioneSociale->setAsString(name);
    DM1->ScadDataProvincia->setAsString(prov);
    DM1->ScadDataLocalita->setAsString(town);
    DM1->ScadData->post();
}

} // namespace

class tst_ScreenReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void editorFieldsAreNamedByTheirCaptions_data();
    void editorFieldsAreNamedByTheirCaptions();
    void callRowsReadCaptionAndValue_data();
    void callRowsReadCaptionAndValue();
    void groupRowsReadTextCountAndState_data();
    void groupRowsReadTextCountAndState();
    void filterBoxReadsItsTexts();
    void calendarButtonsAreNamed();
    void hiddenButtonsAreNotRead();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindows> m_program;
    Tree m_editor;
    Tree m_list;
};

void tst_ScreenReader::initTestCase()
{
    installComponentTexts();
    installAddedTexts();
    QApplication::setQuitOnLastWindowClosed(false);
    m_program = std::make_unique<ProgramWindows>(m_dir.filePath("callistro"));
    addCall("rossi", "MI", "Milano");
    addCall("bianchi", "MI", "Monza");
    addCall("verdi", "TO", "Torino");
    addCall("neri", "RM", "Roma");
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));

    // The editor as it opens for a new call.
    QString failure;
    QTimer::singleShot(0, FMFSCAD, [this, &failure] {
        if (QTest::qWaitForWindowExposed(FMFSCAD))
            m_editor = readerTree(FMFSCAD->windowTitle(), &failure);
        FMFSCAD->reject();
    });
    FFMAIN->BBInserisci->click();
    QVERIFY2(!m_editor.isEmpty(), qPrintable(failure));

    // The list grouped by province, every group open, Roma filtered out.
    GridBandedTableView *view = FFMAIN->cxGrid1DBTableView1;
    view->groupByColumn(view->columnByField("Provincia"), 0);
    view->controller()->setAllGroupsExpanded(true);
    FilterCriteria criteria;
    const int town = view->filterColumnOf(view->columnByField("Localita"));
    criteria.root().addCondition(FilterCondition(town, FilterOperator::NotEqual, {FilterValue(QStringLiteral("Roma"))}));
    view->setFilterCriteria(criteria);
    m_list = readerTree(FFMAIN->windowTitle(), &failure);
    QVERIFY2(!m_list.isEmpty(), qPrintable(failure));
    if (qEnvironmentVariableIsSet("CALLISTRO_SHOW_READER_TREE"))
        std::printf("%s\n\n%s\n", qPrintable(shown(m_editor)), qPrintable(shown(m_list)));
}

void tst_ScreenReader::cleanupTestCase()
{
    m_program.reset();
}

void tst_ScreenReader::editorFieldsAreNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("caption");
    for (const char *caption :
         {"Stato chiamata (N=Da espletare E=Espletata)", "Data chiamata", "Data [prevista] intervento", "Nominativo",
          "Indirizzo", "Cap", "Località", "Pr.", "P.Iva", "C.Fiscale", "Rifer.", "Telefono", "Fax", "E-mail",
          "Produttore", "Distributore", "Tipo Articolo", "Articolo", "Matricola", "Data acquisto",
          "Prodotto in garanzia", "Descrizione problema", "Descrizione difetto"})
        QTest::newRow(caption) << QString::fromUtf8(caption);
}

// Each field is read by the caption beside it, once, as a field and not as a label.
void tst_ScreenReader::editorFieldsAreNamedByTheirCaptions()
{
    QFETCH(QString, caption);
    qsizetype fields = 0;
    for (const Node &n : std::as_const(m_editor))
        fields += n.name == caption && isField(n);
    QVERIFY2(fields == 1, qPrintable(QString("%1 fields named so in\n%2").arg(fields).arg(shown(m_editor))));
}

void tst_ScreenReader::callRowsReadCaptionAndValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("town");
    QTest::newRow("rossi") << "rossi" << "Milano";
    QTest::newRow("bianchi") << "bianchi" << "Monza";
    QTest::newRow("verdi") << "verdi" << "Torino";
}

// A call's row reads "Caption: value" for each column in screen order; the grouped column is
// read by its group row, not again in each call's row.
void tst_ScreenReader::callRowsReadCaptionAndValue()
{
    QFETCH(QString, name);
    QFETCH(QString, town);
    const QString nameCell = "Nome: " + name;
    const auto row = std::find_if(m_list.cbegin(), m_list.cend(), [&nameCell](const Node &n) {
        return n.role == "table row" && n.name.split(", ").contains(nameCell);
    });
    QVERIFY2(row != m_list.cend(), qPrintable(shown(m_list)));
    const QStringList cells = row->name.split(", ");
    for (const QString &cell : cells)
        QVERIFY2(QRegularExpression("^[^:]+: ").match(cell + ' ').hasMatch(), qPrintable(row->name));
    QVERIFY2(cells.contains("Localita: " + town), qPrintable(row->name));
    QVERIFY2(cells.first().startsWith("D.H.Prev.INT.:"), qPrintable(row->name));
    QVERIFY2(!row->name.contains("PR:"), qPrintable(row->name));
    QVERIFY2(cells.indexOf(nameCell) < cells.indexOf("Localita: " + town), qPrintable(row->name));
}

void tst_ScreenReader::groupRowsReadTextCountAndState_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<int>("calls");
    QTest::newRow("MI") << "MI" << 2;
    QTest::newRow("TO") << "TO" << 1;
}

void tst_ScreenReader::groupRowsReadTextCountAndState()
{
    QFETCH(QString, province);
    QFETCH(int, calls);
    const QString expected = "PR : " + province + ", " + ComponentTexts::text(GridTexts::GroupRowCount).arg(calls);
    const auto row = std::find_if(m_list.cbegin(), m_list.cend(),
                                  [&expected](const Node &n) { return n.role == "table row" && n.name == expected; });
    QVERIFY2(row != m_list.cend(), qPrintable(expected + " not in\n" + shown(m_list)));
    QVERIFY2(row->states.contains("expandable") && row->states.contains("expanded"), qPrintable(row->states.join(',')));
    // The group filtered out is not read.
    QVERIFY(std::none_of(m_list.cbegin(), m_list.cend(), [](const Node &n) { return n.name.startsWith("PR : RM"); }));
}

// The filter box is read after the rows, by its name, then its controls and the filter's text.
void tst_ScreenReader::filterBoxReadsItsTexts()
{
    const QString boxName = ComponentTexts::text(GridTexts::FilterBoxName);
    const auto box = std::find_if(m_list.cbegin(), m_list.cend(), [&boxName](const Node &n) { return n.name == boxName; });
    QVERIFY2(box != m_list.cend(), qPrintable(shown(m_list)));
    const Tree controls = childrenOf(m_list, box - m_list.cbegin());
    const QString filter = FFMAIN->cxGrid1DBTableView1->filterText();
    QVERIFY(!filter.isEmpty());
    QCOMPARE(names(controls), (QStringList{ComponentTexts::text(GridTexts::FilterRemove), ComponentTexts::text(GridTexts::FilterActive),
                                           filter, ComponentTexts::text(GridTexts::FilterCustomize)}));
    QVERIFY(controls[1].states.contains("checked"));
}

// The three date boxes of the editor each offer their calendar by name.
void tst_ScreenReader::calendarButtonsAreNamed()
{
    const auto calendars = std::count_if(m_editor.cbegin(), m_editor.cend(), [](const Node &n) {
        return n.role == "push button" && n.name == "Apri il calendario";
    });
    QCOMPARE(calendars, 3);
}

void tst_ScreenReader::hiddenButtonsAreNotRead()
{
    QVERIFY(std::any_of(m_list.cbegin(), m_list.cend(), [](const Node &n) { return n.name == "Inserisci"; }));
    QVERIFY(std::none_of(m_list.cbegin(), m_list.cend(), [](const Node &n) { return n.name == "?" || n.name == "i"; }));
}

int main(int argc, char **argv)
{
    const ScreenReaderDesktop desktop;
    if (!desktop.ready()) {
        std::printf("SKIP: no desktop with an accessibility bus: %s\n", qPrintable(desktop.reason()));
        return 77;
    }
    const QProcessEnvironment env = desktop.additions();
    for (const QString &name : env.keys())
        qputenv(name.toLocal8Bit(), env.value(name).toLocal8Bit());
    qunsetenv("AT_SPI_BUS_ADDRESS");
    QApplication app(argc, argv);
    tst_ScreenReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenreader.moc"
