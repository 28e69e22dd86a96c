#include "support/TirasPrueba.h"

#include <QPainter>

#include <array>

namespace {

// The button's frames follow the look of the real strip: grey ring, lit
// green, faded, pressed in, cyan rim. The grid's: dark tile, darker pressed
// tile, grey current tile, and the two tiles of an answered cell in yellow.
const std::array<QRgb, 5> coloresBoton{0xFF707880, 0xFF2E9E3A, 0xFFB4B8BC, 0xFF3C4046, 0xFF1FA8B8};
const std::array<QRgb, 5> coloresMalla{0xFF34404E, 0xFF1C232C, 0xFF808080, 0xFFE8D020, 0xFFA89410};

QImage Tira(int ancho, int alto, const std::array<QRgb, 5>& colores)
{
    QImage tira(ancho * 5, alto, QImage::Format_RGB32);
    QPainter p(&tira);
    for (int k = 0; k < 5; ++k)
        p.fillRect(k * ancho, 0, ancho, alto, QColor::fromRgb(colores[k]));
    return tira;
}

QColor Color(const std::array<QRgb, 5>& colores, int k)
{
    return k >= 0 && k < 5 ? QColor::fromRgb(colores[k]) : QColor();
}

}  // namespace

QImage TiraBotonPrueba() { return Tira(42, 42, coloresBoton); }
QImage TiraMallaPrueba() { return Tira(25, 20, coloresMalla); }
QColor ColorBotonPrueba(int cuadro) { return Color(coloresBoton, cuadro); }
QColor ColorMallaPrueba(int cuadro) { return Color(coloresMalla, cuadro); }
