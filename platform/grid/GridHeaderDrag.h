#pragma once

#include <QPoint>
#include <Qt>
#include <vector>

// What the mouse does with a press on a view's headers, from the press to the release, as one
// state machine: a press on a column header, a band header or an item of the group-by box turns
// into a move once the mouse has gone the start-drag distance, and is a click if it never does;
// a press on the edge of a column or a band sizes it. Press, move and release each switch on the
// one state; the view hit-tests and carries out what they return.
class GridHeaderDrag
{
public:
    enum class State {
        Idle,
        PressedColumn,
        PressedBand,
        PressedGroupItem,
        MovingColumn,
        MovingBand,
        MovingGroupItem,
        SizingColumn,
        SizingBand,
    };

    State state() const { return m_state; }
    bool isMoving() const;
    // The column, band or grouping level pressed.
    int index() const { return m_index; }
    QPoint pos() const { return m_pos; }

    void pressColumn(int column, QPoint pos, Qt::KeyboardModifiers modifiers);
    void pressBand(int band, QPoint pos);
    void pressGroupItem(int level, QPoint pos);
    // lineWidths: the pixel width of every column on the sized one's line, -1 for the others.
    void pressColumnEdge(int column, std::vector<int> lineWidths, QPoint pos);
    void pressBandEdge(int band, int width, QPoint pos);

    struct Step
    {
        enum class Kind { None, Repaint, SizeColumns, SizeBand };
        Kind kind = Kind::None;
        // SizeColumns: the new design width of every column on the line, -1 for the others.
        std::vector<int> columnWidths;
        // SizeColumns: the band's new width, the sum of its line; SizeBand: the band's.
        int bandWidth = 0;
    };
    Step move(QPoint pos, int startDragDistance);

    struct Outcome
    {
        enum class Kind { None, ClickColumn, ClickGroupItem, DropColumn, DropBand, DropGroupItem };
        Kind kind = Kind::None;
        int index = -1;
        Qt::KeyboardModifiers modifiers;
    };
    // Back to Idle.
    Outcome release();

    static constexpr int MinimumColumnWidth = 8;
    static constexpr int MinimumBandWidth = 16;

private:
    void press(State state, int index, QPoint pos);

    State m_state = State::Idle;
    int m_index = -1;
    QPoint m_start;
    QPoint m_pos;
    Qt::KeyboardModifiers m_modifiers;
    int m_startWidth = 0;
    std::vector<int> m_lineWidths;
};
