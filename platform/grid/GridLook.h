#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <vector>

class GridColumn;
class GridStyle;

// The font and colours of every part of a banded view and of every column, worked out once from
// the styles, the view's font and its palette, for the painter and the export alike. Where a
// style sets a font or a colour it wins; elsewhere the view's font and palette show through. A
// column's own header or content style wins over the view's.
class GridLook
{
public:
    struct Part
    {
        QFont font;
        QColor background;
        QColor text;
    };
    // The view's own styles; any may be null.
    struct Styles
    {
        const GridStyle *header = nullptr;
        const GridStyle *indicator = nullptr;
        const GridStyle *footer = nullptr;
        const GridStyle *content = nullptr;
    };

    GridLook(const QFont &font, const QPalette &palette, const Styles &styles, const std::vector<GridColumn *> &columns);

    const QFont &font() const { return m_font; }
    const QPalette &palette() const { return m_palette; }

    // The cells of a column, and its header (also its item in the group-by box).
    const Part &cell(int column) const { return m_cells[size_t(column)]; }
    const Part &columnHeader(int column) const { return m_headers[size_t(column)]; }
    const Part &footer() const { return m_footer; }
    // Its text colour is the focus arrow's.
    const Part &indicator() const { return m_indicator; }
    // Band headers, group rows, the caption a header drag carries, and the gaps between footer
    // cells and header cells.
    const Part &button() const { return m_button; }
    // The group-by box behind its items, and its hint while no column is grouped.
    const Part &groupByBox() const { return m_groupByBox; }
    // The empty space around and below the rows, the group indent among them.
    const Part &background() const { return m_background; }
    // A focused row while the view shows its selection.
    const Part &focused() const { return m_focused; }
    QColor gridLine() const { return QColor(192, 192, 192); }

private:
    Part part(const GridStyle *style, QPalette::ColorRole back, QPalette::ColorRole fore) const;

    QFont m_font;
    QPalette m_palette;
    std::vector<Part> m_cells;
    std::vector<Part> m_headers;
    Part m_footer;
    Part m_indicator;
    Part m_button;
    Part m_groupByBox;
    Part m_background;
    Part m_focused;
};
