/*
 * Draws its picture unscaled at the top-left corner and emits OnMouseUp on any button's release.
 */
#include "controls/TImagen.h"

#include <QMouseEvent>
#include <QPainter>

TImagen::TImagen(QWidget* parent) : QWidget(parent) {}

void TImagen::SetPicture(const QImage& imagen)
{
    imagen_ = imagen;
    // A null picture keeps the current size, so clearing it never collapses the control.
    if (AutoSize && !imagen_.isNull())
        resize(imagen_.size());
    update();
}

void TImagen::paintEvent(QPaintEvent*)
{
    if (imagen_.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, imagen_);
}

void TImagen::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
}
