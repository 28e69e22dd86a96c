// The installation tool's commands, callable in-process (tests) or from main.
//
//   quentil-exf init DIR
//   quentil-exf check DIR
//   quentil-exf build [--force] SRC DEST
//   quentil-exf importa SRC FILE... [--examen N] [--seccion NAME]
//   quentil-exf resultados DIR [--csv FILE] [--ficha N] [--almacen FILE]
//   quentil-exf encrypt (--key N | --config) IN OUT
//   quentil-exf decrypt (--key N | --config) IN OUT
//
// Plain text on our side is UTF-8; the data files hold Windows-1252. Every
// output file is written through WriteFileAtomically, so a failed run never
// leaves a torn or emptied file behind. Returns the process exit status:
// 0 done, 1 the work failed (one line on `errores`) or check found errors,
// 2 the command line is wrong or names no folder (usage on `errores`).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int EjecutaExf(const std::vector<std::string>& argumentos, std::istream& entrada, std::ostream& salida,
               std::ostream& errores);
