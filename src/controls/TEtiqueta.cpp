/*
 * Lets QLabel handle a release first, then emits OnMouseUp with the button, modifiers and local
 * point.
 */
#include "controls/TEtiqueta.h"

#include <QMouseEvent>

TEtiqueta::TEtiqueta(const QString& texto, QWidget* parent) : QLabel(texto, parent) {}

void TEtiqueta::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    const QPoint p = e->position().toPoint();
    emit OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
}
