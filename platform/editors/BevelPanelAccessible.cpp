/*
 * Presents a BevelPanel to assistive technology. A panel with a caption and no shown children is
 * static text named by that caption. Any other panel is a pane whose children are its direct child
 * widgets that are neither windows nor hidden.
 */
#include "BevelPanelAccessible.h"

#include "BevelPanel.h"

BevelPanelAccessible::BevelPanelAccessible(BevelPanel *panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

BevelPanel *BevelPanelAccessible::panel() const
{
    return static_cast<BevelPanel *>(widget());
}

QAccessible::Role BevelPanelAccessible::role() const
{
    // A captioned panel that holds shown widgets stays a pane, so its children can still be
    // reached.
    return panel()->caption().isEmpty() || childCount() > 0 ? QAccessible::Pane : QAccessible::StaticText;
}

QString BevelPanelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && panel()->accessibleName().isEmpty())
        return panel()->caption();
    return QAccessibleWidget::text(t);
}

QList<QWidget *> BevelPanelAccessible::shownChildren() const
{
    QList<QWidget *> shown;
    const QList<QWidget *> children = panel()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        // Windows parented to the panel, such as popups, do not count as part of it.
        if (!w->isWindow() && !w->isHidden())
            shown << w;
    }
    return shown;
}

int BevelPanelAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *BevelPanelAccessible::child(int index) const
{
    const QList<QWidget *> shown = shownChildren();
    // The list is rebuilt on every call, so indexes follow showing and hiding at once.
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
}

int BevelPanelAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // A child that is not a widget, or is not among the shown ones, answers -1.
    return child && child->object() && child->object()->isWidgetType()
               ? int(shownChildren().indexOf(static_cast<QWidget *>(child->object())))
               : -1;
}
