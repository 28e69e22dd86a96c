// Where the lab's PostgreSQL server is, read from the installation's
// ALMACEN/CONEXION: a libpq keyword string such as
//   host=servidor.lab port=5432 dbname=quentil user=quentil
// (values may be quoted: dbname='a b', with \' and \\ inside quotes).
//
// It never carries a secret: a password (password=, sslpassword=) is
// refused, and so is a connection URI, which could hide one. libpq finds the
// password itself, in the user's ~/.pgpass (or PGPASSFILE, or passfile=) or
// through a service file (service=). Only the keywords below are taken;
// host, port, dbname and user go to the driver's own fields, the others
// travel as connect options, each value quoted again.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TConexionPostgres {
    // How long a connection attempt may take, in seconds, unless the text
    // sets connect_timeout itself: the end of an exam never waits longer.
    static constexpr int EsperaConexion = 3;

    // host (a name, an address or a Unix socket folder); empty: libpq's default.
    std::string Host;
    // port; 0: libpq's default.
    int Puerto = 0;
    std::string Base;
    std::string Usuario;
    // The other keywords, in the order written.
    std::vector<std::pair<std::string, std::string>> Otras;

    // The connect options for the driver: the other keywords, each value
    // quoted, and connect_timeout.
    std::string OpcionesConexion() const;
};

// Reads a CONEXION text (UTF-8); raises EAlmacen saying what is wrong and
// where. An empty text leaves everything to libpq's defaults (PGHOST,
// PGDATABASE, PGSERVICE ...).
TConexionPostgres LeeConexionPostgres(const std::string& texto);
