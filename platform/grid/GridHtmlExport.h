#pragma once

#include <QFileDevice>
#include <QString>
#include <functional>

class GridControl;

// Writes the grid's view as one HTML page: band and column headers, every record as many lines
// as on screen with each cell spanning what it spans there, group rows and footers, one style
// class for each look of a cell. The page is streamed to a QSaveFile, so a failed export leaves
// any earlier file as it was and raises DataError with the component text for it.
class GridHtmlExport
{
public:
    // How a long print goes: progress is told the rows written of all after every step of
    // rowsPerStep rows (events may be processed there), and ends the print by giving false.
    struct Steps
    {
        std::function<bool(int done, int total)> progress;
        int rowsPerStep = 8192;
    };

    // allRows: every row the view holds (filtered, sorted, grouped, with its footers); otherwise
    // the focused row, after the group rows leading to it (a focused group row with all beneath
    // it, without footers). expandGroups opens the printed groups first, and they stay open.
    // extension, when given, replaces the file name's own. heading, when given, is one line of
    // plain text above the table. permissions, when given, are the page's (as the system makes a
    // new file otherwise). False when the progress or a stop request ended the print: then no
    // page is written and any earlier one stays as it was.
    static bool exportToFile(const QString &fileName, GridControl *grid, bool expandGroups, bool allRows,
                             const QString &extension = QStringLiteral("html"), const QString &heading = QString(),
                             QFileDevice::Permissions permissions = {});
    static bool exportToFile(const QString &fileName, GridControl *grid, bool expandGroups, bool allRows,
                             const QString &extension, const QString &heading, QFileDevice::Permissions permissions,
                             const Steps &steps);

    // About how many landscape sheets a print of so many records, group rows and footers takes
    // in the view's present layout.
    static int paperPages(const GridControl *grid, int records, int groupRows = 0, int footers = 0);

    // The width in pixels that a landscape page of either A4 or Letter paper prints across.
    static constexpr int PrintableWidth = 990;

    // The name written by exportToFile.
    static QString outputFileName(const QString &fileName, const QString &extension);
};
