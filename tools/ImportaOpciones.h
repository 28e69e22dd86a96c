// The command line of quentil-exf importa: SRC FILE... [--examen N]
// [--seccion NAME], each option also written as --name=value.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

struct TOpcionesImporta {
    std::string fuente;                 // the source folder, as given
    std::vector<std::string> archivos;  // the banks to import, as given
    int examen = 0;                     // 0: the next free number
    // The section of every question without a category of its own, trimmed;
    // none: one section per file, named after it.
    std::optional<QString> seccion;
};

// `args` starts with the command. A line that cannot be understood raises
// FallaUso, a wrong value FallaValor (Orden.h).
TOpcionesImporta LeeOpcionesImporta(const std::vector<std::string>& args);
