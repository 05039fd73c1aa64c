/*
 * Turns a drop point on the header area into a new column position or a new band order, and writes
 * column moves into the columns' band, line and place. columnDrop and bandOrderAfterDrop only read
 * the layout's rectangles. moveColumn then renumbers places densely from 0, both in the target
 * line and, when the column changed line, in the line it left. The layout is asked for column c's
 * header rectangle by the same index c used into m_columns.
 */
#include "GridColumnArranger.h"

#include "GridColumn.h"
#include "GridLayout.h"

#include <QRect>
#include <algorithm>
#include <climits>

std::optional<GridColumnArranger::Place> GridColumnArranger::columnDrop(int column, QPoint pos) const
{
    const int linesTop = m_layout.headerTop() + m_layout.metrics().bandHeaderHeight;
    if (pos.y() < linesTop || pos.y() >= m_layout.rowsTop())
        return std::nullopt;
    const int line = std::clamp((pos.y() - linesTop) / std::max(1, m_layout.metrics().headerLineHeight), 0,
                                m_layout.lineCount() - 1);
    int band = -1;
    for (int b = 0; b < m_layout.bandCount() && band < 0; ++b) {
        const QRect r = m_layout.bandRect(b, linesTop, 1);
        // A scrolled band can lie under the fixed bands on screen, so it takes the drop only right
        // of the fixed part; a drop over a fixed band never lands in the band beneath it.
        if (!r.isEmpty() && pos.x() >= r.left() && pos.x() <= r.right()
            && (m_layout.isFixedBand(b) || pos.x() >= m_layout.fixedRight()))
            band = b;
    }
    if (band < 0)
        return std::nullopt;
    int place = -1;
    int best = INT_MAX;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const GridColumn *other = m_columns[size_t(c)];
        const QRect r = m_layout.columnHeaderRect(c);
        // The dragged column itself is skipped, so a drop near its own spot still finds its
        // neighbours.
        if (c == column || r.isEmpty() || other->bandIndex() != band || other->lineIndex() != line)
            continue;
        // Of the columns whose middle lies right of the point, the leftmost wins; with none, place
        // stays -1 and the column goes last on the line.
        if (r.center().x() > pos.x() && r.left() < best) {
            best = r.left();
            place = other->place();
        }
    }
    return Place{band, line, place};
}

std::vector<GridColumn *> GridColumnArranger::lineWithout(const GridColumn *moved, int band, int line) const
{
    std::vector<GridColumn *> cols;
    for (GridColumn *c : m_columns) {
        if (c != moved && c->bandIndex() == band && c->lineIndex() == line)
            cols.push_back(c);
    }
    std::stable_sort(cols.begin(), cols.end(), [](const GridColumn *x, const GridColumn *y) { return x->place() < y->place(); });
    return cols;
}

void GridColumnArranger::moveColumn(int column, const Place &to) const
{
    GridColumn *moved = m_columns[size_t(column)];
    const int oldBand = moved->bandIndex();
    const int oldLine = moved->lineIndex();
    std::vector<GridColumn *> target = lineWithout(moved, to.band, to.line);
    // The column goes before the first remaining column whose place is at least the target place.
    // Places A0 B1 C2, with A dropped before C (place 2), give B, A, C, renumbered 0, 1, 2.
    const auto at = to.place < 0 ? target.end()
                                 : std::find_if(target.begin(), target.end(),
                                                [&to](const GridColumn *c) { return c->place() >= to.place; });
    target.insert(at, moved);
    for (size_t i = 0; i < target.size(); ++i)
        target[i]->setPosition(to.band, to.line, int(i));
    // A move within one line was already renumbered above; otherwise the line the column left
    // would keep a gap.
    if (oldBand != to.band || oldLine != to.line) {
        const std::vector<GridColumn *> source = lineWithout(moved, oldBand, oldLine);
        for (size_t i = 0; i < source.size(); ++i)
            source[i]->setPlace(int(i));
    }
}

std::vector<int> GridColumnArranger::bandOrderAfterDrop(int band, QPoint pos) const
{
    if (pos.y() < m_layout.headerTop() || pos.y() >= m_layout.rowsTop())
        return {};
    int target = -1;
    for (int b = 0; b < m_layout.bandCount(); ++b) {
        const QRect r = m_layout.bandHeaderRect(b);
        // The search does not stop at the first hit, so where band headers overlap the last band
        // containing the point wins.
        if (!r.isEmpty() && pos.x() >= r.left() && pos.x() <= r.right())
            target = b;
    }
    // Fixed and scrolled bands reorder only among themselves.
    if (target < 0 || target == band || m_layout.isFixedBand(target) != m_layout.isFixedBand(band))
        return {};
    const bool after = pos.x() > m_layout.bandHeaderRect(target).center().x();
    std::vector<int> order;
    for (int b = 0; b < m_layout.bandCount(); ++b) {
        if (b != band)
            order.push_back(b);
    }
    const auto at = std::find(order.begin(), order.end(), target);
    // Four bands with band 0 dropped on the right half of band 2: the order without it is 1, 2, 3,
    // and it goes after 2, giving 1, 2, 0, 3.
    order.insert(after ? at + 1 : at, band);
    return order;
}
