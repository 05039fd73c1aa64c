/*
 * Works out the grid's pixel geometry: visible bands split into a fixed-left part and a scrolling
 * part, columns laid out in lines inside each band, then the header, row, group-row and footer
 * rectangles and header hit tests. Setters that change bands, columns, metrics or group levels
 * call recompute(), which rebuilds the line count, band offsets and column positions. The viewport
 * and offset setters only clamp the horizontal offset again. Every rectangle query reads those
 * cached values together with the current offset, so it reflects the last setter called.
 */
#include "GridLayout.h"

#include <algorithm>
#include <tuple>

namespace {
// Pixels on either side of a header's right edge that still count as that edge in columnEdgeAt and
// bandEdgeAt.
constexpr int EdgeSlack = 3;
}

void GridLayout::setBands(std::vector<Band> bands)
{
    m_bands = std::move(bands);
    recompute();
}

void GridLayout::setColumns(std::vector<Column> columns)
{
    m_columns = std::move(columns);
    recompute();
}

void GridLayout::setMetrics(const Metrics &metrics)
{
    m_metrics = metrics;
    recompute();
}

void GridLayout::setGroupLevels(int levels)
{
    m_groupLevels = std::max(levels, 0);
    recompute();
}

void GridLayout::setViewportSize(QSize size)
{
    m_viewport = size;
    // The largest allowed offset depends on the viewport width, so a resize clamps the offset
    // again without any relayout.
    m_offset = std::clamp(m_offset, 0, maxHorizontalOffset());
}

void GridLayout::setHorizontalOffset(int offset)
{
    m_offset = std::clamp(offset, 0, maxHorizontalOffset());
}

void GridLayout::recompute()
{
    m_lineCount = std::max(m_metrics.minimumLines, 1);
    for (const Column &c : m_columns)
        m_lineCount = std::max(m_lineCount, c.line + 1);

    m_bandX.assign(m_bands.size(), 0);
    m_fixedWidth = m_scrollWidth = 0;
    // Each visible band starts where the previous visible band of its own part ended. Example:
    // fixed A of width 100, scrolling B of 200 and fixed C of 50 give A at 0, C at 100 and B at 0,
    // with fixed width 150 and scroll width 200. Hidden bands stay at 0 and add no width.
    for (size_t b = 0; b < m_bands.size(); ++b) {
        if (!m_bands[b].visible)
            continue;
        int &part = m_bands[b].fixedLeft ? m_fixedWidth : m_scrollWidth;
        m_bandX[b] = part;
        part += m_bands[b].width;
    }

    // Each line of a band: its visible columns in place order share the band's width, the
    // running sum rounded so that the cells meet exactly and the last ends on the band's edge.
    m_columnX.assign(m_columns.size(), 0);
    m_columnWidth.assign(m_columns.size(), 0);
    std::vector<int> line;
    for (size_t b = 0; b < m_bands.size(); ++b) {
        for (int l = 0; l < m_lineCount; ++l) {
            line.clear();
            long long total = 0;
            for (size_t c = 0; c < m_columns.size(); ++c) {
                const Column &col = m_columns[c];
                if (col.visible && col.band == int(b) && col.line == l) {
                    line.push_back(int(c));
                    // A width below 1 counts as 1, so every column gets a share and total is never
                    // zero once the line has a column.
                    total += std::max(col.width, 1);
                }
            }
            // The sort is stable, so columns with the same place keep their index order.
            std::stable_sort(line.begin(), line.end(),
                             [this](int x, int y) { return m_columns[size_t(x)].place < m_columns[size_t(y)].place; });
            long long run = 0;
            int x = 0;
            for (int c : line) {
                run += std::max(m_columns[size_t(c)].width, 1);
                // Example: a band 100 wide with three columns of width 1 has total 3. The right
                // edges come out at 33, 66 and 100, so the widths are 33, 33 and 34 and the cells
                // meet with no gap.
                const int right = int(run * m_bands[b].width / total);
                m_columnX[size_t(c)] = x;
                m_columnWidth[size_t(c)] = right - x;
                x = right;
            }
        }
    }
    // The new layout may be narrower than before, so the old offset could now scroll past the
    // content.
    m_offset = std::clamp(m_offset, 0, maxHorizontalOffset());
}

int GridLayout::dataLeft() const
{
    // The data area starts after the indicator and one group indent for each grouping level.
    return m_metrics.indicatorWidth + m_groupLevels * m_metrics.groupIndent;
}

int GridLayout::maxHorizontalOffset() const
{
    return std::max(0, contentWidth() - m_viewport.width());
}

int GridLayout::bandLeft(int band) const
{
    const Band &b = m_bands[size_t(band)];
    // Fixed bands ignore scrolling. Scrolling bands start at fixedRight() and shift left by the
    // current offset.
    return b.fixedLeft ? dataLeft() + m_bandX[size_t(band)] : fixedRight() + m_bandX[size_t(band)] - m_offset;
}

bool GridLayout::onScreen(int band, int x) const
{
    // A scrolling band can be hit only to the right of fixedRight(), because the fixed bands cover
    // whatever has scrolled beneath them.
    return isFixedBand(band) || x >= fixedRight();
}

QRect GridLayout::findPanelRect() const
{
    return QRect(0, m_metrics.groupByBoxHeight, m_viewport.width(), m_metrics.findPanelHeight);
}

QRect GridLayout::groupByBoxRect() const
{
    return QRect(0, 0, m_viewport.width(), m_metrics.groupByBoxHeight);
}

QRect GridLayout::bandHeaderRect(int band) const
{
    if (m_metrics.bandHeaderHeight == 0 || !m_bands[size_t(band)].visible)
        return {};
    return QRect(bandLeft(band), headerTop(), m_bands[size_t(band)].width, m_metrics.bandHeaderHeight);
}

QRect GridLayout::columnHeaderRect(int column) const
{
    const Column &c = m_columns[size_t(column)];
    if (m_metrics.headerLineHeight == 0 || !isColumnShown(column))
        return {};
    // Header lines stack below the band header, one headerLineHeight for each line number of the
    // column.
    const int top = headerTop() + m_metrics.bandHeaderHeight + c.line * m_metrics.headerLineHeight;
    return QRect(columnLeft(column), top, m_columnWidth[size_t(column)], m_metrics.headerLineHeight);
}

QRect GridLayout::indicatorHeaderRect() const
{
    // The indicator header spans the band header and all column header lines, and is empty when
    // both are absent.
    const int height = rowsTop() - headerTop();
    if (m_metrics.indicatorWidth == 0 || height == 0)
        return {};
    return QRect(0, headerTop(), m_metrics.indicatorWidth, height);
}

int GridLayout::rowsTop() const
{
    // A headerLineHeight of 0 removes the column header lines entirely, whatever the line count
    // is.
    const int headerLines = m_metrics.headerLineHeight > 0 ? m_lineCount * m_metrics.headerLineHeight : 0;
    return headerTop() + m_metrics.bandHeaderHeight + headerLines;
}

QRect GridLayout::rowsRect() const
{
    return QRect(0, rowsTop(), m_viewport.width(), std::max(0, m_viewport.height() - rowsTop()));
}

QRect GridLayout::bandRect(int band, int top, int height) const
{
    if (!m_bands[size_t(band)].visible)
        return {};
    return QRect(bandLeft(band), top, m_bands[size_t(band)].width, height);
}

int GridLayout::columnLeft(int column) const
{
    return bandLeft(m_columns[size_t(column)].band) + m_columnX[size_t(column)];
}

QRect GridLayout::cellRect(int column, int recordTop) const
{
    const Column &c = m_columns[size_t(column)];
    if (!isColumnShown(column))
        return {};
    return QRect(columnLeft(column), recordTop + c.line * m_metrics.recordLineHeight, m_columnWidth[size_t(column)],
                 m_metrics.recordLineHeight);
}

bool GridLayout::isColumnShown(int column) const
{
    const Column &c = m_columns[size_t(column)];
    // The band index is range-checked, so a column pointing at a band that does not exist counts
    // as hidden rather than being indexed.
    return c.visible && c.band >= 0 && c.band < bandCount() && m_bands[size_t(c.band)].visible;
}

std::vector<int> GridLayout::shownColumns() const
{
    std::vector<int> shown;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnShown(c))
            shown.push_back(c);
    }
    const auto key = [this](int c) {
        const Column &col = m_columns[size_t(c)];
        // Fixed bands sort first (false sorts before true), then by band, line and place. The
        // stable sort keeps index order for any ties.
        return std::make_tuple(!isFixedBand(col.band), col.band, col.line, col.place);
    };
    std::stable_sort(shown.begin(), shown.end(), [&key](int a, int b) { return key(a) < key(b); });
    return shown;
}

QRect GridLayout::groupRowRect(int level, int top) const
{
    // Each group level indents one more step, and the row reaches contentRight() no matter how far
    // the level indents it.
    const int left = m_metrics.indicatorWidth + level * m_metrics.groupIndent;
    return QRect(left, top, std::max(0, contentRight() - left), m_metrics.groupRowHeight);
}

QRect GridLayout::footerRowRect(int level, int top) const
{
    // A footer sits one indent deeper than a group row of the same level. Example: indicator 20,
    // indent 16 and level 1 put the group row at 36 and the footer at 52.
    const int left = m_metrics.indicatorWidth + (level + 1) * m_metrics.groupIndent;
    return QRect(left, top, std::max(0, contentRight() - left), m_metrics.footerHeight);
}

QRect GridLayout::footerCellRect(int column, int level, int top) const
{
    if (!isColumnShown(column))
        return {};
    const QRect row = footerRowRect(level, top);
    // The cell is clipped to the footer row's left edge and inset by 2 pixels on each side. A
    // column that ends before the row starts gives an empty rectangle.
    const int left = std::max(columnLeft(column), row.left());
    const int right = columnLeft(column) + m_columnWidth[size_t(column)];
    if (right <= left)
        return {};
    return QRect(left + 2, top + 2, right - left - 4, m_metrics.footerHeight - 4);
}

QRect GridLayout::indicatorRect(int top, int height) const
{
    return m_metrics.indicatorWidth > 0 ? QRect(0, top, m_metrics.indicatorWidth, height) : QRect();
}

QRect GridLayout::scrollingClip() const
{
    return QRect(fixedRight(), 0, std::max(0, m_viewport.width() - fixedRight()), m_viewport.height());
}

std::vector<GridLayout::RowGeometry> GridLayout::rowsOnScreen(int topRow, int rowCount,
                                                             const std::function<int(int)> &heightOf) const
{
    std::vector<RowGeometry> rows;
    int y = rowsTop();
    // A negative topRow starts at 0. The loop stops at rowCount or once a row's top reaches the
    // viewport bottom, so the last row may be only partly visible. heightOf is called once for
    // each row returned.
    for (int r = std::max(topRow, 0); r < rowCount && y < m_viewport.height(); ++r) {
        const int h = heightOf(r);
        rows.push_back(RowGeometry{r, y, h});
        y += h;
    }
    return rows;
}

int GridLayout::columnHeaderAt(QPoint pos) const
{
    for (int c = 0; c < columnCount(); ++c) {
        const QRect r = columnHeaderRect(c);
        // A header lying under the fixed bands after scrolling is skipped, so the fixed header
        // drawn on top is the one that gets found.
        if (r.contains(pos) && onScreen(m_columns[size_t(c)].band, pos.x()))
            return c;
    }
    return -1;
}

int GridLayout::bandHeaderAt(QPoint pos) const
{
    for (int b = 0; b < bandCount(); ++b) {
        if (bandHeaderRect(b).contains(pos) && onScreen(b, pos.x()))
            return b;
    }
    return -1;
}

int GridLayout::columnEdgeAt(QPoint pos) const
{
    for (int c = 0; c < columnCount(); ++c) {
        const QRect r = columnHeaderRect(c);
        // Only a point within the header's own height can hit its edge, and hidden columns, whose
        // rectangles are empty, are skipped.
        if (r.isEmpty() || pos.y() < r.top() || pos.y() > r.bottom())
            continue;
        const int edge = r.left() + r.width();
        // The edge is one pixel past the right side, so edge - 1 is the header's last pixel. With
        // EdgeSlack 3 a hit spans edge - 3 to edge + 3, and it counts only while that last pixel
        // is not hidden under the fixed bands.
        if (std::abs(pos.x() - edge) <= EdgeSlack && onScreen(m_columns[size_t(c)].band, edge - 1))
            return c;
    }
    return -1;
}

int GridLayout::bandEdgeAt(QPoint pos) const
{
    for (int b = 0; b < bandCount(); ++b) {
        const QRect r = bandHeaderRect(b);
        if (r.isEmpty() || pos.y() < r.top() || pos.y() > r.bottom())
            continue;
        const int edge = r.left() + r.width();
        // The same edge test as columnEdgeAt, applied to band headers: the first band in index
        // order within the slack wins.
        if (std::abs(pos.x() - edge) <= EdgeSlack && onScreen(b, edge - 1))
            return b;
    }
    return -1;
}
