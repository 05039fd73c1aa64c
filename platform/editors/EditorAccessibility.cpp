/*
 * Installs, once per process, a factory that gives the painted editors, the choice box and the
 * command button their own accessible interfaces. It also lets those interfaces announce a changed
 * name, and name a widget after the label whose buddy it is.
 */
#include "EditorAccessibility.h"

#include "BevelPanel.h"
#include "BevelPanelAccessible.h"
#include "ChoiceBoxAccessible.h"
#include "DBComboBox.h"
#include "HyperLinkEdit.h"
#include "HyperLinkEditAccessible.h"
#include "OfficeButton.h"
#include "OfficeButtonAccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>

namespace {

QAccessibleInterface *editorFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("BevelPanel"))
        return new BevelPanelAccessible(static_cast<BevelPanel *>(object));
    if (className == QLatin1String("HyperLinkEdit"))
        return new HyperLinkEditAccessible(static_cast<HyperLinkEdit *>(object));
    if (className == QLatin1String("DBComboBox"))
        return new ChoiceBoxAccessible(static_cast<DBComboBox *>(object));
    // The split button keeps the platform's button, which knows its menu.
    if (className == QLatin1String("OfficeButton") && object && object->metaObject() == &OfficeButton::staticMetaObject)
        return new OfficeButtonAccessible(static_cast<OfficeButton *>(object));
    // Any other class gets nullptr, which leaves Qt to choose its interface as usual.
    return nullptr;
}

} // namespace

void EditorAccessibility::install()
{
    // A function-local static runs its initializer only once, even when several threads call at
    // the same time, so the factory is installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(editorFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

void EditorAccessibility::nameChanged(QWidget *widget)
{
    // Without an active assistive client no event is built.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString EditorAccessibility::labelOf(const QWidget *widget)
{
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    if (!parent)
        return QString();
    const QList<QLabel *> labels = parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (const QLabel *label : labels) {
        if (label->buddy() == widget) {
            QString text = label->text();
            // Drops each & that marks an accelerator and turns a doubled one back into one:
            // "&Name" gives "Name", and "A&&B" gives "A&B".
            return text.remove(QRegularExpression(QStringLiteral("&(?=[^&])"))).replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
    }
    return QString();
}
