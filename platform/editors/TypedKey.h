#pragma once

class QKeyEvent;

// Whether a key types its text into a text box, by the rule Qt's own text boxes follow, so that
// the editors filter exactly what would go in: a formatting character (a joiner, a direction
// mark) always; otherwise nothing with Ctrl or Ctrl+Shift alone, while AltGr, which arrives as
// Ctrl+Alt on some layouts, and Alt do type; then a printable or private-use character, a
// character outside the Basic Multilingual Plane, and in a memo Tab.
class TypedKey
{
public:
    enum class Box { Line, Memo };
    static bool typesText(const QKeyEvent *event, Box box);
};
