// Where the cells of the question grid lie. The grid paints and hit-tests
// with these same two functions, so a cell is always found where it is
// drawn; tests use them to aim the mouse at a cell.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

struct GeometriaMalla {
    int columnas = 10;
    int ancho = 25;  // of one cell
    int largo = 20;

    // Cell n (from 1) lies in row (n - 1) div columnas and column
    // (n - 1) mod columnas.
    QRect Celda(int n) const
    {
        const int i = n - 1;
        return QRect((i % columnas) * ancho, (i / columnas) * largo, ancho, largo);
    }

    // The cell under a point of a grid of `celdas` cells; 0 when the point
    // lies on no cell.
    int CeldaEn(QPoint p, int celdas) const
    {
        if (p.x() < 0 || p.y() < 0 || p.x() >= columnas * ancho)
            return 0;
        const int n = p.x() / ancho + 1 + (p.y() / largo) * columnas;
        return n <= celdas ? n : 0;
    }

    // Whole rows only: cells of a last, incomplete row lie outside.
    QSize Tamano(int celdas) const { return QSize(columnas * ancho, (celdas / columnas) * largo); }
};
