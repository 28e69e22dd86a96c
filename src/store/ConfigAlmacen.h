// Which store an installation keeps its attempts in, from the settings of
// [ALMACEN]:
//   TIPO      SQLITE (the default): one file, "intentos.db", in the
//             installation's results folder;
//             POSTGRESQL: the lab's server named by CONEXION; this
//             workstation keeps, in that same file, the attempts it could
//             not send yet and those the server refused;
//             NINGUNO: no store.
//   CONEXION  for POSTGRESQL, a libpq keyword string without a password
//             (see ConexionPostgres.h).
#pragma once

#include "store/ConexionPostgres.h"

#include <string>

struct TAjustes;

enum class TTipoAlmacen { Ninguno, Sqlite, Postgres };

struct TConfigAlmacen {
    static constexpr const char* NombreArchivo = "intentos.db";

    TTipoAlmacen Tipo = TTipoAlmacen::Sqlite;
    // The SQLite file: the store itself, or the waiting room of a lab's.
    std::string ArchivoLocal;
    TConexionPostgres Servidor;
    // The name attempts carry as their installation.
    std::string Instalacion;
    // How long one write waits for another process holding the SQLite
    // file before it fails as busy and is tried again (milliseconds).
    int EsperaOcupadaMs = 5000;
};

// The store of an installation whose results folder is `carpetaResultados`
// (ending with "/"). Raises EAlmacen (UTF-8) for a TIPO it does not know or
// a CONEXION it refuses.
TConfigAlmacen ConfigDeAjustes(const TAjustes& ajustes, const std::string& carpetaResultados);

// The installation's name as its attempts carry it: the folder the results
// folder lies in (".../QUENTIL_DEMO/Resultados/" gives "QUENTIL_DEMO"), the
// one name the workstations of an installation share.
std::string NombreInstalacion(const std::string& carpetaResultados);
