/*
 * Works out each column's cell and header look, and the look of each view-wide part, once at
 * construction; each one goes through part(). part() takes a style's font or colour where the
 * style sets one, and otherwise the view's font and the given palette role. The per-column vectors
 * follow the order of the columns passed in, so cell(i) and columnHeader(i) index them in that
 * order.
 */
#include "GridLook.h"

#include "GridColumn.h"
#include "GridStyle.h"

GridLook::GridLook(const QFont &font, const QPalette &palette, const Styles &styles,
                   const std::vector<GridColumn *> &columns)
    : m_font(font), m_palette(palette)
{
    m_cells.reserve(columns.size());
    m_headers.reserve(columns.size());
    for (const GridColumn *c : columns) {
        // A column's own style replaces the view's style as a whole. A font or colour the column's
        // style leaves unset falls back to the view's font and palette, not to the view's content
        // or header style.
        m_cells.push_back(part(c->contentStyle() ? c->contentStyle() : styles.content, QPalette::Base, QPalette::Text));
        m_headers.push_back(part(c->headerStyle() ? c->headerStyle() : styles.header, QPalette::Button, QPalette::ButtonText));
    }
    m_footer = part(styles.footer, QPalette::Light, QPalette::Text);
    m_indicator = part(styles.indicator, QPalette::Button, QPalette::WindowText);
    m_button = part(nullptr, QPalette::Button, QPalette::ButtonText);
    m_groupByBox = part(nullptr, QPalette::Dark, QPalette::Light);
    m_background = part(nullptr, QPalette::Base, QPalette::Text);
    m_focused = part(nullptr, QPalette::Highlight, QPalette::HighlightedText);
}

GridLook::Part GridLook::part(const GridStyle *style, QPalette::ColorRole back, QPalette::ColorRole fore) const
{
    Part p;
    p.font = style && style->hasFont() ? style->font() : m_font;
    p.background = style && style->background().isValid() ? style->background() : m_palette.color(back);
    p.text = style && style->textColor().isValid() ? style->textColor() : m_palette.color(fore);
    return p;
}
