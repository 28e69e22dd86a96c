/*
 * Helpers for placing windows: centring or clamping a size within an area, finding the screen area
 * a window is on (the primary screen as fallback), and a quarter-step zoom that fits a design size
 * on a screen.
 */
#include "controls/Pantalla.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

int Centra(int largo, int inicio, int espacio)
{
    return inicio + std::max(0, (espacio - largo) / 2);
}

// The max is taken last, so a window larger than the area keeps its left or top edge at the area's
// start.
int Acota(int valor, int largo, int inicio, int espacio)
{
    return std::max(inicio, std::min(valor, inicio + espacio - largo));
}

}  // namespace

QPoint Centrado(QSize tamano, const QRect& area)
{
    return QPoint(Centra(tamano.width(), area.x(), area.width()), Centra(tamano.height(), area.y(), area.height()));
}

QPoint DentroDe(QPoint deseado, QSize tamano, const QRect& area)
{
    return QPoint(Acota(deseado.x(), tamano.width(), area.x(), area.width()),
                  Acota(deseado.y(), tamano.height(), area.y(), area.height()));
}

QRect AreaDePantalla(const QWidget* ventana, bool disponible)
{
    QScreen* pantalla = ventana ? ventana->screen() : nullptr;
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return {};
    return disponible ? pantalla->availableGeometry() : pantalla->geometry();
}

void CentraEnPantalla(QWidget* ventana, bool disponible)
{
    const QRect area = AreaDePantalla(ventana, disponible);
    if (area.isValid())
        ventana->move(Centrado(ventana->size(), area));
}

double EscalaQueCabe(QSize pantalla, QSize diseno, double pedido)
{
    if (pantalla.isEmpty() || diseno.isEmpty())
        return 1.0;
    const double cabe = std::min(double(pantalla.width()) / diseno.width(), double(pantalla.height()) / diseno.height());
    // Largest quarter that fits, never below 1: 1920x1080 over 800x600 gives min(2.4, 1.8) = 1.8,
    // floored to 1.75; the 1e-9 keeps an exact fit from losing a quarter to float error.
    const double tope = std::max(1.0, std::floor(cabe * 4.0 + 1e-9) / 4.0);
    if (pedido <= 0)
        return tope;
    // A number asked for keeps its quarters; one that does not fit gives
    // way to the largest that does.
    const double cuartos = std::max(0.25, std::round(pedido * 4.0) / 4.0);
    return std::min(cuartos, tope);
}
