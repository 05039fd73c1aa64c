/*
 * Describes a DBComboBox to assistive technology. Its name is the box's accessible name or, when
 * that is empty, its label. Its value is the text the edit shows. Its children are the item list
 * at index 0 and, when the box has a line edit, that edit at index 1. The box reads as expanded
 * while the list is visible. The show-menu action opens the list and is offered only while the box
 * is enabled.
 */
#include "ChoiceBoxAccessible.h"

#include "DBComboBox.h"
#include "EditorAccessibility.h"

#include <QAbstractItemView>
#include <QLineEdit>

ChoiceBoxAccessible::ChoiceBoxAccessible(DBComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

DBComboBox *ChoiceBoxAccessible::box() const
{
    return static_cast<DBComboBox *>(widget());
}

QString ChoiceBoxAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // An accessible name set on the box takes precedence over its caption label.
        return box()->accessibleName().isEmpty() ? EditorAccessibility::labelOf(box()) : box()->accessibleName();
    case QAccessible::Value:
        return box()->shownText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State ChoiceBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = box()->isEditable();
    s.expandable = true;
    // The combo box's view exists even while closed, so visibility decides whether the box is
    // expanded, and collapsed is always its opposite.
    s.expanded = box()->view() && box()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

// The list of items first, then the text part of an editable box, as the platform's own box.
int ChoiceBoxAccessible::childCount() const
{
    return box()->lineEdit() ? 2 : 1;
}

QAccessibleInterface *ChoiceBoxAccessible::child(int index) const
{
    if (index == 0)
        return box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    if (index == 1 && box()->lineEdit())
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

int ChoiceBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // The view is checked before the comparison; any child other than the view or the edit answers
    // -1.
    if (box()->view() && child->object() == box()->view())
        return 0;
    if (box()->lineEdit() && child->object() == box()->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface *ChoiceBoxAccessible::focusChild() const
{
    return nullptr; // the box itself is focused, so its name and value are what is read
}

QStringList ChoiceBoxAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (box()->isEnabled())
        names.prepend(QAccessibleActionInterface::showMenuAction());
    return names;
}

void ChoiceBoxAccessible::doAction(const QString &actionName)
{
    // The enabled check is made again because the action can be asked for by name after the box
    // has been disabled.
    if (actionName == QAccessibleActionInterface::showMenuAction() && box()->isEnabled())
        box()->showPopup();
    else
        QAccessibleWidget::doAction(actionName);
}
