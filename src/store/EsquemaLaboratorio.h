// The SQL that sets up, or upgrades, a lab's PostgreSQL results database,
// for a superuser to run with psql in that database (quentil-exf
// almacen-sql prints it). Run again, it changes nothing; run on a database
// an earlier program made (its tables in "public"), it moves them into
// place with every attempt kept and brings them to this program's schema.
//
// What it makes:
//   roles      quentil_admin (owns everything), quentil_puesto (the
//              workstations: may connect and call quentil.entrega,
//              quentil.historial and quentil.version_esquema, nothing
//              else; a connection limit and timeouts), quentil_lee (the
//              teachers: reads the views). No password: the administrator
//              sets them with \password, so none is ever in a file.
//   quentil_datos  the tables (BaseIntentos.h), reachable by the
//              administrator's role only, row-level security forced on
//              them as a second wall.
//   quentil    the views intento, seccion, respuesta and esquema (read by
//              quentil_lee) and the functions: entrega(jsonb) takes one
//              attempt in the JSON form of IntentoAJson, checks every
//              value, numbers it and writes it with its sections and
//              responses in one transaction (an Id it holds already comes
//              back with its number and changes nothing); a value it
//              refuses raises SQLSTATE 22023, and every refusal is of
//              class 22 or 23, so a workstation tells it from an outage.
#pragma once

#include <string>

// The connection limit of the workstations' role: fewer than the server's
// connections, so a teacher and the administrator always find one free.
inline constexpr int LimiteConexionesPuesto = 40;

std::string SqlDelLaboratorio();
