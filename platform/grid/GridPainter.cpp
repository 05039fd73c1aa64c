/*
 * Paints a banded grid from a scene that holds the layout, the look, the rows, the columns, the
 * bands, the grouped columns and optional find and drag-ghost state. paint fills the background,
 * then draws the rows, the headers, the group-by box and the ghost in that order, so each later
 * layer covers the earlier ones where they overlap. Rows and headers are drawn in two passes. The
 * scrolling bands come first, clipped to the area right of the fixed ones, and the fixed bands are
 * drawn over them. The rect helpers are static and need only the layout and look, so they can be
 * called without a painter.
 */
#include "GridPainter.h"

#include "GridBand.h"
#include "GridColumn.h"
#include "GridDataController.h"
#include "GridFind.h"
#include "GridLook.h"

#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

using RowKind = GridDataController::RowKind;

// Side of the square plus/minus box at the left of a group row, in pixels; the group caption
// starts ExpandButtonSize + 10 pixels into the row.
constexpr int ExpandButtonSize = 9;
// Behind the characters a find matched: a marker's yellow, which dark text reads well on.
constexpr QRgb FindMatchColor = qRgb(255, 214, 90);
constexpr int CaptionMargin = 3; // left of a header's caption

// A raised bevel one pixel wide, as every panel of the windows has one.
void drawRaised(QPainter &p, const QRect &r, const QPalette &pal)
{
    // The sunken flag is false and the line width is 1. No fill brush is passed, so the inside
    // keeps whatever the caller filled it with.
    qDrawShadePanel(&p, r, pal, false, 1);
}

// The style's own small triangle, in one colour whichever role the style takes it from.
void drawArrow(QPainter &p, const QStyle *style, QStyle::PrimitiveElement arrow, const QRect &r, const QColor &colour)
{
    // A fresh option carries a default palette, and only the three text roles are overwritten;
    // State_Enabled stops the style from drawing the arrow greyed out.
    QStyleOption option;
    option.rect = r;
    option.state = QStyle::State_Enabled;
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        option.palette.setColor(role, colour);
    style->drawPrimitive(arrow, &option, &p);
}

// Right of r, where the caption leaves room for it.
QRect sortArrowRect(const QRect &r)
{
    // A 9x9 box whose right edge sits 4 pixels inside r and which is centred vertically. For
    // example, with r.right() at 179 the arrow spans x 167 to 175.
    return QRect(r.right() - 12, r.center().y() - 4, 9, 9);
}

QStyle::PrimitiveElement sortArrow(Qt::SortOrder order)
{
    return order == Qt::AscendingOrder ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
}

int groupByItemWidth(const GridLook &look, const std::vector<GridColumn *> &columns, int column)
{
    // A column of -1 stands for a level with no column: it gets the view's font and an empty
    // caption, so the item is 28 pixels wide. The 28 pixels cover the 4-pixel left and 16-pixel
    // right insets that the group-by box draws its text in.
    const QFontMetrics fm(column >= 0 ? look.columnHeader(column).font : look.font());
    return fm.horizontalAdvance(column >= 0 ? columns[size_t(column)]->displayCaption() : QString()) + 28;
}

} // namespace

QRect GridPainter::filterButtonRect(const GridLayout &layout, const GridLook &look, const GridColumn &column, int index)
{
    const QRect r = layout.columnHeaderRect(index);
    // Columns without a field get no button. An empty header rect, for a column that is not shown,
    // also yields none.
    if (r.isEmpty() || !column.field())
        return {};
    // Every header has one, the narrow ones too. Clear of the sizing edge, so the two never
    // compete for a press, unless only a place nearer the edge leaves the caption room beside it.
    const int size = std::max(std::min({r.height() - 4, 14, r.width() - 2}), 0);
    const int caption = QFontMetrics(look.columnHeader(index).font).horizontalAdvance(column.displayCaption());
    int margin = 4;
    // The gap from the right edge drops from 4 to 1 when the caption, the button and their margins
    // overflow the header. For example, width 60, caption 40 and size 14 give 60 - 3 - 40 - 1 - 14
    // - 4 = -2, so the margin becomes 1.
    if (r.width() - CaptionMargin - caption - 1 - size - margin < 0)
        margin = 1;
    // Keeps the button inside a header narrower than the button plus its margin.
    margin = std::min(margin, std::max(r.width() - size, 0));
    return QRect(r.right() - margin - size + 1, r.center().y() - size / 2, size, size);
}

QRect GridPainter::groupByItemRect(const GridLayout &layout, const GridLook &look, const std::vector<GridColumn *> &columns,
                                   const std::vector<int> &groupedColumns, int level)
{
    const int height = layout.metrics().headerLineHeight;
    // Each item starts after every earlier item's width plus GroupByMargin, and each level sits
    // half a header line lower, forming a staircase. groupedColumns needs at least level + 1
    // entries.
    int x = GroupByMargin;
    for (int l = 0; l < level; ++l)
        x += groupByItemWidth(look, columns, groupedColumns[size_t(l)]) + GroupByMargin;
    return QRect(x, GroupByMargin + level * (height / 2), groupByItemWidth(look, columns, groupedColumns[size_t(level)]),
                 height);
}

QRect GridPainter::expandButtonRect(const QRect &groupRow)
{
    // The box is 4 pixels in from the group row's left edge and centred vertically on the row.
    return QRect(groupRow.left() + 4, groupRow.center().y() - ExpandButtonSize / 2, ExpandButtonSize, ExpandButtonSize);
}

void GridPainter::paint(QPainter &p) const
{
    p.fillRect(QRect(QPoint(0, 0), m_scene.layout.viewportSize()), m_scene.look.background().background);
    paintRows(p);
    paintHeaders(p);
    paintGroupByBox(p);
    paintGhost(p);
}

void GridPainter::paintRows(QPainter &p) const
{
    const QRect area = m_scene.layout.rowsRect();
    p.save();
    p.setClipRect(area);
    // The empty-grid hint is drawn 8 pixels below the top of the rows area; the loop below still
    // runs over whatever rowsOnScreen holds.
    if (m_scene.rows.rowCount() == 0) {
        p.setPen(m_scene.look.palette().color(QPalette::WindowText));
        p.drawText(area.adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   ComponentTexts::text(GridTexts::NoDataToDisplay));
    }
    // Each entry holds a row index, its top and its height. The indicator is painted after every
    // row, whatever the row's kind.
    for (const GridLayout::RowGeometry &g : m_scene.rowsOnScreen) {
        switch (m_scene.rows.rowKind(g.row)) {
        case RowKind::Record: paintRecord(p, g.row, g.top); break;
        case RowKind::Group: paintGroupRow(p, g.row, g.top, g.height); break;
        case RowKind::GroupFooter: paintFooter(p, g.row, g.top, g.height); break;
        }
        paintIndicator(p, g.row, g.top, g.height);
    }
    p.restore();
}

void GridPainter::paintRecord(QPainter &p, int row, int top) const
{
    const GridLayout &layout = m_scene.layout;
    // Focus colours the row only while the selection is shown; the indicator arrow marks the
    // focused row either way.
    const bool focused = row == m_scene.rows.focusedRow() && m_scene.showsSelection;
    const QRect rowsArea = layout.rowsRect();
    // Scrolling bands first, clipped beside the fixed ones, then the fixed bands over them.
    for (int pass = 0; pass < 2; ++pass) {
        const bool fixedPass = pass == 1;
        p.save();
        // The scrolling pass is clipped to the scrolling part of the rows area, so scrolled cells
        // pass under the fixed bands and never reach the headers.
        p.setClipRect(fixedPass ? rowsArea : (layout.scrollingClip() & rowsArea));
        for (int c = 0; c < int(m_scene.columns.size()); ++c) {
            const QRect cell = layout.cellRect(c, top);
            // A column is drawn only in the pass that matches its band, and hidden columns come
            // back from cellRect as empty rects.
            if (cell.isEmpty() || layout.isFixedBand(layout.bandOf(c)) != fixedPass)
                continue;
            // Skips cells that lie wholly left or right of the widget.
            if (cell.right() < 0 || cell.left() > width())
                continue;
            // Focus swaps only the background and text colours; the font stays the column's own,
            // which is set a few lines below.
            const GridLook::Part &look = focused ? m_scene.look.focused() : m_scene.look.cell(c);
            p.fillRect(cell, look.background);
            p.setPen(m_scene.look.gridLine());
            // Only the right and bottom grid lines are drawn for each cell, so neighbouring cells
            // share one line and never double it.
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
            p.setFont(m_scene.look.cell(c).font);
            p.setPen(look.text);
            // A text the cell cuts ends in an ellipsis, so that a cut value never reads as whole.
            const QRect textArea = cell.adjusted(2, 0, -2, 0);
            const QString text = p.fontMetrics().elidedText(m_scene.cellText(row, m_scene.columns[size_t(c)]),
                                                            Qt::ElideRight, textArea.width());
            // Matches are sought in the elided text that is actually drawn, so their offsets line
            // up with the glyphs. Painting them before drawText puts the marker behind the
            // characters.
            if (m_scene.find)
                paintFindMatches(p, textArea, text);
            p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        p.restore();
    }
}

void GridPainter::paintFindMatches(QPainter &p, const QRect &textArea, const QString &text) const
{
    const QFontMetrics fm = p.fontMetrics();
    // The marker is one font line high, capped at the cell height, and centred like the
    // AlignVCenter text. For example, an 18-pixel cell with a 15-pixel font gives a top 1 pixel
    // below the cell's top.
    const int height = std::min(textArea.height(), fm.height());
    const int top = textArea.top() + (textArea.height() - height) / 2;
    for (const auto &[start, length] : m_scene.find->matchesIn(text)) {
        // A match's x is the advance of the text before it, measured in the painter's current
        // font, which is the font the text is drawn in; this holds because the text is
        // left-aligned.
        const int left = textArea.left() + fm.horizontalAdvance(text.left(start));
        p.fillRect(QRect(left, top, fm.horizontalAdvance(text.mid(start, length)), height), QColor(FindMatchColor));
    }
}

void GridPainter::paintGroupRow(QPainter &p, int row, int top, int height) const
{
    const QPalette &pal = m_scene.look.palette();
    const int group = m_scene.rows.rowGroup(row);
    const QRect r = m_scene.layout.groupRowRect(m_scene.rows.rowLevel(row), top);
    const bool focused = row == m_scene.rows.focusedRow() && m_scene.showsSelection;
    const GridLook::Part &look = focused ? m_scene.look.focused() : m_scene.look.button();
    // The whole strip right of the indicator is cleared to the background first, so the indent
    // left of the level-shifted group row shows as background.
    p.fillRect(QRect(m_scene.layout.metrics().indicatorWidth, top, width(), height), m_scene.look.background().background);
    p.fillRect(r, look.background);
    p.setPen(m_scene.look.gridLine());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    // Shrinking by one pixel keeps drawRect's outline, which reaches one pixel past a rect's width
    // and height, inside the 9x9 button.
    const QRect box = expandButtonRect(r).adjusted(0, 0, -1, -1);
    p.fillRect(box, pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(box);
    p.setPen(pal.color(QPalette::Text));
    const QPoint c = box.center();
    p.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
    // The horizontal bar is always drawn; while the group is collapsed the vertical bar is added,
    // turning the minus into a plus.
    if (!m_scene.rows.isGroupExpanded(group))
        p.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    p.setFont(m_scene.look.font());
    p.setPen(look.text);
    p.drawText(r.adjusted(ExpandButtonSize + 10, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               m_scene.groupRowText(group));
}

void GridPainter::paintFooter(QPainter &p, int row, int top, int height) const
{
    const QPalette &pal = m_scene.look.palette();
    const int group = m_scene.rows.rowGroup(row);
    const int level = m_scene.rows.rowLevel(row);
    const QRect r = m_scene.layout.footerRowRect(level, top);
    // As with group rows, the strip is cleared first, so the area left of the level-indented
    // footer reads as background.
    p.fillRect(QRect(m_scene.layout.metrics().indicatorWidth, top, width(), height), m_scene.look.background().background);
    p.fillRect(r, m_scene.look.button().background);
    drawRaised(p, r, pal);
    const GridLook::Part &look = m_scene.look.footer();
    for (int c = 0; c < int(m_scene.columns.size()); ++c) {
        const QString text = m_scene.footerText(group, m_scene.columns[size_t(c)]);
        const QRect cell = m_scene.layout.footerCellRect(c, level, top);
        // A null text means this column has no summary in this footer. An empty but non-null text
        // still gets a framed cell.
        if (text.isNull() || cell.isEmpty())
            continue;
        p.fillRect(cell, look.background);
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setFont(look.font);
        p.setPen(look.text);
        p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

void GridPainter::paintIndicator(QPainter &p, int row, int top, int height) const
{
    const QRect r = m_scene.layout.indicatorRect(top, height);
    if (r.isEmpty())
        return;
    const GridLook::Part &look = m_scene.look.indicator();
    p.fillRect(r, look.background);
    drawRaised(p, r, m_scene.look.palette());
    // The arrow marks the focused row whether or not the selection is shown.
    if (row == m_scene.rows.focusedRow())
        drawArrow(p, m_scene.style, QStyle::PE_IndicatorArrowRight, r, look.text);
}

void GridPainter::paintHeaders(QPainter &p) const
{
    const GridLayout &layout = m_scene.layout;
    const QPalette &pal = m_scene.look.palette();
    const int top = layout.headerTop();
    // The strip from headerTop to rowsTop holds the band and column header lines; its height is
    // zero or less when both are turned off.
    const QRect area(0, top, width(), layout.rowsTop() - top);
    if (area.height() <= 0)
        return;
    const GridLook::Part &button = m_scene.look.button();
    // Filling the whole strip first makes any gap between header cells show the button colour.
    p.fillRect(area, button.background);
    for (int pass = 0; pass < 2; ++pass) {
        const bool fixedPass = pass == 1;
        p.save();
        p.setClipRect(fixedPass ? area : (layout.scrollingClip() & area));
        for (int b = 0; b < layout.bandCount(); ++b) {
            const QRect r = layout.bandHeaderRect(b);
            if (r.isEmpty() || layout.isFixedBand(b) != fixedPass)
                continue;
            p.fillRect(r, button.background);
            drawRaised(p, r, pal);
            p.setFont(button.font);
            p.setPen(button.text);
            p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextSingleLine, m_scene.bands[size_t(b)]->caption());
        }
        for (int c = 0; c < int(m_scene.columns.size()); ++c) {
            // A band index past the last is drawn with the last band. With no bands the result is
            // -1, and no column header is drawn.
            const int band = std::min(m_scene.columns[size_t(c)]->bandIndex(), layout.bandCount() - 1);
            if (band >= 0 && layout.isFixedBand(band) == fixedPass)
                paintColumnHeader(p, c);
        }
        p.restore();
    }
    const QRect indicator = layout.indicatorHeaderRect();
    if (!indicator.isEmpty()) {
        p.fillRect(indicator, m_scene.look.indicator().background);
        drawRaised(p, indicator, pal);
        // The quick customization button is drawn only inside a shown indicator header.
        const QRect quick = m_scene.quickCustomizationButton;
        if (!quick.isEmpty()) {
            drawRaised(p, quick, pal);
            drawArrow(p, m_scene.style, QStyle::PE_IndicatorArrowDown, quick, button.text);
        }
    }
}

void GridPainter::paintColumnHeader(QPainter &p, int column) const
{
    const QRect r = m_scene.layout.columnHeaderRect(column);
    if (r.isEmpty())
        return;
    const QPalette &pal = m_scene.look.palette();
    const GridColumn *c = m_scene.columns[size_t(column)];
    const GridLook::Part &look = m_scene.look.columnHeader(column);
    p.fillRect(r, look.background);
    drawRaised(p, r, pal);
    p.setFont(look.font);
    p.setPen(look.text);
    const bool sorted = c->field() && m_scene.rows.sortIndexOf(c->field()) >= 0;
    const QRect button = filterButtonRect(m_scene.layout, m_scene.look, *c, column);
    // Room kept at the right is 3 pixels with no button, otherwise the distance from the button's
    // left to the header's right plus 2. For example, header right 179 and button left 162 give
    // 19.
    const int buttonSpace = button.isEmpty() ? 3 : r.right() - button.left() + 2;
    // The caption is laid out left of the button; only where it cannot fit does the button cover it.
    p.drawText(r.adjusted(CaptionMargin, 1, -buttonSpace - (sorted ? 13 : 0), -1),
               Qt::AlignLeft | c->headerVerticalAlignment() | Qt::TextSingleLine, c->displayCaption());
    if (sorted)
        drawArrow(p, m_scene.style, sortArrow(m_scene.rows.sortOrderOf(c->field())),
                  sortArrowRect(r.adjusted(0, 0, -buttonSpace, 0)), look.text);
    if (button.isEmpty())
        return;
    const bool active = m_scene.isFiltered(c);
    // An active filter fills the button with the highlight and gives it a shadow outline in place
    // of the raised bevel; its arrow takes the highlighted text colour.
    if (active) {
        p.fillRect(button, pal.color(QPalette::Highlight));
        p.setPen(pal.color(QPalette::Shadow));
        p.drawRect(button.adjusted(0, 0, -1, -1));
    } else {
        drawRaised(p, button, pal);
    }
    drawArrow(p, m_scene.style, QStyle::PE_IndicatorArrowDown, button,
              active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
}

void GridPainter::paintGroupByBox(QPainter &p) const
{
    const QPalette &pal = m_scene.look.palette();
    const QRect box = m_scene.layout.groupByBoxRect();
    // A zero height means there is no group-by box.
    if (box.height() <= 0)
        return;
    const GridLook::Part &boxLook = m_scene.look.groupByBox();
    p.fillRect(box, boxLook.background);
    const int levels = int(m_scene.groupedColumns.size());
    if (levels == 0) {
        p.setFont(boxLook.font);
        p.setPen(boxLook.text);
        p.drawText(box.adjusted(GroupByMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   ComponentTexts::text(GridTexts::GroupByBoxHint));
        return;
    }
    // Every item's rect is computed on demand, so the connector below can also ask for the
    // previous item's rect.
    const auto itemRect = [this](int level) {
        return groupByItemRect(m_scene.layout, m_scene.look, m_scene.columns, m_scene.groupedColumns, level);
    };
    for (int l = 0; l < levels; ++l) {
        const QRect r = itemRect(l);
        const int column = m_scene.groupedColumns[size_t(l)];
        const GridLook::Part &look = column >= 0 ? m_scene.look.columnHeader(column) : m_scene.look.button();
        // An elbow runs from 8 pixels inside the previous item, down from its bottom to this
        // item's vertical middle, then right to this item's left edge.
        if (l > 0) {
            const QRect prev = itemRect(l - 1);
            p.setPen(pal.color(QPalette::Shadow));
            p.drawLine(prev.left() + 8, prev.bottom(), prev.left() + 8, r.center().y());
            p.drawLine(prev.left() + 8, r.center().y(), r.left(), r.center().y());
        }
        p.fillRect(r, look.background);
        drawRaised(p, r, pal);
        p.setFont(look.font);
        p.setPen(look.text);
        p.drawText(r.adjusted(4, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   column >= 0 ? m_scene.columns[size_t(column)]->displayCaption() : QString());
        // groupKeys() is indexed by the same level as groupedColumns, so it must hold at least as
        // many entries.
        drawArrow(p, m_scene.style, sortArrow(m_scene.rows.groupKeys()[size_t(l)].order), sortArrowRect(r), look.text);
    }
}

void GridPainter::paintGhost(QPainter &p) const
{
    if (!m_scene.ghost)
        return;
    const GridLook::Part &look = m_scene.look.button();
    const QFontMetrics fm(look.font);
    const QString &caption = m_scene.ghost->caption;
    // The ghost box sits 10 pixels left of and 8 pixels above the pointer. It is as wide as the
    // caption plus 12, at most 300, and one font line plus 6 high.
    const QRect r(m_scene.ghost->pos - QPoint(10, 8), QSize(std::min(fm.horizontalAdvance(caption) + 12, 300), fm.height() + 6));
    p.setOpacity(0.75);
    p.fillRect(r, look.background);
    p.setPen(m_scene.look.palette().color(QPalette::Shadow));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(look.text);
    p.setFont(look.font);
    p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    // Opacity is set back by hand, as this painting is done outside save and restore.
    p.setOpacity(1.0);
}
