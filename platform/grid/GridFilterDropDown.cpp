/*
 * A popup frame holding one list view over a GridFilterValueModel. popup() fills the model, sizes
 * and places the frame, and gives the list focus. A click or activation in the list calls pick(),
 * which hides the frame and emits picked with the column stored by popup(). mousePressEvent
 * decides whether a press outside the frame, which closes the popup, is replayed to the widget
 * under it.
 */
#include "GridFilterDropDown.h"

#include "GridFilterValueModel.h"

#include <QGuiApplication>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

GridFilterDropDown::GridFilterDropDown(QWidget *parent)
    : QFrame(parent, Qt::Popup), m_model(new GridFilterValueModel(this)), m_list(new QListView(this))
{
    setObjectName(QStringLiteral("filterDropDown"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_list->setObjectName(QStringLiteral("filterValueList"));
    // Uniform rows: the view never measures every value.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(m_model);
    layout->addWidget(m_list);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { pick(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) { pick(index.row()); });
}

void GridFilterDropDown::popup(int column, const GridColumnValues &values, const MemTable *table, const QPoint &globalPos,
                               int minimumWidth, const QRect &opener)
{
    m_column = column;
    m_opener = opener;
    // Reset on every popup, so an earlier press on the button does not keep suppressing replay.
    setAttribute(Qt::WA_NoMouseReplay, false);
    m_model->fill(values, table);
    // The model always holds the four fixed rows, so row 0 exists. For example, 20 px rows and 100
    // values give min(104, 16) = 16 rows, so the frame is 16 × 20 + 6 = 326 px tall.
    const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height() + 2);
    const int rows = std::min(m_model->rowCount(), 16);
    resize(std::max(minimumWidth, 160), rows * rowHeight + 6);
    QPoint pos = globalPos;
    if (const QScreen *screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        // The frame is pulled left and up to stay on the screen that holds the opening point; it
        // is never flipped above the header.
        pos.setX(std::min(pos.x(), area.right() - width()));
        pos.setY(std::min(pos.y(), area.bottom() - height()));
    }
    move(pos);
    m_list->scrollToTop();
    // Starts on (All) at row 0, and highlight() may move it from there.
    m_list->setCurrentIndex(m_model->index(0));
    show();
    m_list->setFocus();
}

void GridFilterDropDown::highlight(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!index.isValid())
        return;
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

void GridFilterDropDown::mousePressEvent(QMouseEvent *event)
{
    // On its own filter button the press only closes the list; passed on, it would open it again.
    if (!rect().contains(event->position().toPoint()))
        setAttribute(Qt::WA_NoMouseReplay, m_opener.contains(event->globalPosition().toPoint()));
    QFrame::mousePressEvent(event);
}

void GridFilterDropDown::pick(int row)
{
    // Hidden before the signal, so the list is already closed when receivers run.
    hide();
    emit picked(m_column, row);
}
