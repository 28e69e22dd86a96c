// What the grid and button tests share: the one application object of the
// test program, and looking at a control's pixels as a person would see them.
#pragma once

#include "support/AplicacionQt.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdlib>

// The one application object of the test program.
inline QApplication& AplicacionControles()
{
    return *AplicacionDePrueba();
}

// The control rendered as it would show (its paintEvent, fonts included).
inline QImage Foto(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QColor PixelEn(const QImage& img, int x, int y)
{
    return QColor::fromRgb(img.pixel(x, y));
}

// The smallest rectangle inside `area` holding every pixel that is not
// `fondo` (ink of a text drawn on a flat background); empty when none.
inline QRect Tinta(const QImage& img, const QRect& area, const QColor& fondo)
{
    QRect caja;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor::fromRgb(img.pixel(x, y)) != fondo)
                caja |= QRect(x, y, 1, 1);
    return caja;
}

// A colour as a pixel holds it (8 bits a channel), to compare with pixels.
inline QColor Rgb(const QColor& c)
{
    return QColor::fromRgb(c.rgb());
}

// The pixel of `area` that stands out most from `fondo`: the heart of a
// text's strokes, which anti-aliasing leaves a shade off the pen's colour.
inline QColor MasMarcado(const QImage& img, const QRect& area, const QColor& fondo)
{
    QColor mejor = fondo;
    int distancia = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgb(img.pixel(x, y));
            const int d = std::abs(c.red() - fondo.red()) + std::abs(c.green() - fondo.green()) +
                          std::abs(c.blue() - fondo.blue());
            if (d > distancia) {
                distancia = d;
                mejor = c;
            }
        }
    return mejor;
}

// Two colours within `margen` of each other in every channel.
inline bool Cercano(const QColor& a, const QColor& b, int margen = 40)
{
    return std::abs(a.red() - b.red()) <= margen && std::abs(a.green() - b.green()) <= margen &&
           std::abs(a.blue() - b.blue()) <= margen;
}
