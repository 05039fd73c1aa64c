/*
 * Decides from the first character of a key's text, together with its modifiers, whether a key
 * press would type into a box.
 */
#include "TypedKey.h"

#include <QKeyEvent>

bool TypedKey::typesText(const QKeyEvent *event, Box box)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // Checked before the modifiers, so a formatting character types even with Ctrl held.
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        || (box == Box::Memo && first == u'\t');
}
