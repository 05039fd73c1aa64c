#pragma once

#include "platform/grid/GridLayout.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class GridBand;
class GridColumn;
class GridDataController;
class GridFind;
class GridLook;
class QPainter;
class QStyle;

// Paints a banded view from its layout, its look and its rows: the rows with their indicator,
// the band and column headers, the group-by box and the caption a header drag carries. It
// decides nothing and changes nothing; it also says where its buttons lie, for hit tests.
class GridPainter
{
public:
    // Everything one picture of the view is painted from.
    struct Scene
    {
        Scene(const GridLayout &layout, const GridLook &look, const GridDataController &rows,
              const std::vector<GridColumn *> &columns, const std::vector<GridBand *> &bands)
            : layout(layout), look(look), rows(rows), columns(columns), bands(bands)
        {
        }

        const GridLayout &layout;
        const GridLook &look;
        const GridDataController &rows;
        const std::vector<GridColumn *> &columns;
        const std::vector<GridBand *> &bands;
        const QStyle *style = nullptr; // draws the arrows
        std::vector<GridLayout::RowGeometry> rowsOnScreen;
        std::vector<int> groupedColumns; // the column of each grouping level, -1 for none
        bool showsSelection = true;
        QRect quickCustomizationButton;
        std::function<QString(int row, const GridColumn *column)> cellText;
        std::function<QString(int group)> groupRowText;
        std::function<QString(int group, const GridColumn *column)> footerText;
        std::function<bool(const GridColumn *column)> isFiltered;
        // While a find is on, its matches are marked in the cells.
        const GridFind *find = nullptr;
        // The caption a header drag carries, and where.
        struct Ghost
        {
            QString caption;
            QPoint pos;
        };
        std::optional<Ghost> ghost;
    };

    explicit GridPainter(const Scene &scene) : m_scene(scene) {}

    void paint(QPainter &p) const;

    // Where the painter puts its buttons. A column's filter button: empty for a column shown
    // without a field.
    static QRect filterButtonRect(const GridLayout &layout, const GridLook &look, const GridColumn &column, int index);
    // The item of a grouping level in the group-by box, from the columns grouped by.
    static QRect groupByItemRect(const GridLayout &layout, const GridLook &look, const std::vector<GridColumn *> &columns,
                                 const std::vector<int> &groupedColumns, int level);
    // The button that opens or closes a group, in its group row.
    static QRect expandButtonRect(const QRect &groupRow);

    static constexpr int GroupByMargin = 8;

private:
    void paintRows(QPainter &p) const;
    void paintRecord(QPainter &p, int row, int top) const;
    void paintFindMatches(QPainter &p, const QRect &textArea, const QString &text) const;
    void paintGroupRow(QPainter &p, int row, int top, int height) const;
    void paintFooter(QPainter &p, int row, int top, int height) const;
    void paintIndicator(QPainter &p, int row, int top, int height) const;
    void paintHeaders(QPainter &p) const;
    void paintColumnHeader(QPainter &p, int column) const;
    void paintGroupByBox(QPainter &p) const;
    void paintGhost(QPainter &p) const;
    int width() const { return m_scene.layout.viewportSize().width(); }

    const Scene &m_scene;
};
