#pragma once

#include <QPoint>
#include <optional>
#include <vector>

class GridColumn;
class GridLayout;

// Where a column or a band dropped on a view's headers lands, and the columns' places after a
// move: the line under the drop, before the first column whose middle lies right of it.
class GridColumnArranger
{
public:
    struct Place
    {
        int band;
        int line;
        int place; // -1: after the last
    };

    GridColumnArranger(const GridLayout &layout, const std::vector<GridColumn *> &columns)
        : m_layout(layout), m_columns(columns)
    {
    }

    // Nothing when pos is off the column headers' lines or off every band.
    std::optional<Place> columnDrop(int column, QPoint pos) const;
    // The column goes to its place; the columns of the line it left close up.
    void moveColumn(int column, const Place &to) const;
    // The bands' order after band is dropped at pos, as their indexes before; empty when it
    // stays (off the band headers, on itself, or among the bands of the other part).
    std::vector<int> bandOrderAfterDrop(int band, QPoint pos) const;

private:
    std::vector<GridColumn *> lineWithout(const GridColumn *moved, int band, int line) const;

    const GridLayout &m_layout;
    const std::vector<GridColumn *> &m_columns;
};
