// Where the windows go on their screen: exactly centred, and kept inside it.
#include "controls/Pantalla.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nombre;
    QSize tamano;
    QRect area;
    QPoint esquina;
};

const Caso centrados[] = {
    // 768 - 490 = 278: 139 above and 139 below (QRect::center() gave 138).
    {"EntradaEn1366x768", {637, 490}, {0, 0, 1366, 768}, {364, 139}},
    {"ResultadosEn800x800", {540, 460}, {0, 0, 800, 800}, {130, 170}},
    {"SobraUnPixelQueVaAbajo", {279, 92}, {0, 0, 1024, 767}, {372, 337}},
    {"UnAreaQueNoEmpiezaEnCero", {100, 50}, {1920, 30, 300, 200}, {2020, 105}},
    {"MasGrandeQueElAreaEmpiezaEnSuEsquina", {639, 513}, {0, 0, 640, 480}, {0, 0}},
};

class Centrados : public ::testing::TestWithParam<Caso> {};

TEST_P(Centrados, DejaElMismoMargenACadaLado)
{
    const Caso& c = GetParam();
    EXPECT_EQ(Centrado(c.tamano, c.area), c.esquina);
}

INSTANTIATE_TEST_SUITE_P(Pantalla, Centrados, ::testing::ValuesIn(centrados),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct Acotado {
    const char* nombre;
    QPoint deseado;
    QPoint esquina;
};

// A 639 x 513 panel on a 683 x 520 area.
const Acotado acotados[] = {
    {"DentroSeQuedaDondeEsta", {20, 3}, {20, 3}},
    {"ArribaDelAreaBaja", {21, -10}, {21, 0}},
    {"AbajoDelAreaSube", {21, 30}, {21, 7}},
    {"ALaIzquierdaSeCorre", {-5, 0}, {0, 0}},
    {"ALaDerechaSeCorre", {50, 0}, {44, 0}},
};

class Acotados : public ::testing::TestWithParam<Acotado> {};

TEST_P(Acotados, QuedaEnteroDentroDelArea)
{
    EXPECT_EQ(DentroDe(GetParam().deseado, QSize(639, 513), QRect(0, 0, 683, 520)), GetParam().esquina);
}

INSTANTIATE_TEST_SUITE_P(Pantalla, Acotados, ::testing::ValuesIn(acotados),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Pantalla, UnaCajaMayorQueElAreaEmpiezaEnSuEsquina)
{
    EXPECT_EQ(DentroDe({-40, 90}, QSize(800, 600), QRect(10, 20, 640, 480)), QPoint(10, 20));
}

}  // namespace

namespace {

struct Escala {
    int ancho, alto;
    double pedido;  // 0: AUTO
    double esperada;
};

// The largest window the layouts hold is 640 x 540.
const Escala escalas[] = {
    {800, 600, 0, 1},       // the layouts at 1x, as always
    {1366, 768, 0, 1.25},   // 768 / 540 leaves 1.42: a quarter below
    {1920, 1080, 0, 2},     // exactly twice
    {2560, 1440, 0, 2.5},   // 2.66 in height
    {3840, 2160, 0, 4},
    {640, 480, 0, 1},       // smaller than the layouts: never below 1x
    {1366, 768, 2, 1.25},   // asked for more than fits
    {1920, 1080, 1.5, 1.5}, // fits as asked
    {1920, 1080, 1, 1},     // today's program
    {1920, 1080, 1.3, 1.25},// to the nearest quarter
    {1920, 1080, 0.75, 0.75},
};

class Escalas : public ::testing::TestWithParam<Escala> {};

TEST_P(Escalas, LaMayorEscalaEnCuartosQueCabe)
{
    const Escala& e = GetParam();
    EXPECT_EQ(EscalaQueCabe(QSize(e.ancho, e.alto), DisenoMayor, e.pedido), e.esperada);
}

INSTANTIATE_TEST_SUITE_P(Pantalla, Escalas, ::testing::ValuesIn(escalas));

}  // namespace
