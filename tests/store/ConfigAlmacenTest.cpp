// Which store the settings choose, where its file is, and the name an
// installation's attempts carry.
#include "store/ConfigAlmacen.h"

#include "datafiles/Texto1252.h"
#include "session/Ajustes.h"
#include "store/EAlmacen.h"

#include <gtest/gtest.h>

namespace {

struct Eleccion {
    const char* nombre;
    const char* tipo;
    TTipoAlmacen elegido;
};

class EligeAlmacen : public ::testing::TestWithParam<Eleccion> {};

TEST_P(EligeAlmacen, PorSuTipo)
{
    TAjustes a;
    a.TIPO = GetParam().tipo;
    a.CONEXION = "host=servidor dbname=quentil";
    const TConfigAlmacen c = ConfigDeAjustes(a, "/var/lib/QUENTIL_DEMO/Resultados/");
    EXPECT_EQ(c.Tipo, GetParam().elegido);
    EXPECT_EQ(c.ArchivoLocal, "/var/lib/QUENTIL_DEMO/Resultados/intentos.db");
    EXPECT_EQ(c.Instalacion, "QUENTIL_DEMO");
}

INSTANTIATE_TEST_SUITE_P(Almacen, EligeAlmacen,
                         ::testing::Values(Eleccion{"SinConfiguracion", "", TTipoAlmacen::Sqlite},
                                           Eleccion{"Sqlite", "SQLITE", TTipoAlmacen::Sqlite},
                                           Eleccion{"Postgresql", "POSTGRESQL", TTipoAlmacen::Postgres},
                                           Eleccion{"Ninguno", "NINGUNO", TTipoAlmacen::Ninguno}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(ConfigAlmacen, UnTipoDesconocidoSeNombra)
{
    TAjustes a;
    a.TIPO = "sqlite";
    try {
        ConfigDeAjustes(a, "/r/X/Resultados/");
        FAIL();
    } catch (const EAlmacen& e) {
        EXPECT_STREQ(e.what(), "[ALMACEN] TIPO=sqlite is not SQLITE, POSTGRESQL or NINGUNO");
    }
}

TEST(ConfigAlmacen, LaConexionSeLeeDeWindows1252)
{
    TAjustes a;
    a.TIPO = "POSTGRESQL";
    a.CONEXION = W("host=servidor dbname=quentil application_name='Aula Pequeña'");
    const TConfigAlmacen c = ConfigDeAjustes(a, "/r/X/Resultados/");
    EXPECT_EQ(c.Servidor.Host, "servidor");
    ASSERT_EQ(c.Servidor.Otras.size(), 1u);
    EXPECT_EQ(c.Servidor.Otras[0].second, "Aula Pequeña");
}

TEST(ConfigAlmacen, UnaConexionConClaveApagaElAlmacen)
{
    TAjustes a;
    a.TIPO = "POSTGRESQL";
    a.CONEXION = "host=servidor password=x";
    EXPECT_THROW(ConfigDeAjustes(a, "/r/X/Resultados/"), EAlmacen);
}

TEST(ConfigAlmacen, LaInstalacionEsLaCarpetaDeSusResultados)
{
    EXPECT_EQ(NombreInstalacion("/var/lib/QUENTIL_DEMO/Resultados/"), "QUENTIL_DEMO");
    EXPECT_EQ(NombreInstalacion("/home/ana/.local/share/QUENTIL_DEMO/Resultados"), "QUENTIL_DEMO");
    EXPECT_EQ(NombreInstalacion("/srv/LAB_B/Resultados/"), "LAB_B");
}

}
