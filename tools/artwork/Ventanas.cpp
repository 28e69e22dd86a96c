// The pictures the windows are dressed in: the two exam backgrounds, the
// sign-in and exit skins, the results frame, the two button strips and the
// program icon.
#include "Dibujo.h"

#include "controls/NombresArte.h"
#include "signin/RegionEntrada.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegion>

namespace arte {
namespace {

const QColor Noche(0x1B, 0x23, 0x2C);
const QColor Luz(0x7D, 0x8C, 0x9E);
const QColor Plata(0xC0, 0xC0, 0xC0);

void PanelRedondeado(QPainter& p, const QRectF& r, double radio, const QBrush& relleno, const QColor& borde)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borde, 1));
    p.setBrush(relleno);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
    p.restore();
}

QLinearGradient Vertical(double y0, double y1, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// A round hollow that a 42 x 42 button sits in, centred on c.
void Cuna(QPainter& p, QPointF c, double radio = 23)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(c, radio);
    g.setColorAt(0.80, QColor(0x14, 0x1A, 0x21));
    g.setColorAt(1.0, QColor(0x14, 0x1A, 0x21, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radio + 2, radio + 2);
    p.setPen(QPen(QColor(0x8D, 0x9B, 0xAB, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - radio, c.y() - radio, 2 * radio, 2 * radio), 200 * 16, 140 * 16);
    p.restore();
}

QImage FondoExamen(bool ancho)
{
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), Vertical(0, 480, QColor(0x46, 0x54, 0x66), QColor(0x3A, 0x46, 0x56)));

    // Left panel: the stem and the five options. Its inside is the exact
    // colour of the text views that lie on it, so they blend in.
    const int derechaPanel = ancho ? 311 : 347;
    PanelRedondeado(p, QRectF(7, 4, derechaPanel - 7, 471), 9, Pizarra, Noche);
    Bisel(p, QRectF(8, 5, derechaPanel - 9, 469), QColor(0x6E, 0x7E, 0x92), QColor(0x43, 0x50, 0x60));
    // The rail of the option buttons and the rule under the stem.
    PanelRedondeado(p, QRectF(15, 162, 52, 307), 21, QColor(0x45, 0x53, 0x64), QColor(0x3A, 0x46, 0x56));
    for (int y : {168, 232, 297, 361, 425})
        Cuna(p, QPointF(41, y + 20), 22);
    p.setPen(QColor(0x6E, 0x7E, 0x92));
    p.drawLine(24, 164, derechaPanel - 12, 164);
    p.setPen(QColor(0x3E, 0x4A, 0x5A));
    p.drawLine(24, 165, derechaPanel - 12, 165);
    for (int y : {237, 301, 364, 429}) {
        p.setPen(QColor(0x5C, 0x6C, 0x80));
        p.drawLine(70, y, derechaPanel - 12, y);
    }

    // Right frame: the grid, the reading text and the item picture.
    const QRectF marco = ancho ? QRectF(318, 3, 314, 416) : QRectF(357, 3, 275, 416);
    const QColor colorMarco = ancho ? QColor(0x2E, 0x74, 0x80) : Noche;
    PanelRedondeado(p, marco, 8, colorMarco, QColor(0x12, 0x18, 0x1E));
    const QRectF dentro = ancho ? QRectF(324, 9, 302, 403) : QRectF(364, 9, 261, 403);
    p.fillRect(dentro, QColor(0x2C, 0x38, 0x45));
    Bisel(p, dentro.adjusted(-1, -1, 0, 0), QColor(0x12, 0x18, 0x1E), ancho ? QColor(0x5F, 0xA8, 0xB4) : Luz);
    if (ancho) {
        p.setPen(QColor(0x7F, 0xC4, 0xCE));
        p.drawLine(QPointF(marco.left() + 8, marco.top() + 1.5), QPointF(marco.right() - 8, marco.top() + 1.5));
    }

    // Bottom right: the rail of the text, picture and audio buttons and the
    // plate of the question number, the clock and the applicant number.
    PanelRedondeado(p, QRectF(357, 423, 137, 51), 25, Noche, QColor(0x12, 0x18, 0x1E));
    for (int x : {364, 406, 448})
        Cuna(p, QPointF(x + 21, 450), 22);
    PanelRedondeado(p, QRectF(496, 423, 136, 53), 6, Noche, QColor(0x12, 0x18, 0x1E));
    p.fillRect(QRectF(499, 429, 40, 18), QColor(0x26, 0x30, 0x3C));
    p.fillRect(QRectF(546, 429, 82, 20), QColor(0x26, 0x30, 0x3C));
    p.setPen(QColor(0x4F, 0xD1, 0xE8, 90));
    p.drawLine(502, 449, 626, 449);
    return img;
}

namespace re = region_entrada;

// The wing: a darker band on the right that holds the emblem, the three
// slots and the keyboard and mouse.
void AlaEntrada(QPainter& p)
{
    p.fillRect(QRect(498, 13, 136, 394), Vertical(13, 407, QColor(0x40, 0x4C, 0x5C), QColor(0x33, 0x3D, 0x4A)));
    p.setPen(QColor(0x2A, 0x33, 0x40));
    p.drawLine(498, 13, 498, 406);
    p.setPen(QColor(0x6E, 0x7E, 0x92));
    p.drawLine(499, 14, 499, 405);
}

// The content panel: the dark ground of the text views, with the tab of
// the applicant-number field at its top left.
void PanelEntrada(QPainter& p)
{
    QPainterPath contenido;
    contenido.addRoundedRect(QRectF(14.5, 66.5, 475, 397), 8, 8);
    QPainterPath pestana;
    pestana.moveTo(14.5, 80);
    pestana.lineTo(14.5, 22);
    pestana.quadTo(14.5, 14.5, 22, 14.5);
    pestana.lineTo(166, 14.5);
    pestana.cubicTo(180, 14.5, 180, 66.5, 200, 66.5);
    pestana.lineTo(200, 80);
    pestana.closeSubpath();
    const QPainterPath fondo = contenido.united(pestana);
    p.setPen(QPen(QColor(0x14, 0x18, 0x1E), 1));
    p.setBrush(FondoVisor);
    p.drawPath(fondo);
    p.setPen(QPen(QColor(0x7D, 0x8C, 0x9E, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(fondo.translated(0.8, 0.8).subtracted(fondo));
    Texto(p, QPointF(24, 24), QStringLiteral("No. de ficha"), Letra(10), Plata, Qt::AlignLeft | Qt::AlignVCenter);
    Cuna(p, QPointF(133, 45), 22);
}

// The emblem: the question grid's four cells in a gold ring, the program's
// name under it.
void EmblemaEntrada(QPainter& p)
{
    const QPointF c(566, 74);
    QRadialGradient brillo(c, 52);
    brillo.setColorAt(0, QColor(0x6D, 0x7F, 0x95));
    brillo.setColorAt(1, QColor(0x40, 0x4C, 0x5C, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(brillo);
    p.drawEllipse(c, 54, 54);
    p.setBrush(QColor(0x1B, 0x23, 0x2C));
    p.setPen(QPen(QColor(0xE8, 0xC2, 0x3A), 4));
    p.drawEllipse(c, 42, 42);
    p.setPen(QPen(QColor(0xFF, 0xEC, 0x9A), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 45, 45);
    for (int i = 0; i < 4; ++i) {
        const bool negra = i == 0 || i == 3;
        const QRectF celda(c.x() - 26 + (i % 2) * 26, c.y() - 26 + (i / 2) * 26, 26, 26);
        p.fillRect(celda, negra ? QColor(0x10, 0x10, 0x10) : QColor(0xFF, 0xD8, 0x1E));
        Texto(p, celda.center(), QString::number(i + 1), Letra(18, true),
              negra ? QColor(0xFF, 0xD8, 0x1E) : QColor(0x10, 0x10, 0x10));
    }
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.drawRect(QRectF(c.x() - 26, c.y() - 26, 52, 52));
    Texto(p, QPointF(566, 134), QStringLiteral("QUENTIL"), Letra(12, true), QColor(0xE8, 0xC2, 0x3A));
}

// Three slots shaped as tabs, a label in each and a round button at its
// end.
void RanurasEntrada(QPainter& p)
{
    const struct { int y; QPointF boton; } ranuras[] = {
        {184, {609, 192}}, {224, {608, 230}}, {260, {608, 273}}};
    for (const auto& r : ranuras) {
        QPainterPath ranura;
        ranura.addRoundedRect(QRectF(501.5, r.y - 3.5, 96, 26), 10, 10);
        p.setPen(QPen(QColor(0x14, 0x18, 0x1E), 1));
        p.setBrush(Vertical(r.y - 4, r.y + 22, QColor(0x1B, 0x1E, 0x26), QColor(0x2A, 0x30, 0x3A)));
        p.drawPath(ranura);
        p.setPen(QPen(QColor(0x7D, 0x8C, 0x9E, 140), 1));
        p.drawLine(QPointF(510, r.y + 22.5), QPointF(585, r.y + 22.5));
        Cuna(p, r.boton, 23);
    }
}

// Keyboard and mouse, joined by the mouse's cable.
void TecladoYRaton(QPainter& p)
{
    p.setPen(QPen(QColor(0x14, 0x18, 0x1E), 1));
    p.setBrush(Vertical(320, 366, QColor(0xD4, 0xDA, 0xE2), QColor(0x9A, 0xA4, 0xB0)));
    p.drawRoundedRect(QRectF(505.5, 322.5, 90, 44), 4, 4);
    p.setPen(Qt::NoPen);
    const double fila[] = {327, 336, 345};
    for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 10 - f; ++k) {
            const QRectF tecla(509.5 + f * 3 + k * 8.4, fila[f], 7, 7);
            p.setBrush(QColor(0x3A, 0x42, 0x4E));
            p.drawRoundedRect(tecla, 1.2, 1.2);
            p.setBrush(QColor(0x5A, 0x64, 0x72));
            p.drawRoundedRect(tecla.adjusted(0.8, 0.6, -0.8, -1.6), 1, 1);
        }
    p.setBrush(QColor(0x3A, 0x42, 0x4E));
    p.drawRoundedRect(QRectF(528, 355, 44, 7), 1.2, 1.2);
    p.setPen(QPen(QColor(0x20, 0x26, 0x2E), 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(551, 322.5);
    cable.cubicTo(551, 306, 612, 300, 614, 324);
    p.drawPath(cable);
    p.setPen(QPen(QColor(0x14, 0x18, 0x1E), 1));
    p.setBrush(Vertical(324, 362, QColor(0xD4, 0xDA, 0xE2), QColor(0x9A, 0xA4, 0xB0)));
    p.drawRoundedRect(QRectF(603.5, 324.5, 21, 36), 10, 10);
    p.setPen(QPen(QColor(0x5A, 0x64, 0x72), 1));
    p.drawLine(QPointF(614, 325), QPointF(614, 338));
    p.drawLine(QPointF(604, 338.5), QPointF(624, 338.5));
}

// A light plate under the version number, which the window writes in the
// plain window-text colour at 604, 388.
void PlacaVersion(QPainter& p)
{
    p.setPen(QPen(QColor(0x5A, 0x66, 0x74), 1));
    p.setBrush(Vertical(385, 404, QColor(0xC8, 0xD0, 0xDA), QColor(0x9E, 0xAA, 0xB8)));
    p.drawRoundedRect(QRectF(599.5, 385.5, 31, 18), 4, 4);
}

// A light edge on the upper left of the outline, a dark one on the lower
// right, so the shape reads as a raised plate.
void RelieveEntrada(QImage& img)
{
    for (int y = re::Arriba; y < re::Abajo; ++y) {
        const re::Banda f = re::Fila(y);
        img.setPixelColor(f.left, y, QColor(0x93, 0xA2, 0xB4));
        img.setPixelColor(f.right - 1, y, QColor(0x22, 0x29, 0x33));
        const re::Banda arriba = re::Fila(y - 1);
        const re::Banda abajo = re::Fila(y + 1);
        for (int x = f.left; x < f.right; ++x) {
            if (x < arriba.left || x >= arriba.right)
                img.setPixelColor(x, y, QColor(0x93, 0xA2, 0xB4));
            else if (x < abajo.left || x >= abajo.right)
                img.setPixelColor(x, y, QColor(0x22, 0x29, 0x33));
        }
    }
}

// Every pixel outside the sign-in outline is magenta, the skin's colour
// for "not part of the window".
QImage DibujaPielEntrada()
{
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(Magenta);
    QRegion dentro;
    for (const re::Banda& b : re::Bandas())
        dentro += QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);

    QPainter p(&img);
    p.setClipRegion(dentro);
    p.fillRect(img.rect(), Vertical(0, 480, QColor(0x5B, 0x6B, 0x80), QColor(0x46, 0x53, 0x64)));
    AlaEntrada(p);
    p.setRenderHint(QPainter::Antialiasing);
    PanelEntrada(p);
    EmblemaEntrada(p);
    RanurasEntrada(p);
    TecladoYRaton(p);
    PlacaVersion(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipping(false);
    RelieveEntrada(img);
    return img;
}

QImage DibujaMarcoResultados()
{
    QImage img(540, 460, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), Vertical(0, 460, QColor(0x5B, 0x6B, 0x80), QColor(0x46, 0x53, 0x64)));
    Bisel(p, QRectF(0, 0, 539, 459), QColor(0x93, 0xA2, 0xB4), QColor(0x22, 0x29, 0x33), 2);
    Texto(p, QPointF(20, 7.5), QStringLiteral("Resultados"), Letra(10, true), QColor(0xE0, 0xE6, 0xEC),
          Qt::AlignLeft | Qt::AlignVCenter);

    // The page, with its bottom right corner given to the tab of the
    // closing button.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pagina;
    pagina.addRoundedRect(QRectF(13.5, 14.5, 514, 433), 4, 4);
    QPainterPath pestana;
    pestana.addRoundedRect(QRectF(403.5, 407.5, 140, 60), 10, 10);
    const QPainterPath hoja = pagina.subtracted(pestana);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(hoja.translated(2, 2));
    p.setPen(QPen(QColor(0x2A, 0x33, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawPath(hoja);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(408, 456, QColor(0x6A, 0x7A, 0x8E), QColor(0x4A, 0x57, 0x68)));
    p.drawRoundedRect(QRectF(405, 409, 128, 48), 8, 8);
    p.setPen(QPen(QColor(0x93, 0xA2, 0xB4), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(405.5, 409.5, 127, 47), 8, 8);
    return img;
}

QImage DibujaPielSalir()
{
    QImage img(279, 92, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), Vertical(0, 92, QColor(0x5B, 0x6B, 0x80), QColor(0x3E, 0x4A, 0x5A)));
    p.fillRect(QRect(0, 0, 279, 21), Vertical(0, 21, QColor(0x2A, 0x33, 0x40), QColor(0x14, 0x1A, 0x21)));
    p.setPen(QColor(0x4F, 0xD1, 0xE8, 120));
    p.drawLine(0, 21, 278, 21);

    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangulo;
    triangulo.moveTo(14, 4);
    triangulo.lineTo(22, 17);
    triangulo.lineTo(6, 17);
    triangulo.closeSubpath();
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(QColor(0xFF, 0xD8, 0x1E));
    p.drawPath(triangulo);
    Texto(p, QPointF(14, 12), QStringLiteral("!"), Letra(10, true), QColor(0x10, 0x10, 0x10));
    Texto(p, QPointF(29, 10.5), QStringLiteral("Aviso"), Letra(12, true), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);

    Texto(p, QPointF(139.5, 34), QStringLiteral("¿Seguro(a) de querer salir del examen?"), Letra(13, true),
          QColor(0xFF, 0xFF, 0x00));
    Cuna(p, QPointF(120, 69), 22);
    Cuna(p, QPointF(170, 69), 22);
    p.setRenderHint(QPainter::Antialiasing, false);
    Bisel(p, QRectF(0, 0, 278, 91), QColor(0x93, 0xA2, 0xB4), QColor(0x14, 0x1A, 0x21));
    return img;
}

// Five 42 x 42 frames: grey ring, lit green disc, faded ring, ring pressed
// in, ring with a cyan rim. Outside the ring the strip is transparent, so
// the button shows what lies behind it.
QImage DibujaTiraBoton()
{
    QImage img(210, 42, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 5; ++k) {
        const QPointF c(k * 42 + 21, 21);
        const bool hundido = k == 3;
        const bool apagado = k == 2;
        QLinearGradient aro(0, 1, 0, 41);
        aro.setColorAt(0, hundido ? QColor(0x3C, 0x44, 0x4E) : QColor(0xD6, 0xDC, 0xE3));
        aro.setColorAt(1, hundido ? QColor(0xC4, 0xCB, 0xD3) : QColor(0x4E, 0x57, 0x62));
        if (apagado) {
            aro.setColorAt(0, QColor(0x8C, 0x95, 0xA0));
            aro.setColorAt(1, QColor(0x6A, 0x74, 0x80));
        }
        p.setPen(QPen(QColor(0x12, 0x17, 0x1D), 1));
        p.setBrush(aro);
        p.drawEllipse(c, 20, 20);
        if (k == 4) {
            p.setPen(QPen(QColor(0x4F, 0xE6, 0xFF), 2.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 18.6, 18.6);
        }
        QRadialGradient disco(c + QPointF(-4, -6), 20);
        if (k == 1) {
            disco.setColorAt(0, QColor(0x9B, 0xF5, 0x8E));
            disco.setColorAt(0.5, QColor(0x3F, 0xC3, 0x4E));
            disco.setColorAt(1, QColor(0x17, 0x6E, 0x24));
        } else if (apagado) {
            disco.setColorAt(0, QColor(0x5E, 0x68, 0x75));
            disco.setColorAt(1, QColor(0x55, 0x5F, 0x6B));
        } else if (hundido) {
            disco.setCenter(c + QPointF(2, 3));
            disco.setFocalPoint(c + QPointF(2, 3));
            disco.setColorAt(0, QColor(0x2B, 0x34, 0x3F));
            disco.setColorAt(1, QColor(0x16, 0x1C, 0x23));
        } else {
            disco.setColorAt(0, QColor(0x4F, 0x5E, 0x70));
            disco.setColorAt(1, QColor(0x22, 0x2B, 0x35));
        }
        p.setPen(QPen(apagado ? QColor(0x70, 0x7A, 0x86) : QColor(0x18, 0x1E, 0x25), 1));
        p.setBrush(disco);
        p.drawEllipse(c + (hundido ? QPointF(0.5, 0.8) : QPointF()), 15, 15);
        if (!apagado && !hundido) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, k == 1 ? 90 : 40));
            p.drawEllipse(QRectF(c.x() - 9, c.y() - 13, 18, 9));
        }
    }
    return img;
}

// Five 25 x 20 tiles: dark raised, darker pressed, grey current, and the
// raised and pressed tiles of an answered cell in yellow.
QImage DibujaTiraMalla()
{
    QImage img(125, 20, QImage::Format_RGB32);
    QPainter p(&img);
    const struct { QColor cara, luz, sombra; bool hundida; } cuadros[] = {
        {QColor(0x3A, 0x46, 0x56), QColor(0x7D, 0x8C, 0x9E), QColor(0x14, 0x1A, 0x21), false},
        {QColor(0x23, 0x2B, 0x35), QColor(0x5A, 0x68, 0x78), QColor(0x0C, 0x10, 0x14), true},
        {QColor(0x80, 0x80, 0x80), QColor(0xC8, 0xC8, 0xC8), QColor(0x40, 0x40, 0x40), false},
        {QColor(0xF0, 0xD0, 0x20), QColor(0xFF, 0xF4, 0xA8), QColor(0x8A, 0x74, 0x10), false},
        {QColor(0xC2, 0xA4, 0x10), QColor(0xF0, 0xDC, 0x70), QColor(0x5C, 0x4C, 0x08), true},
    };
    for (int k = 0; k < 5; ++k) {
        const auto& c = cuadros[k];
        const QRect r(k * 25, 0, 25, 20);
        p.fillRect(r, Vertical(0, 20, c.cara.lighter(c.hundida ? 100 : 112), c.cara.darker(c.hundida ? 100 : 112)));
        if (c.hundida)
            Bisel(p, QRectF(r.adjusted(0, 0, -1, -1)), c.sombra, c.luz, 2);
        else
            Bisel(p, QRectF(r.adjusted(0, 0, -1, -1)), c.luz, c.sombra, 2);
    }
    return img;
}

}  // namespace

// The grid's four cells in a black and yellow checkerboard, numbered 1 to 4
// where the numbers can still be read.
QImage DibujaIcono(int lado)
{
    QImage img(lado, lado, QImage::Format_ARGB32);
    QPainter p(&img);
    const int mitad = lado / 2;
    for (int i = 0; i < 4; ++i) {
        const bool negra = i == 0 || i == 3;
        const QRect celda((i % 2) * mitad, (i / 2) * mitad, mitad, mitad);
        p.fillRect(celda, negra ? Qt::black : Qt::yellow);
        if (lado >= 22)
            Texto(p, QRectF(celda).center() + QPointF(lado / 64.0, lado / 64.0), QString::number(i + 1),
                  Letra(lado * 14 / 32, true), negra ? Qt::yellow : Qt::black);
    }
    return img;
}

// The same icon as vector outlines, for the desktop's scalable icon: the
// numbers are paths, so no font is needed to show them.
QString IconoSvg()
{
    constexpr int Lado = 256;
    constexpr int Mitad = Lado / 2;
    auto numero = [](double v) { return QString::number(v, 'f', 2); };
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(Lado);
    const QFont letra = Letra(Lado * 14 / 32, true);
    const QFontMetricsF m(letra);
    for (int i = 0; i < 4; ++i) {
        const bool negra = i == 0 || i == 3;
        const QRectF celda((i % 2) * Mitad, (i / 2) * Mitad, Mitad, Mitad);
        const QString fondo = negra ? QStringLiteral("#000000") : QStringLiteral("#ffff00");
        const QString tinta = negra ? QStringLiteral("#ffff00") : QStringLiteral("#000000");
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"%4\"/>\n")
                   .arg(celda.x())
                   .arg(celda.y())
                   .arg(Mitad)
                   .arg(fondo);
        // Placed as Texto places the numbers of the pictures.
        const QString cifra = QString::number(i + 1);
        const QPointF centro = celda.center() + QPointF(Lado / 64.0, Lado / 64.0);
        QPainterPath trazo;
        trazo.addText(QPointF(centro.x() - m.horizontalAdvance(cifra) / 2, centro.y() + (m.ascent() - m.descent()) / 2),
                      letra, cifra);
        QString d;
        for (int k = 0; k < trazo.elementCount(); ++k) {
            const QPainterPath::Element e = trazo.elementAt(k);
            switch (e.type) {
            case QPainterPath::MoveToElement: d += QStringLiteral("M%1 %2").arg(numero(e.x), numero(e.y)); break;
            case QPainterPath::LineToElement: d += QStringLiteral("L%1 %2").arg(numero(e.x), numero(e.y)); break;
            case QPainterPath::CurveToElement: d += QStringLiteral("C%1 %2").arg(numero(e.x), numero(e.y)); break;
            case QPainterPath::CurveToDataElement: d += QStringLiteral(" %1 %2").arg(numero(e.x), numero(e.y)); break;
            }
        }
        svg += QStringLiteral("  <path d=\"%1Z\" fill=\"%2\"/>\n").arg(d, tinta);
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

std::vector<Imagen> ImagenesVentanas()
{
    return {
        {arte::FondoClasico, FondoExamen(false), true},
        {arte::FondoAncho, FondoExamen(true), true},
        {arte::PielEntrada, DibujaPielEntrada(), false},
        {arte::MarcoResultados, DibujaMarcoResultados(), false},
        {arte::PielSalir, DibujaPielSalir(), false},
        {arte::TiraBoton, DibujaTiraBoton(), false},
        {arte::TiraMalla, DibujaTiraMalla(), false},
        {arte::Icono, DibujaIcono(32), false},
    };
}

}  // namespace arte
