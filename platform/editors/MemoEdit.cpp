/*
 * A multi-line plain text box whose length limit counts each line break as two characters, the CR
 * LF pair that text() returns. Typed keys, pastes and input-method commits all pass through
 * fitted(). Characters the code page cannot hold are dropped with a beep, and the rest are cut to
 * the room left, with any selected text counted as freed.
 */
#include "MemoEdit.h"

#include "Beep.h"
#include "CodePageInput.h"
#include "TypedKey.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>

namespace {

QString toPlainLines(const QString &text)
{
    // CR LF is tried before CR and LF alone, so one Windows break becomes one line break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2029|\u2028"));
    QString plain = text;
    plain.replace(breaks, QStringLiteral("\n"));
    return plain;
}

// Cuts a plain text so that it counts at most room characters, a line break counting two.
QString cutToRoom(const QString &plain, qsizetype room)
{
    qsizetype used = 0;
    qsizetype i = 0;
    for (; i < plain.size(); ++i) {
        // With room 5, "ab\ncd" costs 1, 1, 2 and 1, and then d would make 6, so "ab\nc" is kept:
        // the cut stops at the first character that does not fit.
        const qsizetype cost = plain[i] == u'\n' ? 2 : 1;
        if (used + cost > room)
            break;
        used += cost;
    }
    return plain.left(i);
}

} // namespace

MemoEdit::MemoEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

void MemoEdit::setMaxLength(int length)
{
    m_maxLength = length;
}

qsizetype MemoEdit::countedLength(const QString &plain)
{
    return plain.size() + plain.count(u'\n');
}

QString MemoEdit::text() const
{
    QString plain = toPlainText();
    plain.replace(u'\n', QLatin1String("\r\n"));
    return plain;
}

void MemoEdit::setText(const QString &text)
{
    QString plain = toPlainLines(text);
    if (m_maxLength > 0)
        plain = cutToRoom(plain, m_maxLength);
    setPlainText(plain);
}

qsizetype MemoEdit::roomFor() const
{
    if (m_maxLength <= 0)
        return std::numeric_limits<qsizetype>::max();
    // selectedText() marks line breaks as paragraph separators, so they are turned back to \n
    // before they are counted.
    const QString selected = toPlainLines(textCursor().selectedText());
    const qsizetype used = countedLength(toPlainText()) - countedLength(selected);
    // With a limit of 10, text "abc\nde" (7) and "c\n" (3) selected, 4 are used and 6 are free.
    // Text already longer than the limit gives 0, not a negative room.
    return std::max<qsizetype>(0, m_maxLength - used);
}

QString MemoEdit::fitted(const QString &plain) const
{
    qsizetype refused = 0;
    const QString held = CodePageInput::fit(plain, &refused);
    if (refused > 0)
        Beep::sound();
    return cutToRoom(held, roomFor());
}

void MemoEdit::insertLimited(const QString &plain)
{
    const QString fitting = fitted(plain);
    // When all of a non-empty input was refused or found no room, nothing is inserted, so an empty
    // insert does not delete the selection.
    if (fitting.isEmpty() && !plain.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(fitting);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MemoEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ignored, Enter goes on to the parent widget, so it never starts a new line here.
        event->ignore();
        return;
    }
    // Whatever the box would type goes in through the same filter as a paste.
    if (!isReadOnly() && TypedKey::typesText(event, TypedKey::Box::Memo)) {
        insertLimited(event->text());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    insertLimited(toPlainLines(source->text()));
}

void MemoEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent held(event->preeditString(), event->attributes());
    held.setCommitString(fitted(event->commitString()), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&held);
}
