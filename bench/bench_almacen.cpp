// The results store. Recording one attempt with 10 sections through the
// store (look its Id up, take the next number, the attempt and its sections,
// one transaction) against a bare transaction of the same 11 rows through
// the same driver, on SQLite (goal <= 1.3; and, without a goal, as the
// program does it, opening the store file for the attempt) and on
// PostgreSQL (the server of
// QUENTIL_TEST_PG_HOST, as scripts/run-tests.sh starts it; without one those
// two are skipped); and the export of 100,000 attempts as quentil-exf
// resultados writes it, per attempt, against reading the same rows with one
// plain query. Figures are wall time (a commit's flush and a server's work
// are waits, not this process's processor time), counted in "us".
#include "../tools/ExfTool.h"
#include "datafiles/ArchivoCifrado.h"

#include "AjustesCompilados.h"
#include "store/Almacen.h"
#include "store/BaseIntentos.h"
#include "store/ConexionPostgres.h"
#include "support/PostgresPrueba.h"

#include "Razones.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

namespace fs = std::filesystem;

namespace {

using Reloj = std::chrono::steady_clock;
// Each attempt built by Intento carries this many section rows, so one recording writes 11 rows:
// the attempt and its 10 sections.
constexpr int Secciones = 10;
// Number of attempts in the export store; the export figures divide their whole-run time by it to
// report a per-attempt cost.
constexpr int Exportados = 100000;

// Creates a new, uniquely named directory under the system temporary directory; mkdtemp replaces
// the trailing XXXXXX in the buffer itself, hence plantilla.data(). The trailing slash lets
// callers append file names directly.
std::string CarpetaNueva(const char* nombre)
{
    std::string plantilla = (fs::temp_directory_path() / (std::string(nombre) + "-XXXXXX")).string();
    return std::string(mkdtemp(plantilla.data())) + "/";
}

// Builds attempt `n` with fixed scores. The Id joins `n` with the steady clock's tick count, so
// benchmarks that restart `n` at 0 on the same store file still write distinct Ids. Ficha cycles
// through 500 values: n = 0 and n = 500 both give 100000, and n = 501 gives 100001.
TIntento Intento(int n)
{
    TIntento i;
    i.Id = "bench-" + std::to_string(n) + "-" + std::to_string(Reloj::now().time_since_epoch().count());
    i.Instalacion = "QUENTIL_DEMO";
    i.Ficha = std::to_string(100000 + n % 500);
    i.Nombre = "ASPIRANTE NUMERO " + std::to_string(n);
    i.Examen = 1;
    i.Inicio = "2026-12-15T09:30:00Z";
    i.Fin = "2026-12-15T10:45:10Z";
    i.Minutos = 75;
    i.Puesto = "aula-3";
    i.PuntuacionExamen = 540;
    i.Promedio = 8.5;
    i.PuntuacionPromedio = 550;
    i.PuntuacionFinal = 545;
    i.Puntaje = 17.25;
    i.Aciertos = 19;
    i.Errores = 8;
    i.NoSe = 2;
    i.Omitidas = 1;
    for (int s = 1; s <= Secciones; ++s)
        i.Secciones.push_back({"Seccion " + std::to_string(s), 1, s, 2, 1, 0, s - 0.5});
    return i;
}

// Any failed write aborts the whole program, so no timing is ever reported for a path that did not
// complete.
void Falla(const std::string& texto)
{
    std::fprintf(stderr, "%s\n", texto.c_str());
    std::abort();
}

void Ejecuta(QSqlQuery& q)
{
    if (!q.exec())
        Falla(q.lastError().text().toStdString());
}

// The baseline: the same rows in one transaction, through prepared
// statements on a connection of the same driver to the same database,
// without looking anything up.
class TransaccionDesnuda {
public:
    // Each driver gets its own connection name, for example "bench-desnuda-QSQLITE", so the two
    // baselines can live side by side. `conecta` sets the file or the server before the open.
    TransaccionDesnuda(const QString& driver, const std::function<void(QSqlDatabase&)>& conecta)
        : nombre_(QStringLiteral("bench-desnuda-") + driver)
    {
        db_ = QSqlDatabase::addDatabase(driver, nombre_);
        conecta(db_);
        if (!db_.open())
            Falla(db_.lastError().text().toStdString());
        sqlite_ = driver == QStringLiteral("QSQLITE");
        QSqlQuery q(db_);
        if (sqlite_) {
            q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            q.finish();
            q.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        }
        // Both statements are prepared once and reused on every call. RETURNING id hands back the
        // attempt's generated key, so the section rows can refer to it without a second query.
        intento_ = std::make_unique<QSqlQuery>(db_);
        intento_->prepare(QStringLiteral(
            "INSERT INTO intento (uuid, instalacion, ficha, nombre, examen, intento, inicio, fin, minutos, puesto,"
            " puntuacion_examen, promedio, puntuacion_promedio, puntuacion_final, puntaje, aciertos, errores, nose,"
            " omitidas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
        seccion_ = std::make_unique<QSqlQuery>(db_);
        seccion_->prepare(QStringLiteral("INSERT INTO seccion (intento_id, orden, nombre, tipo, aciertos, errores,"
                                         " nose, omitidas, puntaje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    // Queries go first, then the connection and the last handle to it, so that no object still
    // refers to the connection when removeDatabase drops it.
    ~TransaccionDesnuda()
    {
        intento_.reset();
        seccion_.reset();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
    }

    // Writes one attempt and its sections as a single transaction, binding every value
    // positionally in the order of the INSERT's placeholders.
    void Graba(const TIntento& i)
    {
        QSqlQuery q(db_);
        // On SQLite, BEGIN IMMEDIATE takes the write lock when the transaction starts rather than
        // at its first insert.
        q.exec(sqlite_ ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        // The attempt number comes from numero_, so it is 1,000,001 on the first call and grows by
        // one with each call.
        const QVariant valores[] = {QString::fromStdString(i.Id), QString::fromStdString(i.Instalacion),
                                    QString::fromStdString(i.Ficha), QString::fromStdString(i.Nombre), i.Examen,
                                    ++numero_, QString::fromStdString(i.Inicio), QString::fromStdString(i.Fin),
                                    i.Minutos, QString::fromStdString(i.Puesto), i.PuntuacionExamen, i.Promedio,
                                    i.PuntuacionPromedio, i.PuntuacionFinal, i.Puntaje, i.Aciertos, i.Errores,
                                    i.NoSe, i.Omitidas};
        int k = 0;
        for (const QVariant& v : valores)
            intento_->bindValue(k++, v);
        Ejecuta(*intento_);
        // next() positions on the RETURNING row, and finish() then frees that result so the
        // prepared statement can run again on the next call.
        intento_->next();
        const qlonglong id = intento_->value(0).toLongLong();
        intento_->finish();
        int orden = 0;
        for (const TSeccionIntento& s : i.Secciones) {
            seccion_->bindValue(0, id);
            // Sections are numbered in list order starting at 1, independent of their content.
            seccion_->bindValue(1, ++orden);
            seccion_->bindValue(2, QString::fromStdString(s.Nombre));
            seccion_->bindValue(3, s.Tipo);
            seccion_->bindValue(4, s.Aciertos);
            seccion_->bindValue(5, s.Errores);
            seccion_->bindValue(6, s.NoSe);
            seccion_->bindValue(7, s.Omitidas);
            seccion_->bindValue(8, s.Puntaje);
            Ejecuta(*seccion_);
        }
        q.exec(QStringLiteral("COMMIT"));
    }

private:
    QString nombre_;
    QSqlDatabase db_;
    bool sqlite_ = false;
    std::unique_ptr<QSqlQuery> intento_;
    std::unique_ptr<QSqlQuery> seccion_;
    // The counter is per object, and its starting value is the number the first Graba call
    // increments.
    int numero_ = 1000000;
};

// Wall time per iteration, in microseconds, as a counter the ratios read.
template <class F>
void Mide(benchmark::State& estado, F&& una)
{
    // Accumulates wall time in microseconds and divides by the iteration count; for example, 300
    // iterations totalling 600,000 us store 2,000 us. The index passed to `una` starts at 0 and
    // rises by one, so each call builds a different attempt.
    double total = 0;
    int n = 0;
    for (auto _ : estado) {
        const auto inicio = Reloj::now();
        una(n++);
        total += std::chrono::duration<double, std::micro>(Reloj::now() - inicio).count();
    }
    estado.counters["us"] = benchmark::Counter(total / n);
}

// Function-local static: the file is created on the first call and shared by all three SQLite
// benchmarks, so their rows accumulate in one store.
const std::string& ArchivoSqlite()
{
    static const std::string archivo = CarpetaNueva("quentil-bench-almacen") + "intentos.db";
    return archivo;
}

void GrabaSqliteDesnuda(benchmark::State& estado)
{
    // The store is opened through TBaseIntentos and its handle dropped at once. The bare
    // connection then inserts into the tables of that same file.
    TBaseIntentos::AbreSqlite(ArchivoSqlite());
    TransaccionDesnuda base(QStringLiteral("QSQLITE"),
                            [](QSqlDatabase& db) { db.setDatabaseName(QString::fromStdString(ArchivoSqlite())); });
    Mide(estado, [&](int n) { base.Graba(Intento(n)); });
}
// The fixed iteration count becomes part of the run name, "GrabaSqliteDesnuda/iterations:300",
// which main looks up. Changing the count means changing that name too.
BENCHMARK(GrabaSqliteDesnuda)->Iterations(300);

void GrabaSqlite(benchmark::State& estado)
{
    // A single store connection is kept for the whole loop; RegistraSqlite, by contrast, lets
    // TAlmacen handle each attempt.
    auto base = TBaseIntentos::AbreSqlite(ArchivoSqlite());
    Mide(estado, [&](int n) { base->Graba(Intento(n)); });
}
BENCHMARK(GrabaSqlite)->Iterations(300);

// As the program keeps an attempt at the end of an exam: TAlmacen opens the
// store file (and checks its schema) for every attempt it keeps, and the
// close of the last connection folds the journal back into the file. That
// costs a few more flushes once per exam, and buys that a store file moved
// or replaced while the program runs is never written through a stale
// handle; the figure shows the price, with no goal of its own.
void RegistraSqlite(benchmark::State& estado)
{
    TConfigAlmacen c;
    c.Tipo = TTipoAlmacen::Sqlite;
    c.ArchivoLocal = ArchivoSqlite();
    c.Instalacion = "QUENTIL_DEMO";
    TAlmacen almacen(c);
    Mide(estado, [&](int n) {
        // Registra signals success with an empty string; any text it returns is treated as an
        // error and aborts.
        const std::string error = almacen.Registra(Intento(n));
        if (!error.empty())
            Falla(error);
    });
}
BENCHMARK(RegistraSqlite)->Iterations(300);

// Created once, on first use. It stays null when QUENTIL_TEST_PG_HOST is unset, and both
// PostgreSQL benchmarks share the single server it holds.
std::unique_ptr<BasePostgresDePrueba>& Servidor()
{
    static std::unique_ptr<BasePostgresDePrueba> pg = [] {
        std::unique_ptr<BasePostgresDePrueba> p;
        if (std::getenv("QUENTIL_TEST_PG_HOST"))
            p = std::make_unique<BasePostgresDePrueba>();
        return p;
    }();
    return pg;
}

void GrabaPostgresDesnuda(benchmark::State& estado)
{
    if (!Servidor()) {
        // The reporter drops runs that report an error, so Contador returns 0 for them and main's
        // PostgreSQL line prints nothing.
        estado.SkipWithError("no PostgreSQL server: set QUENTIL_TEST_PG_HOST");
        return;
    }
    // The store and the bare connection both use the same connection data from the test server.
    const TConexionPostgres c = Servidor()->Conexion();
    TBaseIntentos::AbrePostgres(c);
    TransaccionDesnuda base(QStringLiteral("QPSQL"), [&](QSqlDatabase& db) {
        db.setHostName(QString::fromStdString(c.Host));
        db.setDatabaseName(QString::fromStdString(c.Base));
        db.setUserName(QString::fromStdString(c.Usuario));
    });
    Mide(estado, [&](int n) { base.Graba(Intento(n)); });
}
BENCHMARK(GrabaPostgresDesnuda)->Iterations(300);

void GrabaPostgres(benchmark::State& estado)
{
    if (!Servidor()) {
        estado.SkipWithError("no PostgreSQL server: set QUENTIL_TEST_PG_HOST");
        return;
    }
    auto base = TBaseIntentos::AbrePostgres(Servidor()->Conexion());
    Mide(estado, [&](int n) { base->Graba(Intento(n)); });
}
BENCHMARK(GrabaPostgres)->Iterations(300);

// An installation whose configuration names the SQLite store, and a store of
// Fills the store file `archivo` in one transaction without flushing:
// `llena` inserts the rows through the connection it is given.
// Attempt `n`'s own row, written straight into a store's file (its counts
// of right, wrong, "no sé" and unanswered as given).
class FilaIntento {
public:
    // The constant columns are written into the SQL text. `cuentas` is pasted in as the literal
    // values of the last four columns, for example "19, 8, 2, 1". The id is bound to `n`
    // explicitly, so section and response rows can point at attempt `n` without reading a key
    // back.
    FilaIntento(QSqlDatabase& db, const char* cuentas) : q_(db)
    {
        q_.prepare(QStringLiteral(
                       "INSERT INTO intento (id, uuid, instalacion, ficha, nombre, examen, intento, inicio, fin, minutos,"
                       " puesto, puntuacion_examen, promedio, puntuacion_promedio, puntuacion_final, puntaje, aciertos,"
                       " errores, nose, omitidas) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 75, 'aula-3', 540, 8.5, 550, 545,"
                       " 17.25, ") +
                   QLatin1String(cuentas) + QStringLiteral(")"));
    }

    // Binds, in placeholder order: id, uuid, instalacion, ficha, nombre, the attempt number (also
    // `n`), inicio and fin.
    void Inserta(int n)
    {
        const TIntento i = Intento(n);
        q_.bindValue(0, n);
        q_.bindValue(1, QString::fromStdString(i.Id));
        q_.bindValue(2, QString::fromStdString(i.Instalacion));
        q_.bindValue(3, QString::fromStdString(i.Ficha));
        q_.bindValue(4, QString::fromStdString(i.Nombre));
        q_.bindValue(5, n);
        q_.bindValue(6, QString::fromStdString(i.Inicio));
        q_.bindValue(7, QString::fromStdString(i.Fin));
        Ejecuta(q_);
    }

private:
    QSqlQuery q_;
};

// The file and its schema are created through the store first. The rows then go in over a separate
// connection with synchronous OFF and a single transaction, which keeps setup fast; that setup is
// never timed. The fixed connection name assumes calls to this function never overlap.
void Llena(const std::string& archivo, const std::function<void(QSqlDatabase&)>& llena)
{
    TBaseIntentos::AbreSqlite(archivo);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-llena"));
    db.setDatabaseName(QString::fromStdString(archivo));
    db.open();
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        q.exec(QStringLiteral("BEGIN"));
        llena(db);
        q.exec(QStringLiteral("COMMIT"));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-llena"));
}

// 100,000 attempts, written in one transaction without flushing.
struct Exportacion {
    std::string carpeta, archivo;
    // Writes an enciphered configuration into the folder, which ExportaCsv passes to the tool. It
    // then fills 100,000 attempts of 10 sections each, 1,100,000 rows in all.
    Exportacion()
    {
        carpeta = CarpetaNueva("quentil-bench-exporta");
        archivo = carpeta + "intentos.db";
        EncryptToFile(carpeta + "veldrix1.exf", quentil::compilado::LlaveConfiguracion,
                      {"[AUTENTIFICA]", std::string("SELLO=") + quentil::compilado::Sello, "[ALMACEN]", "TIPO=SQLITE"});
        Llena(archivo, [](QSqlDatabase& db) {
            FilaIntento a(db, "19, 8, 2, 1");
            QSqlQuery s(db);
            s.prepare(QStringLiteral("INSERT INTO seccion (intento_id, orden, nombre, tipo, aciertos, errores, nose,"
                                     " omitidas, puntaje) VALUES (?, ?, ?, 1, ?, 2, 1, 0, ?)"));
            for (int n = 1; n <= Exportados; ++n) {
                a.Inserta(n);
                for (int k = 1; k <= Secciones; ++k) {
                    s.bindValue(0, n);
                    s.bindValue(1, k);
                    s.bindValue(2, QStringLiteral("Seccion %1").arg(k));
                    s.bindValue(3, k);
                    s.bindValue(4, k - 0.5);
                    Ejecuta(s);
                }
            }
        });
    }
};

// Built on first use, before the timed loop of either export benchmark, so the fill is never part
// of a figure.
const Exportacion& Exporta()
{
    static const Exportacion e;
    return e;
}

// A stream buffer that accepts every character and discards it. The CSV is fully produced but
// never stored, and the stream never enters a failed state.
class Nula : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void ExportaCsv(benchmark::State& estado)
{
    const Exportacion& e = Exporta();
    Nula nula;
    std::ostream salida(&nula);
    std::istringstream entrada;
    std::ostringstream errores;
    Mide(estado, [&](int) {
        // Runs the tool's "resultados" command on the folder and store file with empty input; a
        // nonzero exit aborts and prints the tool's error output.
        if (EjecutaExf({"resultados", e.carpeta, "--almacen", e.archivo}, entrada, salida, errores) != 0)
            Falla(errores.str());
    });
    // Converts the whole-export time to time per attempt; for example, 5,000,000 us over 100,000
    // attempts gives 50 us.
    estado.counters["us"] = benchmark::Counter(estado.counters["us"].value / Exportados);
}
BENCHMARK(ExportaCsv)->Iterations(3)->Unit(benchmark::kMillisecond);

void LecturaPlana(benchmark::State& estado)
{
    const Exportacion& e = Exporta();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-lee"));
    db.setDatabaseName(QString::fromStdString(e.archivo));
    db.open();
    Mide(estado, [&](int) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The LEFT JOIN returns one row per section, so about 1,000,000 rows. Each row's values
        // are all fetched into a QVariant, which DoNotOptimize keeps from being discarded.
        q.exec(QStringLiteral("SELECT i.*, s.* FROM intento i LEFT JOIN seccion s ON s.intento_id = i.id"
                              " ORDER BY i.id, s.orden"));
        const int columnas = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columnas; ++c) {
                const QVariant v = q.value(c);
                benchmark::DoNotOptimize(v);
            }
        }
    });
    estado.counters["us"] = benchmark::Counter(estado.counters["us"].value / Exportados);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-lee"));
}
BENCHMARK(LecturaPlana)->Iterations(3)->Unit(benchmark::kMillisecond);

// 10,000 attempts of 200 responses each (the item analysis' size), written
// in one transaction without flushing.
constexpr int IntentosConRespuestas = 10000;
// 10,000 attempts times 200 responses gives 2,000,000 response rows.
constexpr int RespuestasPorIntento = 200;

struct Respuestas {
    std::string carpeta, archivo;
    Respuestas()
    {
        carpeta = CarpetaNueva("quentil-bench-respuestas");
        archivo = carpeta + "intentos.db";
        Llena(archivo, [](QSqlDatabase& db) {
            // The counts 120 + 60 + 10 + 10 add up to 200, the number of responses written for
            // each attempt.
            FilaIntento a(db, "120, 60, 10, 10");
            QSqlQuery r(db);
            r.prepare(QStringLiteral("INSERT INTO respuesta (intento_id, posicion, seccion, version, reactivo,"
                                     " elemento, eleccion, marcada, segundos) VALUES (?, ?, ?, 1, ?, ?, ?, 0, -1)"));
            // Choices are picked by (n*7 + k*13) % 8. For n = 1 and k = 1 that is 20 % 8 = 4,
            // which gives "3". Three of the eight entries are "1".
            static const char* const elecciones[] = {"1", "1", "1", "2", "3", "4", "N", ""};
            for (int n = 1; n <= IntentosConRespuestas; ++n) {
                a.Inserta(n);
                for (int k = 1; k <= RespuestasPorIntento; ++k) {
                    // Items 1 to 100 fall under Lectura and 101 to 200 under Matematicas; the
                    // elemento value is, for example, "Lectura/7".
                    const QString seccion = k <= 100 ? QStringLiteral("Lectura") : QStringLiteral("Matematicas");
                    r.bindValue(0, n);
                    r.bindValue(1, k);
                    r.bindValue(2, seccion);
                    r.bindValue(3, k);
                    r.bindValue(4, seccion + QLatin1Char('/') + QString::number(k));
                    r.bindValue(5, QString::fromLatin1(elecciones[(n * 7 + k * 13) % 8]));
                    Ejecuta(r);
                }
            }
        });
    }
};

const Respuestas& LasRespuestas()
{
    static const Respuestas r;
    return r;
}

void LeeRespuestas(benchmark::State& estado)
{
    const Respuestas& r = LasRespuestas();
    auto base = TBaseIntentos::AbreSqlite(r.archivo);
    // The installation is taken from Intento, which is the same source FilaIntento used for every
    // row, so the query finds all of them.
    const std::string instalacion = Intento(1).Instalacion;
    Mide(estado, [&](int) {
        const std::vector<TIntento> intentos = base->IntentosConRespuestas(instalacion, 1);
        // A result whose shape is wrong aborts the run, so a fast but incomplete read can never
        // produce a figure. The attempt count and the response count of the last attempt are both
        // checked.
        if (intentos.size() != IntentosConRespuestas || intentos.back().Respuestas.size() != RespuestasPorIntento)
            Falla("the store gave back another number of attempts or responses");
        benchmark::DoNotOptimize(intentos.data());
    });
}
BENCHMARK(LeeRespuestas)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: the same rows through one plain query, every value fetched.
void LeeRespuestasPlana(benchmark::State& estado)
{
    const Respuestas& r = LasRespuestas();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-lee-respuestas"));
    db.setDatabaseName(QString::fromStdString(r.archivo));
    db.open();
    Mide(estado, [&](int) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Unlike LecturaPlana, this figure is not divided per attempt; both response figures are
        // whole-read times, so their ratio compares like with like.
        q.exec(QStringLiteral("SELECT r.* FROM respuesta r ORDER BY r.intento_id, r.posicion"));
        const int columnas = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columnas; ++c) {
                const QVariant v = q.value(c);
                benchmark::DoNotOptimize(v);
            }
        }
    });
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-lee-respuestas"));
}
BENCHMARK(LeeRespuestasPlana)->Iterations(3)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    // Qt's SQL drivers need a QCoreApplication in place before any connection is opened.
    QCoreApplication aplicacion(argc, argv);
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        // Only the two store-versus-bare ratios carry the 1.3 goal; the other ratios are printed
        // without one.
        ImprimeRazon("SQLite: one attempt of 10 sections through the store / a bare transaction of its rows",
                     rep.Contador("GrabaSqlite/iterations:300", "us"), rep.Contador("GrabaSqliteDesnuda/iterations:300", "us"), "us", 1.3);
        ImprimeRazon("SQLite: one attempt as the program keeps it, opening the store file / a bare transaction of its rows",
                     rep.Contador("RegistraSqlite/iterations:300", "us"), rep.Contador("GrabaSqliteDesnuda/iterations:300", "us"), "us");
        ImprimeRazon("PostgreSQL: one attempt of 10 sections through the store / a bare transaction of its rows",
                     rep.Contador("GrabaPostgres/iterations:300", "us"), rep.Contador("GrabaPostgresDesnuda/iterations:300", "us"), "us", 1.3);
        ImprimeRazon("Export of 100,000 attempts as CSV / reading them with one plain query, per attempt",
                     rep.Contador("ExportaCsv/iterations:3", "us"), rep.Contador("LecturaPlana/iterations:3", "us"), "us");
        ImprimeRazon("Responses of 10,000 attempts x 200 items read for the item analysis / one plain query of them",
                     rep.Contador("LeeRespuestas/iterations:3", "us"), rep.Contador("LeeRespuestasPlana/iterations:3", "us"),
                     "us");
    });
}
