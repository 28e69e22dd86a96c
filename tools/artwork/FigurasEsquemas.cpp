// The item pictures of places and devices: maps, electric circuits, a flow
// chart and a lever.
#include "Figuras.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace arte {
namespace {

// Draws four points at a = 0, π/2, π and 3π/2. Because y grows downwards, (sin a, −cos a) turns
// clockwise from up, so the points face up, right, down and left. Each point is two triangles, one
// light and one darker, from the centre to the tip through base corners 0.22 r out at ±45°. The
// upper point is coral.
void RosaVientos(QPainter& p, QPointF c, double r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        const double a = i * Pi / 2;
        const QPointF punta = c + QPointF(std::sin(a), -std::cos(a)) * r;
        const QPointF izq = c + QPointF(std::sin(a - Pi / 4), -std::cos(a - Pi / 4)) * (r * 0.22);
        const QPointF der = c + QPointF(std::sin(a + Pi / 4), -std::cos(a + Pi / 4)) * (r * 0.22);
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? Coral : Tinta);
        p.drawPolygon(QPolygonF({c, izq, punta}));
        p.setBrush(i == 0 ? Coral.darker(150) : TintaTenue);
        p.drawPolygon(QPolygonF({c, punta, der}));
    }
    const QString puntos[] = {QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("O")};
    for (int i = 0; i < 4; ++i) {
        const double a = i * Pi / 2;
        Texto(p, c + QPointF(std::sin(a), -std::cos(a)) * (r + 7), puntos[i], Letra(9, true), i == 0 ? Coral : Tinta);
    }
    p.restore();
}

struct Lugar {
    QPointF donde;  // fractions of the picture
    QString nombre;
};

// Layers go sea, lands, river, roads, grid, towns, compass, scale and frame, each over the ones
// before, so roads cross the river and town dots cover road ends. E turns fractions into pixels:
// in the 300 × 353 map, (0.52, 0.22) lands at (156, 77.66).
QImage Mapa(int w, int h, const std::vector<QPolygonF>& tierras, const QPolygonF& rio, const std::vector<Lugar>& lugares,
            const std::vector<std::pair<int, int>>& caminos, bool cuadricula, const QString& escala)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0x14, 0x2A, 0x3C));  // sea
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const auto E = [&](QPointF q) { return QPointF(q.x() * w, q.y() * h); };
    for (const QPolygonF& t : tierras) {
        QPolygonF v;
        for (const QPointF& q : t)
            v << E(q);
        QPainterPath costa;
        costa.addPolygon(v);
        costa.closeSubpath();
        p.setPen(QPen(QColor(0x6F, 0x9A, 0x6A), 1.5));
        p.setBrush(QColor(0x2F, 0x4A, 0x34));
        p.drawPath(costa);
    }
    if (!rio.isEmpty()) {
        QPainterPath camino;
        camino.moveTo(E(rio[0]));
        // The river is its first point followed by pairs of control point and end point, one
        // quadratic curve per pair. Five points make two curves, and a last point left without a
        // partner is not drawn.
        for (int i = 1; i + 1 < rio.size(); i += 2)
            camino.quadTo(E(rio[i]), E(rio[i + 1]));
        p.setPen(QPen(QColor(0x4F, 0xA8, 0xE8), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(camino);
    }
    // Each road is a pair of indices into `lugares`, and both must be valid.
    for (auto [a, b] : caminos) {
        p.setPen(QPen(QColor(0xC8, 0xA8, 0x70), 1.6, Qt::DashLine));
        p.drawLine(E(lugares[a].donde), E(lugares[b].donde));
    }
    if (cuadricula) {
        // Six columns lettered A to F run across the top and five rows numbered 1 to 5 run down
        // the left, each label centred on its cell 8 pixels from the edge. The row lines reuse the
        // pen that the column loop set.
        const int columnas = 6, filas = 5;
        for (int i = 1; i < columnas; ++i) {
            p.setPen(QPen(QColor(255, 255, 255, 50), 1));
            p.drawLine(QPointF(i * w / double(columnas), 0), QPointF(i * w / double(columnas), h));
        }
        for (int j = 1; j < filas; ++j)
            p.drawLine(QPointF(0, j * h / double(filas)), QPointF(w, j * h / double(filas)));
        for (int i = 0; i < columnas; ++i)
            Texto(p, QPointF((i + 0.5) * w / columnas, 8), QString(QChar('A' + i)), Letra(10, true), Amarillo);
        for (int j = 0; j < filas; ++j)
            Texto(p, QPointF(8, (j + 0.5) * h / filas), QString::number(j + 1), Letra(10, true), Amarillo);
    }
    for (const Lugar& l : lugares) {
        Punto(p, E(l.donde), Amarillo, 3.5);
        Texto(p, E(l.donde) + QPointF(6, -1), l.nombre, Letra(10, true), Tinta, Qt::AlignLeft | Qt::AlignBottom);
    }
    // The radius is 9% of the shorter side. In the 286 × 251 map, r is 22.59 and the compass
    // centre is (251.41, 206.41).
    const double r = std::min(w, h) * 0.09;
    RosaVientos(p, QPointF(w - r - 12, h - r - 22), r);
    if (!escala.isEmpty()) {
        // The bar is always 60 pixels long; `escala` is only its label, and an empty label leaves
        // the bar out.
        const QPointF a(12, h - 14), b(72, h - 14);
        p.setPen(QPen(Tinta, 2));
        p.drawLine(a, b);
        p.drawLine(a + QPointF(0, -4), a + QPointF(0, 4));
        p.drawLine(b + QPointF(0, -4), b + QPointF(0, 4));
        Texto(p, (a + b) / 2 + QPointF(0, -4), escala, Letra(9), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    }
    p.setPen(QColor(0x2F, 0x40, 0x52));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

// Draws six zigzag peaks, alternating 5 pixels to each side, over a stretch of min(34, 0.6 ×
// length) centred between a and b, with straight leads to each end. The points a and b must
// differ, because the direction is divided by the length. From (96, 26) to (96, 99), the length is
// 73, the stretch 34, and the zigzag starts 19.5 pixels below a.
void Resistencia(QPainter& p, QPointF a, QPointF b, const QString& nombre, bool vertical)
{
    const QPointF d = (b - a);
    const double largo = std::hypot(d.x(), d.y());
    const QPointF u = d / largo;
    const QPointF n(-u.y(), u.x());
    const double zig = std::min(34.0, largo * 0.6);
    const QPointF i0 = a + u * ((largo - zig) / 2);
    QPolygonF linea({a, i0});
    for (int k = 1; k <= 6; ++k)
        linea << i0 + u * (zig * (k - 0.5) / 6) + n * ((k % 2) ? 5 : -5);
    linea << i0 + u * zig << b;
    p.setPen(QPen(Amarillo, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(linea);
    const QPointF medio = (a + b) / 2;
    // Vertical resistors get their label 10 pixels to the right, left-aligned; other resistors get
    // it centred 12 pixels above the middle.
    Texto(p, medio + (vertical ? QPointF(10, 0) : QPointF(0, -12)), nombre, Letra(10, true), Tinta,
          vertical ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
}

void Pila(QPainter& p, QPointF a, QPointF b, const QString& nombre)
{
    // Vertical cell between a (top) and b (bottom): long plate is positive.
    const QPointF m = (a + b) / 2;
    p.setPen(QPen(Tinta, 1.8));
    p.drawLine(a, m + QPointF(0, -4));
    p.drawLine(m + QPointF(0, 4), b);
    p.setPen(QPen(Tinta, 2));
    p.drawLine(m + QPointF(-11, -4), m + QPointF(11, -4));
    p.setPen(QPen(Tinta, 3.5));
    p.drawLine(m + QPointF(-5, 4), m + QPointF(5, 4));
    Texto(p, m + QPointF(-15, -9), QStringLiteral("+"), Letra(11, true), Coral);
    Texto(p, m + QPointF(-15, 0), nombre, Letra(10, true), Tinta, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

QImage CircuitoSerie(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The battery forms the left side, and the two resistors split the right side at its middle,
    // where a dot marks the joint. At 118 × 198, the right side is x 96 from y 26 to 172, so each
    // resistor is 73 pixels long.
    const double x0 = 40, x1 = w - 22, y0 = 26, y1 = h - 26;
    Pila(p, QPointF(x0, y0), QPointF(x0, y1), QStringLiteral("9 V"));
    p.setPen(QPen(Tinta, 1.8));
    p.drawLine(QPointF(x0, y0), QPointF(x1, y0));
    p.drawLine(QPointF(x0, y1), QPointF(x1, y1));
    Resistencia(p, QPointF(x1, y0), QPointF(x1, (y0 + y1) / 2), QStringLiteral("R₁ = 2 Ω"), true);
    Resistencia(p, QPointF(x1, (y0 + y1) / 2), QPointF(x1, y1), QStringLiteral("R₂ = 1 Ω"), true);
    Punto(p, QPointF(x1, (y0 + y1) / 2), Tinta, 2.5);
    Flecha(p, QPointF(x0 + 18, y0 - 8), QPointF(x0 + 44, y0 - 8), Cian, 1.4, 6);
    Texto(p, QPointF(x0 + 50, y0 - 8), QStringLiteral("I"), Letra(11, true, QStringLiteral("Liberation Serif")), Cian,
          Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

QImage CircuitoParalelo(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Texto(p, QPointF(w / 2.0, 6), QStringLiteral("Circuito en paralelo"), Letra(11, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    const double x0 = 62, y0 = 44, y1 = h - 30;
    // Branch positions are fixed in pixels, sized for the 300-pixel width that Figuras.cpp passes.
    // The rails end at the third branch, so only the first two branches get junction dots.
    const double ramas[] = {140, 200, 260};
    Pila(p, QPointF(x0, y0), QPointF(x0, y1), QStringLiteral("12 V"));
    p.setPen(QPen(Tinta, 1.8));
    p.drawLine(QPointF(x0, y0), QPointF(ramas[2], y0));
    p.drawLine(QPointF(x0, y1), QPointF(ramas[2], y1));
    const QString nombres[] = {QStringLiteral("6 Ω"), QStringLiteral("4 Ω"), QStringLiteral("12 Ω")};
    for (int i = 0; i < 3; ++i) {
        Resistencia(p, QPointF(ramas[i], y0), QPointF(ramas[i], y1), nombres[i], true);
        if (i < 2) {
            Punto(p, QPointF(ramas[i], y0), Tinta, 2.5);
            Punto(p, QPointF(ramas[i], y1), Tinta, 2.5);
        }
    }
    // The ammeter in the main line.
    const QPointF a(100, y1);
    p.setPen(QPen(Cian, 1.8));
    // The ammeter is filled with the ground's dark colour so the bottom wire does not show through
    // it.
    p.setBrush(QColor(0x15, 0x1D, 0x26));
    p.drawEllipse(a, 10, 10);
    Texto(p, a, QStringLiteral("A"), Letra(11, true), Cian);
    return img;
}

QImage Flujo(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The column sits 14 pixels left of centre to leave room for the "no" branch at cx + 94. At
    // width 249, cx is 110.5, the loop-back runs at x 18.5 and the right branch at x 204.5.
    const double cx = w / 2.0 - 14;
    // Boxes are 32 pixels tall from y. Forma 0 is rounded, 1 is square-cornered, 2 is a yellow
    // diamond from y − 6 to y + 38 with side points at y + 16, and any other value gives a slanted
    // box.
    const auto Caja = [&](double y, const QString& texto, int forma) {
        const QRectF r(cx - 62, y, 124, 32);
        p.setPen(QPen(forma == 2 ? Amarillo : Cian, 1.8));
        p.setBrush(QColor(0x18, 0x24, 0x30));
        if (forma == 0)
            p.drawRoundedRect(r, 16, 16);
        else if (forma == 1)
            p.drawRect(r);
        else if (forma == 2)
            p.drawPolygon(QPolygonF({QPointF(cx, y - 6), QPointF(cx + 70, y + 16), QPointF(cx, y + 38), QPointF(cx - 70, y + 16)}));
        else
            p.drawPolygon(QPolygonF({QPointF(cx - 52, y), QPointF(cx + 66, y), QPointF(cx + 52, y + 32), QPointF(cx - 66, y + 32)}));
        Texto(p, QPointF(cx, y + 16), texto, Letra(11, true), Tinta);
    };
    Caja(12, QStringLiteral("Inicio"), 0);
    Caja(70, QStringLiteral("S ← 0,  k ← 1"), 1);
    Caja(134, QStringLiteral("¿k ≤ 5?"), 2);
    Caja(204, QStringLiteral("S ← S + k"), 1);
    Caja(262, QStringLiteral("k ← k + 1"), 1);
    Caja(348, QStringLiteral("Escribir S"), 3);
    // Each arrow stops one pixel above the next box, for example from 44, the bottom of the first
    // box, to 69 above the box at 70.
    Flecha(p, QPointF(cx, 44), QPointF(cx, 69), Tinta);
    Flecha(p, QPointF(cx, 102), QPointF(cx, 127), Tinta);
    Flecha(p, QPointF(cx, 172), QPointF(cx, 203), Tinta);
    Texto(p, QPointF(cx + 8, 186), QStringLiteral("sí"), Letra(10, true), Verde, Qt::AlignLeft | Qt::AlignVCenter);
    Flecha(p, QPointF(cx, 236), QPointF(cx, 261), Tinta);
    p.setPen(QPen(Tinta, 1.6));
    p.setBrush(Qt::NoBrush);
    // The loop runs from the bottom of "k ← k + 1" at 294 down to 312, left to cx − 92 and up to
    // 150, the height of the diamond's side points (134 + 16). An arrow then enters the left point
    // at cx − 70.
    p.drawPolyline(QPolygonF({QPointF(cx, 294), QPointF(cx, 312), QPointF(cx - 92, 312), QPointF(cx - 92, 150)}));
    Flecha(p, QPointF(cx - 92, 150), QPointF(cx - 71, 150), Tinta);
    p.setPen(QPen(Tinta, 1.6));
    // The "no" exit leaves the right point at cx + 70, runs out to cx + 94 and down to 330, then
    // comes back under the column into "Escribir S" at 348.
    p.drawPolyline(QPolygonF({QPointF(cx + 70, 150), QPointF(cx + 94, 150), QPointF(cx + 94, 330), QPointF(cx, 330)}));
    Flecha(p, QPointF(cx, 330), QPointF(cx, 347), Tinta);
    Texto(p, QPointF(cx + 80, 142), QStringLiteral("no"), Letra(10, true), Coral);
    return img;
}

QImage Palanca(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Texto(p, QPointF(w / 2.0, 5), QStringLiteral("Palanca en equilibrio"), Letra(10, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    // The bar lies at 55% of the height and the fulcrum at 60% of the width, so at 130 × 155 y is
    // 85.25 and the fulcrum is at x 78. The triangle's tip touches the bar's bottom at y + 3, and
    // its base rests on the ground line at y + 24.
    const double y = h * 0.55;
    const double fulcro = w * 0.6;
    p.setPen(QPen(Tinta, 1.5));
    p.setBrush(QColor(0x8F, 0xA3, 0xB5));
    p.drawRect(QRectF(8, y - 3, w - 16, 6));
    p.setBrush(Coral);
    p.drawPolygon(QPolygonF({QPointF(fulcro, y + 3), QPointF(fulcro + 12, y + 24), QPointF(fulcro - 12, y + 24)}));
    p.setPen(QPen(TintaTenue, 1));
    p.drawLine(QPointF(4, y + 24), QPointF(w - 4, y + 24));
    // A known weight on the left, an unknown force on the right.
    p.setPen(QPen(Tinta, 1.2));
    p.setBrush(Cian);
    p.drawRect(QRectF(14, y - 27, 24, 24));
    Texto(p, QPointF(26, y - 15), QStringLiteral("6N"), Letra(9, true), QColor(0x10, 0x18, 0x20));
    Flecha(p, QPointF(w - 14, y - 34), QPointF(w - 14, y - 5), Amarillo, 2, 7);
    Texto(p, QPointF(w - 20, y - 36), QStringLiteral("F"), Letra(12, true, QStringLiteral("Liberation Serif")), Amarillo,
          Qt::AlignRight | Qt::AlignBottom);
    // Distances under the bar.
    const double yc = y + 36;
    p.setPen(QPen(TintaTenue, 1));
    // The left distance runs from the weight's centre at x 26 to the fulcrum. The right one, 12
    // pixels lower, runs from the fulcrum to the force at w − 14.
    p.drawLine(QPointF(26, yc), QPointF(fulcro, yc));
    p.drawLine(QPointF(fulcro, yc + 12), QPointF(w - 14, yc + 12));
    Texto(p, QPointF((26 + fulcro) / 2, yc - 1), QStringLiteral("3 m"), Letra(10, true), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    Texto(p, QPointF((fulcro + w - 14) / 2, yc + 11), QStringLiteral("2 m"), Letra(10, true), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    return img;
}

// An island with a river, four towns, the roads between them and a scale.
QImage MapaCaminos()
{
    // Roads are index pairs into the towns: Altamira–Bravo, Altamira–Cedros, Cedros–Dunas and
    // Bravo–Dunas. There is no grid, and "20 km" labels the scale bar.
    return Mapa(300, 353,
                {QPolygonF({{0.06, 0.10}, {0.55, 0.04}, {0.92, 0.14}, {0.96, 0.52}, {0.86, 0.90}, {0.44, 0.96}, {0.12, 0.84}, {0.04, 0.46}})},
                QPolygonF({{0.30, 0.05}, {0.36, 0.30}, {0.30, 0.48}, {0.22, 0.70}, {0.38, 0.95}}),
                {{{0.52, 0.22}, QStringLiteral("Altamira")}, {{0.18, 0.40}, QStringLiteral("Bravo")}, {{0.68, 0.56}, QStringLiteral("Cedros")},
                 {{0.46, 0.78}, QStringLiteral("Dunas")}},
                {{0, 1}, {0, 2}, {2, 3}, {1, 3}}, false, QStringLiteral("20 km"));
}

// An island and an islet on a lettered grid, with a river and four towns.
QImage MapaCuadricula()
{
    // Every road joins index 3, Centro, the grid is on, and the empty label leaves out the scale
    // bar. Norte at (0.28, 0.30) falls in column 0.28 × 6 = 1.68, which is B, and row 0.30 × 5 =
    // 1.5, which is 2, so it lies in cell B2.
    return Mapa(286, 251,
                {QPolygonF({{0.10, 0.18}, {0.40, 0.10}, {0.78, 0.16}, {0.92, 0.40}, {0.84, 0.78}, {0.56, 0.92}, {0.22, 0.86}, {0.08, 0.56}}),
                 QPolygonF({{0.90, 0.86}, {0.97, 0.84}, {0.97, 0.95}, {0.88, 0.96}})},
                QPolygonF({{0.52, 0.12}, {0.46, 0.34}, {0.58, 0.50}, {0.66, 0.70}, {0.60, 0.90}}),
                {{{0.28, 0.30}, QStringLiteral("Norte")}, {{0.72, 0.34}, QStringLiteral("Puerto")}, {{0.30, 0.70}, QStringLiteral("Valle")},
                 {{0.50, 0.58}, QStringLiteral("Centro")}},
                {{0, 3}, {1, 3}, {2, 3}}, true, {});
}

}  // namespace arte
