/*
 * An icon engine that asks the style for a standard icon on the first paint, pixmap or size query,
 * and serves every later call from that cached icon.
 */
#include "StyleIconEngine.h"

#include <QApplication>
#include <QWidget>

StyleIconEngine::StyleIconEngine(const QWidget *widget, QStyle::StandardPixmap which)
    : m_widget(widget), m_which(which)
{
}

QIcon StyleIconEngine::icon(const QWidget *widget, QStyle::StandardPixmap which)
{
    return QIcon(new StyleIconEngine(widget, which));
}

const QIcon &StyleIconEngine::resolved()
{
    if (!m_resolved) {
        // Once the widget is destroyed the QPointer is null, and the application's style answers
        // instead.
        const QStyle *style = m_widget ? m_widget->style() : QApplication::style();
        m_icon = style->standardIcon(m_which, nullptr, m_widget.data());
        m_resolved = true;
    }
    return m_icon;
}

void StyleIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap StyleIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return resolved().pixmap(size, mode, state);
}

QSize StyleIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return resolved().actualSize(size, mode, state);
}

QIconEngine *StyleIconEngine::clone() const
{
    auto *copy = new StyleIconEngine(m_widget, m_which);
    // Copying the cache keeps a copied icon from asking the style again.
    copy->m_icon = m_icon;
    copy->m_resolved = m_resolved;
    return copy;
}
