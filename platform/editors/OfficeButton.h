#pragma once

#include <QPushButton>

// A push button in the flat, softly graded look of the Office 2003 toolbars. It never becomes
// a dialog's default button on its own; with the focus, Enter presses it as Space does.
class OfficeButton : public QPushButton
{
    Q_OBJECT

public:
    explicit OfficeButton(QWidget *parent = nullptr);
    explicit OfficeButton(const QString &text, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static bool isEnter(const QKeyEvent *event);
    bool m_enterDown = false;
};
