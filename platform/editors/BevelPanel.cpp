/*
 * Paints a filled panel and frames it in layers, from the outside in: an optional one-pixel line,
 * an outer bevel, a flat border and an inner bevel. An optional caption is centred in the area
 * left inside those layers. Each setter stores its value and schedules a repaint. frameWidth()
 * adds up the same layers that paintEvent() takes off, so the two must change together.
 */
#include "BevelPanel.h"

#include "EditorAccessibility.h"

#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

BevelPanel::BevelPanel(QWidget *parent) : QWidget(parent), m_color(palette().color(QPalette::Button))
{
    m_captionColor = palette().color(QPalette::WindowText);
    EditorAccessibility::install();
}

void BevelPanel::setBevels(Bevel inner, Bevel outer)
{
    m_inner = inner;
    m_outer = outer;
    update();
}

void BevelPanel::setBevelWidth(int width) { m_bevelWidth = width; update(); }
void BevelPanel::setBorderWidth(int width) { m_borderWidth = width; update(); }
void BevelPanel::setSingleBorder(bool on) { m_singleBorder = on; update(); }
void BevelPanel::setColor(const QColor &color) { m_color = color; update(); }
void BevelPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
    // With no accessible name set, the caption is what assistive technology reads as the panel's
    // name, so a new caption is announced.
    EditorAccessibility::nameChanged(this);
}
void BevelPanel::setCaptionColor(const QColor &color) { m_captionColor = color; update(); }

int BevelPanel::frameWidth() const
{
    // Example: with a single border, both bevels 2 wide and a border of 3, the frame is 1 + 2 + 3
    // + 2 = 8 pixels on each side.
    return (m_singleBorder ? 1 : 0) + (m_outer != Bevel::None ? m_bevelWidth : 0) + m_borderWidth
           + (m_inner != Bevel::None ? m_bevelWidth : 0);
}

// Draws the shade inside r and then shrinks r by the bevel's width, so the next layer starts
// inside it. A None bevel draws nothing and takes no room.
void BevelPanel::drawBevel(QPainter &p, QRect &r, Bevel bevel) const
{
    if (bevel == Bevel::None)
        return;
    qDrawShadePanel(&p, r, palette(), bevel == Bevel::Lowered, m_bevelWidth);
    r.adjust(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, m_color);
    if (m_singleBorder) {
        p.setPen(palette().color(QPalette::WindowText));
        // With a one-pixel pen, drawRect covers one pixel more to the right and below, so the
        // rectangle is cut by one to stay inside the widget.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    drawBevel(p, r, m_outer);
    r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    drawBevel(p, r, m_inner);
    if (!m_caption.isEmpty()) {
        p.setPen(m_captionColor);
        p.setFont(font());
        // The caption is centred in the area inside the inner bevel, not in the whole widget.
        p.drawText(r, Qt::AlignCenter, m_caption);
    }
}
