#pragma once

class GridBandedTableView;
class GridControl;
class GridStyle;
class GridStyleRepository;
class QPalette;
class TDM1;

// Builds the call list of the main window in a grid: its styles, its two bands, a column for every
// field of the calls, the count of a group's calls under Nome and what the user may do in it. The
// window and the grid's benchmarks lay the list out here.
class CallListBuilder
{
public:
    struct Styles
    {
        GridStyle *header = nullptr;       // cxStyle1: band headers and the indicator
        GridStyle *footer = nullptr;       // cxStyle3: group footers
        GridStyle *content = nullptr;      // cxStyle10: most cells
        GridStyle *columnHeader = nullptr; // cxStyle13: column headers
        GridStyle *keyContent = nullptr;   // cxStyle14: the cells read first (name, phone, planned date)
    };

    // Names grid as the main window's form does and gives it the call list's level and view, styled
    // in repository from the grid's palette and laid out over dm's fields; binding it is the
    // caller's. The styles made are handed back through styles when asked for.
    static GridBandedTableView *create(GridControl *grid, GridStyleRepository *repository, const TDM1 &dm,
                                       Styles *styles = nullptr);

private:
    // The five styles, named as the window's form names them, in colours of palette.
    static Styles createStyles(GridStyleRepository *repository, const QPalette &palette);

    // Lays out view, new and without bands or columns, over the fields of dm's calls. Columns and
    // the summary group are named after the view. Binding it to the calls is left to the caller.
    static void layOut(GridBandedTableView *view, const Styles &styles, const TDM1 &dm);
};
