// The drawings of the item pictures, by what they show: FigurasGraficas.cpp
// (number lines, clocks, charts, the coordinate plane), FigurasGeometria.cpp
// (figures of geometry, fractions, sets), FigurasEsquemas.cpp (maps,
// circuits, diagrams). Figuras.cpp says which picture each item gets. Every
// size is the one the item files were written for.
#pragma once

#include "Dibujo.h"

#include <QPolygonF>

#include <numbers>
#include <vector>

namespace arte {

inline constexpr double Pi = std::numbers::pi;

// A named point on a number line.
struct Marca {
    double valor;
    QString nombre;
    QColor color;
};

// FigurasGraficas.cpp
QImage Recta(int w, int h, double min, double max, double paso, int cada, std::vector<Marca> marcas,
             const QString& titulo = {}, int letra = 10);
QImage Reloj(int w, int h, int hora, int minuto);
QImage Barras(int w, int h, const QString& titulo, const std::vector<double>& valores,
              const std::vector<QString>& nombres, double tope, double paso);
QImage Pastel(int w, int h, const QString& titulo, const std::vector<int>& partes, const std::vector<QString>& nombres);
QImage Lineas(int w, int h, const QString& titulo, const std::vector<double>& valores, const std::vector<QString>& dias,
              double min, double max, double paso, const QString& unidad);
QImage Dispersion(int w, int h);
QImage RectaFracciones();
QImage RectaIntervalo();
QImage RectaPorDosPuntos();
QImage Parabola();

// FigurasGeometria.cpp
QImage Poligono(int w, int h, const QPolygonF& vertices, const std::vector<QString>& lados,
                const std::vector<QString>& nombres, bool anguloRecto = false);
QImage CuadradoDiagonal();
QImage CirculoAngulo(int w, int h);
QImage Cilindro(int w, int h);
QImage Cubo(int w, int h);
QImage Fraccion(int w, int h, int partes, int sombreadas, bool circular);
QImage Venn(int w, int h);

// FigurasEsquemas.cpp
QImage MapaCaminos();
QImage MapaCuadricula();
QImage CircuitoSerie(int w, int h);
QImage CircuitoParalelo(int w, int h);
QImage Flujo(int w, int h);
QImage Palanca(int w, int h);

}  // namespace arte
