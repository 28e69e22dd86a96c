// quentil-exf almacen-sql: prints the SQL that sets up or upgrades a lab's
// PostgreSQL results database (EsquemaLaboratorio.h), for its
// administrator to run as a superuser with psql. It takes no folder and
// reads nothing: the SQL is this program's own.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int OrdenAlmacenSql(const std::vector<std::string>& args, std::ostream& salida);
