// The item pictures that read values: number lines, clocks, bar, pie, line
// and scatter charts, and the coordinate plane.
#include "Figuras.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace arte {
namespace {

// A number line across `y` from x0 to x1 for [min, max], a tick every
// `paso` and a number every `cadaNumero` ticks, with named points.
void RectaNumerica(QPainter& p, double x0, double x1, double y, double min, double max, double paso,
                   int cadaNumero, const std::vector<Marca>& marcas, int letra = 10,
                   const std::function<QString(double)>& rotulo = {})
{
    p.setRenderHint(QPainter::Antialiasing);
    // Maps a value linearly from [min, max] onto the pixel span [x0, x1].
    const auto X = [&](double v) { return x0 + (v - min) / (max - min) * (x1 - x0); };
    // The axis is drawn as two overlapping arrows in opposite directions: one ends past x1 and the
    // other past x0, with each starting 6 px beyond the opposite end value.
    Flecha(p, QPointF(X(min) - 6, y), QPointF(x1 + 9, y), Tinta, 1.4, 6);
    Flecha(p, QPointF(X(max) + 6, y), QPointF(x0 - 9, y), Tinta, 1.4, 6);
    // Rounding the step count guards against floating error, so a span that should give exactly n
    // steps never loses the last tick. For example, 2 / 0.25 gives n = 8, which yields 9 ticks.
    const int n = int(std::round((max - min) / paso));
    for (int i = 0; i <= n; ++i) {
        const double v = min + i * paso;
        const bool numerada = i % cadaNumero == 0;
        p.setPen(QPen(Tinta, numerada ? 1.4 : 1));
        p.drawLine(QPointF(X(v), y - (numerada ? 5 : 3)), QPointF(X(v), y + (numerada ? 5 : 3)));
        if (numerada) {
            // Without a custom `rotulo`, values print with up to 4 significant digits, and the
            // ASCII hyphen becomes the typographic minus sign U+2212.
            const QString t = rotulo ? rotulo(v) : QString::number(v, 'g', 4).replace(QLatin1Char('-'), QChar(0x2212));
            Texto(p, QPointF(X(v), y + 7), t, Letra(letra), TintaTenue, Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    for (const Marca& m : marcas) {
        Punto(p, QPointF(X(m.valor), y), m.color, 4);
        Texto(p, QPointF(X(m.valor), y - 8), m.nombre, Letra(letra + 1, true), m.color, Qt::AlignHCenter | Qt::AlignBottom);
    }
}

// A coordinate plane for [-n, n] on both axes with whatever the caller draws.
QImage Plano(int w, int h, int n, const std::function<void(QPainter&, const std::function<QPointF(double, double)>&)>& dibuja)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One unit gets the same pixel size on both axes, chosen so that 2n units fit in the smaller
    // dimension with a 12 px margin on each side.
    const double paso = std::min((w - 24.0) / (2 * n), (h - 24.0) / (2 * n));
    const QPointF o(w / 2.0, h / 2.0);
    // Maps plane coordinates to pixels about the image centre, flipping y so that positive y
    // points up.
    const auto P = [=](double x, double y) { return o + QPointF(x * paso, -y * paso); };
    for (int i = -n; i <= n; ++i) {
        p.setPen(QPen(Rejilla, 1));
        p.drawLine(P(i, -n), P(i, n));
        p.drawLine(P(-n, i), P(n, i));
    }
    Flecha(p, P(-n - 0.4, 0), P(n + 0.6, 0), Tinta, 1.4, 6);
    Flecha(p, P(0, -n - 0.4), P(0, n + 0.6), Tinta, 1.4, 6);
    Texto(p, P(n + 0.5, 0) + QPointF(-2, -9), QStringLiteral("x"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    Texto(p, P(0, n + 0.5) + QPointF(9, 2), QStringLiteral("y"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    // Labels skip 0 and the ±n ends. When n > 5, they also skip odd values, so that crowded axes
    // show only even numbers.
    for (int i = -n + 1; i < n; ++i) {
        if (i == 0 || (n > 5 && i % 2 != 0))
            continue;
        const QString t = QString::number(i).replace(QLatin1Char('-'), QChar(0x2212));
        Texto(p, P(i, 0) + QPointF(0, 3), t, Letra(9), TintaTenue, Qt::AlignHCenter | Qt::AlignTop);
        Texto(p, P(0, i) + QPointF(-4, 0), t, Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The caller's drawing runs last, so it sits on top of the grid and axes. It receives the same
    // mapping P used for the grid.
    dibuja(p, P);
    return img;
}

}  // namespace

QImage Recta(int w, int h, double min, double max, double paso, int cada, std::vector<Marca> marcas,
             const QString& titulo, int letra)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    // A title pushes the line lower, from 55% to 62% of the height, to leave room above it. One
    // `letra` sizes both the title and the line's numbers.
    const double y = titulo.isEmpty() ? h * 0.55 : h * 0.62;
    if (!titulo.isEmpty())
        Texto(p, QPointF(w / 2.0, 6), titulo, Letra(letra, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    RectaNumerica(p, 14, w - 14, y, min, max, paso, cada, marcas, letra);
    return img;
}

QImage Reloj(int w, int h, int hora, int minuto)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(w / 2.0, h / 2.0);
    const double r = std::min(w, h) / 2.0 - 8;
    p.setPen(QPen(Cian, 3));
    p.setBrush(QColor(0x18, 0x22, 0x2C));
    p.drawEllipse(c, r, r);
    // Makes 60 marks at 6° steps, where every fifth mark is longer and thicker to show the hours.
    // Angles are measured clockwise from 12 o'clock, so x uses the sine and y uses the negated
    // cosine.
    for (int i = 0; i < 60; ++i) {
        const double a = i * Pi / 30;
        const double largo = i % 5 == 0 ? 7 : 3;
        p.setPen(QPen(Tinta, i % 5 == 0 ? 2 : 1));
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * (r - 3),
                   c + QPointF(std::sin(a), -std::cos(a)) * (r - 3 - largo));
    }
    // The numeral size grows with the radius (r/5) but never drops below 9 points.
    const int letra = std::max(9, int(r / 5));
    for (int i = 1; i <= 12; ++i) {
        const double a = i * Pi / 6;
        Texto(p, c + QPointF(std::sin(a), -std::cos(a)) * (r - 12 - letra / 2.0), QString::number(i), Letra(letra, true), Tinta);
    }
    // The hour hand also advances with the minutes. For example, hora 15 and minuto 30 give (3 +
    // 0.5)·30° = 105°, since `hora % 12` folds a 24‑hour value.
    const double aHora = (hora % 12 + minuto / 60.0) * Pi / 6;
    const double aMin = minuto * Pi / 30;
    p.setPen(QPen(Amarillo, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::sin(aHora), -std::cos(aHora)) * r * 0.5);
    p.setPen(QPen(Coral, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::sin(aMin), -std::cos(aMin)) * r * 0.78);
    Punto(p, c, Tinta, 3.5);
    return img;
}

QImage Barras(int w, int h, const QString& titulo, const std::vector<double>& valores,
              const std::vector<QString>& nombres, double tope, double paso)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Texto(p, QPointF(w / 2.0, 5), titulo, Letra(11, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    const QRectF area(30, 24, w - 40, h - 46);
    // The 1e-9 tolerance keeps the top grid line when repeated additions of a fractional `paso`
    // land slightly above `tope`.
    for (double v = 0; v <= tope + 1e-9; v += paso) {
        const double y = area.bottom() - v / tope * area.height();
        p.setPen(QPen(Rejilla, 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        Texto(p, QPointF(area.left() - 4, y), QString::number(v), Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QColor colores[] = {Cian, Amarillo, Coral, Verde, Violeta, Cian, Amarillo};
    // Each value gets an equal slot. The bar takes the middle 64% of the slot and leaves 18% on
    // each side. `nombres` is indexed alongside `valores`, so it needs at least as many entries.
    const double hueco = area.width() / valores.size();
    for (size_t i = 0; i < valores.size(); ++i) {
        const double alto = valores[i] / tope * area.height();
        const QRectF barra(area.left() + i * hueco + hueco * 0.18, area.bottom() - alto, hueco * 0.64, alto);
        p.setPen(Qt::NoPen);
        // Colours cycle through the 7 entries of the table, so an eighth bar reuses the first
        // colour.
        p.setBrush(colores[i % 7]);
        p.drawRect(barra);
        Texto(p, QPointF(barra.center().x(), area.bottom() + 5), nombres[i], Letra(9), Tinta, Qt::AlignHCenter | Qt::AlignTop);
    }
    // The axes are drawn after the bars so that they lie on top of the bar bases.
    p.setPen(QPen(Tinta, 1.4));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    return img;
}

QImage Pastel(int w, int h, const QString& titulo, const std::vector<int>& partes, const std::vector<QString>& nombres)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool conTitulo = !titulo.isEmpty();
    if (conTitulo)
        Texto(p, QPointF(w / 2.0, 4), titulo, Letra(10, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    // The pie is limited to 55% of the width, which leaves room for the legend on its right, and
    // to the height left under the optional title.
    const double lado = std::min(w * 0.55, h - (conTitulo ? 26.0 : 12.0));
    const QRectF circulo(8, (conTitulo ? 18 : 6) + (h - (conTitulo ? 18 : 6) - lado) / 2 - 2, lado, lado);
    int total = 0;
    for (int v : partes)
        total += v;
    const QColor colores[] = {Cian, Amarillo, Coral, Verde, Violeta};
    // Slices start at 12 o'clock and use negative spans, so they run clockwise. Each span is
    // rounded on its own, so their sum may miss a full 5760 sixteenths by a little. For example,
    // parts 1,1,1 give exactly −1920 each.
    int inicio = 90 * 16;
    for (size_t i = 0; i < partes.size(); ++i) {
        const int arco = -int(std::round(partes[i] * 360.0 * 16 / total));
        p.setPen(QPen(QColor(0x15, 0x1D, 0x26), 1.5));
        p.setBrush(colores[i % 5]);
        p.drawPie(circulo, inicio, arco);
        inicio += arco;
        // Legend rows spread evenly from the pie's top over lado − 8 px. The max with 1 keeps a
        // single part from dividing by zero.
        const double y = circulo.top() + 6 + i * (lado - 8) / std::max<size_t>(1, partes.size() - 1);
        p.fillRect(QRectF(circulo.right() + 8, y - 4, 8, 8), colores[i % 5]);
        Texto(p, QPointF(circulo.right() + 19, y), nombres[i], Letra(9), Tinta, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return img;
}

QImage Lineas(int w, int h, const QString& titulo, const std::vector<double>& valores, const std::vector<QString>& dias,
              double min, double max, double paso, const QString& unidad)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Texto(p, QPointF(w / 2.0, 4), titulo, Letra(10, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    const QRectF area(34, 22, w - 46, h - 42);
    // Maps a value from [min, max] onto the plot height, with larger values drawn higher.
    const auto Y = [&](double v) { return area.bottom() - (v - min) / (max - min) * area.height(); };
    for (double v = min; v <= max + 1e-9; v += paso) {
        p.setPen(QPen(Rejilla, 1));
        p.drawLine(QPointF(area.left(), Y(v)), QPointF(area.right(), Y(v)));
        Texto(p, QPointF(area.left() - 4, Y(v)), QString::number(v) + unidad, Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignVCenter);
    }
    QPolygonF linea;
    for (size_t i = 0; i < valores.size(); ++i) {
        // Points sit at the centres of equal slots ((i + 0.5) of a slot), so the first and last
        // points are not on the axes. `dias` is indexed alongside `valores`.
        const double x = area.left() + (i + 0.5) * area.width() / valores.size();
        linea << QPointF(x, Y(valores[i]));
        Texto(p, QPointF(x, area.bottom() + 4), dias[i], Letra(9), Tinta, Qt::AlignHCenter | Qt::AlignTop);
    }
    p.setPen(QPen(Cian, 2));
    p.drawPolyline(linea);
    for (const QPointF& q : linea)
        Punto(p, q, Amarillo, 3);
    p.setPen(QPen(Tinta, 1.4));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    return img;
}

QImage Dispersion(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Texto(p, QPointF(w / 2.0, 4), QStringLiteral("Estudio y calificación"), Letra(10, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    const QRectF area(30, 22, w - 40, h - 48);
    // Both axes are fixed from 0 to 10: hours across and grade up.
    const auto P = [&](double horas, double nota) {
        return QPointF(area.left() + horas / 10 * area.width(), area.bottom() - nota / 10 * area.height());
    };
    for (int i = 0; i <= 10; i += 2) {
        p.setPen(QPen(Rejilla, 1));
        p.drawLine(P(i, 0), P(i, 10));
        p.drawLine(P(0, i), P(10, i));
        Texto(p, P(i, 0) + QPointF(0, 3), QString::number(i), Letra(9), TintaTenue, Qt::AlignHCenter | Qt::AlignTop);
        Texto(p, P(0, i) + QPointF(-4, 0), QString::number(i), Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignVCenter);
    }
    const double datos[][2] = {{1, 3.5}, {2, 4}, {2.5, 5.5}, {3, 5}, {4, 6}, {4.5, 6.5}, {5, 6}, {6, 7.5}, {7, 7}, {7.5, 8.5}, {8, 8}, {9, 9.5}};
    for (auto& d : datos)
        Punto(p, P(d[0], d[1]), Cian, 3);
    p.setPen(QPen(Coral, 1.6, Qt::DashLine));
    // The dashed trend line rises from (0.5, 3.4) to (9.5, 9.4), a slope of 6/9 ≈ 0.67. It is
    // fixed and not fitted from `datos`.
    p.drawLine(P(0.5, 3.4), P(9.5, 9.4));
    Texto(p, QPointF(area.center().x(), h - 4), QStringLiteral("horas de estudio"), Letra(9), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    return img;
}

// The number line of halves and quarters from 0 to 2, its halves written
// as fractions.
QImage RectaFracciones()
{
    QImage img = FondoFigura(159, 64);
    QPainter p(&img);
    // With paso 0.25 and a number every 2 ticks, labels appear at 0, 0.5, 1, 1.5 and 2, and M at
    // 0.75 sits on an unnumbered tick. The exact comparisons in the lambda hold because quarters
    // are exact in binary floating point.
    RectaNumerica(p, 14, 145, 34, 0, 2, 0.25, 2, {{0.75, QStringLiteral("M"), Cian}, {1.5, QStringLiteral("N"), Amarillo}}, 9,
                  [](double x) {
                      if (x == 0)
                          return QStringLiteral("0");
                      if (x == 0.5)
                          return QStringLiteral("½");
                      if (x == 1.5)
                          return QStringLiteral("1½");
                      return QString::number(x);
                  });
    p.end();
    return img;
}

// The interval from -2 (closed) to 3 (open) on the number line.
QImage RectaIntervalo()
{
    QImage img = FondoFigura(186, 73);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Repeats RectaNumerica's mapping for x0=14, x1=172 and [−5, 5] (158 px over 10 units), so it
    // must change together with the call below.
    const auto X = [](double v) { return 14 + (v + 5) / 10 * 158; };
    p.setPen(QPen(Cian, 4));
    // The thick band is drawn before the number line so that the ticks and arrows sit on top of
    // it.
    p.drawLine(QPointF(X(-2), 38), QPointF(X(3), 38));
    RectaNumerica(p, 14, 172, 38, -5, 5, 1, 1, {}, 9);
    p.setPen(QPen(Cian, 2));
    p.setBrush(Cian);
    p.drawEllipse(QPointF(X(-2), 38), 4, 4);
    // The dot at 3 is filled with the background colour, so it shows as an open end; the cyan dot
    // at −2 shows as a closed end.
    p.setBrush(QColor(0x18, 0x22, 0x2C));
    p.drawEllipse(QPointF(X(3), 38), 4, 4);
    p.end();
    return img;
}

// The straight line through P(1, 1) and Q(0, -1).
QImage RectaPorDosPuntos()
{
    return Plano(300, 209, 4, [](QPainter& p, const auto& P) {
        p.setPen(QPen(Cian, 2));
        // These endpoints lie on y = 2x − 1, which passes through Q(0, −1) and P(1, 1), and they
        // end exactly on the plane's edges y = ±4.
        p.drawLine(P(-1.5, -4), P(2.5, 4));
        Punto(p, P(0, -1), Amarillo);
        Punto(p, P(1, 1), Amarillo);
        Texto(p, P(1, 1) + QPointF(8, 0), QStringLiteral("P(1, 1)"), Letra(10, true), Amarillo, Qt::AlignLeft | Qt::AlignVCenter);
        Texto(p, P(0, -1) + QPointF(8, 4), QStringLiteral("Q(0, −1)"), Letra(10, true), Amarillo, Qt::AlignLeft | Qt::AlignVCenter);
    });
}

// The parabola y = (x - 1)^2 - 3 with its vertex.
QImage Parabola()
{
    return Plano(288, 198, 4, [](QPainter& p, const auto& P) {
        QPainterPath parabola;
        // Takes 81 samples with x from −1 to 3 in steps of 0.05. At both ends y = (±2)² − 3 = 1,
        // so the curve stays within the [−4, 4] plane.
        for (int i = 0; i <= 80; ++i) {
            const double x = -1 + i * 4.0 / 80;
            const double y = (x - 1) * (x - 1) - 3;
            if (i == 0)
                parabola.moveTo(P(x, y));
            else
                parabola.lineTo(P(x, y));
        }
        p.setPen(QPen(Cian, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(parabola);
        Punto(p, P(1, -3), Amarillo);
        Texto(p, P(1, -3) + QPointF(8, 2), QStringLiteral("V(1, −3)"), Letra(10, true), Amarillo, Qt::AlignLeft | Qt::AlignVCenter);
        Texto(p, P(-3.8, 3.5), QStringLiteral("y = (x − 1)² − 3"), Letra(10, true), Cian, Qt::AlignLeft | Qt::AlignVCenter);
    });
}

}  // namespace arte
