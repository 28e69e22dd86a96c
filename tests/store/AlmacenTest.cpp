// The store as the program uses it: an attempt kept in SQLite, none kept
// with NINGUNO, many processes writing one SQLite file, a file another
// process holds, and a lab's copies that wait on the workstation while the
// server is out of reach or stopped, then arrive in order and once, or are
// moved aside when the server refuses them for good.
#include "store/Almacen.h"

#include "IntentosDePrueba.h"

#include "store/BaseIntentos.h"
#include "store/EAlmacen.h"
#include "support/AplicacionQt.h"
#include "support/PostgresPrueba.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <thread>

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

// Twenty programs at once on one store file, each keeping fifty attempts:
// each is answered as kept, and every one is in the store once, numbered
// without gaps per applicant.
TEST_F(Almacen, VeinteProcesosEnUnArchivoNoPierdenNingunIntento)
{
    constexpr int Procesos = 20;
    constexpr int PorProceso = 50;
    // The file exists before they start, as it does in a running lab.
    TBaseIntentos::AbreSqlite(carpeta / "intentos.db");
    std::vector<std::unique_ptr<QProcess>> hijos;
    for (int p = 0; p < Procesos; ++p) {
        hijos.push_back(std::make_unique<QProcess>());
        hijos.back()->start(QStringLiteral(QUENTIL_HIJO_ALMACEN),
                            {QString::fromStdString(carpeta / "intentos.db"), QStringLiteral("carga"),
                             QString::number(p), QString::number(PorProceso)});
    }
    for (auto& h : hijos) {
        ASSERT_TRUE(h->waitForFinished(600000));
        EXPECT_EQ(h->exitCode(), 0);
        EXPECT_EQ(h->readAllStandardOutput().trimmed().toStdString(), "fallos 0")
            << h->readAllStandardError().toStdString();
    }
    // Anything a busy file kept waiting goes at the next start.
    TAlmacen(Config(TTipoAlmacen::Sqlite)).EntregaPendientes();
    EXPECT_EQ(Esperando(), 0u);
    std::vector<TIntento> todos;
    TBaseIntentos::AbreSqlite(carpeta / "intentos.db")->Recorre(std::nullopt, [&](const TIntento& i) {
        todos.push_back(i);
    });
    EXPECT_EQ(todos.size(), static_cast<std::size_t>(Procesos * PorProceso));
    std::set<std::string> ids;
    std::map<std::string, std::set<int>> numeros;
    for (const TIntento& i : todos) {
        ids.insert(i.Id);
        numeros[i.Ficha].insert(i.Numero);
    }
    EXPECT_EQ(ids.size(), todos.size());
    for (const auto& [ficha, usados] : numeros)
        EXPECT_EQ(*usados.rbegin(), static_cast<int>(usados.size())) << ficha;
}

// Another process holds the file's write lock: keeping the attempt waits,
// tries again, and keeps it once the lock is given back.
TEST_F(Almacen, UnArchivoQueOtroTieneSeEsperaYElIntentoQueda)
{
    TConfigAlmacen c = Config(TTipoAlmacen::Sqlite);
    c.EsperaOcupadaMs = 50;
    TBaseIntentos::AbreSqlite(c.ArchivoLocal);
    {
        QSqlDatabase otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro"));
        otro.setDatabaseName(QString::fromStdString(c.ArchivoLocal));
        ASSERT_TRUE(otro.open());
        QSqlQuery q(otro);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));

        TAlmacen almacen(c);
        std::atomic<int> esperas{0};
        std::string motivo;
        almacen.PonAvisoDeEspera([&](const std::string& m) {
            if (esperas++ == 0)
                motivo = m;
        });
        std::string error = "sin terminar";
        std::thread registra([&] { error = almacen.Registra(IntentoDePrueba("a")); });
        const bool espero = QTest::qWaitFor([&] { return esperas.load() >= 2; }, 20000);
        EXPECT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        registra.join();
        ASSERT_TRUE(espero);
        EXPECT_NE(motivo.find("locked"), std::string::npos) << motivo;
        EXPECT_EQ(error, "");
        q.finish();
        otro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otro"));
    const auto historial = TAlmacen(c).Historial("4711", 1);
    ASSERT_EQ(historial.size(), 1u);
    EXPECT_EQ(historial[0].Numero, 1);
    EXPECT_FALSE(historial[0].Pendiente);
    EXPECT_EQ(Esperando(), 0u);
}

// The server refuses a copy for good (a start that is no date): it is
// moved aside with the reason, and the copies after it go in; a server
// that is only away moves nothing aside.
TEST_F(Almacen, UnaCopiaQueElServidorRechazaSeApartaYLaSiguienteEntra)
{
    TIntento mala = IntentoDePrueba("mala");
    mala.Inicio = "ayer por la tarde";
    EXPECT_EQ(TAlmacen(LaboratorioCaido()).Registra(mala), "");
    EXPECT_EQ(TAlmacen(LaboratorioCaido()).Registra(IntentoDePrueba("b")), "");
    EXPECT_EQ(TAlmacen(LaboratorioCaido()).EntregaPendientes().Apartados, 0);

    BasePostgresDePrueba pg;
    TAlmacen almacen(Laboratorio(pg.ConexionComo("quentil_puesto")));
    const TEntrega r = almacen.EntregaPendientes();
    EXPECT_EQ(r.Enviados, 1);
    EXPECT_EQ(r.Apartados, 1);
    EXPECT_EQ(r.Quedan, 0);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(Esperando(), 0u);
    EXPECT_EQ(pg.Consulta("SELECT uuid FROM quentil.intento"), std::vector<std::string>{"b"});
    const auto apartados = TBaseIntentos::AbreSqlite(carpeta / "intentos.db")->Rechazados();
    ASSERT_EQ(apartados.size(), 1u);
    EXPECT_EQ(apartados[0].Id, "mala");
    EXPECT_NE(apartados[0].Motivo.find("\"inicio\""), std::string::npos) << apartados[0].Motivo;
    EXPECT_EQ(almacen.EntregaPendientes().Apartados, 0);
}

}
