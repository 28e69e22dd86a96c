// The services in force: without any installed, the plain fallback answers.
#include "platform/Plataforma.h"

#include <gtest/gtest.h>

namespace {

TEST(Servicios, SinPlataformaInstaladaRespondeLaDeReserva)
{
    Plataforma* anterior = PonPlataforma(nullptr);
    EXPECT_EQ(PlataformaActual().CarpetaPrograma(), "");
    const Fecha hoy = PlataformaActual().Hoy();
    EXPECT_GE(hoy.anio, 2024);
    PonPlataforma(anterior);
}

}
