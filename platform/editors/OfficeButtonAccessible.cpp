/*
 * Exposes an OfficeButton to assistive technology: its caption is its name, its down state is
 * pressed, and a press action is offered only while it is visible and enabled.
 */
#include "OfficeButtonAccessible.h"

#include "OfficeButton.h"

OfficeButtonAccessible::OfficeButtonAccessible(OfficeButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

OfficeButton *OfficeButtonAccessible::button() const
{
    return static_cast<OfficeButton *>(widget());
}

bool OfficeButtonAccessible::canBePressed() const
{
    return button()->isVisible() && button()->isEnabled();
}

QString OfficeButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && button()->accessibleName().isEmpty())
        return button()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State OfficeButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Also true while Enter or Space holds the button down.
    s.pressed = button()->isDown();
    return s;
}

QStringList OfficeButtonAccessible::actionNames() const
{
    if (!canBePressed())
        return {};
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void OfficeButtonAccessible::doAction(const QString &actionName)
{
    if (!canBePressed())
        return;
    if (actionName == pressAction())
        button()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList OfficeButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction() && canBePressed())
        return {QStringLiteral("Space"), QStringLiteral("Enter")};
    return {};
}
