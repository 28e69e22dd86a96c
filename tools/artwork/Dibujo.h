// What the drawings of the artwork generator share: the colours of the
// program's look and a few drawing helpers, so every picture is made of
// the same strokes and letters.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace arte {

// The window colours the pictures sit beside.
inline const QColor Pizarra(0x51, 0x60, 0x73);     // window and panel colour
inline const QColor PizarraOscura(0x3A, 0x46, 0x56);
inline const QColor PizarraHonda(0x2A, 0x33, 0x40);
inline const QColor FondoVisor(0x21, 0x21, 0x29);  // sign-in HTML views
inline const QColor Respaldo(0x39, 0x5A, 0x63);    // backdrop of an item picture
inline const QColor Magenta(0xFF, 0x00, 0xFF);

// The item pictures: light strokes on a dark ground.
inline const QColor Tinta(0xE8, 0xEE, 0xF2);
inline const QColor TintaTenue(0x8F, 0xA3, 0xB5);
inline const QColor Rejilla(0x3A, 0x4C, 0x5E);
inline const QColor Cian(0x4F, 0xD1, 0xE8);
inline const QColor Amarillo(0xF4, 0xD3, 0x5E);
inline const QColor Coral(0xF2, 0x8C, 0x6A);
inline const QColor Verde(0x7B, 0xD3, 0x89);
inline const QColor Violeta(0xB3, 0x9D, 0xDB);

QFont Letra(int pixeles, bool negrita = false, const QString& familia = QStringLiteral("Liberation Sans"));

// A dark picture of the given size with a soft vertical shade and a thin
// frame, ready to draw on.
QImage FondoFigura(int ancho, int alto);

// Text placed by an anchor point: `alineacion` as in Qt (e.g. AlignCenter
// puts the text's centre on the point).
void Texto(QPainter& p, QPointF punto, const QString& texto, const QFont& letra, const QColor& color,
           Qt::Alignment alineacion = Qt::AlignCenter);
void Flecha(QPainter& p, QPointF desde, QPointF hasta, const QColor& color, double grueso = 1.6, double punta = 7);
void Punto(QPainter& p, QPointF centro, const QColor& color, double radio = 3.5);

// A raised or sunken edge of a panel, as the window pictures draw them.
void Bisel(QPainter& p, const QRectF& r, const QColor& luz, const QColor& sombra, double grueso = 1);

struct Imagen {
    std::string nombre;  // resource name, e.g. "IM3_JPG" or "TIRA_BOTON"
    QImage imagen;
    bool jpeg;           // baseline JPEG; otherwise lossless PNG with alpha
};

std::vector<Imagen> ImagenesVentanas();
std::vector<Imagen> ImagenesFiguras();

// The program's icon, `lado` pixels square (the window icon is the 32 one),
// and the same icon as a scalable SVG document for the desktop's menus.
QImage DibujaIcono(int lado);
QString IconoSvg();

}  // namespace arte
