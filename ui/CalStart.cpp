/*
 * Builds the program's main window: a top bar with the painted banner and version, a work area
 * holding the call grid and a column of command buttons, and a bottom bar with the maker's credit,
 * a link and two hidden document buttons. The constructor creates these parts in a fixed order
 * because later parts are placed in, or read, earlier ones. Each command is wrapped by
 * CommandGuard; the insert and modify commands open the FMFSCAD editor and then put the DM1
 * store's cursor back where it was. Printing writes the grid as HTML to a file in ProgramFolder
 * and opens it with ShellOpen, and the document buttons open a PDF there or fall back to the
 * FFINFO dialog.
 */
#include "CalStart.h"

#include "BusyCursor.h"
#include "PrintProgress.h"

#include "CallListBuilder.h"
#include "CallListExport.h"
#include "ModalWindowFollower.h"
#include "UFMFSCAD.h"
#include "UFMINFO.h"
#include "app/ShellOpen.h"
#include "data/UDM1.h"
#include "platform/editors/BevelPanel.h"
#include "platform/editors/CommandGuard.h"
#include "platform/editors/FontFaces.h"
#include "platform/editors/HyperLinkEdit.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/editors/OfficeButton.h"
#include "platform/editors/SplitDropDownButton.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridContextMenu.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridHtmlExport.h"
#include "platform/grid/GridLevel.h"
#include "platform/grid/GridStyleRepository.h"
#include "platform/grid/GridDataController.h"
#include "platform/grid/GridFindPanel.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/DateTimeKey.h"
#include "platform/memdata/MemTable.h"

#include <QFileInfo>
#include <QLocale>
#include <QScopedValueRollback>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <optional>

// Global through which other windows and the tests reach the main window; this file never assigns
// it.
TFFMAIN *FFMAIN = nullptr;

const QString TFFMAIN::MakerAddress = QStringLiteral("http://callistro.example");
const QString TFFMAIN::MakerCredit = QStringLiteral("Callistro - archivio delle chiamate di assistenza");

namespace {

using Bevel = BevelPanel::Bevel;

// The colour is read from the parent's palette at the moment of creation; inner bevel Lowered and
// outer Raised unless given.
BevelPanel *panel(QWidget *parent, const char *name, int bevelWidth, QPalette::ColorRole colour,
                  Bevel inner = Bevel::Lowered, Bevel outer = Bevel::Raised)
{
    auto *p = new BevelPanel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setBevels(inner, outer);
    p->setBevelWidth(bevelWidth);
    p->setColor(parent->palette().color(colour));
    return p;
}

// Children of a panel lie inside its frame.
template<typename Layout> Layout *layoutInside(BevelPanel *p)
{
    auto *l = new Layout(p);
    const int m = p->frameWidth();
    // Margins equal to the frame width keep children from covering the panel's bevels.
    l->setContentsMargins(m, m, m, m);
    l->setSpacing(0);
    return l;
}

QPixmap banner()
{
    // The title is drawn centred on a transparent 742 x 78 pixmap, so the strip's own colour shows
    // around the letters.
    QPixmap pixmap(742, 78);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = FontFaces::font(QStringLiteral("Tahoma"), 56, true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 200));
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("CALLISTRO"));
    return pixmap;
}

} // namespace

TFFMAIN::TFFMAIN(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FFMAIN"));
    setWindowTitle(QStringLiteral("  CALLISTRO - Chiamate di assistenza tecnica (Versione freeware 1.0)   "));
    setFont(FontFaces::font(QStringLiteral("MS Sans Serif"), 11));
    setAutoFillBackground(true);
    resize(966, 587);
    // A rectangle of the window's size, centred on the whole primary screen, gives the top-left
    // corner to move to; with no screen the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bars are built before they are added below; Panel3 gets stretch 1, so only the work area
    // grows with the window.
    createTopBar();
    createWorkArea();
    createBottomBar();
    layout->addWidget(Panel1);
    layout->addWidget(Panel3, 1);
    layout->addWidget(Panel2);
    // The commands come after the work area because their buttons sit in Panel5, and the export
    // after the commands because it needs the grid view.
    createCommands();
    createExport();
    new ModalWindowFollower(this);
}

TFFMAIN::~TFFMAIN() = default;

void TFFMAIN::createTopBar()
{
    Panel1 = panel(this, "Panel1", 3, QPalette::Midlight);
    Panel1->setFixedHeight(89);
    auto *row = layoutInside<QHBoxLayout>(Panel1);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(banner());
    Image1->setAccessibleName(QStringLiteral("CALLISTRO")); // the banner's painted title
    // Without this minimum the label's pixmap would hold the window at least as wide as the
    // banner.
    Image1->setMinimumWidth(1);
    Panel8 = panel(Panel1, "Panel8", 1, QPalette::Midlight);
    Panel8->setFixedWidth(168);
    row->addWidget(Image1, 1);
    row->addWidget(Panel8);

    auto *stack = layoutInside<QVBoxLayout>(Panel8);
    const QColor highlight = palette().color(QPalette::Highlight);
    Panel9 = panel(Panel8, "Panel9", 2, QPalette::Button);
    Panel9->setSingleBorder(true);
    Panel9->setFixedHeight(39);
    Panel9->setFont(FontFaces::font(QStringLiteral("Tahoma"), 16, true));
    Panel9->setCaption(QStringLiteral("Ch.Assistenza"));
    Panel9->setCaptionColor(highlight);
    Panel10 = panel(Panel8, "Panel10", 2, QPalette::Button);
    Panel10->setSingleBorder(true);
    Panel10->setFont(FontFaces::font(QStringLiteral("Tahoma"), 15));
    Panel10->setCaption(QStringLiteral("Versione free 1.0"));
    Panel10->setCaptionColor(highlight);
    stack->addWidget(Panel9);
    // Panel10 takes all the height Panel8 has left below Panel9's fixed 39 pixels.
    stack->addWidget(Panel10, 1);
}

void TFFMAIN::createBottomBar()
{
    Panel2 = panel(this, "Panel2", 3, QPalette::Midlight);
    Panel2->setFixedHeight(49);
    auto *row = layoutInside<QHBoxLayout>(Panel2);

    StaticText1 = panel(Panel2, "StaticText1", 1, QPalette::Button, Bevel::Lowered, Bevel::Raised);
    StaticText1->setFont(FontFaces::font(QStringLiteral("MS Sans Serif"), 16));
    StaticText1->setCaption(MakerCredit);
    StaticText1->setCaptionColor(Qt::black);

    Panel4 = panel(Panel2, "Panel4", 1, QPalette::Button, Bevel::Lowered, Bevel::None);
    Panel4->setFixedWidth(210);
    cxHyperLinkEdit3 = new HyperLinkEdit(Panel4);
    cxHyperLinkEdit3->setObjectName(QStringLiteral("cxHyperLinkEdit3"));
    cxHyperLinkEdit3->setGeometry(25, 4, 176, 28);
    cxHyperLinkEdit3->setFont(FontFaces::font(QStringLiteral("MS Sans Serif"), 16));
    cxHyperLinkEdit3->setText(MakerAddress);
    connect(cxHyperLinkEdit3, &HyperLinkEdit::activated, this,
            [](const QString &address) {
                // The link opens its address maximized, through the same guard as the other
                // commands.
                CommandGuard::run([&address] { ShellOpen(address, QString(), QString(), ShowMaximized); });
            });

    StaticText2 = panel(Panel2, "StaticText2", 1, QPalette::Button, Bevel::None, Bevel::None);
    StaticText2->setFixedWidth(4);

    Panel7 = panel(Panel2, "Panel7", 1, QPalette::Button, Bevel::Lowered, Bevel::None);
    Panel7->setFixedWidth(170);
    BBHelp = new OfficeButton(QStringLiteral("?"), Panel7);
    BBHelp->setObjectName(QStringLiteral("BBHelp"));
    BBHelp->setGeometry(8, 8, 73, 21);
    BBHelp->setFont(FontFaces::font(QStringLiteral("Tahoma"), 15, true));
    // Both document buttons stay hidden, but their clicked signals remain connected to the
    // handlers.
    BBHelp->setVisible(false);
    connect(BBHelp, &QPushButton::clicked, this, CommandGuard::slot(this, &TFFMAIN::BBHelpClick));
    BBInforma = new OfficeButton(QStringLiteral("i"), Panel7);
    BBInforma->setObjectName(QStringLiteral("BBInforma"));
    BBInforma->setGeometry(96, 8, 65, 21);
    BBInforma->setFont(FontFaces::font(QStringLiteral("Tahoma"), 16, true));
    BBInforma->setVisible(false);
    connect(BBInforma, &QPushButton::clicked, this, CommandGuard::slot(this, &TFFMAIN::BBInformaClick));

    row->addWidget(StaticText1, 1);
    row->addWidget(Panel4);
    row->addWidget(StaticText2);
    row->addWidget(Panel7);
}

void TFFMAIN::createWorkArea()
{
    Panel3 = panel(this, "Panel3", 3, QPalette::Midlight);
    Panel3->setBorderWidth(1);
    auto *fill = layoutInside<QHBoxLayout>(Panel3);
    // Panel6 must exist before createGrid, which places the grid in it.
    Panel6 = panel(Panel3, "Panel6", 1, QPalette::Midlight, Bevel::Lowered, Bevel::Lowered);
    fill->addWidget(Panel6);
    auto *row = layoutInside<QHBoxLayout>(Panel6);
    createGrid();
    Panel5 = panel(Panel6, "Panel5", 2, QPalette::Midlight);
    Panel5->setSingleBorder(true);
    Panel5->setFixedWidth(142);
    row->addWidget(cxGrid1, 1);
    row->addWidget(Panel5);
}

void TFFMAIN::createGrid()
{
    cxStyleRepository1 = new GridStyleRepository(this);
    cxStyleRepository1->setObjectName(QStringLiteral("cxStyleRepository1"));
    cxGrid1 = new GridControl(Panel6);
    // A window made without the data module is laid out over fields of its own, bound to nothing.
    std::optional<TDM1> unbound;
    // Without DM1 the builder gets a fresh TDM1 built here, and no data source is set below.
    const TDM1 &dm = DM1 ? *DM1 : unbound.emplace();
    CallListBuilder::Styles styles;
    cxGrid1DBTableView1 = CallListBuilder::create(cxGrid1, cxStyleRepository1, dm, &styles);
    cxGrid1Level1 = cxGrid1->level();
    cxStyle1 = styles.header;
    cxStyle3 = styles.footer;
    cxStyle10 = styles.content;
    cxStyle13 = styles.columnHeader;
    cxStyle14 = styles.keyContent;
    if (DM1)
        cxGrid1DBTableView1->setDataSource(DM1->DSScad);
    cxGrid1DBTableView1->findPanel()->setObjectName(QStringLiteral("FindPanel"));
    cxGrid1DBTableView1->findPanel()->edit()->setObjectName(QStringLiteral("EDITTrova"));
    // From the list and from the buttons alike.
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setObjectName(QStringLiteral("FindShortcut"));
    // The shortcut belongs to the window, so Ctrl+F opens the grid's find panel wherever the focus
    // is in it.
    connect(find, &QShortcut::activated, cxGrid1DBTableView1, &GridBandedTableView::showFindPanel);
}

void TFFMAIN::createCommands()
{
    const QFont font = FontFaces::font(QStringLiteral("Tahoma"), 15);
    auto command = [this, &font](OfficeButton *b, const char *name, int top) {
        b->setObjectName(QString::fromLatin1(name));
        // Every button is 121 x 33 at x 8; the first four are 32 pixels apart (8, 40, 72, 104) and
        // Esci stands lower, at 160.
        b->setGeometry(8, top, 121, 33);
        b->setFont(font);
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, Qt::black);
        b->setPalette(pal);
        return b;
    };
    BBInserisci = command(new OfficeButton(QStringLiteral("Inserisci"), Panel5), "BBInserisci", 8);
    BBModifica = command(new OfficeButton(QStringLiteral("Modifica"), Panel5), "BBModifica", 40);
    BBCancella = command(new OfficeButton(QStringLiteral("Cancella"), Panel5), "BBCancella", 72);
    BBStampa = new SplitDropDownButton(QStringLiteral("Stampa"), Panel5);
    // BBStampa gets no clicked handler here; its commands come from the drop-down menu attached at
    // the end.
    command(BBStampa, "BBStampa", 104);
    BBEsci = command(new OfficeButton(QStringLiteral("Esci"), Panel5), "BBEsci", 160);
    // The tab order is set explicitly to follow the buttons from top to bottom.
    setTabOrder(BBInserisci, BBModifica);
    setTabOrder(BBModifica, BBCancella);
    setTabOrder(BBCancella, BBStampa);
    setTabOrder(BBStampa, BBEsci);
    connect(BBInserisci, &QPushButton::clicked, this, CommandGuard::slot(this, &TFFMAIN::BBInserisciClick));
    connect(BBModifica, &QPushButton::clicked, this, CommandGuard::slot(this, &TFFMAIN::BBModificaClick));
    connect(BBCancella, &QPushButton::clicked, this, CommandGuard::slot(this, &TFFMAIN::BBCancellaClick));
    connect(BBEsci, &QPushButton::clicked, this, CommandGuard::slot(this, &TFFMAIN::BBEsciClick));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    StampaHTMLselezione1 = PopupMenu1->addAction(QStringLiteral("Stampa HTML (lista selezione)"));
    StampaHTMLselezione1->setObjectName(QStringLiteral("StampaHTMLselezione1"));
    StampaHTMLSelezione2 = PopupMenu1->addAction(QStringLiteral("Stampa HTML (chiamata selezionata)"));
    StampaHTMLSelezione2->setObjectName(QStringLiteral("StampaHTMLSelezione2"));
    connect(StampaHTMLselezione1, &QAction::triggered, this, CommandGuard::slot(this, &TFFMAIN::StampaHTMLselezione1Click));
    connect(StampaHTMLSelezione2, &QAction::triggered, this, CommandGuard::slot(this, &TFFMAIN::StampaHTMLSelezione2Click));
    BBStampa->setDropDownMenu(PopupMenu1);
}

void TFFMAIN::createExport()
{
    ListExport = new CallListExport(cxGrid1DBTableView1, this);
    Esporta1 = new QAction(QStringLiteral("Esporta..."), this);
    Esporta1->setObjectName(QStringLiteral("Esporta1"));
    Esporta1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // With WindowShortcut context, Ctrl+E works from any widget in the window.
    Esporta1->setShortcutContext(Qt::WindowShortcut);
    addAction(Esporta1);
    connect(Esporta1, &QAction::triggered, this, CommandGuard::slot(this, &TFFMAIN::Esporta1Click));
    // The grid's context menu runs the same export as the Ctrl+E action.
    cxGrid1DBTableView1->contextMenu()->setExportCommand([this] { Esporta1Click(); });
}

void TFFMAIN::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on every show, so each time the window appears the focus goes back to
    // Inserisci.
    CommandGuard::run([this] { FormShow(); });
}

void TFFMAIN::FormShow()
{
    BBInserisci->setFocus();
}

void TFFMAIN::BBInserisciClick()
{
    MemTable *store = DM1->ScadData;
    // The bookmark brings the store's cursor back to the record that was current before the editor
    // ran, wherever the editor left it.
    const Bookmark before = store->bookmark();
    FMFSCAD->OpenForInsert();
    store->gotoBookmark(before);
}

bool TFFMAIN::hasCurrentCall() const
{
    // The grid keeps the store's cursor on its focused call; a focused group row or an empty
    // list leaves the commands without one, as an empty store does.
    return DM1->ScadData->recordCount() > 0 && cxGrid1DBTableView1->controller()->hasCurrentRecord();
}

void TFFMAIN::BBModificaClick()
{
    MemTable *store = DM1->ScadData;
    if (!hasCurrentCall())
        return;
    const Bookmark before = store->bookmark();
    FMFSCAD->OpenForModify();
    store->gotoBookmark(before);
}

void TFFMAIN::BBCancellaClick()
{
    MemTable *store = DM1->ScadData;
    if (!hasCurrentCall())
        return;
    // Only a confirmed deletion removes the current record; answering no leaves the store
    // untouched.
    if (MessageBoxes::confirm(QStringLiteral("Confermi cancellazione nominativo ?"), this))
        store->remove();
}

void TFFMAIN::BBEsciClick()
{
    close();
}

void TFFMAIN::StampaHTMLselezione1Click()
{
    printHtml(true);
}

void TFFMAIN::StampaHTMLSelezione2Click()
{
    printHtml(false);
}

void TFFMAIN::printHtml(bool allRows)
{
    // The progress lets events through: a second print asked meanwhile is not started.
    if (DM1->ScadData->recordCount() == 0 || m_printing)
        return;
    if (allRows && !confirmLongPrint())
        return;
    // The flag is reset on every return below, including a failed export.
    const QScopedValueRollback printing(m_printing, true);
    // Printing only the selection counts as one call, so it never reaches the progress threshold
    // unless that is 1 or less.
    const int calls = allRows ? cxGrid1DBTableView1->controller()->recordCount() : 1;
    const BusyCursor busy;
    PrintProgress progress(this, calls >= m_printLimits.progressFrom);
    GridHtmlExport::Steps steps;
    steps.progress = [&progress](int done, int total) { return progress.step(done, total); };
    steps.rowsPerStep = m_printLimits.rowsPerStep;
    // On failure nothing is opened; on success the file is opened by its bare name with
    // ProgramFolder as the working directory.
    if (!GridHtmlExport::exportToFile(ProgramFolder + PrintFileName, cxGrid1, true, allRows, QStringLiteral("html"),
                                      printHeading(allRows), DM1->filesPermissions(), steps))
        return;
    ShellOpen(PrintFileName, QString(), ProgramFolder, ShowNormal);
}

bool TFFMAIN::confirmLongPrint() const
{
    const GridDataController *c = cxGrid1DBTableView1->controller();
    const int calls = c->recordCount();
    // Lists at or under the limit are printed without asking.
    if (calls <= m_printLimits.askAbove)
        return true;
    // Every group is printed open, each with its group row and its footer.
    const int pages = GridHtmlExport::paperPages(cxGrid1, calls, c->groupCount(), c->groupCount());
    // The Italian locale groups thousands with dots, so 12345 calls read as "12.345".
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    return MessageBoxes::confirm(QStringLiteral("La stampa comprende %1 chiamate, circa %2 pagine: il browser potrebbe "
                                                "impiegare molto tempo ad aprirla o non riuscirci. Continuare ?")
                                     .arg(italian.toString(calls), italian.toString(pages)),
                                 const_cast<TFFMAIN *>(this));
}

QString TFFMAIN::printHeading(bool allRows) const
{
    const MemTable *store = DM1->ScadData;
    QStringList parts{QStringLiteral("Chiamate di assistenza tecnica"),
                      store->regionalSettings().format(DateTimeKey::fromDateTime(DateTimeKey::now()))};
    const GridBandedTableView *v = cxGrid1DBTableView1;
    if (allRows) {
        const int calls = v->controller()->recordCount();
        // Singular or plural by count: 1 gives "1 chiamata", 250 gives "250 chiamate".
        parts << QString::number(calls) + (calls == 1 ? QStringLiteral(" chiamata") : QStringLiteral(" chiamate"));
    } else {
        parts << QStringLiteral("chiamata selezionata");
    }
    // A filter that is defined but switched off is left out of the heading.
    const QString filter = v->isFilterEnabled() ? v->filterText() : QString();
    if (!filter.isEmpty())
        parts << QStringLiteral("Filtro: ") + filter;
    if (!v->findText().isEmpty())
        parts << QStringLiteral("Trova: \"") + v->findText() + QLatin1Char('"');
    // Example: "Chiamate di assistenza tecnica - <date> - 3 chiamate - Trova: "rossi"", when only
    // a find text is set.
    return parts.join(QStringLiteral(" - "));
}

void TFFMAIN::Esporta1Click()
{
    ListExport->run();
}

void TFFMAIN::BBHelpClick()
{
    openDocument(QStringLiteral("calhelp.pdf"));
}

void TFFMAIN::BBInformaClick()
{
    openDocument(QStringLiteral("calinfo.pdf"));
}

void TFFMAIN::openDocument(const QString &name)
{
    // isFile rejects a directory of the same name, which counts as missing; with no document and
    // no FFINFO, nothing happens.
    if (QFileInfo(ProgramFolder + name).isFile())
        ShellOpen(name, QString(), ProgramFolder, ShowNormal);
    else if (FFINFO)
        FFINFO->exec();
}
