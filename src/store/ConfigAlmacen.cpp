#include "store/ConfigAlmacen.h"

#include "datafiles/Texto1252.h"
#include "session/Ajustes.h"
#include "store/EAlmacen.h"

#include <filesystem>

TConfigAlmacen ConfigDeAjustes(const TAjustes& a, const std::string& carpetaResultados)
{
    TConfigAlmacen c;
    c.ArchivoLocal = carpetaResultados + TConfigAlmacen::NombreArchivo;
    c.Instalacion = NombreInstalacion(carpetaResultados);
    // A configuration that was never read leaves TIPO empty: the default.
    if (a.TIPO.empty() || a.TIPO == "SQLITE") {
        c.Tipo = TTipoAlmacen::Sqlite;
    } else if (a.TIPO == "POSTGRESQL") {
        c.Tipo = TTipoAlmacen::Postgres;
        c.Servidor = LeeConexionPostgres(Cp1252AUtf8(a.CONEXION));
    } else if (a.TIPO == "NINGUNO") {
        c.Tipo = TTipoAlmacen::Ninguno;
    } else {
        throw EAlmacen("[ALMACEN] TIPO=" + Cp1252AUtf8(a.TIPO) + " is not SQLITE, POSTGRESQL or NINGUNO");
    }
    return c;
}

std::string NombreInstalacion(const std::string& carpetaResultados)
{
    std::filesystem::path p(carpetaResultados);
    if (!p.has_filename())
        p = p.parent_path();
    // A folder name is the file system's own bytes (UTF-8 here), not program text.
    return p.parent_path().filename().string();
}
