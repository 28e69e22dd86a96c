// The store as the program uses it: an attempt kept in SQLite, none kept
// with NINGUNO, and a lab's copies that wait on the workstation while the
// server is out of reach or stopped, then arrive in order and once.
#include "store/Almacen.h"

#include "IntentosDePrueba.h"

#include "store/BaseIntentos.h"
#include "store/EAlmacen.h"
#include "support/AplicacionQt.h"
#include "support/PostgresPrueba.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using Reloj = std::chrono::steady_clock;

class Almacen : public ::testing::Test {
protected:
    void SetUp() override { AplicacionDePrueba(); }

    TConfigAlmacen Config(TTipoAlmacen tipo) const
    {
        TConfigAlmacen c;
        c.Tipo = tipo;
        c.ArchivoLocal = carpeta / "intentos.db";
        c.Instalacion = "QUENTIL_DEMO";
        return c;
    }
    // A lab whose server is `servidor`.
    TConfigAlmacen Laboratorio(const TConexionPostgres& servidor) const
    {
        TConfigAlmacen c = Config(TTipoAlmacen::Postgres);
        c.Servidor = servidor;
        return c;
    }
    // A lab whose server is nowhere: a socket folder without a server.
    TConfigAlmacen LaboratorioCaido() const
    {
        std::filesystem::create_directories(carpeta / "sin-servidor");
        TConexionPostgres nadie;
        nadie.Host = carpeta / "sin-servidor";
        nadie.Base = "quentil";
        return Laboratorio(nadie);
    }
    std::vector<TIntento> DelServidor(const TConexionPostgres& servidor) const
    {
        std::vector<TIntento> todos;
        TBaseIntentos::AbrePostgres(servidor)->Recorre(std::nullopt, [&](const TIntento& i) { todos.push_back(i); });
        return todos;
    }
    std::size_t Esperando() const { return TBaseIntentos::AbreSqlite(carpeta / "intentos.db")->Pendientes().size(); }

    CarpetaTemporal carpeta;
};

TEST_F(Almacen, ConSqliteElIntentoQuedaEnElArchivoDeResultados)
{
    TAlmacen almacen(Config(TTipoAlmacen::Sqlite));
    EXPECT_EQ(almacen.Registra(IntentoDePrueba("a")), "");
    EXPECT_EQ(almacen.Registra(IntentoDePrueba("b")), "");
    const auto historial = almacen.Historial("4711", 1);
    ASSERT_EQ(historial.size(), 2u);
    EXPECT_EQ(historial[1].Id, "b");
    EXPECT_EQ(historial[1].Numero, 2);
    EXPECT_FALSE(historial[1].Pendiente);
    EXPECT_EQ(almacen.EntregaPendientes().Enviados, 0);
}

TEST_F(Almacen, UnaCarpetaQueNoExisteDaElMotivo)
{
    TConfigAlmacen c = Config(TTipoAlmacen::Sqlite);
    c.ArchivoLocal = carpeta / "no-existe/intentos.db";
    const std::string error = TAlmacen(c).Registra(IntentoDePrueba("a"));
    EXPECT_NE(error.find("cannot open " + c.ArchivoLocal), std::string::npos) << error;
}

TEST_F(Almacen, SinAlmacenNadaSeGuardaNiSeCreaArchivo)
{
    TAlmacen almacen(Config(TTipoAlmacen::Ninguno));
    EXPECT_EQ(almacen.Registra(IntentoDePrueba("a")), "");
    EXPECT_TRUE(almacen.Historial("4711", 1).empty());
    EXPECT_FALSE(Existe(carpeta / "intentos.db"));
}

TEST_F(Almacen, SinServidorElIntentoEsperaEnElPuestoSinHacerEsperar)
{
    TAlmacen almacen(LaboratorioCaido());
    const auto antes = Reloj::now();
    EXPECT_EQ(almacen.Registra(IntentoDePrueba("a")), "");
    EXPECT_LT(Reloj::now() - antes, std::chrono::seconds(1));
    const TEntrega r = almacen.EntregaPendientes();
    EXPECT_EQ(r.Enviados, 0);
    EXPECT_EQ(r.Quedan, 1);
    EXPECT_NE(r.Error.find("cannot reach the results server"), std::string::npos) << r.Error;
    EXPECT_EQ(Esperando(), 1u);
    EXPECT_THROW(almacen.Historial("4711", 1), EAlmacen);
}

TEST_F(Almacen, LasCopiasQueEsperanLleganEnOrdenYUnaVez)
{
    for (const char* id : {"a", "b", "c"})
        EXPECT_EQ(TAlmacen(LaboratorioCaido()).Registra(IntentoDePrueba(id)), "");
    BasePostgresDePrueba pg;
    // The next start of the program finds the server.
    TAlmacen almacen(Laboratorio(pg.Conexion()));
    const TEntrega r = almacen.EntregaPendientes();
    EXPECT_EQ(r.Enviados, 3);
    EXPECT_EQ(r.Quedan, 0);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(almacen.EntregaPendientes().Enviados, 0);
    const auto servidor = DelServidor(pg.Conexion());
    ASSERT_EQ(servidor.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(servidor[static_cast<std::size_t>(k)].Id, std::string(1, static_cast<char>('a' + k)));
        EXPECT_EQ(servidor[static_cast<std::size_t>(k)].Numero, k + 1);
    }
    EXPECT_EQ(servidor[2], [] {
        TIntento c = IntentoDePrueba("c");
        c.Numero = 3;
        return c;
    }());
    EXPECT_EQ(Esperando(), 0u);
}

TEST_F(Almacen, UnaCopiaQueElServidorYaTieneNoSeCuentaOtraVez)
{
    BasePostgresDePrueba pg;
    // The server committed the attempt, but the workstation never heard so.
    EXPECT_EQ(TBaseIntentos::AbrePostgres(pg.Conexion())->Graba(IntentoDePrueba("a")), 1);
    TAlmacen almacen(Laboratorio(pg.Conexion()));
    EXPECT_EQ(TAlmacen(LaboratorioCaido()).Registra(IntentoDePrueba("a")), "");
    EXPECT_EQ(almacen.EntregaPendientes().Enviados, 1);
    EXPECT_EQ(DelServidor(pg.Conexion()).size(), 1u);
    EXPECT_EQ(Esperando(), 0u);
}

TEST_F(Almacen, ElServidorSeDetieneYVuelveYElIntentoLlegaUnaVezAlArrancarDeNuevo)
{
    ClusterPrivado cluster;
    BasePostgresDePrueba pg(cluster.Host(), cluster.Usuario());
    {
        TAlmacen almacen(Laboratorio(pg.Conexion()));
        EXPECT_EQ(almacen.Registra(IntentoDePrueba("a")), "");
        EXPECT_EQ(almacen.EntregaPendientes().Enviados, 1);

        cluster.Detiene();
        const auto antes = Reloj::now();
        EXPECT_EQ(almacen.Registra(IntentoDePrueba("b")), "");
        const TEntrega r = almacen.EntregaPendientes();
        EXPECT_LT(Reloj::now() - antes, std::chrono::seconds(TConexionPostgres::EsperaConexion + 1));
        EXPECT_EQ(r.Quedan, 1);
        EXPECT_NE(r.Error, "");
    }
    cluster.Inicia();
    TAlmacen almacen(Laboratorio(pg.Conexion()));
    EXPECT_EQ(almacen.EntregaPendientes().Enviados, 1);
    EXPECT_EQ(almacen.EntregaPendientes().Enviados, 0);
    const auto historial = almacen.Historial("4711", 1);
    ASSERT_EQ(historial.size(), 2u);
    EXPECT_EQ(historial[0].Id, "a");
    EXPECT_EQ(historial[1].Id, "b");
    EXPECT_EQ(historial[1].Numero, 2);
}

TEST_F(Almacen, ElHistorialDeUnLaboratorioSigueConLoQueEsperaEnElPuesto)
{
    BasePostgresDePrueba pg;
    TAlmacen almacen(Laboratorio(pg.Conexion()));
    EXPECT_EQ(almacen.Registra(IntentoDePrueba("a")), "");
    EXPECT_EQ(almacen.EntregaPendientes().Enviados, 1);
    EXPECT_EQ(TAlmacen(LaboratorioCaido()).Registra(IntentoDePrueba("b")), "");
    EXPECT_EQ(TAlmacen(LaboratorioCaido()).Registra(IntentoDePrueba("otro", "5000")), "");
    const auto historial = almacen.Historial("4711", 1);
    ASSERT_EQ(historial.size(), 2u);
    EXPECT_EQ(historial[0].Numero, 1);
    EXPECT_FALSE(historial[0].Pendiente);
    EXPECT_EQ(historial[1].Id, "b");
    EXPECT_EQ(historial[1].Numero, 0);
    EXPECT_TRUE(historial[1].Pendiente);
}

}
