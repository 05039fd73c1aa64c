/*
 * Drives the main window's find bar from the keyboard over five calls put into the store before
 * each case. It then checks which calls the list shows, how the bar is laid out and named, and
 * which call the commands and the print use while a find is active. Each case builds a new
 * ProgramWindows in the same temporary directory, so every case starts from the same five calls
 * with the bar closed. The helpers find, listed and focusedName read the grid's controller and the
 * store, so the checks compare call names rather than row positions. Message boxes and shell-opens
 * go to lambdas that read m_answer and fill m_opened.
 */
#include "app/ShellOpen.h"
#include "data/UDM1.h"
#include "i18n/UCXTRANSLATE.h"
#include "platform/editors/DBEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/editors/OfficeButton.h"
#include "platform/filter/FilterCriteria.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridDataController.h"
#include "platform/grid/GridFilterBox.h"
#include "platform/grid/GridFindPanel.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "ProgramWindows.h"
#include "tests/support/ModalWindow.h"
#include "ui/CalStart.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The find bar of the main window, driven from the keyboard over a small archive.
class tst_CalStartFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void ctrlFOpensTheBar_data();
    void ctrlFOpensTheBar();
    void typingListsTheFoundCalls_data();
    void typingListsTheFoundCalls();
    void foundTextIsMarkedInTheCells();
    void combinesWithAColumnFilter();
    void groupCountsFollowTheFind();
    void closingKeepsTheFocusedCall_data();
    void closingKeepsTheFocusedCall();
    void enterGoesToTheList();
    void modificaActsOnTheFoundCall();
    void cancellaActsOnTheFoundCall();
    void printOfAFoundList();

private:
    // Each helper looks its widget up again on every call, so it always reflects the current
    // ProgramWindows built by init.
    GridBandedTableView *view() const { return FFMAIN->cxGrid1DBTableView1; }
    QWidget *panel() const { return FFMAIN->findChild<QWidget *>(QStringLiteral("FindPanel")); }
    QLineEdit *edit() const { return FFMAIN->findChild<QLineEdit *>(QStringLiteral("EDITTrova")); }
    void find(const QString &text);
    QStringList listed() const;
    QString focusedName() const;

    // Shared by every case; only m_program is rebuilt per case, inside this directory.
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramWindows> m_program;
    // Files the shell-open watcher was asked to open, cleared by init so printOfAFoundList sees
    // only its own print.
    QStringList m_opened;
    // What every message box returns; No by default so nothing is deleted unless a case sets Yes
    // first, as cancellaActsOnTheFoundCall does.
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::No;
};

void tst_CalStartFind::initTestCase()
{
    installComponentTexts();
    installAddedTexts();
    // Installed once for the whole run; the lambda appends to m_opened of this test object, which
    // outlives every case.
    setShellOpenWatcher([this](const QString &f, const QString &, const QString &, int) { m_opened << f; });
    MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &) { return m_answer; });
}

void tst_CalStartFind::init()
{
    m_opened.clear();
    m_answer = MessageBoxes::Answer::No;
    // A fresh program per case; cleanup drops it, so the rows appended below never pile up across
    // cases.
    m_program = std::make_unique<ProgramWindows>(m_dir.filePath("callistro"));
    const struct { const char *name, *phone, *town, *pr, *when; } calls[] = {
        {"ROSSI MARIO", "02 5551234", "MILANO", "MI", "2024-03-12T10:00:00"},
        {"BIANCHI LUCA", "011 778899", "CITTÀ DI CASTELLO", "PG", "2024-04-02T09:30:00"},
        {"ROSSINI ANNA", "06 1234567", "ROMA", "RM", "2023-03-05T16:00:00"},
        {"VERDI PAOLO", "02 9998877", "MILANO", "MI", "2024-03-20T11:15:00"},
        {"NERI GINO", "055 123", "FIRENZE", "FI", "2022-11-01T08:00:00"},
    };
    MemTable *store = DM1->ScadData;
    for (const auto &c : calls) {
        store->append();
        DM1->ScadDataRagioneSociale->setAsString(QString::fromUtf8(c.name));
        DM1->ScadDataTelefono1->setAsString(QString::fromLatin1(c.phone));
        DM1->ScadDataLocalita->setAsString(QString::fromUtf8(c.town));
        DM1->ScadDataProvincia->setAsString(QString::fromLatin1(c.pr));
        // The three date fields get the same moment, so a typed date or time such as 03/2024 or
        // 11:15 can match only that one moment of each call.
        const qint64 when = DateTimeKey::fromDateTime(QDateTime::fromString(QString::fromLatin1(c.when), Qt::ISODate));
        for (MemField *f : {DM1->ScadDatadataorichiesta, DM1->ScadDatadataointervento, DM1->ScadDatadataacquisto})
            f->setAsDateTimeKey(when);
        store->post();
    }
    // The list opens on the first call, ROSSI MARIO, so a case that acts on the found call proves
    // the find moved the focus away from it.
    store->first();
    FFMAIN->show();
    QVERIFY(QTest::qWaitForWindowExposed(FFMAIN));
}

void tst_CalStartFind::cleanup()
{
    m_program.reset();
}

void tst_CalStartFind::find(const QString &text)
{
    // Ctrl+F has to reach a widget of the main window, so the focus is put on the list before the
    // key is sent.
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(edit() && edit()->hasFocus());
    QTest::keyClicks(edit(), text);
}

// Names in the order the view lists them, counting only the records that pass the find and any
// column filter; group rows are not included.
QStringList tst_CalStartFind::listed() const
{
    QStringList names;
    const GridDataController *rows = view()->controller();
    for (int i = 0; i < rows->recordCount(); ++i)
        names << DM1->ScadData->text(rows->recordIdAt(i), DM1->ScadDataRagioneSociale);
    return names;
}

QString tst_CalStartFind::focusedName() const
{
    const quint32 id = view()->controller()->focusedRecordId();
    // An empty string when no record row has the focus, so a comparison against a name fails
    // instead of reading a missing record.
    return id == Bookmark::NoRecord ? QString() : DM1->ScadData->text(id, DM1->ScadDataRagioneSociale);
}

void tst_CalStartFind::ctrlFOpensTheBar_data()
{
    QTest::addColumn<QString>("from");
    // The rows hold object names; the first case starts from the grid, the second from a toolbar
    // button, to show the shortcut works from either.
    QTest::newRow("the list") << "cxGrid1DBTableView1";
    QTest::newRow("a button") << "BBModifica";
}

// Between the group-by box and the headers, in Italian, with names for tests and screen readers.
void tst_CalStartFind::ctrlFOpensTheBar()
{
    QFETCH(QString, from);
    QVERIFY(panel() && !panel()->isVisible());
    auto *widget = FFMAIN->findChild<QWidget *>(from);
    QVERIFY(widget);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(panel()->isVisible());
    QVERIFY(edit()->hasFocus());
    const GridLayout &layout = view()->gridLayout();
    // The panel's geometry is in the view's coordinates, while the layout rectangles are in the
    // viewport's, so it is shifted by the viewport's offset.
    const QRect onViewport = panel()->geometry().translated(-view()->viewport()->pos());
    QCOMPARE(onViewport, layout.findPanelRect());
    // QRect::bottom is inclusive, so +1 means the bar starts on the first pixel row under the
    // group-by box, and the headers start just under the bar.
    QCOMPARE(onViewport.top(), layout.groupByBoxRect().bottom() + 1);
    QCOMPARE(layout.headerTop(), onViewport.bottom() + 1);
    // Reached by assistive technology as a part of the list.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view());
    // The bar must be the last accessible child of the list, and indexOfChild must agree, so a
    // screen reader reaches it after the rows.
    QAccessibleInterface *found = list->child(list->childCount() - 1);
    QVERIFY(found && found->object() == panel());
    QCOMPARE(list->indexOfChild(found), list->childCount() - 1);
    QCOMPARE(found->text(QAccessible::Name), QString("Trova"));
    auto *bar = qobject_cast<GridFindPanel *>(panel());
    QVERIFY(bar);
    QCOMPARE(bar->caption()->text(), QString("Trova:"));
    QCOMPARE(edit()->accessibleName(), QString("Trova"));
    QCOMPARE(bar->closeButton()->accessibleName(), QString("Chiudi la ricerca"));
}

void tst_CalStartFind::typingListsTheFoundCalls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("name part") << "rossi" << QStringList{"ROSSI MARIO", "ROSSINI ANNA"};
    QTest::newRow("phone part") << "555" << QStringList{"ROSSI MARIO"};
    // Typed without the accent, "citta" still matches CITTÀ DI CASTELLO.
    QTest::newRow("accent typed without") << "citta" << QStringList{"BIANCHI LUCA"};
    // Matches 2024-03-12 and 2024-03-20 but not ROSSINI ANNA's 2023-03-05, so the whole month and
    // year are matched, not just "03".
    QTest::newRow("date part") << "03/2024" << QStringList{"ROSSI MARIO", "VERDI PAOLO"};
    QTest::newRow("time part") << "11:15" << QStringList{"VERDI PAOLO"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void tst_CalStartFind::typingListsTheFoundCalls()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    find(text);
    QCOMPARE(listed(), names);
    QCOMPARE(view()->findText(), text);
    // The filter box names the find too.
    QVERIFY(view()->filterBox()->isVisible());
    // The label quotes the typed text; "rossi" gives Trova: "rossi".
    QCOMPARE(view()->filterBox()->textLabel()->text(), QString("Trova: \"%1\"").arg(text));
}

namespace {

// Counts the pixels of exactly this one colour on a fresh grab of the widget; 0 means no cell
// shows the mark.
int markedPixels(QWidget *surface)
{
    const QImage image = surface->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(255, 214, 90);
    }
    return count;
}

} // namespace

void tst_CalStartFind::foundTextIsMarkedInTheCells()
{
    QCOMPARE(markedPixels(view()->viewport()), 0);
    find("milano");
    QVERIFY(markedPixels(view()->viewport()) > 0);
    // Esc closes the bar and must also take the marks off; the third count proves that.
    QTest::keyClick(edit(), Qt::Key_Escape);
    QCOMPARE(markedPixels(view()->viewport()), 0);
}

void tst_CalStartFind::combinesWithAColumnFilter()
{
    // The filter criteria address columns by filter index, not by view column, so the Provincia
    // column is translated first.
    const int pr = view()->filterColumnOf(view()->columnByField("Provincia"));
    FilterCriteria criteria;
    criteria.setColumnFilter(pr, {FilterCondition(pr, FilterOperator::Equal, {FilterValue(QString("MI"))})});
    view()->setFilterCriteria(criteria);
    find("rossi");
    // "rossi" alone lists ROSSI MARIO and ROSSINI ANNA, but ROSSINI ANNA is in RM, so the MI
    // filter leaves one.
    QCOMPARE(listed(), QStringList{"ROSSI MARIO"});
    const QString box = view()->filterBox()->textLabel()->text();
    // The column filter comes first in the box and the find text is appended at its end.
    QVERIFY2(box.contains("MI") && box.endsWith("Trova: \"rossi\""), qPrintable(box));
    QTest::keyClick(edit(), Qt::Key_Escape);
    // Esc drops only the find; the MI filter stays, so the two MI calls come back.
    QCOMPARE(listed(), (QStringList{"ROSSI MARIO", "VERDI PAOLO"}));
}

void tst_CalStartFind::groupCountsFollowTheFind()
{
    view()->groupByColumn(view()->columnByField("Provincia"), 0);
    find("mi");
    // MI by its province and its town, no other call holds "mi" in a shown column.
    const GridDataController *rows = view()->controller();
    QCOMPARE(rows->groupCount(), 1);
    QCOMPARE(rows->groupValueText(0), QString("MI"));
    QCOMPARE(view()->footerText(0, view()->columnByField("RagioneSociale")), QString("2"));
    // Typed anew, over the selection: the groups and their counts follow.
    QTest::keyClick(edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit(), "rossi");
    // ROSSI MARIO is in MI and ROSSINI ANNA in RM, so there are two groups with one call each.
    QCOMPARE(rows->groupCount(), 2);
    QCOMPARE(rows->groupValueText(0), QString("MI"));
    QCOMPARE(rows->groupValueText(1), QString("RM"));
    QCOMPARE(view()->footerText(0, view()->columnByField("RagioneSociale")), QString("1"));
    QCOMPARE(view()->footerText(1, view()->columnByField("RagioneSociale")), QString("1"));
}

void tst_CalStartFind::closingKeepsTheFocusedCall_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Esc") << false;
    QTest::newRow("close button") << true;
}

void tst_CalStartFind::closingKeepsTheFocusedCall()
{
    QFETCH(bool, byButton);
    find("rossi");
    // Return moves the focus to the list, where Down can go from ROSSI MARIO to ROSSINI ANNA
    // inside the found rows.
    QTest::keyClick(edit(), Qt::Key_Return);
    QVERIFY(view()->hasFocus());
    QTest::keyClick(view(), Qt::Key_Down);
    QCOMPARE(focusedName(), QString("ROSSINI ANNA"));
    if (byButton) {
        QTest::mouseClick(qobject_cast<GridFindPanel *>(panel())->closeButton(), Qt::LeftButton);
    } else {
        // The focus is in the list after Return, so it is put back in the edit before Esc is sent
        // there.
        edit()->setFocus();
        QTest::keyClick(edit(), Qt::Key_Escape);
    }
    QVERIFY(!panel()->isVisible());
    QCOMPARE(view()->findText(), QString());
    QCOMPARE(listed().size(), 5);
    QVERIFY(view()->hasFocus());
    QCOMPARE(focusedName(), QString("ROSSINI ANNA"));
    // The store's current call must match the focused row, not only the view's focus.
    QCOMPARE(DM1->ScadDataRagioneSociale->asString(), QString("ROSSINI ANNA"));
    QVERIFY(!view()->filterBox()->isVisible());
}

void tst_CalStartFind::enterGoesToTheList()
{
    find("verdi");
    QTest::keyClick(edit(), Qt::Key_Return);
    QVERIFY(view()->hasFocus());
    QVERIFY(panel()->isVisible()); // the find stays
    QCOMPARE(listed(), QStringList{"VERDI PAOLO"});
}

void tst_CalStartFind::modificaActsOnTheFoundCall()
{
    find("verdi");
    QString shown;
    // Registered before the click because the click blocks while the modal window runs; the
    // callback reads the editor there and then closes it with Esci.
    whileModalOpen([&shown](QWidget *) {
        shown = FMFSCAD->EDITRagioneSociale->text();
        QTest::mouseClick(FMFSCAD->BBEsci, Qt::LeftButton);
    }, FMFSCAD);
    QTest::mouseClick(FFMAIN->BBModifica, Qt::LeftButton);
    // The form opened on the found call, not on ROSSI MARIO, which was current before the find.
    QCOMPARE(shown, QString("VERDI PAOLO"));
}

void tst_CalStartFind::cancellaActsOnTheFoundCall()
{
    find("bianchi");
    m_answer = MessageBoxes::Answer::Yes;
    QTest::mouseClick(FFMAIN->BBCancella, Qt::LeftButton);
    // Only BIANCHI LUCA matched, so the delete removes it, the find then lists nothing, and four
    // calls remain in the store.
    QCOMPARE(DM1->ScadData->recordCount(), 4);
    QCOMPARE(listed(), QStringList{});
    QTest::keyClick(edit(), Qt::Key_Escape);
    QCOMPARE(listed(), (QStringList{"ROSSI MARIO", "ROSSINI ANNA", "VERDI PAOLO", "NERI GINO"}));
}

void tst_CalStartFind::printOfAFoundList()
{
    find("rossi");
    FFMAIN->StampaHTMLselezione1->trigger();
    // The watcher records the file handed to the shell, so the print reaches the shell without
    // opening a real browser.
    QCOMPARE(m_opened, QStringList{"ChasLst.html"});
    QFile f(ProgramFolder + PrintFileName);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    // Either form of the quotes is accepted; the page must give the count of found calls, 2, with
    // the find text.
    QVERIFY2(page.contains("2 chiamate - Trova: &quot;rossi&quot;") || page.contains("2 chiamate - Trova: \"rossi\""),
             qPrintable(page.left(1500)));
    QVERIFY(page.contains("ROSSINI ANNA"));
    QVERIFY(!page.contains("VERDI PAOLO"));
}

QTEST_MAIN(tst_CalStartFind)
#include "tst_calstartfind.moc"
