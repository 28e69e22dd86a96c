// Where the cells of the question grid lie. The grid paints and hit-tests
// with these same functions, so a cell is always found where it is drawn;
// tests use them to aim the mouse at a cell.
//
// A grid with more rows than its frame holds shows a band of whole rows
// (filasVisibles, from primeraFila on) and scrolls it; the cells are drawn
// once in the grid's own coordinates (Celda) and the band is what the
// screen shows (CeldaEnVista, CeldaEn). A grid that fits has primeraFila 0
// and the two coordinates are the same.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

struct GeometriaMalla {
    int columnas = 10;
    int ancho = 25;  // of one cell
    int largo = 20;
    // The first row in view, and how many rows the view holds (0: all).
    int primeraFila = 0;
    int filasVisibles = 0;

    // Cell n (from 1) lies in row (n - 1) div columnas and column
    // (n - 1) mod columnas; this is its place in the whole grid.
    QRect Celda(int n) const
    {
        const int i = n - 1;
        return QRect((i % columnas) * ancho, (i / columnas) * largo, ancho, largo);
    }

    // The place of cell n in the view; outside the view's rectangle when
    // its row is scrolled away.
    QRect CeldaEnVista(int n) const { return Celda(n).translated(0, -primeraFila * largo); }

    // The cell under a point of the view, of a grid of `celdas` cells; 0
    // when the point lies on no cell or outside the view.
    int CeldaEn(QPoint p, int celdas) const
    {
        if (p.x() < 0 || p.y() < 0 || p.x() >= columnas * ancho)
            return 0;
        if (filasVisibles > 0 && p.y() >= filasVisibles * largo)
            return 0;
        const int n = p.x() / ancho + 1 + (p.y() / largo + primeraFila) * columnas;
        return n <= celdas ? n : 0;
    }

    // The row of cell n (from 0).
    int Fila(int n) const { return (n - 1) / columnas; }

    // Whole rows only: cells of a last, incomplete row lie outside.
    int Filas(int celdas) const { return celdas / columnas; }
    QSize Tamano(int celdas) const { return QSize(columnas * ancho, Filas(celdas) * largo); }
    // The view: the whole grid, or the band of rows it holds.
    QSize TamanoVista(int celdas) const
    {
        const int filas = filasVisibles > 0 ? std::min(filasVisibles, Filas(celdas)) : Filas(celdas);
        return QSize(columnas * ancho, filas * largo);
    }
};
