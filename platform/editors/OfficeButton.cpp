/*
 * A styled push button that installs the editors' accessible interfaces and makes Enter behave
 * like Space. The press only shows the button down, the release clicks it, and losing the focus in
 * between cancels the press.
 */
#include "OfficeButton.h"

#include "EditorAccessibility.h"

#include <QKeyEvent>

OfficeButton::OfficeButton(QWidget *parent) : OfficeButton(QString(), parent) {}

OfficeButton::OfficeButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    EditorAccessibility::install();
    // With neither flag set, taking the focus in a dialog does not make it the button that Enter
    // presses.
    setAutoDefault(false);
    setDefault(false);
    setStyleSheet(QStringLiteral(
        "OfficeButton { border: 1px solid rgb(0, 45, 150); border-radius: 2px; color: black;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(255, 255, 255), stop:1 rgb(196, 218, 250)); }"
        "OfficeButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(255, 244, 204), stop:1 rgb(255, 208, 145)); }"
        "OfficeButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(254, 145, 78), stop:1 rgb(255, 211, 142)); }"
        "OfficeButton:focus { border: 1px solid rgb(0, 0, 128); }"
        "OfficeButton:disabled { color: rgb(141, 141, 141); border-color: rgb(170, 170, 170); }"));
}

bool OfficeButton::isEnter(const QKeyEvent *event)
{
    const bool key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked off so that the keypad's Enter counts; any other modifier, as in
    // Shift+Enter, leaves the key to the base class.
    return key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Down on the press and clicked on the release, like Space, so a held Enter presses once.
void OfficeButton::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        if (!event->isAutoRepeat()) {
            m_enterDown = true;
            setDown(true);
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void OfficeButton::keyReleaseEvent(QKeyEvent *event)
{
    // Only a release that follows a press seen here clicks, so an Enter pressed on another widget
    // and released here does nothing.
    if (isEnter(event) && m_enterDown) {
        event->accept();
        if (event->isAutoRepeat())
            return;
        m_enterDown = false;
        setDown(false);
        click();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void OfficeButton::focusOutEvent(QFocusEvent *event)
{
    // The button pops back up without a click.
    if (m_enterDown) {
        m_enterDown = false;
        setDown(false);
    }
    QPushButton::focusOutEvent(event);
}
