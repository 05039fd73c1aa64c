/*
 * Tracks one mouse gesture on the headers. A press resets the state and records what was hit. Each
 * move returns a Step telling the view to repaint or apply new widths. Release turns the final
 * state into an Outcome and resets. Only column sizing keeps the widths of the whole line; band
 * sizing keeps just the start width.
 */
#include "GridHeaderDrag.h"

#include <algorithm>

bool GridHeaderDrag::isMoving() const
{
    return m_state == State::MovingColumn || m_state == State::MovingBand || m_state == State::MovingGroupItem;
}

void GridHeaderDrag::press(State state, int index, QPoint pos)
{
    *this = GridHeaderDrag();
    m_state = state;
    m_index = index;
    m_start = m_pos = pos;
}

void GridHeaderDrag::pressColumn(int column, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    press(State::PressedColumn, column, pos);
    m_modifiers = modifiers;
}

void GridHeaderDrag::pressBand(int band, QPoint pos)
{
    press(State::PressedBand, band, pos);
}

void GridHeaderDrag::pressGroupItem(int level, QPoint pos)
{
    press(State::PressedGroupItem, level, pos);
}

void GridHeaderDrag::pressColumnEdge(int column, std::vector<int> lineWidths, QPoint pos)
{
    press(State::SizingColumn, column, pos);
    // The column must index into lineWidths.
    m_startWidth = lineWidths[size_t(column)];
    m_lineWidths = std::move(lineWidths);
}

void GridHeaderDrag::pressBandEdge(int band, int width, QPoint pos)
{
    press(State::SizingBand, band, pos);
    m_startWidth = width;
}

GridHeaderDrag::Step GridHeaderDrag::move(QPoint pos, int startDragDistance)
{
    if (m_state == State::Idle)
        return {};
    m_pos = pos;
    // The width is the start width plus the horizontal drag. For example, a start width of 100
    // with the press at x 50 and the mouse at x 80 gives 130.
    const int width = m_startWidth + pos.x() - m_start.x();
    const bool far = (pos - m_start).manhattanLength() >= startDragDistance;
    Step step;
    switch (m_state) {
    case State::Idle:
        break;
    case State::PressedColumn:
    case State::PressedBand:
    case State::PressedGroupItem:
        // Once far enough away, the gesture stays a move even if the mouse comes back within the
        // distance.
        if (far)
            m_state = m_state == State::PressedColumn ? State::MovingColumn
                    : m_state == State::PressedBand   ? State::MovingBand
                                                      : State::MovingGroupItem;
        step.kind = Step::Kind::Repaint;
        break;
    case State::MovingColumn:
    case State::MovingBand:
    case State::MovingGroupItem:
        step.kind = Step::Kind::Repaint;
        break;
    case State::SizingColumn:
        // The other columns of the line keep their size on screen; the band grows or shrinks.
        step.kind = Step::Kind::SizeColumns;
        step.columnWidths = m_lineWidths;
        // The width is clamped to the minimum. For example, a drag that gives -20 yields 8.
        step.columnWidths[size_t(m_index)] = std::max(width, MinimumColumnWidth);
        for (const int w : step.columnWidths)
            step.bandWidth += std::max(w, 0);
        break;
    case State::SizingBand:
        step.kind = Step::Kind::SizeBand;
        step.bandWidth = std::max(width, MinimumBandWidth);
        break;
    }
    return step;
}

GridHeaderDrag::Outcome GridHeaderDrag::release()
{
    Outcome outcome;
    outcome.index = m_index;
    outcome.modifiers = m_modifiers;
    switch (m_state) {
    case State::PressedColumn: outcome.kind = Outcome::Kind::ClickColumn; break;
    case State::PressedGroupItem: outcome.kind = Outcome::Kind::ClickGroupItem; break;
    case State::MovingColumn: outcome.kind = Outcome::Kind::DropColumn; break;
    case State::MovingBand: outcome.kind = Outcome::Kind::DropBand; break;
    case State::MovingGroupItem: outcome.kind = Outcome::Kind::DropGroupItem; break;
    // A pressed band that never moved, and any sizing, give no outcome, since sizes were already
    // applied during the moves.
    case State::Idle:
    case State::PressedBand:
    case State::SizingColumn:
    case State::SizingBand: break;
    }
    *this = GridHeaderDrag();
    return outcome;
}
