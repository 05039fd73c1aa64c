#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPointer>
#include <QStyle>

// One of the style's standard icons, asked of the style only when first drawn: building one
// renders it at every size, which a dialog made at start-up and shown later need not pay for.
class StyleIconEngine : public QIconEngine
{
public:
    StyleIconEngine(const QWidget *widget, QStyle::StandardPixmap which);

    static QIcon icon(const QWidget *widget, QStyle::StandardPixmap which);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;

private:
    const QIcon &resolved();

    QPointer<const QWidget> m_widget;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_resolved = false;
};
