/*
 * Filters what arrives in a line edit through CodePageInput, then hands the result to adjust() for
 * each box's own rules. The edit's text and selection signals keep m_without current. That lets
 * validate() tell an arrival that left nothing from one that kept something.
 */
#include "CodePageValidator.h"

#include "Beep.h"
#include "CodePageInput.h"

#include <QLineEdit>

CodePageValidator::CodePageValidator(QLineEdit *edit, QObject *parent)
    : QValidator(parent), m_edit(edit)
{
    connect(edit, &QLineEdit::textChanged, this, &CodePageValidator::remember);
    connect(edit, &QLineEdit::selectionChanged, this, &CodePageValidator::remember);
    // Primed once here, so the first validate() call already has a text to compare against.
    remember();
}

void CodePageValidator::remember()
{
    m_without = m_edit->text();
    if (m_edit->hasSelectedText())
        m_without.remove(m_edit->selectionStart(), m_edit->selectionLength());
}

QValidator::State CodePageValidator::validate(QString &input, int &pos) const
{
    qsizetype refused = 0;
    // The text before and after the cursor is fitted separately, so the cursor can be set to the
    // fitted length of the first part; refused counts the characters dropped from both parts.
    const QString before = CodePageInput::fit(QStringView(input).left(pos), &refused);
    const QString after = CodePageInput::fit(QStringView(input).mid(pos), &refused);
    if (refused > 0) {
        Beep::sound();
        // Invalid makes the edit take the whole arrival back, the selection it removed included.
        if (before + after == m_without)
            return Invalid;
    }
    input = before + after;
    pos = int(before.size());
    adjust(input, pos);
    return Acceptable;
}

void CodePageValidator::adjust(QString &, int &) const
{
}
