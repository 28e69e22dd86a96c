// Where the history chart puts each attempt's final score: evenly spaced
// from left to right, on the 200 to 800 scale widened for scores outside it.
#include "results/GraficaHistoria.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One history case: the final scores in attempt order and the points where the chart must put
// them.
struct CasoPuntos {
    const char* nombre;
    std::vector<int> puntuaciones;
    std::vector<QPointF> puntos;
};

class PuntosHistoriaTest : public ::testing::TestWithParam<CasoPuntos> {};

// The area is 100 wide and 60 high from (10, 20): bottom edge at y 80.
TEST_P(PuntosHistoriaTest, CadaPuntuacionCaeEnSuLugar)
{
    const std::vector<QPointF> puntos = PuntosHistoria(GetParam().puntuaciones, QRectF(10, 20, 100, 60));
    ASSERT_EQ(puntos.size(), GetParam().puntos.size());
    for (std::size_t k = 0; k < puntos.size(); ++k) {
        EXPECT_DOUBLE_EQ(puntos[k].x(), GetParam().puntos[k].x()) << "point " << k;
        EXPECT_DOUBLE_EQ(puntos[k].y(), GetParam().puntos[k].y()) << "point " << k;
    }
}

// With n scores x runs from 10 to 110 in steps of 100 / (n - 1), and a single score sits at the
// centre, 60. y is 80 minus 60 times the score's share of the scale: 500 on 200..800 gives 80 - 30
// = 50, and 650 gives 35; on the widened 0..1000 scale, 400 gives 80 - 24 = 56.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PuntosHistoriaTest,
    ::testing::Values(CasoPuntos{"TresIntentos", {200, 500, 800}, {{10, 80}, {60, 50}, {110, 20}}},
                      CasoPuntos{"UnoSoloAlCentro", {650}, {{60, 35}}},
                      CasoPuntos{"CuatroRepartidos", {200, 200, 200, 200}, {{10, 80}, {43.3333333333333333, 80},
                                                                            {76.6666666666666666, 80}, {110, 80}}},
                      CasoPuntos{"FueraDeLaEscalaLaEnsancha", {0, 400, 1000}, {{10, 80}, {60, 56}, {110, 20}}},
                      CasoPuntos{"Ninguno", {}, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The lower end is the smaller of 200 and the lowest score, the upper the larger of 800 and the
// highest; with no scores the scale stays 200 to 800.
TEST(EscalaHistoria, EsLaDe200a800SalvoPuntuacionesFueraDeElla)
{
    EXPECT_EQ(EscalaHistoria({}).Minimo, 200);
    EXPECT_EQ(EscalaHistoria({}).Maximo, 800);
    EXPECT_EQ(EscalaHistoria({300, 700}).Minimo, 200);
    EXPECT_EQ(EscalaHistoria({300, 700}).Maximo, 800);
    EXPECT_EQ(EscalaHistoria({150, 900}).Minimo, 150);
    EXPECT_EQ(EscalaHistoria({150, 900}).Maximo, 900);
}

}
