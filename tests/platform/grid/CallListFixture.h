#pragma once

#include "CallListData.h"

#include "platform/grid/GridBandedTableView.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridStyleRepository.h"
#include "ui/CallListView.h"

#include <QTest>

// A handful of calls of several provinces and towns, with a blank date among them.
inline const QStringList sampleCalls = {
    "rossi|MI|Milano|2024-03-01|Anna", "Bianchi|TO|Torino|2023-01-05|", "verdi|MI|Monza|2024-01-01|",
    "alfa|RM|Roma|2022-12-31|",        "neri|TO|Torino||",             "bianchi|MI|Milano|2024-03-01|",
};

// What the program writes above the scrolling band.
inline const QString callListBandCaption = QStringLiteral(
    "CALLISTRO - Chiamate di assistenza tecnica (Versione freeware) - Callistro - archivio delle chiamate di "
    "assistenza - http://callistro.example");

// The program's call list, laid out by the program's own definition, over the given calls:
// Nome, PR, Localita, D.H.Richiesta and the hidden Riferimento are the columns the tests handle.
struct CallListFixture
{
    CallListData data;
    GridStyleRepository styles;
    GridControl grid;
    GridBandedTableView *view;
    GridColumn *nome, *prov, *town, *when, *contact;

    explicit CallListFixture(const QStringList &records = sampleCalls) : data(records)
    {
        view = CallListView::create(&grid, &styles, data.dm);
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
            qFatal("the call list has no column for %s", qPrintable(field->fieldName()));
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
