// Libraries loaded at their first use: a table is filled from the library,
// or left as it was with the reason when the library or a function is not
// there.
#include "platform/Cups.h"
#include "platform/Diferida.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Coseno = double (*)(double);
using Raiz = double (*)(double);

struct Caso {
    const char* nombre;
    const char* biblioteca;
    const char* segunda;  // the second function asked for
    bool carga;
    const char* enElError;  // part of the reason, when it fails
};

class Diferida : public testing::TestWithParam<Caso> {};

TEST_P(Diferida, LlenaLaTablaOLaDejaComoEstaba)
{
    const Caso& c = GetParam();
    Coseno coseno = nullptr;
    Raiz raiz = nullptr;
    std::string error;
    const bool cargada = CargaDiferida(
        c.biblioteca, {{"cos", reinterpret_cast<void**>(&coseno)}, {c.segunda, reinterpret_cast<void**>(&raiz)}},
        error);
    EXPECT_EQ(cargada, c.carga);
    if (c.carga) {
        ASSERT_NE(coseno, nullptr);
        ASSERT_NE(raiz, nullptr);
        EXPECT_DOUBLE_EQ(coseno(0.0), 1.0);
        EXPECT_DOUBLE_EQ(raiz(9.0), 3.0);
        EXPECT_TRUE(error.empty()) << error;
    } else {
        // Nothing half filled: the caller never calls a function of a
        // library that did not load as a whole.
        EXPECT_EQ(coseno, nullptr);
        EXPECT_EQ(raiz, nullptr);
        EXPECT_NE(error.find(c.enElError), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Diferida,
    testing::Values(Caso{"LaBibliotecaYSusFunciones", "libm.so.6", "sqrt", true, ""},
                    Caso{"UnaBibliotecaQueNoEsta", "libquentil-no-existe.so.9", "sqrt", false,
                         "libquentil-no-existe.so.9"},
                    Caso{"UnaFuncionQueNoEsta", "libm.so.6", "quentil_no_existe", false, "quentil_no_existe"}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// The printing library of this machine loads with every function the
// program uses, under the names its header declares.
TEST(Cups, SeCargaConTodasLasFuncionesQueUsaElPrograma)
{
    std::string error;
    const TCups* cups = Cups(error);
    ASSERT_NE(cups, nullptr) << error;
    EXPECT_NE(cups->cupsServer, nullptr);
    EXPECT_NE(cups->cupsServer(), nullptr);
    EXPECT_GT(cups->ippPort(), 0);
}

}
