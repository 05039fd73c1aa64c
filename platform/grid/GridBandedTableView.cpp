/*
 * Shows the rows of a data source as a scrolling grid of bands and columns, with grouping,
 * sorting, filtering and find. A GridDataController owned by the view supplies rows, their kinds
 * and the focus, and its signals drive rebinding, scrolling and repaints. The pixel layout is held
 * in m_layout and rebuilt lazily: relayoutNow only marks it dirty, and every reader goes through
 * ensureLayout first. Keys map to a CursorAction, moveCursor turns it into a Destination, and goTo
 * carries it out. A mouse press records a GridHeaderDrag, whose moves resize and whose release
 * outcome sorts or drops. Filtering and find are forwarded to GridViewFilter and
 * GridFilterCommands.
 */
#include "GridBandedTableView.h"

#include "GridAccessibility.h"
#include "GridBand.h"
#include "GridColumn.h"
#include "GridColumnArranger.h"
#include "GridContextMenu.h"
#include "GridFilterBox.h"
#include "GridFilterCommands.h"
#include "GridFind.h"
#include "GridFindPanel.h"
#include "GridPainter.h"
#include "GridQuickCustomizationPopup.h"
#include "GridStyle.h"
#include "GridSummaryGroup.h"
#include "GridViewFilter.h"

#include "platform/editors/CommandGuard.h"
#include "platform/editors/MessageBoxes.h"
#include "platform/memdata/DataError.h"
#include "platform/memdata/DataSource.h"
#include "platform/memdata/MemField.h"
#include "platform/memdata/MemTable.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/GridTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace {

// Width in pixels of the row indicator, used only when the indicator option is on.
constexpr int IndicatorWidth = 12;

} // namespace

// The controller is created in the initializer list because the filter and the connections below
// need it.
GridBandedTableView::GridBandedTableView(QWidget *parent)
    : QAbstractScrollArea(parent), m_controller(new GridDataController(this))
{
    GridAccessibility::install();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_popup = new GridQuickCustomizationPopup(this);
    m_contextMenu = new GridContextMenu(this);
    // m_filter works on the controller's rows; m_filterCommands holds the drop-down, the filter
    // box and the dialogs that change m_filter.
    m_filter = new GridViewFilter(m_controller, this);
    m_filterCommands = new GridFilterCommands(this, m_filter);
    // After the filter box has shown the change.
    connect(m_filter, &GridViewFilter::changed, this, [this] {
        viewport()->update();
        emit filterChanged();
    });
    // Showing or hiding the filter box changes the viewport's margin, so the box is placed again.
    connect(m_filterCommands, &GridFilterCommands::boxShownChanged, this, &GridBandedTableView::placeFilterBox);
    m_findPanel = new GridFindPanel(this);
    m_findPanel->hide();
    // Each edit in the find panel goes straight to the filter's find text.
    connect(m_findPanel, &GridFindPanel::textEdited, this, &GridBandedTableView::setFindText);
    connect(m_findPanel, &GridFindPanel::closeRequested, this, &GridBandedTableView::closeFindPanel);
    connect(m_findPanel, &GridFindPanel::accepted, this, [this] { setFocus(Qt::OtherFocusReason); });
    // A second handler on the same signal keeps the panel's text in step when the find text
    // changes from elsewhere, such as closeFindPanel clearing it.
    connect(m_filter, &GridViewFilter::changed, this, [this] { m_findPanel->showText(m_filter->findText()); });
    // A new table means every column's field has to be looked up again.
    connect(m_controller, &GridDataController::tableChanged, this, &GridBandedTableView::bindColumns);
    connect(m_controller, &GridDataController::rowsReset, this, &GridBandedTableView::onRowsReset);
    connect(m_controller, &GridDataController::focusedRowChanged, this, &GridBandedTableView::onFocusedRowChanged);
    // A changed row needs only a repaint, not a new layout.
    connect(m_controller, &GridDataController::rowChanged, viewport(), qOverload<>(&QWidget::update));
}

GridBandedTableView::~GridBandedTableView() = default;

// --- configuration ---------------------------------------------------------------------------

void GridBandedTableView::setDataSource(DataSource *source)
{
    // The controller switches source before fields are checked, so when the exception below is
    // thrown the view already holds the new source; the message names only the first unknown
    // field.
    m_controller->setDataSource(source);
    const QStringList unknown = bindColumns(); // also when the table stays the same
    if (!unknown.isEmpty())
        throw DataError(QStringLiteral("%1: Field '%2' not found").arg(m_controller->table()->objectName(), unknown.first()));
}

DataSource *GridBandedTableView::dataSource() const
{
    return m_controller->dataSource();
}

QStringList GridBandedTableView::bindColumns()
{
    // A column bound to a field the table lacks is a mistake in the layout, never an empty column.
    QStringList unknown;
    const MemTable *table = m_controller->table();
    for (GridColumn *c : m_columns) {
        // With no table, or a name the table lacks, the column's field is null, and sorting,
        // grouping and cell text then skip the column.
        c->m_field = table ? table->findField(c->fieldName()) : nullptr;
        // An empty field name means an unbound column, which is accepted without a message.
        if (table && !c->m_field && !c->fieldName().isEmpty()) {
            qCritical("%s: column %s is bound to the unknown field %s", qPrintable(objectName()),
                      qPrintable(c->objectName()), qPrintable(c->fieldName()));
            unknown << c->fieldName();
        }
    }
    // Filter columns and find fields follow every rebinding, so they never refer to fields of a
    // previous table.
    m_filter->setColumns(m_columns);
    updateFindFields();
    return unknown;
}

GridBand *GridBandedTableView::createBand(const QString &name)
{
    // The view is the parent and owns its bands; bands are kept in creation order, which is their
    // order on screen until dropBand reorders them.
    auto *band = new GridBand(this);
    band->setObjectName(name);
    m_bands.push_back(band);
    connect(band, &GridBand::changed, this, &GridBandedTableView::relayoutNow);
    relayoutNow();
    return band;
}

int GridBandedTableView::bandIndexOf(const GridBand *band) const
{
    const auto it = std::find(m_bands.begin(), m_bands.end(), band);
    return it == m_bands.end() ? -1 : int(it - m_bands.begin());
}

GridColumn *GridBandedTableView::createColumn(const QString &name)
{
    auto *column = new GridColumn(this);
    column->setObjectName(name);
    m_columns.push_back(column);
    // A column's change may be a new field name, so the column is bound again before the layout is
    // redone.
    connect(column, &GridColumn::changed, this, [this] {
        bindColumns();
        relayoutNow();
    });
    relayoutNow();
    return column;
}

GridColumn *GridBandedTableView::columnByField(const QString &fieldName) const
{
    for (GridColumn *c : m_columns) {
        // The comparison ignores case; when several columns share the field, the first one is
        // returned.
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

GridSummaryGroup *GridBandedTableView::createSummaryGroup(const QString &name)
{
    auto *group = new GridSummaryGroup(this);
    group->setObjectName(name);
    m_summaries.emplace_back(group);
    // A summary change alters only footer texts, so a repaint is enough.
    connect(group, &GridSummaryGroup::changed, viewport(), qOverload<>(&QWidget::update));
    return group;
}

void GridBandedTableView::setOptions(const GridViewOptions &options)
{
    m_options = options;
    // The option is passed as its int value, so the two enums must keep matching numbers.
    m_controller->setGroupFooters(GridDataController::GroupFooters(int(options.groupFooters)));
    relayoutNow();
}

void GridBandedTableView::setHeaderStyle(GridStyle *style)
{
    m_headerStyle = style;
    relayoutNow();
}

void GridBandedTableView::setIndicatorStyle(GridStyle *style)
{
    m_indicatorStyle = style;
    relayoutNow();
}

void GridBandedTableView::setFooterStyle(GridStyle *style)
{
    m_footerStyle = style;
    relayoutNow();
}

void GridBandedTableView::setContentStyle(GridStyle *style)
{
    m_contentStyle = style;
    relayoutNow();
}

GridLook GridBandedTableView::look() const
{
    // Built anew on each call from the current font, palette, styles and columns.
    return GridLook(font(), palette(), {m_headerStyle, m_indicatorStyle, m_footerStyle, m_contentStyle}, m_columns);
}

int GridBandedTableView::indexOf(const GridColumn *column) const
{
    const auto it = std::find(m_columns.begin(), m_columns.end(), column);
    // -1 for a column the view does not hold, null included.
    return it == m_columns.end() ? -1 : int(it - m_columns.begin());
}

// --- grouping and sorting --------------------------------------------------------------------

void GridBandedTableView::groupByColumn(GridColumn *column, int level)
{
    // Unbound columns can be neither grouped nor ungrouped; for them these calls do nothing.
    if (column->field())
        m_controller->groupBy(column->field(), level);
}

void GridBandedTableView::ungroupColumn(GridColumn *column)
{
    if (column->field())
        m_controller->ungroup(column->field());
}

int GridBandedTableView::groupLevelOf(const GridColumn *column) const
{
    return column->field() ? m_controller->groupLevelOf(column->field()) : -1;
}

GridColumn *GridBandedTableView::groupedColumn(int level) const
{
    // level must be below groupKeys().size(); the result is null when no column shows the grouped
    // field.
    const MemField *field = m_controller->groupKeys()[size_t(level)].field;
    for (GridColumn *c : m_columns) {
        if (c->field() == field)
            return c;
    }
    return nullptr;
}

void GridBandedTableView::sortByColumn(GridColumn *column, Qt::KeyboardModifiers modifiers)
{
    if (!column->field() || !m_options.sorting)
        return;
    GridDataController::SortChange change = GridDataController::SortChange::Replace;
    // Ctrl removes the column from the sort, Shift adds it as a further key, and otherwise it
    // replaces all keys; Ctrl wins when both are held.
    if (modifiers & Qt::ControlModifier)
        change = GridDataController::SortChange::Remove;
    else if (modifiers & Qt::ShiftModifier)
        change = GridDataController::SortChange::Add;
    m_controller->changeSort(column->field(), change);
}

void GridBandedTableView::sortColumn(GridColumn *column, Qt::SortOrder order)
{
    const MemField *field = column->field();
    if (!field || !m_options.sorting)
        return;
    // A grouped column's order is held in the group keys and is changed through changeSort only
    // when it differs from order; any other column becomes the single sort key.
    const int level = m_controller->groupLevelOf(field);
    if (level >= 0) {
        if (m_controller->groupKeys()[size_t(level)].order != order)
            m_controller->changeSort(field, GridDataController::SortChange::Replace);
        return;
    }
    m_controller->setSortKeys({GridSortKey{field, order}});
}

int GridBandedTableView::focusedColumn() const
{
    const std::vector<int> shown = gridLayout().shownColumns();
    // Falls back to the first shown column when the remembered one is hidden, grouped or unset,
    // and gives -1 only when no column is shown.
    if (std::find(shown.begin(), shown.end(), m_focusedColumn) != shown.end())
        return m_focusedColumn;
    return shown.empty() ? -1 : shown.front();
}

int GridBandedTableView::columnAt(QPoint pos) const
{
    ensureLayout();
    // Above the rows only header cells are hit; below them only record rows have cells, so group
    // and footer rows give -1.
    if (pos.y() < m_layout.rowsTop())
        return m_layout.columnHeaderAt(pos);
    for (const GridLayout::RowGeometry &g : rowsOnScreen()) {
        if (pos.y() < g.top || pos.y() >= g.top + g.height
            || m_controller->rowKind(g.row) != GridDataController::RowKind::Record)
            continue;
        for (int c = 0; c < columnCount(); ++c) {
            if (m_layout.cellRect(c, g.top).contains(pos))
                return c;
        }
    }
    return -1;
}

void GridBandedTableView::showContextMenu(QPoint globalPos)
{
    // A null position means the menu was asked for from the keyboard.
    if (globalPos.isNull()) {
        // Below the focused row, as a keyboard user expects; the top of the rows without one.
        QPoint local(viewport()->width() / 4, m_layout.rowsTop());
        for (const GridLayout::RowGeometry &g : rowsOnScreen()) {
            if (g.row == m_controller->focusedRow())
                local.setY(g.top + g.height);
        }
        globalPos = viewport()->mapToGlobal(local);
    }
    // The menu is rebuilt before it opens, so it reflects the current focused column and options.
    m_contextMenu->rebuild();
    m_contextMenu->popup(globalPos);
}

void GridBandedTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // The keys are taken in keyPressEvent, on every platform alike.
    if (event->reason() == QContextMenuEvent::Keyboard)
        return;
    // The column under the mouse becomes the focused one first, so the menu's column commands act
    // on it.
    const int column = columnAt(viewport()->mapFromGlobal(event->globalPos()));
    if (column >= 0)
        m_focusedColumn = column;
    showContextMenu(event->globalPos());
}

// --- layout and scrolling --------------------------------------------------------------------

void GridBandedTableView::relayoutNow()
{
    // Find fields depend on band and column visibility, so they are refreshed on every layout
    // change.
    updateFindFields();
    // Only marks the layout; ensureLayout, reached here through updateScrollBars, rebuilds it.
    m_layoutDirty = true;
    updateScrollBars();
    viewport()->update();
    emit layoutChanged();
}

const GridLayout &GridBandedTableView::gridLayout() const
{
    ensureLayout();
    return m_layout;
}

void GridBandedTableView::ensureLayout() const
{
    // A clean layout still takes the viewport size, because a resize does not mark it dirty.
    if (!m_layoutDirty) {
        m_layout.setViewportSize(viewport()->size());
        return;
    }
    // Cleared first; the layout is then rebuilt in full from bands, columns, options and fonts.
    m_layoutDirty = false;
    std::vector<GridLayout::Band> bands;
    for (const GridBand *b : m_bands)
        bands.push_back(GridLayout::Band{b->width(), b->fixed() == GridBand::Fixed::Left, b->isVisible()});
    const GridLook look = this->look();
    std::vector<GridLayout::Column> columns;
    const QFontMetrics base(font());
    int lineHeight = base.height();
    int headerHeight = base.height();
    // A band index past the last band is clamped for placement, but such a column is not shown;
    // with no bands at all, no column is shown.
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn *c = m_columns[size_t(i)];
        // Grouped by, a column leaves the rows; bands and visibility are the layout's to weigh.
        columns.push_back(GridLayout::Column{std::min(c->bandIndex(), std::max(int(m_bands.size()) - 1, 0)),
                                             c->lineIndex(), c->place(), c->width(),
                                             c->isVisible() && c->bandIndex() < int(m_bands.size()) && groupLevelOf(c) < 0
                                                 && !m_bands.empty()});
        // The tallest font among cells and column headers sets the line heights, so a larger font
        // in one column raises every row.
        lineHeight = std::max(lineHeight, QFontMetrics(look.cell(i).font).height());
        headerHeight = std::max(headerHeight, QFontMetrics(look.columnHeader(i).font).height());
    }
    GridLayout::Metrics m;
    m.indicatorWidth = m_options.indicator ? IndicatorWidth : 0;
    m.groupIndent = 16;
    m.recordLineHeight = lineHeight + 3;
    m.headerLineHeight = m_options.columnHeaders ? headerHeight + 4 : 0;
    m.bandHeaderHeight = m_options.bandHeaders ? base.height() + 6 : 0;
    const int levels = int(m_controller->groupKeys().size());
    const int item = headerHeight + 4;
    const int margin = GridPainter::GroupByMargin;
    // Example: with a header item 20 pixels high and three levels, the box is 2 * margin + 2 * 10
    // + 20 high, each deeper level stepping down half an item; with no levels it keeps room for
    // one item.
    m.groupByBoxHeight = !m_options.groupByBox ? 0
                       : levels == 0       ? item + 2 * margin
                                           : 2 * margin + (levels - 1) * (item / 2) + item;
    // The find panel takes room only while shown, which is why showing or hiding it calls
    // relayoutNow.
    m.findPanelHeight = m_findPanel->isVisibleTo(this) ? m_findPanel->sizeHint().height() : 0;
    m.groupRowHeight = base.height() + 8;
    m.footerHeight = QFontMetrics(look.footer().font).height() + 8;
    m_layout.setMetrics(m);
    m_layout.setBands(std::move(bands));
    m_layout.setColumns(std::move(columns));
    m_layout.setGroupLevels(levels);
    m_layout.setViewportSize(viewport()->size());
}

int GridBandedTableView::rowHeight(int row) const
{
    // Each kind of row has its own height; the return after the switch covers a value outside the
    // listed kinds.
    switch (m_controller->rowKind(row)) {
    case GridDataController::RowKind::Record: return m_layout.recordHeight();
    case GridDataController::RowKind::Group: return m_layout.metrics().groupRowHeight;
    case GridDataController::RowKind::GroupFooter: return m_layout.metrics().footerHeight;
    }
    return m_layout.recordHeight();
}

std::vector<GridLayout::RowGeometry> GridBandedTableView::rowsOnScreen() const
{
    ensureLayout();
    // Geometry is worked out row by row from m_topRow until the viewport is full.
    return m_layout.rowsOnScreen(m_topRow, m_controller->rowCount(), [this](int r) { return rowHeight(r); });
}

int GridBandedTableView::visibleRowCount() const
{
    // Rows that fit whole from the top row down.
    ensureLayout();
    int count = 0;
    int y = m_layout.rowsTop();
    for (const GridLayout::RowGeometry &g : rowsOnScreen()) {
        y += g.height;
        if (y > viewport()->height())
            break;
        ++count;
    }
    // At least one, so that a page step always moves the focus.
    return std::max(count, 1);
}

void GridBandedTableView::updateScrollBars()
{
    ensureLayout();
    const int rows = m_controller->rowCount();
    const int area = m_layout.rowsRect().height();
    // The last top row from which the final rows fill the screen.
    int maxTop = rows;
    int used = 0;
    // Walks back from the last row, adding heights until the next one would overflow. Example: 10
    // rows of 20 pixels in 100 pixels stop at maxTop 5, which shows rows 5 to 9.
    while (maxTop > 0) {
        const int h = rowHeight(maxTop - 1);
        if (used + h > area)
            break;
        used += h;
        --maxTop;
    }
    // When even the last row alone does not fit, maxTop stays at rows; it is pulled back so the
    // last row can still be the top row.
    if (maxTop == rows && rows > 0)
        maxTop = rows - 1;
    // The vertical bar counts rows, not pixels, while the horizontal one counts pixels.
    verticalScrollBar()->setRange(0, std::max(0, maxTop));
    verticalScrollBar()->setPageStep(std::max(1, visibleRowCount()));
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, m_layout.maxHorizontalOffset());
    // A horizontal page is the viewport width less the fixed-right part, which does not scroll.
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - m_layout.fixedRight()));
    horizontalScrollBar()->setSingleStep(20);
    // Rows may have been removed, so the top row is brought back into range.
    m_topRow = std::clamp(m_topRow, 0, std::max(0, maxTop));
}

void GridBandedTableView::setTopRow(int row)
{
    // The bar clamps the value to its range, and m_topRow takes the clamped value.
    verticalScrollBar()->setValue(row);
    m_topRow = verticalScrollBar()->value();
    viewport()->update();
}

void GridBandedTableView::scrollContentsBy(int, int)
{
    // The offsets passed in are ignored; both positions are read from the bars, rows vertically
    // and pixels horizontally.
    m_topRow = verticalScrollBar()->value();
    ensureLayout();
    m_layout.setHorizontalOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void GridBandedTableView::makeRowVisible(int row)
{
    if (row < 0)
        return;
    ensureLayout();
    // A row above the screen becomes the top row.
    if (row < m_topRow) {
        setTopRow(row);
        return;
    }
    const int area = m_layout.rowsRect().height();
    int used = 0;
    // Sums the heights from the top row down to row; if the sum fits in the rows area, the row is
    // already whole on screen.
    for (int r = m_topRow; r <= row; ++r) {
        used += rowHeight(r);
        if (used > area)
            break;
    }
    if (used <= area)
        return;
    // Put the row at the bottom of the screen.
    int top = row;
    used = rowHeight(row);
    // Example: with a 100-pixel area, rows of 20 pixels and row 12 below the screen, rows 8 to 12
    // fit, so 8 becomes the top row.
    while (top > 0 && used + rowHeight(top - 1) <= area) {
        --top;
        used += rowHeight(top);
    }
    setTopRow(top);
}

void GridBandedTableView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The filter box comes first, since its viewport margin changes the size that the layout and
    // scroll bars then use.
    placeFilterBox();
    ensureLayout();
    updateScrollBars();
    placeFindPanel();
}

void GridBandedTableView::onRowsReset()
{
    m_layoutDirty = true; // the grouping may have changed the indent and the box
    updateScrollBars();
    placeFindPanel();
    // The focused row may have moved with the new rows, so it is scrolled into view.
    makeRowVisible(m_controller->focusedRow());
    viewport()->update();
    GridAccessibility::rowsReset(this);
}

void GridBandedTableView::onFocusedRowChanged(int row)
{
    // Keeps the newly focused row on screen, then tells assistive technology of the change.
    makeRowVisible(row);
    viewport()->update();
    GridAccessibility::focusChanged(this);
}

// --- texts -----------------------------------------------------------------------------------

QString GridBandedTableView::cellText(int row, const GridColumn *column) const
{
    const quint32 id = m_controller->rowRecordId(row);
    // Returns the text of the bound field as the table gives it, or an empty text for an unbound
    // column or when there is no table.
    if (!column->field() || !m_controller->table())
        return QString();
    return m_controller->table()->text(id, column->field());
}

QString GridBandedTableView::groupRowText(int group) const
{
    const GridColumn *column = groupedColumn(m_controller->groupLevel(group));
    // When no column shows the grouped field, the field's name is used as the caption; the caption
    // and the value are joined by " : ".
    const QString caption = column ? column->displayCaption() : m_controller->groupField(group)->fieldName();
    return caption + QStringLiteral(" : ") + m_controller->groupValueText(group);
}

const GridColumn *GridBandedTableView::footerColumnOf(const GridColumn *column) const
{
    const GridLayout &layout = gridLayout();
    const auto shown = [this, &layout](const GridColumn *c) { return layout.isColumnShown(indexOf(c)); };
    // A null column, or one still shown, is its own footer column.
    if (!column || shown(column))
        return column;
    // Its column left the rows (grouped by it, or hidden): the figure goes to the cell that now
    // stands first in the band, top line first, so the user still sees it.
    const GridColumn *first = nullptr;
    for (const GridColumn *c : m_columns) {
        if (c->bandIndex() != column->bandIndex() || !shown(c))
            continue;
        if (!first || std::pair(c->lineIndex(), c->place()) < std::pair(first->lineIndex(), first->place()))
            first = c;
    }
    return first;
}

QString GridBandedTableView::footerText(int group, const GridColumn *column) const
{
    // Summaries linked to the column grouped at this group's level fill its footer, and the first
    // item whose footer column is column gives the text.
    const GridColumn *grouped = groupedColumn(m_controller->groupLevel(group));
    for (const QPointer<GridSummaryGroup> &summary : m_summaries) {
        if (!summary || !summary->isLinked(grouped))
            continue;
        for (const GridSummaryItem &item : summary->items()) {
            if (footerColumnOf(item.column) == column)
                return GridSummaryItem::formatNumber(m_controller->groupRecordCount(group), item.format);
        }
    }
    return QString();
}

// --- painting --------------------------------------------------------------------------------

bool GridBandedTableView::showsSelection() const
{
    // With hideSelection on, the selection shows only while the view has focus.
    return !m_options.hideSelection || hasFocus();
}

std::vector<int> GridBandedTableView::groupedColumnIndexes() const
{
    std::vector<int> columns;
    // One entry per grouping level, -1 where no column shows the grouped field.
    for (int level = 0; level < int(m_controller->groupKeys().size()); ++level)
        columns.push_back(indexOf(groupedColumn(level)));
    return columns;
}

void GridBandedTableView::paintEvent(QPaintEvent *)
{
    ensureLayout();
    const GridLook look = this->look();
    // The scene takes this paint's layout and look; texts are fetched through the callbacks only
    // for what gets painted.
    GridPainter::Scene scene(m_layout, look, *m_controller, m_columns, m_bands);
    scene.style = style();
    scene.rowsOnScreen = rowsOnScreen();
    scene.groupedColumns = groupedColumnIndexes();
    scene.showsSelection = showsSelection();
    scene.quickCustomizationButton = quickCustomizationButtonRect();
    scene.cellText = [this](int row, const GridColumn *column) { return cellText(row, column); };
    scene.groupRowText = [this](int group) { return groupRowText(group); };
    scene.footerText = [this](int group, const GridColumn *column) { return footerText(group, column); };
    scene.isFiltered = [this](const GridColumn *column) { return isColumnFiltered(column); };
    // Find highlights are painted only while a find is active.
    if (m_filter->find().isActive())
        scene.find = &m_filter->find();
    // While a column, band or group item is dragged, its caption follows the mouse as a ghost; any
    // moving state other than column or band is a group item.
    if (m_drag.isMoving()) {
        QString caption;
        switch (m_drag.state()) {
        case GridHeaderDrag::State::MovingColumn: caption = m_columns[size_t(m_drag.index())]->displayCaption(); break;
        case GridHeaderDrag::State::MovingBand: caption = m_bands[size_t(m_drag.index())]->caption(); break;
        default:
            if (const GridColumn *column = groupedColumn(m_drag.index()))
                caption = column->displayCaption();
            break;
        }
        scene.ghost = GridPainter::Scene::Ghost{caption, m_drag.pos()};
    }
    QPainter p(viewport());
    GridPainter(scene).paint(p);
}

QRect GridBandedTableView::groupExpandButtonRect(int row) const
{
    ensureLayout();
    for (const GridLayout::RowGeometry &g : rowsOnScreen()) {
        // Empty for a row that is not on screen, so no hit test ever falls inside it.
        if (g.row == row)
            return GridPainter::expandButtonRect(m_layout.groupRowRect(m_controller->rowLevel(row), g.top));
    }
    return {};
}

QRect GridBandedTableView::filterButtonRect(int column) const
{
    ensureLayout();
    return GridPainter::filterButtonRect(m_layout, look(), *m_columns[size_t(column)], column);
}

QRect GridBandedTableView::quickCustomizationButtonRect() const
{
    ensureLayout();
    const QRect indicator = m_layout.indicatorHeaderRect();
    if (indicator.isEmpty() || !m_options.columnsQuickCustomization)
        return {};
    // Sits inside the indicator header with a one-pixel inset and is at most 16 pixels high; empty
    // when there is no indicator header or the option is off.
    return QRect(indicator.left() + 1, indicator.top() + 1, indicator.width() - 2, std::min(indicator.height() - 2, 16));
}

QRect GridBandedTableView::groupByItemRect(int level) const
{
    ensureLayout();
    return GridPainter::groupByItemRect(m_layout, look(), m_columns, groupedColumnIndexes(), level);
}

// --- keyboard --------------------------------------------------------------------------------

void GridBandedTableView::moveFocus(int row)
{
    // An empty view has nothing to focus.
    if (m_controller->rowCount() == 0)
        return;
    // Destinations may fall outside the rows, as Up on row 0 or PageDown near the end does;
    // clamping turns them into the first or last row.
    m_controller->setFocusedRow(std::clamp(row, 0, m_controller->rowCount() - 1));
    makeRowVisible(m_controller->focusedRow());
    viewport()->update();
}

void GridBandedTableView::deleteFocused()
{
    const int row = m_controller->focusedRow();
    // Only a record row of an attached table can be deleted.
    if (row < 0 || m_controller->rowKind(row) != GridDataController::RowKind::Record || !m_controller->table())
        return;
    if (m_options.deletingConfirmation) {
        if (!MessageBoxes::confirm(ComponentTexts::text(GridTexts::DeleteRecord),
                                   ComponentTexts::text(GridTexts::DeleteConfirmationCaption), this))
            return;
    }
    m_controller->setFocusedRow(row); // the cursor is on it already; make sure of it
    m_controller->table()->remove();
}

void GridBandedTableView::changeGroupRow(int row, GroupChange change)
{
    if (row < 0 || m_controller->rowKind(row) != GridDataController::RowKind::Group)
        return;
    const int group = m_controller->rowGroup(row);
    // Toggle flips the group's state, while Expand and Collapse set it.
    const bool open = change == GroupChange::Toggle ? !m_controller->isGroupExpanded(group) : change == GroupChange::Expand;
    m_controller->setGroupExpanded(group, open);
    // Opening or closing a group shifts the rows after it, so the group's row is found again and
    // focused.
    const int newRow = m_controller->rowOfGroup(group);
    if (newRow >= 0)
        m_controller->setFocusedRow(newRow);
}

GridBandedTableView::CursorAction GridBandedTableView::keyAction(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad keys act as the main keys do.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    // Combinations that need a modifier are matched first: Ctrl+Left is PreviousColumn, while
    // Shift+Left falls through to the switch and is Left.
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier))
        return CursorAction::ContextMenu;
    if (key == Qt::Key_Left && mods == Qt::ControlModifier)
        return CursorAction::PreviousColumn;
    if (key == Qt::Key_Right && mods == Qt::ControlModifier)
        return CursorAction::NextColumn;
    if (key == Qt::Key_Down && mods == Qt::AltModifier)
        return CursorAction::FilterDropDown;
    if (key == Qt::Key_F && mods == Qt::ControlModifier)
        return CursorAction::Find;
    // Other modifiers change nothing of what these keys do.
    switch (key) {
    case Qt::Key_Up: return CursorAction::Up;
    case Qt::Key_Down: return CursorAction::Down;
    case Qt::Key_PageUp: return CursorAction::PageUp;
    case Qt::Key_PageDown: return CursorAction::PageDown;
    case Qt::Key_Home: return CursorAction::Home;
    case Qt::Key_End: return CursorAction::End;
    case Qt::Key_Plus: return CursorAction::Expand;
    case Qt::Key_Minus: return CursorAction::Collapse;
    case Qt::Key_Right: return CursorAction::Right;
    case Qt::Key_Left: return CursorAction::Left;
    case Qt::Key_Delete: return CursorAction::Delete;
    case Qt::Key_Insert: return CursorAction::Insert;
    default: return CursorAction::None;
    }
}

GridBandedTableView::Destination GridBandedTableView::moveCursor(CursorAction action) const
{
    using Kind = Destination::Kind;
    // Works out where an action leads without changing anything, and goTo carries it out; row is
    // negative when nothing is focused.
    const int row = m_controller->focusedRow();
    const bool onGroup = row >= 0 && m_controller->rowKind(row) == GridDataController::RowKind::Group;
    switch (action) {
    case CursorAction::Up: return {Kind::Row, row - 1};
    case CursorAction::Down: return {Kind::Row, row + 1};
    // Row targets are not clamped here; moveFocus does that.
    case CursorAction::PageUp: return {Kind::Row, row - visibleRowCount()};
    case CursorAction::PageDown: return {Kind::Row, row + visibleRowCount()};
    case CursorAction::Home: return {Kind::Row, 0};
    case CursorAction::End: return {Kind::Row, m_controller->rowCount() - 1};
    case CursorAction::Expand: return onGroup ? Destination{Kind::ExpandGroup, row} : Destination{};
    case CursorAction::Collapse: return onGroup ? Destination{Kind::CollapseGroup, row} : Destination{};
    // Right on a group row opens it; on any other row it scrolls right.
    case CursorAction::Right: return onGroup ? Destination{Kind::ExpandGroup, row} : Destination{Kind::ScrollRight};
    case CursorAction::Left: {
        // Left first closes an open group. On a record or a closed group it goes to the enclosing
        // group's row, and without grouping it scrolls left.
        if (onGroup && m_controller->isGroupExpanded(m_controller->rowGroup(row)))
            return {Kind::CollapseGroup, row};
        if (row < 0 || m_controller->groupCount() == 0)
            return {Kind::ScrollLeft};
        // To the group this row belongs to.
        const int group = onGroup ? m_controller->groupParent(m_controller->rowGroup(row)) : m_controller->rowGroup(row);
        // A top-level group row has no parent, so Left on it, once closed, does nothing.
        return group >= 0 ? Destination{Kind::Row, m_controller->rowOfGroup(group)} : Destination{};
    }
    case CursorAction::PreviousColumn:
    case CursorAction::NextColumn: {
        // The focused column steps through the shown columns in their order on screen.
        const std::vector<int> shown = gridLayout().shownColumns();
        // At the last or first shown column the step does nothing rather than wrapping around.
        const auto at = std::find(shown.begin(), shown.end(), focusedColumn());
        if (at == shown.end())
            return {};
        if (action == CursorAction::NextColumn)
            return std::next(at) != shown.end() ? Destination{Kind::Column, *std::next(at)} : Destination{};
        return at != shown.begin() ? Destination{Kind::Column, *std::prev(at)} : Destination{};
    }
    default: return {};
    }
}

void GridBandedTableView::goTo(const Destination &destination)
{
    using Kind = Destination::Kind;
    switch (destination.kind) {
    case Kind::Stay: break;
    case Kind::Row: moveFocus(destination.index); break;
    case Kind::ExpandGroup: changeGroupRow(destination.index, GroupChange::Expand); break;
    case Kind::CollapseGroup: changeGroupRow(destination.index, GroupChange::Collapse); break;
    case Kind::ScrollLeft: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Kind::ScrollRight: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    // Only the remembered column changes; focusedColumn checks it against the shown columns when
    // read.
    case Kind::Column: m_focusedColumn = destination.index; break;
    }
}

void GridBandedTableView::keyPressEvent(QKeyEvent *event)
{
    const CursorAction action = keyAction(event->key(), event->modifiers());
    switch (action) {
    case CursorAction::None:
        // Keys the view does not use go to the scroll area as usual.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    case CursorAction::ContextMenu:
        showContextMenu();
        break;
    case CursorAction::Find:
        showFindPanel();
        break;
    case CursorAction::FilterDropDown:
        // Opens the filter drop-down of the focused column, if any column is shown.
        if (focusedColumn() >= 0)
            showFilterDropDown(focusedColumn());
        break;
    case CursorAction::Delete:
        // Deleting and inserting run through CommandGuard and only when the options allow them;
        // inserting also needs an active table.
        if (m_options.deleting)
            CommandGuard::run([this] { deleteFocused(); });
        break;
    case CursorAction::Insert:
        if (m_options.inserting && m_controller->table() && m_controller->table()->isActive())
            CommandGuard::run([this] { m_controller->table()->append(); });
        break;
    default:
        goTo(moveCursor(action));
        break;
    }
    // Every key the view handled is accepted, whether or not it changed anything.
    event->accept();
}

void GridBandedTableView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The selection's look depends on focus, as showsSelection shows.
    viewport()->update();
    // After the platform has told of the view itself taking the focus, so that the reader ends
    // on the focused row and reads it.
    QMetaObject::invokeMethod(this, [this] {
        // The focus may have moved on before the queued call runs; then nothing is announced.
        if (hasFocus())
            GridAccessibility::focusChanged(this);
    }, Qt::QueuedConnection);
}

void GridBandedTableView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// --- mouse -----------------------------------------------------------------------------------

int GridBandedTableView::groupLevelAt(QPoint pos) const
{
    const int levels = int(m_controller->groupKeys().size());
    // Counts the group-by items whose centre lies left of pos, and that count is the level a drop
    // there takes. Example: with items centred at x 50 and 120, a drop at x 80 gives level 1.
    int level = 0;
    while (level < levels && groupByItemRect(level).center().x() < pos.x())
        ++level;
    return level;
}

void GridBandedTableView::showQuickCustomization()
{
    const QRect button = quickCustomizationButtonRect();
    // The popup opens just under the button, which is passed as the area it belongs to.
    m_popup->popup(viewport()->mapToGlobal(button.bottomLeft() + QPoint(0, 1)),
                   QRect(viewport()->mapToGlobal(button.topLeft()), button.size()));
}

bool GridBandedTableView::viewportEvent(QEvent *event)
{
    // Tooltip events are always consumed: the button gets its hint, and anywhere else any tooltip
    // is hidden.
    if (event->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent *>(event)->pos();
        if (quickCustomizationButtonRect().contains(pos)) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                               ComponentTexts::text(GridTexts::QuickColumnCustomizationHint), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GridBandedTableView::mousePressEvent(QMouseEvent *event)
{
    // Any button focuses the view and the column under it, but only the left button goes on to the
    // rows and headers.
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const int clicked = columnAt(pos);
    if (clicked >= 0)
        m_focusedColumn = clicked;
    if (event->button() != Qt::LeftButton)
        return;
    ensureLayout();
    // Each press starts a fresh drag state, so no earlier gesture carries over.
    m_drag = GridHeaderDrag();
    // Regions are tried in this order: group-by box, customization button, headers, then rows.
    if (m_layout.groupByBoxRect().contains(pos)) {
        for (int l = 0; l < int(m_controller->groupKeys().size()); ++l) {
            if (groupByItemRect(l).contains(pos))
                m_drag.pressGroupItem(l, pos);
        }
    } else if (quickCustomizationButtonRect().contains(pos)) {
        showQuickCustomization();
    } else if (pos.y() < m_layout.rowsTop()) {
        pressHeaders(pos, event->modifiers());
    } else {
        pressRows(pos);
    }
}

void GridBandedTableView::pressHeaders(QPoint pos, Qt::KeyboardModifiers modifiers)
{
    // Header hits are tried in order: column edge, band edge, filter button, column header and
    // band header; edges count only when the sizing option allows.
    int hit = m_options.columnSizing ? m_layout.columnEdgeAt(pos) : -1;
    if (hit >= 0) {
        // Holds widths for the columns shown on the sized column's line in its band and -1 for all
        // others, so the drag reports new widths only for that line.
        std::vector<int> lineWidths(m_columns.size(), -1);
        const GridColumn *sized = m_columns[size_t(hit)];
        for (int c = 0; c < columnCount(); ++c) {
            const GridColumn *other = m_columns[size_t(c)];
            if (!m_layout.columnHeaderRect(c).isEmpty() && other->bandIndex() == sized->bandIndex()
                && other->lineIndex() == sized->lineIndex())
                lineWidths[size_t(c)] = m_layout.columnPixelWidth(c);
        }
        m_drag.pressColumnEdge(hit, std::move(lineWidths), pos);
        return;
    }
    hit = m_options.bandSizing ? m_layout.bandEdgeAt(pos) : -1;
    if (hit >= 0) {
        m_drag.pressBandEdge(hit, m_bands[size_t(hit)]->width(), pos);
        return;
    }
    hit = m_layout.columnHeaderAt(pos);
    // The filter button lies inside the header cell, so it is tested before the press can start a
    // column drag.
    if (hit >= 0 && filterButtonRect(hit).contains(pos)) {
        showFilterDropDown(hit);
        return;
    }
    if (hit >= 0) {
        m_drag.pressColumn(hit, pos, modifiers);
        return;
    }
    hit = m_layout.bandHeaderAt(pos);
    if (hit >= 0)
        m_drag.pressBand(hit, pos);
}

void GridBandedTableView::pressRows(QPoint pos)
{
    for (const GridLayout::RowGeometry &g : rowsOnScreen()) {
        if (pos.y() < g.top || pos.y() >= g.top + g.height)
            continue;
        switch (m_controller->rowKind(g.row)) {
        case GridDataController::RowKind::Group:
            // The expand button gets two extra pixels on each side, so a click close to it still
            // toggles.
            if (groupExpandButtonRect(g.row).adjusted(-2, -2, 2, 2).contains(pos))
                changeGroupRow(g.row, GroupChange::Toggle);
            else
                moveFocus(g.row);
            return;
        case GridDataController::RowKind::Record:
            moveFocus(g.row);
            return;
        // Footer rows take no focus.
        case GridDataController::RowKind::GroupFooter:
            return;
        }
    }
}

void GridBandedTableView::updateCursorShape(QPoint pos)
{
    ensureLayout();
    // The split cursor shows only in the header area, over an edge that the sizing options allow
    // to move.
    const bool edge = pos.y() < m_layout.rowsTop() && pos.y() >= m_layout.headerTop()
                   && ((m_options.columnSizing && m_layout.columnEdgeAt(pos) >= 0)
                       || (m_options.bandSizing && m_layout.bandEdgeAt(pos) >= 0));
    viewport()->setCursor(edge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void GridBandedTableView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // With no drag in progress, moving the mouse only updates the cursor.
    if (m_drag.state() == GridHeaderDrag::State::Idle) {
        updateCursorShape(pos);
        return;
    }
    // The drag starts only once the mouse has moved the platform's drag distance.
    const GridHeaderDrag::Step step = m_drag.move(pos, QApplication::startDragDistance());
    switch (step.kind) {
    case GridHeaderDrag::Step::Kind::None:
        break;
    case GridHeaderDrag::Step::Kind::Repaint:
        viewport()->update();
        break;
    case GridHeaderDrag::Step::Kind::SizeColumns: {
        // Widths of -1 belong to columns off the sized line and are left as they are; the band's
        // width follows the line.
        for (int c = 0; c < columnCount(); ++c) {
            if (step.columnWidths[size_t(c)] >= 0)
                m_columns[size_t(c)]->setWidth(step.columnWidths[size_t(c)]);
        }
        const GridColumn *column = m_columns[size_t(m_drag.index())];
        // A column whose band index is past the bands has no band to resize.
        if (column->bandIndex() < bandCount())
            m_bands[size_t(column->bandIndex())]->setWidth(step.bandWidth);
        break;
    }
    case GridHeaderDrag::Step::Kind::SizeBand:
        m_bands[size_t(m_drag.index())]->setWidth(step.bandWidth);
        break;
    }
}

void GridBandedTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // release ends the drag, whatever its outcome.
    const GridHeaderDrag::Outcome outcome = m_drag.release();
    const QPoint pos = event->position().toPoint();
    ensureLayout();
    switch (outcome.kind) {
    case GridHeaderDrag::Outcome::Kind::None: break;
    case GridHeaderDrag::Outcome::Kind::ClickColumn:
        // A press and release on a header without moving counts as a click, which sorts.
        sortByColumn(m_columns[size_t(outcome.index)], outcome.modifiers);
        break;
    case GridHeaderDrag::Outcome::Kind::ClickGroupItem:
        // A click on a group-by item changes the order of that grouping.
        if (GridColumn *column = groupedColumn(outcome.index))
            m_controller->changeSort(column->field(), GridDataController::SortChange::Replace);
        break;
    case GridHeaderDrag::Outcome::Kind::DropColumn: dropColumn(outcome.index, pos); break;
    case GridHeaderDrag::Outcome::Kind::DropBand: dropBand(outcome.index, pos); break;
    case GridHeaderDrag::Outcome::Kind::DropGroupItem: dropGroupItem(outcome.index, pos); break;
    }
    viewport()->update();
}

void GridBandedTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double clicks open nothing; on a group row they open or close it.
    ensureLayout();
    const QPoint pos = event->position().toPoint();
    for (const GridLayout::RowGeometry &g : rowsOnScreen()) {
        // The expand button is left out because the first click's press already toggled the group,
        // and a second toggle would undo it.
        if (pos.y() >= g.top && pos.y() < g.top + g.height
            && m_controller->rowKind(g.row) == GridDataController::RowKind::Group
            && !groupExpandButtonRect(g.row).adjusted(-2, -2, 2, 2).contains(pos))
            changeGroupRow(g.row, GroupChange::Toggle);
    }
}

// --- moving columns and bands ----------------------------------------------------------------

void GridBandedTableView::dropColumn(int column, QPoint pos)
{
    // Dropped on the group-by box, a column joins the grouping at the level its position gives,
    // when grouping is allowed; anywhere else it moves only when column moving is allowed.
    if (m_layout.groupByBoxRect().contains(pos)) {
        if (m_options.grouping)
            groupByColumn(m_columns[size_t(column)], groupLevelAt(pos));
        return;
    }
    if (!m_options.columnMoving)
        return;
    const GridColumnArranger arranger(m_layout, m_columns);
    // No place comes back when the drop point is not a valid spot, and the column then stays where
    // it was.
    if (const std::optional<GridColumnArranger::Place> place = arranger.columnDrop(column, pos))
        arranger.moveColumn(column, *place);
}

void GridBandedTableView::dropBand(int band, QPoint pos)
{
    if (!m_options.bandMoving)
        return;
    // order lists the old band indexes in their new order; an empty list means the drop changes
    // nothing.
    const std::vector<int> order = GridColumnArranger(m_layout, m_columns).bandOrderAfterDrop(band, pos);
    if (order.empty())
        return;
    // Columns follow their band to its new index.
    std::vector<int> newIndex(m_bands.size());
    std::vector<GridBand *> bands;
    // Example: order 2, 0, 1 puts old band 2 first, and newIndex becomes 1, 2, 0 for old bands 0,
    // 1 and 2.
    for (size_t i = 0; i < order.size(); ++i) {
        bands.push_back(m_bands[size_t(order[i])]);
        newIndex[size_t(order[i])] = int(i);
    }
    m_bands = std::move(bands);
    for (GridColumn *c : m_columns) {
        // Columns whose band index is past the bands keep it.
        if (c->bandIndex() < int(newIndex.size()))
            c->setBandIndex(newIndex[size_t(c->bandIndex())]);
    }
    relayoutNow();
}

void GridBandedTableView::dropGroupItem(int level, QPoint pos)
{
    GridColumn *column = groupedColumn(level);
    if (!column)
        return;
    // Dragged within the box it changes level; anywhere else it leaves the grouping.
    if (m_layout.groupByBoxRect().contains(pos)) {
        groupByColumn(column, groupLevelAt(pos));
        return;
    }
    // Leaves the grouping first; when dropped on the column headers it is also placed where it
    // landed.
    ungroupColumn(column);
    if (pos.y() >= m_layout.headerTop() && pos.y() < m_layout.rowsTop())
        dropColumn(indexOf(column), pos);
}

// --- filtering, through the view's filter ----------------------------------------------------

const FilterCriteria &GridBandedTableView::filterCriteria() const
{
    // The filtering calls below forward to m_filter, which holds the criteria and the find text,
    // or to m_filterCommands, which holds the drop-down, the filter box and the dialogs.
    return m_filter->criteria();
}

void GridBandedTableView::setFilterCriteria(const FilterCriteria &criteria)
{
    m_filter->setCriteria(criteria);
}

bool GridBandedTableView::isFilterEnabled() const
{
    return m_filter->isEnabled();
}

void GridBandedTableView::setFilterEnabled(bool enabled)
{
    m_filter->setEnabled(enabled);
}

const FilterValueSource *GridBandedTableView::filterSource() const
{
    return m_filter->source();
}

int GridBandedTableView::filterColumnOf(const GridColumn *column) const
{
    return m_filter->sourceColumnOf(column);
}

bool GridBandedTableView::isColumnFiltered(const GridColumn *column) const
{
    return m_filter->isColumnFiltered(column);
}

QString GridBandedTableView::filterText() const
{
    return m_filter->text();
}

FilterCompileOptions GridBandedTableView::filterCompileOptions() const
{
    return m_filter->compileOptions();
}

FilterValueFormatter GridBandedTableView::filterValueFormatter() const
{
    return m_filter->valueFormatter();
}

GridFilterDropDown *GridBandedTableView::filterDropDown() const
{
    return m_filterCommands->dropDown();
}

void GridBandedTableView::showFilterDropDown(int column)
{
    m_filterCommands->showDropDown(column);
}

GridFilterBox *GridBandedTableView::filterBox() const
{
    return m_filterCommands->box();
}

void GridBandedTableView::showCustomFilterDialog(int column)
{
    m_filterCommands->showCustomDialog(column);
}

void GridBandedTableView::showFilterBuilder()
{
    m_filterCommands->showBuilder();
}

void GridBandedTableView::setFilterFileChooser(FilterFileChooser chooser)
{
    m_filterCommands->setFileChooser(std::move(chooser));
}

void GridBandedTableView::placeFilterBox()
{
    GridFilterBox *box = m_filterCommands->box();
    // The box takes a bottom margin under the viewport while shown, and none when hidden.
    const int height = box->isVisibleTo(this) ? box->sizeHint().height() : 0;
    setViewportMargins(0, 0, 0, height);
    if (height > 0) {
        const QRect vp = viewport()->geometry();
        // Placed in that margin just under the viewport, and raised above the view's other
        // children.
        box->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), height);
        box->raise();
    }
}

// --- find ------------------------------------------------------------------------------------

void GridBandedTableView::showFindPanel()
{
    // The panel's texts are refreshed each time it is shown.
    m_findPanel->updateTexts();
    if (!m_findPanel->isVisibleTo(this)) {
        m_findPanel->show();
        // Showing the panel changes the layout's find panel height, so the layout is redone before
        // the panel is placed in it.
        relayoutNow();
        placeFindPanel();
    }
    // Selecting all lets a new search replace the old text at once.
    m_findPanel->edit()->setFocus(Qt::ShortcutFocusReason);
    m_findPanel->edit()->selectAll();
}

void GridBandedTableView::closeFindPanel()
{
    // Clearing the text ends the find before the panel goes.
    setFindText(QString());
    // The list takes the focus before the bar goes, so that it does not pass to the next control.
    setFocus(Qt::OtherFocusReason);
    if (m_findPanel->isVisibleTo(this)) {
        m_findPanel->hide();
        relayoutNow();
        placeFindPanel();
    }
}

QString GridBandedTableView::findText() const
{
    return m_filter->findText();
}

void GridBandedTableView::setFindText(const QString &text)
{
    m_filter->setFindText(text);
}

const GridFind &GridBandedTableView::find() const
{
    return m_filter->find();
}

void GridBandedTableView::placeFindPanel()
{
    if (!m_findPanel->isVisibleTo(this))
        return;
    ensureLayout();
    // A child of the view beside the filter box, so that assistive technology finds both there.
    m_findPanel->setGeometry(m_layout.findPanelRect().translated(viewport()->pos()));
    m_findPanel->raise();
}

void GridBandedTableView::updateFindFields()
{
    // The values the user sees: the columns in the rows and those the rows are grouped by.
    std::vector<const MemField *> fields;
    for (const GridColumn *c : m_columns) {
        // Columns in a hidden or missing band are left out.
        const bool bandShown = c->bandIndex() < bandCount() && m_bands[size_t(c->bandIndex())]->isVisible();
        if (c->field() && c->isVisible() && bandShown
            && std::find(fields.begin(), fields.end(), c->field()) == fields.end())
            fields.push_back(c->field());
    }
    m_filter->setFindFields(std::move(fields));
}
