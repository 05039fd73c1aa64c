/*
 * Builds the main window's call list in a grid: create() names the grid, gives it a level and a
 * banded view, makes five styles from the grid's palette, and then lays the view out. The layout
 * runs in a fixed order: bands, columns, the summary group, then the view options. Columns are
 * placed by band index and take the styles just made. The summary and the Nome alignment look
 * columns up by field name, so they need the columns to exist already. The styles can be handed
 * back to the caller, which binds the view to the calls itself.
 */
#include "CallListBuilder.h"

#include "CalStart.h"
#include "data/UDM1.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridLevel.h"
#include "platform/grid/GridStyle.h"
#include "platform/grid/GridStyleRepository.h"
#include "platform/grid/GridSummaryGroup.h"
#include "platform/grid/GridSummaryItem.h"
#include "platform/grid/GridViewOptions.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"

#include <QPalette>

namespace {

// One row of the column table: the field it shows, its header caption, its place in the view as
// band, line and place within the line, its width, whether it is shown, and the style of its
// cells.
struct Column
{
    const MemField *field;
    const char *caption; // null: the header shows the field's name
    int band, line, place, width;
    bool visible;
    // Null leaves the column's content style unset. In the table below, only the hidden record-id
    // column passes null.
    GridStyle *content;
};

// The caption above the scrolling band.
QString bandCaption()
{
    // The main band's header reads as the product line, then the maker's credit, then its address,
    // joined by " - ".
    return QStringLiteral("CALLISTRO - Chiamate di assistenza tecnica (Versione freeware)") + u" - "
           + TFFMAIN::MakerCredit + u" - " + TFFMAIN::MakerAddress;
}

// Columns give their band by index, so the bands are made in that order: band 0 is the fixed left
// band, 324 wide, and band 1 is the scrolling band with the caption, 917 wide.
void addBands(GridBandedTableView *view)
{
    GridBand *fixedBand = view->createBand();
    fixedBand->setWidth(324);
    fixedBand->setFixed(GridBand::Fixed::Left);
    GridBand *mainBand = view->createBand();
    mainBand->setWidth(917);
    mainBand->setCaption(bandCaption());
}

void addColumns(GridBandedTableView *view, const CallListBuilder::Styles &s, const TDM1 &dm)
{
    // Columns that start hidden keep the grid's default width.
    const int dflt = GridColumn::DefaultWidth;
    const Column columns[] = {
        {dm.ScadData->recIdField(), nullptr, 0, 0, 0, dflt, false, nullptr},
        {dm.ScadDataRagioneSociale, "Nome", 0, 1, 0, 147, true, s.keyContent},
        {dm.ScadDataIndirizzo, nullptr, 0, 2, 0, 243, true, s.content},
        {dm.ScadDatacap, "CAP", 0, 3, 0, 62, true, s.content},
        {dm.ScadDataLocalita, nullptr, 0, 3, 1, 236, true, s.content},
        {dm.ScadDataProvincia, "PR", 0, 3, 2, 41, true, s.content},
        {dm.ScadDataRiferimento1, "Riferimento", 1, 0, 0, 183, false, s.content},
        {dm.ScadDataTelefono1, "Telefono", 0, 0, 2, 166, true, s.keyContent},
        {dm.ScadDataFax1, "Fax 1", 1, 0, 1, 194, false, s.content},
        {dm.ScadDataCodiceFiscale, "Codice Fiscale", 1, 1, 4, 170, true, s.content},
        {dm.ScadDataPartitaIva, "Partita Iva", 1, 1, 3, 144, true, s.content},
        {dm.ScadDataNumScad, nullptr, 1, 0, 2, dflt, false, s.content},
        {dm.ScadDatadataorichiesta, "D.H.Richiesta", 1, 0, 3, 154, true, s.content},
        {dm.ScadDatadataointervento, "D.H.Prev.INT.", 0, 0, 1, 138, true, s.keyContent},
        {dm.ScadDataproduttore, "Produttore", 1, 0, 4, 183, true, s.content},
        {dm.ScadDatadistributore, "Distributore", 1, 0, 5, 580, true, s.content},
        {dm.ScadDatatipoarticolo, "Tipo Articolo", 1, 1, 0, 154, true, s.content},
        {dm.ScadDataarticolo, "Articolo", 1, 1, 1, 183, true, s.content},
        {dm.ScadDatamatricola, "Matricola", 1, 1, 2, 266, true, s.content},
        {dm.ScadDatadataacquisto, "Data Acquisto", 1, 3, 1, 134, true, s.content},
        {dm.ScadDataingaranzia, "In Garanzia (S/N)", 1, 3, 0, 20, true, s.content},
        {dm.ScadDatadesproblema, "Descrizione del problema", 1, 2, 0, 509, true, s.content},
        {dm.ScadDatadesdifetto, "Descrizione del difetto", 1, 3, 2, 763, true, s.content},
        {dm.ScadDataespletata, "Espletata (E/N)", 0, 0, 3, 20, true, s.keyContent},
    };
    for (const Column &c : columns) {
        const QString field = c.field->fieldName();
        // Each column is named from the view's name plus its field name, so the names stay unique
        // within one view.
        GridColumn *column = view->createColumn(view->objectName() + field);
        column->setFieldName(field);
        if (c.caption)
            column->setCaption(QString::fromLatin1(c.caption));
        column->setPosition(c.band, c.line, c.place);
        column->setWidth(c.width);
        column->setVisible(c.visible);
        // Every column header gets the columnHeader style, whatever its band.
        column->setHeaderStyle(s.columnHeader);
        if (c.content)
            column->setContentStyle(c.content);
    }
    // Runs after the loop because it finds the Nome column by its field name.
    view->columnByField(dm.ScadDataRagioneSociale->fieldName())->setHeaderVerticalAlignment(Qt::AlignVCenter);
}

// Grouped by the name or a part of the address, each group counts its calls under Nome.
void addSummary(GridBandedTableView *view, const TDM1 &dm)
{
    GridSummaryGroup *summary = view->createSummaryGroup(view->objectName() + QStringLiteral("SummaryGroup"));
    // Grouping by any of these four columns shows the group's summary.
    for (const MemField *f : {dm.ScadDataRagioneSociale, dm.ScadDatacap, dm.ScadDataLocalita, dm.ScadDataProvincia})
        summary->addLink(view->columnByField(f->fieldName()));
    GridColumn *nome = view->columnByField(dm.ScadDataRagioneSociale->fieldName());
    // Counts NumScad values in the group and shows the count under the Nome column, which is
    // visible, since the NumScad column is hidden.
    summary->addItem(GridSummaryItem{dm.ScadDataNumScad->fieldName(), GridSummaryItem::Kind::Count, QStringLiteral("#####"), nome});
}

void setOptions(GridBandedTableView *view, const CallListBuilder::Styles &s)
{
    GridViewOptions options;
    // The list is read-only: calls are added and changed through the window's commands, not in the
    // grid.
    options.editing = false;
    options.inserting = false;
    options.deletingConfirmation = false;
    options.hideSelection = true;
    options.indicator = true;
    options.columnsQuickCustomization = true;
    // Footers stay visible so that each group always shows its count.
    options.groupFooters = GridViewOptions::GroupFooters::AlwaysVisible;
    view->setOptions(options);
    view->setFooterStyle(s.footer);
    view->setHeaderStyle(s.header);
    // The row indicator uses the same style as the band headers.
    view->setIndicatorStyle(s.header);
}

} // namespace

GridBandedTableView *CallListBuilder::create(GridControl *grid, GridStyleRepository *repository, const TDM1 &dm,
                                          Styles *styles)
{
    // The grid, level and view get the names the window's form uses for them.
    grid->setObjectName(QStringLiteral("cxGrid1"));
    GridBandedTableView *view =
        grid->createLevel(QStringLiteral("cxGrid1Level1"))->createBandedTableView(QStringLiteral("cxGrid1DBTableView1"));
    // The styles are made before the layout because the columns refer to them.
    const Styles made = createStyles(repository, grid->palette());
    layOut(view, made, dm);
    if (styles)
        *styles = made;
    return view;
}

CallListBuilder::Styles CallListBuilder::createStyles(GridStyleRepository *repository, const QPalette &palette)
{
    const QColor darkBlue(0, 0, 138);
    // Each style is created under its given name in the repository. pixels sets the font size in
    // pixels, and bold sets the weight.
    auto style = [repository](const char *name, const QColor &background, const char *face, int pixels, bool bold,
                              const QColor &text) {
        GridStyle *s = repository->createStyle(QString::fromLatin1(name));
        s->setBackground(background);
        s->setFont(QString::fromLatin1(face), pixels, bold);
        s->setTextColor(text);
        return s;
    };
    Styles s;
    // Backgrounds come from the palette, so they follow the desktop's colours; the text colours
    // are fixed, except the header's.
    s.header = style("cxStyle1", palette.color(QPalette::Midlight), "MS Sans Serif", 11, false,
                     palette.color(QPalette::WindowText));
    s.footer = style("cxStyle3", palette.color(QPalette::Midlight), "Tahoma", 12, true, QColor(0, 128, 0));
    s.content = style("cxStyle10", palette.color(QPalette::Base), "HE_TERMINAL", 12, false, darkBlue);
    s.columnHeader = style("cxStyle13", palette.color(QPalette::Midlight), "Tahoma", 12, true, darkBlue);
    s.keyContent = style("cxStyle14", palette.color(QPalette::ToolTipBase), "HE_TERMINAL", 12, false, darkBlue);
    return s;
}

void CallListBuilder::layOut(GridBandedTableView *view, const Styles &styles, const TDM1 &dm)
{
    // The order matters: bands come before the columns that point at them, and the columns come
    // before the summary, which looks them up.
    addBands(view);
    addColumns(view, styles, dm);
    addSummary(view, dm);
    setOptions(view, styles);
}
