/*
 * Small drawing helpers for the artwork: a font, a shaded picture to start from, text placed by an
 * anchor point, arrows, dots and bevelled edges. Every helper that draws saves the painter first
 * and restores it afterwards, so the caller's pen, brush, font and render hints come back
 * unchanged.
 */
#include "Dibujo.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace arte {

QFont Letra(int pixeles, bool negrita, const QString& familia)
{
    QFont f(familia);
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage FondoFigura(int ancho, int alto)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sombra(0, 0, 0, alto);
    sombra.setColorAt(0, QColor(0x22, 0x30, 0x3E));
    sombra.setColorAt(1, QColor(0x15, 0x1D, 0x26));
    p.fillRect(img.rect(), sombra);
    p.setPen(QColor(0x2F, 0x40, 0x52));
    p.drawRect(0, 0, ancho - 1, alto - 1);
    return img;
}

void Texto(QPainter& p, QPointF punto, const QString& texto, const QFont& letra, const QColor& color,
           Qt::Alignment alineacion)
{
    const QFontMetricsF m(letra);
    const double ancho = m.horizontalAdvance(texto);
    double x = punto.x() - ancho / 2;
    if (alineacion & Qt::AlignLeft)
        x = punto.x();
    else if (alineacion & Qt::AlignRight)
        x = punto.x() - ancho;
    // Centre alignment puts the baseline (ascent − descent)/2 below the point, which centres the
    // glyph box on it. AlignTop puts the top of the ascent on the point, and AlignBottom puts the
    // bottom of the descent there.
    double y = punto.y() + (m.ascent() - m.descent()) / 2;
    if (alineacion & Qt::AlignTop)
        y = punto.y() + m.ascent();
    else if (alineacion & Qt::AlignBottom)
        y = punto.y() - m.descent();
    p.save();
    p.setFont(letra);
    p.setPen(color);
    p.drawText(QPointF(x, y), texto);
    p.restore();
}

void Flecha(QPainter& p, QPointF desde, QPointF hasta, const QColor& color, double grueso, double punta)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, grueso, Qt::SolidLine, Qt::RoundCap));
    const double ang = std::atan2(hasta.y() - desde.y(), hasta.x() - desde.x());
    // The shaft stops 0.8 × punta short of the tip so its round cap stays under the head, whose
    // sides open 0.4 radians each way. From (0,0) to (100,0) with punta 7, the shaft ends at x
    // 94.4 and the head's corners sit near (93.55, ±2.73).
    const QPointF base = hasta - QPointF(std::cos(ang), std::sin(ang)) * punta * 0.8;
    p.drawLine(desde, base);
    QPainterPath cabeza;
    cabeza.moveTo(hasta);
    cabeza.lineTo(hasta - QPointF(std::cos(ang - 0.4), std::sin(ang - 0.4)) * punta);
    cabeza.lineTo(hasta - QPointF(std::cos(ang + 0.4), std::sin(ang + 0.4)) * punta);
    cabeza.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(cabeza);
    p.restore();
}

void Punto(QPainter& p, QPointF centro, const QColor& color, double radio)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x16, 0x1D), 1));
    p.setBrush(color);
    p.drawEllipse(centro, radio, radio);
    p.restore();
}

void Bisel(QPainter& p, const QRectF& r, const QColor& luz, const QColor& sombra, double grueso)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Draws one ring per unit of `grueso`, each a pixel further in, with light on the left and top
    // and shadow on the bottom and right. The shadow lines start a pixel in so the light keeps
    // both shared corners.
    for (int i = 0; i < grueso; ++i) {
        const QRectF c = r.adjusted(i, i, -i, -i);
        p.setPen(luz);
        p.drawLine(QPointF(c.left(), c.bottom()), c.topLeft());
        p.drawLine(c.topLeft(), QPointF(c.right(), c.top()));
        p.setPen(sombra);
        p.drawLine(QPointF(c.left() + 1, c.bottom()), c.bottomRight());
        p.drawLine(c.bottomRight(), QPointF(c.right(), c.top() + 1));
    }
    p.restore();
}

}  // namespace arte
