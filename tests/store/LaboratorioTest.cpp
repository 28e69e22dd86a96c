// The lab's server as quentil-exf almacen-sql sets it up, tried as an
// applicant at a workstation would try it with the workstation's role:
// what each statement gets, what the delivery function refuses, one attempt
// handed in twice, a lock held on the server, a flood of connections, the
// teachers' role, and a database of the previous program upgraded in place.
#include "store/EsquemaLaboratorio.h"

#include "IntentosDePrueba.h"

#include "store/Almacen.h"
#include "store/BaseIntentos.h"
#include "store/EAlmacen.h"
#include "store/ServicioAlmacen.h"
#include "session/Ajustes.h"
#include "support/AplicacionQt.h"
#include "support/PostgresPrueba.h"
#include "support/Temporal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

// What one statement of the workstation's role gets: an error holding
// `dice`, or rows when `dice` is empty.
struct Intento {
    const char* nombre;
    const char* sql;
    const char* dice;
};

class LoQueIntentaElPuesto : public ::testing::TestWithParam<Intento> {
protected:
    static void SetUpTestSuite()
    {
        AplicacionDePrueba();
        pg_ = new BasePostgresDePrueba();
        TBaseIntentos::AbrePostgres(pg_->ConexionComo("quentil_puesto"))->Graba(IntentoDePrueba("a"));
    }
    static void TearDownTestSuite()
    {
        delete pg_;
        pg_ = nullptr;
    }
    static BasePostgresDePrueba* pg_;
};

BasePostgresDePrueba* LoQueIntentaElPuesto::pg_ = nullptr;

TEST_P(LoQueIntentaElPuesto, RecibeLoQueLeToca)
{
    const Intento& i = GetParam();
    std::string error;
    try {
        pg_->ConsultaComo("quentil_puesto", i.sql);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (*i.dice == '\0')
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(i.dice), std::string::npos) << (error.empty() ? "accepted" : error);
    // Whatever it tried, the attempt is there, alone and unchanged.
    EXPECT_EQ(pg_->Consulta("SELECT uuid || ' ' || intento || ' ' || puntuacion_final || ' ' ||"
                            " (SELECT count(*) FROM quentil.seccion) FROM quentil.intento"),
              std::vector<std::string>{"a 1 545 3"});
    EXPECT_EQ(pg_->Consulta("SELECT ultimo::text FROM quentil_datos.contador"), std::vector<std::string>{"1"});
    EXPECT_EQ(pg_->Consulta("SELECT version::text FROM quentil.esquema"),
              std::vector<std::string>{std::to_string(TBaseIntentos::VersionEsquema)});
}

INSTANTIATE_TEST_SUITE_P(
    Laboratorio, LoQueIntentaElPuesto,
    ::testing::Values(
        Intento{"LeerLosIntentos", "SELECT nombre FROM quentil.intento", "permission denied"},
        Intento{"LeerLasRespuestas", "SELECT * FROM quentil.respuesta", "permission denied"},
        Intento{"LeerLasTablas", "SELECT nombre FROM quentil_datos.intento", "permission denied"},
        Intento{"SubirLaVersion", "INSERT INTO quentil.esquema VALUES (99)", "permission denied"},
        Intento{"SubirLaVersionEnLaTabla", "INSERT INTO quentil_datos.esquema VALUES (99)", "permission denied"},
        Intento{"CambiarElContador", "UPDATE quentil_datos.contador SET ultimo = 2147483647", "permission denied"},
        Intento{"CambiarUnaPuntuacion", "UPDATE quentil.intento SET puntuacion_final = 800", "permission denied"},
        Intento{"BorrarIntentos", "DELETE FROM quentil.intento", "permission denied"},
        Intento{"VaciarLaTabla", "TRUNCATE quentil_datos.intento", "permission denied"},
        Intento{"AgregarUnaSeccionAjena",
                "INSERT INTO quentil_datos.seccion VALUES (1, 9, 'Extra', 1, 99, 0, 0, 0, 99)", "permission denied"},
        Intento{"AgregarUnIntento",
                "INSERT INTO quentil_datos.intento (uuid, instalacion, ficha, nombre, examen, intento, inicio, fin,"
                " minutos, puesto, puntuacion_examen, promedio, puntuacion_promedio, puntuacion_final, puntaje,"
                " aciertos, errores, nose, omitidas) VALUES ('x', 'Q', '1', 'X', 1, 9, 'hoy', 'hoy', 1, 'p', 800,"
                " 10, 800, 800, 99, 99, 0, 0, 0)",
                "permission denied"},
        Intento{"BloquearElContador",
                "DO $$ BEGIN LOCK TABLE quentil_datos.contador IN ACCESS EXCLUSIVE MODE; END $$", "permission denied"},
        Intento{"BloquearUnaVista", "DO $$ BEGIN LOCK TABLE quentil.intento IN ACCESS EXCLUSIVE MODE; END $$",
                "permission denied"},
        Intento{"CrearUnaTabla", "CREATE TABLE quentil.trampa (a integer)", "permission denied"},
        Intento{"CrearEnPublic", "CREATE TABLE public.trampa (a integer)", "permission denied"},
        Intento{"CrearUnaTablaTemporal", "CREATE TEMP TABLE trampa (a integer)", "permission denied"},
        Intento{"LlamarAUnaFuncionInterna", "SELECT quentil_datos.lee_texto('{}', 'x', 1)", "permission denied"},
        Intento{"LeerLaVersion", "SELECT quentil.version_esquema()", ""},
        Intento{"LeerUnHistorial", "SELECT numero FROM quentil.historial('QUENTIL_DEMO', '4711', 1)", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// What the delivery function refuses, each for good (SQLSTATE class 22),
// and nothing written.
struct Copia {
    const char* nombre;
    void (*cambia)(TIntento&);
    const char* dice;
};

class CopiaQueElServidorRechaza : public ::testing::TestWithParam<Copia> {};

TEST_P(CopiaQueElServidorRechaza, NoEntraYSeSabeQueEsParaSiempre)
{
    AplicacionDePrueba();
    BasePostgresDePrueba pg;
    TIntento i = IntentoDePrueba("x");
    GetParam().cambia(i);
    try {
        TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_puesto"))->Graba(i);
        FAIL() << "accepted";
    } catch (const EAlmacen& e) {
        EXPECT_TRUE(e.Rechazada()) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().dice), std::string::npos) << e.what();
        EXPECT_LT(std::string(e.what()).size(), 1000u);
    }
    EXPECT_EQ(pg.Consulta("SELECT count(*)::text FROM quentil.intento"), std::vector<std::string>{"0"});
    EXPECT_EQ(pg.Consulta("SELECT count(*)::text FROM quentil_datos.contador"), std::vector<std::string>{"0"});
}

INSTANTIATE_TEST_SUITE_P(
    Laboratorio, CopiaQueElServidorRechaza,
    ::testing::Values(
        Copia{"NombreDeCincuentaMegas", [](TIntento& i) { i.Nombre.assign(50u << 20, 'A'); }, "larger than 2 MB"},
        Copia{"NombreLargo", [](TIntento& i) { i.Nombre.assign(201, 'A'); }, "\"nombre\" is longer than 200"},
        Copia{"FechaDeTextoLibre", [](TIntento& i) { i.Fin = "el martes"; }, "\"fin\" is not of the form"},
        Copia{"FechaQueNoExiste", [](TIntento& i) { i.Inicio = "2026-02-30T09:00:00Z"; }, "\"inicio\" is not a date"},
        Copia{"TerminaAntesDeEmpezar", [](TIntento& i) { i.Fin = "2026-12-15T09:00:00Z"; }, "ends before it starts"},
        Copia{"PuntuacionFueraDeEscala", [](TIntento& i) { i.PuntuacionFinal = 9000; }, "\"puntuacion_final\""},
        Copia{"AciertosNegativos", [](TIntento& i) { i.Secciones[1].Aciertos = -1; }, "\"aciertos\""},
        Copia{"InstalacionConBarra", [](TIntento& i) { i.Instalacion = "../OTRA"; }, "\"instalacion\""},
        Copia{"NombreConControl", [](TIntento& i) { i.Nombre = "ANA\nMARIA"; }, "control character"},
        Copia{"EleccionQueNoEs", [](TIntento& i) { i.Respuestas = {{1, "Lectura", 1, 1, "Lectura/1", "7", false, 3}}; },
              "\"eleccion\""},
        Copia{"AdaptacionesConOtrosSignos", [](TIntento& i) { i.Adaptaciones = "TIEMPO=1.5'; --"; },
              "\"adaptaciones\" is not of the form"},
        Copia{"PausasNegativas", [](TIntento& i) { i.MinutosDePausa = -5; }, "\"pausas_minutos\""},
        Copia{"PosicionRepetida",
              [](TIntento& i) {
                  i.Respuestas = {{1, "Lectura", 1, 1, "Lectura/1", "1", false, 3},
                                  {1, "Lectura", 1, 2, "Lectura/2", "2", false, 3}};
              },
              "duplicate key"}),
    [](const auto& info) { return std::string(info.param.nombre); });

class Laboratorio : public ::testing::Test {
protected:
    void SetUp() override { AplicacionDePrueba(); }
    CarpetaTemporal carpeta;
};

TEST_F(Laboratorio, ElMismoIntentoEntregadoDosVecesEsUnaFilaYOtroIdNoCambiaNada)
{
    BasePostgresDePrueba pg;
    auto puesto = TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_puesto"));
    TIntento a = IntentoDePrueba("a");
    a.Respuestas = {{1, "Lectura", 1, 1, "Lectura/1", "1", true, 30}};
    EXPECT_EQ(puesto->Graba(a), 1);
    EXPECT_EQ(TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_puesto"))->Graba(a), 1);
    // Someone else's Id with other scores: answered with that attempt's
    // number, and nothing of it changes.
    TIntento falso = IntentoDePrueba("a", "9999");
    falso.PuntuacionFinal = 800;
    falso.Nombre = "OTRO";
    EXPECT_EQ(puesto->Graba(falso), 1);
    EXPECT_EQ(pg.Consulta("SELECT ficha || ' ' || nombre || ' ' || puntuacion_final FROM quentil.intento"),
              std::vector<std::string>{"4711 " + a.Nombre + " 545"});
    EXPECT_EQ(pg.Consulta("SELECT count(*)::text FROM quentil.respuesta"), std::vector<std::string>{"1"});
    EXPECT_EQ(puesto->Graba(IntentoDePrueba("b")), 2);
}

TEST_F(Laboratorio, LosMaestrosLeenPorLasVistasYNoEntreganNada)
{
    BasePostgresDePrueba pg;
    TIntento a = IntentoDePrueba("a");
    a.Respuestas = {{1, "Lectura", 1, 1, "Lectura/1", "1", true, 30}};
    TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_puesto"))->Graba(a);
    auto lee = TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_lee"));
    const auto todos = lee->IntentosConRespuestas("QUENTIL_DEMO", 0);
    ASSERT_EQ(todos.size(), 1u);
    EXPECT_EQ(todos[0].Respuestas, a.Respuestas);
    EXPECT_EQ(todos[0].Nombre, a.Nombre);
    EXPECT_EQ(lee->SeccionesUsadas(std::nullopt).size(), 2u);
    try {
        lee->Graba(IntentoDePrueba("b"));
        FAIL() << "the teachers' role handed in an attempt";
    } catch (const EAlmacen& e) {
        EXPECT_FALSE(e.Rechazada());
        EXPECT_NE(std::string(e.what()).find("permission denied"), std::string::npos) << e.what();
    }
    EXPECT_THROW(pg.ConsultaComo("quentil_lee", "DELETE FROM quentil.intento"), std::runtime_error);
    EXPECT_THROW(pg.ConsultaComo("quentil_lee", "SELECT * FROM quentil_datos.intento"), std::runtime_error);
}

// A lock someone holds on the server: the delivery gives up after the lock
// timeout, the attempt waits (not moved aside), and the program's end, which
// waits for the delivery, is bounded by it.
TEST_F(Laboratorio, UnCerrojoRetenidoNoDetieneElFinDelProgramaMasQueLaEspera)
{
    BasePostgresDePrueba pg;
    std::filesystem::create_directories(carpeta / "LAB/Resultados");
    const std::string resultados = carpeta / "LAB/Resultados/";
    TAjustes a;
    a.TIPO = "POSTGRESQL";
    a.CONEXION = "host='" + pg.Conexion().Host + "' dbname=" + pg.Nombre() + " user=quentil_puesto";

    QSqlDatabase cerrojo = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("cerrojo"));
    {
        cerrojo.setHostName(QString::fromStdString(pg.Conexion().Host));
        cerrojo.setUserName(QString::fromStdString(pg.Conexion().Usuario));
        cerrojo.setDatabaseName(QString::fromStdString(pg.Nombre()));
        ASSERT_TRUE(cerrojo.open()) << cerrojo.lastError().text().toStdString();
        ASSERT_TRUE(cerrojo.transaction());
        QSqlQuery q(cerrojo);
        ASSERT_TRUE(q.exec(QStringLiteral("LOCK TABLE quentil_datos.contador IN ACCESS EXCLUSIVE MODE")));

        auto servicio = std::make_unique<TServicioAlmacen>();
        servicio->Configura(a, resultados);
        const auto antes = Reloj::now();
        EXPECT_EQ(servicio->Registra(IntentoDePrueba("a")), "");
        // "Cerrar": the program's end waits for the delivery under way.
        servicio.reset();
        const auto tardo = Reloj::now() - antes;
        EXPECT_LT(tardo, std::chrono::milliseconds(TBaseIntentos::EsperaCerrojoMs + 3000));
        q.finish();
        EXPECT_TRUE(cerrojo.rollback());
        cerrojo.close();
    }
    cerrojo = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("cerrojo"));

    TConfigAlmacen c;
    c.Tipo = TTipoAlmacen::Postgres;
    c.ArchivoLocal = resultados + "intentos.db";
    c.Instalacion = "LAB";
    c.Servidor = pg.ConexionComo("quentil_puesto");
    EXPECT_TRUE(TBaseIntentos::AbreSqlite(c.ArchivoLocal)->Rechazados().empty());
    const TEntrega r = TAlmacen(c).EntregaPendientes();
    EXPECT_EQ(r.Enviados, 1);
    EXPECT_EQ(r.Error, "");
}

// More connections of the workstations' role than its limit: the one over
// it is refused, so a teacher and the administrator still get in.
TEST_F(Laboratorio, LasConexionesDeLosPuestosTienenUnLimite)
{
    ClusterPrivado cluster;
    BasePostgresDePrueba pg(cluster.Host(), cluster.Usuario());
    std::vector<std::unique_ptr<TBaseIntentos>> abiertas;
    for (int k = 0; k < LimiteConexionesPuesto; ++k)
        abiertas.push_back(TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_puesto")));
    try {
        TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_puesto"));
        FAIL() << "connection " << LimiteConexionesPuesto + 1 << " was let in";
    } catch (const EAlmacen& e) {
        EXPECT_NE(std::string(e.what()).find("too many connections for role"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_lee")));
}

// A database the previous program made (its tables in "public", schema
// version 1, the rights the old guide gave) is upgraded by the script in
// place: its attempts stay, numbers go on, the old rights are gone, and a
// second run changes nothing.
TEST_F(Laboratorio, ElGuionActualizaUnaBaseDeLaVersionUnoConSusIntentos)
{
    BasePostgresDePrueba pg(BasePostgresDePrueba::TInicio::Vacia);
    std::string v1 = "CREATE TABLE esquema (version INTEGER NOT NULL);\n";
    const auto pasos = TBaseIntentos::PasosDelEsquema(true);
    for (const std::string& sql : pasos[0])
        v1 += sql + ";\n";
    v1 += "INSERT INTO esquema VALUES (1);\n"
          "INSERT INTO intento (uuid, instalacion, ficha, nombre, examen, intento, inicio, fin, minutos, puesto,"
          " puntuacion_examen, promedio, puntuacion_promedio, puntuacion_final, puntaje, aciertos, errores, nose,"
          " omitidas) VALUES ('viejo', 'QUENTIL_DEMO', '4711', 'ANA', 1, 1, '2026-01-05T09:00:00Z',"
          " '2026-01-05T10:00:00Z', 60, 'aula-1', 500, 8, 520, 510, 12, 14, 10, 3, 3);\n"
          "INSERT INTO seccion VALUES (1, 1, 'Lectura', 1, 14, 10, 3, 3, 11.5);\n"
          "INSERT INTO contador VALUES ('QUENTIL_DEMO', '4711', 1, 1);\n";
    // The rights the old guide had the administrator give.
    v1 += "DO $$ BEGIN CREATE ROLE quentil_puesto LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$;\n"
          "GRANT SELECT, INSERT ON intento, seccion, contador, esquema TO quentil_puesto;\n"
          "GRANT UPDATE ON contador TO quentil_puesto;\n";
    pg.Psql(v1);
    pg.Psql(SqlDelLaboratorio());
    pg.Psql(SqlDelLaboratorio());

    EXPECT_EQ(pg.Consulta("SELECT count(*)::text FROM pg_tables WHERE schemaname = 'public'"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(pg.Consulta("SELECT has_table_privilege('quentil_puesto', 'quentil_datos.intento', 'SELECT')::text ||"
                          " has_table_privilege('quentil_puesto', 'quentil_datos.contador', 'UPDATE')::text"),
              std::vector<std::string>{"falsefalse"});
    auto puesto = TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_puesto"));
    EXPECT_EQ(puesto->Version(), TBaseIntentos::VersionEsquema);
    TIntento nuevo = IntentoDePrueba("nuevo");
    nuevo.Respuestas = {{1, "Lectura", 1, 3, "Lectura/3", "2", false, 30}};
    EXPECT_EQ(puesto->Graba(nuevo), 2);
    const auto todos = TBaseIntentos::AbrePostgres(pg.ConexionComo("quentil_lee"))->IntentosConRespuestas("QUENTIL_DEMO", 1);
    ASSERT_EQ(todos.size(), 2u);
    EXPECT_EQ(todos[0].Id, "viejo");
    ASSERT_EQ(todos[0].Secciones.size(), 1u);
    EXPECT_EQ(todos[0].Secciones[0].Puntaje, 11.5);
    EXPECT_EQ(todos[0].Adaptaciones, "");
    EXPECT_EQ(todos[0].MinutosDePausa, 0);
    EXPECT_EQ(todos[1].Respuestas, nuevo.Respuestas);
    EXPECT_EQ(todos[1].Adaptaciones, nuevo.Adaptaciones);
    EXPECT_EQ(todos[1].MinutosDePausa, nuevo.MinutosDePausa);
}

// A workstation still on the previous program hands in copies without the
// accommodations and breaks: the upgraded server takes them as none.
TEST_F(Laboratorio, UnaCopiaDeUnPuestoSinActualizarEntraSinAdaptaciones)
{
    BasePostgresDePrueba pg;
    QJsonObject copia = QJsonDocument::fromJson(QByteArray::fromStdString(IntentoAJson(IntentoDePrueba("viejo"))))
                            .object();
    copia.remove(QStringLiteral("adaptaciones"));
    copia.remove(QStringLiteral("pausas_minutos"));
    const std::string json = QJsonDocument(copia).toJson(QJsonDocument::Compact).toStdString();
    ASSERT_EQ(json.find('\''), std::string::npos);
    EXPECT_EQ(pg.ConsultaComo("quentil_puesto", "SELECT numero::text FROM quentil.entrega('" + json + "'::jsonb)"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(pg.Consulta("SELECT adaptaciones || '|' || pausas_minutos FROM quentil.intento"),
              std::vector<std::string>{"|0"});
}

TEST_F(Laboratorio, ElGuionNoLlevaNingunaClave)
{
    const std::string sql = SqlDelLaboratorio();
    EXPECT_EQ(sql.find("PASSWORD"), std::string::npos);
    EXPECT_NE(sql.find("\\password"), std::string::npos);
}

}
