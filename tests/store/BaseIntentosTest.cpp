// The database of attempts, on SQLite and on a real PostgreSQL server: the
// numbers it gives, one attempt kept once however often it is delivered,
// its sections, the reads, its schema, a process killed while it writes,
// and workstations writing to one server at the same time.
#include "store/BaseIntentos.h"

#include "IntentosDePrueba.h"

#include "store/Almacen.h"
#include "store/EAlmacen.h"
#include "support/AplicacionQt.h"
#include "support/PostgresPrueba.h"
#include "support/Temporal.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace {

// Tests the attempts database on SQLite and on a PostgreSQL test server, and checks the numbers it
// gives, repeated deliveries, sections, reads and schema versions. The parameterized fixture opens
// a store for the chosen engine. Each test writes attempts with Graba, which answers with the
// attempt's number, and reads them back through Intentos, Recorre, SeccionesUsadas or
// IntentosConRespuestas. SQLite-only tests cover journal mode, migration from earlier schema
// versions, file permissions and a missing folder. Other tests kill a helper process partway
// through a write and reopen the store, or write from two threads to one server.
enum class Motor { Sqlite, Postgres };

// Each test runs once per engine; pg exists only for the Postgres run, so only Postgres branches
// may dereference it.
class Base : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        if (GetParam() == Motor::Postgres)
            pg = std::make_unique<BasePostgresDePrueba>();
    }

    // Each call opens a new connection to the same store, so a second call reads what the first
    // wrote, as a later run of the program would.
    std::unique_ptr<TBaseIntentos> Abre() const
    {
        return GetParam() == Motor::Sqlite ? TBaseIntentos::AbreSqlite(Archivo())
                                           : TBaseIntentos::AbrePostgres(pg->Conexion());
    }
    std::string Archivo() const { return carpeta / "intentos.db"; }

    // Collects attempts in the order Recorre visits them, limited to one applicant when ficha is
    // given.
    std::vector<TIntento> Todos(TBaseIntentos& base, std::optional<std::string> ficha = std::nullopt) const
    {
        std::vector<TIntento> todos;
        base.Recorre(ficha, [&](const TIntento& i) { todos.push_back(i); });
        return todos;
    }

    CarpetaTemporal carpeta;
    std::unique_ptr<BasePostgresDePrueba> pg;
};

// What the store gives back: the attempt as written, with its number.
TIntento Numerado(TIntento i, int numero)
{
    i.Numero = numero;
    return i;
}

TEST_P(Base, DosIntentosDeUnAspiranteSonElUnoYElDosConSusSecciones)
{
    auto base = Abre();
    TIntento segundo = IntentoDePrueba("b");
    segundo.PuntuacionExamen = 610;
    segundo.Secciones[1].Aciertos = 9;
    segundo.Secciones[1].Puntaje = 8.75;
    // Numbers count per applicant: the first attempt of 4711 in exam 1 is 1 and the next is 2.
    EXPECT_EQ(base->Graba(IntentoDePrueba("a")), 1);
    EXPECT_EQ(base->Graba(segundo), 2);

    // Read back by a connection of its own, as the next run would. A lab's
    // server tells a workstation an applicant's history without the name.
    base.reset();
    const auto intentos = Abre()->Intentos("QUENTIL_DEMO", "4711", 1);
    // Postgres blanks the name before comparing, because the server returns the history without
    // it; SQLite returns it as written.
    auto comoSeLee = [&](TIntento i, int numero) {
        if (GetParam() == Motor::Postgres)
            i.Nombre.clear();
        return Numerado(i, numero);
    };
    ASSERT_EQ(intentos.size(), 2u);
    EXPECT_EQ(intentos[0], comoSeLee(IntentoDePrueba("a"), 1));
    EXPECT_EQ(intentos[1], comoSeLee(segundo, 2));
}

TEST_P(Base, UnIntentoEntregadoOtraVezNoSeCuentaDosVeces)
{
    auto base = Abre();
    // "a" is delivered three times, twice on this connection and once on another; each answer is
    // 1, and "b" then gets 2, so repeated deliveries use no number.
    EXPECT_EQ(base->Graba(IntentoDePrueba("a")), 1);
    EXPECT_EQ(base->Graba(IntentoDePrueba("a")), 1);
    EXPECT_EQ(Abre()->Graba(IntentoDePrueba("a")), 1);
    EXPECT_EQ(base->Graba(IntentoDePrueba("b")), 2);
    const auto todos = Todos(*base);
    ASSERT_EQ(todos.size(), 2u);
    // The repeated deliveries neither duplicate nor drop the first attempt's three sections.
    EXPECT_EQ(todos[0].Secciones.size(), 3u);
}

TEST_P(Base, CadaInstalacionAspiranteYExamenLlevaSuPropiaCuenta)
{
    auto base = Abre();
    struct Caso {
        const char* id;
        const char* ficha;
        int examen;
        const char* instalacion;
        int numero;
    };
    // The count is kept per installation, applicant and exam: "e" is the second for (QUENTIL_DEMO,
    // 4711, 1) after "a", so it is 2; "f" uses "04711", a different applicant text, so it starts
    // at 1; "g" follows "c" in exam 2.
    const Caso casos[] = {
        {"a", "4711", 1, "QUENTIL_DEMO", 1}, {"b", "4712", 1, "QUENTIL_DEMO", 1}, {"c", "4711", 2, "QUENTIL_DEMO", 1},
        {"d", "4711", 1, "OTRA", 1},         {"e", "4711", 1, "QUENTIL_DEMO", 2}, {"f", "04711", 1, "QUENTIL_DEMO", 1},
        {"g", "4711", 2, "QUENTIL_DEMO", 2},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(base->Graba(IntentoDePrueba(c.id, c.ficha, c.examen, c.instalacion)), c.numero) << c.id;
    const auto intentos = base->Intentos("QUENTIL_DEMO", "4711", 2);
    ASSERT_EQ(intentos.size(), 2u);
    EXPECT_EQ(intentos[0].Id, "c");
    EXPECT_EQ(intentos[1].Id, "g");
    // An applicant with no attempts gives an empty list, not an error.
    EXPECT_TRUE(base->Intentos("QUENTIL_DEMO", "9999", 1).empty());
}

TEST_P(Base, RecorreEnElOrdenDeRegistroYNombraLasSeccionesConReactivos)
{
    auto base = Abre();
    TIntento otro = IntentoDePrueba("x", "5000", 2);
    otro.Secciones = {{"Lectura", 1, 1, 0, 0, 0, 1}, {"Lectura", 1, 2, 0, 0, 0, 2}, {"Inglés", 1, 3, 0, 0, 0, 3}};
    base->Graba(IntentoDePrueba("b"));
    base->Graba(otro);
    base->Graba(IntentoDePrueba("a"));
    // Recorre follows the order of recording (b, x, a), not the order of ids.
    const auto todos = Todos(*base);
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0].Id, "b");
    EXPECT_EQ(todos[1].Id, "x");
    EXPECT_EQ(todos[2].Id, "a");
    EXPECT_EQ(todos[1].Secciones, otro.Secciones);
    const auto de4711 = Todos(*base, "4711");
    ASSERT_EQ(de4711.size(), 2u);
    EXPECT_EQ(de4711[1].Numero, 2);

    // Each (exam, order, name) appears once, sorted by exam and then by order, even though two
    // attempts of exam 1 were recorded.
    const auto usadas = base->SeccionesUsadas(std::nullopt);
    ASSERT_EQ(usadas.size(), 5u);
    const std::vector<std::tuple<int, int, std::string>> esperadas = {
        {1, 2, "Lectura"}, {1, 3, "Matemáticas"}, {2, 1, "Lectura"}, {2, 2, "Lectura"}, {2, 3, "Inglés"}};
    for (std::size_t k = 0; k < usadas.size(); ++k)
        EXPECT_EQ(std::make_tuple(usadas[k].Examen, usadas[k].Orden, usadas[k].Nombre), esperadas[k]) << k;
    // Limited to 4711, only its exam-1 entries remain, because "x" belongs to applicant 5000.
    EXPECT_EQ(base->SeccionesUsadas(std::string("4711")).size(), 2u);
}

TEST_P(Base, UnEsquemaDeUnProgramaMasNuevoSeRechaza)
{
    {
        auto base = Abre();
        // A new store is created at this program's schema version.
        EXPECT_EQ(base->Version(), TBaseIntentos::VersionEsquema);
    }
    // SQLite keeps the table unqualified; the Postgres branch names it under the quentil_datos
    // schema.
    const std::string sube = "UPDATE esquema SET version = " + std::to_string(TBaseIntentos::VersionEsquema + 1);
    if (GetParam() == Motor::Postgres) {
        pg->Consulta("UPDATE quentil_datos.esquema SET version = " + std::to_string(TBaseIntentos::VersionEsquema + 1));
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sube"));
        db.setDatabaseName(QString::fromStdString(Archivo()));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QString::fromStdString(sube)));
        db.close();
        // The handle is dropped before removeDatabase, because Qt keeps the connection in use
        // while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("sube"));
    }
    // Opening must throw; FAIL is reached only if Abre returns.
    try {
        Abre();
        FAIL() << "a newer schema was opened";
    } catch (const EAlmacen& e) {
        EXPECT_NE(std::string(e.what()).find("newer program"), std::string::npos) << e.what();
    }
}

TEST_P(Base, LasRespuestasVanConSuIntentoYSeLeenPorExamen)
{
    auto base = Abre();
    TIntento con = IntentoDePrueba("a");
    con.Respuestas = {{1, "Matem\xC3\xA1ticas", 2, 7, "Matem\xC3\xA1ticas/7", "3", true, 41},
                      {2, "Lectura", 1, 1, "Lectura/1", "N", false, -1},
                      {3, "Lectura", 1, 4, "Lectura/4", "", false, 0}};
    TIntento otroExamen = IntentoDePrueba("c", "4711", 2);
    otroExamen.Respuestas = {{1, "Lectura", 1, 2, "Lectura/2", "1", false, 12}};
    base->Graba(con);
    base->Graba(IntentoDePrueba("b", "5000"));
    base->Graba(otroExamen);
    base->Graba(IntentoDePrueba("d", "4711", 1, "OTRA"));
    // The same attempt again writes no second set of responses.
    base->Graba(con);

    const auto examen1 = Abre()->IntentosConRespuestas("QUENTIL_DEMO", 1);
    ASSERT_EQ(examen1.size(), 2u);
    EXPECT_EQ(examen1[0], Numerado(con, 1));
    EXPECT_EQ(examen1[1].Id, "b");
    EXPECT_TRUE(examen1[1].Respuestas.empty());
    EXPECT_EQ(examen1[1].Secciones.size(), 3u);

    const auto todos = base->IntentosConRespuestas("QUENTIL_DEMO", 0);
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[2], Numerado(otroExamen, 1));
    EXPECT_TRUE(base->IntentosConRespuestas("NINGUNA", 0).empty());
}

INSTANTIATE_TEST_SUITE_P(Motores, Base, ::testing::Values(Motor::Sqlite, Motor::Postgres),
                         [](const auto& info) { return info.param == Motor::Sqlite ? "Sqlite" : "Postgres"; });

TEST(BaseSqlite, ElArchivoSeCreaEnModoWalConSuTablaDeVersion)
{
    AplicacionDePrueba();
    CarpetaTemporal carpeta;
    // The store is opened, written to and released by the temporary within this statement, before
    // a separate connection inspects the file.
    TBaseIntentos::AbreSqlite(carpeta / "intentos.db")->Graba(IntentoDePrueba("a"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mira"));
    db.setDatabaseName(QString::fromStdString(carpeta / "intentos.db"));
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("wal"));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT version FROM esquema")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), TBaseIntentos::VersionEsquema);
        // The version table holds exactly one row.
        EXPECT_FALSE(q.next());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("mira"));
}

// A store an earlier program made (schema version 1: no responses;
// version 2: no accommodations or breaks) is brought to this program's
// schema in place: its attempts stay, with none applied, numbers go on,
// and new attempts carry their responses, accommodations and breaks.
class MigracionSqlite : public ::testing::TestWithParam<int> {};

// Builds an old file by hand: it creates the version table, runs the first `version` groups of
// schema steps, records that version and inserts one attempt with its section and counter row. It
// then reopens the file through the store so the migration runs.
TEST_P(MigracionSqlite, UnArchivoDeUnaVersionAnteriorSeMigraConSusIntentos)
{
    AplicacionDePrueba();
    CarpetaTemporal carpeta;
    const std::string archivo = carpeta / "intentos.db";
    const int version = GetParam();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("anterior"));
        db.setDatabaseName(QString::fromStdString(archivo));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE esquema (version INTEGER NOT NULL)")));
        const auto pasos = TBaseIntentos::PasosDelEsquema(false);
        // Group k of PasosDelEsquema is applied only for k below `version`, so version 1 applies
        // one group and version 2 applies two.
        for (int k = 0; k < version; ++k) {
            for (const std::string& sql : pasos[static_cast<std::size_t>(k)])
                ASSERT_TRUE(q.exec(QString::fromStdString(sql))) << sql;
        }
        QSqlQuery pon(db);
        ASSERT_TRUE(pon.prepare(QStringLiteral("INSERT INTO esquema VALUES (?)")));
        pon.bindValue(0, version);
        ASSERT_TRUE(pon.exec());
        // The raw inserts follow the column order of the old tables; the contador row records that
        // 4711 has used number 1 in exam 1.
        for (const char* sql :
             {"INSERT INTO intento VALUES (1, 'viejo', 'QUENTIL_DEMO', '4711', 'ANA', 1, 1, '2026-01-05T09:00:00Z',"
              " '2026-01-05T10:00:00Z', 60, 'aula-1', 500, 8, 520, 510, 12, 14, 10, 3, 3)",
              "INSERT INTO seccion VALUES (1, 1, 'Lectura', 1, 14, 10, 3, 3, 11.5)",
              "INSERT INTO contador VALUES ('QUENTIL_DEMO', '4711', 1, 1)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        // The query and the connection are finished before removeDatabase runs, after this scope
        // has destroyed both.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("anterior"));

    auto base = TBaseIntentos::AbreSqlite(archivo);
    EXPECT_EQ(base->Version(), TBaseIntentos::VersionEsquema);
    TIntento nuevo = IntentoDePrueba("nuevo");
    nuevo.Respuestas = {{1, "Lectura", 1, 3, "Lectura/3", "2", false, 30}};
    // The migrated counter makes the new attempt number 2, not 1.
    EXPECT_EQ(base->Graba(nuevo), 2);
    const auto intentos = base->IntentosConRespuestas("QUENTIL_DEMO", 1);
    ASSERT_EQ(intentos.size(), 2u);
    EXPECT_EQ(intentos[0].Id, "viejo");
    EXPECT_EQ(intentos[0].Numero, 1);
    ASSERT_EQ(intentos[0].Secciones.size(), 1u);
    EXPECT_EQ(intentos[0].Secciones[0].Puntaje, 11.5);
    // Columns added by the migration read as empty or zero for the old attempt.
    EXPECT_TRUE(intentos[0].Respuestas.empty());
    EXPECT_EQ(intentos[0].Adaptaciones, "");
    EXPECT_EQ(intentos[0].MinutosDePausa, 0);
    EXPECT_EQ(intentos[1], Numerado(nuevo, 2));
}

INSTANTIATE_TEST_SUITE_P(BaseSqlite, MigracionSqlite, ::testing::Values(1, 2),
                         [](const auto& info) { return "DeLaVersion" + std::to_string(info.param); });

TEST(BaseSqlite, ElArchivoEsTanPrivadoComoSuCarpeta)
{
    AplicacionDePrueba();
    CarpetaTemporal carpeta;
    ASSERT_EQ(::chmod(carpeta.Ruta().c_str(), 0700), 0);
    // Under umask 022 new files would normally be readable by group and others; the store's files
    // must still come out 0600. The old mask is restored afterwards.
    const mode_t anterior = ::umask(022);
    auto base = TBaseIntentos::AbreSqlite(carpeta / "intentos.db");
    base->Graba(IntentoDePrueba("a"));
    ::umask(anterior);
    // The journal files, while the store is open, follow the file.
    for (const char* nombre : {"intentos.db", "intentos.db-wal", "intentos.db-shm"}) {
        // The store is still open, so its -wal and -shm files exist and can be checked.
        struct stat st {};
        ASSERT_EQ(::stat((carpeta / nombre).c_str(), &st), 0) << nombre;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << nombre;
    }
}

TEST(BaseSqlite, UnaCarpetaQueNoExisteEsUnErrorQueLaNombra)
{
    AplicacionDePrueba();
    CarpetaTemporal carpeta;
    try {
        TBaseIntentos::AbreSqlite(carpeta / "no-existe/intentos.db");
        FAIL() << "opened a store in a folder that does not exist";
    } catch (const EAlmacen& e) {
        // The error names the full path that could not be opened.
        EXPECT_NE(std::string(e.what()).find(carpeta / "no-existe/intentos.db"), std::string::npos) << e.what();
    }
}

// Starts the child process on the store `archivo` doing `modo`, waits for
// it to say `palabra`, and kills it there.
void MataAlHijoTrasOir(const std::string& archivo, const char* modo, const char* palabra)
{
    // Starts the helper program on the store in the given mode.
    QProcess hijo;
    hijo.start(QStringLiteral(QUENTIL_HIJO_ALMACEN), {QString::fromStdString(archivo), QString::fromLatin1(modo)});
    QByteArray dicho;
    // Output is collected across reads, because the word may arrive in pieces; the loop also ends
    // after 30 seconds without output.
    while (!dicho.contains(palabra) && hijo.waitForReadyRead(30000))
        dicho += hijo.readAllStandardOutput();
    // An ASSERT here ends only this helper, so callers check HasFatalFailure before going on.
    ASSERT_TRUE(dicho.contains(palabra)) << dicho.toStdString() << hijo.readAllStandardError().toStdString();
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(30000));
    // CrashExit shows the kill ended the child, not a normal exit.
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit);
}

// A child process records attempt "a" and is killed while it records "b":
// in the middle of its transaction, or once it is committed.
struct Caida {
    const char* nombre;
    const char* modo;
    const char* ultimaPalabra;
    // Whether "b" must still be in the store after the kill.
    bool bQueda;
};

class CaidaDelPrograma : public ::testing::TestWithParam<Caida> {};

TEST_P(CaidaDelPrograma, NoPierdeNingunIntentoNiDejaUnoAMedias)
{
    AplicacionDePrueba();
    const Caida& c = GetParam();
    CarpetaTemporal carpeta;
    const std::string archivo = carpeta / "intentos.db";
    MataAlHijoTrasOir(archivo, c.modo, c.ultimaPalabra);
    if (HasFatalFailure())
        return;

    auto base = TBaseIntentos::AbreSqlite(archivo);
    std::vector<TIntento> todos;
    base->Recorre(std::nullopt, [&](const TIntento& i) { todos.push_back(i); });
    // A kill in mid-transaction leaves only "a"; a kill after the commit leaves both.
    ASSERT_EQ(todos.size(), c.bQueda ? 2u : 1u);
    EXPECT_EQ(todos[0], Numerado(IntentoDePrueba("a"), 1));
    if (c.bQueda) {
        EXPECT_EQ(todos[1], Numerado(IntentoDePrueba("b"), 2));
    }
    // The program delivers "b" again after the crash: it becomes, or stays,
    // attempt 2, whole.
    EXPECT_EQ(base->Graba(IntentoDePrueba("b")), 2);
    const auto intentos = base->Intentos("QUENTIL_DEMO", "4711", 1);
    ASSERT_EQ(intentos.size(), 2u);
    // Compared whole, so "b" also keeps all of its sections.
    EXPECT_EQ(intentos[1], Numerado(IntentoDePrueba("b"), 2));
}

// The end of an exam keeps the attempt as a waiting copy before it writes
// the result file, and then puts it into the store. A program killed after
// keeping it, or in the middle of putting it in, leaves it waiting; the
// next start delivers it, once.
struct CaidaTrasGuardar {
    const char* nombre;
    const char* modo;
    const char* ultimaPalabra;
};

class CaidaTrasGuardarElIntento : public ::testing::TestWithParam<CaidaTrasGuardar> {};

// The child leaves "b" as a waiting copy and nothing else, so after delivery it is the applicant's
// only attempt and gets number 1.
TEST_P(CaidaTrasGuardarElIntento, ElSiguienteArranqueLoEntregaUnaVez)
{
    AplicacionDePrueba();
    const CaidaTrasGuardar& c = GetParam();
    CarpetaTemporal carpeta;
    TConfigAlmacen config;
    config.ArchivoLocal = carpeta / "intentos.db";
    config.Instalacion = "QUENTIL_DEMO";
    MataAlHijoTrasOir(config.ArchivoLocal, c.modo, c.ultimaPalabra);
    if (HasFatalFailure())
        return;

    // The next start: what waits is delivered, and a second start finds
    // nothing more to do.
    TAlmacen almacen(config);
    // The first delivery sends the one waiting copy; the second sends none, which shows the copy
    // left the waiting list.
    const TEntrega r = almacen.EntregaPendientes();
    EXPECT_EQ(r.Enviados, 1);
    EXPECT_EQ(r.Quedan, 0);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(almacen.EntregaPendientes().Enviados, 0);
    const auto historial = almacen.Historial("4711", 1);
    ASSERT_EQ(historial.size(), 1u);
    EXPECT_EQ(historial[0], Numerado(IntentoDePrueba("b"), 1));
}

// Each mode is paired with the word the child prints at the moment it is killed.
INSTANTIATE_TEST_SUITE_P(Caidas, CaidaTrasGuardarElIntento,
                         ::testing::Values(CaidaTrasGuardar{"TrasGuardarLaCopia", "guarda", "guardado"},
                                           CaidaTrasGuardar{"AlMeterlaEnElAlmacen", "entrega", "mitad"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// In "mitad" mode the child is killed inside the transaction for "b"; in "entero" mode it is
// killed after printing "dos", once "b" is committed.
INSTANTIATE_TEST_SUITE_P(Caidas, CaidaDelPrograma,
                         ::testing::Values(Caida{"ALaMitadDeLaTransaccion", "mitad", "mitad", false},
                                           Caida{"TrasConfirmarla", "entero", "dos", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Two writers on one server at the same time, 100 attempts each, for five
// applicants: two installations, or two workstations of one.
struct Concurrencia {
    const char* nombre;
    const char* instalacionA;
    const char* instalacionB;
};

class EscrituraALaVez : public ::testing::TestWithParam<Concurrencia> {};

TEST_P(EscrituraALaVez, DaDoscientosIntentosSinRepetirNiSaltarNumeros)
{
    AplicacionDePrueba();
    const Concurrencia& c = GetParam();
    BasePostgresDePrueba pg;
    constexpr int PorPuesto = 100;
    std::string errores[2];
    // Each writer has its own connection; k % 5 spreads 100 attempts over applicants 1000 to 1004,
    // 20 each, and every tenth attempt is delivered twice.
    auto escribe = [&](int puesto, const std::string& instalacion) {
        try {
            auto base = TBaseIntentos::AbrePostgres(pg.Conexion());
            for (int k = 0; k < PorPuesto; ++k) {
                TIntento i = IntentoDePrueba(std::to_string(puesto) + "-" + std::to_string(k),
                                             std::to_string(1000 + k % 5), 1, instalacion);
                base->Graba(i);
                // Now and then a delivery comes twice.
                if (k % 10 == 0)
                    base->Graba(i);
            }
        } catch (const std::exception& e) {
            // Exceptions are caught inside the thread and stored in its own slot, read only after
            // both joins.
            errores[puesto] = e.what();
        }
    };
    std::thread a(escribe, 0, std::string(c.instalacionA));
    std::thread b(escribe, 1, std::string(c.instalacionB));
    a.join();
    b.join();
    ASSERT_EQ(errores[0], "");
    ASSERT_EQ(errores[1], "");

    std::vector<TIntento> todos;
    TBaseIntentos::AbrePostgres(pg.Conexion())->Recorre(std::nullopt, [&](const TIntento& i) { todos.push_back(i); });
    // Exactly 200 attempts are expected, because the duplicate deliveries add nothing.
    EXPECT_EQ(todos.size(), 2u * PorPuesto);
    std::set<std::string> ids;
    std::map<std::pair<std::string, std::string>, std::set<int>> numeros;
    for (const TIntento& i : todos) {
        ids.insert(i.Id);
        // The key is installation and applicant, since every attempt here is exam 1; a false
        // insert means a number was given twice.
        const bool nuevo = numeros[std::make_pair(i.Instalacion, i.Ficha)].insert(i.Numero).second;
        EXPECT_TRUE(nuevo) << i.Id << " repeats " << i.Numero;
        EXPECT_EQ(i.Secciones.size(), 3u);
    }
    EXPECT_EQ(ids.size(), 2u * PorPuesto);
    // With distinct numbers starting at 1, the highest equal to the count means no gaps: one
    // installation gives each applicant 40 attempts numbered 1 to 40, and two installations give
    // 20 each.
    for (const auto& [quien, usados] : numeros)
        EXPECT_EQ(*usados.rbegin(), static_cast<int>(usados.size())) << quien.first << " " << quien.second;
}

INSTANTIATE_TEST_SUITE_P(Postgres, EscrituraALaVez,
                         ::testing::Values(Concurrencia{"DosInstalaciones", "LAB_A", "LAB_B"},
                                           Concurrencia{"DosPuestosDeUnaInstalacion", "LAB", "LAB"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}
