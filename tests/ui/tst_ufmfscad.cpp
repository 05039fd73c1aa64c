/*
 * Tests of the call editor dialog TFMFSCAD, driven as a user drives it. A Program fixture builds a
 * TDM1 data module with a fixed clock, opens its ScadData table, publishes it as DM1 and answers
 * every message box with Ok while recording its text. Each test creates the dialog with
 * Program::create, then Program::run opens it modally through OpenForInsert or OpenForModify and
 * runs a driver lambda inside the modal loop; the driver must close the dialog, or the open call
 * never returns. Afterwards the test checks the table's records, state, current position and the
 * dialog's result. Tests that need the archive file call start to load it from a temporary folder
 * and end to write Chasdata.dat and read back its bytes.
 */
#include "ui/UFMFSCAD.h"

#include "data/UDM1.h"
#include "platform/editors/BevelPanel.h"
#include "platform/editors/CaptionBox.h"
#include "platform/editors/DBComboBox.h"
#include "platform/editors/DBDateEdit.h"
#include "platform/editors/DBEdit.h"
#include "platform/editors/MemoEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/editors/OfficeButton.h"
#include "platform/editors/TextLabel.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/memdata/AnsiCodec.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "tests/support/BeepCounter.h"
#include "tests/support/LocalZone.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TypedText.h"
#include "ui/CalStart.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// The fixed time every new call gets. Its seconds show in the date-time boxes and its milliseconds
// are dropped. NumScad takes two digits each of year, month, day, hour, minute and second: 24, 03,
// 25, 14, 30, 05 give "240325143005".
const QDateTime Clock(QDate(2024, 3, 25), QTime(14, 30, 5, 750));

// One data module and one dialog, as the program has them, with the message boxes answered.
struct Program
{
    // Declared before dialog, so the module is still alive while the dialog is destroyed, even
    // apart from the explicit reset in the destructor.
    TDM1 dm;
    // Owned here; create replaces it, destroying the previous dialog first.
    std::unique_ptr<TFMFSCAD> dialog;
    // Texts of the message boxes shown, in order. Tests compare the whole list, so an unexpected
    // extra box also fails them.
    QStringList messages;

    Program()
    {
        // A fixed clock makes the default dates and the NumScad key predictable.
        dm.setClock([] { return Clock; });
        // Opened here so that tests that never call start can add calls straight away.
        dm.ScadData->open();
        // The global through which program code reaches the data module; cleared in the destructor
        // so no later test sees a destroyed module.
        DM1 = &dm;
        // Every box is answered at once with Ok, so no box opens a modal loop that would block the
        // test.
        MessageBoxes::setAnswerer([this](MessageBoxes::Kind, const QString &, const QString &text) {
            messages << text;
            return MessageBoxes::Answer::Ok;
        });
    }
    ~Program()
    {
        // The dialog goes first, while DM1 still points at the live module it is bound to.
        dialog.reset();
        // mainWindow sets FFMAIN to a window the test owns; it is only forgotten here, never
        // deleted.
        FFMAIN = nullptr;
        // An empty answerer leaves message boxes as they are outside these tests.
        MessageBoxes::setAnswerer({});
        DM1 = nullptr;
    }

    // Each call builds a fresh dialog. FMFSCAD is the global the main window uses to open the
    // dialog, as aConfirmingKeyAddsNothingAfterTheConfirm relies on.
    TFMFSCAD &create()
    {
        dialog = std::make_unique<TFMFSCAD>();
        FMFSCAD = dialog.get();
        return *dialog;
    }

    // A posted call with the given name, status and warranty.
    void addCall(const QString &name, const QString &status, const QString &warranty = QStringLiteral("S"),
                 const QString &problem = QString())
    {
        // Appends, sets the four fields and posts, leaving the new call as the current record.
        // Fields not set keep whatever the table gives a new record.
        MemTable *t = dm.ScadData;
        t->append();
        dm.ScadDataRagioneSociale->setAsString(name);
        dm.ScadDataespletata->setAsString(status);
        dm.ScadDataingaranzia->setAsString(warranty);
        dm.ScadDatadesproblema->setAsString(problem);
        t->post();
    }

    // Runs driver inside the dialog's modal loop once it is open.
    static void whileOpen(TFMFSCAD *d, const std::function<void()> &driver)
    {
        // The widget whileModalOpen passes is ignored: each driver captures the dialog it works
        // on.
        whileModalOpen([driver](QWidget *) { driver(); }, d);
    }

    // Opens the dialog modally and runs driver inside its loop.
    void run(void (TFMFSCAD::*open)(), const std::function<void()> &driver)
    {
        // The driver is scheduled before the opening because the open method does not return until
        // the dialog's modal loop ends.
        TFMFSCAD *d = dialog.get();
        whileOpen(d, driver);
        (d->*open)();
        // Delivers now the queued calls aimed at the dialog, so a close queued during this run
        // cannot reach the next run's loop and shut it as soon as it opens.
        QCoreApplication::sendPostedEvents(d, QEvent::MetaCall);   // no stale close for the next opening
    }

    // The program's main window, over this data module and dialog.
    std::unique_ptr<TFFMAIN> mainWindow()
    {
        // The caller owns the window; FFMAIN is set so program code finds it. The Program
        // destructor only clears the pointer.
        auto main = std::make_unique<TFFMAIN>();
        FFMAIN = main.get();
        return main;
    }

    // Reads the store from the archive in folder, as the program starts.
    void start(const QTemporaryDir &folder)
    {
        // The executable's path fixes the folder the archive is read from and written to; end
        // looks for Chasdata.dat in the same folder.
        dm.setExecutablePath(folder.filePath(QStringLiteral("Callistro")));
        // Loads the store from the archive in that folder.
        dm.DataModuleCreate();
    }

    // Writes the store to the archive, as the program ends, and gives the file's bytes.
    QByteArray end(const QTemporaryDir &folder)
    {
        // The dialog is destroyed and FMFSCAD cleared before the module writes the archive on
        // destruction.
        dialog.reset();
        FMFSCAD = nullptr;
        dm.DataModuleDestroy();
        QFile file(folder.filePath(QStringLiteral("Chasdata.dat")));
        // Gives an empty array when no archive was written, so a comparison with expected bytes
        // fails rather than throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Reads the named field of the current record as a string; tests move the table first to pick
    // the record.
    QString field(const char *name) const { return dm.ScadData->fieldByName(QString::fromLatin1(name))->asString(); }
};

// True also when focus is inside w, as in a combo box's line edit, or on a widget whose focus
// proxy is w, since the dialog may put focus on either.
bool hasFocus(const TFMFSCAD &d, const QWidget *w)
{
    const QWidget *f = d.focusWidget();
    return f && (f == w || w->isAncestorOf(f) || f->focusProxy() == w);
}

void typeInto(QWidget *w, const QString &text)
{
    // A combo box takes keys through its line edit, so the keys go there.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        w = combo->lineEdit();
    // Selecting everything first makes the typed text replace what the box shows; for the
    // one-letter choices, typing "E" over a selected "N" leaves "E".
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->selectAll();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        memo->selectAll();
    QTest::keyClicks(w, text);
}

void click(QWidget *button)
{
    // A real mouse click rather than click(), so the button's own press and release handling runs.
    QTest::mouseClick(button, Qt::LeftButton);
}

// The controls the status rule enables only while the call is to be done, status "N", and disables
// once it is done.
QList<QWidget *> statusControls(const TFMFSCAD &d)
{
    return {d.EDITRagioneSociale, d.EDITINDIRIZZO, d.EDITCAP, d.EDITLOCALITA, d.EDITPR,
            d.EDataORichiesta, d.MENote};
}

// Controls the status rule never disables.
QList<QWidget *> alwaysEnabled(const TFMFSCAD &d)
{
    return {d.EDITPIVA, d.EDITCFISCALE, d.EDITRif1, d.EditTelefono1, d.EDITFax1, d.EDITEMAIL1,
            d.EProduttore, d.EDistributore, d.ETipoArticolo, d.EArticolo, d.EMatricola,
            d.EDataOIntervento, d.EDataAcq, d.CBInGaranzia, d.CBEspletata};
}

// The enabled states of the status rule for a call to be done (toDo) or done.
void checkStatusStates(const TFMFSCAD &d, bool toDo)
{
    for (const QWidget *w : statusControls(d))
        QVERIFY2(w->isEnabled() == toDo, qPrintable(w->objectName()));
    // The defect memo goes the other way: editable only once the call is done.
    QCOMPARE(d.MENote1->isEnabled(), !toDo);
    for (const QWidget *w : alwaysEnabled(d))
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
}

} // namespace

// Test slots are grouped by what they cover: insert mode, modify mode, the rules as the store
// changes, layout, and the archive file.
class TestUFMFSCAD : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Insert mode.
    void insertOpeningShowsAFreshCall();
    void callsAreEnteredOneAfterAnother();
    void nameIsRequired_data();
    void nameIsRequired();
    void nameCheckWithTheNameBoxDisabled();
    void aDoneCallConfirmedLeavesTheNextToBeDone();
    void aLowerCaseLetterSelectsTheItem_data();
    void aLowerCaseLetterSelectsTheItem();
    void aLetterTypedOverTheShownOneReplacesIt_data();
    void aLetterTypedOverTheShownOneReplacesIt();
    void aCharacterTheArchiveCannotHoldLeavesTheChoice_data();
    void aCharacterTheArchiveCannotHoldLeavesTheChoice();
    void editsAndMemosTakeWhatTheArchiveHolds_data();
    void editsAndMemosTakeWhatTheArchiveHolds();
    void foreignTextTypedIntoAChoiceFallsBack_data();
    void foreignTextTypedIntoAChoiceFallsBack();
    void insertKeyConfirms_data();
    void insertKeyConfirms();
    void insertKeyIsNotConsumed();
    void memoTakes300AndEnterStartsNoLine();
    void enterAndEscapeDoNothingOfTheDialogsOwn();
    void enterPressesTheFocusedButton();

    // Modify mode.
    void modifyConfirmSavesAndCloses();
    void aSkippedTimeTypedInModificaIsKeptAndShown_data();
    void aSkippedTimeTypedInModificaIsKeptAndShown();
    void modifyLeavingKeepsTheOldValues_data();
    void modifyLeavingKeepsTheOldValues();
    void modifyCaptions();
    void modifyInsertKeySavesAndCloses();
    void aConfirmingKeyAddsNothingAfterTheConfirm_data();
    void aConfirmingKeyAddsNothingAfterTheConfirm();
    void failedPostShowsErrorePost();
    void aValueThatCannotBeWrittenShowsErrorePost();
    void failedModifyOpeningShowsRigaNonDisponibile();

    // The rules follow the store also while the dialog is hidden.
    void creationRunsNoRule();
    void anOpeningWithoutAModeSetsNothingUp();
    void rulesRunWhileHidden();
    void fieldSetThroughTheStoreRunsTheRule();
    void foreignValueInTheStoreIsShownAsTheFirstItem_data();
    void foreignValueInTheStoreIsShownAsTheFirstItem();
    void browsingInTheListLeavesTheArchiveAsItWas_data();
    void browsingInTheListLeavesTheArchiveAsItWas();
    void modifyOnADoneCallReachedByMoving();

    // Layout.
    void windowAndNames();
    void geometry_data();
    void geometry();
    void labelsGrowIntoNoControl();
    void tabOrder();
    void fontsAndColours();

    void callsReachTheArchiveFile();
};

// The values a new call starts with, read inside the loop before anything is typed.
void TestUFMFSCAD::insertOpeningShowsAFreshCall()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        QCOMPARE(d.EditorMode, int(TFMFSCAD::emInsert));
        QCOMPARE(p.dm.ScadData->state(), MemTable::State::Insert);
        QCOMPARE(d.CBEspletata->shownText(), QStringLiteral("N"));
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA DA ESPLETARE<<"));
        QCOMPARE(d.CBInGaranzia->shownText(), QStringLiteral("S"));
        QCOMPARE(d.DInGaranzia->text(), QStringLiteral("IN GARANZIA"));
        QCOMPARE(d.MENote->text(), QString());
        QCOMPARE(d.MENote1->text(), QString());
        checkStatusStates(d, true);
        // Focus starts on the status box, the first control of the tab order.
        QVERIFY(hasFocus(d, d.CBEspletata));
        QCOMPARE(d.EDataORichiesta->displayText(), QStringLiteral("25/03/2024 14:30:05"));
        QCOMPARE(d.EDataOIntervento->displayText(), QStringLiteral("25/03/2024 14:30:05"));
        // The purchase date box shows only the date part of the same clock.
        QCOMPARE(d.EDataAcq->displayText(), QStringLiteral("25/03/2024"));
        QCOMPARE(d.FErrorText, QString());
        click(d.BBEsci);
    });
    // Esci closes with mrCancel and drops the appended record, leaving the table empty.
    QCOMPARE(d.result(), int(TFMFSCAD::mrCancel));
    QCOMPARE(p.dm.ScadData->recordCount(), 0);
}

// In insert mode each Conferma posts the call and at once appends the next, so the dialog stays
// open for more calls.
void TestUFMFSCAD::callsAreEnteredOneAfterAnother()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("rossi mario"));
        // The e-mail box lower-cases what is typed; the name box upper-cases it, as the stored
        // values show.
        typeInto(d.EDITEMAIL1, QStringLiteral("Mario@Rossi.IT"));
        typeInto(d.CBInGaranzia, QStringLiteral("N"));
        typeInto(d.MENote, QStringLiteral("non parte"));
        // Status set last, since "E" disables the name box and the other status controls.
        typeInto(d.CBEspletata, QStringLiteral("E"));
        typeInto(d.MENote1, QStringLiteral("alimentatore"));
        click(d.BBInserisci);
        QCOMPARE(p.dm.ScadData->recordCount(), 1);
        // After posting, the table is again in insert state with a fresh record.
        QCOMPARE(p.dm.ScadData->state(), MemTable::State::Insert);
        QVERIFY(hasFocus(d, d.EDataORichiesta));
        QCOMPARE(d.CBEspletata->shownText(), QStringLiteral("N"));
        QCOMPARE(d.CBInGaranzia->shownText(), QStringLiteral("S"));
        QCOMPARE(d.DInGaranzia->text(), QStringLiteral("IN GARANZIA"));
        QCOMPARE(d.EDITRagioneSociale->text(), QString());
        QCOMPARE(d.MENote->text(), QStringLiteral("non parte"));   // kept for the next call
        QCOMPARE(d.MENote1->text(), QStringLiteral("alimentatore"));
        // The status is back to "N", so the defect memo, still holding its text, is disabled
        // again.
        QVERIFY(!d.MENote1->isEnabled());
        typeInto(d.EDITRagioneSociale, QStringLiteral("bianchi"));
        click(d.BBInserisci);
        QCOMPARE(p.dm.ScadData->recordCount(), 2);
        // Typed but not confirmed: Esci drops this third call, so only two records remain.
        typeInto(d.EDITRagioneSociale, QStringLiteral("never saved"));
        click(d.BBEsci);
    });
    QVERIFY(!d.isVisible());
    MemTable *t = p.dm.ScadData;
    QCOMPARE(t->state(), MemTable::State::Browse);
    QCOMPARE(t->recordCount(), 2);
    t->first();
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("ROSSI MARIO"));
    QCOMPARE(p.field("email1"), QStringLiteral("mario@rossi.it"));
    QCOMPARE(p.field("ingaranzia"), QStringLiteral("N"));
    QCOMPARE(p.field("espletata"), QStringLiteral("E"));
    QCOMPARE(p.field("desproblema"), QStringLiteral("non parte"));
    QCOMPARE(p.field("desdifetto"), QStringLiteral("alimentatore"));
    // The key built from the fixed clock.
    QCOMPARE(p.field("NumScad"), QStringLiteral("240325143005"));
    t->next();
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("BIANCHI"));
    QCOMPARE(p.field("ingaranzia"), QStringLiteral("S"));
    QCOMPARE(p.field("espletata"), QStringLiteral("N"));
    // The memo texts carried over from the first call were posted with the second as well.
    QCOMPARE(p.field("desproblema"), QStringLiteral("non parte"));
    QCOMPARE(p.field("desdifetto"), QStringLiteral("alimentatore"));
}

// Whitespace-only names count as no name.
void TestUFMFSCAD::nameIsRequired_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("blanks and a tab") << QStringLiteral(" \t ");
}

void TestUFMFSCAD::nameIsRequired()
{
    QFETCH(QString, name);
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        // insert, not key clicks, so the blanks and the tab land in the text as they are; an empty
        // name needs no typing.
        if (!name.isEmpty())
            d.EDITRagioneSociale->insert(name);
        // Focus is moved away first, so the check below shows the error putting focus back on the
        // name box.
        d.EDITPIVA->setFocus();
        click(d.BBInserisci);
        QCOMPARE(p.messages, QStringList(QStringLiteral("Nominativo richiesto !")));
        QCOMPARE(d.FErrorText, QStringLiteral("Nominativo richiesto !"));
        QCOMPARE(d.FErrorControl, static_cast<QWidget *>(d.EDITRagioneSociale));
        QVERIFY(hasFocus(d, d.EDITRagioneSociale));
        QVERIFY(d.isVisible());
        // A failed check posts nothing and leaves the call in insert state.
        QCOMPARE(p.dm.ScadData->state(), MemTable::State::Insert);
        click(d.BBEsci);
    });
    QCOMPARE(p.dm.ScadData->recordCount(), 0);
}

// With status "E" the name box is disabled, yet the name check still runs and must not move focus
// onto the disabled box.
void TestUFMFSCAD::nameCheckWithTheNameBoxDisabled()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        d.CBEspletata->setFocus();
        typeInto(d.CBEspletata, QStringLiteral("E"));
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA ESPLETATA<<"));
        checkStatusStates(d, false);
        d.EDITRif1->setFocus();
        // Insert on this edit confirms the call, as Conferma would.
        QTest::keyClick(d.EDITRif1, Qt::Key_Insert);
        QCOMPARE(p.messages, QStringList(QStringLiteral("Nominativo richiesto !")));
        QVERIFY(hasFocus(d, d.EDITRif1));
        QCOMPARE(p.dm.ScadData->recordCount(), 0);
        // Back to "N", the name box is enabled again so the name can be given.
        typeInto(d.CBEspletata, QStringLiteral("N"));
        QVERIFY(d.EDITRagioneSociale->isEnabled());
        click(d.BBEsci);
    });
}

// After confirming a done call the next call starts as to be done, with the status controls
// enabled again.
void TestUFMFSCAD::aDoneCallConfirmedLeavesTheNextToBeDone()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("verdi"));
        typeInto(d.CBEspletata, QStringLiteral("E"));
        checkStatusStates(d, false);
        click(d.BBInserisci);
        QCOMPARE(d.CBEspletata->shownText(), QStringLiteral("N"));
        checkStatusStates(d, true);
        QVERIFY(d.EDataORichiesta->isEnabled());
        QVERIFY(hasFocus(d, d.EDataORichiesta));
        click(d.BBEsci);
    });
    p.dm.ScadData->first();
    // The posted call kept "E"; only the next one was reset.
    QCOMPARE(p.field("espletata"), QStringLiteral("E"));
}

// Typing a lower-case letter in either choice box selects the upper-case item.
void TestUFMFSCAD::aLowerCaseLetterSelectsTheItem_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("item");
    QTest::newRow("e in the status") << true << QStringLiteral("e") << QStringLiteral("E");
    QTest::newRow("n in the status") << true << QStringLiteral("n") << QStringLiteral("N");
    QTest::newRow("n in the warranty") << false << QStringLiteral("n") << QStringLiteral("N");
    QTest::newRow("s in the warranty") << false << QStringLiteral("s") << QStringLiteral("S");
}

void TestUFMFSCAD::aLowerCaseLetterSelectsTheItem()
{
    QFETCH(bool, status);
    QFETCH(QString, typed);
    QFETCH(QString, item);
    Program p;
    TFMFSCAD &d = p.create();
    DBComboBox *box = status ? d.CBEspletata : d.CBInGaranzia;
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("rosa"));
        typeInto(box, typed);
        QCOMPARE(box->shownText(), item);
        if (status) {
            // The status rule follows: "E" disables the status controls and "N" keeps them
            // enabled.
            const bool done = item == QLatin1String("E");
            QCOMPARE(d.DEspletat->text(), done ? QStringLiteral(">>CHIAMATA ESPLETATA<<") : QStringLiteral(">>CHIAMATA DA ESPLETARE<<"));
            checkStatusStates(d, !done);
        } else {
            QCOMPARE(d.DInGaranzia->text(), item == QLatin1String("S") ? QStringLiteral("IN GARANZIA") : QStringLiteral("FUORI GARANZIA"));
        }
        click(d.BBInserisci);
        click(d.BBEsci);
    });
    p.dm.ScadData->first();
    // The upper-case item is what is stored.
    QCOMPARE(p.field(status ? "espletata" : "ingaranzia"), item);
}

// Typing after the shown letter, with nothing selected, replaces the letter rather than appending
// to it.
void TestUFMFSCAD::aLetterTypedOverTheShownOneReplacesIt_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("typed");
    QTest::newRow("E over N in the status") << true << QStringLiteral("E");
    QTest::newRow("N over S in the warranty") << false << QStringLiteral("N");
}

void TestUFMFSCAD::aLetterTypedOverTheShownOneReplacesIt()
{
    QFETCH(bool, status);
    QFETCH(QString, typed);
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"), QStringLiteral("S"));
    TFMFSCAD &d = p.create();
    DBComboBox *box = status ? d.CBEspletata : d.CBInGaranzia;
    p.run(&TFMFSCAD::OpenForModify, [&] {
        // end(false) puts the cursor after the letter without selecting, where a plain line edit
        // would append.
        box->lineEdit()->end(false);                   // behind the shown letter, nothing selected
        QTest::keyClicks(box->lineEdit(), typed);
        QCOMPARE(box->shownText(), typed);
        if (status)
            QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA ESPLETATA<<"));
        else
            QCOMPARE(d.DInGaranzia->text(), QStringLiteral("FUORI GARANZIA"));
        click(d.BBInserisci);
    });
    QCOMPARE(d.result(), int(TFMFSCAD::mrOk));
    QCOMPARE(p.field(status ? "espletata" : "ingaranzia"), typed);
}

// Characters the archive's code page cannot hold are refused in the choice boxes, with one beep
// each.
void TestUFMFSCAD::aCharacterTheArchiveCannotHoldLeavesTheChoice_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Ω over E in the status") << true << QStringLiteral("\u03A9");
    QTest::newRow("Ω over N in the warranty") << false << QStringLiteral("\u03A9");
    // An emoji is two UTF-16 units, yet the test expects a single beep for it.
    QTest::newRow("an emoji over E in the status") << true << QStringLiteral("\U0001F600");
}

void TestUFMFSCAD::aCharacterTheArchiveCannotHoldLeavesTheChoice()
{
    QFETCH(bool, status);
    QFETCH(QString, typed);
    // Counts beeps from here to the end of the test.
    BeepCounter heard;
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"), QStringLiteral("S"));
    p.addCall(QStringLiteral("SECONDO"), QStringLiteral("E"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    // The dialog was created after the posts, so the table is moved off and back onto the last
    // call for the dialog's rules to run for it.
    p.dm.ScadData->first();
    p.dm.ScadData->last();                              // the status rule has run for "E"
    DBComboBox *box = status ? d.CBEspletata : d.CBInGaranzia;
    // The values SECONDO already holds: status "E", warranty "N".
    const QString kept = status ? QStringLiteral("E") : QStringLiteral("N");
    p.run(&TFMFSCAD::OpenForModify, [&] {
        QCOMPARE(box->shownText(), kept);
        box->setFocus();
        box->lineEdit()->end(false);                   // behind the shown letter, nothing selected
        // typeText from the test support types the text, including characters outside the
        // keyboard's keys.
        typeText(box->lineEdit(), typed);
        QCOMPARE(box->shownText(), kept);
        QCOMPARE(heard.count(), 1);
        // Both captions still describe SECONDO, whichever box got the refused character.
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA ESPLETATA<<"));
        QCOMPARE(d.DInGaranzia->text(), QStringLiteral("FUORI GARANZIA"));
        checkStatusStates(d, false);
        click(d.BBInserisci);
    });
    QCOMPARE(d.result(), int(TFMFSCAD::mrOk));
    // Conferma saved the call as it was; the refused character changed nothing.
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("SECONDO"));
    QCOMPARE(p.field("espletata"), QStringLiteral("E"));
    QCOMPARE(p.field("ingaranzia"), QStringLiteral("N"));
}

// Each row types text, optionally pastes more, and checks what the box shows, what the field
// holds, what the archive holds and how many beeps were heard. Letters the code page lacks become
// their base letter where one exists: "Łódź" gives "Lódz" in the memo, which keeps case.
// Characters with no such letter are refused with a beep each: the town refuses Ω and the pasted
// arrow, keeping "ROMA" with two beeps; the memo keeps "ab" from "a中" and "😀b", again two beeps.
void TestUFMFSCAD::editsAndMemosTakeWhatTheArchiveHolds_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("beeps");
    QTest::newRow("problem memo, base letters") << "MENote" << "desproblema" << QStringLiteral("Łódź") << QStringLiteral(" Őrség") << QStringLiteral("Lódz Orség") << 0;
    QTest::newRow("address, base letters") << "EDITINDIRIZZO" << "Indirizzo" << QStringLiteral("Łódź") << QStringLiteral(" Őrség") << QStringLiteral("LÓDZ ORSÉG") << 0;
    QTest::newRow("e-mail, base letters") << "EDITEMAIL1" << "email1" << QStringLiteral("Ł@") << QStringLiteral("Ő.it") << QStringLiteral("l@o.it") << 0;
    QTest::newRow("town, refused") << "EDITLOCALITA" << "Localita" << QStringLiteral("\u03A9") << QStringLiteral("ROMA\u2192") << QStringLiteral("ROMA") << 2;
    QTest::newRow("problem memo, refused") << "MENote" << "desproblema" << QStringLiteral("a\u4E2D") << QStringLiteral("\U0001F600b") << QStringLiteral("ab") << 2;
    // Upper case keeps the length and the code page.
    QTest::newRow("address, sharp s and micro") << "EDITINDIRIZZO" << "Indirizzo" << QStringLiteral("straße µ") << QString() << QStringLiteral("STRAßE µ") << 0;
    // ÿ upper-cases to Ÿ, which the code page holds, so both the typed and the pasted letter
    // become "Ÿ".
    QTest::newRow("town, y with diaeresis") << "EDITLOCALITA" << "Localita" << QStringLiteral("ÿ") << QStringLiteral("ÿ") << QStringLiteral("ŸŸ") << 0;
}

void TestUFMFSCAD::editsAndMemosTakeWhatTheArchiveHolds()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, stored);
    QFETCH(int, beeps);
    BeepCounter heard;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Program p;
    // The archive is loaded from the temporary folder so end can write it there afterwards.
    p.start(folder);
    TFMFSCAD &d = p.create();
    // Looked up by object name, so each row names its control as a string.
    QWidget *box = d.findChild<QWidget *>(control);
    QVERIFY(box);
    auto shown = [box] {
        // Memos and single-line edits expose their text through different classes.
        if (auto *memo = qobject_cast<MemoEdit *>(box))
            return memo->text();
        return qobject_cast<DBEdit *>(box)->text();
    };
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("nome"));
        typeText(box, typed);
        if (!pasted.isEmpty()) {
            // Pasting goes through the clipboard and Ctrl+V, so the paste path is filtered just as
            // typing is.
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(shown(), stored);
        QCOMPARE(heard.count(), beeps);
        click(d.BBInserisci);
        click(d.BBEsci);
    });
    p.dm.ScadData->first();
    // The field holds exactly what the box showed.
    QCOMPARE(p.dm.ScadData->fieldByName(field)->asString(), stored);
    const QByteArray archive = p.end(folder);
    // The value sits between tabs in the file, encoded by AnsiCodec, so finding it proves the text
    // survived encoding and writing.
    const QByteArray value = '\t' + AnsiCodec::fromUnicode(stored) + '\t';
    QVERIFY2(archive.contains(value), archive.constData());
}

// Anything but a known letter, or nothing at all, falls back to the first item: "N" for status,
// "S" for warranty.
void TestUFMFSCAD::foreignTextTypedIntoAChoiceFallsBack_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("typed");
    QTest::newRow("status, a foreign letter") << true << QStringLiteral("x");
    QTest::newRow("status, cleared") << true << QString();
    QTest::newRow("warranty, a foreign letter") << false << QStringLiteral("x");
    QTest::newRow("warranty, cleared") << false << QString();
}

void TestUFMFSCAD::foreignTextTypedIntoAChoiceFallsBack()
{
    QFETCH(bool, status);
    QFETCH(QString, typed);
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        DBComboBox *box = status ? d.CBEspletata : d.CBInGaranzia;
        typeInto(box, status ? QStringLiteral("E") : QStringLiteral("N"));
        // Index 1 is the second item, "E" or "N", set first so a fall back to index 0 can be seen.
        QCOMPARE(box->itemIndex(), 1);
        box->lineEdit()->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        else
            QTest::keyClicks(box->lineEdit(), typed);
        // The fallback also runs the rules: the status caption and the enabled states return to
        // those of a call to be done.
        QCOMPARE(box->shownText(), status ? QStringLiteral("N") : QStringLiteral("S"));
        if (status) {
            QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA DA ESPLETARE<<"));
            checkStatusStates(d, true);
        } else {
            QCOMPARE(d.DInGaranzia->text(), QStringLiteral("IN GARANZIA"));
        }
        click(d.BBEsci);
    });
}

// Insert confirms from some edits whatever modifier is held, and does nothing from others; saved
// is how many calls are posted afterwards.
void TestUFMFSCAD::insertKeyConfirms_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("saved");
    QTest::newRow("telephone") << QStringLiteral("EditTelefono1") << int(Qt::NoModifier) << 1;
    QTest::newRow("telephone, shift") << QStringLiteral("EditTelefono1") << int(Qt::ShiftModifier) << 1;
    QTest::newRow("telephone, ctrl") << QStringLiteral("EditTelefono1") << int(Qt::ControlModifier) << 1;
    QTest::newRow("serial number, alt") << QStringLiteral("EMatricola") << int(Qt::AltModifier) << 1;
    QTest::newRow("e-mail") << QStringLiteral("EDITEMAIL1") << int(Qt::NoModifier) << 1;
    QTest::newRow("name") << QStringLiteral("EDITRagioneSociale") << int(Qt::NoModifier) << 0;
    QTest::newRow("tax code") << QStringLiteral("EDITCFISCALE") << int(Qt::NoModifier) << 0;
    QTest::newRow("purchase date") << QStringLiteral("EDataAcq") << int(Qt::NoModifier) << 0;
    QTest::newRow("status") << QStringLiteral("CBEspletata") << int(Qt::NoModifier) << 0;
    QTest::newRow("problem memo") << QStringLiteral("MENote") << int(Qt::NoModifier) << 0;
}

void TestUFMFSCAD::insertKeyConfirms()
{
    QFETCH(QString, edit);
    QFETCH(int, modifiers);
    QFETCH(int, saved);
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("neri"));
        QWidget *target = d.findChild<QWidget *>(edit);
        QVERIFY(target);
        // A combo box gets its keys through the line edit.
        if (auto *combo = qobject_cast<QComboBox *>(target))
            target = combo->lineEdit();
        QTest::keyClick(target, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
        // In insert mode a confirm posts and appends the next call, so the state is Insert in both
        // cases and the dialog stays open.
        QCOMPARE(p.dm.ScadData->recordCount(), saved);
        QCOMPARE(p.dm.ScadData->state(), MemTable::State::Insert);
        QVERIFY(d.isVisible());
        click(d.BBEsci);
    });
    QCOMPARE(p.dm.ScadData->recordCount(), saved);
}

// The dialog's event filter, called directly while the dialog was never opened, reports the Insert
// key as not handled, so the edit still receives it.
void TestUFMFSCAD::insertKeyIsNotConsumed()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.addCall(QStringLiteral("A"), QStringLiteral("N"));
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    // Called through QObject, where eventFilter is public.
    QVERIFY(!static_cast<QObject &>(d).eventFilter(d.EditTelefono1, &insert));
}

// The memo stops at 300 characters and Return adds no line: 150 a's, then 160 b's, of which only
// 150 fit, give 300 characters.
void TestUFMFSCAD::memoTakes300AndEnterStartsNoLine()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("gialli"));
        QTest::keyClicks(d.MENote, QString(150, u'a'));
        QTest::keyClick(d.MENote, Qt::Key_Return);
        QTest::keyClicks(d.MENote, QString(160, u'b'));
        QCOMPARE(d.MENote->text(), QString(150, u'a') + QString(150, u'b'));
        // Return in the memo did not confirm or close the dialog either.
        QVERIFY(d.isVisible());
        click(d.BBInserisci);
        click(d.BBEsci);
    });
    p.dm.ScadData->first();
    QCOMPARE(p.field("desproblema"), QString(150, u'a') + QString(150, u'b'));
}

// Neither Return in an edit nor Return or Escape on the dialog confirms or closes it; the buttons
// have no autoDefault, as windowAndNames checks.
void TestUFMFSCAD::enterAndEscapeDoNothingOfTheDialogsOwn()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("viola"));
        d.BBInserisci->setFocus();
        // Sent to the name box while the button holds focus: the key is not turned into a press of
        // the focused button.
        QTest::keyClick(d.EDITRagioneSociale, Qt::Key_Return);
        QTest::keyClick(&d, Qt::Key_Escape);
        QTest::keyClick(&d, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(p.dm.ScadData->recordCount(), 0);
        click(d.BBEsci);
    });
}

// Return on a focused button presses it: Conferma posts and starts the next call, Esci closes.
void TestUFMFSCAD::enterPressesTheFocusedButton()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("viola"));
        d.BBInserisci->setFocus();
        QTest::keyClick(d.BBInserisci, Qt::Key_Return);
        QCOMPARE(p.dm.ScadData->recordCount(), 1);
        QVERIFY(d.EDITRagioneSociale->text().isEmpty()); // the next call is being entered
        d.BBEsci->setFocus();
        QTest::keyClick(d.BBEsci, Qt::Key_Return);
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(p.dm.ScadData->recordCount(), 1);
}

// In modify mode Conferma posts the call being edited and closes with mrOk.
void TestUFMFSCAD::modifyConfirmSavesAndCloses()
{
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("vecchio"));
    p.addCall(QStringLiteral("SECONDO"), QStringLiteral("N"));
    p.dm.ScadData->first();
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForModify, [&] {
        QCOMPARE(p.dm.ScadData->state(), MemTable::State::Edit);
        QCOMPARE(d.EDITRagioneSociale->text(), QStringLiteral("PRIMO"));
        QCOMPARE(d.MENote->text(), QStringLiteral("vecchio"));
        typeInto(d.EDITRagioneSociale, QStringLiteral("primo bis"));
        typeInto(d.MENote, QStringLiteral("nuovo"));
        click(d.BBInserisci);
    });
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(TFMFSCAD::mrOk));
    MemTable *t = p.dm.ScadData;
    QCOMPARE(t->state(), MemTable::State::Browse);
    QCOMPARE(t->recordCount(), 2);
    // The table stays on the edited call, the first.
    QCOMPARE(t->currentPosition(), 0);
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("PRIMO BIS"));
    QCOMPARE(p.field("desproblema"), QStringLiteral("nuovo"));
}

// Under a zone that skips the day or time, what is typed in a date box is saved as typed and shows
// in the box at the next Modifica.
void TestUFMFSCAD::aSkippedTimeTypedInModificaIsKeptAndShown_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("purchaseDate"); // the date-only box, or the intervention's
    QTest::addColumn<QString>("typed");
    // Each row types a value lying in the gap of its zone, with or without a time.
    QTest::newRow("Rome") << QByteArray("Europe/Rome") << false << QStringLiteral("31/03/2024 02:30:00");
    QTest::newRow("Sao Paulo") << QByteArray("America/Sao_Paulo") << true << QStringLiteral("04/11/2018");
    QTest::newRow("Apia") << QByteArray("Pacific/Apia") << false << QStringLiteral("30/12/2011 18:00:00");
    QTest::newRow("Lord Howe") << QByteArray("Australia/Lord_Howe") << false << QStringLiteral("06/10/2024 02:15:00");
}

void TestUFMFSCAD::aSkippedTimeTypedInModificaIsKeptAndShown()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, purchaseDate);
    QFETCH(QString, typed);
    // Sets the local zone for the rest of the test.
    const LocalZone local(zone);
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"));
    p.dm.ScadData->first();
    TFMFSCAD &d = p.create();
    DBDateEdit *box = purchaseDate ? d.EDataAcq : d.EDataOIntervento;
    const char *field = purchaseDate ? "dataacquisto" : "dataointervento";
    p.run(&TFMFSCAD::OpenForModify, [&] {
        box->setFocus();
        // The box is emptied and given only digits; it supplies the separators itself, so
        // "31/03/2024 02:30:00" is typed as "31032024023000".
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        box->home(false);
        QString digits = typed;
        digits.remove(u'/').remove(u':').remove(u' ');
        QTest::keyClicks(box, digits);
        click(d.BBInserisci);
    });
    // No box at all: no "errore post", nothing refused.
    QCOMPARE(p.messages, QStringList());
    QCOMPARE(d.result(), int(TFMFSCAD::mrOk));
    // The field reads back exactly as typed, not moved to a time that exists.
    QCOMPARE(p.field(field), typed);
    p.run(&TFMFSCAD::OpenForModify, [&] {
        // The second opening shows the stored value unchanged.
        QCOMPARE(box->displayText(), typed);
        click(d.BBEsci);
    });
    // Leaving with Esci keeps it too.
    QCOMPARE(p.field(field), typed);
}

void TestUFMFSCAD::modifyLeavingKeepsTheOldValues_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Esci") << false;
    QTest::newRow("close box") << true;
}

// Esci and the window's close box both cancel: the record and the controls return to the old
// values.
void TestUFMFSCAD::modifyLeavingKeepsTheOldValues()
{
    QFETCH(bool, closeBox);
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("vecchio"));
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForModify, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("altro"));
        typeInto(d.CBInGaranzia, QStringLiteral("N"));
        typeInto(d.MENote, QStringLiteral(" e nuovo"));
        if (closeBox)
            d.close();
        else
            click(d.BBEsci);
    });
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(TFMFSCAD::mrCancel));
    QCOMPARE(p.dm.ScadData->state(), MemTable::State::Browse);
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("PRIMO"));
    QCOMPARE(p.field("ingaranzia"), QStringLiteral("S"));
    QCOMPARE(p.field("desproblema"), QStringLiteral("vecchio"));
    // The bound control shows the old value again after the cancel.
    QCOMPARE(d.EDITRagioneSociale->text(), QStringLiteral("PRIMO"));
}

// Opening on a call already "N" reads "NON ESPLETATA"; once the status is changed and set back to
// "N" it reads "DA ESPLETARE".
void TestUFMFSCAD::modifyCaptions()
{
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForModify, [&] {
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA NON ESPLETATA<<"));
        QCOMPARE(d.DInGaranzia->text(), QStringLiteral("FUORI GARANZIA"));
        typeInto(d.CBEspletata, QStringLiteral("E"));
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA ESPLETATA<<"));
        typeInto(d.CBEspletata, QStringLiteral("N"));
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA DA ESPLETARE<<"));
        typeInto(d.CBInGaranzia, QStringLiteral("S"));
        QCOMPARE(d.DInGaranzia->text(), QStringLiteral("IN GARANZIA"));
        click(d.BBEsci);
    });
}

// In modify mode Insert on the telephone edit saves and closes, and adds no record.
void TestUFMFSCAD::modifyInsertKeySavesAndCloses()
{
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForModify, [&] {
        typeInto(d.EditTelefono1, QStringLiteral("0612345"));
        QTest::keyClick(d.EditTelefono1, Qt::Key_Insert);
    });
    QCOMPARE(d.result(), int(TFMFSCAD::mrOk));
    QCOMPARE(p.field("Telefono1"), QStringLiteral("0612345"));
    QCOMPARE(p.dm.ScadData->recordCount(), 1);
}

// Insert with any modifier confirms; Shift+Insert is also the paste key of a line edit.
void TestUFMFSCAD::aConfirmingKeyAddsNothingAfterTheConfirm_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("shift, which pastes") << int(Qt::ShiftModifier);
    QTest::newRow("plain") << int(Qt::NoModifier);
    QTest::newRow("ctrl") << int(Qt::ControlModifier);
    QTest::newRow("alt") << int(Qt::AltModifier);
}

// Opened from the main window's Modifica, as the program opens it. The clipboard holds "PASTED",
// so text pasted after the confirm would show in the field, the edit and the archive.
void TestUFMFSCAD::aConfirmingKeyAddsNothingAfterTheConfirm()
{
    QFETCH(int, modifiers);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Program p;
    p.start(folder);
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"));
    const auto main = p.mainWindow();
    TFMFSCAD &d = p.create();
    QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));
    // Scheduled first because the click below stays in the dialog's modal loop until the driver
    // closes it.
    Program::whileOpen(&d, [&] {
        typeInto(d.EditTelefono1, QStringLiteral("02 1234567"));
        QTest::keyClick(d.EditTelefono1, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    });
    main->BBModifica->click();                         // opens, and returns to the call afterwards
    QCOMPARE(d.result(), int(TFMFSCAD::mrOk));
    QVERIFY(!d.isVisible());
    QCOMPARE(p.dm.ScadData->state(), MemTable::State::Browse);
    QCOMPARE(p.field("Telefono1"), QStringLiteral("02 1234567"));
    QCOMPARE(d.EditTelefono1->text(), QStringLiteral("02 1234567"));
    // The archive written at the end holds the telephone between tabs.
    QVERIFY(p.end(folder).contains("\t02 1234567\t"));
}

// Posting a call no longer being edited fails: "errore post" is shown and the dialog stays open.
void TestUFMFSCAD::failedPostShowsErrorePost()
{
    Program p;
    p.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForModify, [&] {
        p.dm.ScadData->cancel();                      // the call is no longer in editing
        click(d.BBInserisci);
        QCOMPARE(p.messages, QStringList(QStringLiteral("errore post")));
        QVERIFY(d.isVisible());
        click(d.BBEsci);
    });
    QCOMPARE(d.result(), int(TFMFSCAD::mrCancel));
}

// A date the box cannot turn into a value makes the post fail: the call is not added and stays in
// insert state for correction.
void TestUFMFSCAD::aValueThatCannotBeWrittenShowsErrorePost()
{
    Program p;
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("blu"));
        typeInto(d.MENote, QStringLiteral("rumore"));
        d.EDataOIntervento->selectAll();
        QTest::keyClick(d.EDataOIntervento, Qt::Key_Delete);
        d.EDataOIntervento->home(false);
        // Four digits fill only day and month.
        QTest::keyClicks(d.EDataOIntervento, QStringLiteral("0102"));   // half a date
        click(d.BBInserisci);
        QCOMPARE(p.messages, QStringList(QStringLiteral("errore post")));
        QVERIFY(d.isVisible());
        QCOMPARE(p.dm.ScadData->state(), MemTable::State::Insert);
        QCOMPARE(p.dm.ScadData->recordCount(), 0);
        QCOMPARE(p.field("desproblema"), QStringLiteral("rumore"));   // written before the post failed
        QCOMPARE(d.EDITRagioneSociale->text(), QStringLiteral("BLU"));
        click(d.BBEsci);
    });
    QCOMPARE(p.dm.ScadData->recordCount(), 0);
}

// With the table closed, OpenForModify shows "Riga non disponibile !" and still opens the dialog,
// leaving its controls as they were.
void TestUFMFSCAD::failedModifyOpeningShowsRigaNonDisponibile()
{
    Program p;
    TFMFSCAD &d = p.create();
    // Text set beforehand, to see that the failed opening does not clear the memo.
    d.MENote->setText(QStringLiteral("da prima"));
    p.dm.ScadData->close();                           // nothing can be put into editing
    p.run(&TFMFSCAD::OpenForModify, [&] {
        QCOMPARE(p.messages, QStringList(QStringLiteral("Riga non disponibile !")));
        QVERIFY(d.isVisible());
        QCOMPARE(d.MENote->text(), QStringLiteral("da prima"));
        click(d.BBEsci);
    });
    QVERIFY(!d.isVisible());
}

// Building the dialog over a done call runs no rule: captions keep their design texts, EditorMode
// is 0 and every control is enabled.
void TestUFMFSCAD::creationRunsNoRule()
{
    Program p;
    p.addCall(QStringLiteral("FATTA"), QStringLiteral("E"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    QCOMPARE(d.CBEspletata->shownText(), QStringLiteral("E"));
    QCOMPARE(d.DEspletat->text(), QStringLiteral("DEspletata"));
    QCOMPARE(d.DInGaranzia->text(), QStringLiteral("DInGaranzia"));
    QCOMPARE(d.MENote->text(), QStringLiteral("MENote"));
    QCOMPARE(d.MENote1->text(), QStringLiteral("MENote"));
    QCOMPARE(d.EditorMode, 0);
    for (const QWidget *w : statusControls(d) + alwaysEnabled(d) + QList<QWidget *>{d.MENote1})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));

    // Opened in modify mode before the status ever changed: everything stays enabled.
    p.run(&TFMFSCAD::OpenForModify, [&] {
        QVERIFY(d.EDITRagioneSociale->isEnabled());
        QVERIFY(d.MENote1->isEnabled());
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA ESPLETATA<<"));
        QCOMPARE(d.DInGaranzia->text(), QStringLiteral("FUORI GARANZIA"));
        click(d.BBEsci);
    });
}

// Showing the dialog without an OpenFor method neither appends nor edits, sets no caption and
// shows no box.
void TestUFMFSCAD::anOpeningWithoutAModeSetsNothingUp()
{
    Program p;
    p.addCall(QStringLiteral("A"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    d.show();
    QCOMPARE(p.dm.ScadData->state(), MemTable::State::Browse);
    QCOMPARE(p.dm.ScadData->recordCount(), 1);
    QCOMPARE(d.DEspletat->text(), QStringLiteral("DEspletata"));
    QCOMPARE(d.MENote->text(), QStringLiteral("MENote"));
    QVERIFY(p.messages.isEmpty());
    d.hide();
}

// The rules follow moves in the table while the dialog is hidden, without putting the table into
// editing or showing boxes.
void TestUFMFSCAD::rulesRunWhileHidden()
{
    Program p;
    p.addCall(QStringLiteral("DA FARE"), QStringLiteral("N"), QStringLiteral("S"));
    p.addCall(QStringLiteral("FATTA"), QStringLiteral("E"), QStringLiteral("N"));
    p.dm.ScadData->first();
    TFMFSCAD &d = p.create();
    QVERIFY(!d.isVisible());
    p.dm.ScadData->next();
    checkStatusStates(d, false);
    QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA ESPLETATA<<"));
    QCOMPARE(d.DInGaranzia->text(), QStringLiteral("FUORI GARANZIA"));
    p.dm.ScadData->prior();
    checkStatusStates(d, true);
    QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA DA ESPLETARE<<"));
    QCOMPARE(d.DInGaranzia->text(), QStringLiteral("IN GARANZIA"));
    QCOMPARE(p.dm.ScadData->state(), MemTable::State::Browse);
    QVERIFY(p.messages.isEmpty());
}

// Setting the field through the store runs the status rule; cancel, append and remove run it again
// for the record that is then current.
void TestUFMFSCAD::fieldSetThroughTheStoreRunsTheRule()
{
    Program p;
    p.addCall(QStringLiteral("DA FARE"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    MemTable *t = p.dm.ScadData;
    t->edit();
    p.dm.ScadDataespletata->setAsString(QStringLiteral("E"));
    checkStatusStates(d, false);
    t->cancel();                                      // the change is dropped: "N" again
    checkStatusStates(d, true);
    // A new record starts as "N".
    t->append();                                      // a new call while hidden
    QCOMPARE(d.CBEspletata->shownText(), QStringLiteral("N"));
    checkStatusStates(d, true);
    t->cancel();
    QCOMPARE(t->recordCount(), 1);
    t->remove();                                      // the last call goes: no call takes its place
    QCOMPARE(t->recordCount(), 0);
    QCOMPARE(t->state(), MemTable::State::Browse);
    QCOMPARE(d.CBEspletata->shownText(), QStringLiteral("N"));
    checkStatusStates(d, true);
}

// Values outside the items are shown as the first item, leaving the field unchanged until the call
// is confirmed; a lower-case "e" is shown as it is.
void TestUFMFSCAD::foreignValueInTheStoreIsShownAsTheFirstItem_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("warranty");
    QTest::addColumn<QString>("shownStatus");
    QTest::addColumn<QString>("shownWarranty");
    QTest::newRow("foreign status") << QStringLiteral("X") << QStringLiteral("S") << QStringLiteral("N") << QStringLiteral("S");
    QTest::newRow("empty status") << QString() << QStringLiteral("N") << QStringLiteral("N") << QStringLiteral("N");
    QTest::newRow("foreign warranty") << QStringLiteral("E") << QStringLiteral("?") << QStringLiteral("E") << QStringLiteral("S");
    QTest::newRow("empty warranty") << QStringLiteral("N") << QString() << QStringLiteral("N") << QStringLiteral("S");
    QTest::newRow("lower-case status") << QStringLiteral("e") << QStringLiteral("S") << QStringLiteral("e") << QStringLiteral("S");
}

void TestUFMFSCAD::foreignValueInTheStoreIsShownAsTheFirstItem()
{
    QFETCH(QString, status);
    QFETCH(QString, warranty);
    QFETCH(QString, shownStatus);
    QFETCH(QString, shownWarranty);
    Program p;
    p.addCall(QStringLiteral("A"), QStringLiteral("N"));
    p.addCall(QStringLiteral("B"), status, warranty);
    p.addCall(QStringLiteral("C"), QStringLiteral("N"));
    TFMFSCAD &d = p.create();
    MemTable *t = p.dm.ScadData;
    // Calls are appended last, so the table starts on C and prior lands on B.
    t->prior();                                       // onto B, as the list would move
    QCOMPARE(t->state(), MemTable::State::Browse);
    QCOMPARE(d.CBEspletata->shownText(), shownStatus);
    QCOMPARE(d.CBInGaranzia->shownText(), shownWarranty);
    t->next();                                        // moving on saves nothing
    t->prior();
    QCOMPARE(t->state(), MemTable::State::Browse);
    // Three changes, one per posted call: moving through the table wrote nothing.
    QCOMPARE(t->changeCount(), quint64(3));
    QCOMPARE(p.field("espletata"), status);
    QCOMPARE(p.field("ingaranzia"), warranty);

    // Left with Esci, the call keeps what it holds.
    p.run(&TFMFSCAD::OpenForModify, [&] { click(d.BBEsci); });
    QCOMPARE(p.field("espletata"), status);
    QCOMPARE(p.field("ingaranzia"), warranty);
    QCOMPARE(d.CBInGaranzia->shownText(), shownWarranty);

    // Confirmed, it holds what the dialog showed.
    p.run(&TFMFSCAD::OpenForModify, [&] {
        QCOMPARE(d.CBEspletata->shownText(), shownStatus);
        QCOMPARE(d.CBInGaranzia->shownText(), shownWarranty);
        QCOMPARE(d.DInGaranzia->text(), shownWarranty == QLatin1String("S") ? QStringLiteral("IN GARANZIA")
                                                                            : QStringLiteral("FUORI GARANZIA"));
        click(d.BBInserisci);
        // Confirming a shown fallback must not trip any check.
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'|')));
    });
    QCOMPARE(d.result(), int(TFMFSCAD::mrOk));
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("B"));
    // After Conferma the field holds the item shown.
    QCOMPARE(p.field("espletata"), shownStatus);
    QCOMPARE(p.field("ingaranzia"), shownWarranty);
}

// Moving through the list over calls with empty or foreign choices must leave the archive file
// byte for byte as it was.
void TestUFMFSCAD::browsingInTheListLeavesTheArchiveAsItWas_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("warranty");
    QTest::newRow("empty warranty") << QStringLiteral("N") << QString();
    QTest::newRow("foreign warranty") << QStringLiteral("E") << QStringLiteral("x");
    QTest::newRow("empty status") << QString() << QStringLiteral("S");
    QTest::newRow("foreign status") << QStringLiteral("?") << QStringLiteral("N");
}

void TestUFMFSCAD::browsingInTheListLeavesTheArchiveAsItWas()
{
    QFETCH(QString, status);
    QFETCH(QString, warranty);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QByteArray before;
    {
        // A first run writes the archive the second run reads.
        Program first;
        first.start(folder);
        first.addCall(QStringLiteral("PRIMO"), QStringLiteral("N"));
        first.addCall(QStringLiteral("SECONDO"), status, warranty);
        first.addCall(QStringLiteral("TERZO"), QStringLiteral("E"), QStringLiteral("N"));
        before = first.end(folder);
    }
    // Each record starts after CR LF with its name, so SECONDO was written.
    QVERIFY(before.contains("\r\nSECONDO\t"));

    // The program's windows in their order; the list moves Down, Down.
    Program p;
    p.start(folder);
    const auto main = p.mainWindow();
    TFMFSCAD &d = p.create();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    GridBandedTableView *list = main->cxGrid1DBTableView1;
    list->setFocus();
    QCOMPARE(p.dm.ScadData->currentPosition(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("SECONDO"));
    // Even for a foreign or empty value each box shows an item.
    QVERIFY(d.CBEspletata->itemIndex() >= 0);          // the rules ran and show an item
    QVERIFY(d.CBInGaranzia->itemIndex() >= 0);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(p.field("RagioneSociale"), QStringLiteral("TERZO"));
    QCOMPARE(p.dm.ScadData->state(), MemTable::State::Browse);
    // Writing the archive again yields the same bytes.
    QCOMPARE(p.end(folder), before);
}

// Modify on a done call reached by moving after an insert opening still applies the done call's
// rule.
void TestUFMFSCAD::modifyOnADoneCallReachedByMoving()
{
    Program p;
    p.addCall(QStringLiteral("DA FARE"), QStringLiteral("N"));
    p.addCall(QStringLiteral("FATTA"), QStringLiteral("E"));
    p.dm.ScadData->first();
    TFMFSCAD &d = p.create();
    // An insert opening left with Esci, so the following modify opening comes after it.
    p.run(&TFMFSCAD::OpenForInsert, [&] { click(d.BBEsci); });
    p.dm.ScadData->first();
    p.dm.ScadData->next();
    p.run(&TFMFSCAD::OpenForModify, [&] {
        checkStatusStates(d, false);
        QCOMPARE(d.DEspletat->text(), QStringLiteral(">>CHIAMATA ESPLETATA<<"));
        click(d.BBEsci);
    });
}

// Name, title, size, bindings, captions, limits and letter case of the dialog and its controls.
void TestUFMFSCAD::windowAndNames()
{
    Program p;
    TFMFSCAD &d = p.create();
    QCOMPARE(d.objectName(), QStringLiteral("FMFSCAD"));
    QCOMPARE(d.windowTitle(), QStringLiteral("INSERIMENTO/MODIFICA CHIAMATA DI ASSISTENZA"));
    QCOMPARE(d.size(), QSize(683, 642));
    QCOMPARE(d.Panel2->geometry(), QRect(0, 0, 683, 642));
    QCOMPARE(d.DataSource1->objectName(), QStringLiteral("DataSource1"));
    QCOMPARE(d.DataSource1->table(), p.dm.ScadData);
    QVERIFY(d.DataSource1->autoEdit());
    QCOMPARE(FMFSCAD, &d);
    QVERIFY(!d.BBInserisci->autoDefault());
    QVERIFY(!d.BBEsci->autoDefault());
    QCOMPARE(d.BBInserisci->text(), QStringLiteral("Conferma"));
    QCOMPARE(d.BBEsci->text(), QStringLiteral("Esci"));
    QCOMPARE(d.Label6->text(), QStringLiteral("Cap/Località/Pr."));
    QCOMPARE(d.Label9->text(), QStringLiteral("Stato chiamata (N=Da espletare E=Espletata)"));
    QCOMPARE(d.EDITRagioneSociale->dataField(), QStringLiteral("RagioneSociale"));
    QCOMPARE(d.EDITRagioneSociale->maxLength(), 70);
    QCOMPARE(d.EDITPR->maxLength(), 2);
    QCOMPARE(d.EDITEMAIL1->charCase(), DBEdit::CharCase::Lower);
    QCOMPARE(d.EDataAcq->kind(), DBDateEdit::Kind::Date);
    QCOMPARE(d.EDataORichiesta->kind(), DBDateEdit::Kind::DateTime);
    QCOMPARE(d.MENote->maxLength(), 300);
    // Enlarging the dialog does not move or stretch the controls.
    d.resize(900, 800);                               // the controls keep their places
    QCOMPARE(d.EDITRagioneSociale->geometry(), QRect(128, 64, 545, 23));
}

// Layout rectangles of controls inside Panel2.
void TestUFMFSCAD::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("Label9") << QStringLiteral("Label9") << QRect(8, 14, 301, 15);
    QTest::newRow("Label2") << QStringLiteral("Label2") << QRect(376, 208, 21, 15);
    QTest::newRow("CBEspletata") << QStringLiteral("CBEspletata") << QRect(336, 8, 41, 23);
    QTest::newRow("DEspletat") << QStringLiteral("DEspletat") << QRect(384, 9, 281, 19);
    QTest::newRow("EDataORichiesta") << QStringLiteral("EDataORichiesta") << QRect(128, 40, 169, 23);
    QTest::newRow("EDITLOCALITA") << QStringLiteral("EDITLOCALITA") << QRect(200, 112, 433, 23);
    QTest::newRow("EDITFax1") << QStringLiteral("EDITFax1") << QRect(408, 201, 265, 23);
    QTest::newRow("EDataAcq") << QStringLiteral("EDataAcq") << QRect(128, 368, 105, 23);
    QTest::newRow("DInGaranzia") << QStringLiteral("DInGaranzia") << QRect(456, 371, 217, 19);
    QTest::newRow("MENote1") << QStringLiteral("MENote1") << QRect(8, 508, 665, 69);
    QTest::newRow("Panel4") << QStringLiteral("Panel4") << QRect(-8, 584, 697, 9);
    QTest::newRow("BBInserisci") << QStringLiteral("BBInserisci") << QRect(424, 600, 121, 33);
    QTest::newRow("BBEsci") << QStringLiteral("BBEsci") << QRect(552, 600, 121, 33);
}

void TestUFMFSCAD::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    Program p;
    TFMFSCAD &d = p.create();
    // Only direct children of Panel2, so a same-named widget deeper down cannot be picked.
    QWidget *w = d.Panel2->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(w);
    if (qobject_cast<TextLabel *>(w)) {
        // Labels are sized to their text: never narrower than laid out, and the text fits.
        QCOMPARE(w->pos(), rect.topLeft());
        QCOMPARE(w->height(), rect.height());
        QVERIFY(w->width() >= rect.width());
        // The label is at least as wide as its text needs.
        QVERIFY(w->width() >= w->sizeHint().width());
    } else {
        QCOMPARE(w->geometry(), rect);
    }
}

// Labels grow to fit their text; none of the 19 may overlap any control, caption box or button.
void TestUFMFSCAD::labelsGrowIntoNoControl()
{
    Program p;
    TFMFSCAD &d = p.create();
    const QList<TextLabel *> labels = d.Panel2->findChildren<TextLabel *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(labels.size(), 19);
    const QList<QWidget *> controls = statusControls(d) + alwaysEnabled(d)
        + QList<QWidget *>{d.MENote1, d.DEspletat, d.DInGaranzia, d.BBInserisci, d.BBEsci};
    for (const TextLabel *label : labels) {
        for (const QWidget *control : controls)
            QVERIFY2(!label->geometry().intersects(control->geometry()),
                     qPrintable(label->objectName() + u' ' + control->objectName()));
    }
}

// The focus chain is walked from CBEspletata until it returns there; only the listed widgets are
// recorded, each once, at its first visit.
void TestUFMFSCAD::tabOrder()
{
    Program p;
    TFMFSCAD &d = p.create();
    const QList<QWidget *> expected = {
        d.CBEspletata, d.EDataORichiesta, d.EDataOIntervento, d.EDITRagioneSociale, d.EDITINDIRIZZO,
        d.EDITCAP, d.EDITLOCALITA, d.EDITPR, d.EDITPIVA, d.EDITCFISCALE, d.EDITRif1, d.EditTelefono1,
        d.EDITFax1, d.EDITEMAIL1, d.EProduttore, d.EDistributore, d.ETipoArticolo, d.EArticolo,
        d.EMatricola, d.EDataAcq, d.CBInGaranzia, d.MENote, d.MENote1, d.BBInserisci, d.BBEsci};
    QList<QWidget *> chain;
    QWidget *w = d.CBEspletata;
    do {
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != d.CBEspletata);
    QCOMPARE(chain, expected);
    // The two caption boxes take no focus, so Tab never stops on them.
    QCOMPARE(d.DEspletat->focusPolicy(), Qt::NoFocus);
    QCOMPARE(d.DInGaranzia->focusPolicy(), Qt::NoFocus);

    // Tab walks the chain, skipping what is disabled.
    p.addCall(QStringLiteral("FATTA"), QStringLiteral("E"));
    d.show();
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.CBEspletata->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(hasFocus(d, d.EDataOIntervento));
    d.hide();
}

// Fonts in pixels and text colours per control; a colour left invalid skips that colour check.
void TestUFMFSCAD::fontsAndColours()
{
    Program p;
    TFMFSCAD &d = p.create();
    struct Look { QWidget *w; QString family; int pixels; QPalette::ColorRole role; QColor color; };
    const QList<Look> looks = {
        {d.Label4, QStringLiteral("Liberation Mono"), 12, QPalette::WindowText, QColor(0, 128, 0)},
        {d.EDITRagioneSociale, QStringLiteral("Liberation Mono"), 12, QPalette::Text, QColor(0, 0, 138)},
        {d.CBEspletata, QStringLiteral("Liberation Mono"), 12, QPalette::Text, QColor(0, 0, 128)},
        {d.EDataAcq, QStringLiteral("Liberation Mono"), 12, QPalette::Text, QColor(0, 0, 128)},
        {d.MENote, QStringLiteral("Liberation Mono"), 12, QPalette::Text, QColor(0, 0, 128)},
        {d.DEspletat, QStringLiteral("Liberation Mono"), 12, QPalette::WindowText, QColor(0, 0, 128)},
        {d.BBInserisci, QStringLiteral("Tahoma"), 15, QPalette::ButtonText, QColor()},
    };
    for (const Look &l : looks) {
        QCOMPARE(l.w->font().family(), l.family);
        QCOMPARE(l.w->font().pixelSize(), l.pixels);
        if (l.color.isValid())
            QCOMPARE(l.w->palette().color(QPalette::Active, l.role), l.color);
    }
    QCOMPARE(d.Label4->palette().color(QPalette::Window), QColor(244, 243, 234));
    QVERIFY(d.Label4->autoFillBackground());
    QCOMPARE(d.DEspletat->palette().color(QPalette::Window), QColor(Qt::white));
    // The memos and the request date keep a white background while disabled.
    for (QWidget *w : {static_cast<QWidget *>(d.MENote), static_cast<QWidget *>(d.MENote1),
                       static_cast<QWidget *>(d.EDataORichiesta)})
        QCOMPARE(w->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
    // The name box, when disabled, must look different from when enabled: either its background is
    // not white or its text colour changes.
    QVERIFY(d.EDITRagioneSociale->palette().color(QPalette::Disabled, QPalette::Base) != QColor(Qt::white)
            || d.EDITRagioneSociale->palette().color(QPalette::Disabled, QPalette::Text)
                   != d.EDITRagioneSociale->palette().color(QPalette::Active, QPalette::Text));
}

// Confirmed calls are written to the archive file when the module is destroyed, one line per call
// after the header.
void TestUFMFSCAD::callsReachTheArchiveFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Program p;
    // Closed first so that DataModuleCreate loads the store from the empty folder.
    p.dm.ScadData->close();
    p.dm.setExecutablePath(folder.filePath(QStringLiteral("Callistro")));
    p.dm.DataModuleCreate();
    TFMFSCAD &d = p.create();
    p.run(&TFMFSCAD::OpenForInsert, [&] {
        typeInto(d.EDITRagioneSociale, QStringLiteral("primo cliente"));
        click(d.BBInserisci);
        typeInto(d.EDITRagioneSociale, QStringLiteral("secondo cliente"));
        click(d.BBInserisci);
        click(d.BBEsci);
    });
    p.dialog.reset();
    p.dm.DataModuleDestroy();
    QFile file(folder.filePath(QStringLiteral("Chasdata.dat")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting on the line feed leaves an empty last part after the final CR LF, so two calls
    // give four parts.
    QCOMPARE(lines.size(), 4);                         // header, two calls, nothing after the last CR LF
    QVERIFY(lines[1].startsWith("PRIMO CLIENTE\t"));
    QVERIFY(lines[2].startsWith("SECONDO CLIENTE\t"));
}

// QTEST_MAIN creates the application the tests need for widgets and runs every slot of
// TestUFMFSCAD.
QTEST_MAIN(TestUFMFSCAD)
#include "tst_ufmfscad.moc"
