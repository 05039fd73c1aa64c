#pragma once

#include <QAccessibleWidget>

class OfficeButton;

// A command button: named by its caption, and pressed through assistive technology only while
// it is shown, as a user could press it.
class OfficeButtonAccessible : public QAccessibleWidget
{
public:
    explicit OfficeButtonAccessible(OfficeButton *button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    OfficeButton *button() const;
    bool canBePressed() const;
};
