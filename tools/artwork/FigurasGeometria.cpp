// The item pictures of geometry and parts: polygons, a circle's angles, a
// cylinder and a cube, fractions and a Venn diagram.
#include "Figuras.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace arte {
namespace {

// Writes a side's label just outside the midpoint of segment ab by pushing it away from `centro`
// by 0.9 of the font size. For example, a=(0,0), b=(10,0), centro=(5,5) gives midpoint (5,0), unit
// direction (0,−1), and with letra 11 the text sits at (5,−9.9). When the midpoint coincides with
// `centro`, the length check leaves the direction at zero, so the label stays on the midpoint.
void Lado(QPainter& p, QPointF a, QPointF b, const QString& texto, QPointF centro, const QColor& color = Amarillo, int letra = 11)
{
    const QPointF medio = (a + b) / 2;
    QPointF fuera = medio - centro;
    const double largo = std::hypot(fuera.x(), fuera.y());
    if (largo > 0)
        fuera /= largo;
    Texto(p, medio + fuera * (letra * 0.9), texto, Letra(letra, true), color);
}

}  // namespace

// Vertices come as fractions of the image size and are scaled to pixels here. `lados[i]` labels
// the side from vertex i to vertex i+1, with the last side wrapping back to vertex 0. Missing or
// empty entries are skipped. `nombres[i]` names vertex i.
QImage Poligono(int w, int h, const QPolygonF& vertices, const std::vector<QString>& lados,
                const std::vector<QString>& nombres, bool anguloRecto)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF v;
    for (const QPointF& q : vertices)
        v << QPointF(q.x() * w, q.y() * h);
    // The reference centre is the plain average of the vertices, not the area centroid. Side and
    // vertex labels are pushed away from it so they land outside a convex shape.
    QPointF centro;
    for (const QPointF& q : v)
        centro += q;
    centro /= v.size();
    p.setPen(QPen(Cian, 2));
    p.setBrush(QColor(0x4F, 0xD1, 0xE8, 40));
    p.drawPolygon(v);
    // The right-angle mark always goes at vertex 0, between its edges to vertex 1 and to the last
    // vertex. It is drawn as a 9‑pixel square corner from a+u through a+u+t to a+t.
    if (anguloRecto) {
        const QPointF a = v[0], b = v[1], c = v[v.size() - 1];
        const auto unidad = [](QPointF d) { return d / std::hypot(d.x(), d.y()); };
        const QPointF u = unidad(b - a) * 9, t = unidad(c - a) * 9;
        p.setPen(QPen(Tinta, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({a + u, a + u + t, a + t}));
    }
    // Small figures, whose shorter side is under 80 px, use 9‑point labels; all others use 11.
    const int letra = std::min(w, h) < 80 ? 9 : 11;
    for (int i = 0; i < v.size(); ++i) {
        if (i < int(lados.size()) && !lados[i].isEmpty())
            Lado(p, v[i], v[(i + 1) % v.size()], lados[i], centro, Amarillo, letra);
        if (i < int(nombres.size())) {
            QPointF fuera = v[i] - centro;
            fuera /= std::hypot(fuera.x(), fuera.y());
            Texto(p, v[i] + fuera * (letra * 0.8), nombres[i], Letra(letra, true, QStringLiteral("Liberation Serif")), Tinta);
        }
    }
    return img;
}

// Draws an inscribed angle in a circle with its central angle. The centre is lowered by 4 px and
// the radius leaves a 22 px margin for the point labels.
QImage CirculoAngulo(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(w / 2.0, h / 2.0 + 4);
    const double r = std::min(w, h) / 2.0 - 22;
    p.setPen(QPen(Cian, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // Converts degrees, counted counterclockwise from the +x axis, to a point on the circle. The
    // sine is negated because screen y grows downward, so this matches Qt's drawArc angle
    // convention.
    const auto En = [&](double grados) { return c + QPointF(std::cos(grados * Pi / 180), -std::sin(grados * Pi / 180)) * r; };
    // A at 200° and B at −20° (340°) span a 140° arc through the bottom, on the side away from V
    // at 95°. The chords from V then point at about 237.5° and 307.5°, so the true angle at V is
    // 70°, half the central angle.
    const QPointF a = En(200), b = En(-20), v = En(95);
    p.setPen(QPen(Tinta, 1.6));
    p.drawLine(v, a);
    p.drawLine(v, b);
    p.setPen(QPen(Amarillo, 1.6));
    p.drawLine(c, a);
    p.drawLine(c, b);
    p.setPen(QPen(Amarillo, 1.2));
    // The angle is given in sixteenths of a degree: it starts at 200° and sweeps 140°
    // counterclockwise to 340°, matching OA and OB.
    p.drawArc(QRectF(c.x() - 14, c.y() - 14, 28, 28), 200 * 16, 140 * 16);
    Texto(p, c + QPointF(0, 22), QStringLiteral("140°"), Letra(11, true), Amarillo);
    p.setPen(QPen(Coral, 1.2));
    // This arc runs from 249° to 290°, which lies inside the 237.5°–307.5° opening between the two
    // chords at V.
    p.drawArc(QRectF(v.x() - 16, v.y() - 16, 32, 32), 249 * 16, 41 * 16);
    Texto(p, v + QPointF(1, 26), QStringLiteral("x"), Letra(12, true, QStringLiteral("Liberation Serif")), Coral);
    Punto(p, c, Tinta, 2.5);
    Texto(p, c + QPointF(-9, -6), QStringLiteral("O"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    Texto(p, a + QPointF(-9, 4), QStringLiteral("A"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    Texto(p, b + QPointF(9, 4), QStringLiteral("B"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    Texto(p, v + QPointF(0, -9), QStringLiteral("V"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    return img;
}

// The ellipses use rx = 0.3·w and ry = 0.3·rx to suggest perspective; for example, w=100 gives
// rx=30 and ry=9. The radius and volume texts are fixed and do not follow w or h.
QImage Cilindro(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double rx = w * 0.3, ry = rx * 0.3;
    const double cx = w / 2.0, arriba = 30, abajo = h - 34;
    // The outline runs down the left side, along the front (lower) half of the bottom ellipse,
    // since the arc starts at 180° and sweeps 180° through 270°, then up the right side.
    QPainterPath cuerpo;
    cuerpo.moveTo(cx - rx, arriba);
    cuerpo.lineTo(cx - rx, abajo);
    cuerpo.arcTo(QRectF(cx - rx, abajo - ry, 2 * rx, 2 * ry), 180, 180);
    cuerpo.lineTo(cx + rx, arriba);
    p.setPen(QPen(Cian, 1.8));
    p.setBrush(QColor(0x4F, 0xD1, 0xE8, 50));
    p.drawPath(cuerpo);
    p.drawEllipse(QRectF(cx - rx, arriba - ry, 2 * rx, 2 * ry));
    p.setPen(QPen(Cian, 1, Qt::DashLine));
    // The back half of the bottom ellipse (0° to 180°) is dashed because it is hidden behind the
    // body.
    p.drawArc(QRectF(cx - rx, abajo - ry, 2 * rx, 2 * ry), 0, 180 * 16);
    p.setPen(QPen(Amarillo, 1.4));
    p.drawLine(QPointF(cx, arriba), QPointF(cx + rx, arriba));
    Punto(p, QPointF(cx, arriba), Amarillo, 2.5);
    Texto(p, QPointF(cx + rx / 2, arriba - 8), QStringLiteral("r = 3 cm"), Letra(10, true), Amarillo);
    p.setPen(QPen(Tinta, 1));
    p.drawLine(QPointF(cx + rx + 8, arriba), QPointF(cx + rx + 8, abajo));
    Texto(p, QPointF(cx + rx + 3, (arriba + abajo) / 2), QStringLiteral("h"), Letra(12, true, QStringLiteral("Liberation Serif")), Tinta,
          Qt::AlignRight | Qt::AlignVCenter);
    Texto(p, QPointF(cx, h - 6), QStringLiteral("V = 226 cm³"), Letra(10, true), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    return img;
}

// Draws a cube in oblique projection with edge l = half the height and receding depth d = 0.45·l.
// `o` is the front bottom‑left corner, shifted left by (l+d)/2 so the drawing's full width is
// centred horizontally. The front, top and right faces get decreasing fill alpha (90, 50, 30) to
// shade them.
QImage Cubo(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double l = h * 0.5, d = l * 0.45;
    const QPointF o(w / 2.0 - (l + d) / 2, h / 2.0 + (l - d) / 2 + 2);
    const QPointF ar(0, -l), de(l, 0), fo(d, -d);
    p.setPen(QPen(Cian, 1.4));
    p.setBrush(QColor(0x4F, 0xD1, 0xE8, 90));
    p.drawPolygon(QPolygonF({o, o + de, o + de + ar, o + ar}));
    p.setBrush(QColor(0x4F, 0xD1, 0xE8, 50));
    p.drawPolygon(QPolygonF({o + ar, o + ar + fo, o + ar + fo + de, o + ar + de}));
    p.setBrush(QColor(0x4F, 0xD1, 0xE8, 30));
    p.drawPolygon(QPolygonF({o + de, o + de + fo, o + de + fo + ar, o + de + ar}));
    Texto(p, o + de / 2 + QPointF(0, 7), QStringLiteral("2 cm"), Letra(9, true), Amarillo);
    return img;
}

// Draws a whole split into `partes` equal parts, with the first `sombreadas` parts filled.
QImage Fraccion(int w, int h, int partes, int sombreadas, bool circular)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tinta, 1.4));
    if (circular) {
        const double r = std::min(w, h) / 2.0 - 5;
        const QRectF circulo(w / 2.0 - r, h / 2.0 - r, 2 * r, 2 * r);
        for (int i = 0; i < partes; ++i) {
            p.setBrush(i < sombreadas ? Amarillo : QColor(0x18, 0x22, 0x2C));
            // Slices start at 12 o'clock and use negative spans, so they run clockwise. Integer
            // sixteenths truncate: with 7 parts, each span is 5760/7 = 822 and starts fall at 0,
            // 822, 1645, …, so boundaries may differ by under a sixteenth of a degree.
            p.drawPie(circulo, 90 * 16 - i * 360 * 16 / partes, -360 * 16 / partes);
        }
    } else {
        // Bars share the width minus 6 px margins on each side and fill the band from 30% to 70%
        // of the height.
        const double ancho = (w - 12.0) / partes;
        for (int i = 0; i < partes; ++i) {
            p.setBrush(i < sombreadas ? Cian : QColor(0x18, 0x22, 0x2C));
            p.drawRect(QRectF(6 + i * ancho, h * 0.3, ancho, h * 0.4));
        }
    }
    return img;
}

// The two circles of radius 0.36·h have centres 1.1·r apart, so they overlap. The fixed counts 12
// + 5 + 9 + 4 add up to the 30 in the title.
QImage Venn(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Texto(p, QPointF(w / 2.0, 4), QStringLiteral("Deportes de 30 alumnos"), Letra(10, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    const double r = h * 0.36;
    const QPointF a(w / 2.0 - r * 0.55, h / 2.0 + 8), b(w / 2.0 + r * 0.55, h / 2.0 + 8);
    p.setPen(QPen(Cian, 2));
    p.setBrush(QColor(0x4F, 0xD1, 0xE8, 45));
    p.drawEllipse(a, r, r);
    p.setPen(QPen(Coral, 2));
    p.setBrush(QColor(0xF2, 0x8C, 0x6A, 45));
    p.drawEllipse(b, r, r);
    Texto(p, a + QPointF(-r * 0.45, 0), QStringLiteral("12"), Letra(13, true), Tinta);
    Texto(p, (a + b) / 2, QStringLiteral("5"), Letra(13, true), Tinta);
    Texto(p, b + QPointF(r * 0.45, 0), QStringLiteral("9"), Letra(13, true), Tinta);
    Texto(p, a + QPointF(-r * 0.7, -r * 0.95), QStringLiteral("Fútbol"), Letra(10, true), Cian);
    Texto(p, b + QPointF(r * 0.7, -r * 0.95), QStringLiteral("Natación"), Letra(10, true), Coral);
    Texto(p, QPointF(w - 8, h - 8), QStringLiteral("ninguno: 4"), Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignBottom);
    return img;
}

// The square ABCD with its diagonal, the side the item asks for.
QImage CuadradoDiagonal()
{
    // Reuses Poligono and then paints over the returned image. The diagonal's endpoints repeat
    // vertices A and C scaled by the same 116×117 size, so changes to the vertices or the size
    // must be copied to the line below.
    QImage img = Poligono(116, 117, QPolygonF({{0.18, 0.82}, {0.82, 0.82}, {0.82, 0.18}, {0.18, 0.18}}), {QStringLiteral("5 cm"), {}, {}, {}},
                          {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Coral, 1.8, Qt::DashLine));
    p.drawLine(QPointF(0.18 * 116, 0.82 * 117), QPointF(0.82 * 116, 0.18 * 117));
    Texto(p, QPointF(58, 52), QStringLiteral("d"), Letra(12, true, QStringLiteral("Liberation Serif")), Coral);
    // Ending the painter here finishes all drawing on `img` before it is returned, while the
    // painter would otherwise still be active.
    p.end();
    return img;
}

}  // namespace arte
