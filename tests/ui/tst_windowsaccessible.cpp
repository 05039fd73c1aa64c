/*
 * Checks the program's windows as a screen reader sees them. An update handler installed before
 * the windows are built records the name of every Focus event into focusNames, and nameOf reads
 * the accessible name of any object. The tests build the whole program once in a temporary folder,
 * show the main window, and compare accessible names, roles, label relations, actions and table
 * contents. The call-list test adds records to the shared DM1 store and regroups the grid, then
 * ungroups it again at the end.
 */
#include "data/UDM1.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/editors/DBComboBox.h"
#include "platform/editors/DBDateEdit.h"
#include "platform/editors/BevelPanel.h"
#include "platform/editors/CaptionBox.h"
#include "platform/editors/HyperLinkEdit.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ProgramWindows.h"
#include "ui/CalStart.h"
#include "ui/UFMFSCAD.h"

#include "tests/support/AccessibilityOn.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Accessible names of Focus events, in the order they arrive; tests clear it before the stretch
// they want to observe.
std::vector<QString> focusNames;

void listen(QAccessibleEvent *event)
{
    // Only focus changes matter; every other accessibility update is ignored.
    if (event->type() != QAccessible::Focus)
        return;
    if (QAccessibleInterface *iface = event->accessibleInterface())
        focusNames.push_back(iface->text(QAccessible::Name));
}

QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // A readable placeholder instead of a null dereference, so a widget without an interface fails
    // the comparison and shows why.
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

// The program's windows as a screen reader reads them.
class tst_WindowsAccessible : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void paintedCaptionsOfTheMainWindow_data();
    void paintedCaptionsOfTheMainWindow();
    void movingThroughTheCallList();
    void statusCaptionsOfTheEditor();
    void editorFieldsAreNamedByTheirCaptions_data();
    void editorFieldsAreNamedByTheirCaptions();
    void choiceBoxesReadTheirValue_data();
    void choiceBoxesReadTheirValue();
    void calendarButtonsAreNamed_data();
    void calendarButtonsAreNamed();
    void hiddenButtonsAreOutOfReach_data();
    void hiddenButtonsAreOutOfReach();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindows> m_program;
};

void tst_WindowsAccessible::initTestCase()
{
    installComponentTexts();
    installAddedTexts();
    QAccessible::installUpdateHandler(listen);
    // Focus events reach listen only while accessibility is active, so this has to succeed before
    // any keyboard check.
    QVERIFY(switchAccessibilityOn());
    // The program is built with a path inside the temporary directory, so the test leaves nothing
    // behind.
    m_program = std::make_unique<ProgramWindows>(m_dir.filePath("callistro"));
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
}

void tst_WindowsAccessible::cleanupTestCase()
{
    m_program.reset();
}

void tst_WindowsAccessible::paintedCaptionsOfTheMainWindow_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    // These widgets paint their text themselves, so a screen reader hears it only through an
    // accessible name set to match.
    QTest::newRow("banner") << "Image1" << "CALLISTRO";
    QTest::newRow("title") << "Panel9" << "Ch.Assistenza";
    QTest::newRow("version") << "Panel10" << "Versione free 1.0";
    QTest::newRow("credit") << "StaticText1" << TFFMAIN::MakerCredit;
    QTest::newRow("maker's address") << "cxHyperLinkEdit3" << TFFMAIN::MakerAddress;
}

void tst_WindowsAccessible::paintedCaptionsOfTheMainWindow()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    QWidget *widget = FFMAIN->findChild<QWidget *>(object);
    QVERIFY(widget);
    QCOMPARE(nameOf(widget), name);
}

void tst_WindowsAccessible::movingThroughTheCallList()
{
    // All three calls share the province MI, so grouping by province below yields a single group
    // with three rows.
    const QStringList names{"ROSSI MARIO", "BIANCHI SRL", "VERDI & FIGLI"};
    for (const QString &n : names) {
        DM1->ScadData->append();
        DM1->ScadDataRagioneSociale->setAsString(n);
        DM1->ScadDataLocalita->setAsString(QStringLiteral("MILANO"));
        DM1->ScadDataProvincia->setAsString(QStringLiteral("MI"));
        DM1->ScadData->post();
    }
    // The cursor starts on the first row, so two Down presses land on rows 1 and 2 and raise
    // exactly two focus events.
    DM1->ScadData->first();
    GridBandedTableView *view = FFMAIN->cxGrid1DBTableView1;
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(view);
    QCOMPARE(grid->role(), QAccessible::Table);
    QAccessibleTableInterface *table = grid->tableInterface();
    QCOMPARE(table->rowCount(), 3);
    int nome = -1;
    // The column is found by its header text, so the check holds whatever order the columns are
    // in.
    for (int c = 0; c < table->columnCount() && nome < 0; ++c) {
        if (table->columnDescription(c) == QLatin1String("Nome"))
            nome = c;
    }
    QVERIFY(nome >= 0);

    view->setFocus();
    focusNames.clear();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(int(focusNames.size()), 2);
    const QString second = table->cellAt(1, nome)->text(QAccessible::Name);
    const QString third = table->cellAt(2, nome)->text(QAccessible::Name);
    // The focused row is announced as "column: value" pairs, so the name column's cell text must
    // appear after "Nome: ".
    QVERIFY(focusNames[0].contains(QStringLiteral("Nome: ") + second));
    QVERIFY(focusNames[1].contains(QStringLiteral("Nome: ") + third));
    QVERIFY(focusNames[1].contains(QStringLiteral("PR: MI")));
    for (const QString &said : focusNames)
        qInfo("told: %s", qPrintable(said));

    // Grouped by province, the focused call's group opens and the reader hears the call again;
    // folded, its group row takes the focus.
    focusNames.clear();
    // Grouping keeps the focused call, so its group opens and the last announcement repeats the
    // third call.
    view->groupByColumn(view->columnByField(QStringLiteral("Provincia")), 0);
    QCOMPARE(grid->role(), QAccessible::Table);
    // The table is expected to expose the group row as its child 2, named after the group value
    // and its row count.
    QCOMPARE(grid->child(2)->text(QAccessible::Name), QStringLiteral("PR : MI, righe: 3"));
    QVERIFY(!focusNames.empty());
    QVERIFY(focusNames.back().contains(QStringLiteral("Nome: ") + third));
    focusNames.clear();
    // Folding every group hides the focused call, so focus falls to its group row and that row's
    // name is announced last.
    view->controller()->setAllGroupsExpanded(false);
    for (const QString &said : focusNames)
        qInfo("told: %s", qPrintable(said));
    QVERIFY(!focusNames.empty());
    QCOMPARE(focusNames.back(), QStringLiteral("PR : MI, righe: 3"));
    // The grid is ungrouped again so later tests see the flat list.
    view->ungroupColumn(view->columnByField(QStringLiteral("Provincia")));
}

void tst_WindowsAccessible::statusCaptionsOfTheEditor()
{
    for (const char *caption : {"DEspletat", "DInGaranzia"}) {
        auto *box = FMFSCAD->findChild<CaptionBox *>(QLatin1String(caption));
        QVERIFY2(box, caption);
        // The non-empty check keeps the next comparison from passing with two empty strings.
        QVERIFY(!box->text().isEmpty());
        QCOMPARE(nameOf(box), box->text());
    }
}

void tst_WindowsAccessible::editorFieldsAreNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    // When empty, only the name is checked; otherwise the field must have exactly one Label
    // relation, to the widget of this name.
    QTest::addColumn<QString>("label"); // the caption label it is related to, if its own

    QTest::newRow("CBEspletata") << "CBEspletata" << "Stato chiamata (N=Da espletare E=Espletata)" << "Label9";
    QTest::newRow("EDataORichiesta") << "EDataORichiesta" << "Data chiamata" << "Label20";
    QTest::newRow("EDataOIntervento") << "EDataOIntervento" << "Data [prevista] intervento" << "Label21";
    QTest::newRow("EDITRagioneSociale") << "EDITRagioneSociale" << "Nominativo" << "Label4";
    QTest::newRow("EDITINDIRIZZO") << "EDITINDIRIZZO" << "Indirizzo" << "Label7";
    QTest::newRow("EDITCAP") << "EDITCAP" << "Cap" << "Label6";
    QTest::newRow("EDITLOCALITA") << "EDITLOCALITA" << "Località" << "";
    QTest::newRow("EDITPR") << "EDITPR" << "Pr." << "";
    QTest::newRow("EDITPIVA") << "EDITPIVA" << "P.Iva" << "Label18";
    QTest::newRow("EDITCFISCALE") << "EDITCFISCALE" << "C.Fiscale" << "";
    QTest::newRow("EDITRif1") << "EDITRif1" << "Rifer." << "Label1";
    QTest::newRow("EditTelefono1") << "EditTelefono1" << "Telefono" << "";
    QTest::newRow("EDITFax1") << "EDITFax1" << "Fax" << "Label2";
    QTest::newRow("EDITEMAIL1") << "EDITEMAIL1" << "E-mail" << "Label5";
    QTest::newRow("EProduttore") << "EProduttore" << "Produttore" << "Label3";
    QTest::newRow("EDistributore") << "EDistributore" << "Distributore" << "Label11";
    QTest::newRow("ETipoArticolo") << "ETipoArticolo" << "Tipo Articolo" << "Label19";
    QTest::newRow("EArticolo") << "EArticolo" << "Articolo" << "Label22";
    QTest::newRow("EMatricola") << "EMatricola" << "Matricola" << "Label10";
    QTest::newRow("EDataAcq") << "EDataAcq" << "Data acquisto" << "Label23";
    QTest::newRow("CBInGaranzia") << "CBInGaranzia" << "Prodotto in garanzia" << "Label24";
    QTest::newRow("MENote") << "MENote" << "Descrizione problema" << "Label17";
    QTest::newRow("MENote1") << "MENote1" << "Descrizione difetto" << "Label8";
    QTest::newRow("DEspletat") << "DEspletat" << ">>CHIAMATA DA ESPLETARE<<" << "";
    QTest::newRow("DInGaranzia") << "DInGaranzia" << "IN GARANZIA" << "";
}

void tst_WindowsAccessible::editorFieldsAreNamedByTheirCaptions()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, label);
    // The boxes' change handlers run first, as the DEspletat and DInGaranzia rows expect the
    // captions' texts they hold afterwards.
    FMFSCAD->CBEspletataPropertiesChange(FMFSCAD);
    FMFSCAD->CBInGaranziaPropertiesChange(FMFSCAD);
    QWidget *widget = FMFSCAD->findChild<QWidget *>(field);
    QVERIFY(widget);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    if (label.isEmpty())
        return;
    const auto relations = iface->relations(QAccessible::Label);
    QCOMPARE(relations.size(), 1);
    QCOMPARE(relations.first().first->object()->objectName(), label);
}

void tst_WindowsAccessible::choiceBoxesReadTheirValue_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::newRow("status to be done") << "CBEspletata" << "N";
    QTest::newRow("status done") << "CBEspletata" << "E";
    QTest::newRow("under warranty") << "CBInGaranzia" << "S";
    QTest::newRow("out of warranty") << "CBInGaranzia" << "N";
}

void tst_WindowsAccessible::choiceBoxesReadTheirValue()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    auto *choice = FMFSCAD->findChild<DBComboBox *>(box);
    QVERIFY(choice);
    // The value is selected by its text; findText returns -1 if the value is not in the box.
    choice->setItemIndex(choice->findText(value));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(choice);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    // The selected choice is read as the value, while the name stays the box's own caption, so the
    // two must differ.
    QCOMPARE(iface->text(QAccessible::Value), value);
    QVERIFY(iface->text(QAccessible::Name) != value);
    // Offering the show-menu action lets a screen reader open the list of choices.
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

void tst_WindowsAccessible::calendarButtonsAreNamed_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("EDataORichiesta") << "EDataORichiesta";
    QTest::newRow("EDataOIntervento") << "EDataOIntervento";
    QTest::newRow("EDataAcq") << "EDataAcq";
}

void tst_WindowsAccessible::calendarButtonsAreNamed()
{
    QFETCH(QString, date);
    auto *box = FMFSCAD->findChild<DBDateEdit *>(date);
    QVERIFY(box);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QStringList buttons;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // Only Button children count, so the edit's text part is not taken as a button, and
        // exactly one named button is expected.
        if (child && child->role() == QAccessible::Button)
            buttons << child->text(QAccessible::Name);
    }
    QCOMPARE(buttons, QStringList{QStringLiteral("Apri il calendario")});
}

void tst_WindowsAccessible::hiddenButtonsAreOutOfReach_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("reachable");
    // The two document buttons are hidden and must be absent from the accessible tree; Inserisci
    // and Esci must be present.
    QTest::newRow("?") << "BBHelp" << false;
    QTest::newRow("i") << "BBInforma" << false;
    QTest::newRow("Inserisci") << "BBInserisci" << true;
    QTest::newRow("Esci") << "BBEsci" << true;
}

void tst_WindowsAccessible::hiddenButtonsAreOutOfReach()
{
    QFETCH(QString, button);
    QFETCH(bool, reachable);
    auto *widget = FFMAIN->findChild<QPushButton *>(button);
    QVERIFY(widget);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface *parent = QAccessible::queryAccessibleInterface(widget->parentWidget());
    QStringList siblings;
    // The names of the accessible children of the button's parent tell whether a screen reader can
    // reach the button.
    for (int i = 0; i < parent->childCount(); ++i)
        siblings << parent->child(i)->object()->objectName();
    QCOMPARE(siblings.contains(button), reachable);
    QCOMPARE(parent->indexOfChild(iface) >= 0, reachable);
    QCOMPARE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), reachable);
    // Reachable or not, the button's accessible name equals its caption.
    QCOMPARE(iface->text(QAccessible::Name), widget->text());
}

QTEST_MAIN(tst_WindowsAccessible)
#include "tst_windowsaccessible.moc"
