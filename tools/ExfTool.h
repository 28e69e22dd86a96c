// The installation tool's commands, callable in-process (tests) or from main.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int EjecutaExf(const std::vector<std::string>& argumentos, std::istream& entrada, std::ostream& salida,
               std::ostream& errores);
