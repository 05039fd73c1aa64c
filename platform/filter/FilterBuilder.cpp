/*
 * Edits filter criteria as a tree: one row for each group and condition, with combo boxes and line
 * edits as the row widgets. Each row stores its kind and its Path, the child indices from the root
 * group, and every edit finds its group or condition in m_criteria through that path, then emits
 * criteriaChanged. Edits that change the structure or the choices shown schedule a queued rebuild
 * that recreates all rows. Rows past EagerRows wait in m_widgetless and get their widgets only
 * when scrolled into view.
 */
#include "FilterBuilder.h"

#include "platform/filter/FilterOperators.h"
#include "platform/filter/FilterValueSource.h"
#include "platform/memdata/StopRequest.h"
#include "platform/texts/ComponentTexts.h"
#include "platform/texts/FilterControlTexts.h"
#include "platform/texts/FilterTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <memory>

namespace {

// List values are shown joined by "; " and read back by splitting on ';' and trimming each part.
constexpr QChar ListSeparator = u';';

// The group combo lists the operators in this order.
const FilterBoolOperator boolOperators[] = {FilterBoolOperator::And, FilterBoolOperator::Or, FilterBoolOperator::NotAnd,
                                            FilterBoolOperator::NotOr};

} // namespace

FilterBuilder::FilterBuilder(const FilterValueSource &source, QWidget *parent)
    : QTreeWidget(parent), m_source(source), m_emptyText(ComponentTexts::text(FilterControlTexts::EmptyValue))
{
    setObjectName(QStringLiteral("filterBuilder"));
    setColumnCount(3);
    header()->hide();
    // Fixed widths: the rows are widgets, which contents-sizing does not measure.
    header()->setStretchLastSection(true);
    // The first two columns are fixed, and the third, stretched, takes the rest.
    setColumnWidth(0, 200);
    setColumnWidth(1, 190);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FilterBuilder::showRowMenu);
    // Every row is as high as the first, whose widgets are made at once: the rows that get theirs
    // only when scrolled to keep their places, and laying out thousands of rows stays quick.
    setUniformRowHeights(true);
    // Scrolling and expanding bring rows into view that may still lack widgets.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FilterBuilder::makeShownRowWidgets);
    connect(this, &QTreeWidget::itemExpanded, this, &FilterBuilder::makeShownRowWidgets);
    rebuild();
}

// Rebuilds at once rather than queued; a rebuild still waiting then finds its flag cleared and
// does nothing.
void FilterBuilder::setCriteria(const FilterCriteria &criteria)
{
    m_criteria = criteria;
    rebuild();
    emit criteriaChanged();
}

// The formatter changes the texts of the values, so every row is made again.
void FilterBuilder::setValueFormatter(const FilterValueFormatter &formatter)
{
    m_formatter = formatter;
    rebuild();
}

// --- the tree --------------------------------------------------------------------------------

void FilterBuilder::scheduleRebuild()
{
    // The editor that asked may still be on the stack; replace the rows once it has returned.
    if (m_rebuildPending)
        return;
    // While the flag is set, further requests merge into the one queued call, and
    // makeShownRowWidgets stays idle.
    m_rebuildPending = true;
    QMetaObject::invokeMethod(this, [this] {
        // A direct rebuild in the meantime has already cleared the flag, so this one is skipped.
        if (m_rebuildPending)
            rebuild();
    }, Qt::QueuedConnection);
}

void FilterBuilder::rebuild()
{
    m_rebuildPending = false;
    // The add row and the waiting rows are forgotten before clear() deletes their items, so
    // neither holds a pointer into freed rows.
    m_addItem = nullptr;
    m_widgetless.clear();
    clear();
    // The rows are made away from the tree and added to it at once: every row added to the tree
    // one by one would move the places of all the row widgets already set, a cost that grows
    // with the square of the rows. Widgets are made for the first rows at once and for the rest
    // as they come into view: a filter of thousands of conditions would otherwise take seconds.
    // When the program is asked to end meanwhile, the tree is left empty: quick, and consistent.
    std::vector<QTreeWidgetItem *> rows;
    // Held by the unique_ptr until it is added, the root and every row under it are deleted if a
    // stop is requested, leaving the already cleared tree empty.
    auto root = std::make_unique<QTreeWidgetItem>();
    root->setData(0, KindRole, int(RowKind::Group));
    root->setData(0, PathRole, QVariant::fromValue(Path()));
    root->setText(0, ComponentTexts::text(FilterControlTexts::TopRowLabel));
    root->setText(2, ComponentTexts::text(FilterControlTexts::RootCaption));
    // Rows are gathered depth first, which is the order they show in once everything is expanded.
    rows.push_back(root.get());
    if (!addGroupItems(root.get(), m_criteria.root(), {}, rows))
        return;
    // The add row is the last child of the root, kept out of rows, and given the root's path so
    // that it adds to the root group.
    m_addItem = new QTreeWidgetItem(root.get());
    m_addItem->setData(0, KindRole, int(RowKind::AddCondition));
    m_addItem->setData(0, PathRole, QVariant::fromValue(Path()));
    // Spanning the add row and setting its widget follow this line because they need the item to
    // be in the tree.
    addTopLevelItem(root.release());
    // The button and its hint share the whole row.
    m_addItem->setFirstColumnSpanned(true);
    // Everything is expanded first so that itemBelow walks every row and the visible rows are
    // known.
    expandAll();
    // The first EagerRows rows get widgets now; every later one waits in m_widgetless until it
    // scrolls into view.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i < EagerRows)
            makeRowWidgets(rows[i]);
        else
            m_widgetless.insert(rows[i]);
    }
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *add = new QToolButton(row);
    add->setObjectName(QStringLiteral("addConditionButton"));
    add->setText(QStringLiteral("..."));
    // The empty path names the root group.
    connect(add, &QToolButton::clicked, this, [this] { addCondition({}); });
    auto *hint = new QLabel(ComponentTexts::text(FilterControlTexts::AddConditionHint), row);
    hint->setObjectName(QStringLiteral("addConditionHint"));
    layout->addWidget(add);
    layout->addWidget(hint);
    layout->addStretch();
    setItemWidget(m_addItem, 0, row);
    // Widgets are made for any waiting rows that are already on screen.
    makeShownRowWidgets();
}

bool FilterBuilder::addGroupItems(QTreeWidgetItem *parentItem, const FilterGroup &group, const Path &path,
                                  std::vector<QTreeWidgetItem *> &rows)
{
    // Recurses depth first; a row's path is its parent's path plus its index, so the third child
    // of the first group is {0, 2}. A stop request returns false at once, abandoning the partial
    // tree.
    for (int i = 0; i < group.count(); ++i) {
        if (StopRequest::requested())
            return false;
        const Path child = path + Path{i};
        const FilterItem &item = group.at(i);
        auto *row = new QTreeWidgetItem(parentItem);
        row->setData(0, PathRole, QVariant::fromValue(child));
        rows.push_back(row);
        if (item.isCondition()) {
            row->setData(0, KindRole, int(RowKind::Condition));
        } else {
            row->setData(0, KindRole, int(RowKind::Group));
            row->setText(2, ComponentTexts::text(FilterControlTexts::NestedGroupCaption));
            if (!addGroupItems(row, item.group(), child, rows))
                return false;
        }
    }
    return true;
}

void FilterBuilder::makeRowWidgets(QTreeWidgetItem *item)
{
    // The row looks its group or condition up again by path; if the path no longer resolves, the
    // row stays without widgets.
    const Path path = item->data(0, PathRole).value<Path>();
    if (RowKind(item->data(0, KindRole).toInt()) == RowKind::Group) {
        if (const FilterGroup *group = groupAt(path))
            setGroupWidgets(item, *group, path);
    } else if (const FilterCondition *condition = conditionAt(path)) {
        setConditionWidgets(item, *condition, path);
    }
}

void FilterBuilder::makeShownRowWidgets()
{
    // While a rebuild waits the rows may no longer match the criteria.
    if (m_widgetless.empty() || m_rebuildPending)
        return;
    // Brings item geometry up to date, as right after a rebuild, before visualItemRect is read.
    executeDelayedItemsLayout();
    const int bottom = viewport()->height();
    // Starts at the topmost visible row and stops at the first row whose top lies past the
    // viewport's bottom.
    for (QTreeWidgetItem *item = itemAt(QPoint(0, 0)); item && visualItemRect(item).top() < bottom;
         item = itemBelow(item)) {
        // erase returns 1 only for a row still waiting, so each row gets its widgets once.
        if (m_widgetless.erase(item) > 0)
            makeRowWidgets(item);
    }
}

void FilterBuilder::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // A taller view or a first showing can uncover rows that still need widgets.
    makeShownRowWidgets();
}

void FilterBuilder::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    makeShownRowWidgets();
}

void FilterBuilder::setGroupWidgets(QTreeWidgetItem *item, const FilterGroup &group, const Path &path)
{
    auto *op = new QComboBox(this);
    op->setObjectName(QStringLiteral("groupOperator"));
    for (FilterBoolOperator b : boolOperators)
        op->addItem(FilterOperators::name(b), int(b));
    // The item data holds the operator's value, so findData selects the group's current operator.
    op->setCurrentIndex(op->findData(int(group.boolOperator())));
    // activated fires only on a user's choice, so the setCurrentIndex above writes nothing back.
    // The captured path stays valid because any structural change rebuilds these widgets, and a
    // change of operator needs no rebuild.
    connect(op, &QComboBox::activated, this, [this, op, path](int index) {
        if (FilterGroup *g = groupAt(path)) {
            g->setBoolOperator(FilterBoolOperator(op->itemData(index).toInt()));
            emit criteriaChanged();
        }
    });
    setItemWidget(item, 1, op);
}

void FilterBuilder::setConditionWidgets(QTreeWidgetItem *item, const FilterCondition &condition, const Path &path)
{
    auto *column = new QComboBox(this);
    column->setObjectName(QStringLiteral("conditionColumn"));
    for (int c = 0; c < m_source.columnCount(); ++c)
        column->addItem(m_source.columnCaption(c), c);
    // A column outside the source gives findData -1, which leaves the box with no choice.
    column->setCurrentIndex(column->findData(condition.column()));
    connect(column, &QComboBox::activated, this, [this, column, path](int index) {
        setColumn(path, column->itemData(index).toInt());
    });
    setItemWidget(item, 0, column);

    auto *op = new QComboBox(this);
    op->setObjectName(QStringLiteral("conditionOperator"));
    // The operators offered depend on the column's kind; a column outside the range offers none.
    if (condition.column() >= 0 && condition.column() < m_source.columnCount()) {
        for (FilterOperator o : FilterOperators::operatorsFor(m_source.kind(condition.column())))
            op->addItem(FilterOperators::name(o), int(o));
    }
    op->setCurrentIndex(op->findData(int(condition.filterOperator())));
    connect(op, &QComboBox::activated, this, [this, op, path](int index) {
        setOperator(path, FilterOperator(op->itemData(index).toInt()));
    });
    setItemWidget(item, 1, op);

    // Operators that take no values leave the third column empty.
    if (QWidget *values = valueEditor(condition, path))
        setItemWidget(item, 2, values);
}

QWidget *FilterBuilder::valueEditor(const FilterCondition &condition, const Path &path)
{
    // AnyCount means one edit holding the whole list; any other count gives that many edits joined
    // by an "and" label.
    const int count = FilterOperators::valueCount(condition.filterOperator());
    if (count == 0)
        return nullptr;
    auto *box = new QWidget(this);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto edit = [&](const QString &name, const QString &text) {
        auto *e = new QLineEdit(text, box);
        e->setObjectName(name);
        e->setPlaceholderText(m_emptyText);
        layout->addWidget(e);
        return e;
    };
    const QList<FilterValue> &values = condition.values();
    if (count == FilterOperators::AnyCount) {
        QStringList texts;
        for (const FilterValue &v : values)
            texts << valueText(condition.column(), v);
        QLineEdit *e = edit(QStringLiteral("conditionValue"), texts.join(ListSeparator + QLatin1Char(' ')));
        // Value edits write through without a rebuild, so the line edit being typed in keeps its
        // focus.
        connect(e, &QLineEdit::textEdited, this, [this, path](const QString &t) { setValueList(path, t); });
    } else {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                layout->addWidget(new QLabel(ComponentTexts::text(FilterTexts::And), box));
            // values.value(i) gives a blank value when the condition holds fewer values than the
            // operator takes, so the edit starts empty.
            QLineEdit *e = edit(i == 0 ? QStringLiteral("conditionValue") : QStringLiteral("conditionValue2"),
                                valueText(condition.column(), values.value(i)));
            connect(e, &QLineEdit::textEdited, this, [this, path, i](const QString &t) { setValueText(path, i, t); });
        }
    }
    return box;
}

QString FilterBuilder::valueText(int column, const FilterValue &value) const
{
    // A stored display text wins; a blank value shows as empty; otherwise the formatter, if set,
    // or the value's own string is used.
    if (!value.displayText().isEmpty())
        return value.displayText();
    if (value.isBlank())
        return QString();
    if (m_formatter)
        return m_formatter(column, value);
    return value.value().toString();
}

QTreeWidgetItem *FilterBuilder::itemForPath(const Path &path) const
{
    // Descends from the single top-level row by child index. The add row sits at the index equal
    // to the root group's count, and a path reaching it yields nullptr.
    QTreeWidgetItem *item = topLevelItem(0);
    for (int index : path) {
        if (!item || index >= item->childCount())
            return nullptr;
        item = item->child(index);
    }
    return item == m_addItem ? nullptr : item;
}

// --- editing the criteria --------------------------------------------------------------------

FilterGroup *FilterBuilder::groupAt(const Path &path)
{
    // The empty path is the root; each step must be in range and name a group, or the result is
    // nullptr.
    FilterGroup *group = &m_criteria.root();
    for (int index : path) {
        if (index < 0 || index >= group->count() || !group->at(index).isGroup())
            return nullptr;
        group = &group->at(index).group();
    }
    return group;
}

FilterCondition *FilterBuilder::conditionAt(const Path &path)
{
    if (path.isEmpty())
        return nullptr;
    // For {1, 0} the parent is the group at {1}, and its item 0 must be a condition.
    FilterGroup *group = groupAt(path.mid(0, path.size() - 1));
    const int index = path.last();
    if (!group || index < 0 || index >= group->count() || !group->at(index).isCondition())
        return nullptr;
    return &group->at(index).condition();
}

void FilterBuilder::addCondition(const Path &group)
{
    FilterGroup *g = groupAt(group);
    if (!g || m_source.columnCount() == 0)
        return;
    // A remembered column outside the source, such as -1, falls back to column 0. The new
    // condition takes the kind's first operator, or Equal when the kind has none, and one blank
    // value.
    const int column = m_newColumn >= 0 && m_newColumn < m_source.columnCount() ? m_newColumn : 0;
    const QList<FilterOperator> ops = FilterOperators::operatorsFor(m_source.kind(column));
    g->addCondition(FilterCondition(column, ops.value(0, FilterOperator::Equal), {FilterValue()}));
    scheduleRebuild();
    emit criteriaChanged();
}

void FilterBuilder::addGroup(const Path &group)
{
    FilterGroup *g = groupAt(group);
    if (!g)
        return;
    g->addGroup();
    scheduleRebuild();
    emit criteriaChanged();
}

void FilterBuilder::removeRow(const Path &path)
{
    // The empty path is the root group, and removing it clears everything.
    if (path.isEmpty()) {
        clearAll();
        return;
    }
    FilterGroup *g = groupAt(path.mid(0, path.size() - 1));
    if (!g || path.last() >= g->count())
        return;
    g->removeAt(path.last());
    scheduleRebuild();
    emit criteriaChanged();
}

void FilterBuilder::clearAll()
{
    m_criteria.clear();
    scheduleRebuild();
    emit criteriaChanged();
}

void FilterBuilder::setColumn(const Path &path, int column)
{
    FilterCondition *c = conditionAt(path);
    if (!c || c->column() == column)
        return;
    c->setColumn(column);
    // An operator that still applies to the new column's kind is kept; otherwise the first one for
    // that kind replaces it.
    const FilterFieldKind kind = m_source.kind(column);
    if (!FilterOperators::appliesTo(c->filterOperator(), kind))
        c->setFilterOperator(FilterOperators::operatorsFor(kind).value(0, FilterOperator::Equal));
    const int count = FilterOperators::valueCount(c->filterOperator());
    // Old values are discarded: the count of blank values is the operator's count, or one for a
    // list.
    c->setValues(QList<FilterValue>(count == FilterOperators::AnyCount ? 1 : count));
    scheduleRebuild();
    emit criteriaChanged();
}

void FilterBuilder::setOperator(const Path &path, FilterOperator op)
{
    FilterCondition *c = conditionAt(path);
    if (!c || c->filterOperator() == op)
        return;
    const int count = FilterOperators::valueCount(op);
    QList<FilterValue> values = c->values();
    // Existing values are kept: three list values moved to an operator that takes two keep the
    // first two, and an empty list gets one blank value.
    if (count != FilterOperators::AnyCount)
        values.resize(count);
    else if (values.isEmpty())
        values.resize(1);
    c->setFilterOperator(op);
    c->setValues(values);
    scheduleRebuild();
    emit criteriaChanged();
}

void FilterBuilder::setValueText(const Path &path, int index, const QString &text)
{
    FilterCondition *c = conditionAt(path);
    if (!c)
        return;
    QList<FilterValue> values = c->values();
    // The list is padded so that the edited index exists.
    if (values.size() <= index)
        values.resize(index + 1);
    // Emptied text stores a blank value.
    values[index] = text.isEmpty() ? FilterValue() : FilterValue(text, text);
    c->setValues(values);
    emit criteriaChanged();
}

void FilterBuilder::setValueList(const Path &path, const QString &text)
{
    FilterCondition *c = conditionAt(path);
    if (!c)
        return;
    QList<FilterValue> values;
    // Parts are split on ';' and trimmed, so "a; ;b" gives the two values a and b, and empty text
    // gives no values.
    for (const QString &part : text.split(ListSeparator, Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            values << FilterValue(t, t);
    }
    c->setValues(values);
    emit criteriaChanged();
}

// --- the row menu ----------------------------------------------------------------------------

QMenu *FilterBuilder::rowMenu(QTreeWidgetItem *item)
{
    // Only one row menu exists at a time: the previous one is deleted before a new one is built.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("rowMenu"));
    if (!item)
        return m_menu;
    const auto kind = RowKind(item->data(0, KindRole).toInt());
    const Path path = item->data(0, PathRole).value<Path>();
    // Conditions add to the group they are in; a group row adds into itself.
    const Path group = kind == RowKind::Condition ? path.mid(0, path.size() - 1) : path;
    QAction *condition = m_menu->addAction(ComponentTexts::text(FilterControlTexts::AddCondition));
    condition->setObjectName(QStringLiteral("addConditionAction"));
    connect(condition, &QAction::triggered, this, [this, group] { addCondition(group); });
    QAction *nested = m_menu->addAction(ComponentTexts::text(FilterControlTexts::AddGroup));
    nested->setObjectName(QStringLiteral("addGroupAction"));
    connect(nested, &QAction::triggered, this, [this, group] { addGroup(group); });
    m_menu->addSeparator();
    // Only the root group's menu ends in Clear all. The add row carries the root's path and is not
    // a condition, so it gets this menu as well.
    const bool top = kind != RowKind::Condition && path.isEmpty();
    QAction *last = m_menu->addAction(ComponentTexts::text(top ? FilterControlTexts::ClearAll : FilterControlTexts::RemoveRow));
    last->setObjectName(top ? QStringLiteral("clearAllAction") : QStringLiteral("removeRowAction"));
    if (top)
        connect(last, &QAction::triggered, this, &FilterBuilder::clearAll);
    else
        connect(last, &QAction::triggered, this, [this, path] { removeRow(path); });
    return m_menu;
}

void FilterBuilder::showRowMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = itemAt(pos);
    // A click outside every row shows no menu.
    if (!item)
        return;
    rowMenu(item)->popup(viewport()->mapToGlobal(pos));
}
