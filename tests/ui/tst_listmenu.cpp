/*
 * Drives the call list's context menu and column commands from the keyboard alone, checking the
 * menu's Italian entries and what each command leaves in the list's controller. Three calls are
 * added once for the whole run, and each test starts with the grid focused. cleanup closes any
 * open popup and resets sorting, grouping and the focused column, so every data row starts from
 * the same list. type sends each key to the active popup if there is one, else to the grid, so a
 * single key list can open the menu and then choose from it.
 */
#include "data/UDM1.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridContextMenu.h"
#include "platform/grid/GridFilterDropDown.h"
#include "platform/grid/GridQuickCustomizationPopup.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ProgramWindows.h"
#include "ui/CalStart.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

// The call list's own menu and keys, reached from the keyboard alone.
class tst_ListMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void menuOpensFromTheKeys_data();
    void menuOpensFromTheKeys();
    void commandsFromTheKeys_data();
    void commandsFromTheKeys();
    void altDownOpensTheFocusedColumnsFilter();

private:
    GridBandedTableView *view() const { return FFMAIN->cxGrid1DBTableView1; }
    QWidget *popup() const { return QApplication::activePopupWidget(); }
    void type(const QList<int> &keys);

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindows> m_program;
};

void tst_ListMenu::initTestCase()
{
    installComponentTexts();
    installAddedTexts();
    m_program = std::make_unique<ProgramWindows>(m_dir.filePath("callistro"));
    // Three calls, two of them in MI, so grouping by province gives two groups.
    const struct { const char *name, *pr, *phone; } calls[] = {
        {"ROSSI", "MI", "02 1"}, {"BIANCHI", "TO", "011 2"}, {"VERDI", "MI", "02 3"}};
    for (const auto &c : calls) {
        DM1->ScadData->append();
        DM1->ScadDataRagioneSociale->setAsString(QString::fromLatin1(c.name));
        DM1->ScadDataProvincia->setAsString(QString::fromLatin1(c.pr));
        DM1->ScadDataTelefono1->setAsString(QString::fromLatin1(c.phone));
        DM1->ScadData->post();
    }
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
}

void tst_ListMenu::init()
{
    view()->setFocus();
    QVERIFY(view()->hasFocus());
}

void tst_ListMenu::cleanup()
{
    // Closing one popup may leave another active, such as the menu under an open submenu, so
    // popups are closed until none is left.
    while (QWidget *open = popup())
        open->close();
    view()->controller()->setSortKeys({});
    view()->controller()->setGroupKeys({});
    // Resets the focused column, which several rows move with Ctrl+Right.
    view()->setFocusedColumn(-1);
}

void tst_ListMenu::cleanupTestCase()
{
    m_program.reset();
}

void tst_ListMenu::type(const QList<int> &keys)
{
    for (const int key : keys) {
        // The target is chosen per key, since an earlier key in the list may have opened or closed
        // a popup.
        QWidget *target = popup() ? popup() : static_cast<QWidget *>(view());
        // A combined value is split into its key and modifier bits, so Shift+F10 becomes Key_F10
        // with ShiftModifier.
        QTest::keyClick(target, Qt::Key(key & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }
}

void tst_ListMenu::menuOpensFromTheKeys_data()
{
    QTest::addColumn<int>("key");
    // Both the Shift+F10 combination and the Menu key must open the same menu.
    QTest::newRow("Shift+F10") << (Qt::SHIFT | Qt::Key_F10).toCombined();
    QTest::newRow("Menu") << int(Qt::Key_Menu);
}

void tst_ListMenu::menuOpensFromTheKeys()
{
    QFETCH(int, key);
    type({key});
    QCOMPARE(popup(), view()->contextMenu());
    QStringList entries;
    for (const QAction *a : view()->contextMenu()->actions()) {
        if (!a->isSeparator())
            entries << a->text();
    }
    // Separators are skipped; the texts keep their & mnemonics, which are the letters
    // commandsFromTheKeys types.
    QCOMPARE(entries, (QStringList{"Ordina &crescente", "Ordina &decrescente", "&Nessun ordinamento", "&Raggruppa per",
                                   "&Togli raggruppamento", "&Espandi tutti i gruppi", "C&omprimi tutti i gruppi",
                                   "&Filtra colonna", "&Generazione filtro...", "Co&lonne...", "Es&porta..."}));
    // Each column list starts with the focused column, the first shown.
    const QMenu *ascending = view()->contextMenu()->findChild<QMenu *>("sortAscendingMenu");
    QVERIFY(ascending);
    QCOMPARE(ascending->actions().first()->text(), QStringLiteral("D.H.Prev.INT."));
    // Escape goes to the open menu through type and must close it.
    type({Qt::Key_Escape});
    QVERIFY(!popup());
}

void tst_ListMenu::commandsFromTheKeys_data()
{
    QTest::addColumn<QString>("before");  // what the list is given first
    QTest::addColumn<QList<int>>("keys"); // from the list, menu included
    QTest::addColumn<QString>("after");   // what the list then shows

    // Shift+F10 as one combined value, the first key of most rows.
    const int menu = (Qt::SHIFT | Qt::Key_F10).toCombined();
    // C is the mnemonic of Ordina &crescente, which opens its column submenu; Return takes the
    // first entry, the focused column, so dataointervento is sorted up.
    QTest::newRow("ascending") << "" << QList<int>{menu, Qt::Key_C, Qt::Key_Return} << "sorted dataointervento up";
    QTest::newRow("descending") << "" << QList<int>{menu, Qt::Key_D, Qt::Key_Return} << "sorted dataointervento down";
    // Ctrl+Right moves the focus to the next column, Telefono1, which then heads the submenu.
    QTest::newRow("next column") << "" << QList<int>{(Qt::CTRL | Qt::Key_Right).toCombined(), menu, Qt::Key_D, Qt::Key_Return}
                                 << "sorted Telefono1 down";
    // Right then Left brings the focus back to the first column, so the sort is again on
    // dataointervento.
    QTest::newRow("back again") << "" << QList<int>{(Qt::CTRL | Qt::Key_Right).toCombined(), (Qt::CTRL | Qt::Key_Left).toCombined(), menu, Qt::Key_C, Qt::Key_Return}
                                << "sorted dataointervento up";
    // before names a state made in the test: sorted by province, grouped by province, or grouped
    // with every group collapsed.
    QTest::newRow("no sort") << "sort" << QList<int>{menu, Qt::Key_N, Qt::Key_Return} << "unsorted";
    QTest::newRow("group by") << "" << QList<int>{menu, Qt::Key_R, Qt::Key_Return} << "grouped dataointervento";
    QTest::newRow("ungroup") << "group" << QList<int>{menu, Qt::Key_T, Qt::Key_Return} << "ungrouped";
    // O and E act at once, with no submenu, so no Return follows them.
    QTest::newRow("collapse all") << "group" << QList<int>{menu, Qt::Key_O} << "collapsed";
    QTest::newRow("expand all") << "group folded" << QList<int>{menu, Qt::Key_E} << "expanded";
    QTest::newRow("filter drop-down") << "" << QList<int>{menu, Qt::Key_F, Qt::Key_Return} << "filter drop-down";
    QTest::newRow("column list") << "" << QList<int>{menu, Qt::Key_L} << "column list";
}

void tst_ListMenu::commandsFromTheKeys()
{
    QFETCH(QString, before);
    QFETCH(QList<int>, keys);
    QFETCH(QString, after);
    GridDataController *c = view()->controller();
    const MemField *province = DM1->ScadDataProvincia;
    if (before == QLatin1String("sort"))
        c->setSortKeys({GridSortKey{province, Qt::AscendingOrder}});
    if (before.startsWith(QLatin1String("group")))
        view()->groupByColumn(view()->columnByField(QStringLiteral("Provincia")), 0);
    if (before == QLatin1String("group folded"))
        c->setAllGroupsExpanded(false);

    type(keys);

    // after is read word by word: sorted <field> up or down, grouped <field>, or one of the fixed
    // states; an unknown state fails the test.
    const QStringList says = after.split(u' ');
    if (says[0] == QLatin1String("sorted")) {
        QCOMPARE(int(c->sortKeys().size()), 1);
        QCOMPARE(c->sortKeys().front().field->fieldName(), says[1]);
        QCOMPARE(c->sortKeys().front().order, says[2] == QLatin1String("up") ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else if (after == QLatin1String("unsorted")) {
        QVERIFY(c->sortKeys().empty());
    } else if (says[0] == QLatin1String("grouped")) {
        QCOMPARE(int(c->groupKeys().size()), 1);
        QCOMPARE(c->groupKeys().front().field->fieldName(), says[1]);
    } else if (after == QLatin1String("ungrouped")) {
        QVERIFY(c->groupKeys().empty());
    } else if (after == QLatin1String("collapsed") || after == QLatin1String("expanded")) {
        // At least one group must exist, or the loop below would pass without checking anything.
        QVERIFY(c->groupCount() > 0);
        for (int g = 0; g < c->groupCount(); ++g)
            QCOMPARE(c->isGroupExpanded(g), after == QLatin1String("expanded"));
    } else if (after == QLatin1String("filter drop-down")) {
        QVERIFY(view()->filterDropDown()->isVisible());
    } else if (after == QLatin1String("column list")) {
        QVERIFY(view()->quickCustomizationPopup()->isVisible());
    } else {
        QFAIL(qPrintable(after));
    }
}

void tst_ListMenu::altDownOpensTheFocusedColumnsFilter()
{
    QVERIFY(!view()->filterDropDown()->isVisible());
    // Ctrl+Right focuses Telefono1, then Alt+Down opens the filter drop-down of that focused
    // column.
    type({(Qt::CTRL | Qt::Key_Right).toCombined(), (Qt::ALT | Qt::Key_Down).toCombined()});
    QVERIFY(view()->filterDropDown()->isVisible());
    // The drop-down is the active popup, so the Escape sent by type goes to it.
    QCOMPARE(popup(), static_cast<QWidget *>(view()->filterDropDown()));
    QCOMPARE(view()->column(view()->filterDropDown()->column()), view()->columnByField(QStringLiteral("Telefono1")));
    type({Qt::Key_Escape});
    QVERIFY(!view()->filterDropDown()->isVisible());
}

QTEST_MAIN(tst_ListMenu)
#include "tst_listmenu.moc"
