#pragma once

#include "GridTable.h"
#include "SampleCall.h"

#include "platform/memdata/DataSource.h"
#include "platform/memdata/RegionalSettings.h"

#include <QTest>

// A handful of calls of several provinces and towns, with a blank date among them.
inline const QStringList sampleCalls = {
    "rossi|MI|Milano|2024-03-01|Anna", "Bianchi|TO|Torino|2023-01-05|", "verdi|MI|Monza|2024-01-01|",
    "alfa|RM|Roma|2022-12-31|",        "neri|TO|Torino||",             "bianchi|MI|Milano|2024-03-01|",
};

// The caption above the scrolling band.
inline const QString listBandCaption = QStringLiteral(
    "CALLISTRO - Chiamate di assistenza tecnica (Versione freeware) - Callistro - archivio delle chiamate di "
    "assistenza - http://callistro.example");

// A list of the size and shape of a real one: two bands, a fixed one of four lines and a wide one,
// a column for each of two dozen fields, five styles, a count under Nome for groups of four of
// them. Nome, PR, Localita, D.H.Richiesta and the hidden Riferimento are the columns the tests handle.
namespace ListLayout {

inline const QStringList fields = {
    "RagioneSociale text 70", "Indirizzo text 50",   "cap text 9",          "Localita text 60",
    "Provincia text 2",       "PartitaIva text 16",  "CodiceFiscale text 16", "Riferimento1 text 25",
    "Telefono1 text 30",      "Fax1 text 30",        "email1 text 60",      "dataorichiesta datetime",
    "dataointervento datetime", "produttore text 50", "distributore text 50", "tipoarticolo text 30",
    "articolo text 30",       "matricola text 30",   "dataacquisto datetime", "ingaranzia text 1",
    "desproblema text 300",   "desdifetto text 300", "espletata text 1",    "NumScad text 20",
};

inline const QStringList styles = {
    "header cxStyle1 Midlight MS_Sans_Serif 11 normal WindowText",
    "footer cxStyle3 Midlight Tahoma 12 bold #008000",
    "content cxStyle10 Base HE_TERMINAL 12 normal #00008a",
    "columnHeader cxStyle13 Midlight Tahoma 12 bold #00008a",
    "keyContent cxStyle14 ToolTipBase HE_TERMINAL 12 normal #00008a",
};

inline const QStringList bands = {"324 fixed", "917 " + listBandCaption};

inline const QStringList columns = {
    "RecId 0.0.0 - hidden plain",
    "RagioneSociale 0.1.0 147 key middle | Nome",
    "Indirizzo 0.2.0 243",
    "cap 0.3.0 62 | CAP",
    "Localita 0.3.1 236",
    "Provincia 0.3.2 41 | PR",
    "Riferimento1 1.0.0 183 hidden | Riferimento",
    "Telefono1 0.0.2 166 key | Telefono",
    "Fax1 1.0.1 194 hidden | Fax 1",
    "CodiceFiscale 1.1.4 170 | Codice Fiscale",
    "PartitaIva 1.1.3 144 | Partita Iva",
    "NumScad 1.0.2 - hidden",
    "dataorichiesta 1.0.3 154 | D.H.Richiesta",
    "dataointervento 0.0.1 138 key | D.H.Prev.INT.",
    "produttore 1.0.4 183 | Produttore",
    "distributore 1.0.5 580 | Distributore",
    "tipoarticolo 1.1.0 154 | Tipo Articolo",
    "articolo 1.1.1 183 | Articolo",
    "matricola 1.1.2 266 | Matricola",
    "dataacquisto 1.3.1 134 | Data Acquisto",
    "ingaranzia 1.3.0 20 | In Garanzia (S/N)",
    "desproblema 1.2.0 509 | Descrizione del problema",
    "desdifetto 1.3.2 763 | Descrizione del difetto",
    "espletata 0.0.3 20 key | Espletata (E/N)",
};

inline const QStringList summary = {
    "link RagioneSociale cap Localita Provincia",
    "count NumScad under RagioneSociale #####",
};

inline const QString options = QStringLiteral(
    "no-editing no-inserting no-delete-confirmation hide-selection indicator quick-customization group-footers-always");

} // namespace ListLayout

// The list's table, each record given as "name|prov|town|yyyy-MM-dd|contact"; the other fields
// stay empty.
struct ListData : SampleTable
{
    explicit ListData(const QStringList &records = {})
    {
        table.setObjectName(QStringLiteral("ScadData"));
        GridTable::addFields(table, ListLayout::fields);
        name = field("RagioneSociale");
        prov = field("Provincia");
        town = field("Localita");
        when = field("dataorichiesta");
        contact = field("Riferimento1");
        // Dates read and written as dd/MM/yyyy whatever the environment.
        table.setRegionalSettings(RegionalSettings());
        fill(records);
    }

    MemField *field(const char *name) const { return table.fieldByName(QString::fromLatin1(name)); }
};

// The list laid out in a grid named as the main window's form names it, shown, over the given calls.
struct ListFixture
{
    ListData data;
    GridStyleRepository styles;
    GridControl grid;
    GridBandedTableView *view;
    GridColumn *nome, *prov, *town, *when, *contact;

    explicit ListFixture(const QStringList &records = sampleCalls) : data(records)
    {
        grid.setObjectName(QStringLiteral("cxGrid1"));
        view = grid.createLevel(QStringLiteral("cxGrid1Level1"))->createBandedTableView(QStringLiteral("cxGrid1DBTableView1"));
        const std::map<QString, GridStyle *> made = GridTable::addStyles(styles, grid.palette(), ListLayout::styles);
        GridTable::addBands(view, ListLayout::bands);
        GridTable::addColumns(view, made, ListLayout::columns);
        GridTable::addSummary(view, ListLayout::summary);
        view->setOptions(GridTable::optionsOf(ListLayout::options));
        view->setFooterStyle(made.at(QStringLiteral("footer")));
        view->setHeaderStyle(made.at(QStringLiteral("header")));
        view->setIndicatorStyle(made.at(QStringLiteral("header")));
        nome = columnOf(data.name);
        prov = columnOf(data.prov);
        town = columnOf(data.town);
        when = columnOf(data.when);
        contact = columnOf(data.contact);
        view->setDataSource(&data.source);
        grid.resize(900, 500);
        grid.show();
        view->setFocus();
        if (!QTest::qWaitForWindowExposed(&grid))
            qWarning("grid not exposed");
    }

    GridColumn *columnOf(const MemField *field) const
    {
        GridColumn *c = view->columnByField(field->fieldName());
        if (!c)
            qFatal("the list has no column for %s", qPrintable(field->fieldName()));
        return c;
    }

    int indexOf(const GridColumn *c) const
    {
        for (int i = 0; i < view->columnCount(); ++i) {
            if (view->column(i) == c)
                return i;
        }
        return -1;
    }
};
