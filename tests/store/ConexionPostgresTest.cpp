// Reading ALMACEN/CONEXION: the libpq keywords taken, the driver's fields
// and connect options made from them, and every text refused with its
// reason (a password above all); then the options as the real server sees
// them.
#include "store/ConexionPostgres.h"

#include "store/BaseIntentos.h"
#include "store/EAlmacen.h"
#include "support/AplicacionQt.h"
#include "support/PostgresPrueba.h"

#include <gtest/gtest.h>

namespace {

struct Lectura {
    const char* nombre;
    const char* texto;
    const char* host;
    int puerto;
    const char* base;
    const char* usuario;
    const char* opciones;
};

class LeeConexion : public ::testing::TestWithParam<Lectura> {};

TEST_P(LeeConexion, DaLosCamposYLasOpciones)
{
    const Lectura& l = GetParam();
    const TConexionPostgres c = LeeConexionPostgres(l.texto);
    EXPECT_EQ(c.Host, l.host);
    EXPECT_EQ(c.Puerto, l.puerto);
    EXPECT_EQ(c.Base, l.base);
    EXPECT_EQ(c.Usuario, l.usuario);
    EXPECT_EQ(c.OpcionesConexion(), l.opciones);
}

INSTANTIATE_TEST_SUITE_P(
    Conexion, LeeConexion,
    ::testing::Values(
        Lectura{"Vacia", "", "", 0, "", "", "connect_timeout=3"},
        Lectura{"LasCuatroDelDriver", "host=servidor.lab port=5433 dbname=quentil user=aula", "servidor.lab", 5433,
                "quentil", "aula", "connect_timeout=3"},
        Lectura{"EspaciosAlrededorDelIgual", "  host = 10.0.0.5\tdbname =quentil ", "10.0.0.5", 0, "quentil", "",
                "connect_timeout=3"},
        Lectura{"ValorEntreComillas", "dbname='mi base' user='o\\'brien' host='/run/a b'", "/run/a b", 0, "mi base",
                "o'brien", "connect_timeout=3"},
        Lectura{"BarraInvertidaFueraDeComillas", "dbname=a\\ b", "", 0, "a b", "", "connect_timeout=3"},
        Lectura{"ServicioYArchivoDeClaves", "service=laboratorio passfile=/etc/quentil/pgpass", "", 0, "", "",
                "service='laboratorio' passfile='/etc/quentil/pgpass' connect_timeout=3"},
        Lectura{"EsperaPropia", "host=s connect_timeout=10 sslmode=require", "s", 0, "", "",
                "connect_timeout='10' sslmode='require'"},
        Lectura{"OpcionConComillaSeVuelveACitar", "application_name='aula \\'3\\''", "", 0, "", "",
                "application_name='aula \\'3\\'' connect_timeout=3"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct Rechazo {
    const char* nombre;
    const char* texto;
    const char* dice;
};

class RechazaConexion : public ::testing::TestWithParam<Rechazo> {};

TEST_P(RechazaConexion, DiceQueEstaMal)
{
    const Rechazo& r = GetParam();
    try {
        LeeConexionPostgres(r.texto);
        FAIL() << "accepted " << r.texto;
    } catch (const EAlmacen& e) {
        EXPECT_NE(std::string(e.what()).find(r.dice), std::string::npos) << e.what();
        // Whatever is wrong, the secret is not repeated.
        EXPECT_EQ(std::string(e.what()).find("s3creta"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Conexion, RechazaConexion,
    ::testing::Values(Rechazo{"Clave", "host=s password=s3creta dbname=q", "must not carry a password"},
                      Rechazo{"ClaveDelCertificado", "sslpassword='s3creta'", "must not carry a password"},
                      Rechazo{"Uri", "postgresql://aula:s3creta@servidor/quentil", "not a URI"},
                      Rechazo{"UriCorta", "postgres://servidor/quentil", "not a URI"},
                      Rechazo{"PalabraDesconocida", "host=s dbnmae=quentil", "unknown keyword \"dbnmae\""},
                      Rechazo{"Repetida", "host=a host=b", "host is given twice"},
                      Rechazo{"SinIgual", "host servidor", "\"host\" is not followed by \"=\""},
                      Rechazo{"ComillaSinCerrar", "dbname='quentil", "no closing quote"},
                      Rechazo{"PuertoNoNumerico", "port=cinco", "not a port number"},
                      Rechazo{"PuertoFueraDeRango", "port=70000", "not a port number"},
                      Rechazo{"EsperaNoNumerica", "connect_timeout=3s", "not a number of seconds"},
                      Rechazo{"PuntoYComa", "application_name=a;b", "cannot hold \";\""},
                      Rechazo{"ValorSinPalabra", "=quentil", "a value without a keyword"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ConexionPostgres, ElServidorRecibeLasOpcionesComoSeEscribieron)
{
    AplicacionDePrueba();
    BasePostgresDePrueba pg;
    const TConexionPostgres c =
        LeeConexionPostgres(pg.TextoConexion() + " application_name='aula 3, puesto \\'7\\''");
    auto base = TBaseIntentos::AbrePostgres(c);
    EXPECT_EQ(pg.Consulta("SELECT application_name FROM pg_stat_activity WHERE datname = current_database()"
                          " AND application_name LIKE 'aula%'"),
              std::vector<std::string>{"aula 3, puesto '7'"});
}

}
