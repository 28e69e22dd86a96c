// The item pictures IM1_JPG .. IM29_JPG: number lines, charts, figures of
// geometry, maps and circuits on a dark ground, each one a picture an item
// can ask about. Here, which picture each item gets; the drawings are in
// the files Figuras.h names.
#include "Figuras.h"

namespace arte {

// Builds the pictures in order from 1 to 29. Each one is named by Im from its number, so Im(7, …)
// gives "IM7_JPG", and each is marked as JPEG.
std::vector<Imagen> ImagenesFiguras()
{
    const auto Im = [](int n, QImage img) { return Imagen{"IM" + std::to_string(n) + "_JPG", std::move(img), true}; };
    std::vector<Imagen> v;
    v.push_back(Im(1, Reloj(152, 152, 3, 40)));
    // Four values and four names, passed with 8 as tope and 2 as paso.
    v.push_back(Im(2, Barras(176, 239, QStringLiteral("Libros leídos"), {4, 7, 3, 6}, {QStringLiteral("Ana"), QStringLiteral("Luis"), QStringLiteral("Eva"), QStringLiteral("Iván")}, 8, 2)));
    v.push_back(Im(3, MapaCaminos()));
    v.push_back(Im(4, RectaPorDosPuntos()));
    // The first two vertices share y 0.82 and the first and third share x 0.2, so the right angle
    // flagged here lies at the first vertex.
    v.push_back(Im(5, Poligono(101, 119, QPolygonF({{0.2, 0.82}, {0.8, 0.82}, {0.2, 0.14}}), {QStringLiteral("4"), QStringLiteral("c"), QStringLiteral("3")}, {}, true)));
    v.push_back(Im(6, CircuitoSerie(118, 198)));
    // Arguments follow the order of the declaration: 4 for partes and 3 for sombreadas here, 2 of
    // 5 for picture 16 and 3 of 8 for picture 20. Only picture 20 is circular.
    v.push_back(Im(7, Fraccion(84, 60, 4, 3, false)));
    v.push_back(Im(8, Pastel(126, 98, {}, {50, 25, 15, 10}, {QStringLiteral("Maíz"), QStringLiteral("Trigo"), QStringLiteral("Frijol"), QStringLiteral("Otros")})));
    v.push_back(Im(9, Recta(134, 83, -3, 3, 1, 1, {{-2, QStringLiteral("A"), Cian}, {1.5, QStringLiteral("B"), Amarillo}})));
    v.push_back(Im(10, Barras(188, 171, QStringLiteral("Lluvia (mm)"), {30, 45, 80, 60, 20}, {QStringLiteral("Ene"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Abr"), QStringLiteral("May")}, 100, 20)));
    v.push_back(Im(11, Recta(186, 73, 0, 10, 1, 2, {{3, QStringLiteral("P"), Cian}, {7, QStringLiteral("Q"), Amarillo}})));
    v.push_back(Im(12, RectaFracciones()));
    // The seven values, 18 to 27, all lie between the min of 15 and the max of 30 passed after the
    // day letters. The step is 5 and the unit is "°".
    v.push_back(Im(13, Lineas(267, 129, QStringLiteral("Temperatura a mediodía"), {18, 21, 24, 22, 26, 27, 23},
                              {QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")},
                              15, 30, 5, QStringLiteral("°"))));
    v.push_back(Im(14, CirculoAngulo(187, 203)));
    v.push_back(Im(15, Cilindro(156, 202)));
    v.push_back(Im(16, Fraccion(89, 54, 5, 2, false)));
    v.push_back(Im(17, Poligono(101, 119, QPolygonF({{0.5, 0.12}, {0.86, 0.84}, {0.14, 0.84}}), {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("5")},
                                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})));
    v.push_back(Im(18, Cubo(62, 54)));
    v.push_back(Im(19, MapaCuadricula()));
    v.push_back(Im(20, Fraccion(70, 51, 8, 3, true)));
    v.push_back(Im(21, CircuitoParalelo(300, 231)));
    v.push_back(Im(22, RectaIntervalo()));
    v.push_back(Im(23, Venn(199, 130)));
    v.push_back(Im(24, Dispersion(171, 152)));
    v.push_back(Im(25, Reloj(134, 136, 9, 15)));
    v.push_back(Im(26, CuadradoDiagonal()));
    v.push_back(Im(27, Flujo(249, 395)));
    v.push_back(Im(28, Palanca(130, 155)));
    v.push_back(Im(29, Parabola()));
    return v;
}

}  // namespace arte
