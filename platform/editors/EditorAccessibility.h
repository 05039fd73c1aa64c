#pragma once

#include <QString>

class QWidget;

// The interfaces assistive technology gets for the painted editors (BevelPanel, HyperLinkEdit),
// the choice box and the command button, from a factory the editors install.
class EditorAccessibility
{
public:
    // Once per process; every painted editor calls it.
    static void install();
    // The text the widget paints, and so its name, changed.
    static void nameChanged(QWidget *widget);
    // The text of the label whose buddy the widget is, without its accelerator mark; empty when
    // no label names it.
    static QString labelOf(const QWidget *widget);
};
