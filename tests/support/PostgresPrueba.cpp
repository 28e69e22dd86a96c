/*
 * Gives each test its own database on a shared PostgreSQL server, or runs a whole cluster of its
 * own. BasePostgresDePrueba creates a database with a unique name through a throwaway Qt SQL
 * connection and can load the lab schema with psql. It then answers connection settings and
 * one-column queries, and drops the database on destruction. ClusterPrivado creates a temporary
 * folder, runs initdb and pg_ctl there (as nobody when the process is root), and deletes the
 * folder once the server has stopped. Environment variables that are not set read as empty
 * strings.
 */
#include "support/PostgresPrueba.h"

#include "store/EsquemaLaboratorio.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string Variable(const char* nombre)
{
    const char* v = std::getenv(nombre);
    return v ? v : "";
}

// Runs `sql` on a connection of its own to database `base`.
std::vector<std::string> Ejecuta(const std::string& host, const std::string& usuario, const std::string& base,
                                 const std::string& sql)
{
    // Qt keeps connections by name, so each call registers a fresh one ("prueba-pg-1",
    // "prueba-pg-2", and so on). The counter is atomic so that threads calling at once never share
    // a name.
    static std::atomic<int> cuenta{0};
    const QString nombre = QStringLiteral("prueba-pg-%1").arg(++cuenta);
    std::vector<std::string> filas;
    std::string error;
    {
        // The scope ends here, so no QSqlDatabase handle is still alive when removeDatabase drops
        // the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(QString::fromStdString(host));
        db.setUserName(QString::fromStdString(usuario));
        db.setDatabaseName(QString::fromStdString(base));
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        if (!db.open()) {
            error = "cannot connect to the test server at " + host + ": " + db.lastError().text().toStdString();
        } else {
            QSqlQuery q(db);
            // After a failed exec no rows are read. Only the first column of each row is kept, and
            // a statement that returns no rows answers an empty vector.
            if (!q.exec(QString::fromStdString(sql)))
                error = sql + ": " + q.lastError().text().toStdString();
            while (error.empty() && q.next())
                filas.push_back(q.value(0).toString().toStdString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    // The error is thrown only after the connection has been removed, so a failure never leaves a
    // named connection behind.
    if (!error.empty())
        throw std::runtime_error(error);
    return filas;
}

std::string NombreNuevo()
{
    static std::atomic<int> cuenta{0};
    // The process id plus a counter, such as prueba_4242_1: only lowercase letters, digits and
    // underscores, so the name works unquoted in CREATE DATABASE.
    return "prueba_" + std::to_string(::getpid()) + "_" + std::to_string(++cuenta);
}

}

BasePostgresDePrueba::BasePostgresDePrueba(TInicio inicio)
    : BasePostgresDePrueba(Variable("QUENTIL_TEST_PG_HOST"), Variable("QUENTIL_TEST_PG_USER"), inicio)
{
}

BasePostgresDePrueba::BasePostgresDePrueba(const std::string& host, const std::string& usuario, TInicio inicio)
    : host_(host), usuario_(usuario), nombre_(NombreNuevo())
{
    if (host_.empty())
        throw std::runtime_error(
            "no PostgreSQL server for this test: QUENTIL_TEST_PG_HOST is not set. Run the tests through "
            "scripts/run-tests.sh (make test), which starts a private cluster and sets it.");
    if (usuario_.empty())
        usuario_ = "quentil";
    // This connects to the postgres database, because the new database does not exist until this
    // statement has run.
    Ejecuta(host_, usuario_, "postgres", "CREATE DATABASE " + nombre_);
    if (inicio == TInicio::ConEsquema)
        Psql(SqlDelLaboratorio());
}

void BasePostgresDePrueba::Psql(const std::string& sql) const
{
    std::string psql = Variable("QUENTIL_TEST_PG_BIN") + "/psql";
    // Falls back to the psql found on PATH when the variable is unset (which would give "/psql")
    // or its folder has no psql.
    if (Variable("QUENTIL_TEST_PG_BIN").empty() || !std::filesystem::exists(psql))
        psql = "psql";
    // Roles are the whole server's: two scripts creating or changing them
    // at once would trip over each other.
    const std::string cerrojo = (std::filesystem::temp_directory_path() / "quentil-prueba-psql.lock").string();
    // flock on one shared file in the temp folder makes scripts from different processes take
    // turns. Closing fd after psql finishes releases the lock.
    const int fd = ::open(cerrojo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock " + cerrojo);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -X skips the user's startup file and ON_ERROR_STOP makes psql exit nonzero at the first
    // error. "-f -" reads the script from standard input, which is closed after the write so that
    // psql sees the end of it.
    p.start(QString::fromStdString(psql),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
             QStringLiteral("-h"), QString::fromStdString(host_), QStringLiteral("-U"),
             QString::fromStdString(usuario_), QStringLiteral("-d"), QString::fromStdString(nombre_),
             QStringLiteral("-f"), QStringLiteral("-")});
    p.write(QByteArray::fromStdString(sql));
    p.closeWriteChannel();
    // Waits up to 120 s. Merged channels put psql's error text into the exception.
    const bool fin = p.waitForFinished(120000);
    ::close(fd);
    const std::string dicho = p.readAll().toStdString();
    if (!fin || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("psql failed: " + dicho);
}

TConexionPostgres BasePostgresDePrueba::ConexionComo(const std::string& rol) const
{
    // Same host and database; only the user changes, which works because initdb's -A trust admits
    // any role without a password.
    TConexionPostgres c = Conexion();
    c.Usuario = rol;
    return c;
}

std::vector<std::string> BasePostgresDePrueba::ConsultaComo(const std::string& rol, const std::string& sql) const
{
    return Ejecuta(host_, rol, nombre_, sql);
}

BasePostgresDePrueba::~BasePostgresDePrueba()
{
    try {
        // WITH (FORCE) ends sessions that are still connected. Every exception is swallowed,
        // because one thrown from a destructor would end the program.
        Ejecuta(host_, usuario_, "postgres", "DROP DATABASE IF EXISTS " + nombre_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // A private cluster already stopped takes its databases with it.
    }
}

TConexionPostgres BasePostgresDePrueba::Conexion() const
{
    TConexionPostgres c;
    c.Host = host_;
    c.Base = nombre_;
    c.Usuario = usuario_;
    return c;
}

std::string BasePostgresDePrueba::TextoConexion() const
{
    // For example: host='/tmp/quentil-pg-ab12cd' dbname=prueba_4242_1 user=quentil.
    return "host='" + host_ + "' dbname=" + nombre_ + " user=" + usuario_;
}

std::vector<std::string> BasePostgresDePrueba::Consulta(const std::string& sql) const
{
    return Ejecuta(host_, usuario_, nombre_, sql);
}

ClusterPrivado::ClusterPrivado()
{
    binarios_ = Variable("QUENTIL_TEST_PG_BIN");
    if (binarios_.empty() || !std::filesystem::exists(binarios_ + "/initdb"))
        throw std::runtime_error("no PostgreSQL programs for this test: QUENTIL_TEST_PG_BIN does not name the folder "
                                 "of initdb and pg_ctl. Run the tests through scripts/run-tests.sh (make test).");
    std::string plantilla = (std::filesystem::temp_directory_path() / "quentil-pg-XXXXXX").string();
    // mkdtemp replaces the X's in place, so plantilla holds the real path afterwards.
    if (!::mkdtemp(plantilla.data()))
        throw std::runtime_error("mkdtemp failed");
    carpeta_ = plantilla;
    // rwxr-xr-x: the owner has full rights, and everyone else may list and enter the folder.
    std::filesystem::permissions(carpeta_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    // As root, the folder goes to nobody, because Corre then runs the server programs as nobody
    // and they must write here.
    if (::geteuid() == 0) {
        const passwd* nadie = ::getpwnam("nobody");
        if (!nadie || ::chown(carpeta_.c_str(), nadie->pw_uid, nadie->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + carpeta_ + " to the user nobody");
    }
    // -U makes the superuser the role Usuario answers; -A trust lets local clients connect as any
    // role without a password.
    Corre({binarios_ + "/initdb", "-D", carpeta_ + "/data", "-A", "trust", "-U", Usuario(), "-E", "UTF8",
           "--locale=C"});
    Inicia();
}

ClusterPrivado::~ClusterPrivado()
{
    try {
        Detiene();
    } catch (const std::exception&) {
    }
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the folder cannot be
    // removed.
    std::filesystem::remove_all(carpeta_, ec);
}

void ClusterPrivado::Inicia()
{
    if (corriendo_)
        return;
    // -k puts the socket in carpeta_ (which is why Host answers the folder), listen_addresses=''
    // opens no TCP port, and -w waits until the server is up. corriendo_ is set only after a
    // successful start.
    Corre({binarios_ + "/pg_ctl", "-D", carpeta_ + "/data", "-l", carpeta_ + "/log", "-o",
           "-k " + carpeta_ + " -c listen_addresses=''", "-w", "start"});
    corriendo_ = true;
}

void ClusterPrivado::Detiene()
{
    if (!corriendo_)
        return;
    // Cleared before the stop, so a stop that throws is not tried again by the destructor's
    // Detiene.
    corriendo_ = false;
    Corre({binarios_ + "/pg_ctl", "-D", carpeta_ + "/data", "-m", "fast", "-w", "stop"});
}

void ClusterPrivado::Corre(const std::vector<std::string>& argumentos) const
{
    QStringList lista;
    // The server refuses to run as root.
    if (::geteuid() == 0)
        lista << QStringLiteral("--reuid=nobody") << QStringLiteral("--regid=nogroup")
              << QStringLiteral("--clear-groups");
    for (const std::string& a : argumentos)
        lista << QString::fromStdString(a);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (::geteuid() == 0)
        p.start(QStringLiteral("setpriv"), lista);
    else
        p.start(lista.takeFirst(), lista);
    // Waits up to 120 s. The message names the program and includes its merged output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(argumentos.front() + " failed: " + p.readAll().toStdString());
}
