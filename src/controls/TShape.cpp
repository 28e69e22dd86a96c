/*
 * Fills the whole widget with the brush colour, draws an outline when a valid pen colour is set,
 * redraws after each colour change, and reports mouse releases as OnMouseUp.
 */
#include "controls/TShape.h"

#include <QMouseEvent>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(const QColor& c)
{
    relleno_ = c;
    update();
}

void TShape::SetPenColor(const QColor& c)
{
    pluma_ = c;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), relleno_);
    if (pluma_.isValid()) {
        p.setPen(pluma_);
        // Shrunk by one pixel right and bottom so the outline's last column and row land inside
        // the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TShape::mouseReleaseEvent(QMouseEvent* e)
{
    // Widget-relative position, rounded to whole pixels.
    const QPoint p = e->position().toPoint();
    emit OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
}
