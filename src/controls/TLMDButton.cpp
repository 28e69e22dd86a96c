/*
 * Draws the whole button itself: an active scheme hands painting to PintaBotonLiso; otherwise a
 * filled face with a one-pixel bevel, whose light and dark edges swap while pressed, and a centred
 * caption.
 */
#include "controls/TLMDButton.h"

#include <QPainter>

TLMDButton::TLMDButton(const QString& texto, QWidget* parent) : QPushButton(texto, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The face starts as the palette's button colour until SetFace replaces it.
    cara_ = palette().color(QPalette::Button);
    // Owners listen to OnClick, which carries the button as sender.
    connect(this, &QPushButton::clicked, this, [this] { emit OnClick(this); });
}

void TLMDButton::SetFace(const QColor& cara, const QColor& texto)
{
    cara_ = cara;
    texto_ = texto;
    update();
}

void TLMDButton::SetEsquema(const TEsquema& e)
{
    esquema_ = e;
    update();
}

void TLMDButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (esquema_.Activo()) {
        PintaBotonLiso(p, r, text(), isDown(), hasFocus(), esquema_);
        return;
    }
    p.fillRect(r, cara_);
    // Raised, the top and left edges are the face lightened by half and the other two darkened to
    // half its brightness; pressed, the two swap.
    p.setPen(isDown() ? cara_.darker(200) : cara_.lighter(150));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(isDown() ? cara_.lighter(150) : cara_.darker(200));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setFont(font());
    // 3-D text: a yellow light below and right of the caption.
    p.setPen(QColor(0xFF, 0xFF, 0x00));
    p.drawText(r.translated(1, 1), Qt::AlignCenter, text());
    p.setPen(isEnabled() ? texto_ : cara_.darker(150));
    p.drawText(r, Qt::AlignCenter, text());
    // Reached with Tab: a dotted frame inside the face, in the text colour.
    if (hasFocus()) {
        p.setPen(QPen(texto_, 1, Qt::DotLine));
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}
