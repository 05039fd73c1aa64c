#include "ModalWindowFollower.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

ModalWindowFollower::ModalWindowFollower(QWidget *mainWindow) : QObject(mainWindow), m_main(mainWindow)
{
    qApp->installEventFilter(this);
}

ModalWindowFollower::~ModalWindowFollower()
{
    qApp->removeEventFilter(this);
}

bool ModalWindowFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
        return false;
    // Sent before the window reaches the screen, while its transient parent can still be given.
    if (event->type() == QEvent::Show && w != m_main && w->isModal())
        attachToMain(w);
    if (event->type() != QEvent::WindowStateChange)
        return false;
    if (w != m_main && w->isModal() && w->isMinimized())
        modalMinimized(w);
    else if (w == m_main && !m_main->isMinimized())
        mainRestored();
    else if (w == m_modal && !w->isMinimized() && m_main->isMinimized())
        m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
    return false;
}

void ModalWindowFollower::attachToMain(QWidget *modal)
{
    // A window without a parent widget is shown transient for the whole program: a window manager
    // minimizes it alone, racing the main window's minimizing that follows, and the editor could
    // stay on screen. Transient for the main window, the two are minimized and restored as one.
    QWindow *window = modal->windowHandle();
    QWindow *main = m_main->windowHandle();
    if (window && main && main != window && !window->transientParent() && m_main->isVisible())
        window->setTransientParent(main);
}

void ModalWindowFollower::modalMinimized(QWidget *modal)
{
    m_modal = modal;
    m_focus = modal->focusWidget();
    if (!m_main->isMinimized())
        m_main->setWindowState(m_main->windowState() | Qt::WindowMinimized);
}

void ModalWindowFollower::mainRestored()
{
    QWidget *modal = m_modal;
    m_modal = nullptr;
    if (!modal || !modal->isVisible())
        return;
    modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->raise();
    modal->activateWindow();
    if (m_focus && m_focus->window() == modal)
        m_focus->setFocus();
}
