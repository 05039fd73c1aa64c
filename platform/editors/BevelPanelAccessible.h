#pragma once

#include <QAccessibleWidget>

class BevelPanel;

// A bevelled panel: named by the caption it paints; a panel without one is a plain pane that
// holds its children. Hidden children are left out, as the user cannot meet them.
class BevelPanelAccessible : public QAccessibleWidget
{
public:
    explicit BevelPanelAccessible(BevelPanel *panel);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    BevelPanel *panel() const;
    QList<QWidget *> shownChildren() const;
};
