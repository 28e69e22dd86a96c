// The item pictures IM1_JPG .. IM29_JPG: number lines, charts, figures of
// geometry, maps and circuits on a dark ground, each one a picture an item
// can ask about. Every size is the one the item files were written for.
#include "Dibujo.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace arte {
namespace {

constexpr double Pi = std::numbers::pi;

struct Marca {
    double valor;
    QString nombre;
    QColor color;
};

// A number line across `y` from x0 to x1 for [min, max], a tick every
// `paso` and a number every `cadaNumero` ticks, with named points.
void RectaNumerica(QPainter& p, double x0, double x1, double y, double min, double max, double paso,
                   int cadaNumero, const std::vector<Marca>& marcas, int letra = 10,
                   const std::function<QString(double)>& rotulo = {})
{
    p.setRenderHint(QPainter::Antialiasing);
    const auto X = [&](double v) { return x0 + (v - min) / (max - min) * (x1 - x0); };
    Flecha(p, QPointF(X(min) - 6, y), QPointF(x1 + 9, y), Tinta, 1.4, 6);
    Flecha(p, QPointF(X(max) + 6, y), QPointF(x0 - 9, y), Tinta, 1.4, 6);
    const int n = int(std::round((max - min) / paso));
    for (int i = 0; i <= n; ++i) {
        const double v = min + i * paso;
        const bool numerada = i % cadaNumero == 0;
        p.setPen(QPen(Tinta, numerada ? 1.4 : 1));
        p.drawLine(QPointF(X(v), y - (numerada ? 5 : 3)), QPointF(X(v), y + (numerada ? 5 : 3)));
        if (numerada) {
            const QString t = rotulo ? rotulo(v) : QString::number(v, 'g', 4).replace(QLatin1Char('-'), QChar(0x2212));
            Texto(p, QPointF(X(v), y + 7), t, Letra(letra), TintaTenue, Qt::AlignHCenter | Qt::AlignTop);
        }
    }
    for (const Marca& m : marcas) {
        Punto(p, QPointF(X(m.valor), y), m.color, 4);
        Texto(p, QPointF(X(m.valor), y - 8), m.nombre, Letra(letra + 1, true), m.color, Qt::AlignHCenter | Qt::AlignBottom);
    }
}

QImage Recta(int w, int h, double min, double max, double paso, int cada, std::vector<Marca> marcas,
             const QString& titulo = {}, int letra = 10)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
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
    for (int i = 0; i < 60; ++i) {
        const double a = i * Pi / 30;
        const double largo = i % 5 == 0 ? 7 : 3;
        p.setPen(QPen(Tinta, i % 5 == 0 ? 2 : 1));
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * (r - 3),
                   c + QPointF(std::sin(a), -std::cos(a)) * (r - 3 - largo));
    }
    const int letra = std::max(9, int(r / 5));
    for (int i = 1; i <= 12; ++i) {
        const double a = i * Pi / 6;
        Texto(p, c + QPointF(std::sin(a), -std::cos(a)) * (r - 12 - letra / 2.0), QString::number(i), Letra(letra, true), Tinta);
    }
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
    for (double v = 0; v <= tope + 1e-9; v += paso) {
        const double y = area.bottom() - v / tope * area.height();
        p.setPen(QPen(Rejilla, 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        Texto(p, QPointF(area.left() - 4, y), QString::number(v), Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QColor colores[] = {Cian, Amarillo, Coral, Verde, Violeta, Cian, Amarillo};
    const double hueco = area.width() / valores.size();
    for (size_t i = 0; i < valores.size(); ++i) {
        const double alto = valores[i] / tope * area.height();
        const QRectF barra(area.left() + i * hueco + hueco * 0.18, area.bottom() - alto, hueco * 0.64, alto);
        p.setPen(Qt::NoPen);
        p.setBrush(colores[i % 7]);
        p.drawRect(barra);
        Texto(p, QPointF(barra.center().x(), area.bottom() + 5), nombres[i], Letra(9), Tinta, Qt::AlignHCenter | Qt::AlignTop);
    }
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
    const double lado = std::min(w * 0.55, h - (conTitulo ? 26.0 : 12.0));
    const QRectF circulo(8, (conTitulo ? 18 : 6) + (h - (conTitulo ? 18 : 6) - lado) / 2 - 2, lado, lado);
    int total = 0;
    for (int v : partes)
        total += v;
    const QColor colores[] = {Cian, Amarillo, Coral, Verde, Violeta};
    int inicio = 90 * 16;
    for (size_t i = 0; i < partes.size(); ++i) {
        const int arco = -int(std::round(partes[i] * 360.0 * 16 / total));
        p.setPen(QPen(QColor(0x15, 0x1D, 0x26), 1.5));
        p.setBrush(colores[i % 5]);
        p.drawPie(circulo, inicio, arco);
        inicio += arco;
        const double y = circulo.top() + 6 + i * (lado - 8) / std::max<size_t>(1, partes.size() - 1);
        p.fillRect(QRectF(circulo.right() + 8, y - 4, 8, 8), colores[i % 5]);
        Texto(p, QPointF(circulo.right() + 19, y), nombres[i], Letra(9), Tinta, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return img;
}

// A coordinate plane for [-n, n] on both axes with whatever the caller draws.
QImage Plano(int w, int h, int n, const std::function<void(QPainter&, const std::function<QPointF(double, double)>&)>& dibuja)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double paso = std::min((w - 24.0) / (2 * n), (h - 24.0) / (2 * n));
    const QPointF o(w / 2.0, h / 2.0);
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
    for (int i = -n + 1; i < n; ++i) {
        if (i == 0 || (n > 5 && i % 2 != 0))
            continue;
        const QString t = QString::number(i).replace(QLatin1Char('-'), QChar(0x2212));
        Texto(p, P(i, 0) + QPointF(0, 3), t, Letra(9), TintaTenue, Qt::AlignHCenter | Qt::AlignTop);
        Texto(p, P(0, i) + QPointF(-4, 0), t, Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignVCenter);
    }
    dibuja(p, P);
    return img;
}

void Lado(QPainter& p, QPointF a, QPointF b, const QString& texto, QPointF centro, const QColor& color = Amarillo, int letra = 11)
{
    const QPointF medio = (a + b) / 2;
    QPointF fuera = medio - centro;
    const double largo = std::hypot(fuera.x(), fuera.y());
    if (largo > 0)
        fuera /= largo;
    Texto(p, medio + fuera * (letra * 0.9), texto, Letra(letra, true), color);
}

QImage Poligono(int w, int h, const QPolygonF& vertices, const std::vector<QString>& lados,
                const std::vector<QString>& nombres, bool anguloRecto = false)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF v;
    for (const QPointF& q : vertices)
        v << QPointF(q.x() * w, q.y() * h);
    QPointF centro;
    for (const QPointF& q : v)
        centro += q;
    centro /= v.size();
    p.setPen(QPen(Cian, 2));
    p.setBrush(QColor(0x4F, 0xD1, 0xE8, 40));
    p.drawPolygon(v);
    if (anguloRecto) {
        const QPointF a = v[0], b = v[1], c = v[v.size() - 1];
        const auto unidad = [](QPointF d) { return d / std::hypot(d.x(), d.y()); };
        const QPointF u = unidad(b - a) * 9, t = unidad(c - a) * 9;
        p.setPen(QPen(Tinta, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({a + u, a + u + t, a + t}));
    }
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
        for (int i = 1; i + 1 < rio.size(); i += 2)
            camino.quadTo(E(rio[i]), E(rio[i + 1]));
        p.setPen(QPen(QColor(0x4F, 0xA8, 0xE8), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(camino);
    }
    for (auto [a, b] : caminos) {
        p.setPen(QPen(QColor(0xC8, 0xA8, 0x70), 1.6, Qt::DashLine));
        p.drawLine(E(lugares[a].donde), E(lugares[b].donde));
    }
    if (cuadricula) {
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
    const double r = std::min(w, h) * 0.09;
    RosaVientos(p, QPointF(w - r - 12, h - r - 22), r);
    if (!escala.isEmpty()) {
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

QImage CircuitoSerie(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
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
    p.setBrush(QColor(0x15, 0x1D, 0x26));
    p.drawEllipse(a, 10, 10);
    Texto(p, a, QStringLiteral("A"), Letra(11, true), Cian);
    return img;
}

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

QImage Lineas(int w, int h, const QString& titulo, const std::vector<double>& valores, const std::vector<QString>& dias,
              double min, double max, double paso, const QString& unidad)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Texto(p, QPointF(w / 2.0, 4), titulo, Letra(10, true), Amarillo, Qt::AlignHCenter | Qt::AlignTop);
    const QRectF area(34, 22, w - 46, h - 42);
    const auto Y = [&](double v) { return area.bottom() - (v - min) / (max - min) * area.height(); };
    for (double v = min; v <= max + 1e-9; v += paso) {
        p.setPen(QPen(Rejilla, 1));
        p.drawLine(QPointF(area.left(), Y(v)), QPointF(area.right(), Y(v)));
        Texto(p, QPointF(area.left() - 4, Y(v)), QString::number(v) + unidad, Letra(9), TintaTenue, Qt::AlignRight | Qt::AlignVCenter);
    }
    QPolygonF linea;
    for (size_t i = 0; i < valores.size(); ++i) {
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
    p.drawLine(P(0.5, 3.4), P(9.5, 9.4));
    Texto(p, QPointF(area.center().x(), h - 4), QStringLiteral("horas de estudio"), Letra(9), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    return img;
}

QImage Flujo(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = w / 2.0 - 14;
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
    Flecha(p, QPointF(cx, 44), QPointF(cx, 69), Tinta);
    Flecha(p, QPointF(cx, 102), QPointF(cx, 127), Tinta);
    Flecha(p, QPointF(cx, 172), QPointF(cx, 203), Tinta);
    Texto(p, QPointF(cx + 8, 186), QStringLiteral("sí"), Letra(10, true), Verde, Qt::AlignLeft | Qt::AlignVCenter);
    Flecha(p, QPointF(cx, 236), QPointF(cx, 261), Tinta);
    p.setPen(QPen(Tinta, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(cx, 294), QPointF(cx, 312), QPointF(cx - 92, 312), QPointF(cx - 92, 150)}));
    Flecha(p, QPointF(cx - 92, 150), QPointF(cx - 71, 150), Tinta);
    p.setPen(QPen(Tinta, 1.6));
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
    p.drawLine(QPointF(26, yc), QPointF(fulcro, yc));
    p.drawLine(QPointF(fulcro, yc + 12), QPointF(w - 14, yc + 12));
    Texto(p, QPointF((26 + fulcro) / 2, yc - 1), QStringLiteral("3 m"), Letra(10, true), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    Texto(p, QPointF((fulcro + w - 14) / 2, yc + 11), QStringLiteral("2 m"), Letra(10, true), Tinta, Qt::AlignHCenter | Qt::AlignBottom);
    return img;
}

QImage Cilindro(int w, int h)
{
    QImage img = FondoFigura(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double rx = w * 0.3, ry = rx * 0.3;
    const double cx = w / 2.0, arriba = 30, abajo = h - 34;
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
    const auto En = [&](double grados) { return c + QPointF(std::cos(grados * Pi / 180), -std::sin(grados * Pi / 180)) * r; };
    const QPointF a = En(200), b = En(-20), v = En(95);
    p.setPen(QPen(Tinta, 1.6));
    p.drawLine(v, a);
    p.drawLine(v, b);
    p.setPen(QPen(Amarillo, 1.6));
    p.drawLine(c, a);
    p.drawLine(c, b);
    p.setPen(QPen(Amarillo, 1.2));
    p.drawArc(QRectF(c.x() - 14, c.y() - 14, 28, 28), 200 * 16, 140 * 16);
    Texto(p, c + QPointF(0, 22), QStringLiteral("140°"), Letra(11, true), Amarillo);
    p.setPen(QPen(Coral, 1.2));
    p.drawArc(QRectF(v.x() - 16, v.y() - 16, 32, 32), 249 * 16, 41 * 16);
    Texto(p, v + QPointF(1, 26), QStringLiteral("x"), Letra(12, true, QStringLiteral("Liberation Serif")), Coral);
    Punto(p, c, Tinta, 2.5);
    Texto(p, c + QPointF(-9, -6), QStringLiteral("O"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    Texto(p, a + QPointF(-9, 4), QStringLiteral("A"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    Texto(p, b + QPointF(9, 4), QStringLiteral("B"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    Texto(p, v + QPointF(0, -9), QStringLiteral("V"), Letra(11, true, QStringLiteral("Liberation Serif")), Tinta);
    return img;
}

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
            p.drawPie(circulo, 90 * 16 - i * 360 * 16 / partes, -360 * 16 / partes);
        }
    } else {
        const double ancho = (w - 12.0) / partes;
        for (int i = 0; i < partes; ++i) {
            p.setBrush(i < sombreadas ? Cian : QColor(0x18, 0x22, 0x2C));
            p.drawRect(QRectF(6 + i * ancho, h * 0.3, ancho, h * 0.4));
        }
    }
    return img;
}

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

}  // namespace

std::vector<Imagen> ImagenesFiguras()
{
    const auto Im = [](int n, QImage img) { return Imagen{"IM" + std::to_string(n) + "_JPG", std::move(img), true}; };
    std::vector<Imagen> v;
    v.push_back(Im(1, Reloj(152, 152, 3, 40)));
    v.push_back(Im(2, Barras(176, 239, QStringLiteral("Libros leídos"), {4, 7, 3, 6}, {QStringLiteral("Ana"), QStringLiteral("Luis"), QStringLiteral("Eva"), QStringLiteral("Iván")}, 8, 2)));
    v.push_back(Im(3, Mapa(300, 353,
                          {QPolygonF({{0.06, 0.10}, {0.55, 0.04}, {0.92, 0.14}, {0.96, 0.52}, {0.86, 0.90}, {0.44, 0.96}, {0.12, 0.84}, {0.04, 0.46}})},
                          QPolygonF({{0.30, 0.05}, {0.36, 0.30}, {0.30, 0.48}, {0.22, 0.70}, {0.38, 0.95}}),
                          {{{0.52, 0.22}, QStringLiteral("Altamira")}, {{0.18, 0.40}, QStringLiteral("Bravo")}, {{0.68, 0.56}, QStringLiteral("Cedros")},
                           {{0.46, 0.78}, QStringLiteral("Dunas")}},
                          {{0, 1}, {0, 2}, {2, 3}, {1, 3}}, false, QStringLiteral("20 km"))));
    v.push_back(Im(4, Plano(300, 209, 4, [](QPainter& p, const auto& P) {
                    p.setPen(QPen(Cian, 2));
                    p.drawLine(P(-1.5, -4), P(2.5, 4));
                    Punto(p, P(0, -1), Amarillo);
                    Punto(p, P(1, 1), Amarillo);
                    Texto(p, P(1, 1) + QPointF(8, 0), QStringLiteral("P(1, 1)"), Letra(10, true), Amarillo, Qt::AlignLeft | Qt::AlignVCenter);
                    Texto(p, P(0, -1) + QPointF(8, 4), QStringLiteral("Q(0, −1)"), Letra(10, true), Amarillo, Qt::AlignLeft | Qt::AlignVCenter);
                })));
    v.push_back(Im(5, Poligono(101, 119, QPolygonF({{0.2, 0.82}, {0.8, 0.82}, {0.2, 0.14}}), {QStringLiteral("4"), QStringLiteral("c"), QStringLiteral("3")}, {}, true)));
    v.push_back(Im(6, CircuitoSerie(118, 198)));
    v.push_back(Im(7, Fraccion(84, 60, 4, 3, false)));
    v.push_back(Im(8, Pastel(126, 98, {}, {50, 25, 15, 10}, {QStringLiteral("Maíz"), QStringLiteral("Trigo"), QStringLiteral("Frijol"), QStringLiteral("Otros")})));
    v.push_back(Im(9, Recta(134, 83, -3, 3, 1, 1, {{-2, QStringLiteral("A"), Cian}, {1.5, QStringLiteral("B"), Amarillo}})));
    v.push_back(Im(10, Barras(188, 171, QStringLiteral("Lluvia (mm)"), {30, 45, 80, 60, 20}, {QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Abr"), QStringLiteral("May")}, 100, 20)));
    v.push_back(Im(11, Recta(186, 73, 0, 10, 1, 2, {{3, QStringLiteral("P"), Cian}, {7, QStringLiteral("Q"), Amarillo}})));
    {
        QImage img = FondoFigura(159, 64);
        QPainter p(&img);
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
        v.push_back(Im(12, img));
    }
    v.push_back(Im(13, Lineas(267, 129, QStringLiteral("Temperatura a mediodía"), {18, 21, 24, 22, 26, 27, 23},
                              {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")},
                              15, 30, 5, QStringLiteral("°"))));
    v.push_back(Im(14, CirculoAngulo(187, 203)));
    v.push_back(Im(15, Cilindro(156, 202)));
    v.push_back(Im(16, Fraccion(89, 54, 5, 2, false)));
    v.push_back(Im(17, Poligono(101, 119, QPolygonF({{0.5, 0.12}, {0.86, 0.84}, {0.14, 0.84}}), {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("5")},
                                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})));
    v.push_back(Im(18, Cubo(62, 54)));
    v.push_back(Im(19, Mapa(286, 251,
                           {QPolygonF({{0.10, 0.18}, {0.40, 0.10}, {0.78, 0.16}, {0.92, 0.40}, {0.84, 0.78}, {0.56, 0.92}, {0.22, 0.86}, {0.08, 0.56}}),
                            QPolygonF({{0.90, 0.86}, {0.97, 0.84}, {0.97, 0.95}, {0.88, 0.96}})},
                           QPolygonF({{0.52, 0.12}, {0.46, 0.34}, {0.58, 0.50}, {0.66, 0.70}, {0.60, 0.90}}),
                           {{{0.28, 0.30}, QStringLiteral("Norte")}, {{0.72, 0.34}, QStringLiteral("Puerto")}, {{0.30, 0.70}, QStringLiteral("Valle")},
                            {{0.50, 0.58}, QStringLiteral("Centro")}},
                           {{0, 3}, {1, 3}, {2, 3}}, true, {})));
    v.push_back(Im(20, Fraccion(70, 51, 8, 3, true)));
    v.push_back(Im(21, CircuitoParalelo(300, 231)));
    {
        QImage img = FondoFigura(186, 73);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const auto X = [](double v) { return 14 + (v + 5) / 10 * 158; };
        p.setPen(QPen(Cian, 4));
        p.drawLine(QPointF(X(-2), 38), QPointF(X(3), 38));
        RectaNumerica(p, 14, 172, 38, -5, 5, 1, 1, {}, 9);
        p.setPen(QPen(Cian, 2));
        p.setBrush(Cian);
        p.drawEllipse(QPointF(X(-2), 38), 4, 4);
        p.setBrush(QColor(0x18, 0x22, 0x2C));
        p.drawEllipse(QPointF(X(3), 38), 4, 4);
        p.end();
        v.push_back(Im(22, img));
    }
    v.push_back(Im(23, Venn(199, 130)));
    v.push_back(Im(24, Dispersion(171, 152)));
    v.push_back(Im(25, Reloj(134, 136, 9, 15)));
    v.push_back(Im(26, Poligono(116, 117, QPolygonF({{0.18, 0.82}, {0.82, 0.82}, {0.82, 0.18}, {0.18, 0.18}}), {QStringLiteral("5 cm"), {}, {}, {}},
                                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")})));
    {
        // The square's diagonal, the side the item asks for.
        QImage& img = v.back().imagen;
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Coral, 1.8, Qt::DashLine));
        p.drawLine(QPointF(0.18 * 116, 0.82 * 117), QPointF(0.82 * 116, 0.18 * 117));
        Texto(p, QPointF(58, 52), QStringLiteral("d"), Letra(12, true, QStringLiteral("Liberation Serif")), Coral);
    }
    v.push_back(Im(27, Flujo(249, 395)));
    v.push_back(Im(28, Palanca(130, 155)));
    v.push_back(Im(29, Plano(288, 198, 4, [](QPainter& p, const auto& P) {
                    QPainterPath parabola;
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
                })));
    return v;
}

}  // namespace arte
