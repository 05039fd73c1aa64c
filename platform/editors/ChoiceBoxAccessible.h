#pragma once

#include <QAccessibleWidget>

class DBComboBox;

// A choice box as assistive technology reads it: named by its caption label, with the text it
// shows as its value (the platform's own box is named by its value).
class ChoiceBoxAccessible : public QAccessibleWidget
{
public:
    explicit ChoiceBoxAccessible(DBComboBox *box);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    DBComboBox *box() const;
};
