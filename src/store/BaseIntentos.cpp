/*
 * Opens one connection to the results store, either an SQLite file or the lab's PostgreSQL server,
 * brings or checks its schema, and reads and writes attempts through it. Each TBaseIntentos owns
 * one uniquely named Qt connection and the statements prepared on it, all released by its
 * destructor before the name is removed. AbreSqlite or AbrePostgres must come first: they set the
 * session up and call PreparaEsquema, which on SQLite prepares the statements the write members
 * use. On SQLite an attempt, its sections and its responses are written in one BEGIN IMMEDIATE
 * transaction, and the waiting and refused copies live in the same file; on the server, writes and
 * one applicant's history go through the server's functions. Driver failures become EAlmacen with
 * a class that tells a busy file, a refusal and a passing failure apart.
 */
#include "store/BaseIntentos.h"

#include "datafiles/EscrituraAtomica.h"
#include "store/ConexionPostgres.h"
#include "store/EAlmacen.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <map>

namespace {

// Converts a UTF-8 std::string for binding or for Qt's setters.
QString Q(const std::string& texto) { return QString::fromStdString(texto); }

// Builds the message an EAlmacen carries: the driver's text, then the server's text up to its
// CONTEXT trail, joined by ": ". When one part is empty, only the other is returned. For "check
// failed\nCONTEXT: PL/pgSQL function ..." the server part is just "check failed".
std::string Error(const QSqlError& e)
{
    // The server's message without the trail of functions and statements
    // it came through, which tells a reader nothing.
    QString base = e.databaseText();
    // The CONTEXT block always starts on a new line, so cutting at "\nCONTEXT:" leaves the first
    // lines whole.
    const qsizetype contexto = base.indexOf(QLatin1String("\nCONTEXT:"));
    if (contexto >= 0)
        base.truncate(contexto);
    base = base.trimmed();
    const QString driver = e.driverText().trimmed();
    if (base.isEmpty())
        return driver.toStdString();
    if (driver.isEmpty())
        return base.toStdString();
    return (driver + QStringLiteral(": ") + base).toStdString();
}

// What kind of failure the driver reports. SQLite's busy and locked codes
// (primary or extended) mean that another writer holds the file. From the
// lab's server, the classes of data exceptions (22) and of broken
// constraints (23) are its checks refusing the attempt itself; every other
// state (a lost connection, a timeout, a function not there yet) may pass.
EAlmacen::TClase ClaseDe(const QSqlError& e)
{
    // SQLite reports its code as a decimal number and PostgreSQL as a five-character SQLSTATE, so
    // the length tells the two apart before either test.
    const QString codigo = e.nativeErrorCode();
    bool numerico = false;
    const int n = codigo.toInt(&numerico);
    // The low byte of an extended SQLite code is its primary code, so an extended code such as 261
    // (256 + 5) counts as busy, just as 5 does. The size limit keeps a numeric SQLSTATE from
    // matching.
    if (numerico && ((n & 0xff) == 5 || (n & 0xff) == 6) && codigo.size() < 5)
        return EAlmacen::TClase::Ocupada;
    if (codigo.size() == 5 && (codigo.startsWith(QLatin1String("22")) || codigo.startsWith(QLatin1String("23"))))
        return EAlmacen::TClase::Rechazo;
    // A fallback for a driver that gives no usable code but puts SQLite's own wording in the text.
    if (e.databaseText().contains(QLatin1String("database is locked")))
        return EAlmacen::TClase::Ocupada;
    return EAlmacen::TClase::Pasajera;
}

// Pairs the cleaned message with its class, so that every throw below carries both.
EAlmacen Falla(const QSqlError& e) { return EAlmacen(Error(e), ClaseDe(e)); }

// Runs a prepared and bound statement, raising the driver's failure as EAlmacen.
void Ejecuta(QSqlQuery& q)
{
    if (!q.exec())
        throw Falla(q.lastError());
}

// Runs a statement given as text on the query's connection, raising as the other overload does.
void Ejecuta(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw Falla(q.lastError());
}

// Prepares on the heap so that the statement can be kept in Datos and reused across calls. A
// failed prepare raises at once instead of failing later at exec.
std::unique_ptr<QSqlQuery> Prepara(const QSqlDatabase& db, const QString& sql)
{
    auto q = std::make_unique<QSqlQuery>(db);
    if (!q->prepare(sql))
        throw Falla(q->lastError());
    return q;
}

// Qt keeps connections in a process-wide registry by name, so each open needs a name no other open
// has taken. The atomic counter keeps names distinct when several threads open at once.
QString NombreNuevo()
{
    // Starts at 0 and is incremented before use, so the first name ends in 1.
    static std::atomic<int> n{0};
    return QStringLiteral("quentil-almacen-%1").arg(++n);
}

// The schema, one list of statements per step: step k takes a database at
// version k to version k + 1. A later version appends a step; a step never
// changes once released, because stores in the field have run it.
std::vector<std::vector<QString>> Pasos(bool postgres)
{
    // On SQLite an INTEGER PRIMARY KEY is the row id, so both kinds of store give every attempt a
    // generated id that RETURNING id hands back.
    const QString id = postgres ? QStringLiteral("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                : QStringLiteral("INTEGER PRIMARY KEY");
    std::vector<QString> v1 = {
        QStringLiteral("CREATE TABLE intento ("
                       " id %1,"
                       " uuid TEXT NOT NULL UNIQUE,"
                       " instalacion TEXT NOT NULL,"
                       " ficha TEXT NOT NULL,"
                       " nombre TEXT NOT NULL,"
                       " examen INTEGER NOT NULL,"
                       " intento INTEGER NOT NULL,"
                       " inicio TEXT NOT NULL,"
                       " fin TEXT NOT NULL,"
                       " minutos INTEGER NOT NULL,"
                       " puesto TEXT NOT NULL,"
                       " puntuacion_examen INTEGER NOT NULL,"
                       " promedio DOUBLE PRECISION NOT NULL,"
                       " puntuacion_promedio INTEGER NOT NULL,"
                       " puntuacion_final INTEGER NOT NULL,"
                       " puntaje DOUBLE PRECISION NOT NULL,"
                       " aciertos INTEGER NOT NULL,"
                       " errores INTEGER NOT NULL,"
                       " nose INTEGER NOT NULL,"
                       " omitidas INTEGER NOT NULL,"
                       " UNIQUE (instalacion, ficha, examen, intento))")
            .arg(id),
        QStringLiteral("CREATE INDEX intento_ficha ON intento (ficha)"),
        QStringLiteral("CREATE TABLE seccion ("
                       " intento_id BIGINT NOT NULL REFERENCES intento (id) ON DELETE CASCADE,"
                       " orden INTEGER NOT NULL,"
                       " nombre TEXT NOT NULL,"
                       " tipo INTEGER NOT NULL,"
                       " aciertos INTEGER NOT NULL,"
                       " errores INTEGER NOT NULL,"
                       " nose INTEGER NOT NULL,"
                       " omitidas INTEGER NOT NULL,"
                       " puntaje DOUBLE PRECISION NOT NULL,"
                       " PRIMARY KEY (intento_id, orden))"),
        QStringLiteral("CREATE TABLE contador ("
                       " instalacion TEXT NOT NULL,"
                       " ficha TEXT NOT NULL,"
                       " examen INTEGER NOT NULL,"
                       " ultimo INTEGER NOT NULL,"
                       " PRIMARY KEY (instalacion, ficha, examen))"),
    };
    // Only a workstation's file keeps waiting copies. Copies leave in orden order, and
    // AUTOINCREMENT keeps a number from being reused after the newest row is deleted.
    if (!postgres)
        v1.push_back(QStringLiteral("CREATE TABLE pendiente ("
                                    " orden INTEGER PRIMARY KEY AUTOINCREMENT,"
                                    " uuid TEXT NOT NULL UNIQUE,"
                                    " datos TEXT NOT NULL)"));
    // Version 2: what the applicant did at every position, written with
    // the attempt; on a workstation, the copies a lab's server refused.
    std::vector<QString> v2 = {
        QStringLiteral("CREATE TABLE respuesta ("
                       " intento_id BIGINT NOT NULL REFERENCES intento (id) ON DELETE CASCADE,"
                       " posicion INTEGER NOT NULL,"
                       " seccion TEXT NOT NULL,"
                       " version INTEGER NOT NULL,"
                       " reactivo INTEGER NOT NULL,"
                       " elemento TEXT NOT NULL,"
                       " eleccion TEXT NOT NULL,"
                       " marcada %1 NOT NULL,"
                       " segundos INTEGER NOT NULL,"
                       " PRIMARY KEY (intento_id, posicion))")
            .arg(postgres ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER")),
    };
    // The refused copies keep the whole attempt (datos) beside the reason and time, so nothing
    // refused is lost.
    if (!postgres)
        v2.push_back(QStringLiteral("CREATE TABLE rechazado ("
                                    " orden INTEGER PRIMARY KEY AUTOINCREMENT,"
                                    " uuid TEXT NOT NULL UNIQUE,"
                                    " datos TEXT NOT NULL,"
                                    " motivo TEXT NOT NULL,"
                                    " fecha TEXT NOT NULL)"));
    // Version 3: the accommodations that applied and the break minutes;
    // attempts kept before had none.
    std::vector<QString> v3 = {
        QStringLiteral("ALTER TABLE intento ADD COLUMN adaptaciones TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE intento ADD COLUMN pausas_minutos INTEGER NOT NULL DEFAULT 0"),
    };
    // pasos[k] is the step from version k, so a file at version 1 runs pasos[1] and then pasos[2]
    // when VersionEsquema is 3.
    return {v1, v2, v3};
}

// The columns every read of attempts selects, in this order.
const QString ColumnasIntento = QStringLiteral(
    "i.id, i.uuid, i.instalacion, i.ficha, i.nombre, i.examen, i.intento, i.inicio, i.fin, i.minutos, i.puesto,"
    " i.puntuacion_examen, i.promedio, i.puntuacion_promedio, i.puntuacion_final, i.puntaje,"
    " i.aciertos, i.errores, i.nose, i.omitidas,"
    " s.orden, s.nombre, s.tipo, s.aciertos, s.errores, s.nose, s.omitidas, s.puntaje,"
    " i.adaptaciones, i.pausas_minutos");

// Reads column c of the current row as UTF-8 text, which is empty for NULL.
std::string T(const QSqlQuery& q, int c) { return q.value(c).toString().toStdString(); }

// Reads the attempt's columns of ColumnasIntento by position: 1 to 19 and then 28 and 29. Column
// 0, the row id, is left to Agrupa, and the section columns 20 to 27 to SeccionDeFila.
TIntento IntentoDeFila(const QSqlQuery& q)
{
    TIntento i;
    i.Id = T(q, 1);
    i.Instalacion = T(q, 2);
    i.Ficha = T(q, 3);
    i.Nombre = T(q, 4);
    i.Examen = q.value(5).toInt();
    i.Numero = q.value(6).toInt();
    i.Inicio = T(q, 7);
    i.Fin = T(q, 8);
    i.Minutos = q.value(9).toInt();
    i.Puesto = T(q, 10);
    i.PuntuacionExamen = q.value(11).toInt();
    i.Promedio = q.value(12).toDouble();
    i.PuntuacionPromedio = q.value(13).toInt();
    i.PuntuacionFinal = q.value(14).toInt();
    i.Puntaje = q.value(15).toDouble();
    i.Aciertos = q.value(16).toInt();
    i.Errores = q.value(17).toInt();
    i.NoSe = q.value(18).toInt();
    i.Omitidas = q.value(19).toInt();
    // Columns 28 and 29 come last in ColumnasIntento because the schema's step 3 added them.
    i.Adaptaciones = T(q, 28);
    i.MinutosDePausa = q.value(29).toInt();
    return i;
}

// Reads one section from columns 21 to 27. Its position, column 20, serves only to order rows and
// is not kept.
TSeccionIntento SeccionDeFila(const QSqlQuery& q)
{
    TSeccionIntento s;
    s.Nombre = T(q, 21);
    s.Tipo = q.value(22).toInt();
    s.Aciertos = q.value(23).toInt();
    s.Errores = q.value(24).toInt();
    s.NoSe = q.value(25).toInt();
    s.Omitidas = q.value(26).toInt();
    s.Puntaje = q.value(27).toDouble();
    return s;
}

// Walks the rows of a read of attempts joined with their sections, ordered
// by attempt and position, handing over each attempt once it is whole.
void Agrupa(QSqlQuery& q, const std::function<void(const TIntento&)>& cada)
{
    // The attempt being filled in. hay tells that at least one row was seen, so that an id of 0 is
    // never taken as a match.
    TIntento actual;
    qlonglong id = 0;
    bool hay = false;
    while (q.next()) {
        const qlonglong fila = q.value(0).toLongLong();
        // A new row id means the previous attempt is complete. This works only because the query
        // keeps each attempt's rows together, which is why every caller orders by attempt first.
        if (!hay || fila != id) {
            if (hay)
                cada(actual);
            actual = IntentoDeFila(q);
            id = fila;
            hay = true;
        }
        // With the LEFT JOIN, an attempt without sections gives one row with NULL section columns.
        // It is kept with an empty section list.
        if (!q.isNull(20))
            actual.Secciones.push_back(SeccionDeFila(q));
    }
    // next() also returns false on a read error, so the error is checked before the last attempt
    // is handed over as if the read had ended normally.
    if (q.lastError().isValid())
        throw Falla(q.lastError());
    // An empty result calls cada zero times.
    if (hay)
        cada(actual);
}

}

// The state of one open connection. The prepared statements are made once by PreparaEsquema
// (SQLite only) and reused by every write; entrega is prepared on first use on the server.
struct TBaseIntentos::Datos {
    QString conexion;
    bool postgres = false;
    // Qt's handle to the connection named conexion; the destructor removes that name.
    QSqlDatabase db;
    std::unique_ptr<QSqlQuery> buscaId;
    std::unique_ptr<QSqlQuery> contador;
    std::unique_ptr<QSqlQuery> insertaIntento;
    std::unique_ptr<QSqlQuery> insertaSeccion;
    std::unique_ptr<QSqlQuery> insertaRespuesta;
    // The server's delivery function. It stays null until GrabaYQuita first needs it.
    std::unique_ptr<QSqlQuery> entrega;
    // Test hook run inside the write transaction, between the attempt's row and its sections.
    std::function<void()> pausa;
};

// Private. Only AbreSqlite and AbrePostgres build one, with Datos already named and registered.
TBaseIntentos::TBaseIntentos(std::unique_ptr<Datos> d) : d_(std::move(d)) {}

// Qt warns about removing a connection that is still in use, so every prepared query and then the
// Datos holding the QSqlDatabase copy are released first. The name is copied out beforehand
// because d_ is gone by then.
TBaseIntentos::~TBaseIntentos()
{
    const QString nombre = d_->conexion;
    d_->buscaId.reset();
    d_->contador.reset();
    d_->insertaIntento.reset();
    d_->insertaSeccion.reset();
    d_->insertaRespuesta.reset();
    d_->entrega.reset();
    d_->db.close();
    d_.reset();
    QSqlDatabase::removeDatabase(nombre);
}

// The schema as plain strings, for whatever needs the statements without a connection.
std::vector<std::vector<std::string>> TBaseIntentos::PasosDelEsquema(bool postgres)
{
    std::vector<std::vector<std::string>> pasos;
    for (const auto& paso : Pasos(postgres)) {
        pasos.emplace_back();
        for (const QString& sql : paso)
            pasos.back().push_back(sql.toStdString());
    }
    return pasos;
}

std::unique_ptr<TBaseIntentos> TBaseIntentos::AbreSqlite(const std::string& archivo, int esperaOcupadaMs)
{
    // The Datos and the base are made before any check, so that a throw anywhere below still runs
    // the destructor and removes the registered connection.
    auto d = std::make_unique<Datos>();
    d->conexion = NombreNuevo();
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->conexion);
    std::unique_ptr<TBaseIntentos> base(new TBaseIntentos(std::move(d)));
    QSqlDatabase& db = base->d_->db;
    // addDatabase returns an invalid handle when the named driver plugin is missing.
    if (!db.isValid())
        throw EAlmacen("Qt's SQLite driver is not installed (Debian package libqt6sql6-sqlite)");
    // SQLite makes its file readable by everyone; made here first, it is
    // only as open as its folder (and the journal files follow its mode).
    CreateFileLikeItsFolder(archivo);
    // The file name is passed in the local 8-bit encoding because it is a filesystem path.
    db.setDatabaseName(QString::fromLocal8Bit(archivo.c_str()));
    // SQLite itself waits up to esperaOcupadaMs for another writer's lock before reporting busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaOcupadaMs));
    // The open failure keeps its class, so a busy file can be told from a missing or unreadable
    // one.
    if (!db.open())
        throw EAlmacen("cannot open " + archivo + ": " + Error(db.lastError()), ClaseDe(db.lastError()));
    QSqlQuery q(db);
    // A commit is on the disk when it returns: an attempt that was
    // answered as kept survives a power cut.
    Ejecuta(q, QStringLiteral("PRAGMA journal_mode = WAL"));
    q.finish();
    // FULL syncs the WAL on every commit, which is what makes a returned commit survive a power
    // cut.
    Ejecuta(q, QStringLiteral("PRAGMA synchronous = FULL"));
    // SQLite enforces REFERENCES, and so the ON DELETE CASCADE of seccion and respuesta, only with
    // this set per connection.
    Ejecuta(q, QStringLiteral("PRAGMA foreign_keys = ON"));
    // Runs last, so any schema upgrade already has the busy timeout and foreign keys in force.
    base->PreparaEsquema();
    return base;
}

std::unique_ptr<TBaseIntentos> TBaseIntentos::AbrePostgres(const TConexionPostgres& c)
{
    auto d = std::make_unique<Datos>();
    d->conexion = NombreNuevo();
    d->postgres = true;
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->conexion);
    std::unique_ptr<TBaseIntentos> base(new TBaseIntentos(std::move(d)));
    QSqlDatabase& db = base->d_->db;
    if (!db.isValid())
        throw EAlmacen("Qt's PostgreSQL driver is not installed (Debian package libqt6sql6-psql)");
    // Each empty or zero setting is left unset, so the driver's defaults apply to it.
    if (!c.Host.empty())
        db.setHostName(Q(c.Host));
    if (c.Puerto > 0)
        db.setPort(c.Puerto);
    if (!c.Base.empty())
        db.setDatabaseName(Q(c.Base));
    if (!c.Usuario.empty())
        db.setUserName(Q(c.Usuario));
    db.setConnectOptions(Q(c.OpcionesConexion()));
    // No class is passed here, unlike on SQLite: an unreachable server is never reported as a busy
    // file.
    if (!db.open())
        throw EAlmacen("cannot reach the results server: " + Error(db.lastError()));
    QSqlQuery q(db);
    // Whatever anyone else does on the server (a lock held, a slow
    // statement), no statement of ours waits longer than this: the end of
    // an exam and a teacher's export never hang on it.
    Ejecuta(q, QStringLiteral("SET statement_timeout = %1").arg(EsperaSentenciaMs));
    Ejecuta(q, QStringLiteral("SET lock_timeout = %1").arg(EsperaCerrojoMs));
    // Ends a session that holds a transaction open and idle, so that its locks do not block other
    // workstations.
    Ejecuta(q, QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(EsperaSentenciaMs));
    // The tables live in a schema nobody but the administrator reaches;
    // readers see its views, workstations its functions.
    Ejecuta(q, QStringLiteral("SET search_path = quentil, pg_catalog"));
    // On the server this only checks the version; nothing is created or prepared.
    base->PreparaEsquema();
    return base;
}

bool TBaseIntentos::EsPostgres() const { return d_->postgres; }

// Reads the schema version, with 0 meaning a store that was never set up. On SQLite an existing
// table esquema that holds no rows also gives 0, because MAX yields NULL.
int TBaseIntentos::Version()
{
    QSqlQuery q(d_->db);
    if (d_->postgres) {
        if (!q.exec(QStringLiteral("SELECT quentil.version_esquema()"))) {
            const QString estado = q.lastError().nativeErrorCode();
            // No schema or no function: a database nobody has set up.
            if (estado == QLatin1String("3F000") || estado == QLatin1String("42883"))
                return 0;
            throw Falla(q.lastError());
        }
        // A function that returns no row is taken as version 0.
        return q.next() ? q.value(0).toInt() : 0;
    }
    // The table is looked for first, because selecting from a missing table would be an error
    // rather than version 0.
    Ejecuta(q, QStringLiteral("SELECT count(*) > 0 FROM sqlite_master WHERE type = 'table' AND name = 'esquema'"));
    if (!q.next() || !q.value(0).toBool())
        return 0;
    Ejecuta(q, QStringLiteral("SELECT MAX(version) FROM esquema"));
    return q.next() ? q.value(0).toInt() : 0;
}

void TBaseIntentos::PreparaEsquema()
{
    auto masNueva = [](int v) {
        return EAlmacen("the results store has schema version " + std::to_string(v) +
                        ", written by a newer program; this one knows up to " + std::to_string(VersionEsquema));
    };
    // This first read runs outside any transaction and only decides whether an upgrade is needed
    // at all.
    int version = Version();
    if (version > VersionEsquema)
        throw masNueva(version);
    if (d_->postgres) {
        // The lab's database is made and upgraded by its administrator
        // (quentil-exf almacen-sql); a workstation cannot, and waits.
        if (version < VersionEsquema)
            throw EAlmacen("the lab's results database " +
                           (version == 0 ? std::string("is not set up") : "has schema version " + std::to_string(version)) +
                           "; its administrator runs the SQL of quentil-exf almacen-sql on it (docs/lab.md)");
        return;
    }
    if (version < VersionEsquema) {
        // BEGIN IMMEDIATE takes the write lock, so that two processes opening an old file upgrade
        // it one at a time.
        Comienza();
        try {
            QSqlQuery q(d_->db);
            Ejecuta(q, QStringLiteral("CREATE TABLE IF NOT EXISTS esquema (version INTEGER NOT NULL)"));
            // Read again under the lock: another process may have upgraded the file since the
            // first read. The second process then runs no step, or finds a newer version and
            // stops.
            Ejecuta(q, QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM esquema"));
            version = q.next() ? q.value(0).toInt() : 0;
            // Releases the read before the same query runs the steps.
            q.finish();
            if (version > VersionEsquema)
                throw masNueva(version);
            const auto pasos = Pasos(false);
            // Runs each step from the current version up, so a file at version 2 runs only
            // pasos[2]. Every step and the new version commit together or not at all.
            for (int k = version; k < VersionEsquema; ++k) {
                for (const QString& sql : pasos[static_cast<std::size_t>(k)])
                    Ejecuta(q, sql);
            }
            // esquema keeps a single row; the old one is deleted before the new one is inserted.
            Ejecuta(q, QStringLiteral("DELETE FROM esquema"));
            auto pon = Prepara(d_->db, QStringLiteral("INSERT INTO esquema (version) VALUES (?)"));
            pon->bindValue(0, VersionEsquema);
            Ejecuta(*pon);
            Confirma();
        } catch (const EAlmacen&) {
            // Any failed step rolls back the whole upgrade, which leaves the file at its old
            // version.
            Deshace();
            throw;
        }
    }
    const QSqlDatabase& db = d_->db;
    // These statements exist only on SQLite: the server branch returned above.
    d_->buscaId = Prepara(db, QStringLiteral("SELECT intento FROM intento WHERE uuid = ?"));
    // Numbers attempts per installation, applicant and exam. The first attempt inserts ultimo = 1,
    // and each later one adds 1 and returns it; a third attempt returns 3. Run inside the write
    // transaction, the number and the attempt commit together.
    d_->contador = Prepara(db, QStringLiteral("INSERT INTO contador (instalacion, ficha, examen, ultimo)"
                                              " VALUES (?, ?, ?, 1)"
                                              " ON CONFLICT (instalacion, ficha, examen)"
                                              " DO UPDATE SET ultimo = contador.ultimo + 1"
                                              " RETURNING ultimo"));
    // The placeholders follow the order of valores in GrabaEnLaTransaccion; RETURNING id gives the
    // new row for the child rows.
    d_->insertaIntento = Prepara(
        db, QStringLiteral("INSERT INTO intento (uuid, instalacion, ficha, nombre, examen, intento, inicio, fin,"
                           " minutos, puesto, puntuacion_examen, promedio, puntuacion_promedio, puntuacion_final,"
                           " puntaje, aciertos, errores, nose, omitidas, adaptaciones, pausas_minutos)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                           " RETURNING id"));
    d_->insertaSeccion =
        Prepara(db, QStringLiteral("INSERT INTO seccion (intento_id, orden, nombre, tipo, aciertos, errores, nose,"
                                   " omitidas, puntaje) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    d_->insertaRespuesta =
        Prepara(db, QStringLiteral("INSERT INTO respuesta (intento_id, posicion, seccion, version, reactivo, elemento,"
                                   " eleccion, marcada, segundos) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
}

// Opens the transaction that Confirma commits and Deshace rolls back.
void TBaseIntentos::Comienza()
{
    // SQLite: take the write lock at once, so that two writers wait for
    // each other at the start instead of failing halfway.
    QSqlQuery q(d_->db);
    Ejecuta(q, d_->postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

void TBaseIntentos::Confirma()
{
    QSqlQuery q(d_->db);
    Ejecuta(q, QStringLiteral("COMMIT"));
}

// The result is not checked, so the exception that made the caller roll back is the one it
// rethrows.
void TBaseIntentos::Deshace()
{
    QSqlQuery q(d_->db);
    q.exec(QStringLiteral("ROLLBACK"));
}

// The attempt number an Id already holds in this file, or nothing when the Id is not there.
std::optional<int> TBaseIntentos::NumeroDe(const std::string& id)
{
    QSqlQuery& q = *d_->buscaId;
    q.bindValue(0, Q(id));
    Ejecuta(q);
    std::optional<int> numero;
    if (q.next())
        numero = q.value(0).toInt();
    // finish releases the read, so the shared statement can run again in the next call.
    q.finish();
    return numero;
}

// Must run inside a transaction the caller opened. An Id already held returns its number at once:
// nothing is written and the counter does not move, so a copy delivered twice is recorded once.
int TBaseIntentos::GrabaEnLaTransaccion(const TIntento& i)
{
    if (const auto ya = NumeroDe(i.Id))
        return *ya;
    QSqlQuery& c = *d_->contador;
    c.bindValue(0, Q(i.Instalacion));
    c.bindValue(1, Q(i.Ficha));
    c.bindValue(2, i.Examen);
    Ejecuta(c);
    // RETURNING always yields a row when the upsert succeeds, so a missing row is raised rather
    // than given a number.
    if (!c.next())
        throw EAlmacen("the attempt counter gave no number");
    const int numero = c.value(0).toInt();
    c.finish();

    QSqlQuery& a = *d_->insertaIntento;
    const QVariant valores[] = {Q(i.Id),
                                Q(i.Instalacion),
                                Q(i.Ficha),
                                Q(i.Nombre),
                                i.Examen,
                                numero,
                                Q(i.Inicio),
                                Q(i.Fin),
                                i.Minutos,
                                Q(i.Puesto),
                                i.PuntuacionExamen,
                                i.Promedio,
                                i.PuntuacionPromedio,
                                i.PuntuacionFinal,
                                i.Puntaje,
                                i.Aciertos,
                                i.Errores,
                                i.NoSe,
                                i.Omitidas,
                                Q(i.Adaptaciones),
                                i.MinutosDePausa};
    // Binds by position, in the order of the column list of insertaIntento.
    int k = 0;
    for (const QVariant& v : valores)
        a.bindValue(k++, v);
    Ejecuta(a);
    if (!a.next())
        throw EAlmacen("the new attempt gave no row id");
    const qlonglong fila = a.value(0).toLongLong();
    a.finish();
    // Lets a test hold the transaction open with the attempt written but its children not yet, to
    // show that others wait or see nothing.
    if (d_->pausa)
        d_->pausa();

    QSqlQuery& s = *d_->insertaSeccion;
    int orden = 0;
    for (const TSeccionIntento& sec : i.Secciones) {
        s.bindValue(0, fila);
        // Section positions are numbered 1, 2, 3 in the order of i.Secciones, not taken from the
        // data; the key (intento_id, orden) is unique for that reason.
        s.bindValue(1, ++orden);
        s.bindValue(2, Q(sec.Nombre));
        s.bindValue(3, sec.Tipo);
        s.bindValue(4, sec.Aciertos);
        s.bindValue(5, sec.Errores);
        s.bindValue(6, sec.NoSe);
        s.bindValue(7, sec.Omitidas);
        s.bindValue(8, sec.Puntaje);
        Ejecuta(s);
    }
    QSqlQuery& r = *d_->insertaRespuesta;
    for (const TRespuestaIntento& res : i.Respuestas) {
        r.bindValue(0, fila);
        // Response positions come from the data. A repeated Posicion breaks the key, the insert
        // fails, and the caller rolls back the whole attempt.
        r.bindValue(1, res.Posicion);
        r.bindValue(2, Q(res.Seccion));
        r.bindValue(3, res.Version);
        r.bindValue(4, res.Reactivo);
        r.bindValue(5, Q(res.Elemento));
        r.bindValue(6, Q(res.Eleccion));
        // On SQLite the column is INTEGER, so the flag is written as 1 or 0; IntentosConRespuestas
        // reads it back with toBool.
        r.bindValue(7, res.Marcada ? 1 : 0);
        r.bindValue(8, res.Segundos);
        Ejecuta(r);
    }
    return numero;
}

int TBaseIntentos::Graba(const TIntento& i) { return GrabaYQuita(i, false); }

int TBaseIntentos::GrabaPendiente(const TIntento& i) { return GrabaYQuita(i, true); }

// Writes one attempt and returns its number. With quitaPendiente the waiting copy of the same Id
// leaves in the same transaction.
int TBaseIntentos::GrabaYQuita(const TIntento& i, bool quitaPendiente)
{
    if (d_->postgres) {
        // The server checks the attempt, numbers it and writes it with its
        // sections and responses in one transaction of its own; an Id it
        // holds already comes back with its number, nothing written.
        // Prepared on first use: a reader's role may not call it.
        if (!d_->entrega)
            d_->entrega = Prepara(d_->db, QStringLiteral("SELECT numero FROM quentil.entrega(CAST(? AS jsonb))"));
        QSqlQuery& e = *d_->entrega;
        // The whole attempt goes as one JSON document, which the server casts to jsonb.
        e.bindValue(0, Q(IntentoAJson(i)));
        Ejecuta(e);
        if (!e.next())
            throw EAlmacen("the server's delivery function gave no number");
        const int numero = e.value(0).toInt();
        e.finish();
        return numero;
    }
    // On SQLite the attempt, its children and the removal of its waiting copy commit together or
    // not at all. A failure leaves the copy waiting, to be delivered later.
    Comienza();
    try {
        const int numero = GrabaEnLaTransaccion(i);
        // Kept in the store and no longer waiting: both or neither.
        if (quitaPendiente) {
            auto q = Prepara(d_->db, QStringLiteral("DELETE FROM pendiente WHERE uuid = ?"));
            q->bindValue(0, Q(i.Id));
            Ejecuta(*q);
        }
        Confirma();
        return numero;
    } catch (const EAlmacen&) {
        Deshace();
        throw;
    }
}

// One applicant's attempts at one exam, with their sections, ordered by attempt number.
std::vector<TIntento> TBaseIntentos::Intentos(const std::string& instalacion, const std::string& ficha, int examen)
{
    std::vector<TIntento> intentos;
    if (d_->postgres) {
        // A workstation reads no table: the server's function answers one
        // applicant's attempts at one exam, their sections, no names.
        auto q = Prepara(d_->db, QStringLiteral("SELECT numero, datos FROM quentil.historial(?, ?, ?)"));
        q->bindValue(0, Q(instalacion));
        q->bindValue(1, Q(ficha));
        q->bindValue(2, examen);
        Ejecuta(*q);
        while (q->next()) {
            // Each row carries the attempt as JSON in datos, and the number from the server's
            // numero column is set over it.
            intentos.push_back(IntentoDeJson(T(*q, 1)));
            intentos.back().Numero = q->value(0).toInt();
        }
        // Checked after the loop because next() returns false on an error as well.
        if (q->lastError().isValid())
            throw Falla(q->lastError());
        return intentos;
    }
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    // Ordered by attempt number and then by section, which keeps each attempt's rows together for
    // Agrupa.
    if (!q.prepare(QStringLiteral("SELECT ") + ColumnasIntento +
                   QStringLiteral(" FROM intento i LEFT JOIN seccion s ON s.intento_id = i.id"
                                  " WHERE i.instalacion = ? AND i.ficha = ? AND i.examen = ?"
                                  " ORDER BY i.intento, s.orden")))
        throw Falla(q.lastError());
    q.bindValue(0, Q(instalacion));
    q.bindValue(1, Q(ficha));
    q.bindValue(2, examen);
    Ejecuta(q);
    Agrupa(q, [&](const TIntento& i) { intentos.push_back(i); });
    return intentos;
}

// Every attempt of the installation, or of one exam when examen is not 0, with sections and
// responses, in row-id order. The member does not branch on the kind of store: on the server the
// search_path set by AbrePostgres makes these names resolve in the quentil schema.
std::vector<TIntento> TBaseIntentos::IntentosConRespuestas(const std::string& instalacion, int examen)
{
    // The same filter is used for both reads, so its placeholders bind at 0 and, only when examen
    // is not 0, at 1.
    const QString donde = QStringLiteral(" WHERE i.instalacion = ?") +
                          (examen != 0 ? QStringLiteral(" AND i.examen = ?") : QString());
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ") + ColumnasIntento +
                   QStringLiteral(" FROM intento i LEFT JOIN seccion s ON s.intento_id = i.id") + donde +
                   QStringLiteral(" ORDER BY i.id, s.orden")))
        throw Falla(q.lastError());
    q.bindValue(0, Q(instalacion));
    if (examen != 0)
        q.bindValue(1, examen);
    Ejecuta(q);
    std::vector<TIntento> intentos;
    // Maps each attempt's Id to its index in intentos, so that each response row is placed without
    // a search.
    std::map<std::string, std::size_t> lugar;
    Agrupa(q, [&](const TIntento& i) {
        lugar[i.Id] = intentos.size();
        intentos.push_back(i);
    });
    // Releases the first read before the query is prepared again for the responses.
    q.finish();

    if (!q.prepare(QStringLiteral("SELECT i.uuid, r.posicion, r.seccion, r.version, r.reactivo, r.elemento,"
                                  " r.eleccion, r.marcada, r.segundos"
                                  " FROM respuesta r JOIN intento i ON i.id = r.intento_id") +
                   donde + QStringLiteral(" ORDER BY i.id, r.posicion")))
        throw Falla(q.lastError());
    q.bindValue(0, Q(instalacion));
    if (examen != 0)
        q.bindValue(1, examen);
    Ejecuta(q);
    while (q.next()) {
        const auto it = lugar.find(T(q, 0));
        // A response whose attempt the first read did not return is skipped.
        if (it == lugar.end())
            continue;
        TRespuestaIntento r;
        r.Posicion = q.value(1).toInt();
        r.Seccion = T(q, 2);
        r.Version = q.value(3).toInt();
        r.Reactivo = q.value(4).toInt();
        r.Elemento = T(q, 5);
        r.Eleccion = T(q, 6);
        r.Marcada = q.value(7).toBool();
        r.Segundos = q.value(8).toInt();
        intentos[it->second].Respuestas.push_back(std::move(r));
    }
    if (q.lastError().isValid())
        throw Falla(q.lastError());
    return intentos;
}

// Hands every attempt of every installation, or only those of applicant ficha, to cada one at a
// time, in row-id order, without building a list.
void TBaseIntentos::Recorre(const std::optional<std::string>& ficha, const std::function<void(const TIntento&)>& cada)
{
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ") + ColumnasIntento +
                   QStringLiteral(" FROM intento i LEFT JOIN seccion s ON s.intento_id = i.id") +
                   (ficha ? QStringLiteral(" WHERE i.ficha = ?") : QString()) +
                   QStringLiteral(" ORDER BY i.id, s.orden")))
        throw Falla(q.lastError());
    if (ficha)
        q.bindValue(0, Q(*ficha));
    Ejecuta(q);
    Agrupa(q, cada);
}

// The distinct (exam, position, name) triples of sections with tipo 1, optionally for one
// applicant, sorted by exam, position and name.
std::vector<TSeccionUsada> TBaseIntentos::SeccionesUsadas(const std::optional<std::string>& ficha)
{
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT i.examen, s.orden, s.nombre"
                                  " FROM seccion s JOIN intento i ON i.id = s.intento_id"
                                  " WHERE s.tipo = 1") +
                   (ficha ? QStringLiteral(" AND i.ficha = ?") : QString()) +
                   QStringLiteral(" GROUP BY i.examen, s.orden, s.nombre ORDER BY i.examen, s.orden, s.nombre")))
        throw Falla(q.lastError());
    if (ficha)
        q.bindValue(0, Q(*ficha));
    Ejecuta(q);
    std::vector<TSeccionUsada> usadas;
    while (q.next())
        usadas.push_back({q.value(0).toInt(), q.value(1).toInt(), T(q, 2)});
    if (q.lastError().isValid())
        throw Falla(q.lastError());
    return usadas;
}

// Keeps a waiting copy as JSON. An Id already waiting is left as it was, first place in the order
// included, so keeping the same attempt twice leaves one copy.
void TBaseIntentos::AgregaPendiente(const TIntento& intento)
{
    if (d_->postgres)
        throw EAlmacen("attempts wait on the workstation, not on the server");
    auto q = Prepara(d_->db, QStringLiteral("INSERT INTO pendiente (uuid, datos) VALUES (?, ?)"
                                            " ON CONFLICT (uuid) DO NOTHING"));
    q->bindValue(0, Q(intento.Id));
    q->bindValue(1, Q(IntentoAJson(intento)));
    Ejecuta(*q);
}

// The waiting copies, oldest first by orden, each marked Pendiente. A server connection has none.
std::vector<TIntento> TBaseIntentos::Pendientes()
{
    if (d_->postgres)
        return {};
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    Ejecuta(q, QStringLiteral("SELECT datos FROM pendiente ORDER BY orden"));
    std::vector<TIntento> pendientes;
    while (q.next()) {
        pendientes.push_back(IntentoDeJson(T(q, 0)));
        pendientes.back().Pendiente = true;
    }
    return pendientes;
}

// Deleting an Id that is not waiting changes nothing. On the server this does nothing.
void TBaseIntentos::QuitaPendiente(const std::string& id)
{
    if (d_->postgres)
        return;
    auto q = Prepara(d_->db, QStringLiteral("DELETE FROM pendiente WHERE uuid = ?"));
    q->bindValue(0, Q(id));
    Ejecuta(*q);
}

// Copies a waiting copy into rechazado with its reason and time, then removes it from pendiente,
// in one transaction. An Id already refused keeps its first reason but still stops waiting; an Id
// not waiting copies and deletes nothing.
void TBaseIntentos::ApartaPendiente(const std::string& id, const std::string& motivo, const std::string& fecha)
{
    if (d_->postgres)
        return;
    Comienza();
    try {
        auto aparta = Prepara(d_->db, QStringLiteral("INSERT INTO rechazado (uuid, datos, motivo, fecha)"
                                                     " SELECT uuid, datos, ?, ? FROM pendiente WHERE uuid = ?"
                                                     " ON CONFLICT (uuid) DO NOTHING"));
        aparta->bindValue(0, Q(motivo));
        aparta->bindValue(1, Q(fecha));
        aparta->bindValue(2, Q(id));
        Ejecuta(*aparta);
        auto quita = Prepara(d_->db, QStringLiteral("DELETE FROM pendiente WHERE uuid = ?"));
        quita->bindValue(0, Q(id));
        Ejecuta(*quita);
        Confirma();
    } catch (const EAlmacen&) {
        Deshace();
        throw;
    }
}

// The copies moved aside, in the order they were moved, with reason and time.
std::vector<TRechazado> TBaseIntentos::Rechazados()
{
    if (d_->postgres)
        return {};
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    Ejecuta(q, QStringLiteral("SELECT uuid, motivo, fecha FROM rechazado ORDER BY orden"));
    std::vector<TRechazado> rechazados;
    while (q.next())
        rechazados.push_back({T(q, 0), T(q, 1), T(q, 2)});
    return rechazados;
}

// The hook runs inside every later write on SQLite; an empty function turns it off again.
void TBaseIntentos::PonPausaDePrueba(std::function<void()> pausa) { d_->pausa = std::move(pausa); }
